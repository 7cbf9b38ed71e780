// The scene load's sections of the animated sets, on a data folder of small synthetic pictures:
// what each key sets, what a missing or broken key leaves, the lists built and the boxes placed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scenes/animation_sets.h"
#include "scenes/scene_loader.h"
#include "animation_fakes.h"
#include "scene_fakes.h"
#include "../support/program_reset.h"

namespace zv {
namespace {

using scenetest::PictureFolder;

// Stands in for the panel so the sections can run without one. It counts just the calls that
// enable the alternate picture; a call that disables it leaves the count alone, so enables == 0
// means not enabled, not that the panel was left untouched.
class RecordingPanel final : public ScenePanelControls {
public:
    int enables = 0;
    void untickAlternatePicture() override {}
    void enableAlternatePicture(bool enabled) override { enables += enabled ? 1 : 0; }
    void applySkin(const std::string&) override {}
    void setHue(int) override {}
};

// A 700-pixel scene picture at (5, 6) over a 1000-pixel background: a scale of 0.7.
const SceneMeasures kScaled{QRect(5, 6, 700, 500), 1000};
// Scene picture and background are both 700 wide, which gives a scale of 700 / 700 = 1.
const SceneMeasures kUnscaled{QRect(5, 6, 700, 500), 700};

// Each test seeds state, lists, timers or boxes with what an earlier scene would have left, runs
// one section over a line of keys, then reads the same members back. A value that must survive a
// load is therefore seeded with something other than its default.
class AnimationSetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::resetProgramForTests();
        folder = std::make_unique<PictureFolder>();
    }

    // Runs one section over `text` with a fresh load at `measures`.
    template <class Section>
    auto run(const std::string& text, Section section, const SceneMeasures& measures = kScaled) {
        // Just the load is new on each call. The folder, state, lists, timers, boxes and panel
        // carry over, so a second run in one test starts from what the first left, as one scene
        // follows another. The member keeps the load alive after the section returns.
        load = std::make_unique<FrameSetLoad>(folder->reader(), measures);
        return section(SceneSection{text, *load, boxes, scene, panel}, targets());
    }
    AnimationSetTargets targets() { return {state, lists, timers, misc, main}; }

    std::unique_ptr<PictureFolder> folder;
    std::unique_ptr<FrameSetLoad> load;
    CurrentScene scene;
    scenetest::RecordingBoxes boxes;
    RecordingPanel panel;
    SceneAnimationState state;
    SceneAnimationLists lists;
    zvtest::FakeSceneTimers timers;
    // This and the next member are built from state, lists, boxes and timers, so they must stay
    // declared below them: members are constructed in the order of their declaration.
    MiscAnimation misc{state.misc, lists, boxes, timers};
    MainAnimation main{state, lists, boxes, timers};
};

// ---- Trigger picture ----

TEST_F(AnimationSetsTest, TheTriggerSetIsStoredScaledWithItsBoxPlacedAndShown) {
    folder->writeFrames("Trig/t", 3, 1, 3, {10, 8});
    // A place that cannot be the result, so the one checked below has to come from the section.
    // Its corner is the scene picture's plus the scaled offset: 5 + 10 x 0.7 = 12 and 6 + 20 x 0.7
    // = 20.
    boxes[SceneBox::Trigger].place = QRect(1, 1, 1, 1);
    // The key holds a single backslash, doubled here for C++, though the frames were written under
    // a forward slash: the load has to accept either.
    EXPECT_TRUE(run("TP=Trig\\t01.bmp;TPx=10;TPy=20;TS=50;TF=3;", loadTriggerSet));
    EXPECT_EQ(state.trigger.frameCount, 3);
    EXPECT_EQ(timers.interval(SceneTimer::TriggerPlayer), 50);
    // The load sets the trigger's speed but does not start it, unlike the misc and main players,
    // which start with their scene.
    EXPECT_FALSE(timers.enabled(SceneTimer::TriggerPlayer));
    EXPECT_EQ(panel.enables, 1);
    // 10 x 8 pixels at (10, 20) in the background: (10 / 26.4444 x 0.7 - 1) wide in the formula's units.
    EXPECT_EQ(boxes[SceneBox::Trigger].place, QRect(12, 20, 6, 5));
    EXPECT_TRUE(boxes[SceneBox::Trigger].visible);
    EXPECT_EQ(boxes[SceneBox::Trigger].picture.size(), QSize(7, 6));  // frame 01 resized
    ASSERT_EQ(lists.trigger.size(), 4);
    // Position 1 holds frame 01 and frame n is at position n + 1, so three frames make four
    // positions and the last is 4. The size is 10 x 0.7 = 7 by 8 x 0.7 = 5.6, rounded to 6.
    EXPECT_EQ(lists.trigger.at(4)->size(), QSize(7, 6));
    EXPECT_EQ(scenetest::halvesOf(*lists.trigger.overlay(kTriggerListKey, 4)), scenetest::composedOf(3, 3));
}

