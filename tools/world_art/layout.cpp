/*
 * Computes the default level's terrain, paths and object positions from fixed formulas and tables,
 * so the maps and the level text get the same answers at the same point. Hashed lattice noise
 * feeds both the ground and the wobble of the paths. The ground is first a continuous grey level,
 * which is then sampled, rounded and blended to give a height. Nothing here changes after it is
 * first built.
 */
#include "layout.h"

#include <algorithm>
#include <cmath>

namespace world_art {

// Unsigned arithmetic wraps on overflow, so the result is the same everywhere. The shifts and
// multiplications carry high bits down, which matters because valueNoise keeps only the low 16.
uint32_t hash(uint32_t a, uint32_t b, uint32_t seed) {
    uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

// The edges must differ, or this divides by zero. A quarter of the way gives 0.15625, halfway 0.5.
float smoothStep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float valueNoise(float x, float y, uint32_t seed, int period) {
    // Floor, not a plain cast, keeps negative coordinates right: -0.3 lies in cell -1 at 0.7.
    float fx = std::floor(x), fy = std::floor(y);
    auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    float tx = x - fx, ty = y - fy;
    auto at = [&](int32_t cx, int32_t cy) {
        // The remainder of a negative number is negative in C++: with period 6, cell -1 gives -1,
        // then 5.
        if (period > 0) cx = ((cx % period) + period) % period;
        return static_cast<float>(hash(static_cast<uint32_t>(cx), static_cast<uint32_t>(cy), seed) & 0xffffu) / 65535.0f;
    };
    // Eased weights have no slope at the lattice lines, so neighbouring cells join without
    // creases.
    float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

float layeredNoise(float x, float y, uint32_t seed, int octaves, int period) {
    float sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * valueNoise(x, y, seed + static_cast<uint32_t>(o), period);
        total += weight;
        weight *= 0.5f;
        x *= 2;
        y *= 2;
        // The period doubles with the coordinates, so every octave wraps at the same x. Dividing
        // by the total needs at least one octave.
        period *= 2;
    }
    return sum / total;
}

float distanceToClearing(float x, float z) { return std::hypot(x - kClearingX, z - kClearingZ); }

namespace {

struct Point {
    float x, z;
};

// Two paths leave the clearing: one winds away behind it, one runs off to the left.
const std::vector<std::vector<Point>>& paths() {
    static const std::vector<std::vector<Point>> all = {
        {{60, 260}, {260, 800}, {160, 1500}, {-300, 2300}, {-520, 3200}, {-600, 4200}},
        {{-250, 60}, {-850, -60}, {-1650, 220}, {-2600, -220}, {-3400, -120}, {-4200, -260}},
    };
    return all;
}

float segmentDistance(Point p, Point a, Point b) {
    float dx = b.x - a.x, dz = b.z - a.z;
    // Clamping measures past an end to the end point itself: from (13, 4) to the segment (0,
    // 0)-(10, 0) is 5. The two ends must differ.
    float t = std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / (dx * dx + dz * dz), 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.z - (a.z + t * dz));
}

}  // namespace

float distanceToPath(float x, float z) {
    // A gentle wobble keeps the edges from looking ruled.
    float wobble = 18 * (valueNoise(x / 180, z / 180, 71) - 0.5f);
    float best = 1e9f;
    for (const auto& path : paths())
        for (size_t i = 0; i + 1 < path.size(); ++i) best = std::min(best, segmentDistance({x, z}, path[i], path[i + 1]));
    // The wobble is at most 9 either way, so a nominal edge at 55 really lies 46 to 64 from the
    // line; near the line the sum can drop below 0.
    return std::max(0.0f, best + wobble);
}

float groundGrey(float x, float z) {
    float hills = 70 * (0.5f + 0.5f * std::sin(x / 900 + 0.7f) * std::cos(z / 1100 - 0.4f)) +
                  60 * layeredNoise(x / 1500 + 11, z / 1500 + 5, 3, 3);
    // A rim rounded at the corners (a squared-off circle), so the edge has no creases.
    float edge = std::pow(std::pow(std::abs(x), 4.0f) + std::pow(std::abs(z), 4.0f), 0.25f);
    float rim = 60 * smoothStep(2600, 4200, edge);
    float rise = smoothStep(kFlatRadius, 2000, distanceToClearing(x, z));
    // Within kFlatRadius the rise is 0 and the grey exactly kFlatGrey. Hills add at most 130 and
    // the rim 60, so the peak is 230.
    return std::clamp(kFlatGrey + rise * (hills + rim), 0.0f, 255.0f);
}

float worldToMap(float coordinate) { return (coordinate + kHalfExtent) / (2 * kHalfExtent); }
float mapToWorld(float fraction) { return -kHalfExtent + 2 * kHalfExtent * fraction; }

float groundHeight(float x, float z) {
    // The engine reads the stored whole grey levels and blends the four round the point.
    auto grey = [](int column, int row) {
        float last = kHeightMapSide - 1;
        return std::round(groundGrey(mapToWorld(static_cast<float>(column) / last), mapToWorld(static_cast<float>(row) / last)));
    };
    float px = std::clamp(worldToMap(x), 0.0f, 1.0f) * (kHeightMapSide - 1);
    float pz = std::clamp(worldToMap(z), 0.0f, 1.0f) * (kHeightMapSide - 1);
    // Stops one short of the last column and row so that the +1 neighbours exist; at the far edge
    // the blend weight becomes 1 instead.
    int x0 = std::min(static_cast<int>(px), kHeightMapSide - 2), z0 = std::min(static_cast<int>(pz), kHeightMapSide - 2);
    float tx = px - x0, tz = pz - z0;
    float top = grey(x0, z0) + (grey(x0 + 1, z0) - grey(x0, z0)) * tx;
    float bottom = grey(x0, z0 + 1) + (grey(x0 + 1, z0 + 1) - grey(x0, z0 + 1)) * tx;
    return (top + (bottom - top) * tz) * kLandscapeHeight;
}

const std::vector<Placement>& placements() {
    // Behind the avatars a bench faces the camera; trees stand round the meadow and rocks lie
    // about, none on a path or in the clearing.
    static const std::vector<Placement> all = {
        {"bench1", -300, 420, 12, 1.0f, 110, 402711},
        {"tree1", 520, 760, 0, 1.0f, 60, 118204},
        {"tree1", -950, 1250, 70, 1.25f, 75, 530966},
        {"tree1", 1550, 1700, 160, 1.4f, 85, 774152},
        {"tree1", -1700, -700, 230, 1.1f, 65, 261843},
        {"rock1", 380, 330, 35, 0.6f, 45, 905517},
        {"rock1", -700, 380, 140, 1.0f, 70, 347790},
        {"rock1", 950, -250, 260, 1.5f, 100, 689023},
    };
    return all;
}

}  // namespace world_art
