// Synthesis through the speech engine: plain Windows-1252 text in, samples and their mouth
// schedule out, and a WAVE image the sound output plays for as long as the samples last.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "platform/speech_voices.h"
#include "speech/synthesis.h"

namespace zv::speech {
namespace {

std::string firstVoice() {
    const std::vector<SpeechVoice> voices = listSpeechVoices();
    return voices.empty() ? std::string() : voices.front().identifier;
}

bool speaksSomething(const Utterance& u) {
    return std::any_of(u.schedule.begin(), u.schedule.end(), [](const VisemeCue& c) { return c.viseme != 0; });
}

TEST(SpeechSynthesis, AWordGivesItsSamplesAndAScheduleClosedAtTheirLength) {
    const std::string voice = firstVoice();
    ASSERT_FALSE(voice.empty()) << "no speech voice installed";
    const std::optional<Utterance> hello = synthesise("Hello", voice);
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->sampleRate, 22050);
    EXPECT_EQ(hello->lengthMs, (long long)hello->samples.size() * 1000 / hello->sampleRate);
    EXPECT_GT(hello->lengthMs, 150);
    EXPECT_LT(hello->lengthMs, 2000);
    EXPECT_FALSE(hello->phonemes.empty());
    ASSERT_FALSE(hello->schedule.empty());
    EXPECT_EQ(hello->schedule.back(), (VisemeCue{hello->lengthMs, 0}));
    EXPECT_TRUE(speaksSomething(*hello));
    // Samples, not silence.
    EXPECT_TRUE(std::any_of(hello->samples.begin(), hello->samples.end(),
                            [](int16_t s) { return s > 1000 || s < -1000; }));
}

TEST(SpeechSynthesis, TextIsWindows1252AndPlain) {
    // 0x80 is the euro sign in Windows-1252; the engine, given that byte as it is, says nothing.
    const std::optional<Utterance> euro = synthesise("\x80", "gmw/en");
    ASSERT_TRUE(euro);
    EXPECT_GT(euro->lengthMs, 200);
    EXPECT_TRUE(speaksSomething(*euro));
    // Markup is read out, never obeyed: the break would otherwise add five seconds of silence.
    const std::optional<Utterance> markup = synthesise("a <break time=\"5s\"/> a", "gmw/en");
    ASSERT_TRUE(markup);
    EXPECT_LT(markup->lengthMs, 5000);
}

TEST(SpeechSynthesis, AnUnknownVoiceSpeaksNothing) {
    EXPECT_FALSE(synthesise("Hello", "no/such-voice"));
    EXPECT_FALSE(synthesise("Hello", ""));
    // The engine still speaks with a known voice afterwards.
    EXPECT_TRUE(synthesise("Hello", "gmw/en"));
}

TEST(SpeechSynthesis, TheWaveImagePlaysForTheLengthOfTheSamples) {
    std::vector<int16_t> samples(11025);  // half a second at 22050 Hz
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(i % 2 ? -3000 : 3000);
    const std::string image = zv::sound::monoWave(samples, 22050);
    const std::optional<std::string> clean = sound::cleanWave(image);
    ASSERT_TRUE(clean);
    EXPECT_EQ(*clean, image);  // nothing to cut or correct
    EXPECT_EQ(image.size(), 44 + samples.size() * 2);
    EXPECT_EQ(image.substr(image.size() - 4), std::string("\x48\xF4\xB8\x0B", 4));  // -3000, 3000
    const sound::ClipPtr clip = sound::loadWave(image);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(double(sound::clipMilliseconds(clip)), 500.0, 1.0);
}

}  // namespace
}  // namespace zv::speech
