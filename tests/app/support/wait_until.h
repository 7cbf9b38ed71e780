// Running the program's events until something has happened, for tests of windows and timers.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace zvtest {

// Runs the events until condition holds (true) or milliseconds have passed without it (false). The
// limit only ends a wait that would otherwise hang; no test judges how long the wait took.
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace zvtest
