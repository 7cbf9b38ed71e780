// Named sound channels.
#pragma once

#include <cstdint>

namespace zv {
// A negative channel closes every channel; 0 to 7 stops that channel.
void stopSound(int16_t channel);
}  // namespace zv
