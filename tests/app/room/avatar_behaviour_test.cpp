// The avatars' skeletons and what they do between and during replies: the range tables, the
// state after loading, the idle alternation, the talk reactions and their ends, the blink, the
// smile start and the eyebrow's quiet count.
#include <gtest/gtest.h>

#include "3d/room/skeletons.h"
#include "room_fixtures.h"

using namespace zv::room;
using zvtest::room::RoomRig;
using Timer = RoomControls::Timer;

namespace {

// Builds the room in its constructor, so a test that uses it starts from the state after loading;
// whatever must differ during the build needs a plain RoomRig. `playing` and `player` read the
// engine's own object, so the checks see the animation that really runs and not only the room's
// flags.
struct BuiltRoom : RoomRig {
    BuiltRoom() { room->build(); }
    zv::three_d::ObjectId girl() { return room->skeletons().companion; }
    zv::three_d::ObjectId boy() { return room->skeletons().user; }
    std::string playing(zv::three_d::ObjectId skeleton) { return engine.currentAnimationName(skeleton); }
    const zv::three_d::AnimationPlayer& player(zv::three_d::ObjectId skeleton) { return engine.object(skeleton)->animation; }
    // Runs the range on until it is within its last 12 frames.
    void toTheEnd(zv::three_d::ObjectId skeleton) {
        // Nearness is tested before each small step, so the loop stops at the first step inside
        // the closing frames and a looping range does not wrap past them. The cap turns a range
        // that never gets there into a failed check instead of a hang.
        for (int i = 0; i < 10000 && !room->behaviour().nearTheEnd(skeleton); ++i) engine.advanceAnimations(0.1f);
        ASSERT_TRUE(room->behaviour().nearTheEnd(skeleton));
    }
};

}  // namespace

TEST(RoomSkeletons, RangeTablesHoldEveryNamedRangeInOrder) {
    const SkeletonModel& girl = companionSkeletonModel();
    const SkeletonModel& boy = userSkeletonModel();
    EXPECT_EQ(girl.actorName, "LisselAnimation1");
    EXPECT_EQ(girl.modelFile, "BeachAnims1.X");
    // Asserted, not expected: a shorter table has to stop the test before the indexing below reads
    // past its end.
    ASSERT_EQ(girl.ranges.size(), 29u);
    EXPECT_EQ(girl.ranges[0].name, "DanceAA1");
    EXPECT_EQ(girl.ranges[10].name, "TalkAnim1-1");
    EXPECT_EQ(girl.ranges[14].name, "TalkAnim1-Idle1");
    EXPECT_FLOAT_EQ(girl.ranges[14].first, 700);
    EXPECT_FLOAT_EQ(girl.ranges[14].last, 1020);
    EXPECT_EQ(girl.ranges[28].name, "ShowCube1");
    EXPECT_EQ(boy.actorName, "KestrumAnimation1");
    EXPECT_EQ(boy.modelFile, "KestrumAnim1.X");
    ASSERT_EQ(boy.ranges.size(), 6u);
    EXPECT_EQ(boy.ranges[5].name, "TalkAnim1-1");
    EXPECT_FLOAT_EQ(boy.ranges[5].first, 825);
}

TEST(RoomSkeletons, AfterLoadingBothPlayTheFirstIdleLoopingSlowlyAndStayInvisible) {
    BuiltRoom r;
    for (auto skeleton : {r.girl(), r.boy()}) {
        EXPECT_EQ(r.playing(skeleton), "TalkAnim1-Idle1");
        EXPECT_FLOAT_EQ(r.player(skeleton).speed(), 0.004f);
        EXPECT_TRUE(r.player(skeleton).looping());
        const zv::three_d::ObjectState* o = r.engine.object(skeleton);
        // Without this an object with no groups would pass the loop below unchecked.
        ASSERT_FALSE(o->groups.empty());
        for (const auto& group : o->groups) EXPECT_EQ(group.material, r.avatars.shadow);
    }
    // Two names for the same frames are two ranges.
    EXPECT_NE(r.engine.animationRangeByName(r.girl(), "TalkAnim1-Idle1"), r.engine.animationRangeByName(r.girl(), "TalkAnim1-Idle2"));
    EXPECT_EQ(r.engine.objectName(r.girl()), "LisselAnimation1");
    EXPECT_EQ(r.engine.objectName(r.boy()), "KestrumAnimation1");
    // The bodies are bound to exactly these skeletons.
    EXPECT_EQ(r.avatars.boundTo.companion, r.girl());
    EXPECT_EQ(r.avatars.boundTo.user, r.boy());
}