TEST_F(AnimationSetsTest, AtTheBackgroundsOwnWidthTheTriggerFramesStayAsLoaded) {
    folder->writeFrames("t", 3, 1, 2, {10, 8});
    EXPECT_TRUE(run("TP=t01.bmp;TF=2;", loadTriggerSet, kUnscaled));
    EXPECT_EQ(lists.trigger.at(3)->size(), QSize(10, 8));
    EXPECT_EQ(boxes[SceneBox::Trigger].picture.size(), QSize(10, 8));
}

TEST_F(AnimationSetsTest, WithoutATriggerKeyTheSceneHasNoTriggerFrames) {
    state.trigger.frameCount = 4;
    lists.trigger = zvtest::positionList(5, kTriggerListKey);
    EXPECT_FALSE(run("BG=park;", loadTriggerSet));
    // -1 marks a scene without a trigger picture, as distinct from 0, a picture that was named but
    // gave no frames.
    EXPECT_EQ(state.trigger.frameCount, -1);
    EXPECT_EQ(lists.trigger.size(), 5);  // kept, and never shown
    EXPECT_EQ(panel.enables, 0);
    EXPECT_FALSE(boxes[SceneBox::Trigger].visible);
}

TEST_F(AnimationSetsTest, TriggerNumbersThatAreMissingOrBrokenKeepWhatTheyHeld) {
    folder->writeFrames("t", 3, 1, 3, {10, 8});
    timers.setInterval(SceneTimer::TriggerPlayer, 70);
    state.trigger.frameCount = 2;
    run("TP=t01.bmp;TS=fast;", loadTriggerSet);
    EXPECT_EQ(timers.interval(SceneTimer::TriggerPlayer), 70);
    EXPECT_EQ(state.trigger.frameCount, 2);  // the previous scene's count
    // 40000 is a readable number but is refused like a word, and the interval of 70 stays.
    run("TP=t01.bmp;TS=40000;TF=many;", loadTriggerSet);
    EXPECT_EQ(timers.interval(SceneTimer::TriggerPlayer), 70);
    EXPECT_EQ(state.trigger.frameCount, 2);
    // After a scene without a trigger picture the count is -1: only position 1 is stored.
    state.trigger.frameCount = -1;
    run("TP=t01.bmp;", loadTriggerSet);
    EXPECT_EQ(state.trigger.frameCount, -1);
    EXPECT_EQ(lists.trigger.size(), 1);
}

TEST_F(AnimationSetsTest, ATriggerCountIsCutToTheFramesStored) {
    // Nothing could be loaded and nothing was held before: no frame is stored.
    EXPECT_TRUE(run("TP=gone01.bmp;TF=3;", loadTriggerSet));
    // The key was there, so the section still returns true and the count is 0 rather than -1,
    // although TF asked for 3.
    EXPECT_EQ(state.trigger.frameCount, 0);
    EXPECT_EQ(lists.trigger.size(), 0);
}

// ---- Misc and extra animations ----

TEST_F(AnimationSetsTest, TheMiscKeysSetTheAnimation) {
    folder->writeFrames("m", 4, 1, 3, {10, 8});
    // The extra animation is named here because MPLT=End counts just when there is one; without
    // EMA, pauseAt would come out as None.
    run("MP=m01.bmp;MPx=0;MPy=0;MR=2;MD=3;MDA=1;MPL=Loop;MPLT=End;MF=3;MS=120;EMA=m01.bmp;EMAF=1;", loadMiscSets);
    EXPECT_EQ(state.misc.rarity, 2);
    EXPECT_EQ(state.misc.delaySeconds, 3);
    EXPECT_EQ(state.misc.delayAfterFrame, 1);
    EXPECT_EQ(state.misc.mode, MiscLoopMode::Loop);
    EXPECT_EQ(state.misc.pauseAt, CycleSide::End);
    EXPECT_EQ(state.misc.frameCount, 3);
    EXPECT_EQ(timers.interval(SceneTimer::MiscPlayer), 120);
    EXPECT_TRUE(timers.enabled(SceneTimer::MiscPlayer));
    // A delay of 3 seconds is set, yet the pause timer is still off: the scene begins by playing.
    EXPECT_FALSE(timers.enabled(SceneTimer::MiscPause));
    EXPECT_TRUE(boxes[SceneBox::Misc].visible);
    EXPECT_EQ(boxes[SceneBox::Misc].picture.size(), QSize(7, 6));  // position 1: frame 01 resized
    EXPECT_EQ(lists.misc.size(), 4);
}

