// The program's own output gain for its sounds and speech, per channel, 0 to 0xFFFF. It never
// changes the system's mixer: the sound and speech players scale what they play by it.
#pragma once

#include <cstdint>

namespace zv {

void setOutputGain(uint16_t left, uint16_t right);
uint16_t outputGainLeft();
uint16_t outputGainRight();
// The gain for a volume slider position 0 to 100 (percent of full).
uint16_t gainForPercent(int percent);

}  // namespace zv