TEST(RoomSkeletons, WithoutTheAvatarsMaterialTheSkeletonsStillGetAnInvisibleOne) {
    RoomRig r;
    // Has to be set before build(), which is why this test takes the bare rig.
    r.avatars.makeShadow = false;
    r.room->build();
    const auto* material = r.engine.material(r.engine.object(r.room->skeletons().companion)->groups.at(0).material);
    ASSERT_NE(material, nullptr);
    EXPECT_FLOAT_EQ(material->diffuse.alpha, 0);
}

TEST(AvatarBehaviour, AnIdleNearItsEndChangesToTheOtherIdle) {
    BuiltRoom r;
    r.toTheEnd(r.girl());
    r.draws = {0.1, 0.9};  // first draws Idle1 (playing): drawn again, Idle2
    r.room->behaviour().checkAnimations();
    EXPECT_EQ(r.playing(r.girl()), "TalkAnim1-Idle2");
    EXPECT_FLOAT_EQ(r.player(r.girl()).speed(), 0.004f);
    // The idle just started must be run to its own end too, since a change is due only there.
    r.toTheEnd(r.girl());
    // One draw is enough this time: 0.0 picks Idle1, which differs from the Idle2 now playing.
    r.draws = {0.0};
    r.room->behaviour().checkAnimations();
    EXPECT_EQ(r.playing(r.girl()), "TalkAnim1-Idle1");
}

