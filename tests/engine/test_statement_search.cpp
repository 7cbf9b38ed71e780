#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <string>
#include <vector>

#include "engine_values.h"
#include "memory.h"
#include "reply_history.h"
#include "reply_turn.h"
#include "reply_test_support.h"
#include "person_switch.h"
#include "statement_search.h"
#include "zv/text.h"

namespace {

using namespace replytest;

class StatementSearchTest : public ReplyTest {
protected:
    void SetUp() override {
        ReplyTest::SetUp();
        zv::engineValues().suggestible = true;
        zv::engineValues().sameWordValue = 10;
    }

    // One search on the line as the turn's in-message; returns the chosen reply.
    static std::string search(const std::string& line) {
        zv::replyTurn().currentInMessage = line;
        zv::replyTurn().chosenReply.clear();
        zv::searchStatements();
        return zv::replyTurn().chosenReply;
    }

    static std::string exported(void (*get)(char*)) {
        std::vector<char> buffer(1 << 16, '\x7f');
        get(buffer.data());
        return buffer.data();
    }
};

TEST_F(StatementSearchTest, EntryAtMemoryCursorWalksBackOneStatementPerCall) {
    struct Case {
        std::string memory;
        std::vector<std::string> entries;  // successive calls from the memory's end
    };
    const std::vector<Case> cases = {
        {"A1\r\n\r\nB2\r\n\r\n", {"B2", "A1", ""}},
        {"Only one.\r\n\r\n", {"Only one.", ""}},
        // A first statement of one character lies too close to the start.
        {"A\r\n\r\nB\r\n\r\n", {"B", ""}},
        // Without a closing separator the last statement is never reached.
        {"A1\r\n\r\nB2", {"A1", ""}},
        {"Rain is wet. #[9]#\r\n\r\nSun.\r\n\r\n", {"Sun.", "Rain is wet. #[9]#", ""}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        zv::memory().text = c.memory;
        zv::memory().cursor = static_cast<double>(c.memory.size());
        for (const std::string& expected : c.entries) EXPECT_EQ(zv::entryAtMemoryCursor(), expected) << c.memory;
    }
}

TEST_F(StatementSearchTest, EntryAtMemoryCursorMovesTheCursorToTheStatementsStart) {
    zv::memory().text = "First one.\r\n\r\nSecond one.\r\n\r\nThird one.\r\n\r\n";
    zv::memory().cursor = 20;  // inside "Second one."
    EXPECT_EQ(zv::entryAtMemoryCursor(), "First one.");
    EXPECT_EQ(GetMemoryPosition(), 1);
    zv::memory().cursor = 1;
    EXPECT_EQ(zv::entryAtMemoryCursor(), "");
    EXPECT_EQ(GetMemoryPosition(), 1);
}

TEST_F(StatementSearchTest, QuestionDiceFollowTheFrequency) {
    // An empty in-message ends the search right after the dice, so their result stays visible.
    auto questionsIn = [](int16_t frequency, int searches) {
        setNumber(ChangeQuestionFrequencyValue, frequency);
        int questions = 0;
        for (int i = 0; i < searches; ++i) {
            search("");
            if (zv::searchState().askQuestion) ++questions;
        }
        return questions;
    };
    EXPECT_EQ(questionsIn(100, 200), 200);
    const int rare = questionsIn(0, 3000);
    EXPECT_GT(rare, 0);
    EXPECT_LT(rare, 100);
    const int half = questionsIn(49, 1000);
    EXPECT_GT(half, 400);
    EXPECT_LT(half, 600);
}

TEST_F(StatementSearchTest, AskingForAQuestionPutsQuestionsFirst) {
    LoadMemory(memoryOf({"Tea is hot.", "Rain is wet.", "Snow is cold.", "Wind is loud.", "Is fire hot?", "end"}).c_str());
    auto rankedQuestionAt = [](int32_t rank) { return zv::candidateAtRank(rank).find('?') != std::string::npos; };
    struct Case {
        std::string line;
        bool asked;
    };
    // Only a lower-case "ask" counts; frequency 0 leaves the dice out of it for this seed.
    for (const Case& c : std::vector<Case>{{"ask something", true}, {"Ask a question", false}}) {
        zv::reseedRandom(7);
        search(c.line);
        const zv::SearchState& s = zv::searchState();
        EXPECT_EQ(s.candidateCount, c.asked ? 4 : 5) << c.line;
        EXPECT_EQ(rankedQuestionAt(3), c.asked) << c.line;
        EXPECT_FALSE(s.askQuestion) << "cleared at the end of every search";
    }
}

TEST_F(StatementSearchTest, AnInMessageWithoutASpaceKeepsATrailingSpace) {
    LoadMemory(memoryOf({"Hello there, friend.", "end"}).c_str());
    search("hello");
    EXPECT_EQ(zv::replyTurn().currentInMessage, "hello ");
    search("hi?");
    EXPECT_EQ(zv::replyTurn().currentInMessage, "hi?");
    search("hello you");
    EXPECT_EQ(zv::replyTurn().currentInMessage, "hello you");
}

TEST_F(StatementSearchTest, RingsHoldFiveRepliesForASmallMemoryAndAHundredForALargeOne) {
    LoadMemory(memoryOf({"Apples are red.", "Pears are green.", "end"}).c_str());
    EXPECT_EQ(zv::ringLengthInForce(), 5);
    for (int i = 0; i < 5; ++i) search("fruit");
    EXPECT_EQ(zv::searchState().recentReplyIndexB, 0);
    std::string large;
    while (large.size() <= 10000) large += "Another fairly long statement about nothing at all.\r\n\r\n";
    LoadMemory(large.c_str());
    EXPECT_EQ(zv::ringLengthInForce(), 100);
    for (int i = 0; i < 5; ++i) search("fruit");
    EXPECT_EQ(zv::searchState().recentReplyIndexB, 5);
}

TEST_F(StatementSearchTest, RecentRepliesArePassedOver) {
    LoadMemory(memoryOf({"Cats purr all day long.", "Our cats sleep all the time.", "Dogs bark.", "end"}).c_str());
    setNumber(ChangeMinimumRelevance, 1);
    EXPECT_EQ(search("cats"), "Cats purr all day long.");
    EXPECT_EQ(search("cats"), "Our cats sleep all the time.");
    // Both are recent now: the best-ranked one comes back.
    EXPECT_EQ(search("cats"), "Cats purr all day long.");
}

TEST_F(StatementSearchTest, ARecentReplyActsAsAPattern) {
    LoadMemory(memoryOf({"How are you!", "How is it going, you?", "end"}).c_str());
    zv::searchState().recentReplies[0] = "how are you?";
    // "?" in the ring slot stands for any character, so "How are you!" counts as said.
    EXPECT_EQ(search("how are things"), "How is it going, you?");
}

TEST_F(StatementSearchTest, QuestionsCompareSixRecentRepliesAndNoOthers) {
    LoadMemory(memoryOf({"Cats purr all day long.", "Cats sleep all the time.", "end"}).c_str());
    setNumber(ChangeMinimumRelevance, 1);
    zv::searchState().recentReplies[5] = "Cats purr all day long.";
    zv::searchState().recentRepliesB[0] = "Cats sleep all the time.";
    EXPECT_EQ(search("what about cats?"), "Cats sleep all the time.");
    // A statement compares only the five slots in force, in both rings.
    zv::searchState().recentRepliesB[0].clear();
    zv::searchState().recentReplies[0].clear();
    EXPECT_EQ(search("about cats"), "Cats purr all day long.");
}

// In a long memory a question is kept from every reply of the hundred-slot ring, wherever the ring
// has got to, so no answer comes back within a conversation of a hundred turns.
TEST_F(StatementSearchTest, QuestionsInALongMemoryCompareEveryReplyOfTheRing) {
    std::vector<std::string> statements = {"Cats purr all day long.", "Cats sleep all the time."};
    for (int i = 0; i < 400; ++i) statements.push_back("Filler number " + std::to_string(i) + " says nothing.");
    std::string text;
    for (const std::string& s : statements) text += s + "\r\n\r\n";
    text += "end\r\n\r\n";
    struct Case {
        int16_t writeIndex;  // the slot the next reply goes to
        int saidInSlot;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {10, 8, "Cats sleep all the time."},  // said two turns before
        {10, 4, "Cats sleep all the time."},  // six turns before
        {10, 3, "Cats sleep all the time."},  // seven turns before
        {10, 0, "Cats sleep all the time."},  // the run's first reply
        {10, 11, "Cats sleep all the time."}, // a hundred turns before, about to be overwritten
        {2, 98, "Cats sleep all the time."},  // the newest wrap round the ring's end
        {2, 100, "Cats purr all day long."},  // a slot beyond the ring in force
    };
    LoadMemory(text.c_str());
    ASSERT_EQ(zv::ringLengthInForce(), 100);
    setNumber(ChangeMinimumRelevance, 1);
    for (const Case& c : cases) {
        zv::searchState() = zv::SearchState{};
        zv::searchState().recentReplyIndex = c.writeIndex;
        zv::searchState().recentReplies[c.saidInSlot] = "Cats purr all day long.";
        EXPECT_EQ(search("what about cats?"), c.expected) << "slot " << c.saidInSlot << ", next " << c.writeIndex;
    }
}

TEST_F(StatementSearchTest, StatementsThatRepeatTheUserArePassedOver) {
    LoadMemory(memoryOf({"Your garden.", "I love your garden.", "Gardens grow slowly in spring.", "end"}).c_str());
    setNumber(ChangeMinimumRelevance, 1);
    // "I love my garden." is searched as "you love your garden."; "Your garden." ends like the line.
    EXPECT_EQ(search("I love my garden."), "Gardens grow slowly in spring.");
}

TEST_F(StatementSearchTest, AStatementFromTheLastRunsLogIsPassedOver) {
    LoadMemory(memoryOf({"Cats purr all day long.", "Cats sleep all the time.", "end"}).c_str());
    setNumber(ChangeMinimumRelevance, 1);
    LoadLastRawOutMessage("Cats purr all day long.\r\n");
    EXPECT_EQ(search("cats"), "Cats sleep all the time.");
    // A question skips the old log unless the memory is larger than 44,000 characters.
    zv::searchState() = zv::SearchState{};
    EXPECT_EQ(search("cats?"), "Cats purr all day long.");
}

TEST_F(StatementSearchTest, NothingFoundEchoesTheLineWithPersonsSwitched) {
    EXPECT_EQ(search("I like my bike"), "you like your bike");
    EXPECT_EQ(zv::replyHistory().prevOutMessage, "you like your bike");
}

TEST_F(StatementSearchTest, TheChosenStatementLosesItsCounterButTheLogsKeepIt) {
    LoadMemory(memoryOf({"I like tea. #[12]#", "Tea is nice. #[3]#", "end"}).c_str());
    setNumber(ChangeMinimumRelevance, 1);
    EXPECT_EQ(search("tea"), "I like tea.");
    EXPECT_EQ(zv::replyHistory().prevOutMessage, "I like tea. #[12]#");
    EXPECT_EQ(zv::memory().outLog, "I like tea. #[12]#\r\n");
}

TEST_F(StatementSearchTest, ThreeSearchesFillThePreviousReplies) {
    LoadMemory(memoryOf({"Alpha comes first today.", "Beta comes second at noon.", "Gamma comes third tonight.", "end"}).c_str());
    setNumber(ChangeMinimumRelevance, 1);
    const std::string first = search("comes");
    const std::string second = search("comes");
    const std::string third = search("comes");
    EXPECT_EQ(third, "Gamma comes third tonight.");
    const zv::ReplyHistory& h = zv::replyHistory();
    EXPECT_EQ(h.prevOutMessage, third);
    EXPECT_EQ(h.prevPrevOutMessage, second);
    EXPECT_EQ(h.prevPrevPrevOutMessage, first);
    EXPECT_EQ(zv::memory().outLog, first + "\r\n" + second + "\r\n" + third + "\r\n");
}

TEST_F(StatementSearchTest, ExportsShowTheLastRanking) {
    LoadMemory(memoryOf({"Tea is hot today.", "Tea in a cup.", "No match.", "end"}).c_str());
    setNumber(ChangeMinimumRelevance, 1);
    EXPECT_EQ(exported(GetRecNumber), "0");
    EXPECT_EQ(exported(GetLastRelevance), "0.000000");
    search("tea");
    EXPECT_EQ(exported(GetRecNumber), "2");
    EXPECT_EQ(exported(GetLastRelevance), "10.000000");
}

// The hundred ranks are always there, but only this search's candidates have text: the ranks past
// the count are empty, whatever an earlier search left in them, and before the first search all are.
TEST_F(StatementSearchTest, TheStatementBufferEndsAtTheCandidateCount) {
    LoadMemory(memoryOf({"Tea is hot today.", "Tea in a cup.", "Green tea and rain.", "Rain is wet.", "end"}).c_str());
    setNumber(ChangeMinimumRelevance, 1);
    auto emptyRanks = [](int n) {
        std::string entries;
        for (int i = 0; i < n; ++i) entries += "\r\n\r\n";
        return entries;
    };
    EXPECT_EQ(exported(GetStatementBuffer), emptyRanks(100));
    search("tea");
    EXPECT_EQ(exported(GetRecNumber), "3");
    EXPECT_EQ(exported(GetStatementBuffer),
              "Tea is hot today.\r\n\r\nTea in a cup.\r\n\r\nGreen tea and rain.\r\n\r\n" + emptyRanks(97));
    search("rain");
    EXPECT_EQ(exported(GetRecNumber), "2");
    EXPECT_EQ(exported(GetStatementBuffer), "Green tea and rain.\r\n\r\nRain is wet.\r\n\r\n" + emptyRanks(98));
}

// The export has no length export: zvcore.h states the buffer size, and it must always be enough.
TEST_F(StatementSearchTest, TheStatementBufferKeepsToTheStatedSizeWithWholeStatements) {
    std::string memoryText;
    for (int i = 0; i < 120; ++i) memoryText += "Tea number " + std::to_string(i) + " " + std::string(1500, 'x') + ".\r\n\r\n";
    LoadMemory((memoryText + "end\r\n\r\n").c_str());
    setNumber(ChangeMinimumRelevance, 1);
    search("tea");
    constexpr std::size_t kStated = 65536;
    std::vector<char> buffer(kStated + 64, '\x7f');
    GetStatementBuffer(buffer.data());
    const std::string copied = buffer.data();
    EXPECT_LT(copied.size(), kStated);
    EXPECT_GT(copied.size(), kStated - 1600);
    EXPECT_TRUE(std::all_of(buffer.begin() + kStated, buffer.end(), [](char c) { return c == '\x7f'; }));
    EXPECT_EQ(copied.substr(copied.size() - 6), "x.\r\n\r\n");
}

// A first rank longer than the stated buffer allows leaves no whole entry to write: the text is
// empty (no cut statement, no entry that would read as a rank without a candidate), while the
// candidate is still counted.
TEST_F(StatementSearchTest, TheStatementBufferIsEmptyWhenTheFirstRankAloneDoesNotFit) {
    const std::string huge = "Tea " + std::string(70000, 'x') + ".";
    LoadMemory(("Rain is wet.\r\n\r\n" + huge + "\r\n\r\nend\r\n\r\n").c_str());
    setNumber(ChangeMinimumRelevance, 1);
    search("tea");
    ASSERT_NE(exported(GetRecNumber), "0");
    std::vector<char> buffer(ZV_STATEMENT_BUFFER_SIZE + 64, '\x7f');
    GetStatementBuffer(buffer.data());
    EXPECT_EQ(std::string(buffer.data()), "");
    EXPECT_TRUE(std::all_of(buffer.begin() + 1, buffer.end(), [](char c) { return c == '\x7f'; }));
}

// A rank that does not fit the stated buffer whole is left out with every rank after it: the text
// ends in a blank line and holds only whole statements, also where the limit falls one byte past an
// entry's first line break (1,020-byte statements) and where the entries fill it exactly.
TEST_F(StatementSearchTest, TheStatementBufferHoldsOnlyWholeEntries) {
    struct Case {
        std::size_t statementBytes;
        std::size_t wholeEntries;
    };
    const std::vector<Case> cases = {
        {1020, 63},  // 63 entries of 1,024 bytes; the 64th would reach the zero's byte
        {1281, 51},  // 51 entries of 1,285 bytes fill the 65,535 bytes before the zero exactly
        {20, 100},   // small statements: all 100 ranks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statementBytes);
        std::string memoryText;
        for (int i = 0; i < 150; ++i) {
            std::string text = "Tea " + std::to_string(1000 + i) + " ";
            memoryText += text + std::string(c.statementBytes - text.size() - 1, 'x') + ".\r\n\r\n";
        }
        LoadMemory((memoryText + "end\r\n\r\n").c_str());
        setNumber(ChangeMinimumRelevance, 1);
        search("tea");
        const std::string copied = exported(GetStatementBuffer);
        ASSERT_LT(copied.size(), std::size_t{65536});
        EXPECT_EQ(copied.size(), c.wholeEntries * (c.statementBytes + 4));
        ASSERT_GE(copied.size(), std::size_t{4});
        EXPECT_EQ(copied.substr(copied.size() - 4), "\r\n\r\n");
        std::size_t entries = 0;
        for (std::size_t at = 0; at < copied.size(); ++entries) {
            const std::size_t end = copied.find("\r\n\r\n", at);
            ASSERT_NE(end, std::string::npos);
            const std::string entry = copied.substr(at, end - at);
            EXPECT_EQ(entry.size(), c.statementBytes) << "entry " << entries;
            EXPECT_EQ(entry.substr(0, 4), "Tea ") << "entry " << entries;
            EXPECT_EQ(entry.back(), '.') << "entry " << entries;
            at = end + 4;
        }
        EXPECT_EQ(entries, c.wholeEntries);
    }
}

}  // namespace

// A ring slot with pattern characters is read as a pattern after its plain beginning: a candidate
// that matches it is passed over, one that differs in the beginning or in a pattern place is not.
TEST_F(StatementSearchTest, RingSlotsWithPatternCharactersMatchAsPatterns) {
    struct Case {
        const char* slot;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"", "Tea at 525 today"},
        {"tea at #[12]# today", "Tea is served now."},
        {"Tea at #[12]# TODAY", "Tea is served now."},
        {"tea at #[34]# today", "Tea at 525 today"},
        {"*at 525*", "Tea is served now."},
        {"?ea at 5?5 today", "Tea is served now."},
        {"coffee at #[12]# today", "Tea at 525 today"},
        {"tea at #[12]#", "Tea at 525 today"},
    };
    for (const Case& c : cases) {
        zv::resetEngineForTests();
        zv::engineValues().suggestible = true;
        zv::engineValues().sameWordValue = 10;
        LoadMemory(memoryOf({"Tea at 525 today", "Tea is served now.", "end"}).c_str());
        setNumber(ChangeMinimumRelevance, 1);
        zv::searchState().recentReplies[1] = c.slot;
        EXPECT_EQ(search("tea"), c.expected) << "slot \"" << c.slot << "\"";
    }
}

