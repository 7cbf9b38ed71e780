/*
 * Checks the answers built for questions such as "What is love?". The line goes into the reply
 * turn, the logic tables are filled from it, and the answer is left as the turn's chosen reply: a
 * related word if there is one, else one from the word weights, else an unsure opening, each
 * followed by a statement. The tests compare the fixed opening exactly and the statement only by
 * its form, since its choice is not fixed here. The engine's state is shared, so the fixture
 * resets it before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core.h"
#include "keyword_table.h"
#include "logic_words.h"
#include "memory.h"
#include "personality_files.h"
#include "related_words.h"
#include "reply_turn.h"
#include "zv/random.h"
#include "zv/text.h"
#include "zvcore.h"

namespace {

// Each message box adds one entry to both lists, so the same index in both means the same box.
struct Boxes {
    std::vector<std::string> texts;
    std::vector<uint32_t> styles;
};

class LogicWordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        zv::resetEngineForTests();
        zv::reseedRandom(3);
        ZvHostServices services{};
        services.context = &boxes_;
        // The function captures nothing and reaches the fixture's boxes through the context
        // pointer alone.
        services.messageBox = [](void* ctx, const char* text, const char*, uint32_t style) {
            static_cast<Boxes*>(ctx)->texts.emplace_back(text);
            static_cast<Boxes*>(ctx)->styles.push_back(style);
        };
        SetHostServices(&services);
        // The middle statement holds " i ", so that the rewriting to " I " has something to work
        // on.
        LoadMemory("we like to talk about things.\r\n\r\nso do i like that.\r\n\r\nthe sun is warm today.\r\n\r\n");
    }
    // The context points into this fixture, so the services must be withdrawn before the fixture
    // is destroyed.
    void TearDown() override { SetHostServices(nullptr); }

    // The answer to the line, as it stands in the turn's chosen reply.
    static std::string answer(const std::string& line) {
        zv::replyTurn().currentInMessage = line;
        // The marker tells a call that wrote no reply from one that did.
        zv::replyTurn().chosenReply = "<untouched>";
        zv::buildLogicAnswer();
        return zv::replyTurn().chosenReply;
    }

    Boxes boxes_;
};

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// The statement part: a blank, then the statement in lower case with " i " written " I ".
void expectStatementPart(const std::string& reply, std::size_t prefixLength) {
    // The callers compare the opening first, so the reply is at least this long. The openings end
    // in a blank and the statement begins with another, so two stand in a row.
    const std::string statement = reply.substr(prefixLength);
    ASSERT_FALSE(statement.empty());
    EXPECT_EQ(statement[0], ' ');
    EXPECT_EQ(statement.find(" i "), std::string::npos) << statement;
    std::string lowered = zv::lowerCase(statement);
    zv::replaceExact(lowered, " i ", " I ");
    EXPECT_EQ(statement, lowered);
}

TEST_F(LogicWordsTest, ARelatedWordOtherThanTheQuestionIsNamed) {
    LoadDT2("%love{|heart|\r\n\r\n");
    // Repeated because the word is drawn at random: the row also holds "love" itself, and no draw
    // may name it as its own relation.
    for (int i = 0; i < 20; ++i) {
        const std::string reply = answer("What is love?");
        const std::string prefix = "I know that love relates to heart, ";
        ASSERT_TRUE(startsWith(reply, prefix)) << reply;
        expectStatementPart(reply, prefix.size());
        // The question words are cut from the turn's line, while the question mark stays there and
        // is missing only from the subject.
        EXPECT_EQ(zv::replyTurn().currentInMessage.rfind("love?", 0), 0u);
        EXPECT_EQ(zv::logicWords().relatedWord, "heart");
        EXPECT_EQ(zv::logicWords().subjectLine, "love");
    }
}

TEST_F(LogicWordsTest, TheWordWeightTableAnswersWhenTheRelatedWordsHaveNothing) {
    zv::dataTexts().personalityWordWeights = "%cats{|dogs|\r\n\r\n";
    const std::string reply = answer("What are cats?");
    const std::string prefix = "I know that cats is sometimes used with dogs, ";
    ASSERT_TRUE(startsWith(reply, prefix)) << reply;
    expectStatementPart(reply, prefix.size());
    EXPECT_EQ(zv::logicWords().relatedWord, "dogs");
}

TEST_F(LogicWordsTest, WithoutAnyRelatedWordTheAnswerIsUnsure) {
    const std::string reply = answer("What is zork?");
    ASSERT_TRUE(startsWith(reply, "I'm not sure but ")) << reply;
    expectStatementPart(reply, std::string("I'm not sure but ").size());
}

TEST_F(LogicWordsTest, AQuestionWhoseRowOnlyRepeatsItEnds) {
    // Every word of the row is the question itself: the draw cannot find another and must stop.
    LoadDT2("%love{|love|love|\r\n\r\n");
    zv::dataTexts().personalityWordWeights = "%love{|love|\r\n\r\n";
    const std::string reply = answer("What is love?");
    // Either opening will do; what matters is that the call returns.
    EXPECT_TRUE(startsWith(reply, "I'm not sure but ") || startsWith(reply, "I know that love ")) << reply;
}

TEST_F(LogicWordsTest, OtherLinesChangeNothingButTheTables) {
    LoadDT2("%dog{|puppy|\r\n\r\n");
    // Leftovers from an earlier turn: a line that is no such question must still clear them,
    // though it leaves the reply alone.
    zv::keywordTables().logicWordsA.setCell(0, 0, "stale");
    zv::keywordTables().logicWordsA.setCount(0, 1);
    for (const std::string line : {"what's a dog?", "Tell me what it is", ""}) {
        EXPECT_EQ(answer(line), "<untouched>") << line;
        EXPECT_EQ(zv::replyTurn().currentInMessage, line);
        EXPECT_EQ(zv::keywordTables().logicWordsA.cell(0, 0), "");
        EXPECT_EQ(zv::keywordTables().logicWordsA.count(0), 0);
    }
}

TEST_F(LogicWordsTest, TheBestRowIsTheFullestOfTheFirst36) {
    struct Case {
        std::vector<int32_t> counts;  // one row each; rows after them end the table
        int16_t best;
    };
    std::vector<int32_t> rising;
    for (int i = 0; i < 40; ++i) rising.push_back(i + 1);
    // Of equal counts the first row wins, so {2, 5, 5, 1} gives 1. A count of 0 does not end the
    // search, so {3, 1, 0, 4} gives 3. In the rising table row 35 has 36 cells; rows 36 to 39 are
    // fuller but lie beyond the first 36.
    const std::vector<Case> cases = {
        {{}, 0},
        {{2}, 0},
        {{2, 5, 5, 1}, 1},
        {{3, 1, 0, 4}, 3},
        {rising, 35},
    };
    for (const Case& c : cases) {
        zv::KeywordTable& table = zv::keywordTables().logicWordsA;
        table.clearRows(zv::kKeywordTableRows, zv::kLogicRowCapacity);
        for (std::size_t row = 0; row < c.counts.size(); ++row) {
            // The text in cell 0 is what makes the row part of the table; the count is set by
            // itself, without filling the other cells.
            table.setCell(row, 0, "w" + std::to_string(row));
            table.setCount(row, c.counts[row]);
        }
        EXPECT_EQ(zv::bestLogicRow(), c.best) << c.counts.size();
    }
    // A row past the table's end does not compete.
    zv::KeywordTable& table = zv::keywordTables().logicWordsA;
    table.clearRows(zv::kKeywordTableRows, zv::kLogicRowCapacity);
    table.setCell(0, 0, "a");
    table.setCount(0, 2);
    // Row 1 stays empty and so ends the table, which keeps row 2 with its 9 out of the choice
    // against the 2 of row 0.
    table.setCell(2, 0, "c");
    table.setCount(2, 9);
    EXPECT_EQ(zv::bestLogicRow(), 0);
}

TEST_F(LogicWordsTest, TheExportShowsThirteenCellsOfTheFirstRow) {
    LoadDT2("%love{|heart|\r\n\r\n");
    zv::replyTurn().currentInMessage = "What is love?";
    // The question is taken from the turn's line, not from the argument.
    GetLogicWords("ignored");
    ASSERT_EQ(boxes_.texts.size(), 13u);
    EXPECT_EQ(boxes_.texts[0], "love");
    EXPECT_EQ(boxes_.texts[1], "heart");
    // The row has only two words, but the boxes for cells 2 to 12 appear all the same, with empty
    // text.
    for (std::size_t i = 2; i < 13; ++i) EXPECT_EQ(boxes_.texts[i], "") << i;
    for (uint32_t style : boxes_.styles) EXPECT_EQ(style, ZV_MB_ICONERROR);
    EXPECT_TRUE(startsWith(zv::replyTurn().chosenReply, "I know that love relates to heart, "));
}

}  // namespace
