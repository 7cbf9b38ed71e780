// Where a landscape stands and how wide it is, as the first build and the landscape editor
// place it: horizontal scale and corner from the level's scale and chunks a side.
#pragma once

#include <cstdint>

#include "3d/engine/engine3d.h"

namespace zv::world {

enum class LandscapeBuild {
    First,        // the room's build: half the scale, centred on the origin
    ScaleEdit,    // the editor's "Set": half the scale, corner at the full scale's offset
    SizeOrHeightMapEdit,  // a size button or a new height map: the full scale
};

struct LandscapeLayout {
    three_d::Vec3 scale;   // horizontal, height, horizontal
    three_d::Vec3 corner;  // (p, 0, p)
};

LandscapeLayout landscapeLayout(LandscapeBuild build, float scale, float height, int32_t chunks);

}  // namespace zv::world
