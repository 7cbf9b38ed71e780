// The randomizers: one draw at once, or a Universe Code run of draws, one a tick, counted by the
// count box; the brain frames; the count and interval boxes' rules.
#include <gtest/gtest.h>

#include "awareness/randomizer.h"
#include "awareness_fakes.h"

namespace zv::awareness {
namespace {

class FakeHost : public RandomizerHost {
public:
    FakeHost(SettingsValues& v, Engine& engine, Randomizer& r) : fake(v, engine), randomizer(r) {}
    awtest::FakeTraitControls fake;
    Randomizer& randomizer;
    bool universeCode = false;
    std::string countBox = "3";
    bool timerOn = false;
    std::vector<int> frames;
    std::vector<std::string> messages;

    bool universeCodeTicked() override { return universeCode; }
    std::string countBoxText() override { return countBox; }
    void setTimerOn(bool on) override { timerOn = on; }
    void showBrainFrame(int frame) override { frames.push_back(frame); }
    void message(const std::string& text) override { messages.push_back(text); }
    TraitControls& controls() override { return fake; }
};

class RandomizerTest : public ::testing::Test {
protected:
    SettingsValues v;
    zvtest::RecordingEngine engine;
    Randomizer randomizer;
    FakeHost host{v, engine, randomizer};
    int draws = 0;
    // Each draw takes thirteen numbers; every draw gives all traits a value of its own.
    std::function<double()> random = [this] { return ((draws++ / 13) % 11) / 11.0 + 0.01; };

    // Ticks while the timer runs; the number of ticks.
    int runTicks(bool schitzoOn = false) {
        int ticks = 0;
        while (host.timerOn && ticks < 1000) {
            randomizer.onTick(host, v, random, schitzoOn);
            ++ticks;
        }
        return ticks;
    }
};

TEST_F(RandomizerTest, WithoutUniverseCodeOneDrawComesAtOnce) {
    randomizer.onRandomizeClicked(host, v, [] { return 0.5; });
    EXPECT_FALSE(host.timerOn);
    EXPECT_TRUE(host.frames.empty());
    for (int t = 0; t < kTraitCount; ++t) EXPECT_EQ(traitValue(v, t), "5") << t;
    EXPECT_EQ(host.fake.sliders[kLove], 5);
    EXPECT_EQ(awtest::awarenessCalls(engine).front(), "SetLoveValue 5");  // sliders: Love first
}

TEST_F(RandomizerTest, DrawsStayWithinTheSlidersAndSendNothingWhereTheyMatch) {
    drawTraits(v, host.fake, [] { return 0.999999; });
    for (int t = 0; t < kTraitCount; ++t) EXPECT_EQ(host.fake.sliders[t], 10);
    engine.calls.clear();
    drawTraits(v, host.fake, [] { return 0.95; });  // 10 again
    EXPECT_TRUE(engine.calls.empty());
    drawTraits(v, host.fake, [] { return 0.0; });
    for (int t = 0; t < kTraitCount; ++t) EXPECT_EQ(traitValue(v, t), "0");
}

TEST_F(RandomizerTest, AUniverseCodeRunDrawsTheCountPlusFourTimesOneATick) {
    const struct {
        std::string count;
        int ticks;
    } cases[] = {{"3", 7}, {"0", 4}, {"-3", 1}, {"-20", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        host.countBox = c.count;
        host.universeCode = true;
        host.frames.clear();
        randomizer.onRandomizeClicked(host, v, random);
        EXPECT_TRUE(host.timerOn);
        EXPECT_TRUE(host.frames.empty());  // the first draw comes with the first tick
        EXPECT_EQ(runTicks(), c.ticks);
        EXPECT_EQ(randomizer.ticksCounted, 0);
    }
    host.countBox = "3";
    host.frames.clear();
    randomizer.onRandomizeClicked(host, v, random);
    runTicks();
    EXPECT_EQ(host.frames, (std::vector<int>{0, 1, 2, 3, 0, 1, 2}));
}

TEST_F(RandomizerTest, TheCountBoxIsCheckedAtTheClick) {
    host.universeCode = true;
    host.countBox = "";
    randomizer.onRandomizeClicked(host, v, random);
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"Randomize with Universe Code is activated. Please enter a number in the box."});
    EXPECT_FALSE(host.timerOn);
    EXPECT_EQ(draws, 0);

    // What is no count is refused, quoting what was typed, and no run starts; the box keeps it.
    const struct {
        std::string count;
        std::string told;
    } refused[] = {
        {"x", "The Universe Code count \"x\" is not a number."},
        {"ab", "The Universe Code count \"ab\" is not a number."},
        {"12abc", "The Universe Code count \"12abc\" is not a number."},
        {"3<U+03A9>", "The Universe Code count \"3<U+03A9>\" is not a number."},
        {" ", "The Universe Code count box is empty."},
        {"40000", "The Universe Code count \"40000\" is out of range."},
        {"1e9", "The Universe Code count \"1e9\" is out of range."},
        {"2.5", "The Universe Code count \"2.5\" is not a whole number."},
    };
    for (const auto& c : refused) {
        host.countBox = c.count;
        host.messages.clear();
        randomizer.onRandomizeClicked(host, v, random);
        ASSERT_EQ(host.messages.size(), 1u) << c.count;
        EXPECT_TRUE(host.messages[0].starts_with(c.told)) << host.messages[0];
        EXPECT_FALSE(host.timerOn) << c.count;
        EXPECT_EQ(host.countBox, c.count);
        EXPECT_EQ(draws, 0);
    }
}

// The count is the box's number at the click: what the box held before, or is typed during the
// run, never counts.
TEST_F(RandomizerTest, TheCountIsTakenAtTheClick) {
    host.universeCode = true;
    host.countBox = "12";
    host.countBox = "";  // "12" typed and erased: nothing of it is kept
    randomizer.onRandomizeClicked(host, v, random);
    EXPECT_FALSE(host.timerOn);
    host.countBox = "1";
    randomizer.onRandomizeClicked(host, v, random);
    host.countBox = "50";  // typed during the run
    EXPECT_EQ(runTicks(), 5);
}

TEST_F(RandomizerTest, SchitzoTicksGoOnUntilACountedRunEndsThem) {
    host.timerOn = true;
    for (int i = 0; i < 20; ++i) randomizer.onTick(host, v, random, true);
    EXPECT_TRUE(host.timerOn);
    EXPECT_EQ(randomizer.ticksCounted, 20);
    host.universeCode = true;  // more ticks than a run has been counted: the next tick stops
    randomizer.onTick(host, v, random, true);
    EXPECT_FALSE(host.timerOn);
    EXPECT_EQ(randomizer.ticksCounted, 0);
}

}  // namespace
}  // namespace zv::awareness
