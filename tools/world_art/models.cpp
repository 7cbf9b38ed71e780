#include "models.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "layout.h"

namespace world_art {

using zv::xfile::Document;
using zv::xfile::Mesh;
using zv::xfile::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 unit(Vec3 a) {
    float l = std::sqrt(dot(a, a));
    return l > 1e-9f ? a * (1 / l) : Vec3{0, 1, 0};
}

// One group being built: vertices with normals and texture coordinates, triangles turned so that
// the format's front face ((b - a) x (c - a)) points the way asked.
class Builder {
public:
    explicit Builder(std::string name) { mesh_.name = std::move(name); }

    uint32_t vertex(Vec3 position, Vec3 normal, float u, float v) {
        mesh_.positions.push_back(position);
        mesh_.normals.push_back(unit(normal));
        mesh_.uvs.push_back({u, v});
        return static_cast<uint32_t>(mesh_.positions.size() - 1);
    }

    // Left out when it has no area (the rows at a sphere's poles).
    void triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 facing) {
        const auto& p = mesh_.positions;
        Vec3 n = cross(p[b] - p[a], p[c] - p[a]);
        if (dot(n, n) < 1e-10f) return;
        if (dot(n, facing) >= 0) mesh_.triangles.push_back({a, b, c});
        else mesh_.triangles.push_back({a, c, b});
    }

    Document document(const std::string& picture) && {
        zv::xfile::Material m;
        m.texture = picture;
        mesh_.materials = {m};
        Document d;
        d.root.name = "Scene";
        d.root.meshes.push_back(std::move(mesh_));
        return d;
    }

private:
    Mesh mesh_;
};

// A closed surface over u round (0..1, wrapping) and v from top (0) to bottom (1): rows + 1 rings
// of columns + 1 vertices (the seam's twins keep their own texture coordinates). Normals come
// from the surface's neighbours; `inward` turns faces and normals to the inside.
using SurfacePoint = std::function<Vec3(float u, float v)>;
void surface(Builder& b, int rows, int columns, const SurfacePoint& at, float u0, float u1, float v0, float v1,
             bool inward = false) {
    std::vector<uint32_t> index;
    const float du = 1.0f / columns, dv = 1.0f / rows;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            float u = du * c, v = dv * r;
            Vec3 p = at(u, v);
            // Tangents across and down; at a pole, the next ring down stands in for the one above.
            Vec3 across = at(u + du, v) - at(u - du, v);
            Vec3 down = at(u, std::min(v + dv, 1.0f)) - at(u, std::max(v - dv, 0.0f));
            if (dot(across, across) < 1e-8f) across = at(u + du, r == 0 ? dv : 1 - dv) - at(u - du, r == 0 ? dv : 1 - dv);
            Vec3 n = cross(down, across);
            if (inward) n = n * -1;
            index.push_back(b.vertex(p, n, u0 + (u1 - u0) * u, v0 + (v1 - v0) * v));
        }
    }
    auto id = [&](int r, int c) { return index[static_cast<size_t>(r * (columns + 1) + c)]; };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            float u = du * (c + 0.5f), v = dv * (r + 0.5f);
            Vec3 facing = cross(at(u, v + dv * 0.5f) - at(u, v - dv * 0.5f), at(u + du * 0.5f, v) - at(u - du * 0.5f, v));
            if (inward) facing = facing * -1;
            b.triangle(id(r, c), id(r + 1, c), id(r + 1, c + 1), facing);
            b.triangle(id(r, c), id(r + 1, c + 1), id(r, c + 1), facing);
        }
    }
}

// A point of a sphere of radius 1 round the vertical axis: u the heading, v from the top pole.
Vec3 spherePoint(float u, float v) {
    float heading = 2 * kPi * u, polar = kPi * std::clamp(v, 0.0f, 1.0f);
    return {std::sin(polar) * std::sin(heading), std::cos(polar), std::sin(polar) * std::cos(heading)};
}

// A lumpy sphere: radii per axis, the surface pushed in and out by up to `lumps` of its radius.
SurfacePoint lumpySphere(Vec3 centre, Vec3 radii, float lumps, uint32_t seed) {
    return [=](float u, float v) {
        Vec3 s = spherePoint(u, v);
        float n = layeredNoise(u * 6, v * 4, seed, 2, 6) - 0.5f;
        float k = 1 + 2 * lumps * n;
        return centre + Vec3{s.x * radii.x * k, s.y * radii.y * k, s.z * radii.z * k};
    };
}

