// The main window's heartbeat: every 100 ms it decides by chance whether a magic ball starts a
// spiral, whether a scene sound plays, whether the main animation changes its speed, whether the
// character or the user blinks, and whether the misc, extra and main animations start. It animates
// nothing itself: it switches on the timers of the parts that do. The sensor board's event, when a
// board is bound, starts the main animation at the pace of its hits.
#pragma once

#include <QPointF>
#include <functional>

#include "scenes/main_animation.h"
#include "scenes/misc_animation.h"
#include "scenes/scene_animation_state.h"
#include "scenes/scene_boxes.h"
#include "scenes/scene_sound_player.h"
#include "scenes/scene_timers.h"
#include "speech/face_animation.h"

namespace zv {

inline constexpr int kBallCount = 5;

// The magic balls as the heartbeat sees them; their motion is the balls' own. Balls count from 1.
class BallSpirals {
public:
    virtual ~BallSpirals() = default;
    // The balls are on and spiral at random in their bounce mode.
    virtual bool randomSpiralsOn() = 0;
    // Balls in use, 1 to 5.
    virtual int ballCount() = 0;
    // The swarm runs: no ball starts a spiral then.
    virtual bool swarming() = 0;
    virtual bool spiralling(int ball) = 0;
    // Main-window pixels of the ball's left and top edges.
    virtual QPointF ballPlace(int ball) = 0;
    // Starts the ball's spiral around where it stands and marks it spiralling, so the bounce
    // leaves it alone until the spiral ends.
    virtual void startSpiral(int ball) = 0;
};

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
