// The related-words table as the editor changes it: whole record lines only, refused characters,
// the comma-separated export and import; then the editor window's main paths.
#include "personality/related_words.h"

#include <gtest/gtest.h>

#include <QTest>

#include "personality/personality_state.h"
#include "personality/related_words_window.h"
#include "platform/qttext.h"
#include "../windows_fixture.h"

namespace {

using zvtest::presenter;

TEST(RelatedWordsTable, RowsAndHeadersFollowTheRecordLines) {
    const std::string text = "%cat{|pet|'small lion'|\r\n\r\nnot a record\r\n%dog{|pet|\r\n%bird{x|y|";
    const auto rows = zv::relatedWordsRows(text);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].word, "cat");
    EXPECT_EQ(rows[0].items, (std::vector<std::string>{"pet", "'small lion'"}));
    EXPECT_EQ(rows[1].items, (std::vector<std::string>{"pet"}));
    EXPECT_EQ(rows[2].items, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(zv::relatedWordsHeaders(rows), (std::vector<std::string>{"Word", "Related 1", "Related 2", "Empty"}));
    EXPECT_EQ(zv::relatedWordsHeaders({}), (std::vector<std::string>{"Word", "Empty"}));
}

TEST(RelatedWordsTable, ChangesTouchOnlyWholeRecordsOfTheWord) {
    // The first record is the beginning of the second one's text, and an item of the third looks
    // like the first: none of them may be cut into.
    const std::string start = "%cat{|pet|\r\n%cat{|pet|dog|\r\n%x{|%cat{|pet|\r\n%cat{|pet|\r\n";
    struct Case {
        const char* what;
        std::function<bool(std::string&)> edit;
        std::string expected;
    };
    const Case cases[] = {
        {"append to an empty cell", [](std::string& t) { return zv::changeRelatedItem(t, "cat", "", true, "big cat"); },
         "%cat{|pet|big cat|\r\n%cat{|pet|dog|\r\n%x{|%cat{|pet|\r\n%cat{|pet|big cat|\r\n"},
        {"replace with a blank", [](std::string& t) { return zv::changeRelatedItem(t, "cat", "pet", false, "house pet"); },
         "%cat{|'house pet'|\r\n%cat{|pet|dog|\r\n%x{|%cat{|pet|\r\n%cat{|'house pet'|\r\n"},
        {"last item removed takes the record", [](std::string& t) { return zv::changeRelatedItem(t, "cat", "pet", false, ""); },
         "%cat{|pet|dog|\r\n%x{|%cat{|pet|\r\n"},
        {"rename the first record only", [](std::string& t) { return zv::renameRelatedWord(t, "cat", "kitty"); },
         "%kitty{|pet|\r\n%cat{|pet|dog|\r\n%x{|%cat{|pet|\r\n%cat{|pet|\r\n"},
        {"delete the word's record and its copies", [](std::string& t) { return zv::removeRelatedRecord(t, "cat"); },
         "%cat{|pet|dog|\r\n%x{|%cat{|pet|\r\n"},
        {"no such item", [](std::string& t) { return zv::changeRelatedItem(t, "cat", "pe", false, "x"); }, start},
        {"no such word", [](std::string& t) { return zv::removeRelatedRecord(t, "ca"); }, start},
    };
    for (const Case& c : cases) {
        std::string text = start;
        const bool changed = c.edit(text);
        EXPECT_EQ(text, c.expected) << c.what;
        EXPECT_EQ(changed, text != start) << c.what;
    }
}

TEST(RelatedWordsTable, AnItemIsReplacedOnlyWhereItStandsWhole) {
    std::string text = "%sea{|blue|bluebird|blue sky|blue|\r\n";
    EXPECT_TRUE(zv::changeRelatedItem(text, "sea", "blue", false, "deep"));
    EXPECT_EQ(text, "%sea{|deep|bluebird|blue sky|blue|\r\n");
    EXPECT_EQ(zv::removeRelatedItem(text, "sea", "blue sky"), zv::ItemRemoval::Removed);
    EXPECT_EQ(text, "%sea{|deep|bluebird|blue|\r\n");
    std::string single = "%a{|b|\r\n";
    EXPECT_EQ(zv::removeRelatedItem(single, "a", "b"), zv::ItemRemoval::OnlyItem);
    EXPECT_EQ(single, "%a{|b|\r\n");
    EXPECT_EQ(zv::removeRelatedItem(single, "z", "b"), zv::ItemRemoval::NotFound);
}

TEST(RelatedWordsTable, CharactersThatBuildRecordsAreRefused) {
    for (const char* bad : {"a|b", "50%", "{x", "x}", "two\r\nlines", "lf\n"}) EXPECT_FALSE(zv::isAcceptableRelatedWord(bad)) << bad;
    for (const char* good : {"", "ice cream", "'quoted'", "e=mc2", "caf\xE9"}) EXPECT_TRUE(zv::isAcceptableRelatedWord(good)) << good;
}