// A box from `low` to `high` with flat faces; every face takes the picture's rectangle given.
void box(Builder& b, Vec3 low, Vec3 high, float u0, float v0, float u1, float v1) {
    const Vec3 centre = (low + high) * 0.5f;
    struct Face {
        Vec3 normal, a, b;  // a runs along u, b along v
    };
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    };
    const Vec3 half = (high - low) * 0.5f;
    auto scaleBy = [&](Vec3 d) { return Vec3{d.x * half.x, d.y * half.y, d.z * half.z}; };
    for (const Face& f : faces) {
        Vec3 middle = centre + scaleBy(f.normal);
        Vec3 ea = scaleBy(f.a), eb = scaleBy(f.b);
        uint32_t i0 = b.vertex(middle - ea - eb, f.normal, u0, v0);
        uint32_t i1 = b.vertex(middle + ea - eb, f.normal, u1, v0);
        uint32_t i2 = b.vertex(middle + ea + eb, f.normal, u1, v1);
        uint32_t i3 = b.vertex(middle - ea + eb, f.normal, u0, v1);
        b.triangle(i0, i1, i2, f.normal);
        b.triangle(i0, i2, i3, f.normal);
    }
}

}  // namespace

Document skySphere() {
    Builder b("SkySphere");
    surface(b, 24, 48, [](float u, float v) { return spherePoint(u, v) * kSkyRadius; }, 0, 1, 0, 1, true);
    return std::move(b).document("sky1.jpg");
}

Document grassBlade() {
    Builder b("GrassBlade");
    const float w = kBladeWidth / 2, h = kBladeHeight;
    for (float side : {-1.0f, 1.0f}) {
        Vec3 normal{0, 0, side};
        uint32_t a = b.vertex({-w, 0, 0}, normal, 0, 1);
        uint32_t c = b.vertex({w, 0, 0}, normal, 1, 1);
        uint32_t d = b.vertex({w, h, 0}, normal, 1, 0);
        uint32_t e = b.vertex({-w, h, 0}, normal, 0, 0);
        b.triangle(a, c, d, normal);
        b.triangle(a, d, e, normal);
    }
    return std::move(b).document("Flower1.dds");
}

Document rock() {
    Builder b("Rock");
    SurfacePoint lumpy = lumpySphere({0, 0, 0}, {62, 44, 52}, 0.22f, 101);
    // The underside is pressed flat and the whole sunk a little into the ground.
    surface(b, 14, 24, [&](float u, float v) {
        Vec3 p = lumpy(u, v);
        return Vec3{p.x, std::max(p.y, -14.0f) + 6, p.z};
    }, 0, 1, 0, 1);
    return std::move(b).document("rock1.jpg");
}

Document tree() {
    Builder b("Tree");
    const float trunkTop = 330;
    // Trunk: a slightly bent, tapering column with a flared foot, bark on the picture's left half.
    surface(b, 12, 16, [&](float u, float v) {
        float y = trunkTop - (trunkTop + 12) * v;  // v runs down from the top
        float up = std::max(y, 0.0f);
        float radius = 22 - 9 * up / trunkTop + 16 * std::exp(-up / 22);
        float heading = 2 * kPi * u;
        float bend = 14 * std::sin(up / 210);
        return Vec3{bend + radius * std::sin(heading), y, radius * std::cos(heading)};
    }, 0, 0.5f, 0, 1);
    // Crown: overlapping lumps of leaves on the picture's right half.
    const struct {
        Vec3 centre;
        float radius;
    } lumps[] = {
        {{10, 440, 0}, 150}, {{-95, 385, 40}, 112}, {{100, 398, -30}, 116}, {{25, 505, -60}, 104}, {{-30, 478, 86}, 100},
    };
    uint32_t seed = 200;
    for (const auto& l : lumps)
        surface(b, 14, 20, lumpySphere(l.centre, {l.radius, l.radius * 0.85f, l.radius}, 0.16f, seed++), 0.5f, 1, 0, 1);
    return std::move(b).document("tree1.jpg");
}

Document bench() {
    Builder b("Bench");
    // Wood takes one plank of the picture's top half; iron its bottom half.
    auto wood = [&](Vec3 low, Vec3 high) { box(b, low, high, 0.02f, 0.015f, 0.98f, 0.11f); };
    auto iron = [&](Vec3 low, Vec3 high) { box(b, low, high, 0.05f, 0.55f, 0.95f, 0.95f); };
    for (float z : {-25.0f, -10.0f, 5.0f}) wood({-75, 42, z}, {75, 46, z + 13});
    for (float y : {56.0f, 70.0f}) wood({-75, y, 22}, {75, y + 10, 26});
    for (float side : {-1.0f, 1.0f}) {
        float x0 = side < 0 ? -66 : 62, x1 = x0 + 4;
        iron({x0, 0, -22}, {x1, 42, -18});   // front leg
        iron({x0, 0, 26}, {x1, 82, 30});     // back leg and back support
        iron({x0, 38, -24}, {x1, 42, 28});   // seat rail
        iron({x0, 42, -21}, {x1, 60, -18});  // arm post
        iron({x0 - 2, 60, -24}, {x1 + 2, 63, 24});  // arm rest
    }
    return std::move(b).document("bench1.jpg");
}

}  // namespace world_art
