// The program's timer: an interval of 0 never ticks; enabling (even when already enabled) and
// setting the interval restart the count; ticks run on the UI thread, each inside the handler
// guard. A handler that drains events may see its own timer tick again inside it.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

namespace zv {

// Milliseconds on a steady clock that starts when the program first asks it: for the span between
// two moments, never the time of day, and unmoved when the system's clock is set.
long long steadyMs();

class Timer : public QObject {
    Q_OBJECT
public:
    // ownerName is the owning window's class name and handlerName its tick handler's
    // ("MainWindow", "onIdleTalkTick"): a failing tick is reported under both.
    Timer(QObject* parent, std::string ownerName, std::string handlerName, int intervalMs, bool enabled);

    void setTickHandler(std::function<void()> handler);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    int interval() const { return interval_; }
    void setInterval(int ms);
    // Whether it would tick now (enabled and an interval above 0).
    bool running() const { return timer_.isActive(); }
    // Milliseconds until the next tick (-1 when not running).
    int remainingMs() const { return timer_.remainingTime(); }

private:
    void restart();
    void tick();

    QTimer timer_;
    std::string ownerName_;
    std::string handlerName_;
    int interval_;
    bool enabled_;
    std::function<void()> handler_;
};

}  // namespace zv