TEST_F(AnimationSetsTest, TheMiscModeIsReadExactly) {
    folder->writeFrames("m", 4, 1, 2, {10, 8});
    // An empty or missing mode plays as PingPong, while a word in the wrong case gives Still,
    // which does not start the player.
    const struct {
        const char* entry;
        MiscLoopMode mode;
        bool plays;
    } cases[] = {
        {"MPL=Loop;", MiscLoopMode::Loop, true},  {"MPL=Pong;", MiscLoopMode::PingPong, true},
        {"MPL=;", MiscLoopMode::PingPong, true},  {"", MiscLoopMode::PingPong, true},
        {"MPL=loop;", MiscLoopMode::Still, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // The timers outlast each run, so without this a player started by the case before could
        // pass for one started by this case.
        timers.setEnabled(SceneTimer::MiscPlayer, false);
        run(std::string("MP=m01.bmp;MF=2;") + c.entry, loadMiscSets);
        EXPECT_EQ(state.misc.mode, c.mode);
        EXPECT_EQ(timers.enabled(SceneTimer::MiscPlayer), c.plays);
    }
}

TEST_F(AnimationSetsTest, WithoutAnExtraAnimationACycleNeverPausesAtItsStartOrEnd) {
    folder->writeFrames("m", 4, 1, 2, {10, 8});
    // Left over from a scene that had an extra animation; both the side and the list must be
    // cleared.
    state.misc.extraAt = CycleSide::End;
    lists.extra = zvtest::positionList(3, kAnimationListKey);
    run("MP=m01.bmp;MF=2;MD=5;MPLT=End;MDA=1;", loadMiscSets);
    EXPECT_EQ(state.misc.pauseAt, CycleSide::None);
    EXPECT_EQ(state.misc.extraAt, CycleSide::None);
    EXPECT_EQ(state.misc.delayAfterFrame, 1);  // that pause stays
    EXPECT_EQ(lists.extra.size(), 0);
}

TEST_F(AnimationSetsTest, TheExtraFramesTakeTheMiscFramesSize) {
    folder->writeFrames("m", 4, 1, 2, {10, 8});
    folder->writeFrames("x", 5, 1, 2, {20, 20});
    state.misc.extraRarity = 9;
    run("MP=m01.bmp;MF=2;EMA=x01.bmp;EMAF=2;EMAFl=Start;", loadMiscSets);
    EXPECT_EQ(state.misc.extraFrameCount, 2);
    EXPECT_EQ(state.misc.extraRarity, 9);  // kept
    EXPECT_EQ(state.misc.extraAt, CycleSide::Start);
    ASSERT_EQ(lists.extra.size(), 3);
    // The 20 x 20 extra frames would scale to 14 x 14 by themselves; they take the 7 x 6 of the
    // misc frames instead.
    EXPECT_EQ(lists.extra.at(3)->size(), QSize(7, 6));
    EXPECT_EQ(scenetest::halvesOf(*lists.extra.overlay(kAnimationListKey, 3)), scenetest::composedOf(5, 2));
}

// Unlike the trigger section, which sets its count to -1, this one leaves the count and the list
// as they were.
TEST_F(AnimationSetsTest, WithoutAMiscKeyNothingOfTheMiscSetChanges) {
    state.misc.frameCount = 6;
    lists.misc = zvtest::positionList(7, kAnimationListKey);
    run("BG=park;", loadMiscSets);
    EXPECT_EQ(state.misc.frameCount, 6);
    EXPECT_EQ(lists.misc.size(), 7);
    EXPECT_FALSE(boxes[SceneBox::Misc].visible);
    EXPECT_FALSE(timers.enabled(SceneTimer::MiscPlayer));
}

// ---- Main animation ----

TEST_F(AnimationSetsTest, TheMainAnimationKeysSetTheAnimationAndStartIt) {
    folder->writeFrames("a", 6, 1, 4, {100, 80});
    // Both mouths start visible so that hiding them shows. MainAnimMPause is not given below, and
    // mouthsPause then comes out true.
    boxes[SceneBox::CharacterMouth].visible = true;
    boxes[SceneBox::UserMouth].visible = true;
    run("MainAnimName=a01.bmp;MainAnimF=4;MainAnimD=2;MainAnimDS=End;MainAnimR=3;MainAnimS=90;MainAnimRS=5;"
        "MainAnimRSSMin=30;MainAnimRSSMax=60;MainAnimTalk=Start;MainAnimLoop=Pong;VThrustSpeed=15;",
        loadMainSet);
    const MainAnimationState& m = state.main;
    EXPECT_TRUE(m.loaded);
    EXPECT_EQ(m.frameCount, 4);
    EXPECT_EQ(m.delaySeconds, 2);
    EXPECT_EQ(m.pauseAt, CycleSide::End);
    EXPECT_EQ(m.rarity, 3);
    EXPECT_EQ(m.speedRarity, 5);
    EXPECT_EQ(m.speedMinMs, 30);
    EXPECT_EQ(m.speedMaxMs, 60);
    EXPECT_EQ(m.talkAt, CycleSide::Start);
    EXPECT_EQ(m.mode, MainLoopMode::PingPong);
    EXPECT_TRUE(m.mouthsPause);
    // The key is in tenths: 15 gives 1.5.
    EXPECT_DOUBLE_EQ(m.thrustSpeedFactor, 1.5);
    EXPECT_EQ(timers.interval(SceneTimer::MainPlayer), 90);
    EXPECT_TRUE(timers.enabled(SceneTimer::MainPlayer));
    EXPECT_FALSE(boxes[SceneBox::CharacterMouth].visible);
    EXPECT_FALSE(boxes[SceneBox::UserMouth].visible);
    ASSERT_EQ(lists.main.size(), 5);
    EXPECT_EQ(lists.main.at(5)->size(), QSize(70, 56));
}

TEST_F(AnimationSetsTest, MissingMainAnimationKeysTakeTheirDefaultsOrKeepThePreviousScenes) {
    folder->writeFrames("a", 6, 1, 2, {10, 8});
    state.main.frameCount = 2;
    state.main.rarity = 7;
    state.main.pauseAt = CycleSide::Start;
    state.main.talkAt = CycleSide::End;
    state.main.thrustSpeedFactor = 3.0;
    boxes[SceneBox::CharacterMouth].visible = true;
    // Count and pause side are missing and the rarity is unreadable: these three keep the previous
    // scene's values. The talk side, mode and thrust factor go back to defaults instead.
    run("MainAnimName=a01.bmp;MainAnimMPause=No;MainAnimR=often;", loadMainSet);
    const MainAnimationState& m = state.main;
    EXPECT_EQ(m.frameCount, 2);
    EXPECT_EQ(m.rarity, 7);
    EXPECT_EQ(m.pauseAt, CycleSide::Start);
    EXPECT_EQ(m.talkAt, CycleSide::None);
    // A missing loop key means Still here, whereas the misc animation takes PingPong.
    EXPECT_EQ(m.mode, MainLoopMode::Still);
    EXPECT_FALSE(m.mouthsPause);
    EXPECT_DOUBLE_EQ(m.thrustSpeedFactor, 1.0);
    EXPECT_TRUE(boxes[SceneBox::CharacterMouth].visible);
    EXPECT_FALSE(timers.enabled(SceneTimer::MainPlayer));  // no mode: nothing to step
}

TEST_F(AnimationSetsTest, ASceneWithoutAMainAnimationStopsBothTimers) {
    state.main.loaded = true;
    state.main.talkAt = CycleSide::End;
    state.main.frameCount = 5;
    // Both timers are running, as a previous scene's animation could leave them, so the section
    // itself has to stop them.
    timers.setEnabled(SceneTimer::MainPlayer, true);
    timers.setEnabled(SceneTimer::MainPause, true);
    run("BG=park;", loadMainSet);
    EXPECT_FALSE(state.main.loaded);
    EXPECT_EQ(state.main.talkAt, CycleSide::None);
    // The old count stays, so it says nothing about whether this scene has a main animation;
    // loaded does.
    EXPECT_EQ(state.main.frameCount, 5);
    EXPECT_FALSE(timers.enabled(SceneTimer::MainPlayer));
    EXPECT_FALSE(timers.enabled(SceneTimer::MainPause));
}

}  // namespace
}  // namespace zv
