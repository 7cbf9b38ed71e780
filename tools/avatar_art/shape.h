// Meshes under construction: groups of vertices (with the outward direction they were made with,
// a texture coordinate and a tag saying which part of the body they belong to), built from
// lofted tubes, ellipsoids and grids; then skinned by distance to bones and written as .X meshes,
// the base or a morph target (same layout, moved positions).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "geometry.h"
#include "rig.h"
#include "3d/xfile/xfile_writer.h"

namespace avatar_art {

// Which part a vertex belongs to; morph targets and garments pick vertices by it.
enum class Part {
    Torso, Neck, Head, UpperLip, LowerLip, Ear, Eye, Iris, Lid, MouthInside, TeethUpper, TeethLower,
    Arm, Hand, Nail, Leg, Foot, ToeNail, Lining, Garment, Hair, Skeleton
};

struct Vertex {
    V3 position;
    V3 outward;  // the direction the surface faces, as made
    float u = 0, v = 0;
    Part part = Part::Torso;
    int side = 0;  // +1 the avatar's left, -1 its right, 0 the middle
    float s = 0, t = 0;  // where on its grid it was made
    // A vertex copied from another shape's vertex (a lining or a garment shell): that vertex, and
    // how far out along its normal this one stands.
    int sourceGroup = -1;
    uint32_t sourceVertex = 0;
    float lift = 0;
    // Skin weights, filled by skin().
    std::vector<std::pair<int, float>> weights;
};

// A rectangle of the texture a part is laid into.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    float u(float s) const { return u0 + (u1 - u0) * s; }
    float v(float t) const { return v0 + (v1 - v0) * t; }
};

struct Group {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::array<uint32_t, 3>> triangles;
    zv::xfile::Material material;
};

// A grid of rows x columns vertices made by `at`, with its two directions of texture coordinates
// over `rect`, closed round when `wrap` (the last column meets the first, texture seam kept).
struct GridSpec {
    int rows = 2, columns = 2;
    bool wrap = false;
    UvRect rect;
    Part part = Part::Torso;
    int side = 0;
    bool inward = false;  // seen from inside (a mouth's hollow)
};
using GridPoint = std::function<void(float s, float t, V3& position, V3& outward)>;

class Shape {
public:
    Group& group(const std::string& name);  // made on first use, in order
    std::vector<Group>& groups() { return groups_; }
    const std::vector<Group>& groups() const { return groups_; }
    // s runs 0..1 along the columns, t 0..1 down the rows.
    void grid(const std::string& group, const GridSpec& spec, const GridPoint& at);
    size_t vertexCount() const;

private:
    std::vector<Group> groups_;
};

// A tube through `centres` whose rings are ellipses (half-widths along `side` and along the
// third direction), rounded shut at each end when asked.
struct Tube {
    std::vector<V3> centres;
    std::vector<float> across;  // half-width along `side`
    std::vector<float> depth;   // half-width the other way
    V3 side{1, 0, 0};
    int segments = 16;
    bool capStart = true, capEnd = true;
    float squareness = 2.0f;  // 2: ellipse; higher: boxier
};
void addTube(Shape& shape, const std::string& group, const Tube& tube, const GridSpec& spec);

// The turn that takes direction a onto direction b.
Quat turnFromTo(V3 a, V3 b);

// Points along a polyline with a value at each, each stretch cut into `pieces`.
void resample(std::vector<V3>& points, std::vector<float>& values, int pieces);

// An ellipsoid turned by `turn`, param by latitude (rows, from its +y pole) and longitude.
void addEllipsoid(Shape& shape, const std::string& group, V3 centre, V3 radii, Quat turn, const GridSpec& spec,
                  float latitudeFrom = 0, float latitudeTo = 1);

// Skin weights by distance to the segments of the candidate bones: the nearest three, each by an
// inverse power of its distance, summing to 1.
void skin(Group& group, const Rig& rig, const std::vector<std::string>& bones, float sharpness = 4.0f);
void skinWhere(Group& group, const Rig& rig, const std::function<bool(const Vertex&)>& which,
               const std::vector<std::string>& bones, float sharpness = 4.0f);

// Normals of a group's surface (moved by `move` when given), shared by vertices on one place.
std::vector<V3> smoothNormals(const Group& group, const std::vector<V3>& positions);
std::vector<V3> positionsOf(const Group& group);

// A shell over the vertices of `from` that `which` picks: each stands `lift` out along the normal
// of its source vertex and keeps its skin weights; triangles whose three corners are picked.
void addShell(Shape& shape, const std::string& group, const Shape& from, int fromGroup,
              const std::function<bool(const Vertex&)>& which, const std::function<float(const Vertex&)>& lift,
              Part part, const UvRect& rect);

// The .X meshes of a shape, with `move` applied to every vertex (a morph target), normals
// recomputed from the moved surface and triangles facing outward.
using Move = std::function<V3(const Vertex&)>;
std::vector<zv::xfile::Mesh> toMeshes(const Shape& shape, const Rig& rig, const Move& move = {});

// A document holding the rig's frames and the shape's meshes in a frame of their own.
zv::xfile::Document skinnedDocument(const Shape& shape, const Rig& rig, const Move& move = {});
// A morph target: the same groups and vertices, moved; only positions and triangles count, so
// no normals, texture coordinates or weights are written.
zv::xfile::Document targetDocument(const Shape& shape, const Rig& rig, const Move& move);

}  // namespace avatar_art
