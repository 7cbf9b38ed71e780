// Fetching over the network: every answer the program asks for is bounded in scheme, time and
// size, and a download replaces its file only with a checked whole body.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/web_fetch.h"
#include "support/local_http_server.h"

namespace {

using zv::test::LocalHttpServer;
using zv::web::FetchRequest;

// A new fixture, and with it a new server, is made for each test. A test registers paths with
// route or redirect, fetches them with requests built by get, and can then read back what the
// server was asked.
class WebFetch : public ::testing::Test {
protected:
    // Sets only the address and a limit of two seconds, so a stuck fetch fails soon; the rest
    // keeps the defaults of FetchRequest, and tests adjust the copy they get back.
    FetchRequest get(const QByteArray& path) {
        FetchRequest request;
        request.url = server.url(path);
        request.limits.timeLimit = std::chrono::milliseconds(2000);
        return request;
    }

    zv::test::ClearProxyVariables noProxy;
    LocalHttpServer server;
};

TEST_F(WebFetch, GetAndPostBringTheBodyAndSendTheForm) {
    server.route("/feed?x=1", {200, "<rss/>", {}, 0});
    const zv::web::FetchReply feed = zv::web::fetch(get("/feed?x=1"));
    EXPECT_TRUE(feed.ok) << feed.error.toStdString();
    EXPECT_EQ(feed.httpStatus, 200);
    EXPECT_EQ(feed.body, "<rss/>");
    EXPECT_TRUE(server.lastRequestHead().contains("User-Agent: Zuva4/4.55\r\n")) << server.lastRequestHead().toStdString();

    server.route("/search", {200, "found", {}, 0});
    FetchRequest post = get("/search");
    post.method = "POST";
    post.body = "words=rainy%20day";
    post.contentType = "application/x-www-form-urlencoded";
    EXPECT_EQ(zv::web::fetch(post).body, "found");
    EXPECT_EQ(server.requests().last(), "POST /search HTTP/1.1");
    EXPECT_EQ(server.lastRequestBody(), "words=rainy%20day");
    EXPECT_TRUE(server.lastRequestHead().contains("application/x-www-form-urlencoded"));
}

// Each row must come back with ok false, an empty body and a reason. httpStatus keeps the last
// answer received, and is 0 where none came in time.
TEST_F(WebFetch, FailuresSayWhyAndBringNoBody) {
    server.route("/big", {200, QByteArray(1000, 'x'), {}, 0});
    server.route("/slow", {200, "late", {}, 1500});
    server.redirect("/to-file", "file:///etc/passwd");
    // Two addresses that point at each other must be told apart from a chain that is merely long:
    // each has its own error text in the table.
    server.redirect("/loop", "/loop-back");
    server.redirect("/loop-back", "/loop");
    // Seven redirects lead from /hop1 to /hop8, two more than a fetch follows. No address comes
    // twice, so the count ends the chain and not the loop check.
    for (int hop = 1; hop <= 7; ++hop)
        server.redirect("/hop" + QByteArray::number(hop), "/hop" + QByteArray::number(hop + 1));

    struct Case {
        QByteArray path;
        qint64 maxBytes;
        int timeLimitMs;
        const char* error;
        int status;  // -1: whatever the last answer was
    } cases[] = {
        {"/missing", 1000, 2000, "the server answered 404", 404},
        {"/big", 100, 2000, "the answer is larger than 100 bytes", 200},
        {"/slow", 1000, 150, "timed out after 0.15 seconds", 0},
        {"/to-file", 1000, 2000, "", 302},
        {"/loop", 1000, 2000, "too many redirects (the server sends the request round in a loop)", 302},
        {"/hop1", 1000, 2000, "too many redirects (more than 5)", 302},
    };
    for (const Case& c : cases) {
        FetchRequest request = get(c.path);
        request.limits.maxBytes = c.maxBytes;
        request.limits.timeLimit = std::chrono::milliseconds(c.timeLimitMs);
        const zv::web::FetchReply reply = zv::web::fetch(request);
        EXPECT_FALSE(reply.ok) << c.path.constData();
        EXPECT_TRUE(reply.body.isEmpty()) << c.path.constData();
        EXPECT_FALSE(reply.error.isEmpty()) << c.path.constData();
        // An empty error text in the row skips the exact comparison; the check above still demands
        // some reason. The redirect to a file address is the one such row.
        if (*c.error) {
            EXPECT_EQ(reply.error.toStdString(), c.error) << c.path.constData();
        }
        if (c.status >= 0) {
            EXPECT_EQ(reply.httpStatus, c.status) << c.path.constData();
        }
    }
}

TEST_F(WebFetch, FollowsWebRedirectsAndRefusesOtherAddressesUnasked) {
    server.route("/news/today", {200, "today's items", {}, 0});
    server.redirect("/news", "/news/today", 301);
    const zv::web::FetchReply moved = zv::web::fetch(get("/news"));
    EXPECT_EQ(moved.body, "today's items");
    EXPECT_EQ(moved.finalUrl, server.url("/news/today"));
    // Up to the limit of five, each redirect is followed; a form sent to a 303 is asked for again
    // with GET.
    server.redirect("/a", "/b", 307);
    // 307 and 308 keep the method, so /b and /c are still asked with POST. /c answers with the
    // default status, 302, which already turns the POST into the GET that /d receives.
    server.redirect("/b", "/c", 308);
    server.redirect("/c", "/d");
    server.redirect("/d", "/e", 303);
    server.redirect("/e", "/news/today");
    FetchRequest chain = get("/a");
    chain.method = "POST";
    chain.body = "x=1";
    const zv::web::FetchReply followed = zv::web::fetch(chain);
    EXPECT_TRUE(followed.ok) << followed.error.toStdString();
    EXPECT_EQ(followed.body, "today's items");
    // Five redirects make six requests. The /news fetch made two before them, so of eight in the
    // list the last six start at index 2.
    const QList<QByteArray> chainAsked = server.requests().mid(server.requests().size() - 6);
    EXPECT_EQ(chainAsked, (QList<QByteArray>{"POST /a HTTP/1.1", "POST /b HTTP/1.1", "POST /c HTTP/1.1", "GET /d HTTP/1.1",
                                        "GET /e HTTP/1.1", "GET /news/today HTTP/1.1"}));

    // Counted before the refused addresses, so that an equal count afterwards shows none of them
    // reached this server.
    const qsizetype asked = server.requests().size();
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "http://", "not an address"}) {
        FetchRequest request;
        request.url = QUrl(address);
        const zv::web::FetchReply reply = zv::web::fetch(request);
        EXPECT_FALSE(reply.ok) << address;
        EXPECT_FALSE(reply.error.isEmpty()) << address;
    }
    EXPECT_EQ(server.requests().size(), asked);
}

