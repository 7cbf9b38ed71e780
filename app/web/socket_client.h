// A small HTTP/1.0 client over one raw TCP connection (TLS for https), for callers that want the
// answer's raw bytes, status line and headers included. The answer arrives through Qt signals;
// the server's close ends it. Failures are return values, never messages.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zv::web {

// Where one request goes: the host and port connected to, the request target, the host the
// "Host:" line names, and whether the connection is TLS.
struct RequestRoute {
    std::string host;
    int port = 80;
    std::string target;
    std::string hostLine;
    bool secure = false;
};

// The route of an address ("http://host[:port][/path]", "https://...", or "host[:port][/path]"
// taken as http) with an optional proxy ("host:port"). Only http and https; an https address
// never goes through a proxy in the clear and so has no route with one. Nothing when the
// address, the port or the proxy text is bad, or the host or target holds a blank, a control
// character (CR, LF, NUL, ...) or DEL.
std::optional<RequestRoute> requestRoute(std::string_view address, std::string_view proxy);

// The request bytes: "METHOD target HTTP/1.0", Accept, User-Agent and Host lines, and for the
// method "POST" (exact case) the form content type, its length and the body. Nothing when the
// method is empty or holds a blank or a control character.
std::optional<std::string> requestText(std::string_view method, const RequestRoute& route, std::string_view postData);

// The proxy for plain http from the system's proxy variable value ("http://host:port/" or
// "host:port"): "host:port", or "" when there is none or it cannot be read.
std::string proxyFromVariable(std::string_view value);
// The system's proxy for an address's host: none for the machine's own addresses.
std::string systemProxyFor(std::string_view host);

class SocketClient : public QObject {
    Q_OBJECT
public:
    explicit SocketClient(QObject* parent = nullptr);
    ~SocketClient() override;

    // Connects to the route's host (waiting at most connectLimit, windows kept alive) and sends
    // one request. False when the address is refused, the connection fails or the request is not
    // sent whole; the answer then never comes.
    bool request(std::string_view address, std::string_view method, std::string_view proxy, std::string_view postData);
    // Sends the bytes on the open connection: the count sent, 0 for none, -1 on failure (the
    // connection is then closed).
    qint64 send(const QByteArray& bytes);
    // Drops the connection at once (unsent bytes too); no closed() follows.
    void close();
    bool isOpen() const;

    std::chrono::milliseconds connectLimit{std::chrono::seconds(30)};

signals:
    // A piece of the answer.
    void dataArrived(const QByteArray& bytes);
    // The server closed the connection, or it failed: the answer has ended.
    void closed();

private:
    bool connectTo(const RequestRoute& route);
    void onReadyRead();
    void onEnded();

    QPointer<QTcpSocket> socket_;
};

}  // namespace zv::web
