/*
 * Builds each sound as a wave of doubles at one sample rate, by adding notes into silence or by
 * filtering noise, then scales it to 16-bit samples that are stored as a WAVE file. Levels inside
 * a recipe count only against each other, since the last step scales the whole wave to a chosen
 * peak. Fades and loop joins therefore come before that step. The two ambience loops are made a
 * second too long, and the surplus is blended into their start.
 */
#include "sound_art.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace zv::sceneart {

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2 * std::numbers::pi;

using Wave = std::vector<double>;

Wave silence(double seconds) { return Wave(size_t(seconds * kRate), 0.0); }

// A fixed noise source, so every build writes the same files.
class Noise {
public:
    // A xorshift step: a state that is not zero never becomes zero, so the result stays strictly
    // between -1 and 1. Each new Noise repeats the same sequence.
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_ = 2463534242u;
};

// peak is a share of full scale and must not exceed 1, or samples overflow 16 bits. With 0.5 the
// loudest sample lands near 16384, whatever the wave's own level.
Sound finished(const Wave& wave, double peak) {
    double loudest = 0;
    for (double s : wave) loudest = std::max(loudest, std::abs(s));
    Sound sound;
    sound.rate = kRate;
    sound.samples.reserve(wave.size());
    // An empty or silent wave has no loudest sample to divide by, so its gain is 0.
    double gain = loudest > 0 ? peak / loudest : 0;
    for (double s : wave) sound.samples.push_back(std::int16_t(std::lround(s * gain * 32767)));
    return sound;
}

// Works back from the end: the last sample is multiplied by 0, so the sound stops without a click.
void fadeOut(Wave& wave, double seconds) {
    size_t n = std::min(wave.size(), size_t(seconds * kRate));
    for (size_t i = 0; i < n; ++i) wave[wave.size() - 1 - i] *= double(i) / n;
}

struct Partial {
    double ratio;
    double level;
    double decay;  // seconds to fall by e
};

// One struck bell note added into wave at start seconds.
void addBell(Wave& wave, double start, double frequency, double level, const std::vector<Partial>& partials) {
    for (size_t i = size_t(start * kRate); i < wave.size(); ++i) {
        double t = double(i) / kRate - start;
        // The strike rises over a few milliseconds, since a sudden start would click.
        double attack = 1 - std::exp(-t / 0.003);
        double s = 0;
        for (const Partial& p : partials)
            s += p.level * std::exp(-t / p.decay) * std::sin(kTwoPi * frequency * p.ratio * t);
        wave[i] += level * attack * s;
    }
}

// A bird's chirp: the pitch glides through the given points while the note swells and fades.
void addChirp(Wave& wave, double start, double length, std::vector<double> glide, double level) {
    // The phase is summed step by step, because computing it from the current pitch and time would
    // make it jump as the pitch glides.
    double phase = 0;
    size_t first = size_t(start * kRate);
    size_t count = size_t(length * kRate);
    for (size_t k = 0; k < count && first + k < wave.size(); ++k) {
        double u = double(k) / count;
        double at = u * (glide.size() - 1);
        // Picks the glide segment, so at least two points are needed. With {3200, 4400, 3600} and
        // u = 0.75, at is 1.5, j is 1 and f is 4000.
        size_t j = std::min(size_t(at), glide.size() - 2);
        double f = glide[j] + (glide[j + 1] - glide[j]) * (at - j);
        phase += kTwoPi * f / kRate;
        double swell = std::pow(std::sin(std::numbers::pi * u), 2);
        wave[first + k] += level * swell * (std::sin(phase) + 0.12 * std::sin(2 * phase));
    }
}

// Softly filtered noise whose brightness and strength follow shape(t); t in seconds.
template <typename Shape>
Wave filteredNoise(size_t count, Shape shape, double lowHz, double highHz) {
    Noise noise;
    Wave wave(count);
    double a1 = 0, a2 = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        double s = shape(t);
        double cutoff = lowHz + (highHz - lowHz) * s;
        // The smoothing factor of a one-pole low-pass at this cutoff. Two such filters run in
        // series, and a1 and a2 carry over between samples, so a moving cutoff causes no jumps.
        double k = 1 - std::exp(-kTwoPi * cutoff / kRate);
        a1 += k * (noise.next() - a1);
        a2 += k * (a1 - a2);
        wave[i] = a2 * (0.3 + 0.7 * s);
    }
    return wave;
}

// A loop of length seconds from a longer wave: its first second is crossfaded with what follows
// the loop's end, so the last sample runs on into the first.
Wave loopOf(const Wave& longer, double length) {
    // longer must hold at least length + 1 seconds, and length must be at least 1.
    size_t n = size_t(length * kRate);
    size_t fade = size_t(kRate);
    Wave loop(longer.begin(), longer.begin() + n);
    for (size_t i = 0; i < fade; ++i) {
        double u = double(i) / fade;
        // At i = 0 this is longer[n], the very sample that follows the loop's last one, longer[n -
        // 1]. Square-root weights keep the loudness of two unrelated stretches of noise even;
        // linear ones would dip midway.
        loop[i] = longer[i] * std::sqrt(u) + longer[n + i] * std::sqrt(1 - u);
    }
    return loop;
}

