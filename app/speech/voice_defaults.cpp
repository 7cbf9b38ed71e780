#include "speech/voice_defaults.h"

namespace zv::speech {

namespace {

// Her voice on both interfaces: flite's natural woman's voice where it is installed; without it,
// espeak-ng's female variant, which only the mode interface speaks, so she speaks with that one.
// The user gets the same mode and viseme voice.
void giveFirstRunVoices(ProgramState& program, const VoiceList& voices, const SpeechState& state) {
    program.characterVoice.mouthShapeMode = 1;
    if (std::optional<int> mode = voices.defaultMode()) {
        program.characterVoice.mouthShapeMode = int16_t(*mode);
        program.userVoice.mouthShapeMode = int16_t(*mode);
    }
    program.characterVoice.speechInterface =
        voices.naturalFemaleVoicePosition() ? kVisemeInterface : kMouthShapeInterface;
    program.characterVoice.visemeVoicePosition = int16_t(state.defaultVoicePosition);
    program.userVoice.visemeVoicePosition = int16_t(state.defaultVoicePosition);
}

}  // namespace

void prepareVoices(ProgramState& program, const VoiceList& voices, SpeechEngine& engine, SpeechState& state,
                   Speaker& currentSpeaker) {
    try {
        if (std::optional<int> position = voices.defaultVoicePosition()) state.defaultVoicePosition = *position;
        const bool firstRun = program.runNumber.number && *program.runNumber.number == 1;
        if (firstRun) giveFirstRunVoices(program, voices, state);
        if (program.characterVoice.speechInterface == kMouthShapeInterface) {
            engine.resetModes();
            engine.selectMode(program.characterVoice.mouthShapeMode);
            currentSpeaker = Speaker::Character;
        }
    } catch (...) {
        // Start-up goes on with the voices as far as they were set.
    }
}

}  // namespace zv::speech
