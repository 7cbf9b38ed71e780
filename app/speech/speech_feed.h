// Speech that plays while it is still being synthesised: a synthesis thread converts each piece of
// samples into the mixer's own format and queues it on the speech channel's feed; the channel plays
// a silent clip as long as the whole speech, and a mixer effect on the channel puts the queued
// sound in place of the silence as it mixes. The mixer's count of that channel stays the clock
// the mouth follows, so the mouth keeps its place on the audio's timeline.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "speech/output_format.h"

namespace zv::speech {

// How the mixer lays out what it plays.
struct MixerFormat {
    int frequency = 44100;
    uint16_t format = AUDIO_S16SYS;
    int channels = 2;
    int bytesPerFrame() const { return channels * int(SDL_AUDIO_BITSIZE(format) / 8); }
};

// Converts 16-bit mono pieces at one rate into the mixer's format, heard in an output format (the
// narrow one keeps 8 bits of each sample), keeping the resampler's state from piece to piece.
// Used by one thread at a time.
class FeedConverter {
public:
    FeedConverter(int sampleRate, MixerFormat mixer, OutputFormat heard);
    ~FeedConverter();
    FeedConverter(const FeedConverter&) = delete;
    FeedConverter& operator=(const FeedConverter&) = delete;

    bool ok() const { return stream_ != nullptr; }
    std::vector<uint8_t> convert(const int16_t* samples, std::size_t count);
    // What the resampler still holds, at the end of the speech.
    std::vector<uint8_t> finish();
    // The bytes `samples` samples become in the mixer's format, in whole frames.
    std::size_t mixerBytes(long long samples) const;

private:
    std::vector<uint8_t> drain();

    SDL_AudioStream* stream_ = nullptr;
    int sampleRate_;
    MixerFormat mixer_;
    OutputFormat heard_;
};

// The feeds of the speech channels. `serial` names one speech: a piece for another speech than
// the channel's current one is dropped, so a speech that was stopped never sounds in the next.
void openFeed(int channel, unsigned long serial);
void closeFeed(int channel);
// False when the channel has moved on to another speech, or no memory is left for the bytes (the
// synthesis may stop).
bool feed(int channel, unsigned long serial, const std::vector<uint8_t>& bytes);
std::size_t bytesQueued(int channel);

// The mixer effect (Mix_EffectFunc_t) that plays the channel's feed; what has not come yet is
// silence.
void playFeed(int channel, void* stream, int length, void* unused);

}  // namespace zv::speech
