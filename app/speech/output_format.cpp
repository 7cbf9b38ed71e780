/*
 * Makes a WAVE image from 16-bit mono samples in two steps: they are brought to the format's rate,
 * then each is doubled into a left and right pair for sound::pcmWave.
 */
#include "speech/output_format.h"

#include <cmath>

#include "platform/sound.h"

namespace zv::speech {

namespace {

// Linear interpolation between neighbouring samples, the same sound at another rate.
std::vector<int16_t> resampled(const std::vector<int16_t>& samples, int fromRate, int toRate) {
    if (samples.empty() || fromRate <= 0 || fromRate == toRate) return samples;
    const std::size_t count = std::size_t((long double)samples.size() * toRate / fromRate);
    std::vector<int16_t> out(count);
    // Distance in source samples between two outputs: 24000 to 48000 Hz gives 0.5, so three
    // samples become six and output 3 lies halfway between samples 1 and 2.
    const double step = double(fromRate) / toRate;
    for (std::size_t i = 0; i < count; ++i) {
        const double at = i * step;
        const std::size_t left = std::size_t(at);
        // The last position can pass the final sample, as 2.5 does with three samples; the clamp
        // then holds that sample.
        const std::size_t right = std::min(left + 1, samples.size() - 1);
        const double t = at - double(left);
        out[i] = int16_t(std::lround(samples[left] * (1.0 - t) + samples[right] * t));
    }
    return out;
}

}  // namespace

std::string waveInFormat(const std::vector<int16_t>& samples, int sampleRate, OutputFormat format) {
    const sound::PcmLayout layout = format == OutputFormat::Narrow ? sound::PcmLayout{16000, 2, 8}
                                                                   : sound::PcmLayout{48000, 2, 16};
    const std::vector<int16_t> mono = resampled(samples, sampleRate, layout.sampleRate);
    std::vector<int16_t> stereo;
    stereo.reserve(mono.size() * 2);
    for (int16_t sample : mono) {
        stereo.push_back(sample);
        stereo.push_back(sample);
    }
    return sound::pcmWave(stereo, layout);
}

}  // namespace zv::speech
