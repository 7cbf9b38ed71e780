// The formats a voice is heard in. The character and the user speak through the same engine; the
// character's voice comes out narrow (telephone-like), the user's wide, so the two sound apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv::speech {

enum class OutputFormat {
    Narrow,  // 16 kHz, 8-bit, stereo: the character's voice
    Wide,    // 48 kHz, 16-bit, stereo: the user's voice
};

// A WAVE image of 16-bit mono samples at `sampleRate`, resampled and laid out in `format`; it lasts
// as long as the samples do.
std::string waveInFormat(const std::vector<int16_t>& samples, int sampleRate, OutputFormat format);

}  // namespace zv::speech
