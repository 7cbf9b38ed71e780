// The misc and extra animations' player and pause, tick by tick on simulated timers: each list
// position shows its own number, so a trace of the misc box reads as the positions shown, with the
// pauses between them in whole seconds.
#include <gtest/gtest.h>

#include <string>

#include "scenes/misc_animation.h"
#include "animation_fakes.h"

namespace zv {
namespace {

using zvtest::FakeSceneTimers;
using zvtest::RecordingBoxes;

// Steps the misc animation, and the extra animation that can play inside its cycle, on simulated
// timers and compares the positions shown with written traces. MiscRig takes a finished state,
// builds both picture lists from its frame counts and starts the player; each test then advances
// the clock and reads the trace or the state. Both animations show in the misc box, so the extra
// one's numbers begin above 100 to tell them apart. Unlike a main animation, a cycle begins at
// position 2, and position 1 appears only where a ping-pong closes.
constexpr int kMiscStepMs = 100;
constexpr int kExtraBase = 100;  // extra list positions show 101, 102, ...

struct MiscRig {
    explicit MiscRig(MiscAnimationState settings) : state(settings) {
        lists.misc = zvtest::positionList(state.frameCount + 1, kAnimationListKey);
        // One position more than there are extra frames: one extra frame gives 101 and 102. Only
        // the first position carries the list key.
        for (int n = 1; n <= state.extraFrameCount + 1; ++n)
            lists.extra.add(n, zvtest::positionPicture(kExtraBase + n), n == 1 ? kAnimationListKey : "");
        boxes.clock = &timers.nowMs;
        timers.setInterval(SceneTimer::MiscPlayer, kMiscStepMs);
        timers.setInterval(SceneTimer::MiscPause, 1000);
        timers.handlers[SceneTimer::MiscPlayer] = [this] { misc.onPlayerTick(); };
        timers.handlers[SceneTimer::MiscPause] = [this] { misc.onPauseTick(); };
        // Starting comes last, once lists, intervals and handlers are in place; the first picture
        // still waits for the first tick.
        misc.start();
    }
    std::string traceAfter(long long ms) {
        timers.advance(ms);
        return boxes.trace(SceneBox::Misc, kMiscStepMs);
    }
    bool playing() { return timers.enabled(SceneTimer::MiscPlayer); }
    bool pausing() { return timers.enabled(SceneTimer::MiscPause); }

