// The listening socket of a test server: on 127.0.0.1 at a port the system picks, so nothing reaches
// beyond the loopback address and tests running side by side never share a port.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zvtest {

class LoopbackListener {
public:
    explicit LoopbackListener(int backlog) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        const int yes = 1;
        ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(socket_, backlog) != 0) {
            ::close(socket_);
            socket_ = -1;
            return;
        }
        socklen_t length = sizeof(address);
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }

    ~LoopbackListener() {
        if (socket_ >= 0) ::close(socket_);
    }

    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    bool listening() const { return socket_ >= 0; }
    int port() const { return port_; }

    // The next connection, or -1 when none comes within a short while: the caller's loop can then
    // see whether it is to stop.
    int acceptSoon() const {
        pollfd waiting{socket_, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0) return -1;
        return ::accept(socket_, nullptr, nullptr);
    }

private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace zvtest
