/*
 * Wraps a QTimer so that each tick runs its handler through guarded() under the owner's names. The
 * constructor and both setters end in restart(), which alone starts and stops the QTimer.
 */
#include "platform/timer.h"

#include <QElapsedTimer>
#include <utility>

#include "platform/guard.h"

namespace zv {

long long steadyMs() {
    // Started on the first call, which therefore returns about 0.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

Timer::Timer(QObject* parent, std::string ownerName, std::string handlerName, int intervalMs, bool enabled)
    : QObject(parent),
      ownerName_(std::move(ownerName)),
      handlerName_(std::move(handlerName)),
      interval_(intervalMs),
      enabled_(enabled) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Timer::tick);
    restart();
}

void Timer::setTickHandler(std::function<void()> handler) { handler_ = std::move(handler); }

void Timer::setEnabled(bool on) {
    enabled_ = on;
    restart();
}

void Timer::setInterval(int ms) {
    interval_ = ms;
    restart();
}

void Timer::restart() {
    // Stopping first means that disabling, or an interval of 0 or less, leaves the timer stopped.
    timer_.stop();
    // A zero interval would make QTimer fire on every idle pass; here it means "never".
    if (enabled_ && interval_ > 0) timer_.start(interval_);
}

void Timer::tick() {
    // The timer may already run before setTickHandler is called; such ticks do nothing.
    if (!handler_) return;
    guarded(ownerName_, handlerName_, handler_);
}

}  // namespace zv
