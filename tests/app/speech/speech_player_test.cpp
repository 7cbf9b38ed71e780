// The speech player: visemes handed out by the playback clock, the end when the audio ends, and
// purge, pause and resume, on SDL's silent driver (which plays in real time).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "platform/speech_voices.h"
#include "speech/speech_player.h"
#include "speech/synthesis.h"

namespace zv::speech {
namespace {

// A cue is a time in milliseconds and a viseme. It is due once the time played reaches its own, so
// {10, 12} is held at 9 and given at 10, and asking again at 10 gives nothing. A late call at 200
// gets both cues it missed, in order.
TEST(VisemeQueue, HandsOutEachCueOnceWhenTheClockPassesIt) {
    VisemeQueue queue;
    queue.start({{10, 12}, {60, 1}, {120, 0}});
    struct Step {
        long long playedMs;
        std::vector<VisemeCue> due;
    };
    const std::vector<Step> steps = {
        {0, {}}, {9, {}}, {10, {{10, 12}}}, {10, {}}, {200, {{60, 1}, {120, 0}}}, {300, {}},
    };
    for (const Step& step : steps) EXPECT_EQ(queue.takeDue(step.playedMs), step.due) << step.playedMs;
    EXPECT_TRUE(queue.empty());

    // The emptied queue can be started again. takeAll gives what is left whatever the time, here
    // the cue at 60 after only 20 have been played.
    queue.start({{10, 12}, {60, 1}});
    EXPECT_EQ(queue.takeDue(20), (std::vector<VisemeCue>{{10, 12}}));
    EXPECT_EQ(queue.takeAll(), (std::vector<VisemeCue>{{60, 1}}));
    EXPECT_TRUE(queue.empty());
}

struct Heard {
    long long atMs;  // since speaking started
    VisemeCue cue;
};

// Runs the tests on the one player that voicePlayer() gives, so whatever a test changes on it has
// to be undone before the next. The cues reach the test through a handler that notes the
// wall-clock time of each.
class SpeechPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this when it opens its audio, so it has to be set before anything starts the
        // mixer.
        qputenv("SDL_AUDIODRIVER", "dummy");
        const std::vector<SpeechVoice> voices = listSpeechVoices();
        ASSERT_FALSE(voices.empty()) << "no speech voice installed";
        std::optional<Utterance> hello = synthesise("Hello", voices.front().identifier);
        ASSERT_TRUE(hello);
        utterance = std::move(*hello);
        voicePlayer().setVisemeHandler([this](const VisemeCue& cue) { heard.push_back({clock.elapsed(), cue}); });
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture, so the speech is stopped and the handler
        // taken away before the fixture goes.
        voicePlayer().purge();
        voicePlayer().setVisemeHandler({});
    }

    // The list is emptied and the clock started before the player is called, so that no cue is
    // missed or timed against an earlier utterance.
    bool speak() {
        heard.clear();
        clock.start();
        return voicePlayer().speak(utterance);
    }
    // Pumps events until the player is done; the time it took, or -1 when it never finished.
    long long waitUntilDone() {
        // The wait has to run the Qt event loop, because a plain sleep would keep the player from
        // handing out cues or noticing the end.
        const bool finished = QTest::qWaitFor([] { return voicePlayer().done(); }, 60000);
        return finished ? clock.elapsed() : -1;
    }

    // What speak() plays: "Hello" in the first voice listed, unless a test puts another here
    // first.
    Utterance utterance;
    std::vector<Heard> heard;
    QElapsedTimer clock;
};

TEST_F(SpeechPlayback, VisemesFollowThePlayedAudioAndTheEndComesWithIt) {
    ASSERT_TRUE(speak());
    EXPECT_FALSE(voicePlayer().done());
    const long long doneAfter = waitUntilDone();
    ASSERT_GE(doneAfter, 0) << "never done";
    // A fifth is allowed for coarse timing: an utterance of 500 ms must not be done before 400.
    // There is no upper bound but the timeout, since a busy machine can only make it later.
    EXPECT_GE(doneAfter, utterance.lengthMs * 8 / 10) << "done before the audio could have played";

    ASSERT_FALSE(heard.empty());
    bool spoke = false;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        spoke = spoke || heard[i].cue.viseme != 0;
        if (i > 0) {
            // Times in the schedule must rise strictly, while those on the wall clock may be
            // equal, as one poll can hand out several cues.
            EXPECT_GT(heard[i].cue.ms, heard[i - 1].cue.ms);
            EXPECT_GE(heard[i].atMs, heard[i - 1].atMs);
        }
        // Not handed out well before the audio reached it (one mixer buffer early at most).
        EXPECT_GE(heard[i].atMs + 60, heard[i].cue.ms) << "viseme " << heard[i].cue.viseme;
    }
    // Without this, a schedule of nothing but closed mouths would pass.
    EXPECT_TRUE(spoke);
    EXPECT_EQ(heard.back().cue, (VisemeCue{utterance.lengthMs, 0}));
    EXPECT_EQ(heard.size(), utterance.schedule.size());
}

