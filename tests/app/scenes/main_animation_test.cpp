// The main animation's player and pause on simulated timers, each list position showing its own
// number in the scene picture; and the scene as speech sees it.
#include <gtest/gtest.h>

#include <string>

#include "scenes/main_animation.h"
#include "scenes/scene_talking.h"
#include "animation_fakes.h"

namespace zv {
namespace {

using zvtest::FakeSceneTimers;
using zvtest::RecordingBoxes;

// Runs the main animation's player on simulated timers and compares the positions it shows with
// written traces, then checks what speech can ask of the same animation and of the scene's sounds.
// MainRig copies the settings into the shared state, wires the timer handlers and starts the
// player, so advancing the clock is what makes it step. Tests also change that state after the
// start, and the player is expected to follow it. TalkingRig wires no handlers, so its tests look
// at timer switches and state, not at pictures.
constexpr int kStepMs = 100;

// The state is marked as loaded because the player refuses to start otherwise; the test of the
// unloaded case switches it back.
MainAnimationState animation(MainLoopMode mode, int frames, int delaySeconds = 0, CycleSide pauseAt = CycleSide::None) {
    MainAnimationState s;
    s.loaded = true;
    s.mode = mode;
    s.frameCount = frames;
    s.delaySeconds = delaySeconds;
    s.pauseAt = pauseAt;
    return s;
}

// The handlers capture this and the boxes keep the address of the clock, so a rig must stay where
// it was built: a copy would still drive the first rig's player.
struct MainRig {
    explicit MainRig(MainAnimationState settings) {
        state.main = settings;
        // One position more than there are frames, because a loop runs through all of them: three
        // frames show 1 2 3 4, while a ping-pong of three turns at 3.
        lists.main = zvtest::positionList(settings.frameCount + 1, kAnimationListKey);
        boxes.clock = &timers.nowMs;
        timers.setInterval(SceneTimer::MainPlayer, kStepMs);
        timers.setInterval(SceneTimer::MainPause, 1000);
        timers.handlers[SceneTimer::MainPlayer] = [this] { player.onPlayerTick(); };
        timers.handlers[SceneTimer::MainPause] = [this] { player.onPauseTick(); };
        player.start();
    }
    // The trace covers what was recorded since boxes.shown was last cleared, so a test with a
    // second phase clears it in between.
    std::string traceAfter(long long ms) {
        timers.advance(ms);
        return boxes.trace(SceneBox::Scene, kStepMs);
    }
    bool playing() { return timers.enabled(SceneTimer::MainPlayer); }
    bool pausing() { return timers.enabled(SceneTimer::MainPause); }

