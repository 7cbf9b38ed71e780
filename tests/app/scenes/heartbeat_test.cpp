// The heartbeat's chances with scripted random draws: a draw the script does not foresee fails the
// test, so each case also checks which rolls a tick makes and in which order. Scene sounds go
// through the named channels to a recording mixer; the background loop is recorded too.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "program/data_files.h"
#include "program/program_state.h"
#include "scenes/heartbeat.h"
#include "animation_fakes.h"

namespace zv {
namespace {

using speech::FaceTimer;
using zvtest::FakeFaceTimers;
using zvtest::FakeSceneTimers;
using zvtest::RecordingBoxes;
using zvtest::RecordingLoop;
using zvtest::RecordingSoundOutput;
using zvtest::ScriptedRandom;

// Stands in for the balls so a test can place them, count them and see which ones the heartbeat
// sends into a spiral. The getters return plain fields, so a test changes the answer between two
// ticks by assigning the field.
class FakeBalls final : public BallSpirals {
public:
    bool spiralsOn = true;
    int count = 1;
    bool swarm = false;
    // Balls are numbered from 1, hence the extra entry: the tests place the first ball at index 1,
    // and the heartbeat passes the ball number straight in as the index.
    std::array<QPointF, kBallCount + 1> places{};
    std::array<bool, kBallCount + 1> inSpiral{};
    std::vector<int> started;

    bool randomSpiralsOn() override { return spiralsOn; }
    int ballCount() override { return count; }
    bool swarming() override { return swarm; }
    bool spiralling(int ball) override { return inSpiral[ball]; }
    QPointF ballPlace(int ball) override { return places[ball]; }
    // Marks the ball as spiralling as well as recording it, so later ticks see it as busy. A test
    // that wants the same ball to start again must clear inSpiral first.
    void startSpiral(int ball) override {
        started.push_back(ball);
        inSpiral[ball] = true;
    }
};

// Wires a real Heartbeat, sound player and misc and main animations to fake timers, boxes, balls,
// mixer and clock. Nothing runs by itself: a test calls tick, timers.advance or onSensorChange and
// then reads the recorded calls or the timer state.
class HeartbeatTest : public ::testing::Test {
protected:
    // The data folder is global program state, so it is saved here and put back in the destructor.
    // The process id in the path keeps test processes running side by side apart.
    HeartbeatTest() {
        savedDataFolder_ = programState().dataFolder;
        programState().dataFolder =
            (std::filesystem::temp_directory_path() / ("zv-heartbeat-" + std::to_string(::getpid()))).string() + "/";
        boxes.places[SceneBox::Scene] = QRect(100, 50, 700, 500);
        // FakeBalls starts with spirals on; switching them off here keeps ball rolls out of the
        // scripts of tests that are about something else.
        balls.spiralsOn = false;
        timers.setInterval(SceneTimer::SoundRepeat, 1000);
        // The baseline pace of the main animation. Later checks for 100 mean that the interval was
        // left alone.
        timers.setInterval(SceneTimer::MainPlayer, 100);
        // The repeat timer's tick is routed to the sound player as the program would do it.
        // soundsOn is read when the timer fires, not when it is set up, so a test can switch
        // sounds off while the timer is running.
        timers.handlers[SceneTimer::SoundRepeat] = [this] { sounds.onRepeatTick(soundsOn); };
    }
    ~HeartbeatTest() override { programState().dataFolder = savedDataFolder_; }

    static std::string soundPath(const std::string& name) { return dataPath("Sounds\\" + name); }
    // Returns a reference, so assigning through it changes the scene the player reads. A number
    // other than 1 or 2 selects sound 3, as in rarityOf.
    std::string& nameOf(int sound) { return sound == 1 ? scene.sound1 : sound == 2 ? scene.sound2 : scene.sound3; }
    int16_t& rarityOf(int sound) {
        return sound == 1 ? scene.sound1Rarity : sound == 2 ? scene.sound2Rarity : scene.sound3Rarity;
    }
    void nameAll(const char* one, const char* two, const char* three) {
        scene.sound1 = one;
        scene.sound2 = two;
        scene.sound3 = three;
    }
    std::vector<std::string> plays() const { return output.plays(); }
    // Runs one heartbeat with exactly these draws, in order. Leftover draws fail here and a
    // surplus draw fails in the script, so an empty list asserts that the tick rolls nothing at
    // all.
    void tick(std::initializer_list<double> draws) {
        random.script.assign(draws);
        heartbeat.onTick();
        EXPECT_TRUE(random.script.empty()) << random.script.size() << " draws left unmade";
    }

