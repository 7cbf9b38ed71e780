// The program's timer: an interval of 0 never ticks; enabling (even when already enabled) and
// setting the interval restart the count; ticks run on the UI thread, each inside the handler
// guard. A handler that drains events may see its own timer tick again inside it.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

namespace zv {

class Timer : public QObject {
    Q_OBJECT
public:
    // module is the owning window's or module's name, name the timer's ("Timer9"); the tick
    // handler is reported as "<name>_Timer".
    Timer(QObject* parent, std::string module, std::string name, int intervalMs, bool enabled);

    void setTickHandler(std::function<void()> handler);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    int interval() const { return interval_; }
    void setInterval(int ms);
    const std::string& name() const { return name_; }
    // Whether it would tick now (enabled and an interval above 0).
    bool running() const { return timer_.isActive(); }

private:
    void restart();
    void tick();

    QTimer timer_;
    std::string ownerName_;
    std::string name_;
    std::string handlerName_;
    int interval_;
    bool enabled_;
    std::function<void()> handler_;
};

}  // namespace zv
