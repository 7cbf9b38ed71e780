// The related-words table as the editor changes it: whole record lines only, refused characters,
// the comma-separated export and import; then the editor window's main paths.
#include "personality/related_words.h"

#include <gtest/gtest.h>

#include <QTest>

#include "personality/personality_files.h"
#include "personality/personality_state.h"
#include "program/program_state.h"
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
    const std::string csv = zv::relatedWordsTableCsv(text);
    EXPECT_EQ(csv, "Word,Related 1,Related 2,Empty\r\ncat,pet,'small lion',\r\ndog,bone,,\r\n");
    const zv::CsvImport back = zv::relatedWordsFromCsv(csv);
    EXPECT_FALSE(back.refused);
    EXPECT_EQ(back.text, text + "\r\n");
    // Items that hold the separator or a quote are quoted on the way out and read back whole.
    const std::string marks = "%cone{|'cone, wafer'|say \"hi\"|\r\n";
    EXPECT_EQ(zv::relatedWordsTableCsv(marks), "Word,Related 1,Related 2,Empty\r\ncone,\"'cone, wafer'\",\"say \"\"hi\"\"\",\r\n");
    EXPECT_EQ(zv::relatedWordsFromCsv(zv::relatedWordsTableCsv(marks)).text, marks + "\r\n");
}

