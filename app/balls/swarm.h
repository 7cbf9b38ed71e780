// The balls' swarm: the lead ball (ball 1) flies to a target, rests there and now and then picks
// a new one; the followers fly to targets of their own or to the leader, and balls closer than 50
// pixels push one another apart. Plain functions over the swarm's records and the field; places
// are kept to four decimals (Fixed4) so a run repeats exactly.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "balls/ball_motion.h"

namespace zv::balls {

// A signed count of ten-thousandths: made from a double by rounding to four decimals, halves to
// even; sums and differences are exact.
class Fixed4 {
public:
    constexpr Fixed4() = default;
    static Fixed4 of(double v);
    static constexpr Fixed4 fromUnits(int64_t units) {
        Fixed4 f;
        f.units_ = units;
        return f;
    }
    int64_t units() const { return units_; }
    double value() const { return static_cast<double>(units_) / 10000; }
    friend Fixed4 operator+(Fixed4 a, Fixed4 b) { return fromUnits(a.units_ + b.units_); }
    friend Fixed4 operator-(Fixed4 a, Fixed4 b) { return fromUnits(a.units_ - b.units_); }
    friend bool operator==(Fixed4 a, Fixed4 b) { return a.units_ == b.units_; }

private:
    int64_t units_ = 0;
};

struct SwarmMember {
    Fixed4 x, y;  // left and top edges
    int16_t goalX = 0, goalY = 0;
    Fixed4 weight;  // in the push between balls; 0 until the swarm starts
    bool arrived = false;  // this step: no pull toward the target
};

using SwarmMembers = std::array<SwarmMember, kBallCount>;  // [0] leads

struct SwarmOptions {
    double chance = 0.001;  // added to the chances of a new target
    bool followLeader = false;
    bool tribe = false;    // a follower keeps its random target on a die's 1
    bool loyalty = false;  // the die has three faces instead of two
};

using Random = std::function<double()>;  // uniform in [0, 1)

// The direction from point 1 toward point 2 as the angle a for which (-cos a, sin a) points there,
// from 0 to 2 pi, in radians or (radiansWanted false) degrees, to four decimals.
Fixed4 directionAngle(double x1, double y1, double x2, double y2, bool radiansWanted = true);

// Starts the swarm: the leader aims at the window's middle from where it stands; each follower
// stands at a random whole pixel of the field, arrived at its own place.
void startSwarm(SwarmMembers& balls, const Field& field, float windowWidth, float windowHeight, const Random& random);

// One step of every ball, leader first; each ball moves before the next is looked at.
void swarmStep(SwarmMembers& balls, const SwarmOptions& options, const Field& field, const Random& random);

// Moves one ball: a pull of 2 pixels toward its target (unless it arrived) and the pushes of the
// balls near it, at most 2 pixels on each axis.
void moveSwarmBall(SwarmMembers& balls, int index);

// A whole 16-bit pixel, halves to even.
int16_t wholePixel(double v);

// The swarm steps at most once in 10 ms of the steady millisecond clock (a 32-bit count that may
// wrap): a tick that comes sooner is skipped.
class SwarmPacer {
public:
    bool due(uint32_t nowMs);

private:
    uint32_t lastMs_ = 0;
};

}  // namespace zv::balls
