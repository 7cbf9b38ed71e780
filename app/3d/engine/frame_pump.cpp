#include "3d/engine/frame_pump.h"

#include <algorithm>

namespace zv::three_d {

FramePump::FramePump(std::function<bool()> pass, int intervalMs, std::function<int64_t()> msUntilDue,
                     int longestWaitMs)
    : pass_(std::move(pass)),
      msUntilDue_(std::move(msUntilDue)),
      intervalMs_(intervalMs),
      longestWaitMs_(std::max(intervalMs, longestWaitMs)) {
    timer_.setInterval(intervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

void FramePump::start() {
    if (!timer_.isActive()) timer_.start(intervalMs_);
    else wake();
}

void FramePump::stop() { timer_.stop(); }

void FramePump::wake() {
    if (timer_.isActive() && timer_.interval() > intervalMs_) timer_.start(intervalMs_);
}

void FramePump::waitFor(int ms) {
    if (ms != timer_.interval()) timer_.setInterval(ms);
}

// A pass that pumps events itself may come back here: it is not started twice.
void FramePump::tick() {
    if (inPass_) return;
    inPass_ = true;
    ++passes_;
    bool more = pass_();
    inPass_ = false;
    if (!more) {
        stop();
        return;
    }
    if (!msUntilDue_) return;
    // A view due sooner than the interval waits for the interval; none due rests the longest.
    const int64_t due = msUntilDue_();
    waitFor(due < 0 ? longestWaitMs_ : static_cast<int>(std::clamp<int64_t>(due, intervalMs_, longestWaitMs_)));
}

}  // namespace zv::three_d
