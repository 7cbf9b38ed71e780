#include "speech/sound_channels.h"

namespace Module1 {
// No channel plays anything until sound playback exists, so there is nothing to stop.
void StopSound(int16_t) {}
}  // namespace Module1
