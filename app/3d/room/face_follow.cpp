/*
 * Turns the camera's place and the flags in the room state into a neck rotation and face morph
 * weights for the companion. The head and eyes are worked out afresh from the camera's bearing at
 * each call. The smile and brow keep a weight from 0 to 1000 in the state, moved by 2 for each
 * millisecond of frame time, so a full ramp takes half a second at any frame rate. When a ramp has
 * come down it clears its own flags, which lets the timers in AvatarBehaviour start it again.
 */
#include "3d/room/face_follow.h"

#include <cmath>

namespace zv::room {
namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// Pitch (positive looking down) and yaw (0 along +z, positive towards +x) from `from` to `to`,
// as the engine turns an object that looks at a point.
Vec3 lookAngles(const Vec3& from, const Vec3& to) {
    const double dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    const double horizontal = std::sqrt(dx * dx + dz * dz);
    // Two equal points have no direction between them, so the answer is zero angles. A point
    // straight above or below still gets its pitch of 90 degrees.
    if (horizontal == 0 && dy == 0) return {};
    return {static_cast<float>(std::atan2(-dy, horizontal) * kDegreesPerRadian),
            static_cast<float>(std::atan2(dx, dz) * kDegreesPerRadian), 0};
}

}  // namespace

float normalisedDegrees(float degrees) {
    // For example -30 becomes 330, while 360 stays 360.
    if (degrees < 0) degrees += 360;
    if (degrees > 360) degrees -= 360;
    return degrees;
}

NeckTurn neckTurnFor(float d, float pitch) {
    NeckTurn turn;
    // The look-right weight climbs from 0 at 40 degrees to 1 at 60, then fades slowly to 0 at 180:
    // 50 gives 0.5 and 120 gives about 0.5. The left side mirrors this. At exactly 60, 180 or 300
    // no morph is chosen and the eyes keep their last weight.
    if (d > 40 && d < 60) turn.eyeMorph = {{"CharALookRight", (d - 40) * 0.05f}};
    else if (d > 60 && d < 180) turn.eyeMorph = {{"CharALookRight", (180 - d) * 0.00833f}};
    else if (d > 180 && d < 300) turn.eyeMorph = {{"CharALookLeft", (d - 180) * 0.00833f}};
    else if (d > 300 && d < 320) turn.eyeMorph = {{"CharALookLeft", (320 - d) * 0.05f}};
    // Within 40 degrees of the front the head follows the camera less 5, so 20 gives 15. Farther
    // round it turns back towards the middle: 40 gives 43.5, 180 gives about 0 and 320 gives -44.
    const float first = (d < 40 || d > 320) ? d - 5 : 56 - d / 3.2f;
    turn.neckDegrees = {first, pitch + 10, 0};
    return turn;
}

void FaceFollow::setRotateNeck(three_d::ObjectId skeleton, three_d::ObjectId body) {
    Vec3 neck = engine_.bonePosition(skeleton, kNeckBone);
    neck.y += 10;
    const Vec3 look = lookAngles(neck, engine_.cameraPosition(viewport_));
    // With the 10 that neckTurnFor adds and the change of sign at the bone, a level camera gives
    // -15, then -5, and at last a tilt of 5 downwards.
    const float pitch = std::nearbyint(-look.x - 15);
    const float facing = normalisedDegrees(engine_.rotation(skeleton).y - 180);
    // The difference may be negative, hence the outer call: a camera at 10 seen from a facing of
    // 350 gives -340, which becomes 20.
    const float bearing = normalisedDegrees(normalisedDegrees(look.y) - facing);
    const NeckTurn turn = neckTurnFor(bearing, pitch);
    if (turn.eyeMorph) engine_.setMorphWeight(body, turn.eyeMorph->first, turn.eyeMorph->second);
    const std::string& posture = state_.companionPosture;
    // The eyes have already been moved by now; in other postures only the neck is left to the
    // animation.
    if (posture != kStandingIdling && posture != kWalking && posture != kStandingTalking) return;
    // The first angle turns the head about the vertical, the second tilts it; the engine's
    // bones take pitch (positive looking down) first and yaw second.
    engine_.setBoneRotation(skeleton, kNeckBone, {-turn.neckDegrees.y, turn.neckDegrees.x, turn.neckDegrees.z});
}

void FaceFollow::setSmile(three_d::ObjectId body) {
    const float t = frameTime();
    SmileRamp& smile = state_.smile;
    // Lowering takes over as soon as it is set, so the two ramps never work against each other in
    // one frame.
    if (smile.active && !smile.lowering) {
        smile.weight += 2 * t;
        if (smile.weight > 1000) {
            smile.weight = 1000;
            smile.full = true;
        } else {
            engine_.setMorphWeight(body, "CharASmile", smile.weight / 1000);
        }
    }
    if (smile.lowering) {
        smile.weight -= 2 * t;
        if (smile.weight < 0) {
            // Puts the whole ramp back to its defaults, flags included, so a later expression tick
            // can start a new smile.
            smile = {};
        } else {
            engine_.setMorphWeight(body, "CharASmile", smile.weight / 1000);
        }
    }
}

void FaceFollow::setRightBrow(three_d::ObjectId body) {
    const float t = frameTime();
    BrowIdle& brow = state_.brow;
    if (brow.raising && !brow.lowering) {
        const double weight = std::nearbyint(brow.weight + 2.0 * t);
        // Tested while still a double: after a very long frame the sum could be too large for the
        // int16_t it is stored in.
        if (weight > 1000) {
            brow.weight = 1000;
            brow.up = true;
        } else {
            brow.weight = static_cast<int16_t>(weight);
            engine_.setMorphWeight(body, "CharARightBrow", brow.weight / 1000.0f);
        }
    }
    if (brow.lowering) {
        const double weight = std::nearbyint(brow.weight - 2.0 * t);
        if (weight <= 0) {
            brow.weight = 0;
            brow.heldSeconds = 0;
            // With counting off, the activity tick does nothing until other code sets it again.
            brow.counting = brow.raising = brow.up = brow.lowering = false;
        } else {
            brow.weight = static_cast<int16_t>(weight);
            engine_.setMorphWeight(body, "CharARightBrow", brow.weight / 1000.0f);
        }
    }
}

}  // namespace zv::room
