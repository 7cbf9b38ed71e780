/*
 * Keeps the program's single speech state, built at its first use.
 */
#include "speech/speech_state.h"

namespace zv::speech {

SpeechState& speechState() {
    static SpeechState state;
    return state;
}

void resetSpeechStateForTests() { speechState() = SpeechState{}; }

}  // namespace zv::speech
