// The sequencer's step and scene step: rows begin after their counts, the end of the playlist loops
// or stays, scenes come after the reply; and whole chat turns through a screen that calls them.
#include <gtest/gtest.h>

#include "../chat/chat_fakes.h"
#include "controls/keys_pressed_here.h"
#include "sequencer/sequencer.h"
#include "sequencer_fakes.h"

namespace zv::sequencer {
namespace {

using seqtest::RecordingSequencerServices;

class SequencerTest : public ::testing::Test {
protected:
    SequencerState s;
    RecordingSequencerServices services;

    // One turn: the step, the reply under the profile in force, the scene step.
    std::string turn() {
        countTurn(s, services);
        const std::string inForce = services.inForce;
        loadPendingScene(s, services);
        return inForce;
    }
    std::vector<std::string> turns(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(turn());
        return out;
    }
};

// Row 1 has count 2 and row 2 count 3; row 3 is empty.
TEST_F(SequencerTest, TheWorkedPlaylistLoopsOrStaysAtItsEnd) {
    const struct {
        bool loop;
        std::vector<std::string> profiles;  // in force for turns 1 to 11
        std::vector<std::string> scenes;
    } cases[] = {
        {true, {"A", "A", "B", "B", "B", "B", "B", "A", "A", "A", "B"}, {"Beach", "Home", "Beach"}},
        {false, {"A", "A", "B", "B", "B", "B", "B", "B", "B", "B", "B"}, {"Beach"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loop ? "Loop" : "End");
        s = {};
        services = {};
        s.loop = c.loop;
        seqtest::setRows(s, {{"A", "2", "Home"}, {"B", "3", "Beach"}});
        ASSERT_EQ(switchOn(s, services), std::nullopt);
        EXPECT_EQ(services.applied, std::vector<std::string>{"A"});
        EXPECT_EQ(turns(11), c.profiles);
        EXPECT_EQ(services.loadedScenes, c.scenes);  // row 1's scene waits for the loop
    }
}

// A row whose profile is gone goes on with the awareness as it is, counting its turns, and the user
// is told which row names which profile: once a name until the sequencer is switched on again.
TEST_F(SequencerTest, ARowWhoseProfileIsGoneIsToldOnceASwitchOn) {
    services.missing = {"Gone"};
    s.loop = true;
    seqtest::setRows(s, {{"Gone", "1", ""}, {"B", "1", ""}, {"gone", "1", ""}});
    ASSERT_EQ(switchOn(s, services), std::nullopt);
    EXPECT_EQ(services.told, std::vector<std::string>{missingProfileMessage(1, "Gone")});
    EXPECT_EQ(services.told.front(),
              "Row 1 of the Awareness Sequencer names the awareness profile \"Gone\", which is not among the "
              "awareness profiles (it may have been deleted). The row goes on with the awareness as it is.");
    // Row 1 still lasts its count; row 3 names the same profile in other letters; the loop comes back.
    EXPECT_EQ(turns(8), (std::vector<std::string>{"", "B", "B", "B", "B", "B", "B", "B"}));
    EXPECT_EQ(services.told.size(), 1u);
    EXPECT_EQ(s.row, 1);
    switchOff(s);
    ASSERT_EQ(switchOn(s, services), std::nullopt);
    EXPECT_EQ(services.told.size(), 2u);
}

TEST_F(SequencerTest, AllTwentyRowsThenTheEnd) {
    for (int r = 1; r <= kRowCount; ++r) s.rowAt(r) = {"P" + std::to_string(r), "1", ""};
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        services = {};
        s.loop = loop;
        switchOn(s, services);
        const std::vector<std::string> played = turns(2 * kRowCount + 2);
        EXPECT_EQ(played[2 * kRowCount - 2], "P20");  // row 20's own turn and its count
        EXPECT_EQ(played[2 * kRowCount - 1], "P20");  // the turn that meets the end changes nothing
        EXPECT_EQ(played[2 * kRowCount], loop ? "P1" : "P20");
        EXPECT_EQ(services.applied.size(), loop ? 21u : 20u);
        EXPECT_TRUE(s.on);
    }
}

TEST_F(SequencerTest, AGapEndsALoopButARowAfterItPlaysUnderEnd) {
    seqtest::setRows(s, {{"A", "1", ""}, {"B", "2", ""}, {"", "", ""}, {"D", "1", ""}});
    s.loop = false;
    switchOn(s, services);
    // B begins on turn 2 and lasts 3 turns; turn 5 meets the gap; row 4 begins T2 + 1 turns later.
    EXPECT_EQ(turns(9), (std::vector<std::string>{"A", "B", "B", "B", "B", "B", "B", "D", "D"}));
    services = {};
    s.loop = true;
    switchOn(s, services);
    turns(30);
    EXPECT_EQ(std::count(services.applied.begin(), services.applied.end(), "D"), 0);
}

TEST_F(SequencerTest, CountsOfZeroNegativeOrNoneLastOnlyTheirFirstTurn) {
    for (const char* count : {"0", "-4", "", "abc"}) {
        SCOPED_TRACE(count);
        s = {};
        services = {};
        s.loop = true;
        seqtest::setRows(s, {{"A", "1", ""}, {"B", count, ""}, {"C", "1", ""}});
        switchOn(s, services);
        EXPECT_EQ(turns(4), (std::vector<std::string>{"A", "B", "C", "C"}));
    }
}

TEST_F(SequencerTest, PastTheLastRowTheRowNumberRests) {
    seqtest::setRows(s, {{"A", "1", ""}});
    s.loop = false;
    switchOn(s, services);
    turns(100000);
    EXPECT_EQ(s.row, kRowCount + 1);
    EXPECT_EQ(services.applied, std::vector<std::string>{"A"});
}

TEST_F(SequencerTest, StartingNeedsARowOneProfileAndCount) {
    const struct {
        Row first;
        std::optional<std::string> refusal;
    } cases[] = {{{"", "3", ""}, kNoProfiles}, {{"A", "", ""}, kNotTimed}, {{"A", "0", ""}, kNotTimed},
                 {{"A", "-2", ""}, std::nullopt}};
    for (const auto& c : cases) {
        s = {};
        services = {};
        seqtest::setRows(s, {c.first, {"B", "3", ""}});
        EXPECT_EQ(switchOn(s, services), c.refusal) << c.first.profile << "/" << c.first.turns;
        EXPECT_EQ(s.on, !c.refusal);
        EXPECT_EQ(services.applied.size(), c.refusal ? 0u : 1u);
    }
}

TEST_F(SequencerTest, SwitchingOffKeepsTheStateAndOnAgainStartsOver) {
    seqtest::setRows(s, {{"A", "1", ""}, {"B", "5", ""}});
    switchOn(s, services);
    turns(3);
    switchOff(s);
    EXPECT_EQ(turn(), "B");
    EXPECT_EQ(s.row, 2);
    switchOn(s, services);
    EXPECT_EQ(services.inForce, "A");
    EXPECT_EQ(s.row, 1);
    clearRows(s);
    EXPECT_TRUE(s.on);
    EXPECT_EQ(s.rowAt(1).profile, "");
}

TEST_F(SequencerTest, ASceneLoadsOnlyWhenItDiffersInExactCaseAndThePendingMarkClears) {
    const struct {
        const char* current;
        const char* scene;
        bool loads;
    } cases[] = {{"Beach", "Beach", false}, {"beach", "Beach", true}, {"Home", "", false}, {"Home", "Beach", true}};
    for (const auto& c : cases) {
        s = {};
        services = {};
        services.scene = c.current;
        s.loop = true;
        seqtest::setRows(s, {{"A", "1", ""}, {"B", "1", c.scene}});
        switchOn(s, services);
        turns(2);
        EXPECT_EQ(services.loadedScenes.size(), c.loads ? 1u : 0u) << c.current << " " << c.scene;
        EXPECT_FALSE(s.scenePending);
    }
}

TEST_F(SequencerTest, EveryRowsSceneFollowsTheSameRule) {
    // Row 12 is no different from the others, also when row 1 names the scene shown.
    for (int r = 1; r <= 12; ++r) s.rowAt(r) = {"P", "-1", r == 1 ? "Start" : "S" + std::to_string(r)};
    switchOn(s, services);
    turns(11);
    ASSERT_EQ(services.loadedScenes.size(), 11u);
    EXPECT_EQ(services.loadedScenes.back(), "S12");
}

// A screen whose sequencer hooks play a playlist; the engine records the profile in force when it
// is asked.
class SequencedScreen : public chattest::RecordingScreen {
public:
    SequencerState* state = nullptr;
    RecordingSequencerServices* services = nullptr;
    void countSequencerTurn() override { countTurn(*state, *services); }
    void loadSequencerScene() override { loadPendingScene(*state, *services); }
};

TEST_F(SequencerTest, ChatTurnsStepThePlaylistAndRulesAnsweredTurnsDoNotCount) {
    ProgramState program;
    PersonalityTexts personality;
    chattest::FakeServices chat;
    SequencedScreen screen;
    chat::ChatTurn chatTurn{program, personality, chat, screen};
    chattest::setChatDefaults(program, chatTurn.conversation());
    screen.turn = &chatTurn;
    screen.program = &program;
    screen.state = &s;
    screen.services = &services;
    std::vector<std::string> asked;
    chat.engineDouble.duringSearch = [&] { asked.push_back(services.inForce); };
    chat::loadReplyRules(chatTurn.state().replyRules, std::string("magic word#You found it.\r\n"));
    const auto type = [&](const std::string& line) {
        ASSERT_TRUE(chatTurn.onLineEntered(chat::InputBox::Main, line));
        chatTurn.onSendTick(chat::InputBox::Main);
        chatTurn.onSendTick(chat::InputBox::Main);
    };

    s.loop = true;
    seqtest::setRows(s, {{"A", "1", ""}, {"B", "1", "Night"}});
    ASSERT_EQ(switchOn(s, services), std::nullopt);
    for (const char* line : {"one", "two", "magic word", "three", "four", "five"}) type(line);
    // "magic word" is answered by its rule: the engine is not asked and the turn is not counted.
    EXPECT_EQ(asked, (std::vector<std::string>{"A", "B", "B", "B", "A"}));
    EXPECT_EQ(services.loadedScenes, std::vector<std::string>{"Night"});
    EXPECT_EQ(services.scene, "Night");
}

}  // namespace
}  // namespace zv::sequencer