TEST(AvatarBehaviour, ATalkRequestPlaysADrawnTalkRangeFasterAndItsEndReturnsToTheIdle) {
    struct Case {
        double draw;
        const char* range;
    } cases[] = {{0.1, "TalkAnim1-1"}, {0.5, "TalkAnim1-2"}, {0.9, "TalkAnim1-3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        // A fresh room for each case, so that no range, speed or queued draw carries over from the
        // one before.
        BuiltRoom r;
        r.state.companionTalkRequest = true;
        r.draws = {c.draw};
        r.room->behaviour().talkAnimate();
        // The request is good for one reaction: the call that plays the range also clears it.
        EXPECT_FALSE(r.state.companionTalkRequest);
        EXPECT_EQ(r.playing(r.girl()), c.range);
        EXPECT_FLOAT_EQ(r.player(r.girl()).speed(), 0.008f);
        EXPECT_EQ(r.state.companionPosture, kStandingIdling);
        r.toTheEnd(r.girl());
        r.room->behaviour().checkAnimations();
        EXPECT_EQ(r.playing(r.girl()), "TalkAnim1-Idle1");
        EXPECT_FLOAT_EQ(r.player(r.girl()).speed(), 0.004f);
    }
}

TEST(AvatarBehaviour, ARequestInAnotherPostureIsConsumedWithoutTalking) {
    BuiltRoom r;
    r.state.companionPosture = "Sitting";
    r.state.companionTalkRequest = true;
    r.state.userPosture = "Walking";
    r.state.userTalkRequest = true;
    r.room->behaviour().talkAnimate();
    // Cleared even though nothing was played; a request left standing would set off a late talk
    // once the posture allowed it.
    EXPECT_FALSE(r.state.companionTalkRequest);
    EXPECT_FALSE(r.state.userTalkRequest);
    EXPECT_EQ(r.playing(r.girl()), "TalkAnim1-Idle1");
    EXPECT_EQ(r.playing(r.boy()), "TalkAnim1-Idle1");
}

TEST(AvatarBehaviour, TheUsersAvatarTalksOnRequestAndThenGoesBackToItsIdle) {
    BuiltRoom r;
    r.state.userTalkRequest = true;
    r.room->behaviour().talkAnimate();
    EXPECT_EQ(r.playing(r.boy()), "TalkAnim1-1");
    EXPECT_FLOAT_EQ(r.player(r.boy()).speed(), 0.008f);
    r.toTheEnd(r.boy());
    r.room->behaviour().checkAnimations();
    EXPECT_EQ(r.playing(r.boy()), "TalkAnim1-Idle1");
}

TEST(AvatarBehaviour, ABlinkClosesAndOpensInEightTicksAndTheFirstAfterLoadingShowsNothing) {
    BuiltRoom r;
    r.state.blinkStep = 0;
    r.state.blinkDirection = 1;
    r.controls.timers[Timer::Blink] = true;
    // Drops what the build recorded, so the weights read below come from the blink alone.
    r.engine.clearCalls();
    r.room->behaviour().onBlinkTick();
    EXPECT_FALSE(r.controls.timers[Timer::Blink]);
    EXPECT_TRUE(r.weightsWritten(r.avatars.companion, "CharABlink").empty());
    r.controls.timers[Timer::Blink] = true;
    int ticks = 0;
    // The tick itself switches the timer off after the last step; the limit of 20 keeps a blink
    // that never ends from hanging the test.
    while (r.controls.timers[Timer::Blink] && ticks < 20) {
        r.room->behaviour().onBlinkTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 8);
    EXPECT_EQ(r.weightsWritten(r.avatars.companion, "CharABlink"),
              (std::vector<float>{0, 0.33f, 0.66f, 1, 1, 0.66f, 0.33f, 0}));
    // A finished blink rests at step 1, not at the 0 this test began from.
    EXPECT_EQ(r.state.blinkStep, 1);
}

TEST(AvatarBehaviour, TheExpressionTimerStartsBlinksAndSmilesOnlyOnHighDrawsAndNeverTwice) {
    BuiltRoom r;
    r.controls.timers[Timer::Blink] = false;
    // The first draw decides the blink and the second the smile, each taken in thousandths. A
    // value equal to its mark does not count.
    r.draws = {0.965, 0.985};  // 965 and 985: neither is above its mark
    r.room->behaviour().onExpressionTick();
    EXPECT_FALSE(r.controls.timers[Timer::Blink]);
    EXPECT_FALSE(r.state.smile.active);
    r.draws = {0.966, 0.986};
    r.room->behaviour().onExpressionTick();
    EXPECT_TRUE(r.controls.timers[Timer::Blink]);
    EXPECT_TRUE(r.state.smile.active);
    EXPECT_FALSE(r.state.smile.lowering);  // a running smile that is not full is left alone
    // Set by hand, because the ramp that fills the smile runs in FaceFollow::setSmile and not in
    // this tick.
    r.state.smile.full = true;
    // 0.1 keeps the blink out of it; 990 is above the smile's mark, and with a full smile the same
    // draw lowers it instead of starting one.
    r.draws = {0.1, 0.99};
    r.room->behaviour().onExpressionTick();
    EXPECT_TRUE(r.state.smile.lowering);
}

TEST(AvatarBehaviour, TheBrowRisesFifteenQuietSecondsAfterTheReplyAndComesDownFourLater) {
    BuiltRoom r;
    EXPECT_TRUE(r.state.brow.counting);
    // One tick stands for one second, and 14 is one short of the rise.
    for (int second = 1; second <= 14; ++second) r.room->behaviour().onActivityTick();
    EXPECT_FALSE(r.state.brow.raising);
    r.room->behaviour().onActivityTick();
    EXPECT_TRUE(r.state.brow.raising);
    EXPECT_EQ(r.state.brow.heldSeconds, 1);
    // Tick 15 raised the brow and ticks 16 to 18 hold it; tick 19 below starts the lowering, four
    // seconds after the rise.
    for (int second = 0; second < 3; ++second) r.room->behaviour().onActivityTick();
    EXPECT_FALSE(r.state.brow.lowering);
    r.room->behaviour().onActivityTick();
    EXPECT_TRUE(r.state.brow.lowering);
    // Once lowered and dormant, the quiet goes on without another rise.
    r.state.brow = {};
    // The state a completed lowering leaves: no longer counting, with the wait still at 15. The 30
    // ticks that follow are twice what a rise takes, so the brow stays down because the count is
    // off, not because time is short.
    r.state.brow.waitSeconds = 15;
    for (int second = 0; second < 30; ++second) r.room->behaviour().onActivityTick();
    EXPECT_FALSE(r.state.brow.raising);
}
