// Downloading a picture on a worker thread and handing its bitmap description to a host window.
// CDownloadCtrl owns the worker and its buffers; CBSCallbackImpl hears the transfer's progress and
// writes a trace line for each report. Nothing in the engine creates one yet; a caller gives the
// window and the address, and the folder the downloaded file may be kept in.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "http_fetch.h"

namespace zv {

// Sent to the notify window when the worker thread could not be started.
inline constexpr uint32_t kDownloadThreadFailedMessage = 6465;
// Posted when the picture is loaded; wParam is the address of downloadBitmapInfo().
inline constexpr uint32_t kDownloadPictureReadyMessage = 6466;
// Addresses, like the file paths, hold at most 259 characters.
inline constexpr std::size_t kDownloadPathChars = 260;

// A loaded picture: 32 bits per pixel, bytes blue, green, red, alpha, rows from the top. The
// pixels are valid only while the ready message is being delivered; the host copies them then.
struct BitmapDescription {
    int32_t type = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t widthBytes = 0;  // bytes per row
    uint16_t planes = 0;
    uint16_t bitsPerPixel = 0;
    const void* bits = nullptr;
};

// Shared by every download: the description of the last picture handed over (its pixels already
// released) and the path of the last file kept.
BitmapDescription downloadBitmapInfo();
std::string downloadPathBuffer();

// Progress names of the transfer's reports: codes 1..24, "???" for any other.
std::string_view bindStatusName(uint32_t code);

class CBSCallbackImpl : public FetchObserver {
public:
    void OnStartBinding();
    void OnProgress(uint64_t progress, uint64_t progressMax, uint32_t statusCode, std::string_view statusText);
    void OnStopBinding();

    // The transfer's reports, passed on as the operations above.
    void fetchStarted() override;
    void fetchProgress(FetchStage stage, uint64_t progress, uint64_t total, std::string_view text) override;
    void fetchStopped(bool succeeded) override;
};

class CDownloadCtrl {
public:
    // cacheFolder: where a downloaded file is kept (under a name made safe from the address); empty
    // keeps no file.
    explicit CDownloadCtrl(std::string cacheFolder = {});
    virtual ~CDownloadCtrl();
    CDownloadCtrl(const CDownloadCtrl&) = delete;
    CDownloadCtrl& operator=(const CDownloadCtrl&) = delete;

    // Starts one download. A download still running is cancelled first. An address that is not
    // http or https, or longer than 259 characters, is refused like a failed download.
    void Download(intptr_t notifyWindow, std::string_view url);
    void FreeBuffers();

    // Tests: the transfer's limits, and the wait before a running worker is cancelled on destruction.
    void setLimitsForTests(const FetchLimits& limits) { limits_ = limits; }
    void setJoinTimeoutForTests(std::chrono::milliseconds timeout) { joinTimeout_ = timeout; }
    // Waits for the worker to end; false when the time ran out.
    bool waitForWorker(std::chrono::milliseconds timeout);
    // The path of the file the last download kept ("" when it kept none or failed).
    std::string cachePath();

private:
    struct WorkerBlock {
        intptr_t notifyWindow = 0;
        std::string url;
        std::string cachePath;
        bool cachePathPresent = false;
    };

    void workerMain();
    void endWorker();

    std::string cacheFolder_;
    std::chrono::milliseconds joinTimeout_{2000};
    FetchLimits limits_;
    std::thread worker_;
    std::string url_;
    intptr_t notifyWindow_ = 0;
    WorkerBlock block_;
    std::mutex mutex_;  // guards block_ and workerRunning_
    std::condition_variable workerEnded_;
    bool workerRunning_ = false;
    std::atomic<bool> cancel_{false};
};

// A file name made from the last part of an address: query and fragment dropped, characters other
// than letters, digits, ".", "-" and "_" replaced by "_"; never empty, "." or "..".
std::string cacheFileNameFor(std::string_view url);

}  // namespace zv
