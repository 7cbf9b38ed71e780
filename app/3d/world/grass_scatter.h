// Where the grass grows: the placement picture's 1024 x 1024 pixels are read by their lowest
// colour byte, brighter pixels more often becoming candidate points; too many candidates are
// thinned to about a third of the slots, and each planted point takes three blades turned 0, 120
// and 240 degrees with their own height scale. Plain maths: the caller reads the pixels and puts
// the blades on the ground.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "3d/world/placed_objects.h"

namespace zv::world {

inline constexpr int kGrassGrid = 1024;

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

// At most `slots` blades, in slot order. `levelAt(column, row)` gives a pixel's lowest byte.
// A count under 1 gives no blades.
std::vector<GrassBlade> scatterGrass(int slots, const GrassArea& area, const std::function<int(int, int)>& levelAt,
                                     const UniformSource& uniform);

}  // namespace zv::world
