// The bounce and the spirals as plain functions: tables of places, speeds and fields.
#include <gtest/gtest.h>

#include <string>

#include "balls/ball_motion.h"

namespace {

using zv::balls::Ball;
using zv::balls::BounceSpeeds;
using zv::balls::Field;
using zv::balls::Spiral;

// Left 10, top 20, 300 x 200: right edge 310, bottom 220.
constexpr Field kField{10, 20, 300, 200};

struct BounceCase {
    std::string name;
    Ball start;
    // In order the speeds are across, down, the up-left extra and the down-right extra. With {5,
    // 2, 3, 1} a step goes 5 + 3 = 8 pixels left and 2 + 3 = 5 up, so 100, 100 becomes 92, 95; the
    // other way it goes 6 right and 3 down.
    BounceSpeeds speeds;
    Field field;
    float left, top;
    bool rising, leftward;
    // Edges met in the one step, counted by the callback; a corner counts twice.
    int bounces;
};

// A ball must stay 2 pixels inside the field, so a 46 pixel ball in kField may have its top at
// most at 220 - 2 - 46 = 172. From 170 a step lands exactly there and is no bounce; from 171 it
// would reach 173, so it is put back to 172 and turned. In a field too small for the ball, the
// right and bottom edges are handled before the left and top, which therefore decide the final
// place.
TEST(BallBounce, StepsAlongItsHeadingAndTurnsAtEachEdgeItMeets) {
    const BounceCase cases[] = {
        {"down and right, 2 pixels each way", {100, 100, 46, 46, false, false}, {}, kField, 102, 102, false, false, 0},
        {"fractions kept", {100.5f, 99.25f, 46, 46, false, false}, {}, kField, 102.5f, 101.25f, false, false, 0},
        {"up and left take the up-left extra", {100, 100, 46, 46, true, true}, {5, 2, 3, 1}, kField, 92, 95, true, true, 0},
        {"down and right take the down-right extra", {100, 100, 46, 46, false, false}, {5, 2, 3, 1}, kField, 106, 103, false, false, 0},
        {"one pixel short of the bottom", {100, 170, 46, 46, false, false}, {}, kField, 102, 172, false, false, 0},
        {"bottom", {100, 171, 46, 46, false, false}, {}, kField, 102, 172, true, false, 1},
        {"right", {261, 100, 46, 46, false, false}, {}, kField, 262, 102, false, true, 1},
        {"top", {100, 23, 46, 46, true, false}, {}, kField, 102, 22, false, false, 1},
        {"left", {13, 100, 46, 46, false, true}, {}, kField, 12, 102, false, false, 1},
        {"bottom right corner", {261, 171, 46, 46, false, false}, {}, kField, 262, 172, true, true, 2},
        {"a wider ball meets the right edge sooner", {230, 100, 80, 20, false, false}, {}, kField, 228, 102, false, true, 1},
        {"field too narrow: right, then left", {11, 100, 46, 46, false, false}, {}, {10, 20, 49, 200}, 12, 102, false, false, 2},
        {"field too low: bottom, then top", {100, 21, 46, 46, false, false}, {}, {10, 20, 300, 49}, 102, 22, false, false, 2},
    };
    for (const BounceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ball b = c.start;
        int bounces = 0;
        zv::balls::bounceBall(b, c.speeds, c.field, [&] { ++bounces; });
        EXPECT_FLOAT_EQ(b.left, c.left);
        EXPECT_FLOAT_EQ(b.top, c.top);
        EXPECT_EQ(b.rising, c.rising);
        EXPECT_EQ(b.leftward, c.leftward);
        EXPECT_EQ(bounces, c.bounces);
    }
}

TEST(BallBounce, StaysTwoPixelsInsideTheFieldWhateverTheSpeeds) {
    Ball b{40, 60, 46, 46, false, false};
    // Steps of up to 100 pixels across and 87 down, in a field that leaves the ball 250 by 150 to
    // move in, overshoot the edges again and again.
    const BounceSpeeds fast{50, 37, 50, 50};
    for (int step = 0; step < 500; ++step) {
        zv::balls::bounceBall(b, fast, kField, [] {});
        ASSERT_GE(b.left, kField.left + 2) << step;
        ASSERT_GE(b.top, kField.top + 2) << step;
        ASSERT_LE(b.left + b.width, kField.left + kField.width - 2) << step;
        ASSERT_LE(b.top + b.height, kField.top + kField.height - 2) << step;
    }
}

// A field wide enough that no spiral of these tests reaches its edge.
constexpr Field kWideField{0, 0, 2000, 2000};

// The centre is the ball's rounded left and top, not its middle. The first point lies at radius 1
// on the given angle, with y growing downwards: 200 + cos 30 = 200.866 and 302 + sin 30 = 302.5.
TEST(BallSpiral, StartCentresOnTheRoundedPlaceAndTakesOneStep) {
    Spiral s;
    s.angle = 30;
    Ball b{200.5f, 301.5f, 46, 46, false, false};
    const auto step = zv::balls::startSpiral(s, b, 1, kWideField);
    EXPECT_FALSE(step.ended);
    EXPECT_EQ(s.aroundX, 200);  // halves go to even
    EXPECT_EQ(s.aroundY, 302);
    EXPECT_EQ(s.radius, 1);
    EXPECT_FALSE(s.running);  // the caller marks it
    EXPECT_NEAR(b.left, 200.8660, 1e-4);
    EXPECT_NEAR(b.top, 302.5, 1e-4);
    EXPECT_TRUE(b.leftward);  // lower right
    EXPECT_FALSE(b.rising);
}

struct QuadrantCase {
    double angle;
    int ball;
    bool leftward, rising;
};

TEST(BallSpiral, TheQuadrantOfTheLastPointSetsTheHeading) {
    const QuadrantCase cases[] = {
        {45, 1, true, false},    // lower right
        {135, 2, true, true},    // lower left
        {225, 3, false, true},   // upper left
        {315, 4, false, true},   // upper right
        {315, 5, true, true},    // ball 5 turns the other way there
    };
    for (const QuadrantCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.angle) + " ball " + std::to_string(c.ball));
        Spiral s;
        s.angle = c.angle;
        // The ball starts with both flags opposite to the expected ones, so the test passes only
        // if startSpiral sets each of them.
        Ball b{500, 500, 46, 46, !c.rising, !c.leftward};
        zv::balls::startSpiral(s, b, c.ball, kWideField);
        EXPECT_EQ(b.leftward, c.leftward);
        EXPECT_EQ(b.rising, c.rising);
    }
}

