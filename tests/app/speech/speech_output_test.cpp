// The speech through the real engine and the SDL mixer on its silent driver, which plays in real
// time: the formats a voice is heard in, the mode interface's mouth shapes and end, and a reply
// spoken whole with its visemes in step with the audio.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <cstring>

#include "platform/host_services.h"
#include "platform/sound.h"
#include "speaking_fakes.h"
#include "speech/output_format.h"
#include "speech/synthesis.h"
#include "speech/synthesised_speech.h"

namespace speechtest {
namespace {

uint32_t readU32(const std::string& bytes, std::size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}
uint16_t readU16(const std::string& bytes, std::size_t at) {
    uint16_t v = 0;
    std::memcpy(&v, bytes.data() + at, 2);
    return v;
}

TEST(OutputFormat, EachFormatKeepsTheLengthAndSilenceOfTheSpeech) {
    // Half a second: a quarter of silence, then a loud square wave.
    std::vector<int16_t> samples(11025, 0);
    for (int i = 0; i < 5512; ++i) samples[5513 + i] = (i / 20) % 2 ? 12000 : -12000;
    struct Case {
        OutputFormat format;
        uint32_t rate;
        uint16_t bits;
    };
    for (const Case& c : {Case{OutputFormat::Narrow, 16000, 8}, Case{OutputFormat::Wide, 48000, 16}}) {
        const std::string wave = waveInFormat(samples, 22050, c.format);
        ASSERT_TRUE(zv::sound::cleanWave(wave)) << c.rate;
        EXPECT_EQ(readU16(wave, 22), 2) << "stereo";
        EXPECT_EQ(readU32(wave, 24), c.rate);
        EXPECT_EQ(readU16(wave, 34), c.bits);
        const uint32_t dataBytes = readU32(wave, 40);
        const double seconds = double(dataBytes) / (c.rate * 2 * (c.bits / 8));
        EXPECT_NEAR(seconds, 0.5, 0.001) << c.rate;
        // Silence stays silent: 8-bit samples keep their middle value, 16-bit ones zero.
        const unsigned char first = static_cast<unsigned char>(wave[44]);
        EXPECT_EQ(first, c.bits == 8 ? 128 : 0);
        // The loud part is still loud.
        const std::size_t loudAt = 44 + std::size_t(0.6 * dataBytes);
        const int loud = c.bits == 8 ? std::abs(int(static_cast<unsigned char>(wave[loudAt])) - 128)
                                     : std::abs(int(int16_t(readU16(wave, loudAt & ~std::size_t(1)))));
        EXPECT_GT(loud, c.bits == 8 ? 30 : 8000) << c.rate;
    }
}

// The program's engine with its events recorded against the wall clock.
struct LiveSpeech {
    QElapsedTimer clock;
    std::vector<std::pair<long long, int>> visemes;
    std::vector<std::pair<long long, std::string>> modeEvents;
    SynthesisedSpeech& speech = programSpeech();

