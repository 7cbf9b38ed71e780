// The Markov rewrite: tokens, the chain table and the walk, with scripted random numbers.
#include <gtest/gtest.h>

#include <deque>

#include "web/markov.h"

namespace {

using zv::web::buildMarkovChain;
using zv::web::kMarkovEndMarker;
using zv::web::markovTokens;
using zv::web::MarkovBox;
using Tokens = std::vector<std::string>;

// Every token list below closes with this marker, even that of an empty source, so the last real
// token still has a successor.
const std::string kEnd(kMarkovEndMarker);

TEST(MarkovTokens, MarksHyphensCaseAndLineBreaks) {
    struct Case {
        const char* source;
        Tokens tokens;
    };
    // The hex cases are split into two literals because C is itself a hex digit: unsplit,
    // "\xC9COLE" would read \xC9C as one escape. Only the pair \r\n becomes a token of its own; a
    // lone \r stays inside its word.
    const Case cases[] = {
        {"Hi. Bye.", {"hi", ".", "bye", ".", kEnd}},
        {"well-known", {"well-known", kEnd}},
        {"a - b", {"a-b", kEnd}},
        // More blanks on the left keep one between the word and the hyphen.
        {"a  - b", {"a", "-b", kEnd}},
        {"Don't STOP!", {"don't", "stop", "!", kEnd}},
        {"one\r\ntwo", {"one", "\r\n", "two", kEnd}},
        {"tab\there", {"tab", "\t", "here", kEnd}},
        {"lone\rbreak", {"lone\rbreak", kEnd}},
        {"(x),y", {"(", "x", ")", ",", "y", kEnd}},
        {"\xC9" "COLE", {"\xE9" "cole", kEnd}},
        {"", {"", kEnd}},
        {"    ", {"", kEnd}},
    };
    for (const Case& c : cases) EXPECT_EQ(markovTokens(c.source), c.tokens) << c.source;
}

TEST(MarkovChainBuild, RowsAreSortedStatesWithTheirSuccessorsInSourceOrder) {
    auto chain = buildMarkovChain("Hi. Bye.", 1);
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->states, (Tokens{".", "bye", "hi"}));
    // The tokens are hi . bye . and the marker. The full stop occurs twice, so its one row holds
    // both followers, bye and then the marker; with one each for bye and hi that makes 4 links.
    EXPECT_EQ(chain->successors, (std::vector<Tokens>{{"bye", kEnd}, {"."}, {"."}}));
    EXPECT_EQ(chain->linkCount(), 4);
    EXPECT_EQ(chain->rowOf("hi"), 2);
    EXPECT_EQ(chain->rowOf("nope"), -1);

    auto single = buildMarkovChain("hello", 0);  // order 0 counts as 1
    ASSERT_TRUE(single);
    EXPECT_EQ(single->states, (Tokens{"hello"}));
    EXPECT_EQ(single->successors, (std::vector<Tokens>{{kEnd}}));
}

TEST(MarkovChainBuild, HigherOrdersNeedEnoughTokensAndJoinMarksWithoutBlanks) {
    // Two words and the marker are too few tokens for order 2; a third word is enough.
    EXPECT_FALSE(buildMarkovChain("a b", 2));
    auto three = buildMarkovChain("a b c", 2);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->states, (Tokens{"a b", "b c"}));
    // At order 2 a successor is also up to two tokens joined by a blank. After "b c" only the
    // marker is left, so it stands alone.
    EXPECT_EQ(three->successors, (std::vector<Tokens>{{"c " + kEnd}, {kEnd}}));

    auto marks = buildMarkovChain("x. y z w", 2);
    ASSERT_TRUE(marks);
    EXPECT_GE(marks->rowOf("x."), 0);
    EXPECT_GE(marks->rowOf(".y"), 0);
    EXPECT_GE(marks->rowOf("y z"), 0);
}

TEST(MarkovChainBuild, TokensHoldingTheSeparatorStayWhole) {
    auto chain = buildMarkovChain("a|b c a|b d", 1);
    ASSERT_TRUE(chain);
    // The row is signed because rowOf answers -1 for an unknown state; the check below must pass
    // before it is used as an index.
    const long long row = chain->rowOf("a|b");
    ASSERT_GE(row, 0);
    EXPECT_EQ(chain->successors[row], (Tokens{"c", "d"}));
}

// Hands out the scripted numbers, then `rest` for ever.
struct ScriptedRandom {
    std::deque<double> values;
    double rest = 0.9;
    double operator()() {
        if (values.empty()) return rest;
        const double v = values.front();
        values.pop_front();
        return v;
    }
};

