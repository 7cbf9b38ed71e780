// The named sound channels: their logic against an output that records what it is asked, and one
// real play on SDL's silent driver (which plays in real time, so the end comes when the sound ends).
#include <gtest/gtest.h>

#include <unistd.h>

#include <QElapsedTimer>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "program/program_state.h"
#include "speech/sound_channels.h"
#include "../support/program_reset.h"

namespace fs = std::filesystem;

namespace zv {
namespace {

// The process id in the name keeps test programs running at the same time out of each other's
// folder. The logic tests use it as a path prefix only; SoundChannelPlayback is the fixture that
// creates the folder and removes it.
const std::string kRoot = (fs::temp_directory_path() / ("zv-sound-channels-" + std::to_string(::getpid()))).string();

class RecordingOutput final : public SoundOutput {
public:
    // Carries its path so that play(), which is handed just the opened sound, can log which file
    // it was.
    struct Sound final : OpenedSound {
        explicit Sound(std::string path) : path(std::move(path)) {}
        std::string path;
    };

    std::vector<std::string> calls;  // "open <path>", "play <channel> <path>", "halt <channel>"
    // An entry lasts from play() until halt() or finish(); its presence alone answers isPlaying().
    std::map<int, std::string> playing;
    std::set<int> paused;

    // Logs before it decides, so a failed open still shows in the calls. A path with "missing"
    // anywhere in it gives null, which stands for a file that cannot be opened.
    std::shared_ptr<OpenedSound> openSound(const std::string& path) override {
        calls.push_back("open " + path);
        if (path.find("missing") != std::string::npos) return nullptr;
        return std::make_shared<Sound>(path);
    }
    // The unchecked cast holds because the sounds that reach this output come from its own
    // openSound(). The sound must not be null: it is dereferenced at once.
    void play(int channel, const std::shared_ptr<OpenedSound>& sound) override {
        const std::string& path = static_cast<Sound&>(*sound).path;
        calls.push_back("play " + std::to_string(channel) + " " + path);
        playing[channel] = path;
        paused.erase(channel);
    }
    void halt(int channel) override {
        calls.push_back("halt " + std::to_string(channel));
        playing.erase(channel);
        paused.erase(channel);
    }
    // Not logged, so the channels may ask as often as they like without upsetting the exact
    // comparison of calls.
    bool isPlaying(int channel) override { return playing.count(channel) > 0; }

    void pause(int channel) { paused.insert(channel); }  // still counted as playing, as on the mixer
    // The natural end of a sound: the entry goes without a "halt" in the log, which keeps it
    // distinct from a stop that the channels asked for.
    void finish(int channel) { playing.erase(channel); }
};

// Members are built in order, so the output and the counter exist before the channels that refer
// to them and outlive them on the way down. The lambda holds this, so a Rig must stay where it was
// built.
struct Rig {
    RecordingOutput output;
    int timerStarts = 0;
    SoundChannels channels{output, [this] { ++timerStarts; }};
};

std::string at(const std::string& relative) { return kRoot + "/" + relative; }

// One scenario: act runs against a fresh Rig, then the complete call log, the three answers for
// one channel and the number of timer starts are compared.
struct Case {
    const char* name;
    std::function<void(SoundChannels&, RecordingOutput&)> act;
    std::vector<std::string> calls;
    int channel;  // the channel checked afterwards
    // Expected from isSoundDone(), which is independent of the mark: a play on an unloaded channel
    // is done and marked at once.
    bool done;
    bool open;
    // The mark is set by play() and cleared by stop(), a new load or clearFinished(), not by the
    // sound ending.
    bool marked;
    int timerStarts;
};

// The program state is global, so it is reset on both sides of a test; otherwise a data folder set
// here would reach the next test.
class SoundChannelLogic : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::resetProgramForTests();
        zv::programState().dataFolder = kRoot + "/";
    }
    void TearDown() override { zvtest::resetProgramForTests(); }
};

