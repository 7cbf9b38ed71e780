// A small HTTP server for tests: it listens on 127.0.0.1 on a port the system picks, answers each
// request from a table of routes on a thread of its own, and stops when the test ends. Nothing
// reaches beyond the loopback address.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "loopback_listener.h"

namespace zvtest {

struct HttpResponse {
    int status = 200;
    std::string body;
    std::vector<std::string> headers;  // "Name: value"
    // Announce the whole body but send only this many bytes of it, then close.
    long sendOnly = -1;
    // Hold the answer until release() is called (or the server stops).
    bool waitForRelease = false;
    // Send the headers and then nothing at all until the server stops.
    bool stall = false;
    // Send no Content-Length: the body ends when the connection closes.
    bool omitLength = false;
};

class LocalHttpServer {
public:
    LocalHttpServer() : listener_(16) {
        if (listener_.listening()) thread_ = std::thread([this] { serve(); });
    }

    ~LocalHttpServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            released_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool running() const { return listener_.listening(); }
    int port() const { return listener_.port(); }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port()) + path; }

    void route(const std::string& path, HttpResponse response) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(response);
    }

    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

    // True once a held request has arrived; waits at most the given time.
    bool waitForHeldRequest(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [this] { return holding_; });
    }

    std::vector<std::string> requestedPaths() {
        std::lock_guard lock(mutex_);
        return requested_;
    }

private:
    void serve() {
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
            }
            const int connection = listener_.acceptSoon();
            if (connection < 0) continue;
            answer(connection);
            ::close(connection);
        }
    }

    // The request line's path, read up to the end of the headers (at most two seconds).
    static std::string readRequestPath(int connection) {
        std::string request;
        char buffer[2048];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd readable{connection, POLLIN, 0};
            if (::poll(&readable, 1, 50) <= 0) continue;
            const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        const std::size_t first = request.find(' ');
        const std::size_t second = request.find(' ', first + 1);
        if (first == std::string::npos || second == std::string::npos) return {};
        return request.substr(first + 1, second - first - 1);
    }

    static void sendAll(int connection, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = ::send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    void answer(int connection) {
        const std::string path = readRequestPath(connection);
        HttpResponse response;
        bool known = false;
        {
            std::lock_guard lock(mutex_);
            requested_.push_back(path);
            auto found = routes_.find(path);
            if (found != routes_.end()) {
                response = found->second;
                known = true;
            }
        }
        if (!known) {
            response.status = 404;
            response.body = "not here";
        }
        if (response.waitForRelease) {
            std::unique_lock lock(mutex_);
            holding_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
        }
        std::string head = "HTTP/1.1 " + std::to_string(response.status) + " Whatever\r\n";
        if (!response.omitLength) head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
        for (const std::string& header : response.headers) head += header + "\r\n";
        head += "Connection: close\r\n\r\n";
        sendAll(connection, head);
        if (response.stall) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_; });
            return;
        }
        const std::size_t bodyBytes = response.sendOnly >= 0 ? static_cast<std::size_t>(response.sendOnly) : response.body.size();
        sendAll(connection, response.body.substr(0, bodyBytes));
    }

    LoopbackListener listener_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, HttpResponse> routes_;
    std::vector<std::string> requested_;
    bool stopping_ = false;
    bool released_ = false;
    bool holding_ = false;
};

}  // namespace zvtest
