/*
 * Turns the release of a slider into one delayed call, with a repeating 500 ms timer and a tick
 * count as its state.
 */
#include "skins/hue_timer.h"

#include "controls/slider.h"

namespace zv {

HueTimer::HueTimer(Slider* hueSlider, std::function<void()> changeHue, QObject* parent)
    : QObject(parent), slider_(hueSlider), changeHue_(std::move(changeHue)) {
    timer_.setInterval(500);
    connect(&timer_, &QTimer::timeout, this, [this] { onHueTick(); });
}

void HueTimer::onHueSliderTouched() {
    if (timer_.isActive()) slider_->setEnabled(false);
}

void HueTimer::onHueSliderReleased() {
    if (timer_.isActive()) {
        slider_->setEnabled(false);
        return;
    }
    // Each wait counts from 0: the hue changes after half a second and the slider is freed after a
    // full one.
    ticks_ = 0;
    timer_.start();
}

void HueTimer::onHueTick() {
    if (ticks_ == 0) {
        slider_->setEnabled(false);
        changeHue_();
    }
    if (++ticks_ == 2) {
        timer_.stop();
        slider_->setEnabled(true);
    }
}

}  // namespace zv
