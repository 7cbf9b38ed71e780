#include "speech/voice_defaults.h"

namespace zv::speech {

namespace {

// A mode whose name holds this (letter case as written) is the first run's mode of both speakers.
constexpr std::string_view kPreferredModeName = "Adult Female #1";

void giveFirstRunVoices(ProgramState& program, SpeechEngine& engine, const SpeechState& state) {
    program.characterVoice.mouthShapeMode = 1;
    for (int mode = 1; mode <= engine.modeCount(); ++mode) {
        if (engine.modeName(mode).find(kPreferredModeName) == std::string::npos) continue;
        program.characterVoice.mouthShapeMode = int16_t(mode);
        program.userVoice.mouthShapeMode = int16_t(mode);
    }
    program.characterVoice.speechInterface = kVisemeInterface;
    program.characterVoice.visemeVoicePosition = int16_t(state.defaultVoicePosition);
    program.userVoice.visemeVoicePosition = int16_t(state.defaultVoicePosition);
}

}  // namespace

void prepareVoices(ProgramState& program, const VoiceList& voices, SpeechEngine& engine, SpeechState& state,
                   Speaker& currentSpeaker) {
    try {
        if (std::optional<int> position = voices.defaultVoicePosition()) state.defaultVoicePosition = *position;
        const bool firstRun = program.runNumber.number && *program.runNumber.number == 1;
        if (firstRun) giveFirstRunVoices(program, engine, state);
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
