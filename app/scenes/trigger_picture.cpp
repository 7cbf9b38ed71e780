/*
 * Moves the trigger picture one position a tick, up to open and down to close, with the player
 * timer on only while a step is left. A request sets the direction in the shared state and
 * switches the timer; a tick moves the frame, shows it and, at either end, stops the player and
 * turns the direction round for the next run.
 */
#include "scenes/trigger_picture.h"

namespace zv {

TriggerPicture::TriggerPicture(TriggerPictureState& state, const ImageList& frames, SceneBoxes& boxes,
                               SceneTimers& timers)
    : state_(state), frames_(frames), boxes_(boxes), timers_(timers) {}

void TriggerPicture::requestOpen() { request(true); }
void TriggerPicture::requestClose() { request(false); }

void TriggerPicture::request(bool open) {
    state_.nextRunOpens = open;
    // A request that finds the picture already resting where it leads leaves the player off: the
    // opposite request starts it from where the picture rests.
    timers_.setEnabled(SceneTimer::TriggerPlayer, hasStepToMake());
}

bool TriggerPicture::hasStepToMake() const {
    // With frameCount 4 the last position is 5, so opening ends there. Closing ends at 1, and from
    // 0, where a reset leaves the frame, it has no step.
    if (state_.nextRunOpens) return state_.frame < lastPosition();
    return state_.frame > 1;
}

void TriggerPicture::onPlayerTick() {
    if (!hasStepToMake()) {
        timers_.setEnabled(SceneTimer::TriggerPlayer, false);
        return;
    }
    if (state_.nextRunOpens) {
        ++state_.frame;
        showListPosition(frames_, kTriggerListKey, state_.frame, boxes_, SceneBox::Trigger);
        if (state_.frame == lastPosition()) {
            state_.nextRunOpens = false;
            timers_.setEnabled(SceneTimer::TriggerPlayer, false);
        }
    } else {
        --state_.frame;
        showListPosition(frames_, kTriggerListKey, state_.frame, boxes_, SceneBox::Trigger);
        if (state_.frame == 1) {
            state_.nextRunOpens = true;
            timers_.setEnabled(SceneTimer::TriggerPlayer, false);
        }
    }
}

void TriggerPicture::resetForSceneLoad() {
    timers_.setEnabled(SceneTimer::TriggerPlayer, false);
    state_.frame = 0;
    state_.nextRunOpens = true;
}

}  // namespace zv
