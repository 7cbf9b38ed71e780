// Her voice through flite: a woman's pitch measured from the samples, every phone of every flite
// voice drawn by a mouth, and phone times on the audio's own timeline, streamed or whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/flite_voices.h"
#include "speech/flite_synthesis.h"
#include "speech/synthesis.h"
#include "speech/voice_list.h"

namespace zv::speech {
namespace {

// Long enough to give medianPitch its 20 voiced frames and the streaming test its several pieces.
constexpr const char* kSentence = "I really like talking with you, tell me more about your day at the park.";

// The pitch of one frame by autocorrelation, searched between 60 and 400 Hz; nothing for a frame
// too quiet or too little periodic to be voiced.
std::optional<double> framePitch(const int16_t* frame, int length, int rate) {
    double energy = 0;
    for (int i = 0; i < length; ++i) energy += double(frame[i]) * frame[i];
    // Compares the mean square with 500 squared, so the frame passes when its RMS level is at
    // least 500, without taking a root.
    if (energy / length < 500.0 * 500.0) return std::nullopt;
    // A lag is one period in samples, so the highest pitch gives the shortest lag. At 16000 Hz the
    // search runs from 40 (400 Hz) to 266 (60 Hz).
    const int shortestLag = rate / 400;
    const int longestLag = rate / 60;
    double best = 0;
    int bestLag = 0;
    for (int lag = shortestLag; lag <= longestLag && lag < length; ++lag) {
        double sum = 0;
        double norm = 0;
        for (int i = 0; i + lag < length; ++i) {
            sum += double(frame[i]) * frame[i + lag];
            norm += double(frame[i + lag]) * frame[i + lag];
        }
        // energy covers the whole frame while norm covers only the part that overlaps at this lag.
        // For a steady tone r is then about sqrt(1 - lag / length), so one period scores higher
        // than two and the pitch is not taken an octave too low. The added 1.0 keeps the divisor
        // above zero when the overlapped part is silent.
        const double r = sum / std::sqrt(energy * norm + 1.0);
        if (r > best) {
            best = r;
            bestLag = lag;
        }
    }
    // bestLag is still 0 when no lag correlated positively, and dividing by it below would be
    // meaningless.
    if (best < 0.6 || bestLag == 0) return std::nullopt;
    return double(rate) / bestLag;
}

// The median pitch of the voiced 40 ms frames, every 20 ms.
double medianPitch(const Utterance& u) {
    const int length = u.sampleRate * 40 / 1000;
    const int step = u.sampleRate * 20 / 1000;
    std::vector<double> pitches;
    // Only whole frames are measured, so audio shorter than 40 ms yields none. One second at 16000
    // Hz gives 49 frames of 640 samples, each starting 320 after the last.
    for (std::size_t at = 0; at + std::size_t(length) <= u.samples.size(); at += std::size_t(step))
        if (std::optional<double> p = framePitch(u.samples.data() + at, length, u.sampleRate)) pitches.push_back(*p);
    // Too few voiced frames give 0, which stands for no measurement and not for a low pitch.
    if (pitches.size() < 20) return 0;
    // Only the middle element has to reach its sorted place. For an even count this is the upper
    // of the two middle values. A median keeps a few misjudged frames from shifting the result.
    std::nth_element(pitches.begin(), pitches.begin() + long(pitches.size() / 2), pitches.end());
    return pitches[pitches.size() / 2];
}

// A fundamental with a weaker second harmonic, so the estimator has to pick the right one of two
// pitches. The peaks stay below 11000 and fit int16_t.
std::vector<int16_t> tone(double hz, int rate, int ms) {
    std::vector<int16_t> samples(std::size_t(rate * ms / 1000));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(8000 * std::sin(2 * M_PI * hz * double(i) / rate) + 3000 * std::sin(4 * M_PI * hz * double(i) / rate));
    return samples;
}

TEST(VoicePitch, TheEstimatorFindsTheFundamentalOfKnownTones) {
    for (double hz : {110.0, 180.0, 230.0}) {
        Utterance u;
        u.sampleRate = 16000;
        u.samples = tone(hz, u.sampleRate, 1000);
        // The slack covers whole-sample lags: 230 Hz has a period of 69.57 samples, and lag 70
        // reads as 228.6 Hz, well within the 6.9 Hz allowed.
        EXPECT_NEAR(medianPitch(u), hz, hz * 0.03) << hz;
    }
}

TEST(VoicePitch, HerFirstRunVoiceIsAWomansAndEspeaksDefaultIsNot) {
    const VoiceList voices(listSpeechVoices());
    const std::optional<int> hers = voices.defaultVoicePosition();
    ASSERT_TRUE(hers);
    EXPECT_EQ(voices.voiceIdentifier(*hers), "flite/cmu_us_slt");
    const std::optional<Utterance> her = synthesise(kSentence, voices.voiceIdentifier(*hers));
    ASSERT_TRUE(her);
    EXPECT_GT(medianPitch(*her), 150.0);
    // The measure tells voices apart: espeak-ng's default English voice is a man's.
    const std::optional<Utterance> his = synthesise(kSentence, "gmw/en");
    ASSERT_TRUE(his);
    EXPECT_LT(medianPitch(*his), 150.0);
}

TEST(FliteVoices, EveryPhoneOfEveryVoiceHasAMouth) {
    const std::vector<SpeechVoice> voices = listFliteVoices();
    ASSERT_EQ(voices.size(), 4u);
    for (const SpeechVoice& voice : voices) {
        const std::vector<std::string> phones = flitePhoneNames(voice.identifier);
        EXPECT_GT(phones.size(), 40u) << voice.identifier;
        // The -1 passed in lies outside the viseme ids, so getting it back means the phone has no
        // mouth of its own.
        for (const std::string& phone : phones)
            EXPECT_NE(visemeForCmuPhone(phone, -1), -1) << voice.identifier << " " << phone;
    }
    EXPECT_TRUE(flitePhoneNames("flite/no_such_voice").empty());
    EXPECT_EQ(fliteVoice("gmw/en"), nullptr);
}

TEST(FliteSynthesis, PhonesComeInOrderInsideTheAudioForEveryVoice) {
    for (const SpeechVoice& voice : listFliteVoices()) {
        const std::optional<Utterance> u = synthesise("Hello there, how are you?", voice.identifier);
        ASSERT_TRUE(u) << voice.identifier;
        EXPECT_EQ(u->sampleRate, 16000);
        EXPECT_EQ(u->phoneNames, PhoneNames::Cmu);
        // The cast comes before the multiplication, so the product is 64 bits wide. The division
        // drops any part of a millisecond, and the expected value must round the same way.
        EXPECT_EQ(u->lengthMs, (long long)u->samples.size() * 1000 / u->sampleRate);
        ASSERT_GE(u->phonemes.size(), 10u) << voice.identifier;
        // Neighbouring phones may share a millisecond, but the cues of the schedule below must
        // each be later than the one before.
        for (std::size_t i = 1; i < u->phonemes.size(); ++i)
            EXPECT_LE(u->phonemes[i - 1].ms, u->phonemes[i].ms) << voice.identifier << " phone " << i;
        for (const PhonemeEvent& p : u->phonemes) {
            EXPECT_GE(p.ms, 0);
            EXPECT_LT(p.ms, u->lengthMs) << voice.identifier << " " << p.name;
        }
        // The voice's leading silence is left out: the first phone sounds at once.
        const auto voiced = std::find_if(u->phonemes.begin(), u->phonemes.end(),
                                         [](const PhonemeEvent& p) { return visemeForCmuPhone(p.name, -1) != 0; });
        ASSERT_NE(voiced, u->phonemes.end());
        EXPECT_LE(voiced->ms, 20) << voice.identifier;
        // The mouth moves with the phones and closes at the end of the audio.
        ASSERT_GE(u->schedule.size(), 5u);
        // The closing cue sits exactly at the audio's length, one step beyond the last time a
        // phone may start.
        EXPECT_EQ(u->schedule.back(), (VisemeCue{u->lengthMs, 0}));
        for (std::size_t i = 1; i < u->schedule.size(); ++i) EXPECT_LT(u->schedule[i - 1].ms, u->schedule[i].ms);
    }
}

TEST(FliteSynthesis, APauseBetweenPhrasesClosesTheMouth) {
    const std::optional<Utterance> u = synthesise("Yes. Maybe tomorrow, then.", std::string(kFliteHerVoice));
    ASSERT_TRUE(u);
    const std::vector<VisemeCue>& cues = u->schedule;
    // A closed mouth before the last cue: the pause after "Yes".
    EXPECT_TRUE(std::any_of(cues.begin(), cues.end() - 1, [](const VisemeCue& c) { return c.viseme == 0; }));
}

TEST(FliteSynthesis, TheStreamedPiecesAreTheWholeAudioAfterThePhones) {
    std::vector<PhonemeEvent> announced;
    long long announcedTotal = -1;
    std::vector<int16_t> streamed;
    int pieces = 0;
    bool samplesBeforeBegin = false;
    FliteListener listener;
    listener.begin = [&](int rate, const std::vector<PhonemeEvent>& phones, long long total) {
        EXPECT_EQ(rate, 16000);
        announced = phones;
        // announcedTotal
        announcedTotal = total;
        return true;
    };
    listener.samples = [&](const int16_t* samples, std::size_t count) {
        // A total of -1 means begin has not run yet, so samples arriving now would have come
        // before the phones.
        if (announcedTotal < 0) samplesBeforeBegin = true;
        streamed.insert(streamed.end(), samples, samples + count);
        ++pieces;
        return true;
    };
    // The callbacks write to this test's locals by reference, and the checks below read them once
    // the call has returned.
    const std::optional<Utterance> u = synthesiseWithFlite(kSentence, std::string(kFliteHerVoice), &listener);
    ASSERT_TRUE(u);
    EXPECT_FALSE(samplesBeforeBegin);
    EXPECT_GT(pieces, 3);  // in pieces, not all at the end
    EXPECT_EQ(streamed, u->samples);
    EXPECT_EQ(announced.size(), u->phonemes.size());
    // The announced length bounds the samples that came, closely.
    EXPECT_GE(announcedTotal, (long long)streamed.size());
    // The total is counted in samples, so the slack of 800 is 50 ms at 16000 Hz.
    EXPECT_LE(announcedTotal - (long long)streamed.size(), 16000 / 20);
}

TEST(FliteSynthesis, AListenerMayStopIt) {
    int pieces = 0;
    FliteListener listener;
    // Accepts the first piece and refuses the second. The refusal must leave no utterance and
    // bring no third piece. begin stays unset, so a listener may supply only the callback it
    // needs.
    listener.samples = [&](const int16_t*, std::size_t) { return ++pieces < 2; };
    EXPECT_FALSE(synthesiseWithFlite(kSentence, std::string(kFliteHerVoice), &listener));
    EXPECT_EQ(pieces, 2);
}

TEST(FliteSynthesis, OddTextSpeaksOrFailsCleanly) {
    // Windows-1252 bytes, nothing to say, and markup read as text.
    for (const char* text : {"caf\xE9 \x80 5", "", "   ", "...", "<break time=\"5s\"/>"}) {
        const std::optional<Utterance> u = synthesise(text, std::string(kFliteHerVoice));
        // Either outcome is accepted for such text, but an utterance that does come back must be
        // complete and end with a closed mouth.
        if (!u) continue;
        EXPECT_EQ(u->lengthMs, (long long)u->samples.size() * 1000 / u->sampleRate) << text;
        // A break tag obeyed as markup would add five seconds of silence and break this limit.
        EXPECT_LT(u->lengthMs, 5000) << text;
        ASSERT_FALSE(u->schedule.empty()) << text;
        EXPECT_EQ(u->schedule.back().viseme, 0) << text;
    }
    // An unknown voice has to fail rather than speak with another one.
    EXPECT_FALSE(synthesise("Hello", "flite/no_such_voice"));
}

}  // namespace
}  // namespace zv::speech
