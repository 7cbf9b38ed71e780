// The raw HTTP client against a server of the test's own on 127.0.0.1.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <memory>

#include "../support/local_http_server.h"
#include "web/socket_client.h"

namespace zv::web {
namespace {

using zv::test::LocalHttpServer;

// Drives SocketClient over real connections to a local server. ask() gathers what the client's
// signals deliver into this struct while an event loop runs, and hands it back once the server
// closes or the time is up, in which case closed stays false. No value at all means that request()
// itself failed. Each test gets its own server from the fixture and must set a route before asking
// for it.
struct Answer {
    QByteArray bytes;
    bool closed = false;
};

// Sends one request and collects the answer until the server closes (at most 5 s).
std::optional<Answer> ask(const QUrl& url, const char* method, const std::string& body = {}) {
    SocketClient client;
    Answer answer;
    QEventLoop wait;
    QObject::connect(&client, &SocketClient::dataArrived, [&](const QByteArray& bytes) { answer.bytes += bytes; });
    QObject::connect(&client, &SocketClient::closed, &wait, [&] {
        answer.closed = true;
        wait.quit();
    });
    // The signals are connected before this call, since data or the close may already arrive
    // during it.
    if (!client.request(url.toString().toStdString(), method, "", body)) return std::nullopt;
    QTimer::singleShot(5000, &wait, &QEventLoop::quit);
    // If the close came during request(), its quit() had no running loop to end, and exec() would
    // sit out the full five seconds.
    if (!answer.closed) wait.exec();
    return answer;
}

class SocketClientTest : public ::testing::Test {
protected:
    zv::test::ClearProxyVariables noProxy;
    LocalHttpServer server;
};

TEST_F(SocketClientTest, GetGivesTheRawAnswerAndTheCloseEndsIt) {
    server.route("/search?words=red+car", {200, "<html>found</html>", {}, 0});
    std::optional<Answer> answer = ask(server.url("/search?words=red+car"), "GET");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->closed);
    // The status line and headers are part of the bytes; the client does not strip them.
    EXPECT_TRUE(answer->bytes.startsWith("HTTP/1.")) << answer->bytes.constData();
    EXPECT_TRUE(answer->bytes.endsWith("<html>found</html>"));
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_EQ(server.requests().back(), "GET /search?words=red+car HTTP/1.0");
}

TEST_F(SocketClientTest, PostSendsItsBody) {
    server.route("/form", {200, "ok", {}, 0});
    std::optional<Answer> answer = ask(server.url("/form"), "POST", "a=1&b=two");
    ASSERT_TRUE(answer);
    EXPECT_EQ(server.requests().back(), "POST /form HTTP/1.0");
    EXPECT_EQ(server.lastRequestBody(), "a=1&b=two");
}

TEST_F(SocketClientTest, FailuresAreReturnValues) {
    QUrl closedPort;
    {
        // The inner scope destroys this server and so frees its port, which leaves an address
        // where nothing listens.
        LocalHttpServer gone;
        closedPort = gone.url("/x");
    }
    EXPECT_FALSE(ask(closedPort, "GET"));
    EXPECT_FALSE(ask(QUrl("ftp://127.0.0.1/x"), "GET"));
    SocketClient idle;
    // Sending on a client that never connected reports -1.
    EXPECT_EQ(idle.send("x"), -1);
    EXPECT_FALSE(idle.isOpen());
}

TEST_F(SocketClientTest, AnHttpsAddressIsNeverSentInTheClear) {
    server.route("/secret", {200, "plain", {}, 0});
    QUrl url = server.url("/secret");
    // Only the scheme changes, so the client meets a server that speaks plain HTTP on that port
    // and no secure connection can come about.
    url.setScheme("https");
    SocketClient client;
    client.connectLimit = std::chrono::milliseconds(500);
    EXPECT_FALSE(client.request(url.toString().toStdString(), "GET", "", ""));
    // Lets events still waiting be handled, so that a request already under way would show up in
    // the list.
    QCoreApplication::processEvents();
    // Looks for the path rather than an empty list, because the attempt at a secure connection may
    // itself be recorded.
    for (const QByteArray& line : server.requests()) EXPECT_FALSE(line.contains("/secret")) << line.constData();
}

}  // namespace
}  // namespace zv::web
