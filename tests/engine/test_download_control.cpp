/*
 * Runs the download control against a local HTTP server and checks what the window, the cache
 * folder and the trace log receive. The fixture installs host callbacks that record into one
 * mutex-guarded log, which the control's worker fills while a test waits. A test routes a
 * response, starts a download, waits for the worker and then compares the log with the kept file.
 * Other cases cover refused or broken transfers, cache file names, destroying a control whose
 * worker stalls, and the wording of progress traces.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "../common/ends_within.h"
#include "core.h"
#include "debug_trace.h"
#include "download_control.h"
#include "local_http_server.h"
#include "zv/files.h"
#include "zvcore.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

constexpr intptr_t kWindow = 4242;

// A 2 x 1 picture: a red pixel, then a blue one.
const std::string kTinyPicture = std::string("P6\n2 1\n255\n") + std::string("\xFF\x00\x00\x00\x00\xFF", 6);

struct HostLog {
    std::mutex mutex;
    std::vector<uint32_t> messages;
    std::vector<intptr_t> windows;
    // The description is copied by value, so its bits member still points at the engine's pixels.
    // Tests compare that address only; the bytes themselves are read from pixels.
    zv::BitmapDescription picture;
    zv::BitmapDescription sharedInside;
    std::string pixels;
    int messageBoxes = 0;
    std::vector<std::string> traces;
};

class DownloadControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        zv::resetEngineForTests();
        ASSERT_TRUE(server_.running());
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/zv-download-XXXXXX";
        folder_ = mkdtemp(pattern);
        ZvHostServices services{};
        services.context = &log_;
        services.postMessage = [](void* ctx, intptr_t window, uint32_t message, intptr_t wparam, intptr_t) {
            auto* log = static_cast<HostLog*>(ctx);
            // This lock stays held while the shared description is read below. The trace sink
            // takes the same non-recursive mutex, so a trace written on this thread inside that
            // call would deadlock.
            std::lock_guard lock(log->mutex);
            log->messages.push_back(message);
            log->windows.push_back(window);
            if (message == zv::kDownloadPictureReadyMessage) {
                // The shared description can be read from inside (no lock of the engine's is held).
                log->sharedInside = zv::downloadBitmapInfo();
                // The host copies what the message points to before it returns.
                log->picture = *reinterpret_cast<const zv::BitmapDescription*>(wparam);
                // The length is row bytes times rows, here 8 * 1 = 8 bytes.
                const auto* bytes = static_cast<const char*>(log->picture.bits);
                log->pixels.assign(bytes, static_cast<std::size_t>(log->picture.widthBytes * log->picture.height));
            }
        };
        services.messageBox = [](void* ctx, const char*, const char*, uint32_t) {
            auto* log = static_cast<HostLog*>(ctx);
            std::lock_guard lock(log->mutex);
            ++log->messageBoxes;
        };
        SetHostServices(&services);
        // Each trace call gets its own file prefix, and traceText joins the entries without a
        // separator. A line written in two calls therefore carries the prefix in its middle too.
        zv::setTraceSinkForTests([this](std::string_view file, int, std::string_view text) {
            std::lock_guard lock(log_.mutex);
            log_.traces.push_back(std::string(file) + ": " + std::string(text));
        });
    }
    // Controls are locals of the test bodies, so they are already destroyed when the folder is
    // removed and the log goes away.
    void TearDown() override {
        zv::resetEngineForTests();
        SetHostServices(nullptr);
        fs::remove_all(folder_);
    }

    // Downloads the address and waits for the worker.
    void download(zv::CDownloadCtrl& control, const std::string& url) {
        // The fetch limit of 3 seconds lies well below the 60 second wait, so a transfer that
        // hangs fails by itself before the wait gives up.
        zv::FetchLimits limits;
        limits.timeout = 3000ms;
        limits.connectTimeout = 1000ms;
        control.setLimitsForTests(limits);
        control.Download(kWindow, url);
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(control.waitForWorker(60s));
    }
    std::vector<uint32_t> messages() {
        std::lock_guard lock(log_.mutex);
        return log_.messages;
    }
    std::string traceText() {
        std::lock_guard lock(log_.mutex);
        std::string all;
        for (const std::string& t : log_.traces) all += t;
        return all;
    }

    zvtest::LocalHttpServer server_;
    std::string folder_;
    HostLog log_;
};

TEST_F(DownloadControlTest, ALoadedPictureIsHandedToTheWindowAndThenReleased) {
    server_.route("/pics/tiny.ppm", {200, kTinyPicture, {}});
    // Declared first, so that it also watches the control's end, which waits for the worker.
    zvtest::MustEndWithin watch(std::chrono::seconds(120), "a download whose window reads the description");
    zv::CDownloadCtrl control(folder_);
    download(control, server_.url("/pics/tiny.ppm"));

    // Comparing the whole vector also proves that the message came exactly once. The worker has
    // finished by now, so the log fields below are read without the lock.
    ASSERT_EQ(messages(), std::vector<uint32_t>{zv::kDownloadPictureReadyMessage});
    EXPECT_EQ(log_.sharedInside.width, 2);
    EXPECT_EQ(log_.sharedInside.bits, log_.picture.bits) << "the shared description points at the pixels meanwhile";
    EXPECT_EQ(log_.windows.front(), kWindow);
    EXPECT_EQ(log_.picture.width, 2);
    EXPECT_EQ(log_.picture.height, 1);
    EXPECT_EQ(log_.picture.widthBytes, 8);
    EXPECT_EQ(log_.picture.planes, 1);
    EXPECT_EQ(log_.picture.bitsPerPixel, 32);
    // Pixels arrive as blue, green, red, alpha: red FF 00 00 becomes 00 00 FF FF, and blue 00 00
    // FF becomes FF 00 00 FF. Two pixels of 4 bytes give the row of 8.
    EXPECT_EQ(log_.pixels, std::string("\x00\x00\xFF\xFF\xFF\x00\x00\xFF", 8));
    // Once the download is over the pixel pointer is cleared, while the dimensions stay readable.
    EXPECT_EQ(zv::downloadBitmapInfo().bits, nullptr);
    EXPECT_EQ(zv::downloadBitmapInfo().width, 2);
    EXPECT_EQ(log_.messageBoxes, 0);

    const std::string kept = folder_ + "/tiny.ppm";
    EXPECT_EQ(control.cachePath(), kept);
    EXPECT_EQ(zv::downloadPathBuffer(), kept);
    std::string content;
    ASSERT_TRUE(zv::readWholeFile(kept, content));
    EXPECT_EQ(content, kTinyPicture);

    const std::string traces = traceText();
    EXPECT_NE(traces.find("download_control.cpp: IBindStatusCallback::OnStartBinding\n"), std::string::npos);
    // The search starts at the bracket because the text before it comes from a separate trace
    // call.
    EXPECT_NE(traces.find("(BINDSTATUS_CONNECTING), szStatusText: " + server_.url("/pics/tiny.ppm") + "\n"),
              std::string::npos) << traces;
    EXPECT_NE(traces.find("(BINDSTATUS_ENDDOWNLOADDATA)"), std::string::npos);
    EXPECT_NE(traces.find("IBindStatusCallback::OnStopBinding\n"), std::string::npos);
}

TEST_F(DownloadControlTest, RefusedAndFailedDownloadsTellTheWindowNothing) {
    server_.route("/to-file", {302, "", {"Location: file:///etc/hostname"}});
    zvtest::HttpResponse closesEarly{200, kTinyPicture + std::string(1000, 'x'), {}};
    // The body is 17 + 1000 = 1017 bytes long, far more than the 8 set here.
    closesEarly.sendOnly = 8;
    server_.route("/short.ppm", closesEarly);
    server_.route("/text.txt", {200, "this is no picture", {}});
    const std::vector<std::string> addresses = {
        "file:///etc/hostname",
        "ftp://127.0.0.1:" + std::to_string(server_.port()) + "/x.ppm",
        server_.url("/to-file"),
        server_.url("/short.ppm"),
        server_.url("/missing.ppm"),
        server_.url("/" + std::string(300, 'a') + ".ppm"),
    };
    for (const std::string& address : addresses) {
        // A fresh control for each address keeps an earlier result from showing up in cachePath.
        zv::CDownloadCtrl control(folder_);
        download(control, address);
        EXPECT_EQ(control.cachePath(), "") << address;
    }
    EXPECT_TRUE(messages().empty());
    // An empty folder shows that the cut-off transfer left no partial file behind either.
    EXPECT_TRUE(fs::is_empty(folder_));

    // A file that arrives but is no picture is kept, and the window hears nothing.
    zv::CDownloadCtrl control(folder_);
    download(control, server_.url("/text.txt"));
    EXPECT_EQ(control.cachePath(), folder_ + "/text.txt");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(log_.messageBoxes, 0);
}

TEST_F(DownloadControlTest, KeptFilesStayInTheFolderUnderASafeName) {
    struct Case {
        std::string url;
        std::string name;
    };
    // The name is the last path segment without query and fragment. An empty segment or ".."
    // becomes "download", and a percent sign, space or backslash becomes an underscore. Escapes
    // are not decoded, so %2F turns into _2F and never into a separator.
    const std::vector<Case> cases = {
        {"http://h/a/b/pic.jpg?size=2#top", "pic.jpg"},
        {"http://h/", "download"},
        {"http://h/..", "download"},
        {"http://h/a/..%2F..%2Fetc%2Fpasswd", ".._2F.._2Fetc_2Fpasswd"},
        {"http://h/a b\\c.png", "a_b_c.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::cacheFileNameFor(c.url), c.name) << c.url;

    server_.route("/dir/..%2F..%2Fescape.ppm", {200, kTinyPicture, {}});
    zv::CDownloadCtrl control(folder_);
    download(control, server_.url("/dir/..%2F..%2Fescape.ppm"));
    EXPECT_EQ(control.cachePath(), folder_ + "/.._2F.._2Fescape.ppm");
    EXPECT_TRUE(fs::exists(control.cachePath()));
}

TEST_F(DownloadControlTest, DestroyingTheControlEndsAStalledWorker) {
    zvtest::HttpResponse stalls{200, kTinyPicture, {}};
    stalls.stall = true;
    server_.route("/stall.ppm", stalls);
    {
        zvtest::MustEndWithin watch(60s, "destroying a control whose worker stalls");
        zv::CDownloadCtrl control(folder_);
        zv::FetchLimits limits;  // a long time limit: only the cancel can end it soon
        control.setLimitsForTests(limits);
        control.setJoinTimeoutForTests(100ms);
        // Nothing waits for the worker here, so the end of the block destroys the control with the
        // transfer still unfinished.
        control.Download(kWindow, server_.url("/stall.ppm"));
    }
    EXPECT_TRUE(messages().empty());

    // An object that never downloaded only releases its buffers.
    { zv::CDownloadCtrl idle; }
    EXPECT_TRUE(messages().empty());
}

TEST_F(DownloadControlTest, ProgressReportsNameTheirStatus) {
    // The callback is driven directly, without a download. Codes 0 and 25 lie just outside the
    // named range and 24 is its last name.
    zv::CBSCallbackImpl callback;
    callback.OnProgress(5, 10, 0, "zero");
    callback.OnProgress(5, 10, 25, "past");
    callback.OnProgress(1, 2, 24, "last");
    const std::string traces = traceText();
    EXPECT_NE(traces.find("IBindStatusCallback::OnProgress\n"), std::string::npos);
    EXPECT_NE(traces.find("ulProgress: 5, ulProgressMax: 10\n"), std::string::npos);
    EXPECT_NE(traces.find("ulStatusCode: 0 download_control.cpp: (?\?\?), szStatusText: zero\n"), std::string::npos)
        << traces;
    EXPECT_NE(traces.find("ulStatusCode: 25 download_control.cpp: (?\?\?), szStatusText: past\n"), std::string::npos);
    EXPECT_NE(traces.find("(BINDSTATUS_DECODING), szStatusText: last\n"), std::string::npos);
}

}  // namespace
