// Building blocks of the generated models: a group of vertices and triangles made from parametric
// grids, with smooth normals, turned into a mesh of the .X writer. Coordinates are the program's
// world (left-handed, y up); a triangle's front is the side from which its corners run clockwise.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "3d/xfile/xfile_writer.h"

namespace zv::head_art {

using Vec3 = zv::xfile::Vec3;

inline constexpr float kPi = 3.14159265358979f;

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalized(Vec3 a) {
    float l = length(a);
    return l > 0 ? a * (1 / l) : Vec3{0, 0, -1};
}

float smoothstep(float edge0, float edge1, float x);
float gaussian(float d, float width);  // exp(-(d / width)^2)

using Triangle = std::array<uint32_t, 3>;

struct Group {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<std::array<float, 2>> uvs;
    std::vector<Triangle> triangles;
};

// A grid of rows x columns vertices from `at(row, column)`; each cell becomes two triangles whose
// front faces the side `outward(point)` points to. Returns the index of the first vertex.
struct GridSpec {
    int rows = 2;
    int columns = 2;
    std::function<Vec3(int row, int column)> at;
    std::function<std::array<float, 2>(int row, int column)> uv;
    std::function<Vec3(Vec3 point)> outward;
    bool doubleSided = false;  // a second copy of the vertices faces the other way
};
uint32_t addGrid(Group& group, const GridSpec& spec);

// Appends the triangle (a, b, c) facing `outward`.
void addTriangle(Group& group, uint32_t a, uint32_t b, uint32_t c, Vec3 outward);

// Smooth normals: the areas of the triangles round a vertex, shared between vertices at the same
// place (seams), so that cuts in the texture do not show in the light.
std::vector<Vec3> smoothNormals(const std::vector<Vec3>& positions, const std::vector<Triangle>& triangles);

// Where the face views' one light stands, seen from the head (above and in front of it).
inline const Vec3 kTowardsViewLight{0, 0.5547f, -0.8321f};

struct Look {
    float specular = 0;
    float power = 0;
    float emissive = 0;
    float diffuse = 1;
    // How far the normals lean towards the view's light (0: as the shape has them). The flat-painted
    // look of the 2D character wants soft shading: parts turned away from the light (under the chin,
    // the hair's sides) must not go dark.
    float soften = 0;
};
// The group as a mesh of the writer, with a grey-to-white material (the textures give the colour).
// The normals are those of `litAs` when given (the same vertices in another shape).
zv::xfile::Mesh toMesh(const Group& group, const std::vector<Vec3>& positions, const Look& look,
                       const std::vector<Vec3>* litAs = nullptr);

// `n` values from `from` to `to` (both included), closer together where `density` is higher.
std::vector<float> warpedSamples(int n, float from, float to, const std::function<float(float)>& density);

}  // namespace zv::head_art
