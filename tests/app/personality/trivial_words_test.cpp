// The trivial-word lists: the entries of a list text, adding at the blank line, removing whole
// lines; and the window, which writes each list's file at every change.
#include "personality/trivial_words.h"

#include <gtest/gtest.h>

#include "personality/trivial_words_window.h"
#include "platform/qttext.h"
#include "../support/permission_override.h"
#include "zv/files.h"
#include "../windows_fixture.h"

namespace {

// A word counts as an entry only once its line has ended in a carriage return and line feed.
TEST(TrivialWordLists, EntriesAreTheLinesThatEndInALineEnd) {
    using V = std::vector<std::string>;
    // The blank line that closes a list is an entry too, so two words give three entries.
    EXPECT_EQ(zv::trivialWordEntries("a\r\nb\r\n\r\n"), (V{"a", "b", ""}));
    EXPECT_EQ(zv::trivialWordEntries("a\r\nunfinished"), (V{"a"}));
    // A text without a line end gives one empty entry rather than no entries, whether or not it
    // holds letters.
    EXPECT_EQ(zv::trivialWordEntries(""), (V{""}));
    EXPECT_EQ(zv::trivialWordEntries("no line end"), (V{""}));
    // A lone carriage return ends nothing and stays inside the word.
    EXPECT_EQ(zv::trivialWordEntries("x\ry\r\n"), (V{"x\ry"}));
}

TEST(TrivialWordLists, AddingWritesTheWordAtTheBlankLine) {
    // Texts without a blank line come out as if two line ends were appended and the word then put
    // at the first blank line. "a, b" with its last line ended thus keeps a blank line after "c",
    // while an unfinished "last" uses up both line ends and keeps none.
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\nb\r\n\r\n", "a\r\nb\r\nc\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\nc\r\n\r\n"},
        {"", "\r\nc\r\n"},
        {"a\r\n\r\nb\r\n\r\n", "a\r\nc\r\nb\r\n\r\n"},  // only the first blank line
        {"a\r\nlast", "a\r\nlast\r\nc\r\n"},
    };
    for (const auto& [before, after] : cases) {
        std::string text = before;
        zv::addTrivialWord(text, "c");
        EXPECT_EQ(text, after) << before;
    }
}

TEST(TrivialWordLists, RemovingTakesOnlyWholeLinesOfTheWord) {
    // Besides the word's lines, on the first line too, doubled line ends shrink in one pass from
    // left to right. The five line ends after "a" are two pairs and one over: each pair becomes
    // one, which leaves three.
    const std::pair<std::string, std::string> cases[] = {
        {"the\r\nhe\r\nshe\r\n\r\n", "the\r\nshe\r\n"},
        {"he\r\nx\r\nhe\r\n", "x\r\n"},
        {"the\r\nThe\r\n", "the\r\nThe\r\n"},  // "he" in neither
        {"a\r\n\r\n\r\n\r\n\r\nb\r\n", "a\r\n\r\n\r\nb\r\n"},
    };
    for (const auto& [before, after] : cases) {
        std::string text = before;
        zv::removeTrivialWord(text, "he");
        EXPECT_EQ(text, after) << before;
    }
    // Lists are numbered from 1, and the first one's file name carries no number.
    EXPECT_EQ(zv::trivialWordsFile(1), "Data\\TrivialWords.dat");
    EXPECT_EQ(zv::trivialWordsFile(3), "Data\\TrivialWords3.dat");
}

class TrivialWords : public zvtest::WindowsTest {
protected:
    // Fills the shared lists before the window loads. Text and entries are set together, because
    // the entries are a parsed copy that does not follow the text by itself.
    TrivialWordsWindow& opened(const std::array<std::string, 3>& texts) {
        auto& lists = zv::trivialWordLists();
        for (int i = 0; i < 3; ++i) {
            lists.texts[i] = texts[i];
            lists.entries[i] = zv::trivialWordEntries(texts[i]);
        }
        return loadedWindow<TrivialWordsWindow>(true);
    }
    static std::vector<std::string> shown(QListWidget* list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list->count(); ++i) rows.push_back(zv::fromQt(list->item(i)->text()));
        return rows;
    }
    // Selects the row without making it the list's current row.
    static void choose(QListWidget* list, int row) { list->item(row)->setSelected(true); }
};

TEST_F(TrivialWords, AddingATypedWordWritesTheFileAndTellsTheEngine) {
    TrivialWordsWindow& w = opened({"a\r\nb\r\n\r\n", "", ""});
    EXPECT_EQ(shown(w.wordLists[0]), (std::vector<std::string>{"a", "b", ""}));
    w.onAddClicked(1);  // empty box: nothing
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "Data/TrivialWords.dat"));
    w.newWordBoxes[0]->setText("c");
    w.onAddClicked(1);
    // addTrivialWord alone would use up the blank line here; through the window the list still
    // ends in one, ready for the next word.
    EXPECT_EQ(read("Data/TrivialWords.dat"), "a\r\nb\r\nc\r\n\r\n");
    EXPECT_EQ(zv::trivialWordLists().texts[0], "a\r\nb\r\nc\r\n\r\n");
    EXPECT_EQ(shown(w.wordLists[0]), (std::vector<std::string>{"a", "b", "c", ""}));
    // The engine gets the whole list in double quotes, line ends included, not just the new word.
    EXPECT_EQ(engine.argsOf("SetTrivs1"), "\"a\r\nb\r\nc\r\n\r\n\"");
    EXPECT_TRUE(w.newWordBoxes[0]->text().isEmpty());
}

