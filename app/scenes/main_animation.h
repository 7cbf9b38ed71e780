// The main animation: a frame set whose frames replace the whole scene picture one after another,
// in a loop or back and forth, with an optional pause of some seconds at the start or the end of a
// cycle. The heartbeat restarts a stopped animation and changes its speed at random; speech stops
// it at its first or last frame before the character talks and starts it again afterwards.
#pragma once

#include "scenes/scene_animation_state.h"
#include "scenes/scene_boxes.h"
#include "scenes/scene_timers.h"

namespace zv {

class MainAnimation {
public:
    MainAnimation(SceneAnimationState& state, const SceneAnimationLists& lists, SceneBoxes& boxes, SceneTimers& timers);

    void onPlayerTick();
    void onPauseTick();

    // The scene has frames and a mode to step: only then does start() switch the player on.
    bool canPlay() const;
    void start();
    void stop();
    void stopPause();
    // The player is on and has an interval, so it steps.
    bool stepping();
    // The player or its pause is on.
    bool busy();

    // Before a scene's sets load: the next step shows position 1 again.
    void resetForSceneLoad();

private:
    MainAnimationState& main() { return state_.main; }
    const MainAnimationState& main() const { return state_.main; }
    int lastPosition() const { return main().frameCount + 1; }
    void loopStep();
    void pingPongStep();
    void show(int position);
    void startPause();

    SceneAnimationState& state_;
    const ImageList& frames_;
    SceneBoxes& boxes_;
    SceneTimers& timers_;
};

}  // namespace zv
