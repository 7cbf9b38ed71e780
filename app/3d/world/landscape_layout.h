// Where a landscape stands and how wide it is, as the first build and the landscape editor
// place it: horizontal scale and corner from the level's scale and chunks a side.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

// How far the 3D view draws a landscape: its edges at most this many units from the origin along
// x and z (128 x chunks x scale, the farthest any build above lays them), its ground at most as
// many above or below (255 x height). The view gathers the grass blades in blocks that reach twice
// as far, so every blade of the largest landscape stays inside them.
inline constexpr double kLandscapeReach = 262144;
inline constexpr int32_t kMostLandscapeChunks = 2048;  // at scale 1
inline constexpr int32_t kMostLandscapeHeight = 1028;
// The largest scale drawn with this many chunks a side (chunks from 1 to kMostLandscapeChunks).
int32_t mostLandscapeScale(int32_t chunks);
// What stands in for a level's value that cannot be drawn: the bundled level's.
inline constexpr int32_t kDefaultLandscapeSize = 16;
inline constexpr int32_t kDefaultLandscapeScale = 4;
inline constexpr int32_t kDefaultLandscapeHeight = 2;

// Nothing when the view draws the value; otherwise the values it draws, as a phrase ("sizes of 1 to
// 2048 chunks a side"). The scale is judged with the chunks a side it goes with.
std::optional<std::string> landscapeSizeRefusal(double chunks);
std::optional<std::string> landscapeScaleRefusal(double scale, int32_t chunks);
std::optional<std::string> landscapeHeightRefusal(double height);

}  // namespace zv::world
