/*
 * Moves each ball by a pull toward its goal, until it arrives, plus pushes from its neighbours.
 * startSwarm must run first: it sets the goals, and the weights without which nothing pushes.
 * swarmStep then checks each ball's arrival, perhaps picks it a new goal, and hands it to
 * moveSwarmBall, which steers by directionAngle. SwarmPacer stands apart and tells the caller
 * whether a step is due.
 */
#include "balls/swarm.h"

#include <algorithm>
#include <cmath>

namespace zv::balls {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int64_t kArrivalBandUnits = 4 * 10000;
constexpr double kPull = 2;
constexpr int64_t kLargestStepUnits = 2 * 10000;
constexpr float kPushRange = 50;
constexpr float kPushStrength = 2;
constexpr double kWeight = 7;
constexpr double kLeaderStays = 0.996;
constexpr double kFollowerStays = 0.99;
constexpr uint32_t kStepSpacingMs = 10;

// Being near on one axis is enough: a ball at x 100 with goalX 103 has arrived whatever its y.
bool arrived(const SwarmMember& b) {
    const int64_t tx = int64_t{b.goalX} * 10000, ty = int64_t{b.goalY} * 10000;
    const int64_t x = b.x.units(), y = b.y.units();
    return (x - kArrivalBandUnits < tx && tx < x + kArrivalBandUnits) ||
           (y - kArrivalBandUnits < ty && ty < y + kArrivalBandUnits);
}

void randomTarget(SwarmMember& b, const Field& f, const Random& random) {
    b.goalX = wholePixel((f.width + 1.0) * random() + f.left);
    b.goalY = wholePixel((f.height + 1.0) * random() + f.top);
}

// A follower that took a new target goes for the leader instead, unless a die says otherwise.
bool goesForLeader(const SwarmOptions& o, const Random& random) {
    // Without tribe the roll stays 0 and followLeader alone decides. A draw of 0.4 rolls 1 on two
    // faces, keeping the random goal, but 2 on three.
    int roll = 0;
    if (o.tribe) roll = static_cast<int>(std::floor((o.loyalty ? 3 : 2) * random() + 1));
    return o.followLeader && roll != 1;
}

Fixed4 bounded(Fixed4 v) { return Fixed4::fromUnits(std::clamp(v.units(), -kLargestStepUnits, kLargestStepUnits)); }

}  // namespace

Fixed4 Fixed4::of(double v) { return fromUnits(static_cast<int64_t>(std::nearbyint(v * 10000))); }

// Clamps before the cast, since converting an out-of-range double to int16_t is undefined.
int16_t wholePixel(double v) { return static_cast<int16_t>(std::clamp(std::nearbyint(v), -32768.0, 32767.0)); }

Fixed4 directionAngle(double x1, double y1, double x2, double y2, bool radiansWanted) {
    Fixed4 a;
    if (y1 == y2) {
        a = x1 >= x2 ? Fixed4() : Fixed4::of(kPi);
    } else {
        // atan plus a quarter turn covers 0 to pi, enough for targets below; those above need the
        // half turn added next. Straight down gives pi / 2.
        a = Fixed4::of(std::atan((x1 - x2) / (y1 - y2))) + Fixed4::of(kPi / 2);
        if (y1 > y2) a = a + Fixed4::of(kPi);
    }
    return radiansWanted ? a : Fixed4::of(a.value() / kPi * 180);
}

void startSwarm(SwarmMembers& balls, const Field& f, float windowWidth, float windowHeight, const Random& random) {
    SwarmMember& leader = balls[0];
    leader.goalX = wholePixel(windowWidth / 2.0);
    leader.goalY = wholePixel(windowHeight / 2.0);
    leader.weight = Fixed4::of(kWeight);
    for (int i = 1; i < kBallCount; ++i) {
        SwarmMember& b = balls[i];
        const double x = std::floor(random() * f.width + f.left);
        const double y = std::floor(random() * f.height + f.top);
        b.x = Fixed4::of(x);
        b.y = Fixed4::of(y);
        b.goalX = wholePixel(x);
        b.goalY = wholePixel(y);
        b.weight = Fixed4::of(kWeight);
    }
}

void swarmStep(SwarmMembers& balls, const SwarmOptions& o, const Field& f, const Random& random) {
    for (int i = 0; i < kBallCount; ++i) {
        SwarmMember& b = balls[i];
        b.arrived = false;
        if (arrived(b)) {
            if (i == 0) {
                // With chance 0.001 a resting leader moves on when the draw exceeds 0.995, about
                // once in 200 steps.
                if (random() > kLeaderStays - o.chance) randomTarget(b, f, random);
            } else if (random() > kFollowerStays - o.chance) {
                randomTarget(b, f, random);
                if (goesForLeader(o, random)) {
                    b.goalX = wholePixel(balls[0].x.value());
                    b.goalY = wholePixel(balls[0].y.value());
                }
            }
            // Set even when a new goal was just picked, so the pull toward it waits for a later
            // step.
            b.arrived = true;
        }
        moveSwarmBall(balls, i);
    }
}

void moveSwarmBall(SwarmMembers& balls, int index) {
    SwarmMember& own = balls[index];
    Fixed4 dx, dy;
    if (!own.arrived) {
        const double a = directionAngle(own.x.value(), own.y.value(), own.goalX, own.goalY).value();
        dx = Fixed4::of(-kPull * std::cos(a));
        dy = Fixed4::of(kPull * std::sin(a));
    }
    for (int j = 0; j < kBallCount; ++j) {
        if (j == index) continue;
        const SwarmMember& other = balls[j];
        const double ex = (own.x - other.x).value(), ey = (own.y - other.y).value();
        const float d = static_cast<float>(std::sqrt(ex * ex + ey * ey));
        if (d >= kPushRange) continue;
        const double a = directionAngle(own.x.value(), own.y.value(), other.x.value(), other.y.value()).value();
        const float weights = static_cast<float>(own.weight.value() * other.weight.value());
        // Two started balls give 98 / d^3: about 0.1 pixel at distance 10, but 3.6 at distance 3,
        // which bounded cuts to 2 along an axis. Coinciding balls get no push, as d would divide
        // by zero.
        const float push = d > 0 ? kPushStrength * weights / (d * d * d) : 0.0f;
        dx = dx + Fixed4::of(push * std::cos(a));
        dy = dy - Fixed4::of(push * std::sin(a));
    }
    own.x = own.x + bounded(dx);
    own.y = own.y + bounded(dy);
}

bool SwarmPacer::due(uint32_t nowMs) {
    // Unsigned subtraction survives the wrap: from 4294967290 to 5 is 11 ms, so due. A refused
    // tick leaves lastMs_ alone, so short ticks add up.
    if (static_cast<uint32_t>(nowMs - lastMs_) <= kStepSpacingMs) return false;
    lastMs_ = nowMs;
    return true;
}

}  // namespace zv::balls