// Low byte first, as WAVE files need.
void put16(QByteArray& out, int value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void put32(QByteArray& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.append(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

Sound greetingChime() {
    Wave wave = silence(1.5);
    const std::vector<Partial> bell = {{1, 1.0, 0.45}, {2, 0.3, 0.2}, {3, 0.1, 0.1}, {2.76, 0.06, 0.15}};
    addBell(wave, 0.02, 783.99, 0.9, bell);   // G5
    addBell(wave, 0.26, 1046.50, 1.0, bell);  // C6
    // The bells still ring where the wave ends, so the cut is faded.
    fadeOut(wave, 0.08);
    return finished(wave, 0.5);
}

Sound breezeLoop() {
    const double length = 8;
    // Both waves fit the loop a whole number of times (2 and 3), so the swell also joins up at the
    // seam. At 2 s it reaches 0.85; at 6 s the sum is 1.15 and is clamped to 1.
    auto swells = [length](double t) {
        double s = 0.5 - 0.5 * std::cos(kTwoPi * 2 * t / length) + 0.15 * std::sin(kTwoPi * 3 * t / length);
        return std::clamp(s, 0.0, 1.0);
    };
    Wave longer = filteredNoise(size_t((length + 1) * kRate), swells, 220, 700);
    return finished(loopOf(longer, length), 0.16);
}

Sound birdsong() {
    Wave wave = silence(1.6);
    addChirp(wave, 0.04, 0.09, {3200, 4400, 3600}, 1.0);
    addChirp(wave, 0.19, 0.09, {3300, 4500, 3700}, 0.9);
    // Notes of 45 ms start 65 ms apart, leaving 20 ms gaps.
    for (int i = 0; i < 6; ++i) addChirp(wave, 0.5 + i * 0.065, 0.045, {5000, 4300}, 0.7 - 0.05 * i);
    addChirp(wave, 1.05, 0.28, {2800, 3600, 3100}, 0.8);
    fadeOut(wave, 0.05);
    return finished(wave, 0.35);
}

Sound windChime() {
    Wave wave = silence(3.4);
    const std::vector<Partial> rod = {{1, 1.0, 1.2}, {2.76, 0.35, 0.4}, {5.4, 0.15, 0.18}};
    const struct { double at, frequency, level; } strikes[] = {
        {0.00, 1318.5, 0.9}, {0.18, 1568.0, 0.7}, {0.42, 1046.5, 1.0},
        {0.70, 1760.0, 0.6}, {1.00, 1174.7, 0.8}, {1.35, 1568.0, 0.5}};
    for (const auto& s : strikes) addBell(wave, s.at + 0.02, s.frequency, s.level, rod);
    fadeOut(wave, 0.3);
    return finished(wave, 0.3);
}

Sound cricketsLoop() {
    const double length = 6;
    // A steady bed of noise, looped before the chirps go in, so the crossfade cannot blur them.
    Wave loop = loopOf(filteredNoise(size_t((length + 1) * kRate), [](double) { return 0.0; }, 300, 300), length);
    for (double& s : loop) s *= 0.25;
    // Two crickets whose chirps repeat a whole number of times per loop and end inside it.
    const struct { int groups; double offset; int pulses; double frequency, level; } crickets[] = {
        {13, 0.00, 3, 4400, 1.0}, {9, 0.21, 4, 4700, 0.55}};
    Noise variation;
    // Shorter than the 30 ms between pulses, so the pulses of one chirp stay apart.
    const size_t pulse = size_t(0.016 * kRate);
    for (const auto& c : crickets) {
        double period = length / c.groups;
        for (int g = 0; g < c.groups; ++g) {
            double level = c.level * (0.85 + 0.15 * variation.next());
            for (int k = 0; k < c.pulses; ++k) {
                size_t first = size_t((c.offset + g * period + k * 0.03) * kRate);
                for (size_t i = 0; i < pulse && first + i < loop.size(); ++i) {
                    double t = double(i) / kRate;
                    double swell = std::sin(std::numbers::pi * i / pulse);
                    loop[first + i] += level * swell * std::sin(kTwoPi * c.frequency * t);
                }
            }
        }
    }
    return finished(loop, 0.2);
}

void writeWave(const QString& path, const Sound& sound) {
    QByteArray out;
    std::uint32_t dataBytes = std::uint32_t(sound.samples.size() * 2);
    out.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    put32(out, 36 + dataBytes);
    out.append("WAVE");
    out.append("fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, std::uint32_t(sound.rate));
    put32(out, std::uint32_t(sound.rate * 2));
    put16(out, 2);
    put16(out, 16);
    out.append("data");
    put32(out, dataBytes);
    for (std::int16_t s : sound.samples) put16(out, s);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace zv::sceneart