// On the centre's own row the point is in neither an upper nor a lower quadrant, so the ball keeps
// the heading it had.
TEST(BallSpiral, APointOnTheCentresRowLeavesTheHeading) {
    Spiral s;  // angle 0: the point lies right of the centre, on its row
    Ball b{500, 500, 46, 46, true, true};
    zv::balls::startSpiral(s, b, 2, kWideField);
    EXPECT_TRUE(b.rising);
    EXPECT_TRUE(b.leftward);
    EXPECT_FLOAT_EQ(b.left, 501);
    EXPECT_FLOAT_EQ(b.top, 500);
}

// One spiral run to its end. The lengths fit a count of ticks that ends the spiral once count
// times speed passes 100: at speed 3, 33 ticks give 99 and the 34th gives 102.
struct LengthCase {
    int speedX;
    int firstTicks;  // 1 for the first spiral after start, 0 afterwards
    int ticks;       // ticks until it ends
    int radius;      // at its end
};

TEST(BallSpiral, LastsFewerTicksTheFasterTheBallAndTheFirstOneTickLess) {
    const LengthCase cases[] = {{1, 0, 101, 102}, {1, 1, 100, 101}, {3, 0, 34, 35}, {50, 0, 3, 4}};
    for (const LengthCase& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speedX) + " first ticks " + std::to_string(c.firstTicks));
        Spiral s;
        // Starting the count at 1 instead of 0 makes the spiral one tick shorter. The end sets the
        // count to 0, so later spirals have the full length.
        s.ticks = c.firstTicks;
        Ball b{1000, 1000, 46, 46, false, false};
        zv::balls::startSpiral(s, b, 1, kWideField);
        s.running = true;
        int ticks = 0;
        zv::balls::SpiralStep step;
        // The limit of 200 turns a spiral that never ends into a failed test instead of a hang.
        while (!step.ended && ticks < 200) {
            const float beforeLeft = b.left;
            step = zv::balls::spiralTick(s, b, 1, c.speedX, kWideField);
            ++ticks;
            EXPECT_NE(b.left, beforeLeft);  // every tick moves the ball, the last one too
        }
        EXPECT_EQ(ticks, c.ticks);
        // The start leaves the radius at 1 and each tick adds 1, so it ends one above the number
        // of ticks.
        EXPECT_EQ(s.radius, c.radius);
        EXPECT_FALSE(s.running);
        EXPECT_EQ(s.ticks, 0);
        EXPECT_FALSE(step.leftField);
        EXPECT_DOUBLE_EQ(s.angle, 10.0 * c.speedX * c.ticks);  // the angle runs on; it is never reset
    }
}

TEST(BallSpiral, EndsWithoutMovingTheBallWhenItsPointReachesTheFieldsMargin) {
    Spiral s;
    s.angle = 180;  // a full turn a tick keeps the point left of the centre
    // With the count at 0 the second tick reaches only 2 x 36 = 72, too little to end the spiral
    // by its length, so the end seen below can only come from the margin.
    s.ticks = 0;
    Ball b{5, 500, 46, 46, false, false};
    zv::balls::startSpiral(s, b, 2, kWideField);
    s.running = true;
    EXPECT_NEAR(b.left, 4, 1e-4);
    auto step = zv::balls::spiralTick(s, b, 2, 36, kWideField);
    EXPECT_FALSE(step.ended);
    EXPECT_NEAR(b.left, 3, 1e-4);  // 3 pixels in is still inside
    // The radius is now 3, which would put the point at 5 - 3 = 2, on the margin. That point is
    // given up and the ball stays at 3.
    step = zv::balls::spiralTick(s, b, 2, 36, kWideField);
    EXPECT_TRUE(step.ended);
    EXPECT_TRUE(step.leftField);
    EXPECT_NEAR(b.left, 3, 1e-4);
    EXPECT_FALSE(s.running);
    EXPECT_EQ(s.ticks, 0);
}

}  // namespace
