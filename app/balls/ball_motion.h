// The bounce and the spirals of the magic balls as plain functions of a ball's place, size and
// heading and of the field (the scene picture), so they run and are tested without a window.
// Places are the main window's pixels, kept in single precision: a ball's left and top edges.
#pragma once

#include <cstdint>
#include <functional>

#include "program/ball_spirals.h"

namespace zv::balls {

// The scene picture the balls play over: its place on the main window and its inner size.
struct Field {
    float left = 0, top = 0, width = 0, height = 0;
};

// Where a ball is heading: up or down, left or right.
struct Heading {
    bool rising = false;
    bool leftward = false;
};

// One ball as the motion sees it. The heading survives every step and every change of mode; each
// ball first heads down and to the right.
struct Ball {
    float left = 0, top = 0;
    float width = 46, height = 46;
    bool rising = false;
    bool leftward = false;
};

struct BounceSpeeds {
    int x = 1, y = 1;
    int upLeft = 1;     // added to every step up or left
    int downRight = 1;  // added to every step down or right
};

// One step of one ball along its heading, then off any edge it reached: bottom, right, top, left,
// each test seeing the place the earlier ones left. `bounced` runs once per edge met.
void bounceBall(Ball& ball, const BounceSpeeds& speeds, const Field& field, const std::function<void()>& bounced);

// A ball's spiral, kept between spirals: the angle runs on from one spiral to the next.
struct Spiral {
    int16_t aroundX = 0, aroundY = 0;
    int16_t radius = 0;
    double angle = 0;  // degrees
    double lastX = 0, lastY = 0;
    bool running = false;  // the bounce leaves the ball alone while it runs
    int ticks = 1;         // the first spiral after start counts from 1, the later ones from 0
};

// What a spiral tick or its start came to.
struct SpiralStep {
    bool ended = false;        // the spiral is over (its ticks are used up or it left the field)
    bool leftField = false;    // it ended by reaching the field's edge: the ball did not move
};

// Centres the spiral on the ball's place, radius 1, and takes the first step. It does not mark the
// spiral running: the caller does, after this returns.
SpiralStep startSpiral(Spiral& spiral, Ball& ball, int ballNumber, const Field& field);

// One tick of a running spiral: turns by speedX x 10 degrees and widens by one pixel. A spiral
// lasts while its tick count stays within 100 / speedX; the last tick still moves the ball.
SpiralStep spiralTick(Spiral& spiral, Ball& ball, int ballNumber, int speedX, const Field& field);

// Degrees to radians with the constant the motion has always used.
double radians(double degrees);

}  // namespace zv::balls
