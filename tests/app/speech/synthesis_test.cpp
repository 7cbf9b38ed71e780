// Synthesis through the speech engine: plain Windows-1252 text in, samples and their mouth
// schedule out, and a WAVE image the sound output plays for as long as the samples last.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound.h"
#include "platform/speech_voices.h"
#include "speech/synthesis.h"
#include "speech/synthesis_job.h"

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

// A speech purged while it is synthesised (a new line came, or she was stopped) stops
// synthesising there: no utterance is made of it, and the voices are free for the next speech
// at once, not after the whole of the purged text.
TEST(SpeechSynthesis, ACancelledSynthesisStopsWithoutItsUtterance) {
    const std::string text(
        "The rain kept falling on the old tin roof while we talked about the sea, the boats and the "
        "long summer evenings we spent there. She remembered every name, every song and every "
        "little harbour town along the coast, and she told me about each of them in turn until "
        "the lamps were lit and the night came down over the hills.");
    std::optional<SynthesisJob> job;
    {
        // The synthesis waits for the voices until it has been cancelled.
        const std::lock_guard<std::mutex> voicesBusy(espeakLock());
        SpeechRequest request;
        request.text = text;
        request.voice = "gmw/en";
        job.emplace(std::move(request));
        job->cancel();
    }
    for (int waited = 0; waited < 60000 && !job->finished(); ++waited) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(job->finished());
    EXPECT_FALSE(job->takeWhole());
    // A synthesis that nobody cancelled still speaks the whole text.
    const std::optional<Utterance> whole = synthesise(text, "gmw/en", [] { return true; });
    ASSERT_TRUE(whole);
    EXPECT_GT(whole->lengthMs, 10000);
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
