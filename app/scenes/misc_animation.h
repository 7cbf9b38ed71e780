// The misc animation: a frame set in the misc box over the scene picture, stepped in a loop or back
// and forth, with pauses counted in seconds; and the extra animation, a second set that plays now
// and then in the same box at the start or the end of a misc cycle. The heartbeat starts cycles at
// random and asks for extra animations.
#pragma once

#include "scenes/scene_animation_state.h"
#include "scenes/scene_boxes.h"
#include "scenes/scene_timers.h"

namespace zv {

class MiscAnimation {
public:
    MiscAnimation(MiscAnimationState& state, const SceneAnimationLists& lists, SceneBoxes& boxes, SceneTimers& timers);

    void onPlayerTick();
    void onPauseTick();

    // The player has frames and a mode to step: only then does start() switch it on.
    bool canPlay() const;
    void start();
    // Both timers off and the run back to its first frame, before a scene's sets load.
    void resetForSceneLoad();

private:
    int lastPosition() const { return state_.frameCount + 1; }
    void loopStep();
    void pingPongStep();
    // One frame of the extra animation; true when that frame completed it.
    bool extraStep();
    bool extraWanted(CycleSide side) const { return state_.extraPending && state_.extraAt == side; }
    void show(int position);
    void startPause();
    void stopPlayer();

    MiscAnimationState& state_;
    const ImageList& frames_;
    const ImageList& extraFrames_;
    SceneBoxes& boxes_;
    SceneTimers& timers_;
};

}  // namespace zv
