/*
 * Tests of the splitters that cut a text into a word list of fixed size, and of tidySpacing, which
 * repairs the blanks after words are joined again. The splitters share one scanner behaviour and
 * differ mainly in what they do with dots, question marks and trivial words. Tables of cases fix
 * the exact results, while huge and random texts check the limits that must hold for any input: a
 * bounded word count, an empty end mark and no stray blanks.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core.h"
#include "word_split.h"

namespace {

using Words = std::vector<std::string>;
using Splitter = void (*)(std::string_view, zv::WordList&);

// Gives splitContentWords the two-parameter shape of Splitter, so that it can run in the same
// loops as the others.
void splitContentWordsWithoutTrivia(std::string_view text, zv::WordList& list) {
    zv::splitContentWords(text, list, "");
}

const std::vector<std::pair<const char*, Splitter>>& allSplitters() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The names serve only to tell failures apart.
    static const std::vector<std::pair<const char*, Splitter>> splitters{
        {"splitWords", zv::splitWords},
        {"splitWordsKeepDots", zv::splitWordsKeepDots},
        {"splitWordsForTable", zv::splitWordsForTable},
        {"splitContentWords", splitContentWordsWithoutTrivia},
    };
    return splitters;
}

// The default of 101 slots leaves room for 99 words, so the scanner cases are never cut short by
// the list.
Words split(Splitter splitter, std::string_view text, std::size_t slots = 101) {
    zv::WordList list(slots);
    splitter(text, list);
    return list.words();
}

struct SplitCase {
    Splitter splitter;
    const char* text;
    Words expected;
};

TEST(WordSplit, ScannerCutsPunctuationQuotesAndDots) {
    const std::vector<SplitCase> cases{
        {zv::splitWords, "hello, (world).", {"hello", ",", "(", "world", ")", ". "}},
        {zv::splitWords, "wow! you", {"wow", "you"}},
        {zv::splitWords, "hello!", {"hello"}},
        {zv::splitWords, "don't 'go' now", {"don't", "'", "go", "'", "now"}},
        {zv::splitWords, "I'm", {"I'm"}},
        {zv::splitWords, "I'M", {"I", "'", "M"}},
        {zv::splitWords, "5'9 tall", {"5", "'", "9", "tall"}},
        {zv::splitWords, "say \"hi\" ok", {"say", "\"", "hi", "\"", "ok"}},
        {zv::splitWords, "why?really", {"why", "?", "really"}},
        {zv::splitWords, "a   b", {"a", "b"}},
        {zv::splitWords, "a\tb c", {"a\tb", "c"}},  // only a blank separates words
        {zv::splitWords, "ok .", {"ok", ". "}},
        {zv::splitWordsKeepDots, "ok .", {"ok", "."}},
        {zv::splitWords, "it is 3.5 now", {"it", "is", "3. 5", "now"}},
        {zv::splitWordsKeepDots, "it is 3.5 now", {"it", "is", "3.5", "now"}},
        {zv::splitWordsForTable, "it is 3.5 now", {"it", "is", "35", "now"}},
        {splitContentWordsWithoutTrivia, "it is 3.5 now", {"it", "is", "35", "now"}},
        {zv::splitWords, "why? no", {"why", "?", "no"}},
        {zv::splitWordsForTable, "why? no", {"why", "no"}},
        {zv::splitWords, "...", {". . ", ". "}},
        {zv::splitWordsKeepDots, "...", {"..", "."}},
        {zv::splitWordsForTable, "...", {}},
        {zv::splitWords, "!!!", {}},
        {zv::splitWords, "", {}},
        {zv::splitWords, "   ", {}},
        {zv::splitWords, "'", {"'"}},
        {zv::splitWords, "''", {"'", "'"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(split(c.splitter, c.text), c.expected) << "text: [" << c.text << "]";
    }
}

TEST(WordSplit, ContentWordsRefuseWholeLinesOfTheTrivialTexts) {
    // A word is refused only if it fills a line that ends in CR LF. The first line needs no break
    // before it, so "the" counts, while "old" at the end does not.
    const std::string trivial = std::string("the\r\nand\r\n") + "is\r\nold";
    const std::vector<std::pair<const char*, Words>> cases{
        {"the cat", {"cat"}},
        {"he is the cat.", {"he", "cat"}},  // "he" only stands inside "the"
        {"an island", {"an", "island"}},    // nor are "an" and "is" lines of their own
        {"old story", {"old", "story"}},    // the last line has no line end
        {"The cat and dog", {"The", "cat", "dog"}},  // case-sensitive
        {"th.e end", {"end"}},  // dots go before the test
    };
    for (const auto& [text, expected] : cases) {
        zv::WordList list(41);
        zv::splitContentWords(text, list, trivial);
        EXPECT_EQ(list.words(), expected) << text;
    }
}

std::string numberedWords(int count) {
    std::string text;
    // Each word carries its own number, so a test can tell that the first words were kept and not
    // some later ones.
    for (int i = 0; i < count; ++i) text += "w" + std::to_string(i) + " ";
    return text;
}

TEST(WordSplit, FullListKeepsNMinusTwoWordsAndEndMark) {
    struct Case {
        std::size_t slots;
        int words;
        std::size_t kept;
    };
    // The kept count is the smaller of the word count and slots minus 2: with 5 slots, 3 words all
    // fit, and of 4 or 40 only the first 3 stay.
    const std::vector<Case> cases{
        {101, 150, 99}, {101, 99, 99}, {101, 100, 99}, {101, 98, 98}, {5, 3, 3}, {5, 4, 3},
        {5, 40, 3},     {2, 0, 0},     {2, 5, 0},
    };
    for (const Case& c : cases) {
        for (const auto& [name, splitter] : allSplitters()) {
            zv::WordList list(c.slots);
            splitter(numberedWords(c.words), list);
            ASSERT_EQ(list.wordCount(), c.kept) << name << " slots " << c.slots << " words " << c.words;
            EXPECT_TRUE(list[c.kept].empty());
            // With nothing kept, the unsigned index c.kept - 1 would wrap around to a huge value.
            if (c.kept > 0) {
                EXPECT_EQ(list[c.kept - 1], "w" + std::to_string(c.kept - 1)) << name;
            }
        }
    }
}

TEST(WordSplit, TooSmallListsStillHoldTheEndMark) {
    // Slots minus 2 would fall below zero for these sizes, so the list has to keep no word and
    // still read as an empty one.
    for (std::size_t slots : {0u, 1u}) {
        zv::WordList list(slots);
        zv::splitWords("one two three", list);
        EXPECT_EQ(list.wordCount(), 0u);
        EXPECT_TRUE(list[0].empty());
        EXPECT_TRUE(list[12345].empty());  // reading beyond the list is safe
    }
}

TEST(WordSplit, SlotsBehindTheEndMarkKeepOldWordsUntilCleared) {
    zv::WordList list(10);
    zv::splitWords("a b c d", list);
    // "x" replaces "a" and the end mark replaces "b", but "c" and "d" stay in slots 2 and 3. Code
    // that reads past the end mark therefore sees words of an earlier text.
    zv::splitWords("x", list);
    EXPECT_EQ(list.words(), Words{"x"});
    EXPECT_TRUE(list[1].empty());
    EXPECT_EQ(list[2], "c");
    list.clear();
    EXPECT_TRUE(list[2].empty());
}

// Megabytes of input: a splitter that went back over the text at each word would not end for hours,
// one that reads it once ends in well under a second.
TEST(WordSplit, HugeInputsEndAndStayWithinTheList) {
    const std::string oneLongWord(2 * 1024 * 1024, 'a');
    std::string spaced;
    for (int i = 0; i < 300000; ++i) spaced += "ab ";
    const std::string punctuation(2 * 1024 * 1024, '!');
    const std::string dots(1024 * 1024, '.');
    for (const auto& [name, splitter] : allSplitters()) {
        EXPECT_EQ(split(splitter, oneLongWord, 36).size(), 1u) << name;
        // 36 slots hold 34 words, so nearly all of the 300000 are dropped.
        EXPECT_EQ(split(splitter, spaced, 36).size(), 34u) << name;
        EXPECT_TRUE(split(splitter, punctuation, 36).empty()) << name;
        // A run of dots gives at most two words however long it is: the dots before the last one,
        // and the last one.
        EXPECT_LE(split(splitter, dots, 36).size(), 2u) << name;
    }
}

TEST(WordSplit, TidySpacingRepairsPunctuationAndQuotes) {
    // Quote marks are taken in turn as opening and closing: the blank after an opening mark and
    // the one before a closing mark go. In "the dogs' bone" the apostrophe counts as an opening
    // mark, so the blank after it is lost.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"  hi ,  there .", "hi, there."},
        {"he said \" hi \" ok", "he said \"hi\" ok"},
        {"it 's", "it 's"},  // only the space inside the quote goes
        {"don't stop", "don't stop"},
        {"say ' go ' now", "say 'go' now"},
        {"a ? b !", "a? b!"},
        {"\" a \" and \" b \"", "\"a\" and \"b\""},
        {"it is 5'6 tall", "it is 5'6 tall"},
        {"the dogs' bone", "the dogs'bone"},  // outside a word an apostrophe is a quote mark
        {"", ""},
        {"     ", ""},
        {"\"", "\""},
        {" \" ", "\""},
        {"' '", "''"},
        {"'", "'"},
    };
    for (const auto& [text, expected] : cases) {
        std::string t = text;
        zv::tidySpacing(t);
        EXPECT_EQ(t, expected) << "text: [" << text << "]";
    }
}

TEST(WordSplit, TidySpacingOfJoinedSplitWordsReadsNaturally) {
    zv::WordList list(41);
    zv::splitWords("well, he said \"no\" (twice).", list);
    std::string joined;
    // Puts a blank before every word, including punctuation, which is the raw form tidySpacing has
    // to repair.
    for (const std::string& w : list.words()) joined += " " + w;
    zv::tidySpacing(joined);
    // Blanks inside quotes and before a comma or full stop go, but those inside parentheses stay.
    EXPECT_EQ(joined, "well, he said \"no\" ( twice ).");
}

// Texts made of the pieces the scanner and the tidying treat specially, plus stray bytes.
std::string randomText(std::mt19937& rng) {
    static const std::vector<std::string> pieces{
        "i", "you", "I", "'", "\"", ".", "!", "?", ",", "(", ")", " ", "  ", "am", "are", "me",
        "and", "i'm", "\xD7", "\t", "\r\n", "3.5", "..", "don't", "'s"};
    std::string text;
    // From 0 to 59 pieces, so empty texts come up as well.
    const int length = static_cast<int>(rng() % 60);
    for (int i = 0; i < length; ++i) {
        if (rng() % 8 == 0) {
            // Adding 1 to a remainder below 255 gives every byte value except zero.
            text += static_cast<char>(1 + rng() % 255);
        } else {
            text += pieces[rng() % pieces.size()];
        }
    }
    return text;
}

TEST(WordSplit, RandomTextsGiveWellFormedListsAndSpacing) {
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomText(rng);
        for (const auto& [name, splitter] : allSplitters()) {
            // 8 slots hold at most 6 words, few enough that many of the texts overflow the list.
            zv::WordList list(8);
            splitter(text, list);
            ASSERT_LE(list.wordCount(), 6u) << name << " [" << text << "]";
            ASSERT_TRUE(list[list.wordCount()].empty());
        }
        std::string tidy = text;
        zv::tidySpacing(tidy);
        // Removing one blank can bring others next to a mark, so the finished text is searched,
        // not the single steps.
        for (const char* bad : {"  ", " ,", " .", " ?", " !"}) {
            ASSERT_EQ(tidy.find(bad), std::string::npos) << "[" << text << "] -> [" << tidy << "]";
        }
        // A text of blanks alone tidies to nothing, and front and back must not be called on an
        // empty string.
        if (!tidy.empty()) {
            ASSERT_NE(tidy.front(), ' ');
            ASSERT_NE(tidy.back(), ' ');
        }
    }
}

}  // namespace
