/*
 * Checks how word pairs are learnt from a line and its reply, how they are read back, and how word
 * lists, scrambled text and semicolon pieces come out. Learnt pairs live as one text in the
 * engine's shared state, each record a line end, the pair and its count, so the tests compare or
 * seed that text directly. The two fixtures reset the engine before each test, since pairs,
 * trivial words and switches would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core.h"
#include "engine_values.h"
#include "personality_files.h"
#include "related_words.h"
#include "weighted_words.h"
#include "word_weights.h"
#include "zvcore.h"

namespace {

// Hands out a reference into the engine's state, so a test can seed or clear the learnt pairs as
// well as read them.
std::string& pairs() { return zv::wordWeights().ww3String; }

class WordPairs : public ::testing::Test {
protected:
    void SetUp() override { zv::resetEngineForTests(); }
};

TEST_F(WordPairs, ShortWordsOfLineAndReplyArePairedBothWays) {
    zv::learnWordPairs("ok", "no");
    EXPECT_EQ(pairs(), "\r\nok-no 1\r\nno-ok 1");
    zv::learnWordPairs("ok", "no");
    EXPECT_EQ(pairs(), "\r\nok-no 2\r\nno-ok 2");
    // The pair found on the last line (no line end after it) counts up as well.
    zv::learnWordPairs("no", "ok");
    EXPECT_EQ(pairs(), "\r\nok-no 3\r\nno-ok 3");
}

TEST_F(WordPairs, WalksStopAtTheFirstLongWord) {
    struct Case {
        const char* line;
        const char* reply;
        const char* learnt;
    };
    // In "ok yes go" the walk pairs "ok", ends at the three-letter "yes" and never reaches "go"; a
    // reply that starts with "yes" leaves nothing to pair.
    const Case cases[] = {
        {"hello there", "no", ""},
        {"ok so", "no hi", "\r\nok-no 1\r\nno-ok 1\r\nok-hi 1\r\nhi-ok 1\r\nso-no 1\r\nno-so 1\r\nso-hi 1\r\nhi-so 1"},
        {"ok yes go", "no", "\r\nok-no 1\r\nno-ok 1"},
        {"ok", "yes no", ""},
        {"ok ok", "ok", ""},  // a word is not paired with itself
        {"", "no", ""},
        {"ok", "", ""},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole table, so each case has to drop the pairs of the one
        // before.
        pairs().clear();
        zv::learnWordPairs(c.line, c.reply);
        EXPECT_EQ(pairs(), c.learnt) << c.line << " / " << c.reply;
    }
}

TEST_F(WordPairs, TrivialWordsAreNeverPaired) {
    zv::setTrivialWords(3, "ok\r\n");
    zv::learnWordPairs("ok no", "hi");
    EXPECT_EQ(pairs(), "\r\nno-hi 1\r\nhi-no 1");
    pairs().clear();
    // "took" ends in "ok", so a plain search for "ok" and a line end would match here by mistake.
    zv::setTrivialWords(3, "took\r\n");
    zv::learnWordPairs("ok no", "hi");
    EXPECT_EQ(pairs(), "\r\nok-hi 1\r\nhi-ok 1\r\nno-hi 1\r\nhi-no 1") << "\"ok\" only stands inside a trivial word";
    pairs().clear();
    zv::setTrivialWords(1, "hi\r\n");
    zv::learnWordPairs("no", "hi");
    EXPECT_EQ(pairs(), "");
}

TEST_F(WordPairs, OnlyWholeCountsAreRaised) {
    pairs() = "\r\nok-no 1\r\nno-ok 12\r\nok-no 1x";
    zv::learnWordPairs("ok", "no");
    EXPECT_EQ(pairs(), "\r\nok-no 2\r\nno-ok 12\r\nok-no 1x");
    // A pair that stands twice has both records raised by the one call, from 5 to 6.
    pairs() = "\r\nok-no 5\r\nno-ok 5\r\nok-no 5";
    zv::learnWordPairs("ok", "no");
    EXPECT_EQ(pairs(), "\r\nok-no 6\r\nno-ok 6\r\nok-no 6");
}

TEST_F(WordPairs, LearntPairsAreReadByTheWeightedCollector) {
    zv::learnWordPairs("ok", "no");
    zv::learnWordPairs("ok", "no");
    zv::learnWordPairs("ok", "hi");
    zv::WeightedWordRows rows;
    zv::collectWW3Words("ok", rows);
    ASSERT_EQ(rows.rows.size(), 1u);
    ASSERT_EQ(rows.rows[0].partners.size(), 2u);
    EXPECT_EQ(rows.rows[0].partners[0].word, "no");
    EXPECT_EQ(rows.rows[0].partners[0].weight, 2);
    EXPECT_EQ(rows.rows[0].partners[1].word, "hi");
    EXPECT_EQ(rows.rows[0].partners[1].weight, 1);
}

TEST(Scrambling, UnscrambleUndoesScrambleForEveryCharacter) {
    std::string all;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end.
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(zv::unscrambleText(zv::scrambleText(all)), all);
    EXPECT_EQ(zv::scrambleText("0123-.,#"), "0123-.,#") << "digits and marks pass unchanged";
    EXPECT_EQ(zv::scrambleText("").size(), 0u);
}

class WordLists : public ::testing::Test {
protected:
    void SetUp() override { zv::resetEngineForTests(); }
};

TEST_F(WordLists, PairListNamesPartnersWithAWeightAboveZero) {
    LoadWW3("\r\ndog-bone 12\r\ndog-cat 0\r\ndog-toy x\r\ncat-fish 3\r\n");
    GetWW3WordList1("Dog and cat");
    EXPECT_EQ(GetWW3ListLength(), 12);
    // "bone" and "fish" with a line end each make 6 + 6 = 12; the closing zero is not in that
    // length, hence one more. The '#' fill makes a missing zero show up in the comparison.
    std::vector<char> buffer(static_cast<std::size_t>(GetWW3ListLength()) + 1, '#');
    GetWW3WordList2(buffer.data());
    EXPECT_STREQ(buffer.data(), "bone\r\nfish\r\n");
    GetWW3WordList1("nothing here");
    EXPECT_EQ(GetWW3ListLength(), 0);
}

TEST_F(WordLists, RelatedListTakesThePersonalityTableOnlyWithWordWeightsOn) {
    zv::relatedWords().text = "%cat{|pet|\r\n";
    zv::dataTexts().personalityWordWeights = "%cat{|lion|\r\n";
    GetWWWordList1("cats");
    std::vector<char> buffer(static_cast<std::size_t>(GetWWListLength()) + 1);
    GetWWWordList2(buffer.data());
    EXPECT_STREQ(buffer.data(), "cat\r\npet\r\n");
    WordWeightsEnable();
    // The list is gathered by this call, so it is made again after the switch.
    GetWWWordList1("cats");
    buffer.assign(static_cast<std::size_t>(GetWWListLength()) + 1, 0);
    GetWWWordList2(buffer.data());
    EXPECT_STREQ(buffer.data(), "cat\r\npet\r\nlion\r\n");
}

TEST_F(WordLists, PairTextExportsCopyWhatWasLoaded) {
    LoadWW3(nullptr);
    EXPECT_EQ(GetWW3Length(), 0);
    LoadWW3("\r\nab-cd 3");
    EXPECT_EQ(GetWW3Length(), 9);
    char buffer[16];
    GetWW3(buffer);
    EXPECT_STREQ(buffer, "\r\nab-cd 3");
}

TEST(SemicolonPieces, TextAfterTheLastSemicolonCountsWhenNotEmpty) {
    using Pieces = std::vector<std::string>;
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(zv::splitAtSemicolons("a;;b"), (Pieces{"a", "", "b"}));
    EXPECT_EQ(zv::splitAtSemicolons("a;"), (Pieces{"a"}));
    EXPECT_EQ(zv::splitAtSemicolons(""), Pieces{});
}

}  // namespace
