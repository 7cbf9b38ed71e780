// A small HTTP server on 127.0.0.1 for tests of what the program fetches. It runs on the test's
// own thread: it answers while the code under test waits in its event loop.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QTcpServer>
#include <QUrl>

namespace zv::test {

class LocalHttpServer {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers{};  // {} lets a route be given as {status, body}
        int delayMs = 0;  // answer late, for time limits
    };

    LocalHttpServer();  // listens at once, on a port the system picks
    ~LocalHttpServer();

    // path with its query, as the request line carries it ("/feed?x=1"). Unknown paths answer 404.
    void route(const QByteArray& path, Response response);
    void redirect(const QByteArray& path, const QByteArray& location, int status = 302);
    QUrl url(const QByteArray& path) const;  // http://127.0.0.1:PORT/path
    QList<QByteArray> requests() const { return requests_; }  // request lines, "GET /path HTTP/1.1"
    QByteArray lastRequestBody() const { return lastBody_; }
    QByteArray lastRequestHead() const { return lastHead_; }  // request line and headers
    // Connections not closed yet, by either side: an answer still to come, or one the client has yet to hang up on.
    int openConnections() const { return open_; }

private:
    void accept();
    void answer(QTcpSocket* socket, const QByteArray& head, const QByteArray& body);

    QTcpServer server_;
    QMap<QByteArray, Response> routes_;
    QList<QByteArray> requests_;
    QByteArray lastBody_;
    QByteArray lastHead_;
    int open_ = 0;
};

// A 200 answer with the body.
inline LocalHttpServer::Response served(const QByteArray& body) {
    LocalHttpServer::Response response;
    response.body = body;
    return response;
}

// Waits until the server owes no answer (each was sent, or its client hung up), then until a fetch
// asked after that has been answered: an answer sent before it has by then reached whoever asked
// for it, so a test can see that a late answer was never heard. False when that takes longer than
// timeoutMs.
bool waitUntilLateAnswersArrived(LocalHttpServer& server, int timeoutMs);

// Unsets the proxy variables for its lifetime, so that fetches to 127.0.0.1 go straight there.
class ClearProxyVariables {
public:
    ClearProxyVariables();
    ~ClearProxyVariables();

private:
    QList<QPair<QByteArray, QByteArray>> saved_;
};

}  // namespace zv::test