    // Declared first because the constructor sizes the lists from it and the player works on this
    // same object, which lets tests read its progress here.
    MiscAnimationState state;
    SceneAnimationLists lists;
    RecordingBoxes boxes;
    FakeSceneTimers timers;
    MiscAnimation misc{state, lists, boxes, timers};
};

MiscAnimationState settings(MiscLoopMode mode, int frames) {
    MiscAnimationState s;
    s.mode = mode;
    s.frameCount = frames;
    return s;
}

// The same with an extra animation of `extraFrames` frames waiting to play at `side` of a cycle.
MiscAnimationState withExtra(MiscLoopMode mode, int frames, int extraFrames, CycleSide side) {
    MiscAnimationState s = settings(mode, frames);
    s.extraFrameCount = extraFrames;
    s.extraAt = side;
    s.extraPending = true;
    return s;
}

struct MiscCycleCase {
    const char* name;
    MiscAnimationState state;
    long long runMs;
    std::string trace;
};

TEST(MiscAnimation, StepsItsCyclesAndPauses) {
    // Takes the state by value and hands back the changed copy, so a row can alter a few settings
    // inside the table.
    auto with = [](MiscAnimationState s, auto change) {
        change(s);
        return s;
    };
    // Frame n stands at position n + 1, and position 1 counts as frame 01 as well, which is why 2
    // 1 2 makes three steps on frame 01. Where a ping-pong pauses at the top, position 3 is left
    // out on the way down: 4 is followed by 2, then the pause, then 1.
    const MiscCycleCase cases[] = {
        {"loop of three", settings(MiscLoopMode::Loop, 3), 700, "2 3 4 2 3 4 2"},
        {"ping-pong of three rests three steps on frame 01", settings(MiscLoopMode::PingPong, 3), 900,
         "2 3 4 3 2 1 2 3 4"},
        {"loop pauses after the frame named", with(settings(MiscLoopMode::Loop, 3), [](auto& s) {
             // Frame 2 is position 3, so the pause falls between 3 and 4.
             s.delayAfterFrame = 2;
             s.delaySeconds = 2;
         }),
         2600, "2 3 ~2s 4 2 3"},
        {"a pause of no length lasts a second", with(settings(MiscLoopMode::Loop, 3), [](auto& s) { s.delayAfterFrame = 2; }),
         1600, "2 3 ~1s 4 2 3"},
        {"loop pauses at the end of a cycle", with(settings(MiscLoopMode::Loop, 2), [](auto& s) {
             s.delaySeconds = 1;
             s.pauseAt = CycleSide::End;
         }),
         1500, "2 3 ~1s 2 3"},
        {"ping-pong with a delay pauses at the top and turns in the same tick",
         with(settings(MiscLoopMode::PingPong, 3), [](auto& s) { s.delaySeconds = 1; }), 1800, "2 3 4 2 ~1s 1 2 3 4"},
        {"ping-pong pauses at the bottom when asked", with(settings(MiscLoopMode::PingPong, 2), [](auto& s) {
             // No delay is set, yet the pause lasts a second, as it does after a named frame.
             s.pauseAt = CycleSide::Start;
         }),
         1600, "2 ~1s 3 2 1 2"},
    };
    for (const MiscCycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        MiscRig rig(c.state);
        EXPECT_EQ(rig.traceAfter(c.runMs), c.trace);
    }
}

TEST(MiscAnimation, ARareLoopStopsEachTimeItComesBackToFrameOne) {
    MiscAnimationState s = settings(MiscLoopMode::Loop, 3);
    s.rarity = 5;
    MiscRig rig(s);
    // The very first step lands on position 2, which is frame 01, so the loop stops after a single
    // picture. Started again, it runs 3 and 4 and stops on 2.
    EXPECT_EQ(rig.traceAfter(1000), "2");
    EXPECT_FALSE(rig.playing());
    EXPECT_FALSE(rig.pausing());
    rig.boxes.shown.clear();
    rig.misc.start();
    EXPECT_EQ(rig.traceAfter(1000), "3 4 2");
    EXPECT_FALSE(rig.playing());
}

TEST(MiscAnimation, AModeItCannotPlayKeepsThePlayerOff) {
    MiscRig still(settings(MiscLoopMode::Still, 3));
    EXPECT_FALSE(still.playing());
    EXPECT_EQ(still.traceAfter(1000), "");
    MiscRig empty(settings(MiscLoopMode::Loop, 0));
    EXPECT_FALSE(empty.playing());
}

TEST(MiscAnimation, AnExtraAnimationAtTheEndOfALoopPlaysThenStopsOnItsLastFrame) {
    MiscRig rig(withExtra(MiscLoopMode::Loop, 2, 2, CycleSide::End));
    // Two extra frames show three positions. The run has time for twenty steps, so the five shown
    // prove the stop.
    EXPECT_EQ(rig.traceAfter(2000), "2 3 101 102 103");
    EXPECT_FALSE(rig.playing());
    EXPECT_FALSE(rig.state.extraPending);
    EXPECT_EQ(rig.state.shownFrame, 3);
    // The heartbeat's restart begins the next cycle at frame 01.
    rig.boxes.shown.clear();
    rig.misc.start();
    EXPECT_EQ(rig.traceAfter(200), "2 3");
}

TEST(MiscAnimation, AnExtraAnimationAtTheStartOfAPingPongEndsOnFrameOneAndStops) {
    MiscRig rig(withExtra(MiscLoopMode::PingPong, 2, 1, CycleSide::Start));
    // Position 2 is shown, then the extra plays from the next tick; frame 01 closes it.
    EXPECT_EQ(rig.traceAfter(1000), "2 101 102 1");
    EXPECT_FALSE(rig.playing());
    EXPECT_EQ(rig.state.shownFrame, 2);
}

TEST(MiscAnimation, AnExtraAnimationAtTheEndOfAPingPongPlaysOnWithoutStopping) {
    MiscRig rig(withExtra(MiscLoopMode::PingPong, 2, 1, CycleSide::End));
    // Seven pictures fill the 700 ms exactly: the extra animation costs two steps and no pause,
    // and the ping-pong then goes on downwards from 2.
    EXPECT_EQ(rig.traceAfter(700), "2 3 101 102 2 1 2");
}

TEST(MiscAnimation, AnExtraAnimationAtNeitherSideNeverPlays) {
    MiscRig rig(withExtra(MiscLoopMode::Loop, 2, 1, CycleSide::None));
    EXPECT_EQ(rig.traceAfter(500), "2 3 2 3 2");
    // The request is neither served nor dropped, so it stays set.
    EXPECT_TRUE(rig.state.extraPending);
}

TEST(MiscAnimation, APauseEndsAtOnceWhenThePlayerRunsAgain) {
    // Twenty frames are enough that the ten steps after the restart do not reach the bottom again,
    // where a new pause would begin.
    MiscAnimationState s = settings(MiscLoopMode::PingPong, 20);
    s.pauseAt = CycleSide::Start;
    s.delaySeconds = 5;
    MiscRig rig(s);
    rig.timers.advance(kMiscStepMs);
    ASSERT_TRUE(rig.pausing());
    ASSERT_FALSE(rig.playing());
    rig.misc.start();
    rig.timers.advance(1000);
    EXPECT_FALSE(rig.pausing());
}

TEST(MiscAnimation, ASceneLoadStopsBothTimersAndStartsOver) {
    MiscAnimationState s = settings(MiscLoopMode::PingPong, 3);
    s.delaySeconds = 3;
    s.rarity = 2;
    MiscRig rig(s);
    rig.timers.advance(3 * kMiscStepMs);
    // Set by hand to look like an extra animation stopped halfway, so that the reset has something
    // to clear.
    rig.state.extraFrame = 2;
    rig.state.extraPending = true;
    // The reset clears settings such as the rarity and the delay along with the progress, so a new
    // scene's values have to be filled in after it. It also stops the player, which the main
    // animation's reset does not do.
    rig.misc.resetForSceneLoad();
    EXPECT_FALSE(rig.playing());
    EXPECT_FALSE(rig.pausing());
    EXPECT_EQ(rig.state.frame, 1);
    EXPECT_FALSE(rig.state.falling);
    EXPECT_EQ(rig.state.extraFrame, 0);
    EXPECT_EQ(rig.state.rarity, 0);
    EXPECT_EQ(rig.state.delaySeconds, 0);
    EXPECT_TRUE(rig.state.extraPending);  // a request may be served by the next scene
}

}  // namespace
}  // namespace zv