TEST(RelatedWordsCsv, ExportThenImportGivesTheRecordsBack) {
    const std::string text = "%cat{|pet|'small lion'|\r\n%dog{|bone|\r\n";
    const auto rows = zv::relatedWordsRows(text);
    std::vector<std::vector<std::string>> cells;
    for (const auto& r : rows) {
        cells.push_back({r.word});
        for (const auto& i : r.items) cells.back().push_back(i);
    }
    const std::string csv = zv::relatedWordsCsv(zv::relatedWordsHeaders(rows), cells);
    EXPECT_EQ(csv, "Word,Related 1,Related 2,Empty\r\ncat,pet,'small lion',\r\ndog,bone,,\r\n");
    const zv::CsvImport back = zv::relatedWordsFromCsv(csv);
    EXPECT_EQ(back.badLine, 0);
    EXPECT_EQ(back.text, text + "\r\n");
    EXPECT_EQ(zv::csvBackupText("a,b\r\nc"), "a,b,\r\nc\r\n");
}

TEST(RelatedWordsCsv, ImportReadsEveryLineOrTellsTheFirstBadOne) {
    struct Case {
        const char* file;
        const char* text;  // when every line is good
        int badLine;
    };
    const Case cases[] = {
        {"sun,star,hot", "%sun{|star|hot|\r\n", 0},            // last line without a line end
        {"sun,,hot\n\nmoon,night\n", "%sun{|hot|\r\n\r\n%moon{|night|\r\n\r\n", 0},  // LF line ends, gaps closed
        {"Word,Empty,\r\nsun,star\r\n", "%sun{|star|\r\n\r\n", 0},  // the header of a table without items
        {"", "\r\n", 0},
        {"sun,star\r\n,orphan\r\n", "", 2},
        {"sun,star\r\nmoon,a|b\r\n", "", 2},
        {"50%,half\r\n", "", 1},
        {"ok,fine\r\nbad{,x\r\nalso}bad,y\r\n", "", 2},
    };
    for (const Case& c : cases) {
        const zv::CsvImport result = zv::relatedWordsFromCsv(c.file);
        EXPECT_EQ(result.badLine, c.badLine) << c.file;
        if (c.badLine == 0) EXPECT_EQ(result.text, c.text) << c.file;
        else EXPECT_FALSE(result.reason.empty()) << c.file;
    }
}

class RelatedWordsEditor : public zvtest::WindowsTest {
protected:
    void TearDown() override {
        RelatedWordsWindow::openFileChooser() = nullptr;
        RelatedWordsWindow::saveFileChooser() = nullptr;
        zvtest::WindowsTest::TearDown();
    }
    RelatedWordsWindow& opened(const std::string& text) {
        zv::personalityTexts().relatedWordsText = text;
        return loadedWindow<RelatedWordsWindow>(true);
    }
    static std::string cell(RelatedWordsWindow& w, int row, int column) {
        const QTableWidgetItem* item = w.wordsGrid->item(row, column);
        return item ? zv::fromQt(item->text()) : std::string();
    }
    const std::string& table() const { return zv::personalityTexts().relatedWordsText; }
};

TEST_F(RelatedWordsEditor, TheGridShowsOneRowPerWordWithAnEmptyColumnLast) {
    RelatedWordsWindow& w = opened("%cat{|pet|kitten|\r\n%dog{|bone|\r\n\r\n");
    EXPECT_EQ(w.headers(), (std::vector<std::string>{"Word", "Related 1", "Related 2", "Empty"}));
    ASSERT_EQ(w.wordsGrid->rowCount(), 2);
    EXPECT_EQ(w.wordsGrid->horizontalHeaderItem(1)->text(), "Related 1");
    EXPECT_EQ(cell(w, 0, 2), "kitten");
    EXPECT_EQ(cell(w, 1, 0), "dog");
    EXPECT_EQ(cell(w, 1, 3), "");
    // A table without records shows no rows; a click then chooses nothing.
    zv::destroyAllFormsForTests();
    RelatedWordsWindow& none = opened("\r\n");
    EXPECT_EQ(none.wordsGrid->rowCount(), 0);
    none.onCellClicked(0, 0);
    none.newTextBox->setText("x");
    none.onChangeClicked();
    EXPECT_EQ(table(), "\r\n");
}

