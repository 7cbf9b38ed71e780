// Speech synthesis: a whole text is rendered at once into samples, with the phonemes' times, before
// any of it plays; the mouth then follows the playback clock. Runs on the user-interface thread only
// (the engine is one per process).
#pragma once

#include <cstdint>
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
    std::vector<VisemeCue> schedule;  // visemeSchedule(phonemes, lengthMs)
    long long lengthMs = 0;           // length of the samples
};

// Speaks `text` (Windows-1252, read as plain text: no markup and no phoneme codes) with the voice
// whose identifier listSpeechVoices gives ("gmw/en"; a variant may follow, "gmw/en+f3").
// Nothing when the engine cannot start, the voice is unknown or synthesis fails.
std::optional<Utterance> synthesise(std::string_view text, const std::string& voiceIdentifier);

}  // namespace zv::speech
