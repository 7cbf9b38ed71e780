// The spelling table: reading the file, the correction pass, and the editors' changes.
#include <gtest/gtest.h>

#include "chat/spelling.h"

namespace zv::chat {
namespace {

SpellTable loadedSpellings(const std::string& file) {
    SpellTable table;
    loadSpellTable(table, file);
    return table;
}

TEST(SpellFile, PairsAreReadUpToTheirLineEnds) {
    SpellTable t = loadedSpellings("\r\nteh#the\r\nabc\r\nrecieve#receive#ok\r\n#empty\r\nlate#later\r\n\r\nlast#nolineend");
    ASSERT_EQ(t.pairs.size(), 4u);
    EXPECT_EQ(t.pairs[0].wrong, "teh");
    EXPECT_EQ(t.pairs[0].wrongRow, "\nteh");  // the row keeps the line feed of the empty first line
    EXPECT_EQ(t.pairs[1].wrong, "abcrecieve");  // a line without "#" joins the next misspelling
    EXPECT_EQ(t.pairs[1].right, "receive#ok");
    EXPECT_EQ(t.pairs[2].wrong, "");
    EXPECT_EQ(t.pairs[3].wrong, "late");
}

TEST(SpellFile, NoFileKeepsTheTextAndEmptiesTheTable) {
    SpellTable t = loadedSpellings("a#b\r\n");
    loadSpellTable(t, std::nullopt);
    EXPECT_TRUE(t.pairs.empty());
    EXPECT_EQ(t.tableText, "a#b\r\n");
}

TEST(SpellFile, ReadingIsWholeAndStopsCleanlyAtThePairLimit) {
    std::string file;
    // Far past 32,766 characters: every pair is read, up to the limit.
    for (std::size_t i = 0; i < kSpellPairLimit + 10; ++i) file += "wrongword" + std::to_string(i) + "#right\r\n";
    ASSERT_GT(file.size(), 40000u);
    SpellTable t = loadedSpellings(file);
    ASSERT_EQ(t.pairs.size(), kSpellPairLimit);
    EXPECT_EQ(t.pairs.back().wrong, "wrongword" + std::to_string(kSpellPairLimit - 1));
}

TEST(SpellPass, EveryWordEqualToAMisspellingIsCorrectedInTableOrder) {
    struct Case {
        std::string table, line, expected;
    } cases[] = {
        {"", "Hello, world!", "Hello , world!"},
        {"", "He said (twice).", "He said ( twice )."},
        {"", "  many   blanks  here ", "many blanks here"},
        {"teh#the\r\n", "TEH cat", "the cat"},
        {"teh#the\r\nthe#thee\r\n", "teh", "thee"},
        {"the#thee\r\nteh#the\r\n", "teh", "the"},
        {"ur#you are\r\n", "ur ok", "you are ok"},
        {"a b#c\r\n", "a b", "a b"},
        {",#;\r\n", "x, y", "x ; y"},
        {"#stop\r\nteh#the\r\n", "teh", "teh"},
    };
    for (const Case& c : cases) EXPECT_EQ(correctSpelling(loadedSpellings(c.table), c.line), c.expected) << c.line;
}

// A long paste is corrected word for word to its end, never cut to a word count.
TEST(SpellPass, ALineOfManyWordsIsCorrectedWhole) {
    std::string line, expected;
    for (int i = 0; i < 499; ++i) {
        line += i % 100 == 98 ? "teh " : "w" + std::to_string(i) + " ";
        expected += i % 100 == 98 ? "the " : "w" + std::to_string(i) + " ";
    }
    expected.pop_back();
    EXPECT_EQ(correctSpelling(loadedSpellings("teh#the\r\n"), line), expected);
}

TEST(SpellEditing, AddingNeedsBothBoxesAndAddsAtTheEnd) {
    SpellTable t = loadedSpellings("\r\nteh#the\r\n\r\n");
    EXPECT_EQ(addSpellPair(t, "", "x"), SpellRefusal::EmptyBox);
    EXPECT_EQ(addSpellPair(t, "x", ""), SpellRefusal::EmptyBox);
    // The file's separator in a misspelling would be read back as its end: refused.
    EXPECT_EQ(addSpellPair(t, "a#b", "c"), SpellRefusal::HoldsSeparator);
    EXPECT_EQ(addSpellPair(t, "C#", "C sharp"), SpellRefusal::HoldsSeparator);
    EXPECT_EQ(spellFileText(t.tableText), "\r\n\r\nteh#the\r\n\r\n");
    EXPECT_EQ(addSpellPair(t, "csharp", "C#"), SpellRefusal::None);
    EXPECT_EQ(spellFileText(t.tableText), "\r\n\r\nteh#the\r\ncsharp#C#\r\n\r\n");
    SpellTable reread = loadedSpellings(spellFileText(t.tableText));
    ASSERT_EQ(reread.pairs.size(), 2u);
    EXPECT_EQ(reread.pairs[1].wrong, "csharp");
    EXPECT_EQ(reread.pairs[1].right, "C#");
    // A hand-written line with two marks: the first ends the misspelling.
    SpellTable handWritten = loadedSpellings("a#b#c\r\n");
    ASSERT_EQ(handWritten.pairs.size(), 1u);
    EXPECT_EQ(handWritten.pairs[0].wrong, "a");
    EXPECT_EQ(handWritten.pairs[0].right, "b#c");
}

TEST(SpellEditing, DeletingRemovesEveryCopyOfThePairAndNoPieceOfAnother) {
    SpellTable t = loadedSpellings("\r\nteh#the\r\neh#the\r\nmore#most\r\neh#the\r\n");
    ASSERT_EQ(t.pairs[1].wrong, "eh");
    ASSERT_TRUE(deleteSpellPair(t, 1));
    EXPECT_EQ(t.tableText, "\r\nteh#the\r\nmore#most\r\n");
    EXPECT_FALSE(deleteSpellPair(t, 7));
}

TEST(SpellEditing, TheFirstPairIsFoundByItsRowDespiteTheLeadingLineFeed) {
    SpellTable t = loadedSpellings("\r\nteh#the\r\nfoo#bar\r\n");
    ASSERT_TRUE(deleteSpellPair(t, 0));
    EXPECT_EQ(t.tableText, "foo#bar\r\n");
}

TEST(SpellEditing, AnEditReplacesThePairAsOpenedAndRefusesEmptyBoxes) {
    SpellTable t = loadedSpellings("\r\nteh#the\r\nxteh#the\r\n");
    EXPECT_EQ(storeEditedSpellPair(t, "xteh", "the", "", "the"), SpellEdit::Refused);
    EXPECT_EQ(storeEditedSpellPair(t, "xteh", "the", "xteh", ""), SpellEdit::Refused);
    EXPECT_EQ(storeEditedSpellPair(t, "xteh", "the", "x#teh", "the"), SpellEdit::Refused);
    EXPECT_EQ(t.tableText, "\r\nteh#the\r\nxteh#the\r\n");
    EXPECT_EQ(storeEditedSpellPair(t, "xteh", "the", "hte", "the"), SpellEdit::Stored);
    EXPECT_EQ(t.tableText, "\r\nteh#the\r\nhte#the\r\n");
    // An edit of a pair that is gone replaces nothing and says so.
    EXPECT_EQ(storeEditedSpellPair(t, "gone", "x", "new", "y"), SpellEdit::PairGone);
    EXPECT_EQ(t.tableText, "\r\nteh#the\r\nhte#the\r\n");
}

}  // namespace
}  // namespace zv::chat
