/*
 * Tests of two substring classifiers and of the pair of flags that records their verdict on the
 * latest incoming line. The classifiers are checked against a table of texts, first in turn and
 * then from several threads at once. The flags are shared state: setInMessageFlags overwrites
 * both, and an engine reset turns them off.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core.h"
#include "word_class.h"

namespace {

// The two answers are independent, so a text may be both, either or neither.
struct WordClassCase {
    const char* text;
    bool naughty;
    bool romantic;
};

// Blanks belong to an entry, which decides the close cases: " hug" is found in "give me a hug" but
// not in "thug life", where a "t" stands before it.
TEST(WordClass, EntriesAreCaseSensitiveSubstringsWithTheirOwnBlanks) {
    const WordClassCase cases[] = {
        {"I love you", false, true},
        {"I Love you", false, false},             // capitalised word is not its entry
        {"Please hand me the book", false, true},  // "hand"
        {"The banal answer", false, false},        // " anal" needs the blank before it
        {"an anal joke", true, false},
        {"What a pass.", false, false},
        {"You are an ass .", true, false},          // " ass " with blanks on both sides
        {"You are an ass.", false, false},
        {"a sexy document", true, false},           // inside longer words: "sex", "cum"
        {"a careful plan", false, true},            // "care" inside "careful"
        {"give you a hug", false, true},
        {"give me a hug", false, true},             // " hug"
        {"thug life", false, false},
        {"", false, false},
        {"kiss my dildo", true, true},
    };
    for (const WordClassCase& c : cases) {
        EXPECT_EQ(zv::isNaughty(c.text), c.naughty) << c.text;
        EXPECT_EQ(zv::isRomantic(c.text), c.romantic) << c.text;
    }
}

TEST(WordClass, InMessageFlagsFollowTheLastLineAndResetToOff) {
    zv::resetEngineForTests();
    EXPECT_FALSE(zv::wordClassFlags().inMessageNaughty);
    EXPECT_FALSE(zv::wordClassFlags().inMessageRomantic);
    zv::setInMessageFlags("a horny kiss");
    EXPECT_TRUE(zv::wordClassFlags().inMessageNaughty);
    EXPECT_TRUE(zv::wordClassFlags().inMessageRomantic);
    zv::setInMessageFlags("the weather");
    EXPECT_FALSE(zv::wordClassFlags().inMessageNaughty);
    EXPECT_FALSE(zv::wordClassFlags().inMessageRomantic);
    // Turns the flag on again first, so that the check after the reset cannot pass merely because
    // it was already off.
    zv::setInMessageFlags("sex");
    zv::resetEngineForTests();
    EXPECT_FALSE(zv::wordClassFlags().inMessageNaughty);
}

TEST(WordClass, TestsGiveTheSameAnswersOnManyThreadsAtOnce) {
    // The statement search may classify statements on several threads.
    const WordClassCase cases[] = {
        {"I love you", false, true}, {"an anal joke", true, false}, {"the weather", false, false},
        {"kiss my dildo", true, true}, {"a careful plan", false, true}, {"You are an ass .", true, false},
    };
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop changes it while the threads run. The other
        // captures are references, which stay valid since every thread is joined before the test
        // ends.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 2000; ++round) {
                // Adding t makes the threads start at different texts, so unlike texts are
                // classified side by side.
                const WordClassCase& c = cases[static_cast<std::size_t>(t + round) % std::size(cases)];
                // Mismatches are only counted here and judged once after the join.
                if (zv::isNaughty(c.text) != c.naughty || zv::isRomantic(c.text) != c.romantic) ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
