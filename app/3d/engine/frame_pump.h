// The 3D views' frames: a Qt timer at about 60 passes a second, running only while a 3D view is
// on, in place of a loop that would keep a processor busy. Each pass draws the views that are due
// (a pass with nothing due costs next to nothing); a pass that reports nothing left to draw stops
// the pump.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace zv::three_d {

class FramePump : public QObject {
public:
    // pass() draws one frame of each visible view; false: no view is on any more.
    explicit FramePump(std::function<bool()> pass, int intervalMs = 16);
    void start();
    void stop();
    bool running() const { return timer_.isActive(); }
    int passes() const { return passes_; }

private:
    void tick();
    std::function<bool()> pass_;
    QTimer timer_;
    int passes_ = 0;
    bool inPass_ = false;
};

}  // namespace zv::three_d
