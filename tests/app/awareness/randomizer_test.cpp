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
    void setCountBoxText(const std::string& text) override {
        if (text == countBox) return;
        countBox = text;
        randomizer.onCountChanged(text);
    }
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
    } cases[] = {{"3", 7}, {"0", 4}, {"-3", 1}, {"-20", 1}, {"2.5", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        host.countBox.clear();
        host.setCountBoxText(c.count);
        host.universeCode = true;
        host.frames.clear();
        randomizer.onRandomizeClicked(host, v, random);
        EXPECT_TRUE(host.timerOn);
        EXPECT_TRUE(host.frames.empty());  // the first draw comes with the first tick
        EXPECT_EQ(runTicks(), c.ticks);
        EXPECT_EQ(randomizer.ticksCounted, 0);
    }
    host.countBox = "";
    host.setCountBoxText("3");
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

    host.countBox = "x";
    randomizer.onCountChanged("x");
    randomizer.onRandomizeClicked(host, v, random);
    EXPECT_EQ(host.countBox, "3");
    EXPECT_EQ(runTicks(), 7);
    host.countBox = "ab";  // two letters stay; the count is 3 all the same
    randomizer.onCountChanged("ab");
    randomizer.onRandomizeClicked(host, v, random);
    EXPECT_EQ(host.countBox, "ab");
    EXPECT_EQ(runTicks(), 7);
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

TEST_F(RandomizerTest, TheIntervalBoxTakesZeroTo32767) {
    const struct {
        const char* text;
        std::optional<int16_t> interval;
        bool replace;
    } cases[] = {{"100", 100, false}, {"0", 0, false}, {"32767", 32767, false}, {"", std::nullopt, false},
                 {"-5", std::nullopt, true}, {"40000", std::nullopt, true}, {"abc", std::nullopt, true}};
    for (const auto& c : cases) {
        const IntervalEntry e = intervalEntry(c.text);
        EXPECT_EQ(e.interval, c.interval) << c.text;
        EXPECT_EQ(e.replaceWithDefault, c.replace) << c.text;
    }
}

}  // namespace
}  // namespace zv::awareness
