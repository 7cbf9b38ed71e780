#include "picture_fetch.h"

#include <condition_variable>
#include <ctime>
#include <mutex>
#include <system_error>
#include <thread>

#include "core.h"
#include "zv/files.h"
#include "zv/paths.h"
#include "zv/random.h"

namespace zv {
namespace {

constexpr std::string_view kPageFile = "Data\\fotoliatemp.htm";
constexpr std::string_view kPictureFile = "Data\\fotoliatemp.jpg";
constexpr std::string_view kEntryMarker = "getMediaData.php?id=";
constexpr std::string_view kImageMarker = "img src=";
constexpr std::string_view kPictureEnd = ".jpg";

struct PictureFetch {
    std::mutex mutex;
    std::condition_variable ended;
    std::string folder;
    std::string listingUrl;
    std::string chosenAddress;
    FetchLimits limits;
    bool running = false;
    std::atomic<bool> done{false};
    std::atomic<bool> cancel{false};
    std::thread worker;

    // The worker must not outlive the library: a running transfer is cancelled and waited for.
    ~PictureFetch() { stopWorker(); }

    void stopWorker() {
        std::thread running;
        {
            std::lock_guard lock(mutex);
            running = std::move(worker);
        }
        cancel = true;
        if (running.joinable()) running.join();
        cancel = false;
    }
};

PictureFetch& fetch() {
    static PictureFetch& state = lasting<PictureFetch>();
    return state;
}

void resetPictureFetch() {
    PictureFetch& f = fetch();
    f.stopWorker();
    std::lock_guard lock(f.mutex);
    f.folder.clear();
    f.listingUrl.clear();
    f.chosenAddress.clear();
    f.limits = FetchLimits{};
    f.running = false;
    f.done = false;
}
ZV_REGISTER_RESET(resetPictureFetch);

void endFetch() {
    PictureFetch& f = fetch();
    {
        std::lock_guard lock(f.mutex);
        f.running = false;
        f.done = true;
    }
    f.ended.notify_all();
}

// Downloads address into the file; the file is written only when the whole body arrived.
FetchResult downloadToFile(const std::string& address, const std::string& path, const FetchLimits& limits) {
    FetchResult result = fetchUrl(address, limits, nullptr, &fetch().cancel);
    if (result.ok && !writeFileAtomic(path, result.body)) result.ok = false;
    return result;
}

void fetchWorker(std::string folder, std::string listingUrl, FetchLimits limits) {
    // Each fetch draws its pick from a source seeded by the clock.
    reseedRandom(static_cast<uint32_t>(std::time(nullptr)));
    const std::string pagePath = folder.empty() ? std::string() : resolveDataPath(folder, kPageFile);
    const std::string picturePath = folder.empty() ? std::string() : resolveDataPath(folder, kPictureFile);
    if (pagePath.empty() || picturePath.empty()) {
        endFetch();
        return;
    }
    // A page that did not arrive lists nothing, whatever an earlier fetch left in the page file.
    const FetchResult page = downloadToFile(listingUrl, pagePath, limits);
    const std::vector<std::string> pictures = listedPictures(page.ok ? pageTextFromDownload(page.body) : std::string());
    if (!pictures.empty()) {
        const std::string chosen = pictures[static_cast<std::size_t>(randomPick(static_cast<int>(pictures.size())))];
        {
            std::lock_guard lock(fetch().mutex);
            fetch().chosenAddress = chosen;
        }
        downloadToFile(chosen, picturePath, limits);
    }
    endFetch();
}

}  // namespace

void setPictureFetchFolder(std::string_view folder) {
    std::lock_guard lock(fetch().mutex);
    fetch().folder = std::string(folder);
}

void setPictureFetchListingAddress(std::string_view url) {
    std::lock_guard lock(fetch().mutex);
    fetch().listingUrl = std::string(url);
}

void startPictureFetch() {
    registerExitHandling();  // the exit ends the worker before what it reads goes
    PictureFetch& f = fetch();
    std::lock_guard lock(f.mutex);
    if (f.running) return;
    if (f.worker.joinable()) f.worker.join();  // the last worker has ended already
    f.running = true;
    f.done = false;
    try {
        f.worker = std::thread(fetchWorker, f.folder, f.listingUrl, f.limits);
    } catch (const std::system_error&) {
        f.running = false;
        f.done = true;
    }
}

void stopPictureFetch() { fetch().stopWorker(); }

bool pictureFetchDone() { return fetch().done; }

std::string pictureFetchChosenAddress() {
    std::lock_guard lock(fetch().mutex);
    return fetch().chosenAddress;
}

bool waitForPictureFetch(std::chrono::milliseconds timeout) {
    PictureFetch& f = fetch();
    std::unique_lock lock(f.mutex);
    return f.ended.wait_for(lock, timeout, [&f] { return !f.running; });
}

void setPictureFetchLimitsForTests(const FetchLimits& limits) {
    std::lock_guard lock(fetch().mutex);
    fetch().limits = limits;
}

std::vector<std::string> listedPictures(std::string_view pageText) {
    std::vector<std::string> pictures;
    std::size_t from = 0;
    while (pictures.size() < kMaxListedPictures) {
        const std::size_t marker = pageText.find(kEntryMarker, from);
        if (marker == std::string_view::npos) break;
        const std::size_t image = pageText.find(kImageMarker, marker);
        const std::size_t end = pageText.find(kPictureEnd, marker);
        // No picture behind the marker, or its ".jpg" before the "img src=": the listing ends.
        if (image == std::string_view::npos || end == std::string_view::npos || end < image + 4) break;
        // Behind "img src=" stands the opening quote; the address runs to the end of ".jpg".
        const std::size_t start = image + kImageMarker.size() + 1;
        const std::string_view address = pageText.substr(start, end + kPictureEnd.size() - start);
        // The page is a stranger's text: an address no caller's buffer is promised room for is no
        // picture anyone could be told of.
        if (address.size() <= kMaxPictureAddress) pictures.emplace_back(address);
        from = marker + 1;
    }
    return pictures;
}

std::string pageTextFromDownload(std::string_view body) {
    std::string text;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? body.size() : end + 1;
        if (end == std::string_view::npos) end = body.size();
        if (end > start && body[end - 1] == '\r') --end;
        text.append(body.substr(start, end - start));
        text += "\r\n";
        start = next;
    }
    return text;
}

}  // namespace zv
