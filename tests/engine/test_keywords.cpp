/*
 * Checks how a line of talk becomes a keyword table and how statements are scored against it. The
 * extraction splits a line into rows: the keyword stands in cell 0, stem forms may follow, and
 * words from matching "%key{|word|word|" records come after them. The helpers copy the used part
 * of a table into plain vectors, so one comparison covers row order, cell order and counts. The
 * fixture's tests work on tables and word lists the engine owns, so lists and records are set
 * before a line is extracted. The last tests compare the scorer with a slow reference built from
 * text patterns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core.h"
#include "debug_trace.h"
#include "keyword_table.h"
#include "personality_files.h"
#include "related_words.h"
#include "reply_test_support.h"
#include "zv/letters.h"
#include "zv/text.h"

namespace {

using Row = std::vector<std::string>;

// Reads only as many cells as the row's count gives, so leftovers behind the count do not show,
// while an empty cell inside the count does.
Row rowOf(const zv::KeywordTable& table, std::size_t r) {
    Row cells;
    for (int32_t c = 0; c < table.count(r); ++c) cells.push_back(table.cell(r, static_cast<std::size_t>(c)));
    return cells;
}

// Takes the rows before the end mark, not every row the table has room for.
std::vector<Row> rowsOf(const zv::KeywordTable& table) {
    std::vector<Row> rows;
    for (std::size_t r = 0; r < table.keywordRowCount(); ++r) rows.push_back(rowOf(table, r));
    return rows;
}

// Joins numbered words with single blanks: words("w", 3) gives "w0 w1 w2", and a count of 0 gives
// an empty text.
std::string words(const char* prefix, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += (i ? " " : "") + std::string(prefix) + std::to_string(i);
    return text;
}

// Builds one complete record with its line end. Several words must come with the bars already
// between them: record("b", "x|y") gives "%b{|x|y|" and the line end.
std::string record(const std::string& key, const std::string& barredWords) {
    return "%" + key + "{|" + barredWords + "|\r\n";
}

class Keywords : public ::testing::Test {
protected:
    void SetUp() override { zv::resetEngineForTests(); }
    static void related(std::string text) { zv::relatedWords().text = std::move(text); }
    // A call with one list also overwrites list two, so a second list set earlier in the same test
    // does not linger.
    static void trivials(std::string list1, std::string list2 = "") {
        zv::setTrivialWords(1, list1);
        zv::setTrivialWords(2, list2);
    }
    // Returns copies, so the result stays as it was when a later call fills the engine's table
    // again.
    static std::vector<Row> match(std::string_view line) {
        zv::extractMatchWords(line);
        return rowsOf(zv::matchWords());
    }
};

TEST_F(Keywords, TrivialFirstWordIsLowerCasedAndDropped) {
    trivials("the\r\n");
    related("%x{|y|\r\n");
    EXPECT_EQ(match("The dog's bone"), (std::vector<Row>{{"dog's", "dog"}, {"bone"}}));
    // The end mark follows the last keyword row.
    EXPECT_EQ(zv::matchWords().cell(2, 0), "");
}

TEST_F(Keywords, TrivialTestLooksForTheWordAsAWholeLineOfListsOneAndTwo) {
    related("%x{|y|\r\n");
    trivials("that\r\n", "all\r\nof");  // "of" has no line end: not found
    EXPECT_EQ(match("look at all of it"), (std::vector<Row>{{"look"}, {"at"}, {"of"}, {"it"}}))
        << "\"at\" only ends the trivial \"that\"";
    // "old" ends "told" and "is" ends "this", so each list must be tested at the start of its
    // lines as well as at their ends.
    trivials("told\r\n", "this\r\n");
    EXPECT_EQ(match("how old is this"), (std::vector<Row>{{"how"}, {"old"}, {"is"}}));
    trivials("you\r\n");
    EXPECT_EQ(match("You and you"), (std::vector<Row>{{"you"}, {"and"}}))
        << "a first word \"You\" keeps its capital for the test; its keyword is lower case";
}

TEST_F(Keywords, StemFormsFollowTheirPatternsInOrder) {
    // The record fits none of the lines below. It is there because an empty table gives no stem
    // forms at all, as EmptyLineOrEmptyTableGiveBareRows shows.
    related("%zzz{|q|\r\n");
    // A doubled consonant goes with its ending: "running" loses "ning" and "bigger" loses "ger".
    // "happiest" fits two patterns and gets both forms, "hap" before "happi", and the comparison
    // holds that order. "is" ends in "s" too but gets no stem.
    const std::pair<const char*, Row> cases[] = {
        {"running", {"running", "run"}},
        {"happiest", {"happiest", "hap", "happi"}},
        {"cats", {"cats", "cat"}},
        {"dog's", {"dog's", "dog"}},
        {"played", {"played", "play"}},
        {"happy", {"happy", "hap"}},
        {"bigger", {"bigger", "big"}},
        {"glass", {"glass", "glas"}},
        {"is", {"is"}},
        {"Walking", {"walking", "walk"}},  // the first word is lower-cased before the patterns
    };
    for (const auto& [line, row] : cases) {
        EXPECT_EQ(match(line), std::vector<Row>{row}) << line;
    }
}

TEST_F(Keywords, RelatedWordsComeFromEveryRecordOfTheKeywordInTextOrder) {
    // The two records of "cat" stand around that of "dog", so the search must go on after its
    // first hit. The apostrophes drop out of 'don't', and the nothing between the last two bars
    // becomes an empty cell that still counts.
    related("%cat{|pet|\r\n%dog{|bone|\r\n%cat{|mouse|'don't'||\r\n");
    EXPECT_EQ(match("cat dog"), (std::vector<Row>{{"cat", "pet", "mouse", "dont", ""}, {"dog", "bone"}}));
}

TEST_F(Keywords, AKeywordWithoutRecordTakesEachRecordOfItsFirstStemOnce) {
    // No record has the key "walking", so the stem in cell 1 is looked up instead, and the record
    // of "x" between its two records is passed over.
    related("%walk{|stroll|\r\n%x{|y|\r\n%walk{|hike|\r\n");
    EXPECT_EQ(match("walking"), (std::vector<Row>{{"walking", "walk", "stroll", "hike"}}));
}

TEST_F(Keywords, UnreadableRecordsEndTheRowInsteadOfRepeatingIt) {
    const char* texts[] = {
        "%walk{\r\n%walk{",              // records without words, the last without its line end
        "%walk{|a|%walk{|b|",            // two records on one line that never ends
        "%walk{|a|\r\n%walk{|b|",        // the second record has no line end: not read
    };
    const std::vector<Row> expected[] = {
        {{"walking", "walk"}},
        {{"walking", "walk"}},
        {{"walking", "walk", "a"}},
    };
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        related(texts[i]);
        EXPECT_EQ(match("walking"), expected[i]) << i;
    }
}

TEST_F(Keywords, MultiWordTermsOfTheTableStayTogether) {
    related("%'ice cream'{|dessert|\r\n");
    // Its own record is not found: the record's key carries apostrophes.
    EXPECT_EQ(match("I like ice cream a lot"),
              (std::vector<Row>{{"i"}, {"like"}, {"ice cream"}, {"a"}, {"lot"}}));
    // At the very end of the line the term is not a whole word for the pattern.
    EXPECT_EQ(match("I like ice cream"), (std::vector<Row>{{"i"}, {"like"}, {"ice"}, {"cream"}}));
    // Terms are held together by a hyphen while the line is split, and the hyphen reads as a blank
    // in the finished row. A hyphen the user typed therefore ends up the same way.
    EXPECT_EQ(match("a well-known fact"), (std::vector<Row>{{"a"}, {"well known"}, {"fact"}}));
}

TEST_F(Keywords, JoiningNeedsTheTermAsAWholeWord) {
    // The last record has an opening apostrophe but no closing one, so it yields no term to join.
    const std::string table = "%'ice cream'{|dessert|\r\n%'a b'{|c|\r\n%'x[y'{|z|\r\n%'{|q|\r\n";
    const std::pair<const char*, const char*> cases[] = {
        {"I like ice cream a lot", "I like ice-cream a lot"},
        {"I like ice cream", "I like ice cream"},
        {"dice cream here", "dice cream here"},
        {"a b a b c", "a-b a-b c"},
        {"x[y and x[y z", "x[y and x[y z"},  // an unclosed "[" in a term matches nothing
        {"", ""},
    };
    for (const auto& [line, joined] : cases) {
        EXPECT_EQ(zv::joinMultiWordTerms(line, table), joined) << line;
    }
    EXPECT_EQ(zv::joinMultiWordTerms(" a b c ", ""), " a b c ") << "no table: the line as it is";
}

TEST_F(Keywords, TermsFarIntoALargeTableAreJoinedToo) {
    // The filler passes 70000 characters, more than a 16-bit position can count, before the sought
    // term is added. The table's size serves as the number in each key, so no two keys are alike.
    std::string table;
    while (table.size() < 70000) table += record("filler" + std::to_string(table.size()), "x");
    table += "%'hot dog'{|food|\r\n";
    EXPECT_EQ(zv::joinMultiWordTerms("a hot dog now", table), "a hot-dog now");
}

TEST_F(Keywords, KeywordRowsStopAt198) {
    related("");
    // Of w0 to w249 the rows 0 to 197 are kept, and row 198 reads as the end mark.
    EXPECT_EQ(match(words("w", 250)).size(), 198u);
    EXPECT_EQ(zv::matchWords().cell(197, 0), "w197");
    EXPECT_EQ(zv::matchWords().cell(198, 0), "");
    // A new fill writes its own end mark; the rows behind it are not read.
    EXPECT_EQ(match("one two"), (std::vector<Row>{{"one"}, {"two"}}));
}

TEST_F(Keywords, ARecordLongerThanTheRowIsCutWithOneTrace) {
    std::string barred = words("a", 250);
    std::replace(barred.begin(), barred.end(), ' ', '|');
    related(record("dogs", barred));
    std::vector<std::string> traces;
    zv::setTraceSinkForTests([&traces](std::string_view file, int, std::string_view text) {
        traces.push_back(std::string(file) + ":" + std::string(text));
    });
    const auto rows = match("dogs");
    ASSERT_EQ(rows.size(), 1u);
    // "dogs" and its stem "dog" take two of the 200 cells, which leaves room for 198 of the 250
    // words. The 52 left over cause a single trace, not one each.
    EXPECT_EQ(rows[0].size(), 200u);
    EXPECT_EQ(rows[0][1], "dog");
    EXPECT_EQ(rows[0][2], "a0");
    EXPECT_EQ(traces, std::vector<std::string>{"getmatchwordsmod:\nMATCHWORDS OVERFLOW!!"});

    zv::extractLogicWords("dogs");
    const Row logic = rowOf(zv::keywordTables().logicWordsA, 0);
    // The logic row holds the keyword and 40 related words, so its cut comes much earlier than in
    // the match table.
    EXPECT_EQ(logic.size(), 41u);
    EXPECT_EQ(logic[1], "a0") << "the logic tables take no stem forms";
    EXPECT_EQ(traces.back(), "getmatchwordlogic:\nMATCHWORDS OVERFLOW!!");
    EXPECT_EQ(traces.size(), 2u);
    zv::setTraceSinkForTests(nullptr);
}

TEST_F(Keywords, AFullRowDoesNotHideTheNextKeywordsEarlierRecords) {
    std::string barred = words("a", 250);
    std::replace(barred.begin(), barred.end(), ' ', '|');
    // The record of "b" stands before the long one that fills the row of "a". Were the search for
    // "b" to go on from where the row of "a" stopped, "x" would be missed.
    related(record("b", "x") + record("a", barred) + record("a", "more"));
    const auto rows = match("a b");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].size(), 200u);
    EXPECT_EQ(rows[1], (Row{"b", "x"}));
}

TEST_F(Keywords, EmptyLineOrEmptyTableGiveBareRows) {
    related("%dog{|cat|\r\n");
    EXPECT_TRUE(match("").empty());
    // The count of row 0 is 1 although there is no keyword, so a count alone does not show that a
    // row is in use.
    EXPECT_EQ(zv::matchWords().count(0), 1);
    related("");
    EXPECT_EQ(match("dogs run"), (std::vector<Row>{{"dogs"}, {"run"}})) << "no stem forms either";
}

TEST_F(Keywords, LogicTablesReadTheirOwnSources) {
    related("%cats{|animals|\r\n");
    // The same key stands in both sources with different words, so each table shows which source
    // it was filled from.
    zv::dataTexts().personalityWordWeights = "%cats{|dogs|\r\n";
    zv::extractLogicWords("what cats?");
    zv::extractLogicWordsDT3("what cats?");
    EXPECT_EQ(rowsOf(zv::keywordTables().logicWordsA), (std::vector<Row>{{"what"}, {"cats", "animals"}}));
    EXPECT_EQ(rowsOf(zv::keywordTables().logicWordsB), (std::vector<Row>{{"what"}, {"cats", "dogs"}}));
    EXPECT_EQ(zv::keywordTables().relatedWordsWork, "%cats{|dogs|\r\n");
}

TEST_F(Keywords, CallersTableUsesTheContentSplitterAndTheGivenSource) {
    trivials("the\r\n");
    zv::KeywordTable table(200, 9000);
    zv::extractMatchWordsInto("the old cat he saw", "%cat{|pet|\r\n", table);
    // "he" only stands inside the trivial "the", so the content splitter keeps it.
    EXPECT_EQ(rowsOf(table), (std::vector<Row>{{"old"}, {"cat", "pet"}, {"he"}, {"saw"}}));
    // The splitter's test is case-sensitive: "The" stays and is lower-cased as the first word.
    zv::extractMatchWordsInto("The cat", "", table);
    // The table still held four rows from the call before; the new fill must leave two, with
    // nothing of "he" or "saw" behind them.
    EXPECT_EQ(rowsOf(table), (std::vector<Row>{{"the"}, {"cat"}}));
    EXPECT_EQ(rowsOf(zv::matchWords()), std::vector<Row>{}) << "the engine's table is untouched";
}

TEST_F(Keywords, ASmallCallersTableTakesWhatFitsAndNoMore) {
    // Three rows of four cells: "fish" finds no row, and of the five related words of "cat" only
    // "a" and "b" fit after the keyword and its stem.
    zv::KeywordTable table(3, 4);
    zv::extractMatchWordsInto("cats dogs birds fish", "%cat{|a|b|c|d|e|\r\n", table);
    EXPECT_EQ(table.rowCount(), 3u);
    EXPECT_EQ(rowOf(table, 0), (Row{"cats", "cat", "a", "b"}));
    EXPECT_EQ(rowOf(table, 1), (Row{"dogs", "dog"}));
    EXPECT_EQ(rowOf(table, 2), (Row{"birds", "bird"}));
    EXPECT_EQ(table.cell(3, 0), "") << "reading outside the table gives the empty text";
    EXPECT_EQ(table.count(7), 0);
}

TEST(KeywordSteps, ReplaceAllStableAlwaysEnds) {
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        const char* result;
    };
    // Replacing repeats until nothing is left to find: "aaa" becomes "aa" and then "a", and "aab"
    // becomes "aba" and then "baa". Where the replacement contains the sought text, one pass must
    // do, or "abab" would grow without end.
    const Case cases[] = {
        {"a-b-c", "-", " ", "a b c"},
        {"aaa", "aa", "a", "a"},
        {"ab", "b", "b", "ab"},
        {"ab", "", "x", "ab"},
        {"abab", "ab", "xab", "xabxab"},  // the replacement holds the sought text
        {"aab", "ab", "ba", "baa"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        zv::replaceAllStable(text, c.find, c.replacement);
        EXPECT_EQ(text, c.result) << c.text;
    }
    std::string growing = "aabb";
    // "bbaa" does not contain "ab", yet each pass forms new ones at the seams: "aabb" becomes
    // "abbaab", which holds two. Only the size is checked, not the text.
    zv::replaceAllStable(growing, "ab", "bbaa");  // would rewrite forever without its bound
    EXPECT_LT(growing.size(), 100u);
}

// The keyword terms of the score, worked out the plain way for every statement.
double referenceScore(const zv::KeywordTable& table, std::string_view trivial, double related,
                      const std::string& t) {
    // The blanks give a word at either end of the statement a neighbour. The patterns below run on
    // the statement without them, so a bare "pet" cannot earn the 100 for a whole word.
    const std::string p = zv::lowerCase(" " + t + " ");
    double sum = 0;
    for (std::size_t r = 0; r < table.keywordRowCount(); ++r) {
        // Scoring starts at the third cell: the keyword and whatever stands in cell 1, a stem or
        // the first related word, bring nothing.
        for (int32_t c = 2; c < table.count(r); ++c) {
            const std::string& w = table.cell(r, static_cast<std::size_t>(c));
            if (!replytest::standsAsWord(p, w, false)) continue;  // only where it begins a word
            if (!replytest::isListedLine(trivial, w)) sum += related;
            const std::string noLetter = "[!" + std::string(zv::kLetterMembers) + "]";
            if (zv::isLike(t, "*" + noLetter + w + noLetter + "*")) sum += 100;
            if (zv::isLike(t, "*" + noLetter + w + "*")) sum += 2.0 * static_cast<double>(w.size());
        }
    }
    return sum;
}

TEST_F(Keywords, ScorerGivesTheSameTermsAsThePatterns) {
    trivials("a\r\n");
    // "pet" is listed twice because its first place, cell 1, does not score. The words with "?",
    // "[", "*" and "#" go into the patterns unescaped, and the row of "bird" ends in an empty
    // word.
    related("%cat{|pet|kitten|c?t|[x|a*|#1|pet|\r\n%dog{|x|bone|bones|\r\n%bird{|wing||\r\n");
    const auto& table = zv::matchWords();
    zv::extractMatchWords("cat dog bird");
    const std::string statements[] = {
        "My cat is a pet.", "pet", "A kitten!", "cut the cat", "cot", "[x marks", "#1 fan",
        "x a* b", "Bones and bone", "bonesbone", "Pet", "wings", "", "\xE9pet\xE9", "the pets",
        "I have 11 cats", "catdog", " pet ", "pet pet pet",
    };
    zv::KeywordScorer scorer(table, "a\r\npets\r\n", 3);
    for (const std::string& t : statements) {
        const std::string lowered = zv::lowerCase(" " + t + " ");
        EXPECT_DOUBLE_EQ(scorer.score(t, lowered), referenceScore(table, "a\r\npets\r\n", 3, t)) << t;
    }
    // "pet" alone brings 3 for a word not in the trivial list, 100 for standing whole and 2 for
    // each of its three letters, 109 together.
    EXPECT_GT(referenceScore(table, "", 3, "My cat is a pet."), 100) << "the cases do score";

    // Many short statements over the letters and marks the table's words are made of.
    const std::string alphabet = "abcdeikgnoprstwxPB!? '[#*1\xE9";
    // The fixed seed gives the same statements on every run. The shift drops the low bits, which
    // repeat quickly in a generator of this kind.
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < 3000; ++i) {
        std::string t;
        for (uint32_t n = next() % 14; n > 0; --n) t += alphabet[next() % alphabet.size()];
        const std::string lowered = zv::lowerCase(" " + t + " ");
        ASSERT_DOUBLE_EQ(scorer.score(t, lowered), referenceScore(table, "a\r\npets\r\n", 3, t)) << t;
    }
}

}  // namespace