namespace {

// The statement rejection as its rule reads: every rank against every ring slot in force, the log
// of earlier runs, the line repeated, and the four characters at the start and before the end of
// the candidate against those of the slot (or of the last long slot before it, or of the candidate
// before), nothing taken once per search. Returns the surviving rank, or -1.
int32_t plainRejection(const std::array<std::string, zv::kRingSlots>& ring,
                       const std::array<std::string, zv::kRingSlots>& ringB, const std::string& searchText,
                       const std::string& inMessage, const std::string& log) {
    const auto startOf = [](const std::string& t) { return t.substr(0, 4); };
    const auto endOf = [](const std::string& t) { return t.substr(t.size() - 5, 4); };
    const int slots = zv::ringLengthInForce();
    std::string candidateStart, candidateEnd, ringStart, ringEnd;
    for (int32_t n = 0; n < zv::searchState().candidateCount; ++n) {
        const std::string c = zv::candidateAtRank(n);
        bool rejected = false;
        for (int j = 0; j < slots && !rejected; ++j) {
            if ((!log.empty() && !zv::memory().text.empty() && log.find(c) != std::string::npos) ||
                zv::isLike(zv::lowerCase(c), zv::lowerCase(ringB[j])) || zv::isLike(zv::lowerCase(c), zv::lowerCase(ring[j]))) {
                rejected = true;
            } else if (inMessage.size() > 4) {
                if (c.size() > 5) {
                    candidateStart = startOf(c);
                    candidateEnd = endOf(c);
                }
                if (ringB[j].size() > 5) {
                    ringStart = startOf(ringB[j]);
                    ringEnd = endOf(ringB[j]);
                }
                rejected = zv::equalsNoCase(searchText, c) || zv::equalsNoCase(candidateEnd, endOf(inMessage)) ||
                           zv::equalsNoCase(candidateStart, ringStart) || zv::equalsNoCase(candidateEnd, ringEnd);
            }
        }
        if (!rejected) return n;
    }
    return -1;
}

}  // namespace

