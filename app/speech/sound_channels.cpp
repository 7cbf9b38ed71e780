#include "speech/sound_channels.h"

namespace zv {
// No channel plays anything until sound playback exists, so there is nothing to stop.
void stopSound(int16_t) {}
}  // namespace zv