TEST_F(RelatedWordsEditor, ChangeAndDeleteReachTheTableAndTheEngine) {
    RelatedWordsWindow& w = opened("%cat{|pet|kitten|\r\n%dog{|bone|\r\n");
    w.onChangeClicked();  // nothing chosen yet
    EXPECT_TRUE(engine.calls.empty());

    w.onCellClicked(0, 3);  // the empty cell of "cat"
    EXPECT_EQ(w.chosenCellBox->text(), "Empty");
    w.newTextBox->setText("lion cub");
    w.onChangeClicked();
    EXPECT_EQ(table(), "%cat{|pet|kitten|lion cub|\r\n%dog{|bone|\r\n");
    EXPECT_EQ(cell(w, 0, 3), "lion cub");
    EXPECT_TRUE(w.newTextBox->text().isEmpty());
    EXPECT_EQ(engine.argsOf("LoadDT2"), "\"" + table() + "\"");

    w.onCellClicked(0, 1);
    w.onDeleteClicked();
    EXPECT_EQ(table(), "%cat{|kitten|lion cub|\r\n%dog{|bone|\r\n");
    EXPECT_EQ(cell(w, 0, 1), "");

    w.onCellClicked(1, 1);
    w.onDeleteClicked();  // the only item of "dog"
    EXPECT_TRUE(shownText("There is only 1 relation in this set."));
    EXPECT_EQ(table(), "%cat{|kitten|lion cub|\r\n%dog{|bone|\r\n");

    w.onCellClicked(1, 0);
    w.newTextBox->setText("pup%");
    w.onChangeClicked();
    EXPECT_TRUE(shownText("cannot hold the characters"));
    EXPECT_EQ(table(), "%cat{|kitten|lion cub|\r\n%dog{|bone|\r\n");
    w.newTextBox->setText("hound");
    w.onChangeClicked();
    EXPECT_EQ(table(), "%cat{|kitten|lion cub|\r\n%hound{|bone|\r\n");
    EXPECT_EQ(cell(w, 1, 0), "hound");

    w.onCellClicked(0, 0);
    w.onDeleteClicked();
    EXPECT_EQ(table(), "%hound{|bone|\r\n");
    EXPECT_EQ(cell(w, 0, 0), "");
    EXPECT_EQ(engine.argsOf("LoadDT2"), "\"%hound{|bone|\r\n\"");
}

TEST_F(RelatedWordsEditor, ATeachingLineAddsThePairBothWaysWhenEnterIsReleased) {
    RelatedWordsWindow& w = opened("%cat{|pet|\r\n\r\n");
    w.show();
    w.teachingBox->setText("no relation");
    QTest::keyClick(w.teachingBox, Qt::Key_Return);
    EXPECT_TRUE(shownText("You need to use the = to relate one concept with another"));
    EXPECT_EQ(w.teachingBox->text(), "no relation");

    w.teachingBox->setText("animal=dog");
    QTest::keyClick(w.teachingBox, Qt::Key_Return);
    // A taught record opens with its own key, as the engine writes it.
    EXPECT_EQ(table(), "%cat{|pet|\r\n%animal{|animal|dog|\r\n%dog{|dog|animal|\r\n\r\n");
    EXPECT_EQ(w.wordsGrid->rowCount(), 3);
    EXPECT_TRUE(w.teachingBox->text().isEmpty());
    EXPECT_TRUE(engine.called("LoadDT2"));
}

TEST_F(RelatedWordsEditor, ImportReplacesTheTableOrChangesNothingAndSaysWhichLine) {
    RelatedWordsWindow& w = opened("%old{|word|\r\n");
    write("good.csv", "Word,Related 1,Empty\r\nsun,star,\r\nmoon,night,\r\n");
    write("bad.csv", "sun,star\r\nmoon,night\r\n,orphan\r\n");
    const std::string good = (dataRoot / "good.csv").string(), bad = (dataRoot / "bad.csv").string();

    RelatedWordsWindow::openFileChooser() = [bad] { return bad; };
    w.onImportClicked();
    EXPECT_TRUE(shownText("Line 3 of the file cannot be imported"));
    EXPECT_EQ(table(), "%old{|word|\r\n");
    EXPECT_FALSE(engine.called("LoadDT2"));
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "Data/lastcsv_bu.csv"));

    RelatedWordsWindow::openFileChooser() = [good] { return good; };
    w.onImportClicked();
    EXPECT_EQ(table(), "%sun{|star|\r\n%moon{|night|\r\n\r\n");
    EXPECT_EQ(engine.argsOf("LoadDT2"), "\"" + table() + "\"");
    EXPECT_EQ(read("Data/lastcsv_bu.csv"), "Word,Related 1,Empty,\r\nsun,star,,\r\nmoon,night,,\r\n\r\n");
    EXPECT_EQ(cell(w, 1, 0), "moon");

    RelatedWordsWindow::openFileChooser() = [this] { return (dataRoot / "missing.csv").string(); };
    w.onImportClicked();
    EXPECT_TRUE(shownText("Some kind of error happened."));
    EXPECT_EQ(table(), "%sun{|star|\r\n%moon{|night|\r\n\r\n");
}

TEST_F(RelatedWordsEditor, ExportWritesTheGridAsShown) {
    RelatedWordsWindow& w = opened("%cat{|pet|kitten|\r\n%dog{|bone|\r\n");
    w.onCellClicked(0, 1);
    w.onDeleteClicked();  // leaves a gap in the grid
    const std::string path = (dataRoot / "out.csv").string();
    RelatedWordsWindow::saveFileChooser() = [path] { return path; };
    w.onExportClicked();
    EXPECT_EQ(read("out.csv"), "Word,Related 1,Related 2,Empty\r\ncat,,kitten,\r\ndog,bone,,\r\n");
    RelatedWordsWindow::saveFileChooser() = [] { return std::string(); };
    w.onExportClicked();  // cancelled: nothing written, nothing reported
    EXPECT_TRUE(presenter().shown.empty());
}

}  // namespace
