// Small vector and rotation maths for the avatar generator, in the models' own space (the
// program's world: left-handed, y up; an avatar faces -z, its left is +x).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace avatar_art {

inline constexpr float kPi = 3.14159265358979f;
inline float radians(float degrees) { return degrees * kPi / 180.0f; }

struct V3 {
    float x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator-(V3 a) { return {-a.x, -a.y, -a.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline V3 operator*(float s, V3 a) { return a * s; }
inline V3& operator+=(V3& a, V3 b) { return a = a + b; }
inline float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(V3 a) { return std::sqrt(dot(a, a)); }
inline V3 normalized(V3 a) {
    float l = length(a);
    return l > 1e-8f ? a * (1.0f / l) : V3{0, 1, 0};
}
inline V3 lerp(V3 a, V3 b, float t) { return a + (b - a) * t; }
inline V3 mirrorX(V3 a) { return {-a.x, a.y, a.z}; }

inline float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
inline float smoothstep(float edge0, float edge1, float x) {
    float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}
// 1 inside `inner`, falling smoothly to 0 at `outer` (distances).
inline float falloff(float distance, float inner, float outer) { return 1.0f - smoothstep(inner, outer, distance); }
inline float gaussian(float d2, float sigma) { return std::exp(-d2 / (2 * sigma * sigma)); }

// Rotations act on column vectors: v' = q v q*. Angles follow the right-hand rule of the numbers
// (in the left-handed world that looks like the left-hand rule, as the program's angles do).
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;
};
inline Quat operator*(Quat a, Quat b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}
inline Quat axisAngle(V3 axis, float degrees) {
    V3 n = normalized(axis);
    float h = radians(degrees) / 2;
    float s = std::sin(h);
    return {std::cos(h), n.x * s, n.y * s, n.z * s};
}
inline V3 rotate(Quat q, V3 v) {
    V3 u{q.x, q.y, q.z};
    V3 t = 2.0f * cross(u, v);
    return v + q.w * t + cross(u, t);
}
// Turns about x (pitch), y (yaw) and z (roll), applied roll first, then pitch, then yaw.
inline Quat euler(V3 degrees) {
    return axisAngle({0, 1, 0}, degrees.y) * axisAngle({1, 0, 0}, degrees.x) * axisAngle({0, 0, 1}, degrees.z);
}

}  // namespace avatar_art
