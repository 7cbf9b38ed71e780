/*
 * Sends an HTTP/1.0 request over a plain or TLS socket and passes the reply's raw bytes on as they
 * arrive. An address and an optional proxy become a route, the route becomes the request text, and
 * only then is a connection made and the text written. Connecting waits in a nested event loop, so
 * the caller learns at once whether the request went out, while the reply comes later through
 * dataArrived and closed. One socket is held at a time, and a new connection drops the previous
 * one.
 */
#include "web/socket_client.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QSslSocket>
#include <QTimer>
#include <cstdlib>

#include "platform/program_identity.h"
#include "zv/text.h"

namespace zv::web {
namespace {

// No blank, control character or DEL: such a byte would end or forge a request line.
bool isPlainRequestText(std::string_view text) {
    // Unsigned, since a signed char would make bytes from 0x80 up negative and so refuse them.
    // Empty text passes, so callers that need some test for it themselves.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

std::optional<int> portNumber(std::string_view text) {
    // Five digits at most keep the sum far from overflow: "99999" is still computed, then refused
    // by the range check.
    if (text.empty() || text.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

struct HostAndPort {
    std::string host;
    int port = 0;
};

// The default port stands only when there is no colon: "a.test:8080" gives 8080, while "a.test:"
// is refused because its port is empty.
std::optional<HostAndPort> hostAndPort(std::string_view text, int defaultPort) {
    HostAndPort out{std::string(text), defaultPort};
    const std::size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        std::optional<int> port = portNumber(text.substr(colon + 1));
        if (!port) return std::nullopt;
        out.host = std::string(text.substr(0, colon));
        out.port = *port;
    }
    if (out.host.empty() || !isPlainRequestText(out.host) || contains(out.host, "@")) return std::nullopt;
    return out;
}

struct SplitAddress {
    bool secure = false;
    std::string authority;  // host[:port]
    std::string target;     // "/..." (at least "/")
};

std::optional<SplitAddress> splitAddress(std::string_view address) {
    SplitAddress out;
    std::string_view rest = address;
    const std::size_t scheme = address.find("://");
    if (scheme != std::string_view::npos) {
        const std::string_view name = address.substr(0, scheme);
        if (equalsNoCase(name, "https")) out.secure = true;
        else if (!equalsNoCase(name, "http")) return std::nullopt;
        rest = address.substr(scheme + 3);
    }
    const std::size_t pathStart = rest.find_first_of("/?");
    out.authority = std::string(rest.substr(0, pathStart));
    // substr would throw if given npos as its start, so an address without a path is handled
    // apart.
    out.target = pathStart == std::string_view::npos ? std::string("/") : std::string(rest.substr(pathStart));
    if (out.target.front() == '?') out.target.insert(0, "/");
    return out;
}

}  // namespace

std::optional<RequestRoute> requestRoute(std::string_view address, std::string_view proxy) {
    std::optional<SplitAddress> split = splitAddress(trimSpaces(address));
    if (!split) return std::nullopt;
    std::optional<HostAndPort> origin = hostAndPort(split->authority, split->secure ? 443 : 80);
    if (!origin || !isPlainRequestText(split->target)) return std::nullopt;
    RequestRoute route;
    if (proxy.empty()) {
        route.host = origin->host;
        route.port = origin->port;
        route.target = split->target;
        route.hostLine = origin->host;
        route.secure = split->secure;
        return route;
    }
    // An https request through a proxy would need a tunnel, which is not built here, so it gets no
    // route.
    if (split->secure) return std::nullopt;
    // The proxy must name its port; there is no default for it.
    const std::size_t colon = proxy.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::optional<HostAndPort> via = hostAndPort(proxy, 0);
    if (!via) return std::nullopt;
    route.host = via->host;
    route.port = via->port;
    // The proxy forwards the whole address.
    route.target = "http://" + split->authority + split->target;
    route.hostLine = via->host;
    return route;
}

std::optional<std::string> requestText(std::string_view method, const RequestRoute& route, std::string_view postData) {
    if (method.empty() || !isPlainRequestText(method) || !isPlainRequestText(route.target) ||
        !isPlainRequestText(route.hostLine))
        return std::nullopt;
    std::string text;
    text.append(method).append(" ").append(route.target).append(" HTTP/1.0\r\n");
    text += "Accept: */*\r\n";
    text.append("User-Agent: ").append(zv::kSocketAgentName).append("\r\n");
    text.append("Host: ").append(route.hostLine).append("\r\n");
    // The method is compared by exact case, and postData is dropped for anything but POST.
    const bool post = method == "POST";
    if (post) {
        text += "Content-Type: application/x-www-form-urlencoded\r\n";
        text.append("Content-Length: ").append(std::to_string(postData.size())).append("\r\n");
    }
    text += "\r\n";
    if (post) text.append(postData);
    return text;
}

std::string proxyFromVariable(std::string_view value) {
    std::string text = trimSpaces(value);
    const std::size_t scheme = text.find("://");
    if (scheme != std::string::npos) {
        if (!equalsNoCase(text.substr(0, scheme), "http")) return {};
        text.erase(0, scheme + 3);
    }
    text = text.substr(0, text.find('/'));
    // A proxy that asks for a name and password is not one this client can use.
    if (contains(text, "@")) return {};
    std::optional<HostAndPort> proxy = hostAndPort(text, 0);
    // Port 0 can only be the default passed above, as portNumber refuses it, so it means that no
    // port was given.
    if (!proxy || proxy->port == 0) return {};
    return proxy->host + ":" + std::to_string(proxy->port);
}

std::string systemProxyFor(std::string_view host) {
    const QHostAddress address(QString::fromLatin1(host.data(), static_cast<qsizetype>(host.size())));
    if (equalsNoCase(host, "localhost") || address.isLoopback()) return {};
    // The first variable that is not empty decides, even when its value proves unusable; the other
    // is then not tried.
    for (const char* name : {"http_proxy", "HTTP_PROXY"})
        if (const char* value = std::getenv(name); value && *value) return proxyFromVariable(value);
    return {};
}

SocketClient::SocketClient(QObject* parent) : QObject(parent) {}

SocketClient::~SocketClient() { close(); }

bool SocketClient::isOpen() const { return socket_ && socket_->state() == QAbstractSocket::ConnectedState; }

void SocketClient::close() {
    if (!socket_) return;
    QTcpSocket* socket = socket_;
    // Cleared and disconnected before abort(), whose disconnected signal would otherwise run
    // onEnded and emit closed for a close the caller asked for.
    socket_ = nullptr;
    socket->disconnect(this);
    socket->abort();
    // Deleted later because onEnded gets here from inside one of the socket's own signals.
    socket->deleteLater();
}

bool SocketClient::request(std::string_view address, std::string_view method, std::string_view proxy,
                           std::string_view postData) {
    std::optional<RequestRoute> route = requestRoute(address, proxy);
    if (!route) return false;
    std::optional<std::string> text = requestText(method, *route, postData);
    if (!text || !connectTo(*route)) return false;
    // True means the socket took the whole text, not that the server has answered.
    return send(QByteArray(text->data(), static_cast<qsizetype>(text->size()))) == static_cast<qint64>(text->size());
}

bool SocketClient::connectTo(const RequestRoute& route) {
    close();
    if (route.secure && !QSslSocket::supportsSsl()) return false;
    QTcpSocket* socket = route.secure ? new QSslSocket(this) : new QTcpSocket(this);
    QEventLoop wait;
    bool ready = false;
    bool finished = false;
    // A signal may come before the loop runs, when quit() has no effect; finished records it so
    // that the loop is not entered.
    auto done = [&](bool ok) {
        ready = ok;
        finished = true;
        wait.quit();
    };
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &wait, [&] { done(false); });
    QObject::connect(socket, &QAbstractSocket::errorOccurred, &wait, [&] { done(false); });
    const QString host = QString::fromLatin1(route.host.data(), static_cast<qsizetype>(route.host.size()));
    if (auto* secure = qobject_cast<QSslSocket*>(socket)) {
        // Waits for the end of the handshake, not just the connection. Any certificate error
        // counts as failure.
        QObject::connect(secure, &QSslSocket::encrypted, &wait, [&] { done(true); });
        QObject::connect(secure, &QSslSocket::sslErrors, &wait, [&] { done(false); });
        secure->connectToHostEncrypted(host, static_cast<quint16>(route.port));
    } else {
        QObject::connect(socket, &QAbstractSocket::connected, &wait, [&] { done(true); });
        socket->connectToHost(host, static_cast<quint16>(route.port));
    }
    limit.start(connectLimit);
    // Windows stay alive while the connection is made.
    if (!finished && socket->state() != QAbstractSocket::UnconnectedState) wait.exec();
    // These handlers refer to locals, and abort() below must not set them off.
    QObject::disconnect(socket, nullptr, &wait, nullptr);
    if (!ready) {
        socket->abort();
        socket->deleteLater();
        return false;
    }
    socket_ = socket;
    // Connected only now, so a failed attempt is reported by the return value and never by closed.
    connect(socket, &QIODevice::readyRead, this, &SocketClient::onReadyRead);
    connect(socket, &QAbstractSocket::disconnected, this, &SocketClient::onEnded);
    connect(socket, &QAbstractSocket::errorOccurred, this, &SocketClient::onEnded);
    return true;
}

qint64 SocketClient::send(const QByteArray& bytes) {
    if (!isOpen()) return -1;
    if (bytes.isEmpty()) return 0;
    const qint64 sent = socket_->write(bytes);
    if (sent < 0) close();
    return sent;
}

void SocketClient::onReadyRead() {
    if (!socket_) return;
    const QByteArray bytes = socket_->readAll();
    if (!bytes.isEmpty()) emit dataArrived(bytes);
}

void SocketClient::onEnded() {
    if (!socket_) return;
    // Takes the last bytes before close() discards them, so listeners get all data ahead of
    // closed.
    onReadyRead();
    close();
    emit closed();
}

}  // namespace zv::web
