// The swarm as plain functions: the direction angle, the pull and the pushes, the choice of new
// targets, the start and the pacing, driven by scripted random numbers.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "balls/swarm.h"

namespace {

using zv::balls::Field;
using zv::balls::Fixed4;
using zv::balls::SwarmMember;
using zv::balls::SwarmMembers;

// The left edge, top edge, width and height that the expected points below are worked out from.
constexpr Field kSwarmField{10, 20, 300, 200};

// Hands out the given numbers, then 0 (which never takes a new target).
struct ScriptedRandom {
    // The script belongs to the test, so swarmStep and startSwarm get it through std::ref: the
    // numbers used up are then gone from this queue, and a second call goes on where the first
    // stopped.
    std::deque<double> next;
    int drawn = 0;
    double operator()() {
        ++drawn;
        if (next.empty()) return 0;
        const double r = next.front();
        next.pop_front();
        return r;
    }
};

Fixed4 f4(double v) { return Fixed4::of(v); }

// Balls 2 to 5 far from each other and from (0, 0), each resting at its own target.
SwarmMembers restingFarAway() {
    // Ball 0, the leader, keeps its default place, target and weight, and each test sets up what
    // it needs of it.
    SwarmMembers balls;
    for (int i = 1; i < 5; ++i) {
        SwarmMember& b = balls[i];
        // Neighbours stand 1000 pixels apart on both axes, far beyond the 50 pixels where pushes
        // end, so ball 0 can be tested as if it were alone.
        b.x = b.y = f4(1000.0 * i);
        b.goalX = b.goalY = static_cast<int16_t>(1000 * i);
        b.weight = f4(7);
    }
    return balls;
}

TEST(SwarmFixed4, RoundsToFourDecimals) {
    // A half or more goes away from zero on either side: 12345.6 units become 12346, and -12345.6
    // become -12346.
    EXPECT_EQ(f4(1.23456).units(), 12346);
    EXPECT_EQ(f4(-1.23456).units(), -12346);
    EXPECT_EQ(f4(0.00004).units(), 0);
    EXPECT_EQ(f4(-2.5).units(), -25000);
    // The sum is made of whole units, 1000 + 2000, where 0.1 + 0.2 in doubles is not exactly 0.3.
    EXPECT_EQ((f4(0.1) + f4(0.2)).units(), 3000);  // sums are exact
}

// One direction with its expected angle and first step. Y grows downward, and the angle is 0 for a
// target on the left, a quarter turn for one below and a half turn for one on the right.
struct AngleCase {
    std::string name;
    double toX, toY;  // the target, seen from a ball at (0, 0)
    // In radians, from 0 up to a full turn: a target above gives 4.7124, not -1.5708.
    double angle;
    double pullX, pullY;
};

TEST(SwarmDirection, PointsFromTheBallToItsTargetAndPullsTwoPixels) {
    const AngleCase cases[] = {
        {"right", 10, 0, 3.1416, 2, 0},
        {"left", -10, 0, 0, -2, 0},
        {"below", 0, 10, 1.5708, 0, 2},
        {"above", 0, -10, 4.7124, 0, -2},
        {"right and below", 10, 10, 2.3562, 1.4142, 1.4142},
        {"40 right, 20 below", 40, 20, 2.6779, 1.7888, 0.8945},
    };
    // The step is computed from the angle already rounded to four decimals. For (40, 20) the exact
    // angle would give a y pull of 0.8944, while the sine of 2.6779 gives 0.8945.
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zv::balls::directionAngle(0, 0, c.toX, c.toY), f4(c.angle));
        SwarmMembers balls = restingFarAway();
        balls[0].goalX = static_cast<int16_t>(c.toX);
        balls[0].goalY = static_cast<int16_t>(c.toY);
        zv::balls::moveSwarmBall(balls, 0);
        EXPECT_EQ(balls[0].x, f4(c.pullX));
        EXPECT_EQ(balls[0].y, f4(c.pullY));
    }
    // Degrees come from the rounded radians: 1.5708 is a little more than a right angle.
    EXPECT_EQ(zv::balls::directionAngle(0, 0, 0, 10, false), f4(90.0002));
}

TEST(SwarmStep, ALoneBallFliesToItsTargetAndRestsWithinFourPixelsOnOneAxis) {
    SwarmMembers balls = restingFarAway();
    balls[0].goalX = 40;
    balls[0].goalY = 20;
    ScriptedRandom random;
    zv::balls::swarmStep(balls, {}, kSwarmField, std::ref(random));
    EXPECT_EQ(balls[0].x, f4(1.7888));
    EXPECT_EQ(balls[0].y, f4(0.8945));
    // With the step above this makes 18, each about 1.79 pixels right and 0.89 down.
    for (int step = 1; step < 18; ++step) zv::balls::swarmStep(balls, {}, kSwarmField, std::ref(random));
    EXPECT_EQ(balls[0].x, f4(32.1991));
    EXPECT_EQ(balls[0].y, f4(16.0996));
    // Y is now 20 - 16.0996 = 3.9004 pixels from the target, so the nineteenth step counts the
    // ball as arrived and leaves it there, though x is still 7.8 pixels short.
    zv::balls::swarmStep(balls, {}, kSwarmField, std::ref(random));
    EXPECT_TRUE(balls[0].arrived);
    EXPECT_EQ(balls[0].x, f4(32.1991));
    EXPECT_EQ(balls[0].y, f4(16.0996));
}

