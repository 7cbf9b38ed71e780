// How far a 3D face's eyelids are shut at each step of its blink: the weight of its blink morph.
// The talking head and the room's companion blink alike.
#pragma once

#include <optional>

namespace zv::three_d {

// Steps 1 to 4 take the eyelids from open (0) to shut (1); any other step leaves them as they are.
std::optional<float> blinkMorphWeight(int step);

}  // namespace zv::three_d
