/*
 * Splits one list position in two: with 3 modes, position 2 gives {4, 3} and position 3 gives {5,
 * 0}.
 */
#include "speech/voice_choice.h"

namespace zv {

VoiceChoice voiceChoice(int position, int interface4ModeCount) {
    if (position + 1 <= interface4ModeCount) return {4, static_cast<int16_t>(position + 1)};
    return {5, static_cast<int16_t>(position - interface4ModeCount)};
}

}  // namespace zv
