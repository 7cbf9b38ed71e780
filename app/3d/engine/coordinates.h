// The one mapping between the program's world (left-handed, y up, degrees; levels, models and
// cameras are stored that way) and the right-handed world the renderer draws in: z is negated
// and rotations are mirrored with it. Angles are applied as roll (z) first, then pitch (x), then
// yaw (y), each turning as the left-hand rule says in the program's world.
#pragma once

#include "3d/engine/engine3d.h"

namespace zv::three_d {

struct Quaternion {
    double w = 1;
    double x = 0;
    double y = 0;
    double z = 0;
};

Quaternion operator*(const Quaternion& a, const Quaternion& b);
Quaternion conjugate(const Quaternion& q);
// Turns v by q, both in the same handedness.
Vec3 rotate(const Quaternion& q, const Vec3& v);

// In the program's world.
Quaternion orientationFromDegrees(const Vec3& degrees);
Vec3 degreesFromOrientation(const Quaternion& q);

// Program's world to the renderer's and back.
Vec3 toRendererPosition(const Vec3& p);
Vec3 fromRendererPosition(const Vec3& p);
Quaternion toRendererOrientation(const Vec3& degrees);
Vec3 degreesFromRendererOrientation(const Quaternion& q);

}  // namespace zv::three_d
