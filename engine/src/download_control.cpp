/*
 * Fetches a picture on a worker thread, keeps the file if a cache folder is set, decodes it and
 * hands the pixels to a host window. Download() ends the previous worker, fills block_ and starts
 * workerMain(), which works from a copy of that block and reports back through finish(). The last
 * path and bitmap description live in one SharedBuffers used by every download, under a mutex of
 * its own that is never held together with a control's mutex_. Transfer reports arrive through
 * CBSCallbackImpl and end as trace lines.
 */
#include "download_control.h"

#include <array>
#include <cstring>
#include <memory>
#include <system_error>

#include "core.h"
#include "debug_trace.h"
#include "zv/files.h"
#include "zv/numbers.h"

// The picture decoder is compiled into this file only, its functions kept private to it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace zv {
namespace {

// Shared by every download and every host window.
struct SharedBuffers {
    std::mutex mutex;
    std::string pathBuffer;
    BitmapDescription bitmapInfo;
};

SharedBuffers& shared() {
    static SharedBuffers& buffers = lasting<SharedBuffers>();
    return buffers;
}

// The mutex makes the struct unassignable, so the fields are put back one by one; a new field
// needs its own line here.
void resetSharedBuffers() {
    std::lock_guard lock(shared().mutex);
    shared().pathBuffer.clear();
    shared().bitmapInfo = BitmapDescription{};
}
ZV_REGISTER_RESET(resetSharedBuffers);

// Index n holds the name of code n + 1, so the order is fixed: code 4 reads index 3,
// BINDSTATUS_BEGINDOWNLOADDATA. Too few entries would still compile and leave empty names at the
// end.
constexpr std::array<std::string_view, 24> kBindStatusNames = {
    "BINDSTATUS_FINDINGRESOURCE",        "BINDSTATUS_CONNECTING",
    "BINDSTATUS_REDIRECTING",            "BINDSTATUS_BEGINDOWNLOADDATA",
    "BINDSTATUS_DOWNLOADINGDATA",        "BINDSTATUS_ENDDOWNLOADDATA",
    "BINDSTATUS_BEGINDOWNLOADCOMPONENTS", "BINDSTATUS_INSTALLINGCOMPONENTS",
    "BINDSTATUS_ENDDOWNLOADCOMPONENTS",  "BINDSTATUS_USINGCACHEDCOPY",
    "BINDSTATUS_SENDINGREQUEST",         "BINDSTATUS_CLASSIDAVAILABLE",
    "BINDSTATUS_MIMETYPEAVAILABLE",      "BINDSTATUS_CACHEFILENAMEAVAILABLE",
    "BINDSTATUS_BEGINSYNCOPERATION",     "BINDSTATUS_ENDSYNCOPERATION",
    "BINDSTATUS_BEGINUPLOADDATA",        "BINDSTATUS_UPLOADINGDATA",
    "BINDSTATUS_ENDUPLOADINGDATA",       "BINDSTATUS_PROTOCOLCLASSID",
    "BINDSTATUS_ENCODING",               "BINDSTATUS_VERFIEDMIMETYPEAVAILABLE",
    "BINDSTATUS_CLASSINSTALLLOCATION",   "BINDSTATUS_DECODING",
};

constexpr uint32_t kConnecting = 2;
constexpr uint32_t kRedirecting = 3;
constexpr uint32_t kBeginDownloadData = 4;
constexpr uint32_t kDownloadingData = 5;
constexpr uint32_t kEndDownloadData = 6;

uint32_t statusCodeOf(FetchStage stage) {
    switch (stage) {
        case FetchStage::Connecting: return kConnecting;
        case FetchStage::Redirecting: return kRedirecting;
        case FetchStage::BeginData: return kBeginDownloadData;
        case FetchStage::Data: return kDownloadingData;
        case FetchStage::EndData: return kEndDownloadData;
    }
    return 0;
}

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

struct DecodedPicture {
    std::unique_ptr<unsigned char[]> pixels;
    int width = 0;
    int height = 0;
};

// Any picture format the decoder knows, as blue-green-red-alpha rows from the top.
bool decodePicture(const std::string& bytes, DecodedPicture& picture) {
    // The decoder takes the length as an int, so larger input is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    int channels = 0;
    // The final 4 asks for four bytes per pixel whatever the file holds; channels only receives
    // the file's own count.
    stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &picture.width, &picture.height, &channels, 4);
    if (!rgba) return false;
    const std::size_t size = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
    picture.pixels = std::make_unique<unsigned char[]>(size);
    for (std::size_t i = 0; i < size; i += 4) {
        // Red and blue trade places: decoder bytes 10, 20, 30, 255 are stored as 30, 20, 10, 255.
        picture.pixels[i] = rgba[i + 2];
        picture.pixels[i + 1] = rgba[i + 1];
        picture.pixels[i + 2] = rgba[i];
        picture.pixels[i + 3] = rgba[i + 3];
    }
    stbi_image_free(rgba);
    return true;
}

