// The voices a start gives the two speakers, once the settings have been read.
#pragma once

#include <string>

#include "program/program_state.h"
#include "speech/speech_engine.h"
#include "speech/speech_state.h"
#include "speech/voice_list.h"

namespace zv::speech {

// Finds the default voice; on the first run gives both speakers the default voice and mode and the
// character the viseme interface (the one that moves every mouth, 2D and 3D) when her natural
// voice is there, else the mode interface with its female variant; gives a speaker whose stored
// voice is on neither interface (no voice: nothing would be spoken or shown) that same voice, on
// any run; and prepares the
// mode interface when the character speaks with it, making the character the speaker. Stops
// quietly at the first step that fails, keeping what was set before it.
void prepareVoices(ProgramState& program, const VoiceList& voices, SpeechEngine& engine, SpeechState& state,
                   Speaker& currentSpeaker);

}  // namespace zv::speech
