#include "speech/speech_state.h"

namespace zv::speech {

Speaker speakerOf(std::string_view speakerText) {
    if (speakerText == kCharacterSpeaker) return Speaker::Character;
    if (speakerText == kUserSpeaker) return Speaker::User;
    return Speaker::Nobody;
}

SpeechState& speechState() {
    static SpeechState state;
    return state;
}

void resetSpeechStateForTests() { speechState() = SpeechState{}; }

}  // namespace zv::speech
