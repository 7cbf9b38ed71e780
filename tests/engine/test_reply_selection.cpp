#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_values.h"
#include "memory.h"
#include "person_switch.h"
#include "pronoun_fix.h"
#include "related_words.h"
#include "reply_history.h"
#include "reply_turn.h"
#include "reply_selection.h"
#include "reply_test_support.h"
#include "statement_search.h"

namespace {

using namespace replytest;

class ReplySelectionTest : public ReplyTest {
protected:
    void SetUp() override {
        ReplyTest::SetUp();
        SetMemoryType("shrt");
        LearningEnable();
        setNumber(ChangeSameWordValue, 10);
    }

    // The topic rules on the line typed, as on the first turn.
    static void topicRulesOn(const std::string& line) {
        zv::replyTurn().currentInMessage = line;
        zv::memory().replyDecided = false;
        zv::topicRules();
    }
    // The topic rules on the line typed after the replies last and before.
    static void topicRulesAfter(const std::string& last, const std::string& before, const std::string& line) {
        zv::replyHistory().rawOutMessage = last;
        zv::replyHistory().prevRawOutMessage = before;
        topicRulesOn(line);
    }

    static std::string inLog() {
        std::string buffer(static_cast<std::size_t>(GetLastRawInMessagesLength()) + 1, '\x7f');
        GetLastRawInMessages(buffer.data());
        return buffer.c_str();
    }
};

TEST_F(ReplySelectionTest, DiceHoldATraitBackByItsValue) {
    struct Case {
        int16_t value;
        int16_t current;
        std::vector<int> showingRolls;  // rolls 0..10 after which the trait may show
    };
    const std::vector<Case> cases = {
        {0, 0, {}},
        {1, 1, {9}},
        {2, 1, {8, 9, 10}},
        {5, 1, {5, 6, 7, 8, 9, 10}},
        {9, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {10, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {20, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        std::vector<int> showing;
        for (int roll = 0; roll <= 10; ++roll) {
            if (zv::behaveSwitchAfterRoll(c.value, c.current, roll) == 0) showing.push_back(roll);
        }
        EXPECT_EQ(showing, c.showingRolls) << "value " << c.value;
    }
    // A negative value keeps whatever the switch held.
    for (int16_t current : {0, 1}) EXPECT_EQ(zv::behaveSwitchAfterRoll(-1, current, 4), current);
}

TEST_F(ReplySelectionTest, DiceRollOnlyIdeasWithText) {
    zv::EngineValues& v = zv::engineValues();
    v.horny = 0;
    v.ego = 10;
    v.love = -1;
    v.ideaTexts[0] = "B";  // one character: never rolled
    v.ideaValues[0] = 0;
    v.ideaTexts[1] = "boats";
    v.ideaValues[1] = 0;
    zv::BehaveSwitches& s = zv::selectionState().suppress;
    s.love = 1;
    s.ideas[0] = 0;
    zv::reseedRandom(5);
    zv::rollBehaveDice();
    EXPECT_EQ(s.horny, 1);
    EXPECT_EQ(s.ego, 0);
    EXPECT_EQ(s.love, 1);
    EXPECT_EQ(s.ideas[0], 0);
    EXPECT_EQ(s.ideas[1], 1);
    // Horny, ego, love and the one idea with text drew four numbers.
    const int next = zv::randomInt();
    zv::reseedRandom(5);
    for (int i = 0; i < 4; ++i) zv::randomInt();
    EXPECT_EQ(next, zv::randomInt());
}

// A line that teaches a relation is told so and is not learnt as a statement; a line that teaches
// nothing, "=" or not, is answered as any other line.
TEST_F(ReplySelectionTest, OnlyALineThatTeachesIsToldItWasUnderstood) {
    struct Case {
        std::string line;
        bool teaches;
    };
    const std::vector<Case> cases = {
        {"cats=animals", true},
        {"copse = woods", true},
        {"Love relates to heart.", true},
        {"2 + 2 = 4", false},
        {"is a copse=woods?", false},
        {"= =", false},
    };
    const std::string memory = memoryOf({"Cats purr.", "end"});
    for (const Case& c : cases) {
        LoadMemory(memory.c_str());
        LoadDT2("");
        const std::string answer = reply(c.line);
        EXPECT_EQ(answer == "I understand now.", c.teaches) << c.line << " -> " << answer;
        if (c.teaches) {
            EXPECT_EQ(zv::memory().text, memory) << c.line;
        }
        EXPECT_EQ(zv::relatedWords().text.empty(), !c.teaches) << c.line;
    }
}

TEST_F(ReplySelectionTest, ShortAnswersAreTakenAsCommentsOnTheLastReplies) {
    struct Case {
        std::string line;
        std::string searchedOn;
        bool decided;
    };
    const std::string last = "I love rain.";
    const std::string before = "Snow is cold.";
    const std::vector<Case> cases = {
        {"Yes, I agree.", last, true},
        {"No.", before, true},
        {"I don't know", before, true},
        {"tell me more", last, true},
        {"why?", last, true},
        {"what?", last, true},
        {"Is that so?", before, true},  // a follow-up that asks goes back one more reply
        {"It rains.", last, true},        // "It " as written
        {"do you think it will rain?", " it will rain?", false},  // "do you think" goes; no short answer
        {"Lets talk about music.", " music.", true},
        {"Cats purr.", "Cats purr.", false},
    };
    for (const Case& c : cases) {
        topicRulesAfter(last, before, c.line);
        EXPECT_EQ(zv::replyTurn().currentInMessage, c.searchedOn) << c.line;
        EXPECT_EQ(zv::memory().replyDecided, c.decided) << c.line;
    }
}

// The rows are short answers: they count as words of the line, with their own punctuation, never
// inside a longer word.
TEST_F(ReplySelectionTest, FollowUpRowsCountOnlyAsWordsOfTheLine) {
    struct Case {
        std::string line;
        bool followsUp;
    };
    const std::vector<Case> cases = {
        {"I like my book.", false},           // "ok"
        {"I took the bus yesterday", false},  // "ok", "yes"
        {"How are you doing", false},         // "you do"
        {"The sky is so bright", false},      // "right"
        {"I am unsure.", false},              // "sure."
        {"My mother is a maybelline fan", false},  // "maybe"
        {"ok.", true},
        {"OK, fine", true},
        {"yes", true},
        {"Maybe later", true},
        {"sure.", true},
        {"Sounds good", true},
        {"That's right!", true},
        {"you do", true},
    };
    for (const Case& c : cases) {
        topicRulesAfter("I love rain.", "Snow is cold.", c.line);
        EXPECT_EQ(zv::replyTurn().currentInMessage, c.followsUp ? "I love rain." : c.line) << c.line;
        EXPECT_EQ(zv::memory().replyDecided, c.followsUp) << c.line;
    }
}

// A row counts only on a short answer: a line of at most three words, or one where the words the
// matching rows stand on are more than half of its words (words are the blank-separated pieces that
// hold a letter or a digit; the pair row stands on everything from "what" to "thinking").
TEST_F(ReplySelectionTest, FollowUpRowsCountOnlyOnAShortAnswer) {
    struct Case {
        std::string line;
        std::string searchedOn;
    };
    const std::string last = "I love rain.";
    const std::string before = "Snow is cold.";
    const std::vector<Case> cases = {
        {"ok !!!", last},                         // "!!!" is no word
        {"Maybe later", last},                    // one row word of two
        {"I like this", last},                    // three words
        {"Tell me more.", last},
        {"Ok, tell me more.", last},              // three row words of four
        {"I don't know, maybe.", last},           // "maybe" comes after "don't know"
        {"Yes, I agree with you.", last},         // three of five
        {"I think that is true", last},           // three of five
        {"What are you thinking", last},          // the pair row stands on all four words
        {"What do you mean by that?", before},    // five of six, and it asks
        {"Is that right?", before},
        {"Can you tell me a joke?", "Can you tell me a joke?"},  // two of six
        {"Tell me a joke.", "Tell me a joke."},                  // two of four: not more than half
        {"What do you do?", "What do you do?"},
        {"I went for a run this morning", "I went for a run this morning"},
        {"This weekend we are going camping", "This weekend we are going camping"},
        {"My right arm hurts", "My right arm hurts"},
        {"It is really hot today", "It is really hot today"},
        {"They are my best friends", "They are my best friends"},
        {"Yes I have two cats at home", "Yes I have two cats at home"},
        {"Maybe we could go to the park?", "Maybe we could go to the park?"},
    };
    for (const Case& c : cases) {
        topicRulesAfter(last, before, c.line);
        EXPECT_EQ(zv::replyTurn().currentInMessage, c.searchedOn) << c.line;
        EXPECT_EQ(zv::memory().replyDecided, c.searchedOn != c.line) << c.line;
    }
}

TEST_F(ReplySelectionTest, OnTheFirstTurnOnlyTheTalkAboutRulesApply) {
    struct Case {
        std::string line;
        std::string searchedOn;
    };
    const std::vector<Case> cases = {
        {"Yes, I agree.", "Yes, I agree."},
        {"Lets talk about music.", " music."},
        {"LETS TALK ABOUT cats.", " cats."},
        {"Can we talk about art?", "Can we  art?"},
        {"Why do you think so?", "Why  so?"},
    };
    for (const Case& c : cases) {
        topicRulesOn(c.line);
        EXPECT_EQ(zv::replyTurn().currentInMessage, c.searchedOn) << c.line;
        EXPECT_FALSE(zv::memory().replyDecided) << c.line;
    }
}

TEST_F(ReplySelectionTest, FollowUpSearchesOnTheLastReplyAndLearnsNothing) {
    LoadMemory(memoryOf({"Rain makes the garden grow.", "Snow covers the hills.", "end"}).c_str());
    setNumber(ChangeMinimumRelevance, 1);
    zv::replyHistory().rawOutMessage = "I love rain.";
    const std::string memoryBefore = zv::memory().text;
    DeliverMessage("Yes, I agree.");
    EXPECT_EQ(zv::replyHistory().prevInMessage, "I love rain.");
    EXPECT_EQ(zv::memory().text, memoryBefore);
}

TEST_F(ReplySelectionTest, FallbackRaisesTheChosenStatementsCounter) {
    const std::string head = "X1\r\n\r\nRain is wet. #[9]#\r\n\r\n";
    const std::string tail = std::string(4000, 'y') + "\r\n\r\n";
    const std::string text = head + tail;
    // The fallback reseeds with the fixed clock; its position must fall in the long last statement.
    zv::reseedRandom(kFixedSeconds);
    const int position = zv::randomPick(static_cast<int>(text.size()));
    ASSERT_GE(position, static_cast<int>(head.size()));
    LoadMemory(text.c_str());
    DeliverMessage("");
    EXPECT_EQ(finalOut(), "Rain is wet.");
    EXPECT_EQ(zv::memory().text, "X1\r\n\r\nRain is wet. #[10]#\r\n\r\n" + tail);
    EXPECT_EQ(zv::selectionState().lastChosenReply, "Rain is wet.");
    EXPECT_EQ(inLog(), "\r\n");
    EXPECT_EQ(LastReplyWasDefault(), 0);
}

TEST_F(ReplySelectionTest, ASearchResultEqualToTheLastFallbackGoesToTheFallbackAgain) {
    LoadMemory(memoryOf({"Cats purr all day long.", "Cats sleep a lot today.", "end"}).c_str());
    setNumber(ChangeMinimumRelevance, 1);
    zv::selectionState().lastChosenReply = "Cats purr all day long.";
    DeliverMessage("cats");
    // The search gave the line without a blank a trailing one for the rest of the turn.
    EXPECT_EQ(inLog(), "cats. \r\n");
    // A turn the search answers adds nothing to the log.
    zv::selectionState().lastChosenReply = "something else";
    DeliverMessage("cats");
    EXPECT_EQ(inLog(), "cats. \r\n");
}

TEST_F(ReplySelectionTest, FallbackOnAnEmptyMemoryChoosesNothingAndDrawsNothing) {
    LearningDisable();
    zv::selectionState().lastChosenReply = "old";
    DeliverMessage("hello there");
    EXPECT_EQ(finalOut(), "hello there.");  // the search's echo differs from "old" and stands
    zv::selectionState().lastChosenReply = "";
    DeliverMessage("");
    EXPECT_EQ(finalOut(), "");
    EXPECT_EQ(zv::memory().text, "");
    EXPECT_EQ(zv::selectionState().lastChosenReply, "");
    EXPECT_EQ(inLog(), "\r\n");
    // The reseed was the last thing that touched the random source.
    const int next = zv::randomInt();
    zv::reseedRandom(kFixedSeconds);
    EXPECT_EQ(next, zv::randomInt());
}

TEST_F(ReplySelectionTest, APositionInTheFirstStatementGivesAnEmptyReply) {
    // Every position of this memory lies in its first statement or its separator.
    LoadMemory("Only statement here.\r\n\r\n");
    DeliverMessage("");
    EXPECT_EQ(finalOut(), "");
    EXPECT_EQ(zv::selectionState().lastChosenReply, "");
}

}  // namespace

// A line with "I'll" is learnt from the character's side with "you'll", and the statement, when
// it is said again, passes the pronoun steps unchanged.
TEST(LearntLinePerson, ContractionsChangePersonWhenLearntAndStayWhenSpoken) {
    zv::resetEngineForTests();
    SetMemoryType("shrt");
    LearningEnable();
    LoadMemory(memoryOf({"Rain is wet today.", "end"}).c_str());
    DeliverMessage("I think I'll go to bed early.");
    EXPECT_NE(zv::memory().text.str().find("You think you'll go to bed early."), std::string::npos) << zv::memory().text;
    EXPECT_EQ(zv::memory().text.str().find("I'll"), std::string::npos) << zv::memory().text;
    const std::pair<std::string, std::string> spokenAs[] = {
        {"You think you'll go to bed early.", "You think you'll go to bed early."},
        {"I'd say you'll win.", "I'd say you'll win."},
        {"I'd say you've earned it.", "I'd say you have earned it."},  // "you've" is written out
    };
    for (const auto& [stored, spoken] : spokenAs) {
        std::string reply = stored;
        zv::swapPronouns(reply);
        zv::switchPersonCased(reply);
        zv::finishSentence(reply);
        EXPECT_EQ(reply, spoken);
    }
    zv::resetEngineForTests();
}
