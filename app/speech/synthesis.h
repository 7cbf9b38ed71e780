// Speech synthesis: a text rendered into samples with the phonemes' times, by espeak-ng or flite as
// the voice's identifier says; the mouth then follows the playback clock. Any thread may call it
// (espeak-ng, one per process, renders one text at a time).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/visemes.h"

namespace zv::speech {

struct Utterance {
    int sampleRate = 22050;
    std::vector<int16_t> samples;  // 16-bit mono at sampleRate
    std::vector<PhonemeEvent> phonemes;
    PhoneNames phoneNames = PhoneNames::Espeak;
    std::vector<VisemeCue> schedule;  // visemeSchedule(phonemes, lengthMs, phoneNames)
    long long lengthMs = 0;           // length of the samples
};

// Speaks `text` (Windows-1252, read as plain text: no markup and no phoneme codes) with the voice
// whose identifier listSpeechVoices gives ("gmw/en"; a variant may follow, "gmw/en+f3";
// "flite/cmu_us_slt").
// Nothing when the engine cannot start, the voice is unknown or synthesis fails. For espeak-ng's
// voices `goOn`, when given, is asked as each piece of samples comes: answering false stops the
// synthesis there, and nothing is returned (flite's are stopped through a FliteListener).
std::optional<Utterance> synthesise(std::string_view text, const std::string& voiceIdentifier,
                                    const std::function<bool()>& goOn = {});

}  // namespace zv::speech