TEST_F(SoundChannelLogic, LoadPlayStopAndDoneFollowEachChannel) {
    // The expected channels follow from the loader: scene sound n goes to channel n - 1 (1 to 0, 3
    // to 2), ball sound n to channel n + 2 (1 to 3, 5 to 7), and the greeting to 7.
    const std::vector<Case> cases = {
        {"play without load: silent, yet marked and timed",
         [](SoundChannels& c, RecordingOutput&) { c.play(2); },
         {}, 2, true, false, true, 1},
        {"load while playing stops, closes and reopens",
         [](SoundChannels& c, RecordingOutput&) {
             // Ball 1 is channel 3. The second load has to halt the playing Bell before it opens
             // Gong, and it clears the mark; the timer count stays 1 because loading does not
             // start the timer.
             c.loadBallSound(1, "Bell");
             c.play(3);
             c.loadBallSound(1, "Gong");
         },
         {"open " + at("Sounds/MagicBall/Bell.wav"), "play 3 " + at("Sounds/MagicBall/Bell.wav"), "halt 3",
          "open " + at("Sounds/MagicBall/Gong.wav")},
         3, true, true, false, 1},
        {"stop(-1) closes every channel",
         [](SoundChannels& c, RecordingOutput&) {
             // Two channels play, so the timer is started twice. The halts come in channel order,
             // 0 before 7, and afterwards the channel is no longer open.
             c.loadSceneSound(1, "Rain.wav");
             c.play(0);
             c.loadGreetingSound("toodoo");
             c.play(7);
             c.stop(-1);
         },
         {"open " + at("Sounds/Rain.wav"), "play 0 " + at("Sounds/Rain.wav"), "open " + at("Sounds/toodoo.wav"),
          "play 7 " + at("Sounds/toodoo.wav"), "halt 0", "halt 7"},
         7, true, false, false, 2},
        {"stop of one channel keeps it loaded",
         [](SoundChannels& c, RecordingOutput&) {
             // Unlike stop(-1), a stop by number leaves the sound open, so the channel could be
             // played again without a load.
             c.loadSceneSound(3, "Birds.wav");
             c.play(2);
             c.stop(2);
         },
         {"open " + at("Sounds/Birds.wav"), "play 2 " + at("Sounds/Birds.wav"), "halt 2"}, 2, true, true, false, 1},
        {"channels outside 0 to 7 do nothing",
         [](SoundChannels& c, RecordingOutput&) {
             // Ball and scene numbers have their own ranges. Scene 4 would work out as channel 3
             // and ball 0 as channel 2, both real channels, yet they must be refused because they
             // belong to another kind of sound. A refused play starts no timer either, and a
             // channel that does not exist counts as done, so waiting on it cannot hang.
             c.load(8, "Sounds\\x.wav");
             c.loadBallSound(0, "Bell");
             c.loadBallSound(6, "Bell");
             c.loadSceneSound(0, "Rain.wav");
             c.loadSceneSound(4, "Rain.wav");
             c.play(8);
             c.play(-1);
             c.stop(9);
             EXPECT_TRUE(c.isSoundDone(8));
             EXPECT_TRUE(c.isSoundDone(-3));
         },
         {}, 0, true, false, false, 0},
        {"a paused channel is not done",
         [](SoundChannels& c, RecordingOutput& o) {
             c.loadBallSound(4, "Bell");
             c.play(6);
             o.pause(6);
         },
         {"open " + at("Sounds/MagicBall/Bell.wav"), "play 6 " + at("Sounds/MagicBall/Bell.wav")}, 6, false, true,
         true, 1},
        {"a channel that played to its end is done",
         [](SoundChannels& c, RecordingOutput& o) {
             // The sound is over, so the channel is done, but the mark remains: nothing has called
             // clearFinished() yet.
             c.loadBallSound(4, "Bell");
             c.play(6);
             o.finish(6);
         },
         {"open " + at("Sounds/MagicBall/Bell.wav"), "play 6 " + at("Sounds/MagicBall/Bell.wav")}, 6, true, true,
         true, 1},
        {"the greeting cuts off ball 5 on channel 7",
         [](SoundChannels& c, RecordingOutput&) {
             // Ball 5 and the greeting share channel 7, since 5 + 2 = 7, so loading one replaces
             // the other.
             c.loadBallSound(5, "Bell");
             c.play(7);
             c.loadGreetingSound("toodoo");
         },
         {"open " + at("Sounds/MagicBall/Bell.wav"), "play 7 " + at("Sounds/MagicBall/Bell.wav"), "halt 7",
          "open " + at("Sounds/toodoo.wav")},
         7, true, true, false, 1},
        {"a name with blanks stays one path",
         [](SoundChannels& c, RecordingOutput&) {
             c.loadBallSound(2, "Big Brass Bell");
             c.play(4);
         },
         {"open " + at("Sounds/MagicBall/Big Brass Bell.wav"), "play 4 " + at("Sounds/MagicBall/Big Brass Bell.wav")},
         4, false, true, true, 1},
        {"a missing file leaves the channel closed and its play silent",
         [](SoundChannels& c, RecordingOutput&) {
             // The open is tried and fails, so no "play" follows. The play is still marked and
             // timed, just as on a channel that was never loaded.
             c.loadSceneSound(2, "missing.wav");
             c.play(1);
         },
         {"open " + at("Sounds/missing.wav")}, 1, true, false, true, 1},
        {"a data folder without its trailing separator gives the same path",
         [](SoundChannels& c, RecordingOutput&) {
             // Overrides the folder the loop has just set; the loop puts the trailing separator
             // back before the next case.
             zv::programState().dataFolder = kRoot;
             c.loadGreetingSound("toodoo");
         },
         {"open " + at("Sounds/toodoo.wav")}, 7, true, true, false, 0},
        {"a name that would leave the data folder opens nothing",
         [](SoundChannels& c, RecordingOutput&) {
             // The name is turned down before the output is asked, hence the empty log. The play
             // after it then behaves as on an unloaded channel: marked, timed and silent.
             c.loadGreetingSound("..\\..\\secret");
             c.play(7);
         },
         {}, 7, true, false, true, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Set anew for each case because a case may change it, and the fixture's SetUp runs once
        // for the whole table.
        zv::programState().dataFolder = kRoot + "/";
        Rig rig;
        test.act(rig.channels, rig.output);
        EXPECT_EQ(rig.output.calls, test.calls);
        EXPECT_EQ(rig.channels.isSoundDone(test.channel), test.done);
        EXPECT_EQ(rig.channels.isOpen(test.channel), test.open);
        EXPECT_EQ(rig.channels.markedPlaying(test.channel), test.marked);
        EXPECT_EQ(rig.timerStarts, test.timerStarts);
    }
}

TEST_F(SoundChannelLogic, EveryChannelIsDoneAfterStopAllAndKeepsItsFile) {
    Rig rig;
    // Balls 1 to 5 fill channels 3 to 7, so channels 0 to 2 are played below without a sound.
    for (int ball = 1; ball <= 5; ++ball) rig.channels.loadBallSound(ball, "Bell");
    for (int n = 0; n < kSoundChannelCount; ++n) rig.channels.play(n);
    rig.channels.stop(-1);
    for (int n = 0; n < kSoundChannelCount; ++n) {
        EXPECT_TRUE(rig.channels.isSoundDone(n)) << n;
        EXPECT_FALSE(rig.channels.markedPlaying(n)) << n;
    }
    EXPECT_TRUE(rig.output.playing.empty());
    // Closing drops the opened sound but not the remembered path.
    EXPECT_EQ(rig.channels.file(3), at("Sounds/MagicBall/Bell.wav"));
    // A closed channel stays silent until it is loaded again.
    rig.output.calls.clear();
    rig.channels.play(3);
    EXPECT_TRUE(rig.output.calls.empty());
}

TEST_F(SoundChannelLogic, WaitTimerClearsFinishedChannelsAndStopsWhenNonePlays) {
    Rig rig;
    rig.channels.loadBallSound(1, "Bell");
    rig.channels.loadBallSound(2, "Gong");
    rig.channels.play(3);
    rig.channels.play(4);
    rig.channels.play(0);  // never loaded: cleared on the first look
    // Channel 0 has nothing to play and loses its mark; channels 3 and 4 still sound, so the
    // answer is true and the timer has to go on.
    EXPECT_TRUE(rig.channels.clearFinished());
    EXPECT_FALSE(rig.channels.markedPlaying(0));
    rig.output.finish(3);
    // A paused channel still counts as playing, so channel 4 keeps its mark and keeps the timer
    // alive after channel 3 has ended.
    rig.output.pause(4);
    EXPECT_TRUE(rig.channels.clearFinished());
    EXPECT_FALSE(rig.channels.markedPlaying(3));
    EXPECT_TRUE(rig.channels.markedPlaying(4));
    rig.output.finish(4);
    // With the last sound over nothing is marked any more, and false tells the timer that it may
    // stop.
    EXPECT_FALSE(rig.channels.clearFinished());
    EXPECT_FALSE(rig.channels.markedPlaying(4));
}

// A mono 16-bit WAVE of `ms` milliseconds of a quiet square wave.
void writeWave(const fs::path& path, int ms) {
    const int rate = 22050;
    // Widened before multiplying so the product is not taken in int. 300 ms gives 22050 * 300 /
    // 1000 = 6615 samples.
    std::vector<int16_t> samples(std::size_t(rate) * ms / 1000);
    // The sign flips every 50 samples, so one period is 100 samples, about 220 Hz at this rate.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 50) % 2 ? 2000 : -2000;
    fs::create_directories(path.parent_path());
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete when the function returns.
    std::ofstream(path, std::ios::binary) << zv::sound::monoWave(samples, rate);
}

class SoundChannelPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its audio starts, so it has to be set before the first
        // sound is opened.
        qputenv("SDL_AUDIODRIVER", "dummy");
        zvtest::resetProgramForTests();
        fs::remove_all(kRoot);
        writeWave(fs::path(kRoot) / "Sounds" / "door bell.wav", 300);
        zv::programState().dataFolder = kRoot + "/";
    }
    void TearDown() override {
        // Silences the shared channels first, so nothing is still playing when the state is reset
        // and the files go.
        stopSound(-1);
        zvtest::resetProgramForTests();
        fs::remove_all(kRoot);
    }
};

