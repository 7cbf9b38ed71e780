/*
 * Checks how weighted word pairs are gathered and scored. A collector makes a row for each
 * non-trivial word of a line and fills it from a pair text whose lines read "keyword-partner
 * number". The scorer then adds up the weights of the partners that stand as whole words in a
 * statement, multiplied by a factor that shrinks as a text grows longer. The collector tests
 * compare whole rows, and the scorer test compares with a plain calculation written here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core.h"
#include "personality_files.h"
#include "reply_test_support.h"
#include "weighted_words.h"
#include "word_weights.h"
#include "zv/text.h"

namespace {

// A small copy of a collected partner with a default comparison, so that expected rows can be
// written as lists and compared whole, order included.
struct Partner {
    std::string word;
    int32_t weight;
    bool operator==(const Partner&) const = default;
};

std::vector<Partner> partnersOf(const zv::WeightedWordRow& row) {
    std::vector<Partner> out;
    for (const auto& p : row.partners) out.push_back({p.word, p.weight});
    return out;
}

// GoogleTest finds this by argument lookup, so it must stay in the same namespace as Partner.
// Failed comparisons then show "bone=12" rather than raw bytes.
void PrintTo(const Partner& p, std::ostream* os) { *os << p.word << "=" << p.weight; }

class WeightedWords : public ::testing::Test {
protected:
    void SetUp() override { zv::resetEngineForTests(); }
    static zv::WeightedWordRows collect(std::string_view line, std::string_view pairText) {
        zv::WeightedWordRows rows;
        zv::collectWeightedWords(line, pairText, false, rows);
        return rows;
    }
};

TEST_F(WeightedWords, PartnersAreCollectedWithTheirNumbers) {
    const auto rows = collect("The dog", "\r\ndog-bone 12\r\nhotdog-bun 1\r\ndog-cat 3\r\nDog-toy 2\r\ndog-egg 007\r\n");
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0].keyword, "the");
    EXPECT_EQ(rows.rows[0].count(), 1);
    EXPECT_EQ(rows.rows[1].keyword, "dog");
    // "hotdog-bun" is left out because the keyword must begin its line, and "Dog-toy" because the
    // pair text is matched with its case. The number 007 is read as 7.
    EXPECT_EQ(partnersOf(rows.rows[1]), (std::vector<Partner>{{"bone", 12}, {"cat", 3}, {"egg", 7}}));
    // The count is one more than the number of partners: three give 4, and the row of "the"
    // without any gives 1.
    EXPECT_EQ(rows.rows[1].count(), 4);
}

TEST_F(WeightedWords, OddLinesAndNumbers) {
    struct Case {
        const char* pairText;
        std::vector<Partner> partners;
    };
    // A pair is found by the line end before it, so most texts start with an "x" line. The value
    // 70000 wraps to 70000 - 65536 = 4464, and a weight that is not a number becomes 0.
    const Case cases[] = {
        {"i-a 5\r\ni-b 6", {{"b", 6}}},  // the first line has no line end before it
        {"x\r\ni-a 5", {{"a", 5}}},      // a one-letter partner
        {"x\r\ni-a many\r\n", {{"a", 0}}},
        {"x\r\ni-a 70000", {{"a", 4464}}},  // a 16-bit number
        {"x\r\ni-a -3\r\n", {{"a", -3}}},
        {"x\r\ni-a\r\ni-b 2\r\n", {{"a", 0}, {"b", 2}}},  // no blank: nothing from the next line
        {"x\r\ni-\r\ni-b 2", {{"", 0}, {"b", 2}}},
        {"x\r\ni-a b 4", {{"a", 0}}},  // the weight is read from "b 4"
    };
    for (const Case& c : cases) {
        const auto rows = collect("i", c.pairText);
        ASSERT_EQ(rows.rows.size(), 1u) << c.pairText;
        EXPECT_EQ(partnersOf(rows.rows[0]), c.partners) << zv::lowerCase(c.pairText);
    }
}

TEST_F(WeightedWords, ARowKeepsAtMost798Partners) {
    std::string pairText = "x";
    // There are 900 partners, more than a row holds. The first 798 are kept, w0 to w797, and the
    // rest are dropped.
    for (int i = 0; i < 900; ++i) pairText += "\r\ndog-w" + std::to_string(i) + " 1";
    pairText += "\r\ncat-mouse 2";
    const auto rows = collect("dog cat", pairText);
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0].partners.size(), zv::kMaxPartnersPerRow);
    EXPECT_EQ(rows.rows[0].partners.back().word, "w797");
    // The pair for "cat" stands behind all the dropped ones, so a full row must not end the
    // collecting for later keywords.
    EXPECT_EQ(partnersOf(rows.rows[1]), (std::vector<Partner>{{"mouse", 2}}));
}

TEST_F(WeightedWords, EmptyTextsAndTrivialLines) {
    zv::WeightedWordRows rows;
    rows.rows.push_back({"kept", {}});
    zv::collectWeightedWords("dog", "", false, rows);
    ASSERT_EQ(rows.rows.size(), 1u) << "an empty pair text leaves the rows as they were";

    zv::setTrivialWords(1, "the\r\n");
    zv::setTrivialWords(2, "is\r\n");
    // The pair text is not empty this time, so the old row is cleared even though the line has
    // only trivial words and punctuation and yields no new one.
    zv::collectWeightedWords("the is . ? ! - \" ,", "\r\nthe-x 1", false, rows);
    EXPECT_TRUE(rows.rows.empty());
}

TEST_F(WeightedWords, KeywordRowsStopAt198) {
    std::string line;
    // All 250 words are different, so the limit of 198 rows is what stops them and not a merging
    // of duplicates.
    for (int i = 0; i < 250; ++i) line += " w" + std::to_string(i);
    EXPECT_EQ(collect(line, "\r\nw1-x 1").rows.size(), 198u);
}

TEST_F(WeightedWords, EachCollectorReadsItsOwnText) {
    // Both texts use the keyword "dog" with a different partner, so a collector reading the wrong
    // text would return the other's pair.
    zv::loadWW3("\r\ndog-bone 2");
    zv::dataTexts().wordWeights = "\r\ndog-cat 5\r\n";
    zv::WeightedWordRows pairRows;
    zv::WeightedWordRows tableRows;
    zv::collectWW3Words("dog", pairRows);
    zv::collectDT3Words("dog", tableRows);
    ASSERT_EQ(pairRows.rows.size(), 1u);
    ASSERT_EQ(tableRows.rows.size(), 1u);
    EXPECT_EQ(partnersOf(pairRows.rows[0]), (std::vector<Partner>{{"bone", 2}}));
    EXPECT_EQ(partnersOf(tableRows.rows[0]), (std::vector<Partner>{{"cat", 5}}));
}

TEST(WordPairFactor, DividesByWholeUnitsOf25000CharactersAndAtLeastOne) {
    struct Case {
        int16_t multiplier;
        std::size_t length;
        int32_t factor;
    };
    // Whole units are counted by integer division, and fewer than one counts as one. So 75000 is 3
    // units and 10 / 3 gives 3, while -7 / 2 is cut towards zero to -3. With 40 units a multiplier
    // of 5 falls to 0.
    const Case cases[] = {
        {10, 0, 10}, {10, 24999, 10}, {10, 25000, 10}, {10, 50000, 5},
        {10, 75000, 3}, {-7, 50000, -3}, {0, 100000, 0}, {5, 1000000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zv::wordPairFactor(c.multiplier, c.length), c.factor) << c.multiplier << " " << c.length;
    }
}

// Computes the expected score the slow way, testing partners one after another against the
// statement. It must stay independent of the scorer, or both could share a mistake.
int64_t referenceTerm(const zv::WeightedWordRows& rows, std::string_view trivial, int32_t factor,
                      const std::string& statement) {
    // The blanks at both ends let the first and last word be matched as whole words like the
    // others.
    const std::string p = zv::lowerCase(" " + statement + " ");
    int64_t sum = 0;
    for (const auto& row : rows.rows) {
        for (const auto& partner : row.partners) {
            if (replytest::standsAsWord(p, partner.word, true) && !replytest::isListedLine(trivial, partner.word)) {
                // The factor is widened before the multiplication, so the product is formed in 64
                // bits.
                sum += static_cast<int64_t>(factor) * partner.weight;
            }
        }
    }
    return sum;
}

TEST(WeightedWordScorer, SumsTheWeightsOfNonTrivialPartnersStandingAsWholeWords) {
    zv::WeightedWordRows rows;
    // The row holds the awkward cases: "bone" twice, an empty partner, and "at", which also occurs
    // inside "cat" and "that".
    rows.rows.push_back({"dog", {{"bone", 12}, {"cat", 3}, {"at", 50}, {"", 9}, {"bone", 1}}});
    rows.rows.push_back({"cat", {{"mouse", -2}, {"fish", 0}, {"cat", 4}}});
    const std::string trivial = "that\r\n";
    zv::WeightedWordScorer scorer(rows, trivial, 3);
    const std::string statements[] = {
        "A bone for the cat", "BONE", "concatenate", "mouse and cat", "fish", "", "at that", "bonecat",
    };
    for (const std::string& s : statements) {
        // The scorer is given the statement in lower case with a blank at each end, the same form
        // the reference builds for itself.
        EXPECT_EQ(scorer.score(zv::lowerCase(" " + s + " ")), referenceTerm(rows, trivial, 3, s)) << s;
    }
    // A partner counts once for each entry: "bone" adds 12 and 1, and "cat" adds 3 and 4 from its
    // two rows. That makes 20, times the factor 3, so 60. The 50 of "at" and the 9 of the empty
    // partner add nothing.
    EXPECT_EQ(scorer.score(" a bone for the cat "), 3 * (12 + 1 + 3 + 4));
}

}  // namespace
