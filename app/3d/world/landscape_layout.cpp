/*
 * Turns a level's scale, height and chunks a side into the landscape's drawn scale and corner, and
 * judges sizes, scales and heights against the limits the view draws.
 */
#include "3d/world/landscape_layout.h"

#include <algorithm>

namespace zv::world {

LandscapeLayout landscapeLayout(LandscapeBuild build, float scale, float height, int32_t chunks) {
    float half = scale / 2;
    float horizontal = build == LandscapeBuild::SizeOrHeightMapEdit ? scale : half;
    // With scale 4 and 16 chunks, the first build puts the corner at -(2 * 128 * 16) = -4096, both
    // edits at -8192.
    double offset = build == LandscapeBuild::First ? -(static_cast<double>(half) * 128 * chunks)
                                                   : -(static_cast<double>(scale) * 128 * chunks);
    auto p = static_cast<float>(offset);
    return {{horizontal, height, horizontal}, {p, 0, p}};
}

int32_t mostLandscapeScale(int32_t chunks) {
    // 16 chunks give 262144 / 2048 = 128. A count below 1 is taken as 1, so nothing divides by
    // zero.
    return std::max<int32_t>(1, static_cast<int32_t>(kLandscapeReach / (128.0 * std::max(chunks, 1))));
}

std::optional<std::string> landscapeSizeRefusal(double chunks) {
    // NaN fails both comparisons and is refused.
    if (chunks >= 1 && chunks <= kMostLandscapeChunks) return std::nullopt;
    return "sizes of 1 to " + std::to_string(kMostLandscapeChunks) + " chunks a side";
}

std::optional<std::string> landscapeScaleRefusal(double scale, int32_t chunks) {
    const int32_t most = mostLandscapeScale(chunks);
    if (scale >= 1 && scale <= most) return std::nullopt;
    return "scales of 1 to " + std::to_string(most) + " with " + std::to_string(chunks) + " chunks a side";
}

std::optional<std::string> landscapeHeightRefusal(double height) {
    if (height >= -kMostLandscapeHeight && height <= kMostLandscapeHeight) return std::nullopt;
    return "heights of -" + std::to_string(kMostLandscapeHeight) + " to " + std::to_string(kMostLandscapeHeight);
}

}  // namespace zv::world