TEST_F(SoundChannelPlayback, GreetingPlaysOnItsMixerChannelUntilTheSoundEnds) {
    SoundChannels& channels = soundChannels();
    channels.loadGreetingSound("door bell");
    ASSERT_TRUE(channels.isOpen(kGreetingChannel));
    QElapsedTimer clock;
    clock.start();
    channels.play(kGreetingChannel);
    EXPECT_TRUE(sound::isPlaying(kGreetingChannel));
    EXPECT_FALSE(channels.isSoundDone(kGreetingChannel));

    sound::pause(kGreetingChannel);
    EXPECT_FALSE(channels.isSoundDone(kGreetingChannel));
    sound::resume(kGreetingChannel);

    // qWaitFor keeps the event loop running, which the sound-wait timer needs. The 60 seconds are
    // a limit for slow machines, not the expected time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return channels.isSoundDone(kGreetingChannel); }, 60000));
    // The sound lasts 300 ms; asking for 200 proves that it really played while leaving room for
    // buffering.
    EXPECT_GE(clock.elapsed(), 200);
    // The sound-wait timer notices the end within its period and clears the mark.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !channels.markedPlaying(kGreetingChannel); }, 60000));
}

TEST_F(SoundChannelPlayback, StopAllCutsOffAPlayingChannel) {
    SoundChannels& channels = soundChannels();
    // The fixture wrote "door bell.wav", so the lookup has to match without regard to case. Scene
    // sound 2 is channel 1.
    channels.loadSceneSound(2, "Door Bell.wav");  // letter case of the data folder does not matter
    channels.play(1);
    ASSERT_FALSE(channels.isSoundDone(1));
    stopSound(-1);
    EXPECT_TRUE(channels.isSoundDone(1));
    EXPECT_FALSE(sound::isPlaying(1));
}

}  // namespace
}  // namespace zv
