// The trigger picture: a frame set over the scene picture that opens (plays forward) when asked to
// open and closes (plays backward) when asked to close, one frame a tick, and rests on its last or
// its first frame in between. The chat turn's trigger words and the scenes panel's alternate-picture
// switch make the requests.
#pragma once

#include "scenes/scene_animation_state.h"
#include "scenes/scene_boxes.h"
#include "scenes/scene_timers.h"

namespace zv {

class TriggerPicture {
public:
    TriggerPicture(TriggerPictureState& state, const ImageList& frames, SceneBoxes& boxes, SceneTimers& timers);

    // The scene has trigger frames (the requesters make no request otherwise).
    bool present() const { return state_.frameCount > -1; }
    void requestOpen();
    void requestClose();
    void onPlayerTick();

    // Before a scene's sets load: at rest, closed, nothing shown yet.
    void resetForSceneLoad();

private:
    int lastPosition() const { return state_.frameCount + 1; }
    // A tick would show another frame: the player runs only then.
    bool hasStepToMake() const;
    void request(bool open);

    TriggerPictureState& state_;
    const ImageList& frames_;
    SceneBoxes& boxes_;
    SceneTimers& timers_;
};

}  // namespace zv