// Returns the whole box text, the initial part included. The generator comes by value, so each
// call plays its script from the start.
std::string walk(const zv::web::MarkovChain& chain, ScriptedRandom random, bool lineBreaks = false,
                 std::string initial = "") {
    std::string out = initial;
    MarkovBox box{initial, [&](std::string_view t) { out += t; }, [] { return true; }};
    // std::ref makes the walk draw from this one generator instead of a copy.
    zv::web::writeMarkovText(chain, box, std::ref(random), lineBreaks);
    return out;
}

TEST(MarkovWalk, WritesCapitalisedSentencesWithMarkSpacingUntilTheSourceEnds) {
    struct Case {
        const char* source;
        std::deque<double> random;
        bool lineBreaks;
        const char* expected;
    };
    // Every step takes one draw, even from a row with one successor. After a full stop 0.0 picks
    // bye and the resting 0.9 picks the second entry, the marker. Four zeros therefore cover bye,
    // full stop, bye, full stop, and the fifth draw ends the walk. The flag shows in the line
    // break cases: with it, the word after a break is capitalised too.
    const Case cases[] = {
        {"hello", {}, false, "Hello "},
        // Start after the full stop on "bye", then "." and the end: a mark has a blank after it.
        {"Hi. Bye.", {0.0, 0.0}, false, "Bye.  "},
        {"Hi. Bye.", {0.0, 0.0, 0.0, 0.0}, false, "Bye.  Bye.  "},
        // No sentence end: a random start that is never the last row.
        {"alpha beta gamma", {0.99}, false, "Beta gamma "},
        {"one\r\ntwo\r\nthree", {0.0}, false, "Two \r\n three "},
        {"one\r\ntwo\r\nthree", {0.0}, true, "Two \r\n Three "},
        // Upper case only at a sentence's start.
        {"THE end. THE CAT", {0.0}, false, "The cat "},
    };
    for (const Case& c : cases) {
        auto chain = buildMarkovChain(c.source, 1);
        ASSERT_TRUE(chain) << c.source;
        EXPECT_EQ(walk(*chain, {c.random}, c.lineBreaks), c.expected) << c.source;
    }
}

TEST(MarkovWalk, StopsAtTheBoxLimitAndWhenTheWindowAsks) {
    auto chain = buildMarkovChain("Hi. Bye.", 1);
    ASSERT_TRUE(chain);
    // Never drawing the end: the box limit ends the walk.
    const std::string long_ = walk(*chain, {{}, 0.0});
    // The last piece may carry the text past the limit, but the pieces of this chain are only a
    // few characters long.
    EXPECT_GT(long_.size(), zv::web::kMarkovBoxLimit);
    EXPECT_LT(long_.size(), zv::web::kMarkovBoxLimit + 10);
    // A box already past the limit gets nothing.
    const std::string full(zv::web::kMarkovBoxLimit + 1, 'x');
    EXPECT_EQ(walk(*chain, {}, false, full), full);

    int passes = 0;
    std::string out;
    // The third call answers false, so the text breaks off after the second "Bye", without the
    // closing blank that a walk reaching the marker leaves.
    MarkovBox box{"", [&](std::string_view t) { out += t; }, [&] { return ++passes < 3; }};
    ScriptedRandom zeros{{}, 0.0};
    zv::web::writeMarkovText(*chain, box, std::ref(zeros));
    EXPECT_EQ(out, "Bye.  Bye");
}

TEST(MarkovWalk, EndMarkerWhileTheBoxHoldsOnlyBlanksStopsTheWalk) {
    for (const char* source : {"", "   "}) {
        auto chain = buildMarkovChain(source, 1);
        ASSERT_TRUE(chain);
        // The chain's single state is the empty token, so the walk adds just one blank to whatever
        // the box held.
        EXPECT_EQ(walk(*chain, {}), " ") << '"' << source << '"';
        EXPECT_EQ(walk(*chain, {}, false, "  "), "   ");
    }
}

TEST(MarkovWalk, ProperCaseRaisesEachWordsFirstLetterOnly) {
    EXPECT_EQ(zv::web::properCase("hELLO wORLD"), "Hello World");
    EXPECT_EQ(zv::web::properCase("don't\tstop"), "Don't\tStop");
    // Case changes work on single Latin-1 bytes: E9 and C9 are the small and capital forms of one
    // letter.
    EXPECT_EQ(zv::web::properCase("\xE9t\xC9"), "\xC9t\xE9");
}

}  // namespace