TEST_F(SpeechPlayback, PauseHoldsTheClockAndResumeGoesOn) {
    // Long enough that the pause surely falls inside it.
    std::optional<Utterance> sentence = synthesise("Hello there, how are you today?", "gmw/en");
    ASSERT_TRUE(sentence);
    utterance = std::move(*sentence);
    ASSERT_GT(utterance.lengthMs, 1000);
    ASSERT_TRUE(speak());
    QTest::qWait(100);
    voicePlayer().pause();
    EXPECT_TRUE(voicePlayer().paused());
    // Read after the pause, so that the comparison below can ask for the very same value.
    const long long playedAtPause = voicePlayer().playedMs();
    const std::size_t heardAtPause = heard.size();
    QTest::qWait(300);
    EXPECT_EQ(voicePlayer().playedMs(), playedAtPause);
    EXPECT_EQ(heard.size(), heardAtPause);
    EXPECT_FALSE(voicePlayer().done());

    voicePlayer().resume();
    const long long doneAfter = waitUntilDone();
    ASSERT_GE(doneAfter, 0) << "never done";
    // The test's own clock runs on through the pause, so the 300 ms are added: 2000 ms of speech
    // takes at least 300 + 1600 = 1900.
    EXPECT_GE(doneAfter, 300 + utterance.lengthMs * 8 / 10);
    EXPECT_EQ(heard.size(), utterance.schedule.size());
}

TEST_F(SpeechPlayback, PurgeStopsAtOnceAndTheNextUtterancePlaysWhole) {
    ASSERT_TRUE(speak());
    QTest::qWait(60);
    voicePlayer().pause();  // a paused utterance is purged too, and leaves no pause behind
    voicePlayer().purge();
    EXPECT_TRUE(voicePlayer().done());
    const std::size_t heardAtPurge = heard.size();
    // Time for a cue still on its way to show itself, if the purge had left one.
    QTest::qWait(200);
    EXPECT_EQ(heard.size(), heardAtPurge);

    ASSERT_TRUE(speak());
    EXPECT_FALSE(voicePlayer().paused());
    const long long doneAfter = waitUntilDone();
    ASSERT_GE(doneAfter, 0) << "never done";
    EXPECT_GE(doneAfter, utterance.lengthMs * 8 / 10);
    EXPECT_EQ(heard.size(), utterance.schedule.size());
    // The count starts again from nothing for each utterance.
    EXPECT_LE(voicePlayer().playedMs(), utterance.lengthMs + 30);
}

TEST_F(SpeechPlayback, SoundsOnFreeChannelsNeverTakeTheSpeechChannel) {
    ASSERT_TRUE(speak());
    // One second of silence, long enough that the first copy still plays while the last free
    // channel is being filled.
    const sound::ClipPtr click = sound::loadWave(sound::monoWave(std::vector<int16_t>(22050), 22050));
    ASSERT_TRUE(click);
    std::vector<int> used;
    // play gives a negative channel once none is free, which ends the loop with all the unreserved
    // channels in use.
    for (int channel = sound::play(click); channel >= 0; channel = sound::play(click)) used.push_back(channel);
    EXPECT_EQ(int(used.size()), sound::channelCount() - sound::kReservedChannels);
    for (int channel : used) EXPECT_GE(channel, sound::kReservedChannels);
    // Stopped here so that the copies do not hold the channels in the tests that follow.
    for (int channel : used) sound::halt(channel);
    EXPECT_TRUE(sound::isPlaying(sound::kSpeechChannel));
}

