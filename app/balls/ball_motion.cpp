#include "balls/ball_motion.h"

#include <algorithm>
#include <cmath>

namespace zv::balls {

namespace {

// The balls stay this far inside the field's edges.
constexpr float kEdgeTouch = 1;
constexpr float kEdgeGap = 2;
// A spiral point this close to the field's edge ends the spiral.
constexpr float kSpiralMargin = 3;
constexpr double kSpiralTickBudget = 100;
constexpr int kTurnPerSpeed = 10;
// The ball whose spiral heads up and to the left from the upper right quadrant.
constexpr int kContraryBall = 5;

int16_t nearest16(double v) {
    const double r = std::nearbyint(v);  // halves to even in the default rounding mode
    return static_cast<int16_t>(std::clamp(r, -32768.0, 32767.0));
}

// The heading a spiral leaves from where its point lies around the centre; a point on either axis
// through the centre leaves the heading as it was.
void headFromQuadrant(const Spiral& s, Ball& ball, int ballNumber) {
    const bool above = s.pointY < s.centreY, below = s.pointY > s.centreY;
    const bool leftOf = s.pointX < s.centreX, rightOf = s.pointX > s.centreX;
    if (leftOf && above) {
        ball.leftward = false;
        ball.up = true;
    } else if (rightOf && above) {
        ball.leftward = ballNumber == kContraryBall;
        ball.up = true;
    } else if (rightOf && below) {
        ball.leftward = true;
        ball.up = false;
    } else if (leftOf && below) {
        ball.leftward = true;
        ball.up = true;
    }
}

void endSpiral(Spiral& s) {
    s.running = false;
    s.ticks = 0;
}

SpiralStep spiralStep(Spiral& s, Ball& ball, int ballNumber, const Field& f) {
    const double a = radians(s.angle);
    s.pointX = s.radius * std::cos(a) + s.centreX;
    s.pointY = s.radius * std::sin(a) + s.centreY;
    headFromQuadrant(s, ball, ballNumber);
    const float x = static_cast<float>(s.pointX), y = static_cast<float>(s.pointY);
    if (x < f.left + kSpiralMargin || x > f.left + f.width - kSpiralMargin || y < f.top + kSpiralMargin ||
        y > f.top + f.height - kSpiralMargin) {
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
    if (b.up) b.top = b.top - static_cast<float>(s.y) - static_cast<float>(s.upLeft);
    else b.top = b.top + static_cast<float>(s.y) + static_cast<float>(s.downRight);
    if (b.leftward) b.left = b.left - static_cast<float>(s.x) - static_cast<float>(s.upLeft);
    else b.left = b.left + static_cast<float>(s.x) + static_cast<float>(s.downRight);

    const float bottom = f.top + f.height, right = f.left + f.width;
    if (b.top + b.height >= bottom - kEdgeTouch) {
        b.top = bottom - kEdgeGap - b.height;
        bounced();
        b.up = true;
    }
    if (b.left + b.width >= right - kEdgeTouch) {
        b.left = right - kEdgeGap - b.width;
        bounced();
        b.leftward = true;
    }
    if (b.top <= f.top + kEdgeTouch) {
        b.top = f.top + kEdgeGap;
        bounced();
        b.up = false;
    }
    if (b.left <= f.left + kEdgeTouch) {
        b.left = f.left + kEdgeGap;
        bounced();
        b.leftward = false;
    }
}

SpiralStep startSpiral(Spiral& s, Ball& ball, int ballNumber, const Field& field) {
    s.centreX = nearest16(ball.left);
    s.centreY = nearest16(ball.top);
    s.radius = 1;
    return spiralStep(s, ball, ballNumber, field);
}

SpiralStep spiralTick(Spiral& s, Ball& ball, int ballNumber, int speedX, const Field& field) {
    s.ticks += 1;
    bool spent = false;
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
