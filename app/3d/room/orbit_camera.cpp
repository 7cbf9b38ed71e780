/*
 * Holds an orbit pose as target, distance and angles, and works out the camera's position and axes
 * from them. Each setter that alters the pose ends in computePosition, so position and axes always
 * match the angles, but the engine camera moves only when frameUpdate is called. The two set-up
 * paths, initialize and retarget, first write the defaults, then copy them into the live pose and
 * send it. The forward axis points from the target to the camera, which decides the sign of moves
 * along it.
 */
#include "3d/room/orbit_camera.h"

#include <cmath>
#include <utility>

namespace zv::room {
namespace {

constexpr double kPi = 3.14159265;
double radians(double degrees) { return degrees * kPi / 180.0; }

// One step each way, no loop: 600 reads back 240.
float wrapped(float degrees) {
    if (degrees < -180) degrees += 360;
    if (degrees > 180) degrees -= 360;
    return degrees;
}

Vec3 plus(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 times(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float distanceBetween(const Vec3& a, const Vec3& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

}  // namespace

OrbitCamera::OrbitCamera(three_d::Engine3D& engine, const three_d::ViewportId& viewport)
    : engine_(engine), viewport_(viewport) {
    // The frustum belongs to the viewport, so a change of viewport needs applyLens again.
    applyLens();
}

void OrbitCamera::applyLens() { engine_.setViewFrustum(viewport_, 30, kCameraFarDistance, 1); }

void OrbitCamera::initialize() {
    defaultDistance_ = 500;
    defaultTarget_ = {0, 103, -800};
    defaultAngles_ = {90, -19, 0};
    distanceMin_ = 1;
    distanceMax_ = 3000;
    defaultLength_ = 10;
    lengthMin_ = 1;
    lengthMax_ = 1000;
    // The floor and the swaps change nothing with the numbers above. They keep the clamps in the
    // setters meaningful if those numbers are edited: a positive distance, and a minimum not above
    // the maximum.
    for (float* limit : {&distanceMin_, &distanceMax_, &lengthMin_, &lengthMax_})
        if (*limit < 0.001f) *limit = 0.001f;
    if (distanceMin_ > distanceMax_) std::swap(distanceMin_, distanceMax_);
    if (lengthMin_ > lengthMax_) std::swap(lengthMin_, lengthMax_);
    resetCamera();
    resetTarget();
    frameUpdate();
    // Set last: until here the pose getters answer zero, and setDrawOn and setLength do nothing.
    isInit_ = true;
}

void OrbitCamera::retarget(const TargetPoint& target, float distanceMax) {
    const Vec3 p = target ? target().value_or(Vec3{}) : Vec3{};
    // Measured from the engine camera, not from position_, because other code may have moved it.
    // The negated test below also replaces a distance that is not a number.
    defaultDistance_ = distanceBetween(engine_.cameraPosition(viewport_), p);
    // Kept, a distance beyond the sky would stay so for good, since each re-target measures it
    // again from where the last one put the camera: a target moved far away and back, and the view
    // would show no sky ever after.
    if (!(defaultDistance_ <= kWidestOrbit)) defaultDistance_ = distanceMax;
    defaultTarget_ = p;
    const Vec3 r = engine_.cameraRotation(viewport_);
    // Converts the engine's rotation to orbit angles: a yaw of 0 and a pitch of 19 downwards give
    // theta 90 and phi -19, the angles initialize() starts with. The camera is then set back from
    // the new target along this line of sight.
    defaultAngles_ = {r.y + 90, -r.x, -r.z};
    distanceMin_ = 1;
    distanceMax_ = distanceMax;
    defaultLength_ = 0;
    lengthMin_ = 1;
    lengthMax_ = 1000;
    resetCamera();
    resetTarget();
    frameUpdate();
}

void OrbitCamera::frameUpdate() {
    engine_.setCameraPosition(viewport_, position_);
    engine_.setCameraLookAt(viewport_, target_);
}

void OrbitCamera::moveCamera(const Vec3& m) {
    // The axes are those of the last computePosition. A positive x moves the target towards the
    // camera's side, and since distance and angles stay, the camera shifts by the same amount.
    const Vec3 d = plus(plus(times(forward_, m.x), times(vertical_, m.y)), times(lateral_, m.z));
    target_ = plus(target_, d);
    computePosition();
}

void OrbitCamera::resetCamera() {
    // Taken without clamping: a measured distance above distanceMax_ stands until the next
    // setDistance.
    distance_ = defaultDistance_;
    target_ = defaultTarget_;
    theta_ = defaultAngles_.x;
    phi_ = defaultAngles_.y;
    rho_ = defaultAngles_.z;
    computePosition();
}

// Restores only the draw flag and the length; the target point itself is put back by resetCamera.
void OrbitCamera::resetTarget() {
    draw_ = true;
    length_ = defaultLength_;
}

void OrbitCamera::setDistance(float distance) {
    distance_ = distance;
    if (distance_ < distanceMin_) distance_ = distanceMin_;
    if (distance_ > distanceMax_) distance_ = distanceMax_;
    computePosition();
}

void OrbitCamera::setTarget(const Vec3& target) {
    target_ = target;
    computePosition();
}

void OrbitCamera::setAngles(const Vec3& angles) {
    theta_ = angles.x;
    phi_ = angles.y;
    rho_ = angles.z;
    computePosition();
}

void OrbitCamera::setTheta(float degrees) {
    theta_ = degrees;
    computePosition();
}

void OrbitCamera::setPhi(float degrees) {
    phi_ = degrees;
    computePosition();
}

void OrbitCamera::setRho(float degrees) {
    rho_ = degrees;
    computePosition();
}

void OrbitCamera::setDrawOn(bool on) {
    if (isInit_) draw_ = on;
}

void OrbitCamera::setLength(float length) {
    if (!isInit_) return;
    length_ = length;
    if (length_ < lengthMin_) length_ = lengthMin_;
    if (length_ > lengthMax_) length_ = lengthMax_;
}

void OrbitCamera::computePosition() {
    theta_ = wrapped(theta_);
    // Stops short of the poles, where the line of sight would be vertical and its heading lost.
    if (phi_ < -89.9f) phi_ = -89.9f;
    if (phi_ > 89.9f) phi_ = 89.9f;
    rho_ = wrapped(rho_);
    const double t = radians(-theta_), f = radians(-phi_);
    forward_ = {static_cast<float>(std::cos(t) * std::cos(f)), static_cast<float>(std::sin(f)),
                static_cast<float>(std::sin(t) * std::cos(f))};
    // The first pose, theta 90, phi -19 and distance 500 round (0, 103, -800), has a forward axis
    // of about (0, 0.33, -0.95) and puts the camera near (0, 266, -1273), above the target and
    // looking down.
    position_ = plus(target_, times(forward_, distance_));
    // Depends on theta alone, so the lateral axis stays level and at right angles to the forward
    // axis. At theta 90 it is (1, 0, 0), and the cross product below then points upwards.
    const double a = radians(wrapped(90 - theta_));
    lateral_ = {static_cast<float>(std::cos(a)), 0, static_cast<float>(std::sin(a))};
    vertical_ = cross(lateral_, forward_);
}

}  // namespace zv::room