// The host copies the picture while the message is delivered; after that its pixels are released
// and the shared description no longer points at them. The message carries a copy of the
// description of its own, and no lock is held while the host has it: the host may read the shared
// description from inside (it takes that lock), and another download may hand over meanwhile.
void handOverPicture(intptr_t notifyWindow, const DecodedPicture& picture) {
    SharedBuffers& s = shared();
    BitmapDescription description;
    description.type = 0;
    description.width = picture.width;
    description.height = picture.height;
    description.widthBytes = picture.width * 4;
    description.planes = 1;
    description.bitsPerPixel = 32;
    description.bits = picture.pixels.get();
    {
        std::lock_guard lock(s.mutex);
        s.bitmapInfo = description;
    }
    postHostMessage(notifyWindow, kDownloadPictureReadyMessage, reinterpret_cast<intptr_t>(&description), 0);
    std::lock_guard lock(s.mutex);
    // Cleared only while it still holds this picture's pointer; a description that another
    // download has stored since must stay as it is.
    if (s.bitmapInfo.bits == description.bits) s.bitmapInfo.bits = nullptr;
}

}  // namespace

BitmapDescription downloadBitmapInfo() {
    std::lock_guard lock(shared().mutex);
    return shared().bitmapInfo;
}

std::string downloadPathBuffer() {
    std::lock_guard lock(shared().mutex);
    return shared().pathBuffer;
}

std::string_view bindStatusName(uint32_t code) {
    if (code >= 1 && code <= kBindStatusNames.size()) return kBindStatusNames[code - 1];
    return "???";
}

// For "pics/my cat.png?size=2" the query goes first, as it may contain slashes itself, then
// everything up to the last slash; the blank becomes "_", giving "my_cat.png". Addresses with the
// same last part share one name.
std::string cacheFileNameFor(std::string_view url) {
    std::string_view path = url.substr(0, url.find_first_of("?#"));
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string_view::npos) path = path.substr(slash + 1);
    std::string name;
    for (char c : path) name += isNameCharacter(c) ? c : '_';
    // An address ending in a slash leaves the name empty; "." and ".." would name a directory.
    if (name.empty() || name == "." || name == "..") name = "download";
    return name;
}

void CBSCallbackImpl::OnStartBinding() { ZV_TRACE("IBindStatusCallback::OnStartBinding\n"); }

void CBSCallbackImpl::OnProgress(uint64_t progress, uint64_t progressMax, uint32_t statusCode,
                                 std::string_view statusText) {
    ZV_TRACE("IBindStatusCallback::OnProgress\n");
    ZV_TRACE(formatText("ulProgress: %llu, ulProgressMax: %llu\n", static_cast<unsigned long long>(progress),
                        static_cast<unsigned long long>(progressMax)));
    ZV_TRACE(formatText("ulStatusCode: %u ", statusCode));
    const std::string_view name = bindStatusName(statusCode);
    // The views need not end in a zero, so their lengths are passed with the pointers.
    ZV_TRACE(formatText("(%.*s), szStatusText: %.*s\n", static_cast<int>(name.size()), name.data(),
                        static_cast<int>(statusText.size()), statusText.data()));
}

void CBSCallbackImpl::OnStopBinding() { ZV_TRACE("IBindStatusCallback::OnStopBinding\n"); }

void CBSCallbackImpl::fetchStarted() { OnStartBinding(); }

void CBSCallbackImpl::fetchProgress(FetchStage stage, uint64_t progress, uint64_t total, std::string_view text) {
    OnProgress(progress, total, statusCodeOf(stage), text);
}

