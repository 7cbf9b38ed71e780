/*
 * Exercises the URL fetcher against small HTTP and TLS servers run by the tests themselves. Each
 * test starts a server, sets up the answers it needs, calls fetchUrl with short limits and checks
 * the result, in some cases along with an observer's record of the stages. The common rule is all
 * or nothing: a fetch that fails for any cause tried here reports not ok and, where the body is
 * checked, leaves it empty. Fetches that could hang run under a 60-second watch.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../common/ends_within.h"
#include "http_fetch.h"
#include "local_http_server.h"
#include "local_tls_server.h"

namespace {

using namespace std::chrono_literals;

// Short enough that a fetch that gets no answer fails within seconds; the byte cap keeps its
// default until a test sets one.
zv::FetchLimits quickLimits() {
    zv::FetchLimits limits;
    limits.timeout = 3000ms;
    limits.connectTimeout = 1000ms;
    return limits;
}

// Records what the fetcher reports, so a test can check that start and stop come once each and in
// what order the stages arrive. The text is kept for redirects alone, where it holds the new
// location.
struct StageLog : zv::FetchObserver {
    std::vector<zv::FetchStage> stages;
    std::vector<std::string> redirects;
    int started = 0;
    int stopped = 0;
    bool lastOk = false;
    void fetchStarted() override { ++started; }
    void fetchProgress(zv::FetchStage stage, uint64_t, uint64_t, std::string_view text) override {
        stages.push_back(stage);
        if (stage == zv::FetchStage::Redirecting) redirects.emplace_back(text);
    }
    void fetchStopped(bool ok) override {
        ++stopped;
        lastOk = ok;
    }
};

TEST(HttpFetch, AWholeBodyArrivesAndRedirectsBetweenWebAddressesAreFollowed) {
    zvtest::LocalHttpServer server;
    ASSERT_TRUE(server.running());
    server.route("/page", {200, "hello there", {}});
    server.route("/moved", {302, "", {"Location: /page"}});
    StageLog log;
    const zv::FetchResult result = zv::fetchUrl(server.url("/moved"), quickLimits(), &log);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.body, "hello there");
    EXPECT_EQ(result.httpStatus, 200);
    // Two requests are made, one for each page, yet the observer sees a single start and a single
    // stop, because the redirect is part of the same fetch.
    EXPECT_EQ(log.started, 1);
    EXPECT_EQ(log.stopped, 1);
    EXPECT_TRUE(log.lastOk);
    ASSERT_GE(log.stages.size(), 4u);
    EXPECT_EQ(log.stages.front(), zv::FetchStage::Connecting);
    // The location is reported as the server sent it, a bare path, not as the full address it
    // resolves to.
    EXPECT_EQ(log.redirects, std::vector<std::string>{"/page"});
    EXPECT_EQ(log.stages.back(), zv::FetchStage::EndData);
}

TEST(HttpFetch, OnlyHttpAndHttpsAreSpokenAlsoOnRedirects) {
    zvtest::LocalHttpServer server;
    ASSERT_TRUE(server.running());
    // Uses the test server's own port, so there is a listener at this address and the refusal does
    // not depend on a closed port.
    const std::string ftp = "ftp://127.0.0.1:" + std::to_string(server.port()) + "/secret";
    server.route("/to-file", {302, "", {"Location: file:///etc/hostname"}});
    server.route("/to-ftp", {301, "", {"Location: " + ftp}});
    server.route("/to-gopher", {307, "", {"Location: gopher://127.0.0.1/"}});
    // Covers other schemes in both letter cases, an address without a scheme, an empty one, and
    // web pages that redirect to other schemes.
    const std::vector<std::string> refused = {
        "file:///etc/hostname", "FILE:///etc/hostname", ftp, "gopher://127.0.0.1/", "127.0.0.1/page", "",
        server.url("/to-file"), server.url("/to-ftp"), server.url("/to-gopher"),
    };
    for (const std::string& url : refused) {
        StageLog log;
        const zv::FetchResult result = zv::fetchUrl(url, quickLimits(), &log);
        EXPECT_FALSE(result.ok) << url;
        EXPECT_EQ(result.body, "") << url;
        EXPECT_FALSE(log.lastOk) << url;
        // Even an address refused at the outset must end with one stop report, so an observer can
        // rely on it to finish.
        EXPECT_EQ(log.stopped, 1) << url;
    }
    // Only the redirecting pages themselves were asked for.
    for (const std::string& path : server.requestedPaths()) EXPECT_EQ(path.rfind("/to-", 0), 0u) << path;
    EXPECT_TRUE(zv::isWebAddress("HTTPS://example.invalid/"));
}

TEST(HttpFetch, IncompleteOversizedStalledAndFailedTransfersGiveNothing) {
    zvtest::LocalHttpServer server;
    ASSERT_TRUE(server.running());
    // A body of 5000 bytes of which 100 are sent: the transfer breaks off with data already
    // received, and that part must not reach the caller.
    zvtest::HttpResponse closesEarly{200, std::string(5000, 'x'), {}};
    closesEarly.sendOnly = 100;
    server.route("/short", closesEarly);
    server.route("/big", {200, std::string(20000, 'b'), {}});
    zvtest::HttpResponse bigUnannounced{200, std::string(20000, 'u'), {}};
    // Without an announced length the size is not known in advance, so the cap has to be applied
    // to the bytes as they arrive.
    bigUnannounced.omitLength = true;
    server.route("/big-unannounced", bigUnannounced);
    server.route("/gone", {404, "missing", {}});
    zvtest::HttpResponse stalls{200, "never sent", {}};
    stalls.stall = true;
    server.route("/stall", stalls);

    zv::FetchLimits limits = quickLimits();
    // Within the cap the unannounced body is whole.
    limits.maxBytes = 20000;
    EXPECT_TRUE(zv::fetchUrl(server.url("/big-unannounced"), limits).ok);

    // Half the size of the two 20000-byte bodies, so both now exceed the cap. The same unannounced
    // body passed above with the cap at exactly 20000, so the limit itself is still allowed.
    limits.maxBytes = 10000;
    // Keeps the stalled case short, since nothing but the timeout ends it.
    limits.timeout = 500ms;
    for (const std::string path : {"/short", "/big", "/big-unannounced", "/gone", "/stall"}) {
        const zv::FetchResult result =
            zvtest::endsWithin(60s, path, [&] { return zv::fetchUrl(server.url(path), limits); });
        EXPECT_FALSE(result.ok) << path;
        EXPECT_EQ(result.body, "") << path;
    }
}

TEST(HttpFetch, ACancelFromAnotherThreadEndsATransferAtOnce) {
    zvtest::LocalHttpServer server;
    ASSERT_TRUE(server.running());
    zvtest::HttpResponse stalls{200, "never sent", {}};
    stalls.stall = true;
    server.route("/stall", stalls);
    std::atomic<bool> cancel{false};
    // The delay gives the fetch time to start, so that the flag is raised while it waits for the
    // stalled answer.
    std::thread canceller([&cancel] {
        std::this_thread::sleep_for(100ms);
        cancel = true;
    });
    zv::FetchLimits limits = quickLimits();
    limits.timeout = std::chrono::hours(1);  // only the cancel can end it
    const zv::FetchResult result = zvtest::endsWithin(
        60s, "a cancelled fetch", [&] { return zv::fetchUrl(server.url("/stall"), limits, nullptr, &cancel); });
    canceller.join();
    EXPECT_FALSE(result.ok);
}

// Write callback for libcurl. The data has no terminator, so its length is passed on explicitly,
// and the full byte count must be returned because libcurl treats any other number as an error and
// aborts the transfer.
size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

TEST(HttpFetch, AServerWhoseCertificateCannotBeVerifiedIsRefused) {
    zvtest::LocalTlsServer server("secret page");
    ASSERT_TRUE(server.running());
    const zv::FetchResult result = zv::fetchUrl(server.url("/"), quickLimits());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.body, "");
    // The client has to give up before the handshake completes, so no request or page passes over
    // the connection.
    EXPECT_EQ(server.handshakes(), 0);

    // The same server does answer a client that skips the check, so the refusal above is the check.
    CURL* handle = curl_easy_init();
    ASSERT_NE(handle, nullptr);
    std::string page;
    const std::string url = server.url("/");
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    // The option function is variadic, so numeric options must be passed as long; a plain int
    // would be read with the wrong type.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 0L);
    // Keeps a proxy set in the environment from being used for the loopback server.
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "127.0.0.1");
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, 3000L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &page);
    EXPECT_EQ(curl_easy_perform(handle), CURLE_OK);
    curl_easy_cleanup(handle);
    EXPECT_EQ(page, "secret page");
    // This one handshake belongs to the client above; the refused fetch added none.
    EXPECT_EQ(server.handshakes(), 1);
}

}  // namespace
