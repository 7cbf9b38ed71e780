/*
 * Picks random grid points weighted by pixel brightness and plants grass on them. scatterGrass
 * first gathers the candidates of the whole grid, because their total decides whether and how hard
 * to thin them, then emits blades until the slots run out. All chance comes from the caller's
 * uniform source, so the order of the draws is part of the result.
 */
#include "3d/world/grass_scatter.h"

#include <algorithm>
#include <cmath>

namespace zv::world {

std::optional<std::string> grassCountRefusal(double count) {
    // NaN fails both comparisons and is refused too.
    if (count >= 0 && count <= kMostGrassCount) return std::nullopt;
    return "0 to " + std::to_string(kMostGrassCount) + " blades";
}

int placementLevel(int32_t packedColor) { return static_cast<int>(static_cast<uint32_t>(packedColor) & 0xFF); }

ColorBytes colorBytes(int32_t color) {
    auto u = static_cast<uint32_t>(color);
    return {static_cast<int>(u & 0xFF), static_cast<int>(u >> 8 & 0xFF), static_cast<int>(u >> 16 & 0xFF)};
}

int candidateBandLow(int level) {
    if (level < 5) return 0;
    // Level 130 passes the thresholds 25 to 125 and gives 6, a one in six chance of drawing 11;
    // levels 5 to 24 have one in eleven, and 225 upwards one in two.
    int low = 1;
    for (int threshold = 25; threshold <= 225; threshold += 25)
        if (level >= threshold) ++low;
    return low;
}

namespace {

struct Candidates {
    std::vector<float> x;
    std::vector<float> z;
};

Candidates findCandidates(const GrassArea& area, const std::function<int(int, int)>& levelAt,
                          const UniformSource& uniform) {
    Candidates c;
    c.x.reserve(static_cast<size_t>(kGrassGrid) * kGrassGrid / 2);
    c.z.reserve(static_cast<size_t>(kGrassGrid) * kGrassGrid / 2);
    float step = std::abs(area.maxX - area.minX) / static_cast<float>(kGrassGrid);
    for (int column = 0; column < kGrassGrid; ++column)
        for (int row = 0; row < kGrassGrid; ++row) {
            int low = candidateBandLow(levelAt(column, row));
            if (low == 0 || randomWholeNumber(low, 11, uniform) != 11) continue;
            c.x.push_back(area.minX + step * static_cast<float>(column));
            c.z.push_back(area.minZ + step * static_cast<float>(row));
        }
    return c;
}

}  // namespace

std::vector<GrassBlade> scatterGrass(int slotCount, const GrassArea& area, const std::function<int(int, int)>& levelAt,
                                     const UniformSource& uniform) {
    std::vector<GrassBlade> blades;
    if (slotCount < 1) return blades;
    Candidates c = findCandidates(area, levelAt, uniform);
    double third = slotCount / 3.0;
    double n = static_cast<double>(c.x.size());
    bool thin = n > third;
    // With 3000 slots and 4000 candidates, third is 1000 and limit 4000; draws of 1 to 998 keep a
    // point, so about 998 points survive and fill some 2994 slots.
    int32_t limit = thin ? static_cast<int32_t>(std::nearbyint(n / third * 1000)) : 0;
    blades.reserve(std::min(static_cast<size_t>(slotCount), c.x.size() * 3));
    for (size_t i = 0; i < c.x.size(); ++i) {
        if (thin && randomWholeNumber(1, limit, uniform) >= 999) continue;
        for (int t = 0; t < 3; ++t) {
            // The slots can run out inside a point, which then keeps fewer than three blades.
            if (static_cast<int>(blades.size()) == slotCount) return blades;
            float scale = static_cast<float>(randomWholeNumber(75, 125, uniform)) / 100.0f;
            blades.push_back({c.x[i], c.z[i], 120.0f * static_cast<float>(t), scale});
        }
    }
    return blades;
}

}  // namespace zv::world
