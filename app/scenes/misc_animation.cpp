#include "scenes/misc_animation.h"

namespace zv {

MiscAnimation::MiscAnimation(MiscAnimationState& state, const SceneAnimationLists& lists, SceneBoxes& boxes,
                             SceneTimers& timers)
    : state_(state), frames_(lists.misc), extraFrames_(lists.extra), boxes_(boxes), timers_(timers) {}

bool MiscAnimation::canPlay() const { return state_.mode != MiscLoopMode::Still && state_.frameCount >= 1; }

void MiscAnimation::start() {
    if (canPlay()) timers_.setEnabled(SceneTimer::MiscPlayer, true);
}

void MiscAnimation::resetForSceneLoad() {
    timers_.setEnabled(SceneTimer::MiscPlayer, false);
    timers_.setEnabled(SceneTimer::MiscPause, false);
    state_.frame = 1;
    state_.falling = false;
    state_.delayCount = 0;
    state_.extraFrame = 0;
    state_.rarity = 0;
    state_.delaySeconds = 0;
}

void MiscAnimation::onPlayerTick() {
    // A set that cannot step (no frames, or a mode the scene misspelt) keeps its timer off.
    if (!canPlay()) return stopPlayer();
    if (state_.mode == MiscLoopMode::Loop) loopStep();
    else pingPongStep();
}

void MiscAnimation::loopStep() {
    const int last = lastPosition();
    // A loop runs straight from its last frame into the next cycle, so a cycle starts on a tick
    // that finds the last position (or position 1 right after a load): an extra animation asked
    // for at the start plays there, and the player then waits for the heartbeat.
    const bool cycleStarts = state_.frame == last || state_.frame == 1;
    if (state_.frame == last && extraWanted(CycleSide::End)) {
        if (extraStep()) stopPlayer();
        return;
    }
    if (cycleStarts && extraWanted(CycleSide::Start)) {
        if (extraStep()) {
            show(1);
            stopPlayer();
        }
        return;
    }
    if (state_.frame == last) state_.frame = 1;
    ++state_.frame;
    show(state_.frame);
    if (state_.delayAfterFrame != -1 && state_.frame == state_.delayAfterFrame + 1) return startPause();
    if (state_.frame == last && state_.delaySeconds != 0 && state_.pauseAt == CycleSide::End) return startPause();
    if (state_.frame == 2 && state_.rarity != 0) {
        stopPlayer();
        timers_.setEnabled(SceneTimer::MiscPause, false);
    }
}

void MiscAnimation::pingPongStep() {
    const int last = lastPosition();
    if (state_.frame == 2 && extraWanted(CycleSide::Start)) {
        if (extraStep()) {
            // Frame 01 again, without counting it as shown: the next cycle starts from there.
            showListPosition(frames_, kAnimationListKey, 1, boxes_, SceneBox::Misc);
            stopPlayer();
        }
        return;
    }
    if (state_.frame == last && extraWanted(CycleSide::End)) {
        extraStep();
        return;
    }
    if (state_.frame == 1 && state_.pauseAt == CycleSide::Start) startPause();
    if (state_.frame == last && state_.delaySeconds == 0) state_.falling = true;
    if (state_.frame == last && state_.delaySeconds != 0) {
        state_.falling = true;
        startPause();
        state_.frame = state_.frameCount;
    }
    if (state_.frame == 1 && state_.rarity != 0 && state_.delaySeconds != 0) stopPlayer();
    if (state_.frame <= 1) state_.falling = false;
    state_.frame += state_.falling ? -1 : 1;
    show(state_.frame);
}

bool MiscAnimation::extraStep() {
    ++state_.extraFrame;
    showListPosition(extraFrames_, kAnimationListKey, state_.extraFrame, boxes_, SceneBox::Misc);
    state_.shownFrame = state_.extraFrame;
    if (state_.extraFrame < state_.extraFrameCount + 1) return false;
    state_.extraFrame = 0;
    state_.extraPending = false;
    return true;
}

void MiscAnimation::show(int position) {
    showListPosition(frames_, kAnimationListKey, position, boxes_, SceneBox::Misc);
    state_.shownFrame = position;
}

void MiscAnimation::startPause() {
    state_.delayCount = 0;
    timers_.setEnabled(SceneTimer::MiscPause, true);
    stopPlayer();
}

void MiscAnimation::stopPlayer() { timers_.setEnabled(SceneTimer::MiscPlayer, false); }

void MiscAnimation::onPauseTick() {
    if (timers_.enabled(SceneTimer::MiscPlayer)) {
        timers_.setEnabled(SceneTimer::MiscPause, false);
        return;
    }
    // A pause taken while the scene gives no length lasts one second; a count past a length that
    // is not above 0 ends it too.
    if (state_.delaySeconds != 0) {
        ++state_.delayCount;
        if (state_.delayCount < state_.delaySeconds) return;
    }
    timers_.setEnabled(SceneTimer::MiscPause, false);
    start();
}

}  // namespace zv