    SceneAnimationState state;
    SceneAnimationLists lists;
    RecordingBoxes boxes;
    FakeSceneTimers timers;
    // Declared last because it is built from the four members above, which must exist before it
    // and outlive it.
    MainAnimation player{state, lists, boxes, timers};
};

struct CycleCase {
    const char* name;
    MainAnimationState state;
    long long runMs;
    std::string trace;
};

TEST(MainAnimation, StepsItsCyclesAndPauses) {
    using enum MainLoopMode;
    // The run lengths follow from the steps: eight steps take 800 ms, and with one pause of a
    // second 1800 ms. In a ping-pong the pause takes the place of the turning frame's second
    // showing. With the pause at the start, 1 appears at 600 ms, the tick at 700 ms begins the
    // pause, and 2 follows at 1800 ms. A pause length of 0 means no pause for a loop but one
    // second for a ping-pong.
    const CycleCase cases[] = {
        {"loop", animation(Loop, 3), 800, "1 2 3 4 1 2 3 4"},
        {"loop pausing at the end", animation(Loop, 3, 1, CycleSide::End), 1800, "1 2 3 4 ~1s 1 2 3 4"},
        {"loop pausing at the start", animation(Loop, 3, 1, CycleSide::Start), 2600, "1 ~1s 2 3 4 1 ~1s 2"},
        {"loop without a pause length never pauses", animation(Loop, 3, 0, CycleSide::End), 800, "1 2 3 4 1 2 3 4"},
        {"ping-pong shows its turning frames twice", animation(PingPong, 3), 1200, "1 2 3 3 2 1 1 2 3 3 2 1"},
        {"ping-pong pausing at the end", animation(PingPong, 3, 1, CycleSide::End), 2000, "1 2 3 ~1s 2 1 1 2 3"},
        {"ping-pong pausing at the start", animation(PingPong, 3, 1, CycleSide::Start), 2300,
         "1 2 3 3 2 1 ~1s 2 3 3 2 1"},
        {"ping-pong pauses a second at the start without a length", animation(PingPong, 3, 0, CycleSide::Start), 1800,
         "1 2 3 3 2 1 ~1s 2"},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        MainRig rig(c.state);
        EXPECT_EQ(rig.traceAfter(c.runMs), c.trace);
    }
}

TEST(MainAnimation, ARarePingPongStopsBackAtItsFirstFrame) {
    MainAnimationState s = animation(MainLoopMode::PingPong, 3);
    s.rarity = 1;
    MainRig rig(s);
    // 2000 ms has room for twenty steps, so six positions show that the player stopped after one
    // cycle.
    EXPECT_EQ(rig.traceAfter(2000), "1 2 3 3 2 1");
    EXPECT_FALSE(rig.playing());
    // Started again, it goes on from where it stopped.
    rig.boxes.shown.clear();
    rig.player.start();
    EXPECT_EQ(rig.traceAfter(300), "1 2 3");
}

TEST(MainAnimation, TheSensorBoardStopsAPingPongAtItsFirstFrame) {
    MainRig rig(animation(MainLoopMode::PingPong, 2));
    // Switched on after the rig has started the player, so the sensor must be read while stepping
    // and not just at the start.
    rig.state.sensor.on = true;
    EXPECT_EQ(rig.traceAfter(2000), "1 2 2 1");
    EXPECT_FALSE(rig.playing());
}

TEST(MainAnimation, ALoopNeverStopsByItself) {
    MainAnimationState s = animation(MainLoopMode::Loop, 2);
    // Both conditions that stop a ping-pong, the rarity and the sensor, are set together here, and
    // the loop must ignore both.
    s.rarity = 1;
    MainRig rig(s);
    rig.state.sensor.on = true;
    EXPECT_EQ(rig.traceAfter(700), "1 2 3 1 2 3 1");
    EXPECT_TRUE(rig.playing());
}

// The rig's constructor has already called start(), so each check shows that start() itself
// refused.
TEST(MainAnimation, WithoutAModeOrFramesThePlayerStaysOff) {
    MainRig still(animation(MainLoopMode::Still, 3));
    EXPECT_FALSE(still.playing());
    EXPECT_EQ(still.traceAfter(1000), "");
    MainRig empty(animation(MainLoopMode::Loop, 0));
    EXPECT_FALSE(empty.playing());
    MainAnimationState unloaded = animation(MainLoopMode::Loop, 3);
    unloaded.loaded = false;
    MainRig none(unloaded);
    EXPECT_FALSE(none.playing());
}

TEST(MainAnimation, APauseEndsAtOnceWhenThePlayerRunsAgain) {
    // Twelve frames keep the loop from coming round: the ten steps in the last 1000 ms end well
    // before position 1, where a new pause would begin and spoil the check.
    MainRig rig(animation(MainLoopMode::Loop, 12, 5, CycleSide::Start));
    rig.timers.advance(kStepMs);
    ASSERT_TRUE(rig.pausing());
    rig.player.start();
    // The pause was set to 5 seconds but must be over within this one.
    rig.timers.advance(1000);
    EXPECT_FALSE(rig.pausing());
    EXPECT_TRUE(rig.playing());
}

TEST(MainAnimation, ASceneLoadShowsPositionOneNext) {
    MainRig rig(animation(MainLoopMode::PingPong, 3));
    rig.timers.advance(4 * kStepMs);
    // Four steps showed 1 2 3 3, so the player was on its way down; without the reset 2 and 1
    // would follow. The player is not started again, so this reset leaves its timer running.
    rig.player.resetForSceneLoad();
    rig.boxes.shown.clear();
    EXPECT_EQ(rig.traceAfter(2 * kStepMs), "1 2");
}

// ---- The scene as speech sees it ----

struct TalkingRig {
    TalkingRig() {
        state.main = animation(MainLoopMode::Loop, 4);
        lists.main = zvtest::positionList(5, kAnimationListKey);
        timers.setInterval(SceneTimer::MainPlayer, kStepMs);
    }
    SceneAnimationState state;
    SceneAnimationLists lists;
    RecordingBoxes boxes;
    FakeSceneTimers timers;
    zvtest::RecordingSoundOutput output;
    SoundChannels channels{output, [] {}};
    zvtest::RecordingLoop loop;
    bool userMouth = false;
    MainAnimation player{state, lists, boxes, timers};
    SceneSounds sceneSounds;
    SceneSoundPlayer sounds{sceneSounds, state.sounds, channels, loop, timers, [] { return 0.5; }};
    // The mouth is asked for through a function, so a test can change userMouth after the rig is
    // built.
    SceneTalking scene{state.main, player, sounds, [this] { return userMouth; }};
};

TEST(SceneTalking, TellsWhereTheAnimationWaitsForTalk) {
    using Position = speech::TalkingScene::TalkPosition;
    const std::pair<CycleSide, Position> cases[] = {
        {CycleSide::Start, Position::Start}, {CycleSide::End, Position::End}, {CycleSide::None, Position::Anywhere}};
    for (const auto& [side, position] : cases) {
        TalkingRig rig;
        rig.state.main.talkAt = side;
        EXPECT_EQ(rig.scene.talkPosition(), position);
    }
}

TEST(SceneTalking, ReportsTheAnimationAndRunsItsPlayer) {
    TalkingRig rig;
    rig.state.main.frame = 3;
    rig.state.main.mouthsPause = false;
    rig.userMouth = true;
    EXPECT_EQ(rig.scene.animationFrame(), 3);
    EXPECT_EQ(rig.scene.animationFrameCount(), 4);
    EXPECT_FALSE(rig.scene.pausesForTalk());
    EXPECT_TRUE(rig.scene.userMouthPresent());

    rig.scene.setAnimationRunning(true);
    EXPECT_TRUE(rig.scene.animationStepping());
    // Stepping needs both an enabled timer and an interval above zero.
    rig.timers.setInterval(SceneTimer::MainPlayer, 0);
    EXPECT_FALSE(rig.scene.animationStepping());  // on, but with no interval it never steps
    rig.timers.setInterval(SceneTimer::MainPlayer, kStepMs);
    rig.scene.setAnimationRunning(false);
    EXPECT_FALSE(rig.scene.animationStepping());

    rig.timers.setEnabled(SceneTimer::MainPause, true);
    rig.scene.stopAnimationPause();
    EXPECT_FALSE(rig.timers.enabled(SceneTimer::MainPause));

    // An animation that cannot step is not started for speech, so its waits end at once.
    rig.state.main.mode = MainLoopMode::Still;
    rig.scene.setAnimationRunning(true);
    EXPECT_FALSE(rig.scene.animationStepping());
}

// All four combinations are tried, so neither flag is enough alone; a failure prints the two as
// digits, such as 10.
TEST(SceneTalking, TheFirstSoundPausesForTalkOnlyWhenItLoopsAndTheSceneAsks) {
    const struct {
        bool loops, pauses, expected;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        TalkingRig rig;
        rig.sceneSounds.sound1Loop = c.loops;
        rig.sceneSounds.sound1PauseForTalk = c.pauses;
        EXPECT_EQ(rig.scene.soundPausesForTalk(), c.expected) << c.loops << c.pauses;
    }
}

TEST(SceneTalking, PausingTheSoundStopsTheLoopAndTheRepeatAndResumingRestartsTheRepeatCount) {
    TalkingRig rig;
    rig.state.sounds.backgroundLoopStarted = true;
    // Starts above zero so that the 0 expected after resuming can only come from a reset.
    rig.state.sounds.sound1RepeatCount = 3;
    rig.timers.setEnabled(SceneTimer::SoundRepeat, true);
    rig.scene.pauseSoundForTalk();
    // The whole list is compared, so the loop must be stopped exactly once.
    EXPECT_EQ(rig.loop.calls, (std::vector<std::string>{"stop"}));
    EXPECT_FALSE(rig.timers.enabled(SceneTimer::SoundRepeat));
    rig.scene.resumeSoundAfterTalk();
    EXPECT_TRUE(rig.timers.enabled(SceneTimer::SoundRepeat));
    EXPECT_EQ(rig.state.sounds.sound1RepeatCount, 0);
    // The loop itself comes back with the next scene only.
    EXPECT_TRUE(rig.state.sounds.backgroundLoopStarted);
}

}  // namespace
}  // namespace zv