    // Members are built in this order, and the later ones take references to the earlier ones or
    // call random.source() on them. Keep sounds, misc, main and heartbeat below everything they
    // use.
    SceneAnimationState state;
    SceneAnimationLists lists;
    RecordingBoxes boxes;
    FakeSceneTimers timers;
    FakeFaceTimers faceTimers;
    RecordingSoundOutput output;
    SoundChannels channels{output, [] {}};
    RecordingLoop loop;
    FakeBalls balls;
    ScriptedRandom random;
    bool soundsOn = true;
    // The clock in milliseconds that the heartbeat reads; it moves only when a test assigns it,
    // independently of timers.advance.
    long long now = 0;
    SceneSounds scene;
    SceneSoundPlayer sounds{scene, state.sounds, channels, loop, timers, random.source()};
    MiscAnimation misc{state.misc, lists, boxes, timers};
    MainAnimation main{state, lists, boxes, timers};
    Heartbeat heartbeat{{state, boxes, timers, faceTimers, sounds, misc, main, balls, [this] { return soundsOn; },
                         random.source(), [this] { return now; }}};

private:
    std::string savedDataFolder_;
};

// ---- Scene sounds ----

TEST_F(HeartbeatTest, PlaysEachSceneSoundByItsChance) {
    // At rarity 2 the draws 0.1, 0.2 and 0.34 land on rolls 0, 1 and 2. Sound 1 accepts 0 and 1,
    // so rarity 0 makes it play every time; sounds 2 and 3 need exactly 1, so rarity 0 silences
    // sound 2. A busy channel suppresses the sound but not its roll, which is why those rows still
    // carry a draw.
    const struct {
        const char* name;
        int sound;  // 1 to 3
        int rarity;
        double draw;
        bool channelBusy;
        bool sensorOn;
        bool plays;
    } cases[] = {
        {"sound 1 on a roll of 0", 1, 2, 0.1, false, false, true},
        {"sound 1 on a roll of 1", 1, 2, 0.2, false, false, true},
        {"sound 1 not on a roll of 2", 1, 2, 0.34, false, false, false},
        {"sound 1 at rarity 0 on every tick", 1, 0, 0.99, false, false, true},
        {"sound 1 waits for its channel", 1, 0, 0.0, true, false, false},
        {"sound 2 on a roll of 1", 2, 2, 0.2, false, false, true},
        {"sound 2 not on a roll of 0", 2, 2, 0.1, false, false, false},
        {"sound 2 never at rarity 0", 2, 0, 0.99, false, false, false},
        {"sound 3 on a roll of 1", 3, 1, 0.5, false, false, true},
        {"sound 3 waits for its channel", 3, 1, 0.5, true, false, false},
        {"sound 3 plays with the sensor board on", 3, 1, 0.5, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves all the rows, so recorded calls, playing channels and the scene are
        // reset before each. The scene is assigned to rather than replaced, because the player was
        // built on this very object.
        output.calls.clear();
        output.playing.clear();
        channels.stop(-1);
        scene = {};
        nameOf(c.sound) = "s" + std::to_string(c.sound) + ".wav";
        rarityOf(c.sound) = int16_t(c.rarity);
        state.sensor.on = c.sensorOn;
        // Channels count from 0 and sounds from 1, so sound 3 occupies channel 2. The calls made
        // while occupying it are cleared, or they would be mistaken for the heartbeat's own.
        if (c.channelBusy) {
            channels.loadSceneSound(c.sound, "other.wav");
            channels.play(c.sound - 1);
            output.calls.clear();
        }
        tick({c.draw});
        const std::vector<std::string> expected =
            c.plays ? std::vector<std::string>{std::to_string(c.sound - 1) + " " + soundPath(nameOf(c.sound))}
                    : std::vector<std::string>{};
        EXPECT_EQ(plays(), expected);
    }
}

// With the board on, sound 2 belongs to onSensorChange, which rolls for it on each hit. Rarity 1
// would otherwise cost the tick a draw, and the empty script would catch it.
TEST_F(HeartbeatTest, SoundTwoIsLeftToTheSensorBoardWhileItIsOn) {
    scene.sound2 = "thud.wav";
    scene.sound2Rarity = 1;
    state.sensor.on = true;
    tick({});  // not even a roll
    EXPECT_TRUE(plays().empty());
}

TEST_F(HeartbeatTest, NoSceneSoundStartsWhileSoundsAreOff) {
    nameAll("a.wav", "b.wav", "c.wav");
    scene.sound1Loop = true;
    soundsOn = false;
    tick({});
    EXPECT_TRUE(plays().empty());
    EXPECT_TRUE(loop.calls.empty());
}

TEST_F(HeartbeatTest, TheBackgroundLoopStartsOnceAScene) {
    // A looping sound 1 takes the place of its chance roll, so both ticks run on an empty script,
    // and the second must not start the loop again.
    scene.sound1 = "rain.wav";
    scene.sound1Loop = true;
    tick({});
    tick({});
    EXPECT_EQ(loop.calls, (std::vector<std::string>{"start " + soundPath("rain.wav")}));
    EXPECT_TRUE(plays().empty());  // the loop uses no named channel

    // Paused for talk, it does not come back: the repeat timer plays sound 1 once instead.
    sounds.pauseForTalk();
    sounds.resumeAfterTalk();
    timers.advance(1000);
    tick({});
    EXPECT_EQ(loop.calls, (std::vector<std::string>{"start " + soundPath("rain.wav"), "stop"}));
    EXPECT_EQ(plays(), (std::vector<std::string>{"0 " + soundPath("rain.wav")}));
    EXPECT_FALSE(timers.enabled(SceneTimer::SoundRepeat));

    // Switching sounds off stops it; switched on again, the next tick starts it again.
    sounds.soundsSwitchedOff();
    tick({});
    EXPECT_EQ(loop.calls.back(), "start " + soundPath("rain.wav"));
    // The calls are the first start, the stop for the talk, one more from switching sounds off,
    // and the new start.
    EXPECT_EQ(loop.calls.size(), 4u);
}

TEST_F(HeartbeatTest, ANameThatWouldLeaveTheSoundFolderPlaysNothing) {
    scene.sound1 = "..\\..\\secret.wav";
    scene.sound1Loop = true;
    tick({});
    EXPECT_TRUE(loop.calls.empty());
    // The flag is set even though the name was refused, which keeps later ticks from trying the
    // same name again.
    EXPECT_TRUE(state.sounds.backgroundLoopStarted);  // not tried again
    scene.sound1Loop = false;
    scene.sound3 = "Sub\\..\\..\\Data\\Settings.dat";
    scene.sound3Rarity = 1;
    // Both draws are hits: 0.0 is a roll of 0 for sound 1, and 0.5 at rarity 1 is a roll of 1 for
    // sound 3. The silence therefore comes from the names and not from a missed chance.
    tick({0.0, 0.5});
    EXPECT_TRUE(output.calls.empty());
}

TEST_F(HeartbeatTest, ARepeatDelayReplaysSoundOneThatManySecondsAfterItEnds) {
    scene.sound1 = "bell.wav";
    scene.sound1Loop = true;  // a delay wins over the loop
    // The timer fires every 1000 ms. With a delay of 2 the firings at 1000 and 2000 only count,
    // and the one at 3000 plays the sound and switches the timer off.
    scene.sound1LoopDelay = 2;
    tick({});
    EXPECT_TRUE(timers.enabled(SceneTimer::SoundRepeat));
    timers.advance(2000);
    EXPECT_TRUE(plays().empty());
    timers.advance(1000);
    EXPECT_EQ(plays(), (std::vector<std::string>{"0 " + soundPath("bell.wav")}));
    EXPECT_FALSE(timers.enabled(SceneTimer::SoundRepeat));
    EXPECT_TRUE(loop.calls.empty());

    // While it plays the heartbeat waits; once it has ended the pause starts again.
    tick({});
    EXPECT_FALSE(timers.enabled(SceneTimer::SoundRepeat));
    output.finish(0);
    tick({});
    EXPECT_TRUE(timers.enabled(SceneTimer::SoundRepeat));
}

TEST_F(HeartbeatTest, TheRepeatPlaysNothingOnceSoundsAreSwitchedOff) {
    scene.sound1 = "bell.wav";
    scene.sound1LoopDelay = 1;
    tick({});
    // The timer is already running when sounds go off, so it is the repeat tick itself that has to
    // notice, play nothing and stop the timer.
    soundsOn = false;
    timers.advance(5000);
    EXPECT_TRUE(plays().empty());
    EXPECT_FALSE(timers.enabled(SceneTimer::SoundRepeat));
}

TEST_F(HeartbeatTest, ANewSceneStartsItsOwnLoopAndCountsNoRepeat) {
    scene.sound1 = "rain.wav";
    scene.sound1Loop = true;
    tick({});
    // A half-counted delay from the old scene; without the reset the next scene's first repeat
    // would come too early.
    state.sounds.sound1RepeatCount = 2;
    // Stopping silences the old loop, and the reset lets the next tick start a new one. Without
    // the reset the started flag would keep wind.wav from ever being started.
    sounds.stopBackgroundLoop();
    sounds.resetForSceneLoad();
    EXPECT_EQ(state.sounds.sound1RepeatCount, 0);
    scene.sound1 = "wind.wav";
    tick({});
    EXPECT_EQ(loop.calls,
              (std::vector<std::string>{"start " + soundPath("rain.wav"), "stop", "start " + soundPath("wind.wav")}));
}

// ---- Magic balls ----

TEST_F(HeartbeatTest, ABallSpiralsOnlyWellInsideTheScenePictureAndOnAOneInTen) {
    // The limits are strict: x must lie between 250 and 650, y between 200 and 400. The right
    // limit counts from x + width = 800; QRect::right() is 799, and a strict comparison with 799 -
    // 150 would reject the ball at 649. Rows without draws show that the place is checked before
    // the roll.
    balls.spiralsOn = true;
    // The scene picture spans x 100..800 and y 50..550; a ball must be more than 150 inside.
    const struct {
        const char* name;
        QPointF place;
        std::vector<double> draws;
        bool spirals;
    } cases[] = {
        {"exactly 150 inside the left edge", {250, 300}, {}, false},
        {"one further in", {251, 300}, {0.05}, true},
        {"exactly 150 inside the bottom edge", {400, 400}, {}, false},
        {"one inside the right edge's limit", {649, 399}, {0.05}, true},
        {"a roll of 2", {400, 300}, {0.1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        balls.started.clear();
        // A ball started by an earlier row would still count as spiralling and be left alone.
        balls.inSpiral = {};
        balls.places[1] = c.place;
        random.script.assign(c.draws.begin(), c.draws.end());
        heartbeat.onTick();
        EXPECT_TRUE(random.script.empty());
        EXPECT_EQ(balls.started, c.spirals ? std::vector<int>{1} : std::vector<int>{});
    }
}

TEST_F(HeartbeatTest, OnlyTheBallsInUseSpiralAndNoneWhileSwarmingOrOff) {
    balls.spiralsOn = true;
    // Every ball is placed well inside, including those beyond the count, so only the count can
    // keep them from rolling. Three draws for a count of 3 prove that it does.
    balls.places.fill(QPointF(400, 300));
    balls.count = 3;
    balls.inSpiral[2] = true;  // rolls, but is left alone
    tick({0.0, 0.0, 0.0});
    EXPECT_EQ(balls.started, (std::vector<int>{1, 3}));

    balls.started.clear();
    balls.inSpiral = {};
    // Swarming and the spiral switch are tried one at a time, so each has to stop the rolls on its
    // own.
    balls.swarm = true;
    tick({});
    balls.swarm = false;
    balls.spiralsOn = false;
    tick({});
    EXPECT_TRUE(balls.started.empty());
}

// ---- Blinks ----

TEST_F(HeartbeatTest, StartsTheBlinksOnTheirChances) {
    // The limits are on a scale of 1000 and strict: 0.975 gives 975 and fails, while 0.9751 gives
    // 975.1 and passes, so the fraction must not be cut off. Moving eyebrows hold back only the
    // character's blink, and its draw is still used up.
    const struct {
        const char* name;
        SceneBox box;
        double draw;
        std::vector<FaceTimer> alreadyOn;
        FaceTimer started;
        bool starts;
    } cases[] = {
        {"character above 975", SceneBox::CharacterBlink, 0.9751, {}, FaceTimer::CharacterBlink, true},
        {"character at 975", SceneBox::CharacterBlink, 0.975, {}, FaceTimer::CharacterBlink, false},
        {"character while the eyebrows move", SceneBox::CharacterBlink, 0.99, {FaceTimer::BrowMove},
         FaceTimer::CharacterBlink, false},
        {"user above 965", SceneBox::UserBlink, 0.9651, {}, FaceTimer::UserBlink, true},
        {"user at 965", SceneBox::UserBlink, 0.965, {}, FaceTimer::UserBlink, false},
        {"user while the eyebrows move", SceneBox::UserBlink, 0.99, {FaceTimer::BrowMove}, FaceTimer::UserBlink, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        faceTimers.on.clear();
        boxes.visibility.clear();
        boxes.visibility[c.box] = true;
        for (FaceTimer t : c.alreadyOn) faceTimers.on[t] = true;
        tick({c.draw});
        EXPECT_EQ(faceTimers.on[c.started], c.starts);
    }
}

// No box is made visible here, and a hidden box has to skip its roll entirely, not just ignore the
// result.
TEST_F(HeartbeatTest, HiddenBlinkBoxesMakeNoRolls) {
    tick({});
    EXPECT_TRUE(faceTimers.on.empty());
}

// ---- Misc, extra and main animations ----

TEST_F(HeartbeatTest, StartsTheMiscAnimationByItsDelayAndRarity) {
    // The first draw goes to the extra animation in every row, whatever the delay and rarity are.
    // A second draw is made only when there is a delay: at rarity 3, 0.3 hits and 0.34 misses,
    // about one in three, while rarity 0 hits even at 0.9.
    const struct {
        const char* name;
        int delay;
        int rarity;
        std::vector<double> draws;  // the extra roll first
        bool starts;
    } cases[] = {
        {"no rarity: every tick", 0, 0, {0.5}, true},
        {"a delay and a hit", 4, 3, {0.5, 0.3}, true},
        {"a delay and a miss", 4, 3, {0.5, 0.34}, false},
        {"a delay without rarity", 4, 0, {0.5, 0.9}, true},
        {"a rarity without a delay never starts", 0, 3, {0.5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.visibility[SceneBox::Misc] = true;
        state.misc.mode = MiscLoopMode::Loop;
        state.misc.frameCount = 3;
        state.misc.delaySeconds = c.delay;
        state.misc.rarity = c.rarity;
        // A row that starts the player leaves it running, and a running player is not started
        // again, so the next row would prove nothing.
        timers.setEnabled(SceneTimer::MiscPlayer, false);
        random.script.assign(c.draws.begin(), c.draws.end());
        heartbeat.onTick();
        EXPECT_TRUE(random.script.empty());
        EXPECT_EQ(timers.enabled(SceneTimer::MiscPlayer), c.starts);
    }
}

TEST_F(HeartbeatTest, AsksForTheExtraAnimationEvenWhileTheMiscAnimationRuns) {
    boxes.visibility[SceneBox::Misc] = true;
    state.misc.mode = MiscLoopMode::Loop;
    state.misc.frameCount = 3;
    state.misc.extraRarity = 2;
    // With the player already running there is no start roll, which leaves one draw per tick. At
    // extraRarity 2, 0.1 is a roll of 0 and 0.2 a roll of 1, and only the 1 sets the request.
    timers.setEnabled(SceneTimer::MiscPlayer, true);
    tick({0.1});  // a roll of 0
    EXPECT_FALSE(state.misc.extraPending);
    tick({0.2});  // a roll of 1
    EXPECT_TRUE(state.misc.extraPending);
}

TEST_F(HeartbeatTest, TheMiscAnimationWaitsForTheMainAnimation) {
    boxes.visibility[SceneBox::Misc] = true;
    state.misc.mode = MiscLoopMode::Loop;
    state.misc.frameCount = 3;
    // No delay or rarity is set, so the misc animation would start on any tick; each of these
    // timers alone has to prevent it. The single draw is the extra roll, which is made regardless.
    for (SceneTimer busy : {SceneTimer::MiscPause, SceneTimer::MainPlayer, SceneTimer::MainPause}) {
        timers.setEnabled(busy, true);
        tick({0.5});
        EXPECT_FALSE(timers.enabled(SceneTimer::MiscPlayer));
        timers.setEnabled(busy, false);
    }
}

TEST_F(HeartbeatTest, StartsAStoppedMainAnimationOnItsRarity) {
    state.main.loaded = true;
    state.main.mode = MainLoopMode::PingPong;
    state.main.frameCount = 4;
    state.main.rarity = 2;
    tick({0.1});  // a roll of 0
    EXPECT_FALSE(timers.enabled(SceneTimer::MainPlayer));
    tick({0.2});
    EXPECT_TRUE(timers.enabled(SceneTimer::MainPlayer));
    tick({});  // running: no roll
    timers.setEnabled(SceneTimer::MainPlayer, false);
    timers.setEnabled(SceneTimer::MainPause, true);
    tick({});  // pausing: no roll either
    // Without frames there is nothing to start, so even a stopped animation makes no roll.
    state.main.frameCount = 0;
    timers.setEnabled(SceneTimer::MainPause, false);
    tick({});
}

TEST_F(HeartbeatTest, ChangesTheMainAnimationSpeedWithinItsBounds) {
    // A change takes two draws, first the chance and then the interval. Both bounds can be
    // reached: 40 to 60 is 21 values, so 0.0 gives 40 and 0.999 gives 40 + 20 = 60. Equal bounds
    // still use the second draw and give 40.
    state.main.speedRarity = 2;
    state.main.speedMinMs = 40;
    state.main.speedMaxMs = 60;
    tick({0.1});  // a roll of 0: no change
    EXPECT_EQ(timers.interval(SceneTimer::MainPlayer), 100);
    tick({0.2, 0.0});
    EXPECT_EQ(timers.interval(SceneTimer::MainPlayer), 40);
    tick({0.2, 0.999});
    EXPECT_EQ(timers.interval(SceneTimer::MainPlayer), 60);
    state.main.speedMaxMs = 40;
    tick({0.2, 0.7});
    EXPECT_EQ(timers.interval(SceneTimer::MainPlayer), 40);
    EXPECT_FALSE(timers.enabled(SceneTimer::MainPlayer));  // only the pace changes
    // While the board is on the hits set the pace, so the random speed change must not even roll.
    state.sensor.on = true;
    tick({});
}

// Everything is set up to roll at once, so swapping any two steps hands a draw to the wrong one.
// The order also matters outside the test: the misc animation is tried before the main one, and
// since a running main animation holds it back, the reverse order would leave it stopped here.
TEST_F(HeartbeatTest, ATickRollsInItsFixedOrder) {
    balls.spiralsOn = true;
    balls.places[1] = QPointF(400, 300);
    nameAll("one.wav", "two.wav", "three.wav");
    scene.sound1Rarity = scene.sound2Rarity = scene.sound3Rarity = 1;
    state.main.loaded = true;
    state.main.mode = MainLoopMode::Loop;
    state.main.frameCount = 2;
    state.main.rarity = 1;
    state.main.speedRarity = 1;
    state.main.speedMinMs = 10;
    state.main.speedMaxMs = 19;
    state.misc.mode = MiscLoopMode::Loop;
    state.misc.frameCount = 2;
    state.misc.extraRarity = 1;
    state.misc.delaySeconds = 1;
    state.misc.rarity = 1;
    boxes.visibility[SceneBox::CharacterBlink] = true;
    boxes.visibility[SceneBox::Misc] = true;
    boxes.visibility[SceneBox::UserBlink] = true;
    // The interval bounds 10 to 19 are ten values, so 0.55 picks the offset 5 and gives 15.
    tick({
        0.01,   // ball 1: spirals
        0.5,    // sound 1: a roll of 1, plays
        0.5,    // sound 2: plays
        0.1,    // sound 3: a roll of 0, silent
        0.4,    // speed: a roll of 1
        0.55,   // the interval: 10 + 5
        0.99,   // the character blinks
        0.5,    // an extra animation is asked for
        0.5,    // the misc animation starts
        0.4,    // the main animation starts
        0.1,    // the user does not blink
    });
    EXPECT_EQ(balls.started, (std::vector<int>{1}));
    EXPECT_EQ(plays(), (std::vector<std::string>{"0 " + soundPath("one.wav"), "1 " + soundPath("two.wav")}));
    EXPECT_EQ(timers.interval(SceneTimer::MainPlayer), 15);
    EXPECT_TRUE(faceTimers.on[FaceTimer::CharacterBlink]);
    EXPECT_TRUE(state.misc.extraPending);
    EXPECT_TRUE(timers.enabled(SceneTimer::MiscPlayer));
    EXPECT_TRUE(timers.enabled(SceneTimer::MainPlayer));
    EXPECT_FALSE(faceTimers.on[FaceTimer::UserBlink]);
}

// ---- The sensor board ----

TEST_F(HeartbeatTest, ASensorHitStartsTheMainAnimationAtThePaceOfTheHits) {
    state.main.loaded = true;
    state.main.mode = MainLoopMode::PingPong;
    state.main.frameCount = 3;
    state.sensor.on = true;
    // The limit is strict: a reading of 700 is no hit and 701 is one.
    heartbeat.onSensorChange(0, 700);
    EXPECT_FALSE(timers.enabled(SceneTimer::MainPlayer));
    heartbeat.onSensorChange(0, 701);
    EXPECT_TRUE(timers.enabled(SceneTimer::MainPlayer));
    EXPECT_EQ(timers.interval(SceneTimer::MainPlayer), 100);  // no pace yet

    // The pace measured between two hits sets the interval at the hit after them.
    const struct {
        // With three frames the expected interval is the gap / 3 x the factor, cut to whole
        // milliseconds: 25 gives 8, 45 at factor 2 gives 30. A gap of 24 is too short to count and
        // leaves the 100 in place. As 300 at factor 1 also gives 100, the row with factor 0.5 is
        // the one that shows 300 is accepted.
        int gapMs;
        double factor;
        int interval;
    } cases[] = {{24, 1.0, 100}, {25, 1.0, 8}, {300, 1.0, 100}, {300, 0.5, 50}, {45, 2.0, 30}};
    for (const auto& c : cases) {
        timers.setInterval(SceneTimer::MainPlayer, 100);
        state.main.thrustSpeedFactor = c.factor;
        state.sensor.periodMs = c.gapMs;
        heartbeat.onSensorChange(0, 900);
        EXPECT_EQ(timers.interval(SceneTimer::MainPlayer), c.interval) << c.gapMs << " " << c.factor;
    }

    state.main.thrustSpeedFactor = 1.0;
    // -1 means no hit has been seen yet, so the hit at 1000 only sets the starting point and the
    // one at 1120 measures the first gap.
    state.sensor.lastHitMs = -1;
    now = 1000;
    heartbeat.onSensorChange(0, 900);
    now = 1120;
    heartbeat.onSensorChange(0, 900);
    EXPECT_EQ(state.sensor.periodMs, 120);
    timers.setInterval(SceneTimer::MainPlayer, 100);
    // The hit at 1300 uses the stored gap of 120 and gives 40. Measuring first and then applying
    // would use 180 and give 60.
    now = 1300;
    heartbeat.onSensorChange(0, 900);
    EXPECT_EQ(timers.interval(SceneTimer::MainPlayer), 40);
}

// Each hit makes one draw, and about a quarter of them play: 0.3 misses and 0.2 hits. The scene's
// rarity for sound 2 is left unset, since this chance is separate from the heartbeat's.
TEST_F(HeartbeatTest, ASensorHitPlaysSoundTwoOnAOneInFour) {
    state.sensor.on = true;
    scene.sound2 = "thud.wav";
    random.script = {0.3};
    heartbeat.onSensorChange(0, 800);
    EXPECT_TRUE(plays().empty());
    random.script = {0.2};
    heartbeat.onSensorChange(0, 800);
    EXPECT_EQ(plays(), (std::vector<std::string>{"1 " + soundPath("thud.wav")}));
    // The script is empty by now, so a draw made with the board off would fail the test.
    state.sensor.on = false;
    heartbeat.onSensorChange(0, 800);  // off: no draw
    EXPECT_TRUE(random.script.empty());
}

}  // namespace
}  // namespace zv
