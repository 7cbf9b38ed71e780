// The hue slider's timing: letting go of the slider starts a half-second wait; the first tick
// turns the skin's hue to the slider's value and locks the slider, the second frees it. While the
// wait runs, any touch of the slider locks it and restarts nothing, so one release gives one turn.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace zv {

class Slider;

class HueTimer : public QObject {
    Q_OBJECT
public:
    HueTimer(Slider* hueSlider, std::function<void()> changeHue, QObject* parent = nullptr);

    void onHueSliderTouched();   // a change, click or press of the slider
    void onHueSliderReleased();
    void onHueTick();
    bool waiting() const { return timer_.isActive(); }

private:
    Slider* slider_;
    std::function<void()> changeHue_;
    QTimer timer_;
    int ticks_ = 0;
};

}  // namespace zv
