// Fetching one web address over HTTP or HTTPS into memory. Every transfer is bounded: only http
// and https are spoken, on the first request and on every redirect; certificates are verified;
// the whole transfer has a time limit and the body a size cap; a caller may cancel it from
// another thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

struct FetchLimits {
    std::chrono::milliseconds timeout{60000};         // the whole transfer, redirects included
    std::chrono::milliseconds connectTimeout{15000};  // each connection
    std::size_t maxBytes = 32u * 1024u * 1024u;       // the body
    long maxRedirects = 5;
};

// What a transfer reports while it runs, in this order: started, connecting, any redirects, the
// first data, more data, the end of the data, stopped. Called on the fetching thread.
enum class FetchStage { Connecting, Redirecting, BeginData, Data, EndData };

class FetchObserver {
public:
    virtual ~FetchObserver() = default;
    virtual void fetchStarted() {}
    // progress and total in bytes (total 0 while unknown); text: the address or the redirect target.
    virtual void fetchProgress(FetchStage stage, uint64_t progress, uint64_t total, std::string_view text) {
        (void)stage, (void)progress, (void)total, (void)text;
    }
    virtual void fetchStopped(bool succeeded) { (void)succeeded; }
};

struct FetchResult {
    bool ok = false;       // a whole body arrived with a status below 400
    long httpStatus = 0;   // of the last response, 0 when none came
    std::string body;      // empty unless ok
    std::string error;     // why not, for traces and tests
};

// True for an address whose scheme is http or https (letter case aside).
bool isWebAddress(std::string_view url);

FetchResult fetchUrl(const std::string& url, const FetchLimits& limits, FetchObserver* observer = nullptr,
                     const std::atomic<bool>* cancel = nullptr);

}  // namespace zv
