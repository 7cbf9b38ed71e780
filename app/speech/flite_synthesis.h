// Synthesis with flite: the samples (16 kHz) come in pieces as the waveform is made, and every
// phone's time is known before the first piece, from the utterance's Segment relation (each phone
// ends where the next begins). Safe on any thread; each call has its own utterance.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/synthesis.h"

namespace zv::speech {

// What a streamed synthesis hands out, on the thread that synthesises.
struct FliteListener {
    // Once, before any samples: the sample rate, the phones (CMU names, rising times), and how many
    // samples the whole utterance will have. Answering false stops the synthesis.
    std::function<bool(int sampleRate, const std::vector<PhonemeEvent>& phonemes, long long totalSamples)> begin;
    // The next samples, in order. Answering false stops the synthesis.
    std::function<bool(const int16_t* samples, std::size_t count)> samples;
};

// Speaks `text` (Windows-1252, plain) with a flite voice ("flite/cmu_us_slt"). With a listener the
// pieces go to it as they are made (the result then holds them too). Nothing when the voice is
// unknown, synthesis fails or the listener stopped it.
std::optional<Utterance> synthesiseWithFlite(std::string_view text, const std::string& voiceIdentifier,
                                             const FliteListener* listener = nullptr);

}  // namespace zv::speech
