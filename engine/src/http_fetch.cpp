/*
 * Runs one blocking libcurl transfer per call and hands back either a whole body or an error with
 * no body. fetchUrl turns down unsuitable addresses before curl sees them, then ties a Transfer on
 * its own stack to a curl handle. While curl_easy_perform runs, curl calls back on the same
 * thread: the callbacks gather the body, report to the observer and pass on the cancel flag.
 * Limits, observer and flag are borrowed, so they must outlive the call.
 */
#include "http_fetch.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "zv/text.h"

namespace zv {
namespace {

constexpr const char* kAllowedProtocols = "http,https";
// Loopback addresses never go through a proxy the environment names.
constexpr const char* kNoProxyHosts = "localhost,127.0.0.1,::1";

// Global setup has to come before the first handle, and call_once keeps threads that fetch at the
// same time from running it twice.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct Transfer {
    const FetchLimits* limits = nullptr;
    FetchObserver* observer = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    CURL* handle = nullptr;
    std::string body;
    bool tooLarge = false;
    long lastStatus = 0;
};

// curl gives -1 when the server named no length; observers are promised 0 for unknown.
uint64_t expectedLength(CURL* handle) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0) return 0;
    return static_cast<uint64_t>(length);
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // The body never grows past maxBytes, so the subtraction cannot wrap, as adding the sizes
    // could. With a cap of 100 and 90 held, 10 more bytes pass and 11 end the transfer.
    if (bytes > t->limits->maxBytes - t->body.size()) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    // Must be read before the append, which makes the body non-empty. The first piece is then
    // reported twice, as BeginData and as Data.
    const bool first = t->body.empty() && bytes > 0;
    t->body.append(data, bytes);
    if (t->observer) {
        const uint64_t total = expectedLength(t->handle);
        if (first) t->observer->fetchProgress(FetchStage::BeginData, t->body.size(), total, {});
        t->observer->fetchProgress(FetchStage::Data, t->body.size(), total, {});
    }
    return bytes;
}

// Watches the status lines and Location headers, so a redirect can be reported.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        const std::size_t blank = line.find(' ');
        // In "HTTP/1.1 302 Found" the blank is at 8 and the three characters after it give 302.
        // Each response in a redirect chain has its own status line, so this follows the latest.
        t->lastStatus = blank == std::string_view::npos ? 0 : std::strtol(std::string(line.substr(blank + 1, 3)).c_str(), nullptr, 10);
    } else if (t->observer && t->lastStatus >= 300 && t->lastStatus < 400 && equalsNoCase(line.substr(0, 9), "location:")) {
        t->observer->fetchProgress(FetchStage::Redirecting, 0, 0, trimSpaces(line.substr(9)));
    }
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel && t->cancel->load() ? 1 : 0;  // non-zero aborts the transfer
}

void configure(CURL* handle, const std::string& url, Transfer& t) {
    const FetchLimits& limits = *t.limits;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeout.count()));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
    // Stops a body whose declared length is too large; onBody counts what really arrives, for when
    // no length is declared.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    // Makes a status of 400 or more a failed transfer, which is why fetchUrl needs no status test
    // of its own.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_NOPROXY, kNoProxyHosts);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &t);
    // curl calls onProgress only with this set to 0; without it the cancel flag would go unread.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &t);
}

FetchResult failed(std::string why) {
    FetchResult result;
    result.error = std::move(why);
    return result;
}

}  // namespace

bool isWebAddress(std::string_view url) {
    return equalsNoCase(url.substr(0, 7), "http://") || equalsNoCase(url.substr(0, 8), "https://");
}

FetchResult fetchUrl(const std::string& url, const FetchLimits& limits, FetchObserver* observer,
                     const std::atomic<bool>* cancel) {
    if (observer) observer->fetchStarted();
    // Each return below goes through here, so a fetchStarted is matched by one fetchStopped even
    // when the address is refused.
    auto finish = [observer](FetchResult result) {
        if (observer) observer->fetchStopped(result.ok);
        return result;
    };
    if (!isWebAddress(url)) return finish(failed("only http and https addresses are fetched"));
    // curl receives a C string, which would end at the zero byte and name a shorter address than
    // the one given.
    if (url.find('\0') != std::string::npos) return finish(failed("the address holds a zero byte"));

    initialiseCurlOnce();
    std::unique_ptr<CURL, CurlHandleDeleter> handle(curl_easy_init());
    if (!handle) return finish(failed("no transfer handle"));

    Transfer t;
    t.limits = &limits;
    t.observer = observer;
    t.cancel = cancel;
    t.handle = handle.get();
    configure(handle.get(), url, t);
    if (observer) observer->fetchProgress(FetchStage::Connecting, 0, 0, url);

    const CURLcode code = curl_easy_perform(handle.get());
    FetchResult result;
    // Read before the result is judged, so a failed fetch still carries its status, such as 404.
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &result.httpStatus);
    if (code != CURLE_OK) {
        result.error = t.tooLarge ? "the body is larger than allowed" : curl_easy_strerror(code);
        return finish(result);
    }
    result.ok = true;
    result.body = std::move(t.body);
    if (observer) observer->fetchProgress(FetchStage::EndData, result.body.size(), result.body.size(), {});
    return finish(result);
}

}  // namespace zv
