// The second synthesiser's voices (flite 2.2): her default voice and three more, started once per
// process. flite may synthesise on several threads at once, each with its own utterance.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/speech_voices.h"

struct cst_voice_struct;

namespace zv {

// Identifiers of flite's voices begin with this, so no voice of the other engine is taken for one.
inline constexpr std::string_view kFliteVoicePrefix = "flite/";

// Her voice: a woman's, with a smooth pitch contour.
inline constexpr std::string_view kFliteHerVoice = "flite/cmu_us_slt";

bool isFliteVoice(std::string_view identifier);

// slt, rms, awb and kal16, always in this order.
std::vector<SpeechVoice> listFliteVoices();

// The voice of that identifier, ready to synthesise; nullptr when flite has no such voice.
cst_voice_struct* fliteVoice(std::string_view identifier);

// The names of every phone the voice may put in an utterance; empty for an unknown voice.
std::vector<std::string> flitePhoneNames(std::string_view identifier);

}  // namespace zv
