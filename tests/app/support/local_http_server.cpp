/*
 * Plays the web server for tests: accept() gives each connection its own receive buffer, answer()
 * notes the request and looks its path up in routes_, and responseBytes() turns the route found
 * into HTTP/1.1 bytes. All of this runs in Qt signal handlers, so nothing is answered until the
 * test's thread runs its event loop. open_ counts connections accepted and not yet disconnected;
 * waitUntilLateAnswersArrived() waits for it to reach 0 before making a fetch of its own.
 * ClearProxyVariables works on the process environment alone.
 */
#include "local_http_server.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QtGlobal>
#include <memory>

#include "platform/web_fetch.h"

namespace zv::test {
namespace {

constexpr const char* kProxyVariables[] = {"http_proxy", "https_proxy", "all_proxy", "no_proxy",
                                           "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY"};

QByteArray reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

QByteArray responseBytes(const LocalHttpServer::Response& response) {
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    bool hasLength = false;
    for (const auto& [name, value] : response.headers) {
        bytes += name + ": " + value + "\r\n";
        hasLength = hasLength || name.compare("Content-Length", Qt::CaseInsensitive) == 0;
    }
    // A route's own Content-Length is kept even when it differs from the body's size; without one,
    // a body of "hello" gets 5.
    if (!hasLength) bytes += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    bytes += "Connection: close\r\n\r\n";
    return bytes + response.body;
}

// The length the request's headers give its body, 0 without one.
qsizetype contentLength(const QByteArray& head) {
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Splitting at \n leaves a \r on each line, which trimmed() takes off: "Content-Length:
        // 12\r" gives 12. A value that is not a number gives 0.
        if (colon > 0 && line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed().toLongLong();
    }
    return 0;
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
}

LocalHttpServer::~LocalHttpServer() { server_.close(); }

void LocalHttpServer::route(const QByteArray& path, Response response) { routes_[path] = std::move(response); }

void LocalHttpServer::redirect(const QByteArray& path, const QByteArray& location, int status) {
    route(path, Response{status, {}, {{"Location", location}}, 0});
}

QUrl LocalHttpServer::url(const QByteArray& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()) + QString::fromLatin1(path));
}

void LocalHttpServer::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++open_;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this] { --open_; });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto received = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            *received += socket->readAll();
            // A request may come in several pieces, so this returns and waits for the next
            // readyRead until the blank line and the whole body are there. The buffer is emptied
            // before answering, so that later bytes do not count this request again.
            const qsizetype headEnd = received->indexOf("\r\n\r\n");
            if (headEnd < 0) return;
            const QByteArray head = received->left(headEnd);
            const QByteArray body = received->mid(headEnd + 4);
            if (body.size() < contentLength(head)) return;
            received->clear();
            answer(socket, head, body);
        });
    }
}

void LocalHttpServer::answer(QTcpSocket* socket, const QByteArray& head, const QByteArray& body) {
    const QByteArray requestLine = head.left(head.indexOf("\r\n"));
    requests_.append(requestLine);
    lastHead_ = head;
    lastBody_ = body;
    const QList<QByteArray> parts = requestLine.split(' ');
    const QByteArray path = parts.size() > 1 ? parts[1] : QByteArray();
    // The path still has its query, so "/feed?x=1" and "/feed" are separate routes.
    const Response response = routes_.value(path, Response{404, "not here", {}, 0});
    const QByteArray bytes = responseBytes(response);
    auto send = [socket, bytes] {
        socket->write(bytes);
        socket->disconnectFromHost();
    };
    // With the socket as the timer's context, a client that hangs up during the delay cancels the
    // send, which would otherwise use a deleted socket.
    if (response.delayMs > 0) QTimer::singleShot(response.delayMs, socket, send);
    else send();
}

bool waitUntilLateAnswersArrived(LocalHttpServer& server, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Both waits share one deadline: if this one takes 300 of 1000 ms, the fetch below has about
    // 700 left.
    if (!QTest::qWaitFor([&] { return server.openConnections() == 0; }, timeoutMs)) return false;
    // Answers reach their fetches in the order they arrive, and this one is asked only now.
    bool answered = false;
    web::FetchRequest request;
    // Any reply will do here, the 404 of an unknown path included. The request also joins
    // requests() and replaces the last head and body, so read those before calling this.
    request.url = server.url("/answered-after-the-late-ones");
    const std::unique_ptr<web::FetchInFlight> after =
        web::startFetch(request, [&answered](const web::FetchReply&) { answered = true; });
    return QTest::qWaitFor([&] { return answered; }, static_cast<int>(deadline.remainingTime()));
}

ClearProxyVariables::ClearProxyVariables() {
    for (const char* name : kProxyVariables) {
        if (qEnvironmentVariableIsSet(name)) saved_.append({name, qgetenv(name)});
        qunsetenv(name);
    }
}

ClearProxyVariables::~ClearProxyVariables() {
    // Variables that were unset at the start are not in saved_ and are left as they are now.
    for (const auto& [name, value] : saved_) qputenv(name.constData(), value);
}

}  // namespace zv::test
