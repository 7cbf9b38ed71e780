// The 3D views' frames: a Qt timer at about 60 passes a second, running only while a 3D view is
// on, in place of a loop that would keep a processor busy. Each pass draws the views that are due
// (a pass with nothing due costs next to nothing); a pass that reports nothing left to draw stops
// the pump. While no view will be due before something changes, the pump rests between passes
// (up to its longest wait) and wakes at its interval again when told of a change.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace zv::three_d {

class FramePump : public QObject {
public:
    // pass() draws one frame of each visible view that is due; false: no view is on any more.
    // msUntilDue() says how long until a view is due with nothing changing (-1: only a change
    // brings one); without it the pump never rests.
    explicit FramePump(std::function<bool()> pass, int intervalMs = 16, std::function<int64_t()> msUntilDue = {},
                       int longestWaitMs = 500);
    // Starts the pump, or wakes it when it rests.
    void start();
    void stop();
    // Something changed in a view: a resting pump passes again at its interval.
    void wake();
    bool running() const { return timer_.isActive(); }
    int passes() const { return passes_; }
    // The wait before the next pass.
    int waitMs() const { return timer_.interval(); }

private:
    void tick();
    void waitFor(int ms);
    std::function<bool()> pass_;
    std::function<int64_t()> msUntilDue_;
    int intervalMs_;
    int longestWaitMs_;
    QTimer timer_;
    int passes_ = 0;
    bool inPass_ = false;
};

}  // namespace zv::three_d