TEST_F(WebFetch, ProgressSeesTheDataAndCanStopTheTransfer) {
    server.route("/data", {200, QByteArray(5000, 'd'), {}, 0});
    qint64 lastSeen = 0;
    FetchRequest request = get("/data");
    // The returned value decides whether the transfer goes on. After a success the last call has
    // seen the whole size, 5000.
    request.onProgress = [&](qint64 received, qint64) {
        lastSeen = received;
        return true;
    };
    EXPECT_TRUE(zv::web::fetch(request).ok);
    EXPECT_EQ(lastSeen, 5000);

    // The same request again, with a callback that refuses at once. The stopped flag tells this
    // apart from other failures, which also leave ok false.
    request.onProgress = [](qint64, qint64) { return false; };
    const zv::web::FetchReply stopped = zv::web::fetch(request);
    EXPECT_FALSE(stopped.ok);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.error, "stopped");
}

TEST_F(WebFetch, DownloadReplacesTheFileOnlyWithACheckedWholeBody) {
    QTemporaryDir folder;
    const QString path = folder.filePath("Relations.dat");
    // A file that cannot be opened gives a marker text, so a deleted file is not mistaken for an
    // emptied one.
    const auto contents = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    };
    {
        // The end of this block destroys the QFile, which flushes and closes it before the
        // downloads begin.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old relations\r\n");
    }
    server.route("/relations", {200, "new relations\r\n", {}, 0});
    server.route("/page", {200, "<html>sign in</html>", {}, 0});
    // The check is handed the path of the temporary file. An empty answer accepts the body; any
    // other text refuses it and becomes the error of the reply.
    const auto relationsOnly = [](const QString& temporary) {
        QFile file(temporary);
        return file.open(QIODevice::ReadOnly) && file.readAll().startsWith("<html>") ? QString("not a relation file")
                                                                                     : QString();
    };

    zv::web::FetchReply reply = zv::web::download(get("/page"), path, relationsOnly);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.error, "not a relation file");
    EXPECT_EQ(contents(), "old relations\r\n");

    reply = zv::web::download(get("/missing"), path, relationsOnly);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(contents(), "old relations\r\n");

    reply = zv::web::download(get("/relations"), path, relationsOnly);
    EXPECT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_EQ(contents(), "new relations\r\n");
    // Hidden files are listed too, so a temporary file left in this folder by one of the three
    // downloads would show up here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Relations.dat"});
}

}  // namespace
