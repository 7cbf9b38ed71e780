#include "3d/engine/coordinates.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zv::three_d {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

Quaternion aroundAxis(double ax, double ay, double az, double degrees) {
    double half = degrees * kRadiansPerDegree / 2;
    double s = std::sin(half);
    return {std::cos(half), ax * s, ay * s, az * s};
}

// The rotation as a matrix, row by row.
void toMatrix(const Quaternion& q, double m[3][3]) {
    double w = q.w, x = q.x, y = q.y, z = q.z;
    m[0][0] = 1 - 2 * (y * y + z * z);
    m[0][1] = 2 * (x * y - w * z);
    m[0][2] = 2 * (x * z + w * y);
    m[1][0] = 2 * (x * y + w * z);
    m[1][1] = 1 - 2 * (x * x + z * z);
    m[1][2] = 2 * (y * z - w * x);
    m[2][0] = 2 * (x * z - w * y);
    m[2][1] = 2 * (y * z + w * x);
    m[2][2] = 1 - 2 * (x * x + y * y);
}

// Angles of R = Ry(yaw) * Rx(pitch) * Rz(roll) as the numbers of the matrix give them.
Vec3 yawPitchRollOf(const Quaternion& q) {
    double m[3][3];
    toMatrix(q, m);
    double pitch = std::asin(std::clamp(-m[1][2], -1.0, 1.0));
    double yaw = std::atan2(m[0][2], m[2][2]);
    double roll = std::atan2(m[1][0], m[1][1]);
    if (std::abs(m[1][2]) > 0.999999) {  // straight up or down: yaw and roll turn about one axis
        roll = 0;
        yaw = std::atan2(-m[2][0], m[0][0]);
    }
    return {static_cast<float>(pitch / kRadiansPerDegree), static_cast<float>(yaw / kRadiansPerDegree),
            static_cast<float>(roll / kRadiansPerDegree)};
}

}  // namespace

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Quaternion conjugate(const Quaternion& q) { return {q.w, -q.x, -q.y, -q.z}; }

Vec3 rotate(const Quaternion& q, const Vec3& v) {
    Quaternion r = q * Quaternion{0, v.x, v.y, v.z} * conjugate(q);
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.z)};
}

// In a left-handed world the same matrix numbers turn the other way round, so the program's
// rotation uses the textbook formulas unchanged; the renderer's mirror of it negates pitch and yaw.
Quaternion orientationFromDegrees(const Vec3& d) {
    return aroundAxis(0, 1, 0, d.y) * aroundAxis(1, 0, 0, d.x) * aroundAxis(0, 0, 1, d.z);
}

Vec3 degreesFromOrientation(const Quaternion& q) { return yawPitchRollOf(q); }

Vec3 toRendererPosition(const Vec3& p) { return {p.x, p.y, -p.z}; }
Vec3 fromRendererPosition(const Vec3& p) { return {p.x, p.y, -p.z}; }

Quaternion toRendererOrientation(const Vec3& d) {
    return aroundAxis(0, 1, 0, -d.y) * aroundAxis(1, 0, 0, -d.x) * aroundAxis(0, 0, 1, d.z);
}

Vec3 degreesFromRendererOrientation(const Quaternion& q) {
    Vec3 mirrored = yawPitchRollOf(q);
    return {-mirrored.x, -mirrored.y, mirrored.z};
}

}  // namespace zv::three_d
