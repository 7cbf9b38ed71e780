// Running the program's events until something has happened, for tests of windows and timers.
// Between looks the thread sleeps until the next event comes or a few milliseconds pass (work on
// another thread or in another process posts no event, so the look is repeated that often): a
// wait costs no processor time, which on a machine of two processors the other tests need. A loop
// of processEvents(flags, ms) would not sleep: that call returns at once when no event is pending.
#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <functional>

#include "platform/host_services.h"

namespace zvtest {

// How often a wait looks again when no event wakes it.
inline constexpr int kLookAgainMs = 5;

// The step of a waiting loop: runs the pending events, then sleeps until the next one comes or
// kLookAgainMs pass.
inline void nextEvents() { zv::waitForEvents(kLookAgainMs); }

// Runs the events until condition holds (true) or milliseconds have passed without it (false). The
// limit only ends a wait that would otherwise hang; no test judges how long the wait took.
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds) return false;
        nextEvents();
    }
    return true;
}

// Runs the events for that long, sleeping between them.
inline void runEventsFor(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    for (qint64 left = milliseconds; left > 0; left = milliseconds - clock.elapsed())
        zv::waitForEvents(int(std::min<qint64>(left, kLookAgainMs)));
}

}  // namespace zvtest