    LiveSpeech() {
        qputenv("SDL_AUDIODRIVER", QByteArray("dummy"));
        SpeechEvents events;
        events.viseme = [this](int v) { visemes.push_back({clock.elapsed(), v}); };
        events.mouthShape = [this](int jaw, int lips) {
            modeEvents.push_back({clock.elapsed(), std::to_string(jaw) + "/" + std::to_string(lips)});
        };
        events.mouthShapeAudioStopped = [this] { modeEvents.push_back({clock.elapsed(), "audio stopped"}); };
        events.mouthShapeSpeakingDone = [this] { modeEvents.push_back({clock.elapsed(), "speaking done"}); };
        speech.setEvents(std::move(events));
        clock.start();
    }
    ~LiveSpeech() {
        speech.purge();
        speech.resetModes();
        speech.setEvents({});
    }
};

class RealScreen final : public SpeakingScreen {
public:
    std::vector<std::string> shown;
    QElapsedTimer clock;
    RealScreen() { clock.start(); }
    void showText(const std::string& text) override { shown.push_back(text); }
    void waitForEvents(int ms) override { zv::waitForEvents(ms); }
    long long nowMs() override { return clock.elapsed(); }
    void startCharacterBlink() override {}
    bool readingNews() override { return false; }
    void endNewsReading() override {}
    void setRoomReplyText(const std::string&) override {}
    void requestUserAvatarTalk() override {}
};

TEST(SpeechOutput, AReplyIsSpokenWholeWithItsVisemesInStepWithTheAudio) {
    LiveSpeech live;
    ASSERT_GT(live.speech.voiceNames().size(), 0u) << "no speech voice installed";
    CallLog log;
    zv::ProgramState program;
    program.characterVoice = {kVisemeInterface, 1, int16_t(programVoices().defaultVoicePosition().value_or(0))};
    zv::chat::Conversation talk;
    talk.currentSpeaker = zv::Speaker::Character;
    talk.currentReply = "Hello";
    SpeechState state;
    RealScreen screen;
    RecordingFace face{log};
    ScriptedScene scene{log};
    RecordingViews views{log};
    Speaking speaking{{program, talk, state, live.speech, screen, face, scene, views, {}}};

    std::optional<Utterance> expected =
        synthesise("Hello", programVoices().voiceIdentifier(program.characterVoice.visemeVoicePosition));
    ASSERT_TRUE(expected);
    const long long started = live.clock.elapsed();
    speaking.speakReply();
    const long long tookMs = live.clock.elapsed() - started;

    EXPECT_EQ(screen.shown, std::vector<std::string>{"Hello"});
    EXPECT_FALSE(state.speakingNow);
    EXPECT_TRUE(live.speech.done());
    EXPECT_EQ(live.speech.outputFormat(), OutputFormat::Narrow);
    // The wait lasted as long as the audio, not as long as the synthesis (a busy machine only
    // makes it longer).
    EXPECT_GE(tookMs, expected->lengthMs * 9 / 10);
    // Every viseme of the schedule came, in rising time, each when the audio reached it.
    ASSERT_EQ(live.visemes.size(), expected->schedule.size());
    for (std::size_t i = 0; i < live.visemes.size(); ++i) {
        EXPECT_EQ(live.visemes[i].second, expected->schedule[i].viseme) << i;
        if (i > 0) {
            EXPECT_GE(live.visemes[i].first, live.visemes[i - 1].first) << i;
        }
        EXPECT_GE(live.visemes[i].first - started, expected->schedule[i].ms - 60) << i;
    }
    EXPECT_EQ(live.visemes.back().second, 0) << "the mouth closes at the end";
    EXPECT_EQ(face.mouthFrame[Face::Character], 1);
}

TEST(SpeechOutput, TheModeInterfaceRaisesMouthShapesThenItsEnd) {
    LiveSpeech live;
    ASSERT_GT(live.speech.modeCount(), 0) << "no speech voice installed";
    live.speech.selectMode(1);
    live.speech.speakInMode("Hello");
    EXPECT_TRUE(live.speech.modeSpeaking());
    QElapsedTimer waited;
    waited.start();
    while (live.speech.modeSpeaking() && waited.elapsed() < 5000) zv::waitForEvents(10);
    ASSERT_FALSE(live.speech.modeSpeaking());
    ASSERT_GE(live.modeEvents.size(), 4u);
    const std::size_t n = live.modeEvents.size();
    EXPECT_EQ(live.modeEvents[n - 3].second, "0/0") << "the mouth closes";
    EXPECT_EQ(live.modeEvents[n - 2].second, "audio stopped");
    EXPECT_EQ(live.modeEvents[n - 1].second, "speaking done");
    EXPECT_TRUE(live.speech.done()) << "the viseme interface played nothing";
}

TEST(SpeechOutput, AVoiceThisMachineLacksSpeaksWithTheDefaultVoice) {
    LiveSpeech live;
    ASSERT_GT(live.speech.voiceNames().size(), 0u) << "no speech voice installed";
    live.speech.selectVoice(100000);
    live.speech.speak("Hi");
    EXPECT_FALSE(live.speech.done());
    // Until its first samples are there (the player's next poll at the soonest) the speech is held,
    // so a wait does not take a long synthesis for a stuck speech.
    EXPECT_TRUE(live.speech.paused());
    EXPECT_EQ(live.speech.playedMs(), 0);
    live.speech.purge();
    EXPECT_TRUE(live.speech.done());
    EXPECT_FALSE(live.speech.paused());
    EXPECT_TRUE(live.visemes.empty()) << "a purge hands out nothing more";
}

}  // namespace
}  // namespace speechtest
