// An HTTPS server for tests on 127.0.0.1 with a certificate it makes and signs itself, so no client
// that verifies certificates may trust it. It answers every request that gets through the handshake
// with one fixed page, and stops when the test ends.
#pragma once

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "loopback_listener.h"

namespace zvtest {

// Serves one fixed page over TLS from a background thread. Construction builds the key,
// certificate and context before starting that thread, and a failed step that it checks returns
// early with no thread, which running() reports as false. The thread takes connections one at a
// time, and the destructor joins it before freeing the OpenSSL objects it uses.
class LocalTlsServer {
public:
    explicit LocalTlsServer(std::string page) : page_(std::move(page)), listener_(4) {
        key_ = EVP_EC_gen("P-256");
        certificate_ = X509_new();
        if (!key_ || !certificate_) return;
        X509_set_version(certificate_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate_), 1);
        // Validity runs from now for 3600 seconds, one hour.
        X509_gmtime_adj(X509_getm_notBefore(certificate_), 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate_), 3600);
        X509_set_pubkey(certificate_, key_);
        X509_NAME* name = X509_get_subject_name(certificate_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // The issuer is a copy of the subject, so the name must be complete by now; signing comes
        // last because the signature covers all fields set above.
        X509_set_issuer_name(certificate_, name);
        X509_sign(certificate_, key_, EVP_sha256());

        context_ = SSL_CTX_new(TLS_server_method());
        if (!context_ || SSL_CTX_use_certificate(context_, certificate_) != 1 || SSL_CTX_use_PrivateKey(context_, key_) != 1) return;

        if (!listener_.listening()) return;
        thread_ = std::thread([this] { serve(); });
    }

    ~LocalTlsServer() {
        // An idle loop sees the flag after at most one acceptSoon() wait; a connection in progress
        // is finished first.
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        SSL_CTX_free(context_);
        X509_free(certificate_);
        EVP_PKEY_free(key_);
    }

    LocalTlsServer(const LocalTlsServer&) = delete;
    LocalTlsServer& operator=(const LocalTlsServer&) = delete;

    bool running() const { return listener_.listening() && thread_.joinable(); }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(listener_.port()) + path; }
    int handshakes() const { return handshakes_; }

private:
    void serve() {
        while (!stopping_) {
            const int connection = listener_.acceptSoon();
            if (connection < 0) continue;
            // A silent client makes a receive give up after 2 seconds, so it cannot hold the only
            // serving thread, and with it the destructor's join, forever.
            timeval limit{2, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
            SSL* tls = SSL_new(context_);
            SSL_set_fd(tls, connection);
            if (SSL_accept(tls) == 1) {
                // Counted before the page is sent, so a client that has received the page is
                // already included.
                ++handshakes_;
                char request[4096];
                // The request's content is never examined: every path gets the same page.
                SSL_read(tls, request, sizeof(request));
                const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(page_.size()) +
                                           "\r\nConnection: close\r\n\r\n" + page_;
                SSL_write(tls, answer.data(), static_cast<int>(answer.size()));
                SSL_shutdown(tls);
            }
            SSL_free(tls);
            ::close(connection);
        }
    }

    std::string page_;
    EVP_PKEY* key_ = nullptr;
    X509* certificate_ = nullptr;
    SSL_CTX* context_ = nullptr;
    LoopbackListener listener_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> handshakes_{0};
    std::thread thread_;
};

}  // namespace zvtest
