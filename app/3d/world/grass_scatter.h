// Where the grass grows: the placement picture's 1024 x 1024 pixels are read by their lowest
// colour byte, brighter pixels more often becoming candidate points; too many candidates are
// thinned to about a third of the slots, and each planted point takes three blades turned 0, 120
// and 240 degrees with their own height scale. Plain maths: the caller reads the pixels and puts
// the blades on the ground.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "3d/world/placed_objects.h"

namespace zv::world {

inline constexpr int kGrassGrid = 1024;
// The most blades the 3D view draws: each is a copy of the blade model in the view's grass batches,
// built in one go when the grass changes (fifteen thousand take some 35 ms), and every slot is
// kept in memory whether a blade fills it or not.
inline constexpr int32_t kMostGrassCount = 100000;
// The count the grass box's first switch-on gives, and a level without a usable count.
inline constexpr int kDefaultGrassCount = 5000;
// Nothing when the view draws that many blades; otherwise the counts it draws, as a phrase.
std::optional<std::string> grassCountRefusal(double count);

struct GrassBlade {
    float x = 0;
    float z = 0;
    float turn = 0;         // degrees about the vertical axis
    float heightScale = 1;  // 0.75 to 1.25
};

// The lowest byte of a packed colour (red), as the placement reads it.
int placementLevel(int32_t packedColor);
// The three colour bytes, lowest first, of a colour whose highest byte is ignored.
struct ColorBytes {
    int red = 0;
    int green = 0;
    int blue = 0;
};
ColorBytes colorBytes(int32_t color);

// The lowest draw of the band a level falls in (the draw runs to 11, and 11 makes a candidate);
// 0 for levels under 5, which are never drawn for.
int candidateBandLow(int level);

struct GrassArea {
    float minX = 0;
    float minZ = 0;
    float maxX = 0;
};

// At most `slotCount` blades, in slot order. `levelAt(column, row)` gives a pixel's lowest byte.
// A count under 1 gives no blades.
std::vector<GrassBlade> scatterGrass(int slotCount, const GrassArea& area, const std::function<int(int, int)>& levelAt,
                                     const UniformSource& uniform);

}  // namespace zv::world