TEST(SwarmStep, ABallWithinFourPixelsOnOneAxisHasArrivedAndStays) {
    SwarmMembers balls = restingFarAway();
    balls[0].goalX = 30;
    balls[0].goalY = 2;
    ScriptedRandom random;
    zv::balls::swarmStep(balls, {}, kSwarmField, std::ref(random));
    EXPECT_TRUE(balls[0].arrived);
    EXPECT_EQ(balls[0].x, f4(0));
    EXPECT_EQ(balls[0].y, f4(0));
}

TEST(SwarmPush, NearBallsPushApartAtMostTwoPixelsAndInTurn) {
    SwarmMembers balls = restingFarAway();
    balls[0].x = f4(100);
    balls[0].y = f4(100);
    // Both balls rest on their own targets, so whatever moves them is the push alone.
    balls[0].goalX = balls[0].goalY = 100;
    balls[0].weight = f4(7);
    balls[1].x = f4(103);
    balls[1].y = f4(100);
    balls[1].goalX = 103;
    balls[1].goalY = 100;
    ScriptedRandom random;
    zv::balls::swarmStep(balls, {}, kSwarmField, std::ref(random));
    // 98 / 3^3 = 3.63 pixels, bounded to 2; the second ball then feels the push from 5 pixels.
    EXPECT_EQ(balls[0].x, f4(98));
    EXPECT_EQ(balls[0].y, f4(100));
    // Ball 0 has already moved to 98 when ball 1 is worked out: 98 / 5^3 = 0.784. Pushes taken
    // from the old places would have moved ball 1 by the full 2 pixels.
    EXPECT_EQ(balls[1].x, f4(103.784));
    EXPECT_EQ(balls[1].y, f4(100));
}

TEST(SwarmPush, NoPushFromFiftyPixelsOnFromTheSamePointOrWithoutWeights) {
    struct Case {
        std::string name;
        double otherX;
        double weight;
    } cases[] = {{"50 pixels apart", 150, 7}, {"same point", 100, 7}, {"no weights before the start", 110, 0}};
    // Each case would show a push if its rule were dropped. At 50 pixels 98 / 50^3 = 0.00078 still
    // rounds to 0.0008, and at 10 pixels weights of 7 would give 0.098; at the same point there is
    // no distance to divide by.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwarmMembers balls = restingFarAway();
        balls[0].x = balls[0].y = f4(100);
        balls[0].goalX = balls[0].goalY = 100;
        balls[0].weight = f4(c.weight);
        balls[0].arrived = true;  // no pull toward the target
        balls[1].weight = f4(c.weight);
        balls[1].x = f4(c.otherX);
        balls[1].y = f4(100);
        zv::balls::moveSwarmBall(balls, 0);
        EXPECT_EQ(balls[0].x, f4(100));
        EXPECT_EQ(balls[0].y, f4(100));
    }
}

struct FollowerCase {
    std::string name;
    zv::balls::SwarmOptions options;
    // A target takes two draws, x before y, and they are used up even when the leader's place is
    // chosen instead.
    std::deque<double> draws;  // the leader's roll, then the follower's roll, its target and any die
    int16_t goalX, goalY;
};

