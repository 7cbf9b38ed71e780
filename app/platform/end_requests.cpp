#include "platform/end_requests.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

namespace zv {
namespace {

// The signal handler may only write to a descriptor; the user-interface thread reads the other end.
int signalPipe[2] = {-1, -1};

extern "C" void onEndSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request: this one may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
    errno = saved;
}

struct EndRequests {
    std::function<void()> end;
    bool ending = false;

    void request() {
        if (ending || !end) return;
        ending = true;
        end();
    }
};

EndRequests& endRequests() {
    // Never destroyed: a signal may come while the program's statics are being torn down.
    static auto* requests = new EndRequests;
    return *requests;
}

}  // namespace

void endOnRequestsFromOutside(std::function<void()> end) {
    endRequests().end = std::move(end);
    if (signalPipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
        ::fcntl(signalPipe[0], F_SETFL, ::fcntl(signalPipe[0], F_GETFL) | O_NONBLOCK);
        ::fcntl(signalPipe[1], F_SETFL, ::fcntl(signalPipe[1], F_GETFL) | O_NONBLOCK);
        auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            char bytes[64];
            while (::read(signalPipe[1], bytes, sizeof bytes) > 0) {
            }
            endRequests().request();
        });
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &action, nullptr);
#ifndef QT_NO_SESSIONMANAGER
        if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [](QSessionManager&) { endRequests().request(); },
                             Qt::DirectConnection);
#endif
    }
}

}  // namespace zv
