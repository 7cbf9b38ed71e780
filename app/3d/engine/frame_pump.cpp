#include "3d/engine/frame_pump.h"

namespace zv::three_d {

FramePump::FramePump(std::function<bool()> pass, int intervalMs) : pass_(std::move(pass)) {
    timer_.setInterval(intervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

void FramePump::start() {
    if (!timer_.isActive()) timer_.start();
}

void FramePump::stop() { timer_.stop(); }

// A pass that pumps events itself may come back here: it is not started twice.
void FramePump::tick() {
    if (inPass_) return;
    inPass_ = true;
    ++passes_;
    bool more = pass_();
    inPass_ = false;
    if (!more) stop();
}

}  // namespace zv::three_d
