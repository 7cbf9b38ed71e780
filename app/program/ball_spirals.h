// The magic balls as the scene heartbeat sees them. The heartbeat decides when a ball spirals and
// the balls move themselves, so both hold this one interface and the number of balls from here.
#pragma once

#include <QPointF>

namespace zv {

inline constexpr int kBallCount = 5;

// Balls count from 1.
class BallSpirals {
public:
    virtual ~BallSpirals() = default;
    // The balls are on and spiral at random in their bounce mode.
    virtual bool randomSpiralsOn() = 0;
    // Balls in use, 1 to 5.
    virtual int ballCount() = 0;
    // The swarm runs: no ball starts a spiral then.
    virtual bool swarming() = 0;
    virtual bool spiralling(int ball) = 0;
    // Main-window pixels of the ball's left and top edges.
    virtual QPointF ballPlace(int ball) = 0;
    // Starts the ball's spiral around where it stands and marks it spiralling, so the bounce
    // leaves it alone until the spiral ends.
    virtual void startSpiral(int ball) = 0;
};

}  // namespace zv