// A long conversation over statements of a few shapes fills the ring of a hundred replies, whose
// starts and ends then pass over most of the ranking (the search reads it to its end when every
// candidate is passed over). Each turn's reply must be the one the plain rule picks, before the
// ring is full and after, with short ring slots, short statements (compared by the start and end of
// the candidate before them) and a log of an earlier run.
TEST_F(StatementSearchTest, ALongConversationPassesOverCandidatesAsThePlainRuleDoes) {
    const std::vector<std::string> shapes = {"The %s is %s today.", "A %s and a %s.", "Cats like %s and %s.",
                                             "We saw %s near %s.", "Some %s, some %s!", "%s or %s"};
    const std::vector<std::string> words = {"rain", "tea", "music", "garden", "dog", "cats", "sky", "river", "bread"};
    uint32_t state = 99;
    auto next = [&](std::size_t n) {
        state = state * 1103515245u + 12345u;
        return static_cast<std::size_t>((state >> 16) % n);
    };
    std::string text;
    for (int i = 0; i < 1500; ++i) {
        std::string s = shapes[next(shapes.size())];
        for (int k = 0; k < 2; ++k) s.replace(s.find("%s"), 2, words[next(words.size())]);
        // Now and then a statement too short for a start and an end of its own.
        if (i % 40 == 0) s = words[next(words.size())].substr(0, 4) + ".";
        text += s + "\r\n\r\n";
    }
    text += "end\r\n\r\n";
    LoadMemory(text.c_str());
    ASSERT_EQ(zv::ringLengthInForce(), 100);
    setNumber(ChangeMinimumRelevance, 1);
    zv::replyHistory().loadedRawOutLog = "The rain is tea today.\r\nA dog and a sky.\r\n";
    int fallbacks = 0;
    for (int turn = 0; turn < 160; ++turn) {
        // A few short replies in the ring, and one in its first slot for a while.
        if (turn == 30) zv::searchState().recentRepliesB[7] = "Ok.";
        if (turn == 120) zv::searchState().recentRepliesB[0] = "Hm";
        const std::string line = "the " + words[next(words.size())] + " and " + words[next(words.size())];
        const zv::SearchState before = zv::searchState();
        const std::string chosen = search(line);
        std::string switched = line;
        zv::switchPerson(switched);
        const int32_t rank = plainRejection(before.recentReplies, before.recentRepliesB, switched, line,
                                            zv::replyHistory().loadedRawOutLog);
        fallbacks += rank < 0;
        ASSERT_EQ(chosen, zv::candidateAtRank(std::max(rank, 0))) << "turn " << turn << ", line \"" << line << "\"";
    }
    EXPECT_GT(fallbacks, 0);
}
