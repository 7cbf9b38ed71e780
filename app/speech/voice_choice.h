// Which speech interface and voice an entry of the options window's voice lists stands for.
#pragma once

#include <cstdint>

namespace zv {

// A voice list entry chosen at position p (from 0) with m speech-interface-4 modes listed first:
// those are modes 1 to m of interface 4, the rest voice positions 0, 1, ... of interface 5.
struct VoiceChoice {
    int16_t version = 0;  // 4 or 5
    int16_t number = 0;   // the interface-4 mode number, or the interface-5 voice position
};
VoiceChoice voiceChoice(int position, int interface4ModeCount);

}  // namespace zv
