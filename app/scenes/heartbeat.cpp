/*
 * Turns chance into action on each tick: a winning draw switches on a timer or calls a start, and
 * other parts step the pictures. The draws are gated by the shared scene state, the visible boxes
 * and the timers already running. The misc decision comes before the main one, so it sees whether
 * the main animation was busy before this tick could start it. Sensor hits arrive separately and,
 * while the sensor is on, take the place of the random speed change.
 */
#include "scenes/heartbeat.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zv {

namespace {
// A ball spirals only with its edges this far inside the scene picture.
constexpr double kBallInset = 150;
constexpr int kSpiralChanceOutOf = 10;
constexpr double kCharacterBlinkAbove = 975;
constexpr double kUserBlinkAbove = 965;
constexpr int kSensorHitAbove = 700;
// Hits closer than this give no pace.
constexpr int kSensorShortestPeriodMs = 25;
constexpr int kSensorIntervalDivisor = 3;
constexpr int kLongestSensorPeriodMs = 32767;
}  // namespace

Heartbeat::Heartbeat(Parts parts) : p_(std::move(parts)) {}

// A whole number from 0 to 3 x rarity - 1, so callers that test for 1 win once in 3 x rarity
// draws: rarity 5 draws 0 to 14, a chance of 1 in 15. Rarity 0 draws 0 every time and so never
// wins.
int Heartbeat::roll(int rarity) { return static_cast<int>(std::floor(p_.random() * rarity * 3)); }

void Heartbeat::onTick() {
    startBallSpirals();
    if (p_.soundsOn()) p_.sounds.onHeartbeat(p_.state.sensor.on);
    changeMainAnimationSpeed();

    using speech::FaceTimer;
    if (p_.boxes.visible(SceneBox::CharacterBlink)) {
        const double b = p_.random() * 1000;
        if (!p_.faceTimers.enabled(FaceTimer::CharacterBlink) && !p_.faceTimers.enabled(FaceTimer::BrowMove) &&
            b > kCharacterBlinkAbove)
            p_.faceTimers.setEnabled(FaceTimer::CharacterBlink, true);
    }
    startMiscAnimation();
    const MainAnimationState& main = p_.state.main;
    if (main.frameCount > 0 && !p_.main.busy()) {
        if (roll(main.rarity) == 1) p_.main.start();
    }
    if (p_.boxes.visible(SceneBox::UserBlink)) {
        const double b = p_.random() * 1000;
        if (!p_.faceTimers.enabled(FaceTimer::UserBlink) && b > kUserBlinkAbove)
            p_.faceTimers.setEnabled(FaceTimer::UserBlink, true);
    }
}

void Heartbeat::startBallSpirals() {
    if (p_.balls.swarming() || !p_.balls.randomSpiralsOn()) return;
    const QRect scene = p_.boxes.place(SceneBox::Scene);
    const int count = p_.balls.ballCount();
    // Ball 1 is examined even when the count is 0.
    for (int ball = 1; ball <= kBallCount && ball <= std::max(count, 1); ++ball) {
        const QPointF at = p_.balls.ballPlace(ball);
        const bool inside = scene.left() + kBallInset < at.x() && at.x() < scene.left() + scene.width() - kBallInset &&
                            scene.top() + kBallInset < at.y() && at.y() < scene.top() + scene.height() - kBallInset;
        if (!inside) continue;
        const int r = static_cast<int>(std::floor(p_.random() * kSpiralChanceOutOf)) + 1;
        if (!p_.balls.spiralling(ball) && r == 1) p_.balls.startSpiral(ball);
    }
}

void Heartbeat::changeMainAnimationSpeed() {
    const MainAnimationState& main = p_.state.main;
    if (p_.state.sensor.on || main.speedRarity <= 0) return;
    if (roll(main.speedRarity) != 1) return;
    // A whole number drawn evenly from the least to the greatest interval.
    const int least = main.speedMinMs;
    // Both ends can be drawn: 50 to 80 ms gives a span of 31, and a random 0.5 gives floor(15.5) +
    // 50 = 65.
    const int span = main.speedMaxMs - least + 1;
    const int ms = static_cast<int>(std::floor(span * p_.random())) + least;
    p_.timers.setInterval(SceneTimer::MainPlayer, std::max(ms, 0));
}

void Heartbeat::startMiscAnimation() {
    if (!p_.boxes.visible(SceneBox::Misc)) return;
    MiscAnimationState& misc = p_.state.misc;
    // Drawn before the running check below, so an extra animation can be requested in the middle
    // of a cycle.
    if (roll(misc.extraRarity) == 1) misc.extraPending = true;
    const bool anyRunning = p_.timers.enabled(SceneTimer::MiscPlayer) || p_.timers.enabled(SceneTimer::MiscPause) ||
                            p_.main.busy();
    if (anyRunning) return;
    // The chance belongs to a scene with pauses: a rare misc animation without pauses is started
    // by no tick.
    if (misc.delaySeconds != 0) {
        // Rarity 4 draws 1 to 4, a chance of 1 in 4; rarity 0 or 1 draws 1 every time.
        const int r = static_cast<int>(std::floor(p_.random() * misc.rarity + 1));
        if (r == 1) p_.misc.start();
    }
    if (misc.rarity == 0) p_.misc.start();
}

void Heartbeat::onSensorChange(int /*index*/, int value) {
    SensorBoardState& sensor = p_.state.sensor;
    if (!sensor.on || value <= kSensorHitAbove) return;
    p_.main.start();
    // This period was measured at an earlier hit: 600 ms with a factor of 1 gives an interval of
    // 200 ms. A shorter period than the limit leaves the interval as it was.
    if (sensor.periodMs >= kSensorShortestPeriodMs) {
        const double ms = std::nearbyint(double(sensor.periodMs) / kSensorIntervalDivisor * p_.state.main.thrustSpeedFactor);
        p_.timers.setInterval(SceneTimer::MainPlayer, static_cast<int>(std::min(ms, 32767.0)));
    }
    // The pace of this hit serves the next one.
    const long long now = p_.nowMs();
    // A negative last time means no earlier hit, so the first one measures nothing. The gap is
    // capped before it is narrowed to an int.
    if (sensor.lastHitMs >= 0) sensor.periodMs = static_cast<int>(std::min<long long>(now - sensor.lastHitMs, kLongestSensorPeriodMs));
    sensor.lastHitMs = now;
    p_.sounds.playSound2ByChance();
}

}  // namespace zv
