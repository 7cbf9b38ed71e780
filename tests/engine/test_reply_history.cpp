/*
 * Checks how recent replies and lines are remembered and what is done with them. A correction
 * takes one of the last three replies from the history and rewrites the loaded memory text where a
 * statement begins with it, while another call replaces text wherever it stands. The remaining
 * tests deliver lines and then read the log of chosen and learnt statements and the word lists
 * built from the recent lines. The correction tests fill the history by hand after LoadMemory
 * instead of running turns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory.h"
#include "reply_history.h"
#include "reply_turn.h"
#include "reply_test_support.h"

namespace {

using namespace replytest;

class ReplyHistoryTest : public ReplyTest {
protected:
    // The filler '\x7f' makes a missing terminator show: the last byte is zero only if the export
    // wrote it there, so the reported length and the copied text must agree.
    static std::string outLog() {
        std::string buffer(static_cast<std::size_t>(GetLastRawOutMessagesLength()) + 1, '\x7f');
        GetLastRawOutMessages(buffer.data());
        EXPECT_EQ(buffer.back(), '\0');
        return buffer.substr(0, buffer.size() - 1);
    }
};

TEST_F(ReplyHistoryTest, ACorrectionChangesEveryLineThatBeginsWithTheStatement) {
    const std::string memory = memoryOf({"I like tea.", "Rain.", "I like tea.", "I like tea. And cake.", "end"});
    LoadMemory(memory.c_str());
    zv::replyHistory().prevOutMessage = "I like tea.";
    ReplacePrevOutMessage("I like coffee.");
    // The first statement stays as it was although its text is the same; the cases below therefore
    // look for their changes behind a leading "x".
    EXPECT_EQ(zv::memory().text, memoryOf({"I like tea.", "Rain.", "I like coffee.", "I like coffee. And cake.", "end"}));
    // The scan's statement list keeps the old texts until the memory is loaded again.
    EXPECT_EQ(zv::memory().entries[2], "I like tea.");
}

TEST_F(ReplyHistoryTest, EachCorrectionWorksOnItsOwnRecentStatement) {
    struct Case {
        void (*replace)(const char*);
        std::string correction;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {ReplacePrevOutMessage, "Third fixed.", memoryOf({"x", "Third fixed.", "Second one.", "First one. #[4]#"})},
        {ReplacePrevPrevOutMessage, "Second fixed.", memoryOf({"x", "Third one.", "Second fixed.", "First one. #[4]#"})},
        // The counter is part of the sought text and goes with it; case does not matter.
        {ReplacePrevPrevPrevOutMessage, "First fixed.", memoryOf({"x", "Third one.", "Second one.", "First fixed."})},
    };
    for (const Case& c : cases) {
        LoadMemory(memoryOf({"x", "Third one.", "Second one.", "First one. #[4]#"}).c_str());
        zv::ReplyHistory& h = zv::replyHistory();
        // Each field holds a different statement, so a correction that took its text from the
        // wrong one would change another line of the memory.
        h.prevOutMessage = "Third one.";
        h.prevPrevOutMessage = "Second one.";
        h.prevPrevPrevOutMessage = "first ONE. #[4]#";
        c.replace(c.correction.c_str());
        EXPECT_EQ(zv::memory().text, c.expected) << c.correction;
    }
}

TEST_F(ReplyHistoryTest, TooShortStatementsAreNotCorrected) {
    const std::string memory = memoryOf({"x", "A", "B", "end"});
    // "A" is a whole statement of this memory behind the first, so the text stays unchanged
    // because of the length and not for want of a match.
    for (const std::string statement : {"", "A"}) {
        LoadMemory(memory.c_str());
        zv::replyHistory().prevOutMessage = statement;
        ReplacePrevOutMessage("Changed.");
        EXPECT_EQ(zv::memory().text, memory) << statement;
    }
}

// The correction itself begins with the sought words, case aside. A search that went on inside the
// new text would find them again and add "Very much." twice.
TEST_F(ReplyHistoryTest, ACorrectionThatExtendsTheStatementIsAppliedOnce) {
    LoadMemory(memoryOf({"x", "I like tea.", "y"}).c_str());
    zv::replyHistory().prevOutMessage = "I like tea.";
    ReplacePrevOutMessage("i like tea. Very much.");
    EXPECT_EQ(zv::memory().text, memoryOf({"x", "i like tea. Very much.", "y"}));
}

TEST_F(ReplyHistoryTest, ReplaceMemorySentenceChangesTheTextEverywhere) {
    LoadMemory(memoryOf({"Cats purr.", "My cats PURR loudly.", "end"}).c_str());
    // Here the first statement and the middle of a statement count too, case is ignored, and the
    // new text goes in exactly as given.
    ReplaceMemorySentence("cats purr", "dogs bark");
    EXPECT_EQ(zv::memory().text, memoryOf({"dogs bark.", "My dogs bark loudly.", "end"}));
    ReplaceMemorySentence("not there", "x");
    EXPECT_EQ(zv::memory().text, memoryOf({"dogs bark.", "My dogs bark loudly.", "end"}));
}

TEST_F(ReplyHistoryTest, LogsGrowWithTheTurns) {
    SetMemoryType("shrt");
    LearningEnable();
    setNumber(ChangeSameWordValue, 10);
    setNumber(ChangeMinimumRelevance, 1);
    setNumber(SetEgoValue, 10);
    LoadMemory(memoryOf({"Cats purr all day long.", "Our cats sleep a lot today.", "end"}).c_str());
    DeliverMessage("cats are sweet");
    // The search's choice, then the learnt line.
    EXPECT_EQ(outLog(), "Cats purr all day long.\r\nCats are sweet.\r\n");
    EXPECT_EQ(GetLastRawInMessagesLength(), 0);
    AddSentenceToMemory("Hi.");
    EXPECT_EQ(outLog(), "Cats purr all day long.\r\nCats are sweet.\r\nHi.\r\n");
}

TEST_F(ReplyHistoryTest, ContextWordsHoldTheRecentInMessagesFromTheCharactersSide) {
    DeliverMessage("I love my dog");
    DeliverMessage("You like Cats");
    const zv::ReplyHistory& h = zv::replyHistory();
    auto words = [](const zv::ContextWordList& list) {
        std::vector<std::string> found;
        for (const std::string& w : list) {
            if (w.empty()) break;
            found.push_back(w);
        }
        return found;
    };
    // Persons are swapped, so "You" becomes "I", and the full stop added to the line is a word of
    // its own.
    const std::vector<std::string> current = {"I", "like", "cats", ". "};
    // The history turns before the lists are rebuilt, so the first two lists hold the same line.
    EXPECT_EQ(words(h.contextWords[0]), current);
    EXPECT_EQ(words(h.contextWords[1]), current);
    EXPECT_EQ(words(h.contextWords[2]), (std::vector<std::string>{"you", "love", "your", "dog", ". "}));
    for (int list = 3; list < 6; ++list) EXPECT_TRUE(words(h.contextWords[list]).empty()) << list;
}

}  // namespace