void CBSCallbackImpl::fetchStopped(bool) { OnStopBinding(); }

CDownloadCtrl::CDownloadCtrl(std::string cacheFolder) : cacheFolder_(std::move(cacheFolder)) {}

// The worker uses this object's members, so it must have ended before they are destroyed.
CDownloadCtrl::~CDownloadCtrl() {
    endWorker();
    FreeBuffers();
}

void CDownloadCtrl::endWorker() {
    // A worker that has finished but was not yet joined is still joinable and is collected below.
    if (!worker_.joinable()) return;
    // A worker that does not end within the wait is cancelled; its transfer stops at once and the
    // buffers it borrows stay valid until it has ended.
    if (!waitForWorker(joinTimeout_)) cancel_ = true;
    worker_.join();
    cancel_ = false;
}

bool CDownloadCtrl::waitForWorker(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Testing the flag under the lock catches an end signalled before the wait began and ignores
    // false wake-ups. True means the work is done; the thread itself still has to be joined.
    return workerEnded_.wait_for(lock, timeout, [this] { return !workerRunning_; });
}

// Stays empty while a download runs: Download() raises the present flag, but the path arrives only
// with finish().
std::string CDownloadCtrl::cachePath() {
    std::lock_guard lock(mutex_);
    return block_.cachePathPresent ? block_.cachePath : std::string();
}

void CDownloadCtrl::FreeBuffers() {
    {
        std::lock_guard lock(shared().mutex);
        shared().pathBuffer.clear();
    }
    std::lock_guard lock(mutex_);
    block_.url.clear();
    block_.cachePath.clear();
    block_.cachePathPresent = false;
}

void CDownloadCtrl::Download(intptr_t notifyWindow, std::string_view url) {
    cancel_ = true;  // a download still running gives way to the new one
    endWorker();
    // endWorker() returns early when there is no thread to join and then leaves the flag raised,
    // which would cancel the new download.
    cancel_ = false;
    FreeBuffers();
    url_ = std::string(url);
    notifyWindow_ = notifyWindow;
    {
        std::lock_guard lock(mutex_);
        block_.notifyWindow = notifyWindow;
        block_.url = url_;
        block_.cachePathPresent = true;
        // Raised before the thread starts; raised later, it could overwrite the false of a worker
        // that had already finished, and waitForWorker() would wait in vain.
        workerRunning_ = true;
    }
    try {
        worker_ = std::thread(&CDownloadCtrl::workerMain, this);
    } catch (const std::system_error&) {
        {
            std::lock_guard lock(mutex_);
            workerRunning_ = false;
        }
        postHostMessage(notifyWindow, kDownloadThreadFailedMessage, 0, 0);
    }
}

void CDownloadCtrl::workerMain() {
    WorkerBlock job;
    {
        std::lock_guard lock(mutex_);
        // With its own copy the transfer runs without the lock, and FreeBuffers() may clear block_
        // meanwhile.
        job = block_;
    }
    auto finish = [this](bool keptFile, const std::string& path) {
        {
            std::lock_guard lock(mutex_);
            block_.cachePathPresent = keptFile;
            block_.cachePath = keptFile ? path : std::string();
            workerRunning_ = false;
        }
        workerEnded_.notify_all();
    };

    CBSCallbackImpl callback;
    FetchResult download;
    if (job.url.size() < kDownloadPathChars) download = fetchUrl(job.url, limits_, &callback, &cancel_);
    if (!download.ok) {
        finish(false, {});
        return;
    }

    std::string path;
    if (!cacheFolder_.empty()) {
        path = cacheFolder_ + (cacheFolder_.back() == '/' ? "" : "/") + cacheFileNameFor(job.url);
        // A path that is too long or a failed write only loses the cache file: path is emptied,
        // and the picture is still decoded and handed over.
        if (path.size() >= kDownloadPathChars || !writeFileAtomic(path, download.body)) path.clear();
    }
    {
        std::lock_guard lock(shared().mutex);
        // Stored before the handover, so the host can read downloadPathBuffer() while it handles
        // the message.
        shared().pathBuffer = path;
    }

    DecodedPicture picture;
    if (decodePicture(download.body, picture)) handOverPicture(job.notifyWindow, picture);
    // Comes last, so a waiter is released only after the handover has returned.
    finish(!path.empty(), path);
}

}  // namespace zv
