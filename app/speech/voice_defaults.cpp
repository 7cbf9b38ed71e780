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

bool speaksThrough(const VoiceSetting& voice) {
    return voice.speechInterface == kMouthShapeInterface || voice.speechInterface == kVisemeInterface;
}

// A voice on neither interface is none: with it nothing would be spoken or shown, at this start and
// at every later one, for nothing on a later run gives a voice again. Such a voice is what a run
// that had no settings at all saved (a build without its data): each speaker without one gets the
// voice a first run gives, and keeps it.
void giveVoicesWhereNone(ProgramState& program, const VoiceList& voices, const SpeechState& state) {
    const int16_t mode = int16_t(voices.defaultMode().value_or(1));
    const int16_t interface = voices.naturalFemaleVoicePosition() ? kVisemeInterface : kMouthShapeInterface;
    for (VoiceSetting* voice : {&program.characterVoice, &program.userVoice}) {
        if (speaksThrough(*voice)) continue;
        voice->speechInterface = interface;
        voice->mouthShapeMode = mode;
        voice->visemeVoicePosition = int16_t(state.defaultVoicePosition);
    }
}

}  // namespace

void prepareVoices(ProgramState& program, const VoiceList& voices, SpeechEngine& engine, SpeechState& state,
                   Speaker& currentSpeaker) {
    try {
        if (std::optional<int> position = voices.defaultVoicePosition()) state.defaultVoicePosition = *position;
        const bool firstRun = program.runNumber.number && *program.runNumber.number == 1;
        if (firstRun) giveFirstRunVoices(program, voices, state);
        giveVoicesWhereNone(program, voices, state);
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