// A list whose file is there but could not be read holds only what was added since: an Add must
// not write that over the file. Told plainly; the file keeps its bytes.
TEST_F(TrivialWords, AListWhoseFileCannotBeReadIsNotWrittenOver) {
    write("Data/TrivialWords.dat", "the\r\nof\r\n\r\n");
    const std::filesystem::path file = dataRoot / "Data/TrivialWords.dat";
    TrivialWordsWindow& w = opened({"", "", ""});  // as a start that could not read it leaves it
    std::filesystem::permissions(file, std::filesystem::perms::none);
    {
        zvtest::WithoutPermissionOverride lowered;
        std::string readable;
        // Where the file opens even without permissions, the failure cannot be staged, so the test
        // is skipped.
        if (zv::readWholeFile(file.string(), readable)) {
            // The skip returns from the test at once, so the permissions must be given back before
            // it.
            std::filesystem::permissions(file, std::filesystem::perms::owner_all);
            GTEST_SKIP() << "this process reads every file";
        }
        w.newWordBoxes[0]->setText("and");
        w.onAddClicked(1);
        EXPECT_TRUE(shownText(file.string() + " could not be read (Permission denied). It is kept as it is, so the word list was not changed."));
        EXPECT_FALSE(engine.called("SetTrivs1"));
    }
    // Reading the file back needs the owner's permission again.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(read("Data/TrivialWords.dat"), "the\r\nof\r\n\r\n");
}

TEST_F(TrivialWords, RemovingAndMovingWriteBothFilesAndLeaveTheEngineAlone) {
    TrivialWordsWindow& w = opened({"a\r\nb\r\n\r\n", "x\r\n\r\n", "y\r\n\r\n"});
    // Row 2 is the closing blank line: removing it changes nothing, so no file is written.
    choose(w.wordLists[0], 2);  // the blank line
    w.onRemoveClicked(1);
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "Data/TrivialWords.dat"));

    choose(w.wordLists[0], 1);
    // Moving takes "b" out of list 1 and puts it at the blank line of list 2; both files are
    // written, each still closed by a blank line.
    w.onMoveClicked(1, 2);
    EXPECT_EQ(read("Data/TrivialWords.dat"), "a\r\n\r\n");
    EXPECT_EQ(read("Data/TrivialWords2.dat"), "x\r\nb\r\n\r\n");
    EXPECT_EQ(shown(w.wordLists[1]), (std::vector<std::string>{"x", "b", ""}));

    // A move also empties the target list's box, and the text typed there is not added: the file
    // below gains only "x".
    w.newWordBoxes[2]->setText("typed");
    choose(w.wordLists[1], 0);
    w.onMoveClicked(2, 3);
    EXPECT_EQ(read("Data/TrivialWords3.dat"), "y\r\nx\r\n\r\n");
    EXPECT_TRUE(w.newWordBoxes[2]->text().isEmpty());

    choose(w.wordLists[2], 0);
    w.onRemoveClicked(3);
    EXPECT_EQ(read("Data/TrivialWords3.dat"), "x\r\n\r\n");
    EXPECT_FALSE(engine.called("SetTrivs1") || engine.called("SetTrivs2") || engine.called("SetTrivs3"));
}

TEST_F(TrivialWords, TheSlidersKeepTheListValuesWithinTheirRange) {
    auto& v = zv::programState();
    // One value above the range, one within it and one that is no number.
    v.trivialCategoryWeights[0] = "15";
    v.trivialCategoryWeights[1] = "4";
    v.trivialCategoryWeights[2] = "many";
    TrivialWordsWindow& w = opened({"", "", ""});
    EXPECT_EQ(w.valueSliders[0]->value(), 10);
    // The value above the range is corrected in the program state as well, not only on the slider.
    EXPECT_EQ(v.trivialCategoryWeights[0], "10");
    EXPECT_EQ(v.trivialCategoryWeights[1], "4");
    EXPECT_EQ(w.valueSliders[2]->value(), 0);
    // Text that is no number shows as 0 but stays stored until the slider is moved.
    EXPECT_EQ(v.trivialCategoryWeights[2], "many");
    w.valueSliders[2]->setValue(7);
    EXPECT_EQ(v.trivialCategoryWeights[2], "7");
    EXPECT_TRUE(engine.calls.empty());
}

}  // namespace
