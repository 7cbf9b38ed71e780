// The main window's heartbeat: every 100 ms it decides by chance whether a magic ball starts a
// spiral, whether a scene sound plays, whether the main animation changes its speed, whether the
// character or the user blinks, and whether the misc, extra and main animations start. It animates
// nothing itself: it switches on the timers of the parts that do. The sensor board's event, when a
// board is bound, starts the main animation at the pace of its hits.
#pragma once

#include <QPointF>
#include <functional>

#include "program/ball_spirals.h"
#include "scenes/main_animation.h"
#include "scenes/misc_animation.h"
#include "scenes/scene_animation_state.h"
#include "scenes/scene_boxes.h"
#include "scenes/scene_sound_player.h"
#include "scenes/scene_timers.h"
#include "speech/face_animation.h"

namespace zv {

class Heartbeat {
public:
    struct Parts {
        SceneAnimationState& state;
        SceneBoxes& boxes;
        SceneTimers& timers;
        speech::FaceTimers& faceTimers;
        SceneSoundPlayer& sounds;
        MiscAnimation& misc;
        MainAnimation& main;
        BallSpirals& balls;
        std::function<bool()> soundsOn;
        std::function<double()> random;       // uniform in [0, 1)
        std::function<long long()> nowMs;     // a steady clock, for the sensor board's pace
    };

    explicit Heartbeat(Parts parts);

    void onTick();
    // A sensor reading (index unused). Nothing is bound to raise it yet.
    void onSensorChange(int index, int value);

private:
    int roll(int rarity);
    void startBallSpirals();
    void changeMainAnimationSpeed();
    void startMiscAnimation();

    Parts p_;
};

}  // namespace zv
