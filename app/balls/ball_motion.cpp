/*
 * Moves one ball by plain arithmetic: a bounce step adds the speeds along the ball's heading and
 * turns it at the field's edges, a spiral step puts it on a widening circle around a fixed centre.
 * startSpiral and spiralTick both end in spiralStep, which also sets the heading a later bounce
 * goes on with. No state is held here: the caller owns the Ball and the Spiral and acts on the
 * SpiralStep it gets back.
 */
#include "balls/ball_motion.h"

#include <algorithm>
#include <cmath>

#include "zv/numbers.h"

namespace zv::balls {

namespace {

// The balls stay this far inside the field's edges.
constexpr float kEdgeTouch = 1;
// Wider than kEdgeTouch, so a ball put back at an edge no longer meets that edge's test: with the
// bottom at 300 and a height of 46 the top becomes 252, and 252 + 46 = 298 stays below 299.
constexpr float kEdgeGap = 2;
// A spiral point this close to the field's edge ends the spiral.
constexpr float kSpiralMargin = 3;
constexpr double kSpiralTickBudget = 100;
constexpr int kTurnPerSpeed = 10;
// The ball whose spiral heads up and to the left from the upper right quadrant.
constexpr int kContraryBall = 5;

// The heading a spiral leaves from where its point lies around the centre; a point on either axis
// through the centre leaves the heading as it was.
void headFromQuadrant(const Spiral& s, Ball& ball, int ballNumber) {
    const bool above = s.lastY < s.aroundY, below = s.lastY > s.aroundY;
    const bool leftOf = s.lastX < s.aroundX, rightOf = s.lastX > s.aroundX;
    if (leftOf && above) {
        ball.leftward = false;
        ball.rising = true;
    } else if (rightOf && above) {
        ball.leftward = ballNumber == kContraryBall;
        ball.rising = true;
    } else if (rightOf && below) {
        ball.leftward = true;
        ball.rising = false;
    } else if (leftOf && below) {
        ball.leftward = true;
        ball.rising = true;
    }
}

void endSpiral(Spiral& s) {
    s.running = false;
    s.ticks = 0;
}

SpiralStep spiralStep(Spiral& s, Ball& ball, int ballNumber, const Field& f) {
    const double a = radians(s.angle);
    s.lastX = s.radius * std::cos(a) + s.aroundX;
    s.lastY = s.radius * std::sin(a) + s.aroundY;
    headFromQuadrant(s, ball, ballNumber);
    const float x = static_cast<float>(s.lastX), y = static_cast<float>(s.lastY);
    // Tests the ball's left and top corner alone; its width and height play no part.
    if (x < f.left + kSpiralMargin || x > f.left + f.width - kSpiralMargin || y < f.top + kSpiralMargin ||
        y > f.top + f.height - kSpiralMargin) {
        // The ball keeps its old place here, but the heading from headFromQuadrant has already
        // changed.
        endSpiral(s);
        return {true, true};
    }
    ball.left = x;
    ball.top = y;
    return {};
}

}  // namespace

double radians(double degrees) { return degrees * 3.14159265358979 / 180; }

void bounceBall(Ball& b, const BounceSpeeds& s, const Field& f, const std::function<void()>& bounced) {
    if (b.rising) b.top = b.top - static_cast<float>(s.y) - static_cast<float>(s.upLeft);
    else b.top = b.top + static_cast<float>(s.y) + static_cast<float>(s.downRight);
    if (b.leftward) b.left = b.left - static_cast<float>(s.x) - static_cast<float>(s.upLeft);
    else b.left = b.left + static_cast<float>(s.x) + static_cast<float>(s.downRight);

    const float bottom = f.top + f.height, right = f.left + f.width;
    if (b.top + b.height >= bottom - kEdgeTouch) {
        b.top = bottom - kEdgeGap - b.height;
        bounced();
        b.rising = true;
    }
    if (b.left + b.width >= right - kEdgeTouch) {
        b.left = right - kEdgeGap - b.width;
        bounced();
        b.leftward = true;
    }
    if (b.top <= f.top + kEdgeTouch) {
        b.top = f.top + kEdgeGap;
        bounced();
        b.rising = false;
    }
    if (b.left <= f.left + kEdgeTouch) {
        b.left = f.left + kEdgeGap;
        bounced();
        b.leftward = false;
    }
}

SpiralStep startSpiral(Spiral& s, Ball& ball, int ballNumber, const Field& field) {
    s.aroundX = zv::nearest16(ball.left);
    s.aroundY = zv::nearest16(ball.top);
    s.radius = 1;
    return spiralStep(s, ball, ballNumber, field);
}

SpiralStep spiralTick(Spiral& s, Ball& ball, int ballNumber, int speedX, const Field& field) {
    s.ticks += 1;
    bool spent = false;
    // A real-number division: at speedX 7 the limit is 14.28, so a count of 15 is the first to end
    // the spiral. The step below still runs, because endSpiral leaves angle, centre and radius
    // alone.
    if (s.ticks > kSpiralTickBudget / speedX) {
        endSpiral(s);
        spent = true;
    }
    s.angle += static_cast<int16_t>(speedX * kTurnPerSpeed);
    s.radius = static_cast<int16_t>(s.radius + 1);
    SpiralStep step = spiralStep(s, ball, ballNumber, field);
    step.ended = step.ended || spent;
    return step;
}

}  // namespace zv::balls
