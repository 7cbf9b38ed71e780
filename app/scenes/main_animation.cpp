/*
 * Steps one shared frame counter through the list on each player tick and hands over to a
 * one-second pause timer where a cycle rests. In a loop the counter is the position shown last;
 * back and forth it is the next position while rising and the last shown while falling. Player and
 * pause take turns: starting a pause stops the player, and the pause's end starts it again.
 */
#include "scenes/main_animation.h"

namespace zv {

MainAnimation::MainAnimation(SceneAnimationState& state, const SceneAnimationLists& lists, SceneBoxes& boxes,
                             SceneTimers& timers)
    : state_(state), frames_(lists.main), boxes_(boxes), timers_(timers) {}

bool MainAnimation::canPlay() const {
    return main().loaded && main().mode != MainLoopMode::Still && main().frameCount >= 1;
}

void MainAnimation::start() {
    if (canPlay()) timers_.setEnabled(SceneTimer::MainPlayer, true);
}

void MainAnimation::stop() { timers_.setEnabled(SceneTimer::MainPlayer, false); }

void MainAnimation::stopPause() { timers_.setEnabled(SceneTimer::MainPause, false); }

bool MainAnimation::stepping() {
    return timers_.enabled(SceneTimer::MainPlayer) && timers_.interval(SceneTimer::MainPlayer) > 0;
}

bool MainAnimation::busy() {
    return timers_.enabled(SceneTimer::MainPlayer) || timers_.enabled(SceneTimer::MainPause);
}

// The falling flag must go too: falling from 0 would step to position -1. The timers are left as
// they are.
void MainAnimation::resetForSceneLoad() {
    main().frame = 0;
    main().falling = false;
}

void MainAnimation::onPlayerTick() {
    // Nothing to step (a mode the scene misspelt, or no frames): the player stays off.
    if (!canPlay()) return stop();
    if (main().mode == MainLoopMode::Loop) loopStep();
    else pingPongStep();
}

void MainAnimation::loopStep() {
    MainAnimationState& m = main();
    // With 3 frames the last position is 4, so the positions run 1, 2, 3, 4, 1.
    if (m.frame >= lastPosition()) m.frame = 0;
    ++m.frame;
    show(m.frame);
    if (m.delaySeconds == 0) return;
    if (m.frame == 1 && m.pauseAt == CycleSide::Start) startPause();
    else if (m.frame == lastPosition() && m.pauseAt == CycleSide::End) startPause();
}

// With 3 frames and no pause the ticks show 1, 2, 3, 3, 2, 1, and the next cycle begins with 1
// again. Reaching the last position turns the direction before anything is shown.
void MainAnimation::pingPongStep() {
    MainAnimationState& m = main();
    const int last = lastPosition();
    const bool turnsWithoutPause = m.frame == last && m.delaySeconds == 0;
    if (turnsWithoutPause) {
        m.falling = true;
    } else {
        if (m.delaySeconds != 0 && m.frame == last) {
            m.falling = true;
            m.delayCount = 0;
        }
        if (m.frame == last && m.pauseAt == CycleSide::End) {
            // Stepped back before the pause, so the first tick after it goes on falling from
            // there.
            --m.frame;
            return startPause();
        }
        // The bottom pause is taken even when the scene gives it no length: it then lasts a second.
        if (m.frame == 1 && m.pauseAt == CycleSide::Start) {
            m.falling = false;
            // Moved past 1 so that the tick after the pause does not meet this test again and
            // pause forever.
            m.frame = 2;
            return startPause();
        }
    }
    if (m.frame == 1) m.falling = false;
    if (!m.falling) {
        if (m.frame == 0) m.frame = 1;
        show(m.frame);
        ++m.frame;
    } else {
        --m.frame;
        show(m.frame);
    }
    // The counter is 1 here only after falling, as a rising step has already moved it to 2. A rare
    // or sensor-driven animation then waits for its next start; others run on.
    if (m.frame == 1 && (m.rarity != 0 || state_.sensor.on)) stop();
}

void MainAnimation::show(int position) {
    showListPosition(frames_, kAnimationListKey, position, boxes_, SceneBox::Scene);
}

void MainAnimation::startPause() {
    // The count restarts with each pause, and the player must go off, because a pause tick that
    // finds it on ends the pause at once.
    main().delayCount = 0;
    timers_.setEnabled(SceneTimer::MainPause, true);
    stop();
}

void MainAnimation::onPauseTick() {
    // A player that runs again (speech or the heartbeat started it) ends the pause.
    if (timers_.enabled(SceneTimer::MainPlayer)) return stopPause();
    MainAnimationState& m = main();
    if (m.delaySeconds != 0) {
        ++m.delayCount;
        // A length of 3 returns on ticks 1 and 2 and resumes on tick 3; a negative length resumes
        // on the first.
        if (m.delayCount < m.delaySeconds) return;
    }
    stopPause();
    start();
}

}  // namespace zv