// A text longer than a chunk, spoken with each synthesiser: flite's streamed speech and espeak-ng's
// whole one.
class ChunkByChunk : public SpeechPlayback {
protected:
    void SetUp() override {
        SpeechPlayback::SetUp();
        voicePlayer().chunkChars = 16;
    }
    // The limit belongs to the shared player, so it is put back, or later tests would have their
    // texts cut at 16 characters.
    void TearDown() override {
        voicePlayer().chunkChars = kMaxChunkChars;
        SpeechPlayback::TearDown();
    }
    // Chunks "One, two, three." " Four and five." " Six." start at 0, 16 and 31.
    const std::string text = "One, two, three. Four and five. Six.";
    const std::vector<std::string> voices = {"gmw/en", "flite/cmu_us_slt"};
};

TEST_F(ChunkByChunk, EachChunkIsSynthesisedWhenTheOneBeforeHasBeenHeard) {
    for (const std::string& voice : voices) {
        heard.clear();
        clock.start();
        voicePlayer().speakText(text, voice);
        std::size_t mostInSynthesis = 0;
        std::vector<std::size_t> reached;
        const bool finished = QTest::qWaitFor(
            [&] {
                mostInSynthesis = std::max(mostInSynthesis, voicePlayer().charsInSynthesis());
                // Notes each new position once. Positions after the end are left out, because
                // spokenChars then gives the whole length, 36, which is not the start of a chunk.
                if (!voicePlayer().done() && (reached.empty() || reached.back() != voicePlayer().spokenChars()))
                    reached.push_back(voicePlayer().spokenChars());
                return voicePlayer().done();
            },
            60000);
        ASSERT_TRUE(finished) << voice << " never done";
        EXPECT_EQ(reached, (std::vector<std::size_t>{0, 16, 31})) << voice;
        // The longest chunk has 16 characters and two neighbours have at least 20 together, so
        // this shows that no two were in synthesis at once.
        EXPECT_LE(mostInSynthesis, 16u) << voice;
        // Keeps the check above from passing merely because the count was never seen to rise.
        EXPECT_GT(mostInSynthesis, 0u) << voice;
        EXPECT_EQ(voicePlayer().spokenChars(), text.size()) << voice;
        // Each chunk closes the mouth at its end, the last one last.
        int closings = 0;
        for (const Heard& h : heard) closings += h.cue.viseme == 0;
        // At least three, one for each chunk, since a viseme 0 inside a chunk is counted as well.
        EXPECT_GE(closings, 3) << voice;
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back().cue.viseme, 0) << voice;
    }
}

TEST_F(ChunkByChunk, PauseHoldsTheChunkAndPurgeDropsThoseStillToCome) {
    for (const std::string& voice : voices) {
        voicePlayer().speakText(text, voice);
        // Waits until the second chunk is being heard, so that the pause has a chunk before it and
        // one still to come.
        ASSERT_TRUE(QTest::qWaitFor([] { return voicePlayer().spokenChars() == 16 && voicePlayer().playedMs() > 50; }, 30000))
            << voice;
        voicePlayer().pause();
        const long long playedAtPause = voicePlayer().playedMs();
        // The list is not emptied between the voices here, so only its growth is compared.
        const std::size_t heardAtPause = heard.size();
        QTest::qWait(400);
        EXPECT_EQ(voicePlayer().spokenChars(), 16u) << voice;
        EXPECT_EQ(voicePlayer().playedMs(), playedAtPause) << voice;
        EXPECT_EQ(heard.size(), heardAtPause) << voice;
        voicePlayer().resume();
        ASSERT_TRUE(QTest::qWaitFor([] { return voicePlayer().spokenChars() == 31; }, 30000)) << voice;

        voicePlayer().purge();
        EXPECT_TRUE(voicePlayer().done()) << voice;
        EXPECT_EQ(voicePlayer().charsInSynthesis(), 0u) << voice;
        // A purge sets the position back to 0, whereas a text heard to its end leaves it at the
        // full length.
        EXPECT_EQ(voicePlayer().spokenChars(), 0u) << voice;
        const std::size_t heardAtPurge = heard.size();
        // A synthesis finishing late must not bring the purged speech back to life.
        QTest::qWait(300);
        EXPECT_TRUE(voicePlayer().done()) << voice;
        EXPECT_EQ(heard.size(), heardAtPurge) << voice;
    }
}

TEST_F(SpeechPlayback, NothingToPlayIsDoneAtOnce) {
    // An utterance without samples is refused with false, and not even a closing viseme is handed
    // out.
    EXPECT_FALSE(voicePlayer().speak(Utterance{}));
    EXPECT_TRUE(voicePlayer().done());
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace zv::speech