TEST(SwarmTargets, AnArrivedFollowerTakesARandomPointOrTheLeaderAsItsOptionsSay) {
    // A roll must be above 0.996 less the chance: 0 never is, and 0.999 is for the chances given
    // here. With a chance of 0.099 the bar is 0.897, so 0.902 passes.
    constexpr double kStay = 0, kTake = 0.999;
    // The random point (301 x 0.5 + 10, 201 x 0.5 + 20) = (160.5, 120.5) rounds to (160, 120); the
    // leader at (122.5, 81.5) to (122, 82).
    const FollowerCase cases[] = {
        {"roll too low", {}, {kStay, 0.5}, 500, 500},
        {"random point", {}, {kStay, kTake, 0.5, 0.5}, 160, 120},
        {"the leader", {0.001, true}, {kStay, kTake, 0.5, 0.5}, 122, 82},
        {"tribe, a die of two showing 1", {0.001, true, true}, {kStay, kTake, 0.5, 0.5, 0.49}, 160, 120},
        {"tribe, a die of two showing 2", {0.001, true, true}, {kStay, kTake, 0.5, 0.5, 0.5}, 122, 82},
        {"loyalty, a die of three showing 1", {0.001, true, true, true}, {kStay, kTake, 0.5, 0.5, 0.33}, 160, 120},
        {"loyalty, a die of three showing 2", {0.001, true, true, true}, {kStay, kTake, 0.5, 0.5, 0.34}, 122, 82},
        {"a chance of 0.099 lowers the bar", {0.099}, {kStay, 0.902, 0.5, 0.5}, 160, 120},
    };
    // The die's face is the whole part of its sides times the draw, plus one: 3 x 0.33 = 0.99
    // shows 1, and 3 x 0.34 = 1.02 shows 2. A 1 keeps the random point, a 2 takes the leader's
    // place.
    for (const FollowerCase& c : cases) {
        SCOPED_TRACE(c.name);
        SwarmMembers balls = restingFarAway();
        balls[0].x = f4(122.5);
        balls[0].y = f4(81.5);
        balls[0].goalX = 122;
        balls[0].goalY = 82;
        balls[1].x = balls[1].y = f4(500);
        balls[1].goalX = balls[1].goalY = 500;
        ScriptedRandom random{c.draws};
        zv::balls::swarmStep(balls, c.options, kSwarmField, std::ref(random));
        // A number left over would mean that a draw was skipped, so the later ones were read for
        // the wrong purpose.
        EXPECT_TRUE(random.next.empty());
        EXPECT_EQ(balls[1].goalX, c.goalX);
        EXPECT_EQ(balls[1].goalY, c.goalY);
        EXPECT_EQ(balls[1].x, f4(500));  // the step that takes a target does not move toward it
    }
}

TEST(SwarmTargets, AnArrivedLeaderTakesARandomPointOfTheField) {
    SwarmMembers balls = restingFarAway();
    ScriptedRandom random{{0.996, 0.9, 0.1}};  // 0.996 is not above 0.996 - 0.0
    zv::balls::swarmStep(balls, {0.0}, kSwarmField, std::ref(random));
    // The leader stays at its default target. The followers, also at rest, use up 0.9 and 0.1 as
    // their own rolls, both too low.
    EXPECT_EQ(balls[0].goalX, 0);
    random.next = {0.9961, 0.9999, 0};
    zv::balls::swarmStep(balls, {0.0}, kSwarmField, std::ref(random));
    // 301 x 0.9999 + 10 = 310.97, which rounds to 311.
    EXPECT_EQ(balls[0].goalX, 311);  // one past the right edge, when the product rounds up
    EXPECT_EQ(balls[0].goalY, 20);
}

TEST(SwarmStart, AimsTheLeaderAtTheWindowsMiddleAndRestsTheFollowersOnRandomPixels) {
    SwarmMembers balls;
    balls[0].x = f4(7.25);
    // The leader draws nothing; the pairs are x and y of balls 1 to 4 in turn.
    ScriptedRandom random{{0.5, 0.5, 0, 0, 0.999, 0.999, 0.25, 0.75}};
    zv::balls::startSwarm(balls, kSwarmField, 801, 500, std::ref(random));
    EXPECT_EQ(balls[0].goalX, 400);  // 400.5 to even
    EXPECT_EQ(balls[0].goalY, 250);
    EXPECT_EQ(balls[0].x, f4(7.25));
    // Starting places drop the fraction and use the plain width and height, unlike later targets:
    // 300 x 0.999 + 10 = 309.7 gives 309.
    const double places[4][2] = {{160, 120}, {10, 20}, {309, 219}, {85, 170}};
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(balls[i].x, f4(places[i - 1][0]));
        EXPECT_EQ(balls[i].y, f4(places[i - 1][1]));
        EXPECT_EQ(balls[i].goalX, places[i - 1][0]);
        EXPECT_EQ(balls[i].goalY, places[i - 1][1]);
        EXPECT_EQ(balls[i].weight, f4(7));
    }
    EXPECT_EQ(balls[0].weight, f4(7));
}

TEST(SwarmPacer, StepsOnlyWhenMoreThanTenMillisecondsHavePassedAcrossTheClocksWrap) {
    zv::balls::SwarmPacer pacer;
    // A tick that is not due leaves the last step's time alone: 22 is due because it is 11 past
    // the step at 11, not 7 past the refusal at 15. Across the wrap, 2 is 10 milliseconds after
    // 0xFFFFFFF8 in unsigned 32-bit arithmetic, and 3 is 11.
    const struct {
        uint32_t now;
        bool due;
    } ticks[] = {{10, false}, {11, true}, {15, false}, {21, false}, {22, true}, {0xFFFFFFF8u, true},
                 {2, false}, {3, true}};
    for (const auto& t : ticks) EXPECT_EQ(pacer.due(t.now), t.due) << t.now;
}

}  // namespace