// Each file either gives the table (text) or is refused, naming the line when one line is at fault
// (badLine 0 with refused: the file as a whole).
TEST(RelatedWordsCsv, ImportReadsEveryLineOrTellsTheFirstBadOne) {
    struct Case {
        const char* file;
        const char* text;  // when the file is taken
        bool refused;
        int badLine;
    };
    const Case cases[] = {
        {"sun,star,hot", "%sun{|star|hot|\r\n", false, 0},            // last line without a line end
        {"sun,,hot\n\nmoon,night\n", "%sun{|hot|\r\n\r\n%moon{|night|\r\n\r\n", false, 0},  // LF line ends, gaps closed
        {"Word,Empty,\r\nsun,star\r\n", "%sun{|star|\r\n\r\n", false, 0},  // the header of a table without items
        {"sun,star\r\nlonely,,\r\n", "%sun{|star|\r\n\r\n\r\n", false, 0},  // a word left without items makes no record
        // A quoted file, as spreadsheets write it: quotes go, commas and doubled quotes inside stay.
        {"\"Word\",\"Related 1\",\"Empty\"\r\n\"ice cream\",\"cone, wafer\",\"12\"\" record\"\r\n",
         "%ice cream{|cone, wafer|12\" record|\r\n\r\n", false, 0},
        {"\"sun\",star,\"\"\r\n", "%sun{|star|\r\n\r\n", false, 0},
        // Nothing to read.
        {"", "", true, 0},
        {"\r\n\r\n", "", true, 0},
        {"Word,Related 1,Empty\r\n", "", true, 0},
        {",,,\r\n", "", true, 0},
        // Not this table's shape.
        {"music\r\nsong\r\ntune\r\n", "", true, 1},   // one field a line
        {"\r\nmusic;song;tune\r\n", "", true, 2},       // semicolons
        {"music\tsong\r\n", "", true, 1},                // tabs
        {"sun,star\r\n\"moon,night\r\n", "", true, 2}, // a quote that does not close
        {"sun,\"star\"s,hot\r\n", "", true, 1},         // text after a closing quote
        {"sun,star\r\n,orphan\r\n", "", true, 2},
        {"sun,star\r\nmoon,a|b\r\n", "", true, 2},
        {"50%,half\r\n", "", true, 1},
        {"ok,fine\r\nbad{,x\r\nalso}bad,y\r\n", "", true, 2},
        // UTF-8 letters and a byte that is no UTF-8: the line of that byte.
        {"caf\xC3\xA9,coffee\r\nth\xE9,tea\r\n", "", true, 2},
        {"\xEF\xBB\xBFsun,moon\r\nstar,\xE9toile\r\n", "", true, 2},
        // Either rule alone reads.
        {"caf\xC3\xA9,th\xC3\xA9\r\n", "%caf\xE9{|th\xE9|\r\n\r\n", false, 0},
        {"caf\xE9,th\xE9\r\n", "%caf\xE9{|th\xE9|\r\n\r\n", false, 0},
    };
    for (const Case& c : cases) {
        const zv::CsvImport result = zv::relatedWordsFromCsv(c.file);
        EXPECT_EQ(result.refused, c.refused) << c.file;
        EXPECT_EQ(result.badLine, c.badLine) << c.file;
        if (!c.refused) EXPECT_EQ(result.text, c.text) << c.file;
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
    EXPECT_TRUE(shownText("The word \"pup%\" holds \"%\", which the related-words table uses to part"));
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

// A word that ends in an accented letter is taught as any other; a letter the files cannot hold is
// refused in plain words, in the teaching line and in a change, and nothing is stored.
TEST_F(RelatedWordsEditor, AccentedWordsAreTaughtAndUnstorableLettersRefused) {
    RelatedWordsWindow& w = opened("%cat{|pet|\r\n\r\n");
    w.show();
    w.teachingBox->setText(QString::fromUtf8("caf\xC3\xA9=coffee"));
    QTest::keyClick(w.teachingBox, Qt::Key_Return);
    EXPECT_EQ(table(), "%cat{|pet|\r\n%caf\xE9{|caf\xE9|coffee|\r\n%coffee{|coffee|caf\xE9|\r\n\r\n");
    EXPECT_EQ(cell(w, 1, 0), "caf\xE9");
    EXPECT_TRUE(presenter().shown.empty());

    const std::string before = table();
    w.teachingBox->setText(QString::fromUtf8("\xCE\xA9mega=end"));
    QTest::keyClick(w.teachingBox, Qt::Key_Return);
    EXPECT_TRUE(shownText("The line cannot hold the letter U+03A9 (letter 1 of the line)"));
    EXPECT_EQ(table(), before);
    EXPECT_EQ(w.teachingBox->text(), QString::fromUtf8("\xCE\xA9mega=end"));  // left to mend

    presenter().shown.clear();
    w.onCellClicked(0, 1);  // "pet"
    w.newTextBox->setText(QString::fromUtf8("\xCE\xA9"));
    w.onChangeClicked();
    EXPECT_TRUE(shownText("The word cannot hold the letter U+03A9"));
    EXPECT_EQ(table(), before);
}

// A pair taught in the chat while the window is open shows at once; the text typed for a change stays.
TEST_F(RelatedWordsEditor, APairTaughtElsewhereShowsInTheOpenWindow) {
    RelatedWordsWindow& w = opened("%cat{|pet|\r\n");
    w.show();
    w.onCellClicked(0, 1);
    w.newTextBox->setText("kitten");
    zv::personalityTexts().relatedWordsText += "%sun{|sun|moon|\r\n";
    w.showTaughtPairs();
    ASSERT_EQ(w.wordsGrid->rowCount(), 2);
    EXPECT_EQ(cell(w, 1, 0), "sun");
    EXPECT_EQ(w.newTextBox->text(), "kitten");
    EXPECT_TRUE(w.chosenCellBox->text().isEmpty());  // the rows may have moved: nothing stays chosen
}

TEST_F(RelatedWordsEditor, ImportReplacesTheTableOrChangesNothingAndSaysWhichLine) {
    RelatedWordsWindow& w = opened("%old{|word|\r\n");
    write("good.csv", "Word,Related 1,Empty\r\nsun,star,\r\nmoon,night,\r\n");
    write("bad.csv", "sun,star\r\nmoon,night\r\n,orphan\r\n");
    write("empty.csv", "");
    write("semicolons.csv", "music;song;tune\r\n");
    write("greek.csv", "\xEF\xBB\xBFWord,Related 1\r\nsun,star\r\n\xCE\xA9mega,end\r\n");
    write("mixed.csv", "caf\xC3\xA9,coffee\r\nth\xE9,tea\r\n");
    const auto chosen = [this](const char* name) { return [path = (dataRoot / name).string()] { return path; }; };

    // Each refused file leaves the table, the engine and the backup as they were, and says why.
    struct Refusal {
        const char* file;
        const char* told;
    };
    for (const Refusal& r : {Refusal{"bad.csv", "Line 3 of the file cannot be imported"},
                             Refusal{"empty.csv", "The file cannot be imported: it holds no word"},
                             Refusal{"semicolons.csv", "Line 1 of the file cannot be imported: its words are separated by semicolons"},
                             Refusal{"greek.csv", "Line 3 of the file cannot be imported: it holds the letter U+03A9, which the personality files cannot store. The related words were not changed."},
                             Refusal{"mixed.csv", "Line 2 of the file cannot be imported: it holds the byte E9, which is no UTF-8 letter, while other letters of the file are UTF-8. Save the file again as \"CSV UTF-8\", or all of it in Windows-1252, and load it then. The related words were not changed."},
                             Refusal{"missing.csv", "missing.csv is not there. The related words were not changed."}}) {
        presenter().shown.clear();
        RelatedWordsWindow::openFileChooser() = chosen(r.file);
        w.onImportClicked();
        EXPECT_TRUE(shownText(r.told)) << r.file;
        EXPECT_EQ(table(), "%old{|word|\r\n") << r.file;
        EXPECT_FALSE(engine.called("LoadDT2")) << r.file;
        EXPECT_FALSE(std::filesystem::exists(dataRoot / "Data/lastcsv_bu.csv")) << r.file;
    }

    // A good file replaces the table; the table it replaced is kept as the backup, in a shape that
    // Load Excel reads back.
    RelatedWordsWindow::openFileChooser() = chosen("good.csv");
    w.onImportClicked();
    EXPECT_EQ(table(), "%sun{|star|\r\n%moon{|night|\r\n\r\n");
    EXPECT_EQ(engine.argsOf("LoadDT2"), "\"" + table() + "\"");
    EXPECT_EQ(read("Data/lastcsv_bu.csv"), "Word,Related 1,Empty\r\nold,word,\r\n");
    EXPECT_EQ(cell(w, 1, 0), "moon");
    RelatedWordsWindow::openFileChooser() = [this] { return (dataRoot / "Data/lastcsv_bu.csv").string(); };
    w.onImportClicked();
    EXPECT_EQ(table(), "%old{|word|\r\n\r\n");
    EXPECT_EQ(read("Data/lastcsv_bu.csv"), "Word,Related 1,Empty\r\nsun,star,\r\nmoon,night,\r\n");
}

// A spreadsheet saves "CSV UTF-8" with a byte-order mark and CR LF; its letters are stored in the
// personality's own code page, and the export writes them back in it.
TEST_F(RelatedWordsEditor, ASpreadsheetsUtf8FileIsReadAsUtf8) {
    RelatedWordsWindow& w = opened("%old{|word|\r\n");
    const struct {
        const char* file;
        std::string bytes;
    } files[] = {
        {"marked.csv", "\xEF\xBB\xBFWord,Related 1,Related 2\r\ncaf\xC3\xA9,th\xC3\xA9,cr\xC3\xA8me\r\n"},
        {"unmarked.csv", "caf\xC3\xA9,th\xC3\xA9,cr\xC3\xA8me\r\n"},
        {"ansi.csv", "caf\xE9,th\xE9,cr\xE8me\r\n"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        write(f.file, f.bytes);
        RelatedWordsWindow::openFileChooser() = [path = (dataRoot / f.file).string()] { return path; };
        w.onImportClicked();
        EXPECT_EQ(table(), "%caf\xE9{|th\xE9|cr\xE8me|\r\n\r\n");
        EXPECT_EQ(cell(w, 0, 0), "caf\xE9");
    }
    const std::string out = (dataRoot / "out.csv").string();
    RelatedWordsWindow::saveFileChooser() = [out] { return out; };
    w.onExportClicked();
    EXPECT_EQ(read("out.csv"), "Word,Related 1,Related 2,Empty\r\ncaf\xE9,th\xE9,cr\xE8me,\r\n");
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

TEST_F(RelatedWordsEditor, AnOpenWindowShowsTheTableOfAPersonalityLoadedAfterIt) {
    RelatedWordsWindow& w = opened("%cat{|pet|\r\n%dog{|bone|\r\n");
    w.show();
    w.onCellClicked(1, 0);
    write("Personalities/Other.dt2", "%sun{|star|moon|\r\n\r\n");
    zv::programState().personalityName = "Other";
    std::string memory = "Hello.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n";
    zv::loadPersonality(memory);
    ASSERT_EQ(table(), "%sun{|star|moon|\r\n\r\n");
    ASSERT_EQ(w.wordsGrid->rowCount(), 1);
    EXPECT_EQ(cell(w, 0, 0), "sun");
    EXPECT_EQ(cell(w, 0, 2), "moon");
    EXPECT_EQ(w.headers(), (std::vector<std::string>{"Word", "Related 1", "Related 2", "Empty"}));
    // The cell chosen in the old table is chosen no more: a change now touches nothing.
    EXPECT_TRUE(w.chosenCellBox->text().isEmpty());
    w.newTextBox->setText("hound");
    w.onChangeClicked();
    EXPECT_EQ(table(), "%sun{|star|moon|\r\n\r\n");
}

TEST_F(RelatedWordsEditor, AnExportThatCannotBeWrittenIsToldInPlainWords) {
    RelatedWordsWindow& w = opened("%cat{|pet|\r\n");
    const std::string path = (dataRoot / "no such folder" / "out.csv").string();
    RelatedWordsWindow::saveFileChooser() = [path] { return path; };
    EXPECT_NO_THROW(w.onExportClicked());
    EXPECT_TRUE(shownText("could not be written: the folder")) << (presenter().shown.empty() ? "" : presenter().shown.back().text);
    EXPECT_TRUE(shownText("does not exist. The related words were not saved."));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
