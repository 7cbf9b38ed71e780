#include "3d/world/landscape_layout.h"

namespace zv::world {

LandscapeLayout landscapeLayout(LandscapeBuild build, float scale, float height, int32_t chunks) {
    float half = scale / 2;
    float horizontal = build == LandscapeBuild::SizeOrHeightMapEdit ? scale : half;
    double offset = build == LandscapeBuild::First ? -(static_cast<double>(half) * 128 * chunks)
                                                   : -(static_cast<double>(scale) * 128 * chunks);
    auto p = static_cast<float>(offset);
    return {{horizontal, height, horizontal}, {p, 0, p}};
}

}  // namespace zv::world
