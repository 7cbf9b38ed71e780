/*
 * Checks the threaded statement search, which splits the memory text among slots, lets each slot
 * pick its best statement and then chooses one slot's pick as the reply. The tests work on global
 * engine state: they fill the memory text, divide it into slots, set the incoming line and run the
 * search, in that order. Results are read from the slot table, the reply turn, the history and the
 * recent-reply rings. Two tests run the ordinary reply search first and demand the same statement
 * and score from a single slot. Two others call one worker directly, without the choice among
 * slots.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core.h"
#include "debug_trace.h"
#include "engine_values.h"
#include "memory.h"
#include "reply_history.h"
#include "reply_turn.h"
#include "reply_test_support.h"
#include "statement_scan.h"
#include "statement_search.h"
#include "threaded_search.h"
#include "zv/random.h"
#include "zvcore.h"

namespace {

// A blank line closes each statement, the last one included. The share test compares whole slot
// texts built here, so a slot's share must keep that ending too.
std::string memoryOf(const std::vector<std::string>& statements) {
    std::string text;
    for (const std::string& s : statements) text += s + "\r\n\r\n";
    return text;
}

// Empties both rings of recent replies and sets their write positions back to 0. The last searched
// line stays, so a test that needs the next search to count as new must clear that itself.
void clearRings() {
    zv::SearchState& s = zv::searchState();
    s.recentReplies = {};
    s.recentRepliesB = {};
    s.recentReplyIndex = 0;
    s.recentReplyIndexB = 0;
}

// The engine state is global, so each test starts from a reset and the same small set of scoring
// values.
class ThreadedSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        zv::resetEngineForTests();
        // A fixed seed makes the random choices, such as the one between tied slots, the same on
        // each run.
        zv::reseedRandom(5);
        zv::EngineValues& v = zv::engineValues();
        // With 10 points for a word that stands whole in a statement, expected scores can be
        // counted by hand: two shared words give 20. The limits of 0 and 100 leave such scores in
        // play, and tests narrow them where they need to.
        v.sameWordValue = 10;
        v.minimumRelevance = 0;
        v.maximumRelevance = 100;
        v.questionFrequencyValue = 0;
        // The default replies differ only in their number, so tests recognise them by the prefix
        // "Default ". The question defaults share one text and can be compared whole.
        for (int i = 0; i < zv::kDefaultReplyCount; ++i) v.defaultReplies[i] = "Default " + std::to_string(i + 1) + ".";
        for (int i = 0; i < zv::kDefaultQuestionReplyCount; ++i) v.defaultQuestionReplies[i] = "Question default.";
    }
    // A sink may capture locals of the test that set it, so it must be removed before the next
    // test traces anything.
    void TearDown() override { zv::setTraceSinkForTests(nullptr); }

    void search(const std::vector<std::string>& statements, int32_t slots, const std::string& line) {
        zv::memory().text = memoryOf(statements);
        // The slots receive their shares of the text here, so the memory must be filled first. A
        // later change to the memory text needs a new division.
        zv::divideMemoryAmongSlots(slots);
        zv::replyTurn().currentInMessage = line;
        zv::searchStatementsThreaded();
    }
};

TEST_F(ThreadedSearchTest, OneSlotGivesItsStatementAndScore) {
    search({"Dogs bark loudly.", "Cats are lovely animals.", "The weather is nice."}, 1, "cats are great.");
    const zv::ThreadedSearchState& t = zv::threadedSearch();
    EXPECT_EQ(t.slotBestStatements[0], "Cats are lovely animals.");
    // "cats" and "are" stand whole in it.
    EXPECT_EQ(t.slotBestScores[0], 20);
    // The slot's pick must also reach the turn, the score, the previous reply and both rings. The
    // rings and the noted line are what let a later search recognise a repeated line and pass over
    // what was said.
    EXPECT_EQ(zv::replyTurn().chosenReply, "Cats are lovely animals.");
    EXPECT_EQ(zv::searchState().lastRelevanceScore, 20);
    EXPECT_EQ(zv::replyHistory().prevOutMessage, "Cats are lovely animals.");
    EXPECT_EQ(zv::searchState().recentReplies[0], "Cats are lovely animals.");
    EXPECT_EQ(zv::searchState().recentRepliesB[0], "Cats are lovely animals.");
    EXPECT_EQ(zv::searchState().lastSearchedInMessage, "cats are great.");
}

TEST_F(ThreadedSearchTest, SharesKeepTheMemoryOrderAndAtMost127Slots) {
    zv::memory().text = memoryOf({"a one.", "b two.", "c three.", "d four.", "e five."});
    zv::divideMemoryAmongSlots(2);
    // Five statements over two slots split as three and two: the earlier slot takes the extra one,
    // and no statement is cut or reordered.
    EXPECT_EQ(zv::threadedSearch().slotMemoryTexts[0], memoryOf({"a one.", "b two.", "c three."}));
    EXPECT_EQ(zv::threadedSearch().slotMemoryTexts[1], memoryOf({"d four.", "e five."}));
    // Counts outside the range are clamped rather than refused: 500 becomes the maximum and -3
    // becomes 0.
    zv::divideMemoryAmongSlots(500);
    EXPECT_EQ(zv::threadedSearch().searchThreadCount, zv::kMaxSearchSlots);
    zv::divideMemoryAmongSlots(-3);
    EXPECT_EQ(zv::threadedSearch().searchThreadCount, 0);
}

TEST_F(ThreadedSearchTest, TiedSlotsAreChosenWithEqualChance) {
    const std::vector<std::string> statements = {"Ants are small.", "Bees are busy.", "Cows are calm.", "Doves are white."};
    std::map<std::string, int> chosen;
    for (int i = 0; i < 200; ++i) {
        // The line is the same in each round, so from the second round on it is a repeat. Without
        // empty rings the statements already said would be skipped and the counts would no longer
        // show the choice between ties.
        clearRings();
        search(statements, 4, "they are here.");
        ++chosen[zv::replyTurn().chosenReply];
    }
    // Each statement shares just "are" with the line, so all four slots tie. A fifth text, such as
    // a default reply, would fail here as well.
    ASSERT_EQ(chosen.size(), 4u);
    // An equal chance gives about 50 of the 200 rounds to each statement. The bound of 25 leaves
    // room for random spread but still catches a choice that favours one slot.
    for (const auto& [reply, times] : chosen) EXPECT_GT(times, 25) << reply;
}

// The rings are deliberately not cleared between the three searches. "cats purr softly." scores
// highest, is passed over when the identical line returns, and wins again once the added "now"
// makes the line a new one.
TEST_F(ThreadedSearchTest, ARepeatedQuestionSkipsWhatWasSaidANewOneTakesTheBest) {
    const std::vector<std::string> statements = {"cats sleep a lot.", "cats purr softly."};
    search(statements, 1, "do cats purr?");
    EXPECT_EQ(zv::threadedSearch().slotBestStatements[0], "cats purr softly.");
    search(statements, 1, "do cats purr?");
    EXPECT_EQ(zv::threadedSearch().slotBestStatements[0], "cats sleep a lot.");
    search(statements, 1, "do cats purr now?");
    EXPECT_EQ(zv::threadedSearch().slotBestStatements[0], "cats purr softly.");
}

// A slot ranks its statements as the reply path's search ranks the memory's: its best statement and
// score are the scan's top candidate over the same statements (whole words, word starts, keywords,
// a statement without a subject scored on its keywords alone).
TEST_F(ThreadedSearchTest, SlotsScoreAsTheReplySearchDoes) {
    LoadDT2("%garden{|flowers|roses|\r\n%water{|rain|flowers|\r\n\r\n");
    const std::string memoryText = memoryOf({"The garden has roses and tulips.", "Roses grow in the garden.", "Dogs bark loudly.",
                                             "A gardener waters the flowers.", "Cats purr in the garden.", "Rain."});
    for (const char* line : {"the garden roses.", "water the garden.", "flowers are pretty.", "cats purr softly."}) {
        SCOPED_TRACE(line);
        clearRings();
        LoadMemory(memoryText.c_str());
        // The 10 and 7 must equal the sameWordValue from SetUp and the relatedWordValue set below,
        // or the two searches would score by different rules.
        zv::scanStatements(line, zv::ScanSettings{0, 10, 7});
        ASSERT_GT(zv::searchState().candidateCount, 1);
        const std::string best = zv::candidateAtRank(0);
        const double bestScore = zv::candidateScoreAtRank(0);
        // With a tie at the top the two searches could each name a different statement and both be
        // right, so the case demands a strict winner.
        ASSERT_GT(bestScore, zv::candidateScoreAtRank(1)) << "the case needs one best statement";
        zv::engineValues().relatedWordValue = 7;
        zv::divideMemoryAmongSlots(1);
        zv::replyTurn().currentInMessage = line;
        zv::searchStatementsThreaded();
        EXPECT_EQ(zv::threadedSearch().slotBestStatements[0], best);
        EXPECT_EQ(zv::threadedSearch().slotBestScores[0], bestScore);
    }
}

// The reply path's search scores the user's line after the I/you switch ("I love my garden." is
// searched as "You love your garden."); a slot scores the same switched line, so over lines that
// name either person the slot's best statement and score are the reply search's top candidate.
TEST_F(ThreadedSearchTest, SlotsScoreTheSwitchedLineAsTheReplySearchDoes) {
    const std::string memoryText =
        memoryOf({"I love my garden.", "You love your garden.", "You are kind to me.", "I am kind to you.", "Cats like me.",
                  "Cats like you.", "You think I am funny.", "I think you are funny.", "My cats sleep.", "Your cats sleep.",
                  "Rain."});
    for (const char* line : {"I love my garden.", "you are kind to me.", "cats like me.", "do you think I am funny?",
                             "my cats sleep all day."}) {
        SCOPED_TRACE(line);
        clearRings();
        LoadMemory(memoryText.c_str());
        zv::replyTurn().currentInMessage = line;
        zv::searchStatements();
        ASSERT_GT(zv::searchState().candidateCount, 1);
        // The top candidate is copied out before the slot search runs, so the comparison does not
        // depend on what that search does to the shared state.
        const std::string best = zv::candidateAtRank(0);
        const double bestScore = zv::candidateScoreAtRank(0);
        clearRings();
        zv::divideMemoryAmongSlots(1);
        zv::replyTurn().currentInMessage = line;
        // Both searches get the same line. If it still stood as the last searched one, the slot
        // search could treat it as a repeat instead of ranking it afresh.
        zv::searchState().lastSearchedInMessage.clear();
        zv::searchStatementsThreaded();
        EXPECT_EQ(zv::threadedSearch().slotBestScores[0], bestScore);
        EXPECT_EQ(zv::threadedSearch().slotBestStatements[0], best);
    }
}

TEST_F(ThreadedSearchTest, ASlotThatFindsNothingGivesADefaultReply) {
    // Two shared words give 20 at most here, far below 1000, so no statement can qualify.
    zv::engineValues().minimumRelevance = 1000;
    search({"Dogs bark loudly.", "Cats are lovely animals."}, 1, "cats are great.");
    EXPECT_EQ(zv::replyTurn().chosenReply.rfind("Default ", 0), 0u) << zv::replyTurn().chosenReply;
    EXPECT_EQ(LastReplyWasDefault(), 1);

    // The question mark alone moves the fallback from the ordinary defaults to the question
    // defaults.
    search({"Dogs bark loudly."}, 1, "are cats great?");
    EXPECT_EQ(zv::replyTurn().chosenReply, "Question default.");

    // Blocked default replies leave the slot's earlier statement.
    zv::engineValues().defaultRepliesBlocked = true;
    zv::threadedSearch().slotBestStatements[0] = "Earlier choice.";
    search({"Dogs bark loudly."}, 1, "cats are great.");
    EXPECT_EQ(zv::replyTurn().chosenReply, "Earlier choice.");
}

TEST_F(ThreadedSearchTest, TheSecondWorkerTracesEachRoundAndGivesUpAfterSix) {
    std::vector<std::string> traces;
    // The sink receives a view of the text, so each trace is copied into a string that outlives
    // the call.
    zv::setTraceSinkForTests([&traces](std::string_view, int, std::string_view text) { traces.emplace_back(text); });
    zv::engineValues().relaxedRetry = true;
    zv::engineValues().minimumRelevance = 1000;
    zv::memory().text = memoryOf({"Dogs bark loudly."});
    zv::divideMemoryAmongSlots(1);
    zv::replyTurn().currentInMessage = "you and I talk.";
    // The worker is called directly for slot 0, so its text is read from the slot table and not
    // from the chosen reply.
    zv::findStatement("you and I talk.", 0);
    int rounds = 0;
    // The comparison yields 0 or 1, and this trace line appears once in each round, so the sum is
    // the number of rounds.
    for (const std::string& t : traces) rounds += t == "\nOMessageIsQ:0";
    EXPECT_EQ(rounds, 6);
    EXPECT_EQ(traces.at(0), "\nOMessageHasMe:1");
    EXPECT_EQ(traces.at(1), "\nOMessageHasYou:1");
    EXPECT_EQ(zv::threadedSearch().slotBestStatements[0].rfind("Default ", 0), 0u);
}

TEST_F(ThreadedSearchTest, AboveTheMaximumTheSecondWorkerPutsTheStatementOnTopAndKeepsTheOtherScores) {
    zv::EngineValues& v = zv::engineValues();
    v.questionFrequencyValue = -1;  // never asks for a question
    // The limit lies between 20 and 30, so just the statement walked last, which holds "cats",
    // "purr" and "softly", exceeds it.
    v.maximumRelevance = 25;
    // Walked from the end: 20, 10, then 30, above the maximum.
    zv::memory().text = memoryOf({"cats purr softly.", "Cats are lovely animals.", "Cats purr in the garden."});
    zv::divideMemoryAmongSlots(1);
    const std::string question = "do cats purr softly?";
    zv::replyTurn().currentInMessage = question;
    // The same question again, and the top statement was said last time.
    zv::searchState().lastSearchedInMessage = question;
    // This makes the top statement one already said, so the worker must go on to the second rank,
    // which is what the test wants to see.
    zv::searchState().recentReplies[0] = "cats purr softly.";
    zv::findStatement(question, 0);
    // The earlier top (20) dropped out; the next rank keeps its place and score.
    EXPECT_EQ(zv::threadedSearch().slotBestStatements[0], "Cats are lovely animals.");
    EXPECT_EQ(zv::threadedSearch().slotBestScores[0], 10);
}

// With no slots nothing is searched, yet the reply is still taken from slot 0. It comes out as
// "Left over.", with a capital and a full stop added on the way.
TEST_F(ThreadedSearchTest, WithoutSlotsSlotZerosEntriesStand) {
    zv::threadedSearch().slotBestStatements[0] = "left over";
    zv::threadedSearch().slotBestScores[0] = 5;
    search({"Dogs bark loudly."}, 0, "cats are great.");
    EXPECT_EQ(zv::replyTurn().chosenReply, "Left over.");
    EXPECT_EQ(zv::searchState().lastRelevanceScore, 5);
}

TEST_F(ThreadedSearchTest, AllSlotsRunAndEndWithAFullTable) {
    std::vector<std::string> statements;
    // 400 statements over 127 slots is a little more than three for each on average. They differ
    // only in their number, so they match the line equally well.
    for (int i = 0; i < 400; ++i) statements.push_back("Statement number " + std::to_string(i) + " is here.");
    search(statements, 127, "number is here.");
    EXPECT_EQ(zv::replyTurn().chosenReply.rfind("Statement number ", 0), 0u);
    // The loop runs to the constant, so the 127 asked for above must match it for the last entries
    // to belong to slots that took part.
    for (int32_t slot = 0; slot < zv::kMaxSearchSlots; ++slot) {
        EXPECT_FALSE(zv::threadedSearch().slotBestStatements[static_cast<std::size_t>(slot)].empty()) << slot;
    }
}

}  // namespace
