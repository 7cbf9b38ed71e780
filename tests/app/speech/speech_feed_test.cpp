// Streamed speech: pieces converted to the mixer's format keep the speech's length, and a channel's
// feed plays only the speech it was opened for, silence where nothing has come yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound.h"
#include "speech/speech_feed.h"

namespace zv::speech {
namespace {

std::vector<int16_t> ramp(std::size_t count) {
    std::vector<int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = int16_t((i % 200) * 100 - 10000);
    return samples;
}

long long residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
    return 0;
}

TEST(SpeechFeed, ConvertedPiecesLastAsLongAsTheSpeech) {
    const MixerFormat mixer{44100, AUDIO_S16SYS, 2};
    for (OutputFormat heard : {OutputFormat::Narrow, OutputFormat::Wide}) {
        FeedConverter converter(16000, mixer, heard);
        ASSERT_TRUE(converter.ok());
        const std::vector<int16_t> second = ramp(16000);
        std::size_t bytes = 0;
        for (std::size_t at = 0; at < second.size(); at += 1680)
            bytes += converter.convert(second.data() + at, std::min<std::size_t>(1680, second.size() - at)).size();
        bytes += converter.finish().size();
        EXPECT_EQ(bytes % std::size_t(mixer.bytesPerFrame()), 0u);
        // One second at 44.1 kHz, 4 bytes a frame, all of it, and at most the silence that pushes
        // it through the resampler after it (a sixteenth of a second).
        EXPECT_GE(bytes, 176400u);
        EXPECT_LE(bytes, 176400u + 176400u / 16 + 64u);
        EXPECT_EQ(converter.mixerBytes(16000), 176400u);
    }
}

TEST(SpeechFeed, TheNarrowFormatKeepsEightBitsOfEachSample) {
    // Without resampling, what comes out is what went in, less its low byte in the narrow format.
    const MixerFormat mixer{16000, AUDIO_S16SYS, 1};
    const std::vector<int16_t> in = {0x1234, -0x1234, 0x00FF, 0x7FFF};
    for (OutputFormat heard : {OutputFormat::Narrow, OutputFormat::Wide}) {
        FeedConverter converter(16000, mixer, heard);
        std::vector<uint8_t> out = converter.convert(in.data(), in.size());
        const std::vector<uint8_t> rest = converter.finish();
        out.insert(out.end(), rest.begin(), rest.end());
        // The samples, then the silence the finish adds.
        ASSERT_GE(out.size(), in.size() * 2);
        EXPECT_TRUE(std::all_of(out.begin() + long(in.size() * 2), out.end(), [](uint8_t b) { return b == 0; }));
        std::vector<int16_t> samples(in.size());
        std::memcpy(samples.data(), out.data(), in.size() * 2);
        for (std::size_t i = 0; i < in.size(); ++i)
            EXPECT_EQ(samples[i], heard == OutputFormat::Narrow ? int16_t(in[i] & ~0xFF) : in[i]) << i;
    }
}

TEST(SpeechFeed, AChannelPlaysOnlyItsCurrentSpeechAndSilenceAfterIt) {
    const int channel = sound::kSpeechChannel;
    openFeed(channel, 7);
    EXPECT_TRUE(feed(channel, 7, {1, 2, 3, 4}));
    // A speech that was stopped (another serial) adds nothing.
    EXPECT_FALSE(feed(channel, 6, {9, 9}));
    EXPECT_FALSE(feed(channel, 0, {9, 9}));
    EXPECT_EQ(bytesQueued(channel), 4u);
    std::vector<uint8_t> mixed(6, 0xAA);
    playFeed(channel, mixed.data(), 3, nullptr);
    EXPECT_EQ(mixed, (std::vector<uint8_t>{1, 2, 3, 0xAA, 0xAA, 0xAA}));
    playFeed(channel, mixed.data(), 6, nullptr);
    EXPECT_EQ(mixed, (std::vector<uint8_t>{4, 0, 0, 0, 0, 0}));
    // A closed feed takes nothing more and plays silence.
    EXPECT_TRUE(feed(channel, 7, {5}));
    closeFeed(channel);
    EXPECT_FALSE(feed(channel, 7, {5}));
    EXPECT_EQ(bytesQueued(channel), 0u);
    // Channels outside the reserved ones have no feed.
    EXPECT_FALSE(feed(-1, 7, {1}));
    EXPECT_FALSE(feed(sound::kReservedChannels, 7, {1}));
}

// The synthesis thread fills the feed, and the allocator keeps what a thread other than the interface
// thread freed in a pool of that thread's: the bytes of a long speech stopped midway (a book read
// aloud, then Stop) stayed in the program. They go back to the system as they are played or dropped.
TEST(SpeechFeed, WhatASynthesisThreadQueuedGoesBackOncePlayedOrDropped) {
    constexpr long long kMegabyte = 1024 * 1024;
    const int channel = sound::kSpeechChannel;
    openFeed(channel, 11);
    const long long before = residentBytes();
    std::thread([channel] {
        const std::vector<uint8_t> piece(44100, 7);  // a quarter of a second of the mixer's sound
        for (int i = 0; i < 600; ++i) feed(channel, 11, piece);
    }).join();
    ASSERT_EQ(bytesQueued(channel), 600u * 44100u);
    EXPECT_GE(residentBytes() - before, 20 * kMegabyte);

    std::vector<uint8_t> mixed(16384);
    for (std::size_t played = 0; played < 300u * 44100u; played += mixed.size())
        playFeed(channel, mixed.data(), int(mixed.size()), nullptr);
    EXPECT_EQ(mixed.front(), 7);
    EXPECT_LE(residentBytes() - before, 16 * kMegabyte) << "played, and still held";
    closeFeed(channel);
    EXPECT_LE(residentBytes() - before, 2 * kMegabyte) << "dropped, and still held";
}

}  // namespace
}  // namespace zv::speech
