// The Read Text window: its text library, reading files and typed text aloud through the speaking
// path (recorded here), and the Markov rewrite.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>

#include "web/read_aloud.h"
#include "web/read_text_window.h"
#include "../windows_fixture.h"

namespace {

// Swaps the window's outside dependencies for recorders and fixed values: the voice, the file
// chooser and the random source. All three are reached through static or global accessors, so a
// replacement would outlast its test; SetUp therefore saves what was there and TearDown puts it
// back.
class ReadTextWindowTest : public zvtest::WindowsTest {
protected:
    std::vector<std::string> spoken;
    // Counts the calls to the output's cutOff, which tells a stopped reading from one that merely
    // said nothing.
    int cutOffs = 0;
    zv::web::ReadAloudOutput savedOutput;
    std::function<QString()> savedChooser;
    std::function<double()> savedRandom;

    void SetUp() override {
        WindowsTest::SetUp();
        // The saving has to come before the replacements below, or TearDown would restore the
        // test's own lambdas.
        savedOutput = zv::web::readAloudOutput();
        savedChooser = ReadTextWindow::textFileChooser();
        savedRandom = ReadTextWindow::rewriteRandom();
        // Only speak and cutOff are replaced; the output's other functions stay as they were. Both
        // lambdas hold this fixture's address, so they must not stay in place after the test.
        zv::web::readAloudOutput().speak = [this](const std::string& text) { spoken.push_back(text); };
        zv::web::readAloudOutput().cutOff = [this] { ++cutOffs; };
        // A constant instead of chance makes the rewritten text the same on every run, so a test
        // can compare it exactly.
        ReadTextWindow::rewriteRandom() = [] { return 0.9; };
    }
    void TearDown() override {
        zv::web::readAloudOutput() = savedOutput;
        ReadTextWindow::textFileChooser() = savedChooser;
        ReadTextWindow::rewriteRandom() = savedRandom;
        WindowsTest::TearDown();
    }
    // Sorts the names by byte value, capitals before small letters, so the result says which files
    // are listed but nothing about their order in the window. Tests of the order read the rows
    // themselves.
    std::vector<std::string> listed(ReadTextWindow& w) {
        std::vector<std::string> names;
        for (int i = 0; i < w.fileList->count(); ++i) names.push_back(w.fileList->item(i)->text().toStdString());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ReadTextWindowTest, LoadMakesAMissingLibraryAndListsOnlyTextFiles) {
    ReadTextWindow& fresh = readTextWindow();
    EXPECT_TRUE(QDir(QString::fromStdString((dataRoot / "TextFiles").string())).exists());
    EXPECT_EQ(fresh.fileList->count(), 0);
    // The folder is read when a window is built, so the first one has to go before the files
    // written below can be listed. The reference fresh must not be used after this.
    zv::destroyAllFormsForTests();

    write("TextFiles/a.txt", "one");
    write("TextFiles/B.TXT", "two");
    write("TextFiles/c.doc", "three");
    // The ending counts in either letter case, so B.TXT is in and c.doc is out. "B.TXT" comes
    // first here only because of the byte order in listed().
    EXPECT_EQ(listed(readTextWindow()), (std::vector<std::string>{"B.TXT", "a.txt"}));
}

// The library lists its files in name order, letter case aside, whatever order the folder gives.
TEST_F(ReadTextWindowTest, TheLibraryIsListedInNameOrder) {
    const std::vector<std::string> names = {"delta.txt", "Alpha.txt", "echo.txt", "bravo.txt", "Charlie.txt",
                                            "golf.txt",  "foxtrot.txt", "hotel.txt", "india.txt", "Juliet.txt"};
    for (const std::string& name : names) write("TextFiles/" + name, "text");
    ReadTextWindow& w = readTextWindow();
    std::vector<std::string> inOrder;
    // Reads the rows as they stand; listed() would sort them and hide a wrong order.
    for (int i = 0; i < w.fileList->count(); ++i) inOrder.push_back(w.fileList->item(i)->text().toStdString());
    EXPECT_EQ(inOrder, (std::vector<std::string>{"Alpha.txt", "bravo.txt", "Charlie.txt", "delta.txt", "echo.txt",
                                                 "foxtrot.txt", "golf.txt", "hotel.txt", "india.txt", "Juliet.txt"}));
}

// A program or picture named ".txt" is not read aloud as noise, nor taken into the library.
TEST_F(ReadTextWindowTest, AFileThatHoldsNoTextIsToldNotRead) {
    const char program[] = "MZ\x90\0\x03\0\0\0\x04\0\0\0\xFF\xFFthis program";
    // The length is passed explicitly because the bytes contain zeros, at which a plain C string
    // would end. The 1 taken off is the terminating zero that the literal adds.
    write("TextFiles/program.txt", std::string(program, sizeof program - 1));
    ReadTextWindow& w = readTextWindow();
    w.fileList->setCurrentRow(0);
    w.readButton->onClicked();
    EXPECT_TRUE(spoken.empty());
    EXPECT_TRUE(shownText("The file program.txt holds no text to read"));

    // Lies beside the data folder, not in it, so the file can reach the library only through Add.
    const auto outside = dataRoot.parent_path() / "picture.txt";
    const char picture[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR";
    std::ofstream(outside, std::ios::binary) << std::string(picture, sizeof picture - 1);
    ReadTextWindow::textFileChooser() = [&] { return QString::fromStdString(outside.string()); };
    zvtest::presenter().shown.clear();
    w.addButton->onClicked();
    EXPECT_TRUE(shownText("The file picture.txt holds no text to read"));
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "TextFiles/picture.txt"));
    // The one row is program.txt, written before the window opened; the refused picture added
    // none.
    EXPECT_EQ(w.fileList->count(), 1);
}

// A file that gives her nothing to say (empty, blanks only, no letter she reads) is refused at Add,
// and Read of such a file already in the library tells why instead of staying silent.
TEST_F(ReadTextWindowTest, AFileWithNothingToReadIsToldAtAddAndAtRead) {
    struct Case {
        std::string bytes;
        std::string told;  // follows "The file <name> "
    } cases[] = {
        {"", "is empty"},
        {"   \r\n\r\n\t", "holds no words she can read aloud"},
        {"--- *** ---", "holds no words she can read aloud"},
        {"\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1", "holds no words she can read aloud"},
    };
    // The path stays the same for all cases and only the bytes change, so the chooser needs
    // setting just once.
    const auto outside = dataRoot.parent_path() / "given.txt";
    ReadTextWindow::textFileChooser() = [&] { return QString::fromStdString(outside.string()); };
    ReadTextWindow& w = readTextWindow();
    for (const Case& c : cases) {
        std::ofstream(outside, std::ios::binary | std::ios::trunc) << c.bytes;
        // Several cases expect the same words about the same file name, so a message left from the
        // round before would satisfy the checks below.
        zvtest::presenter().shown.clear();
        w.addButton->onClicked();
        EXPECT_TRUE(shownText("The file given.txt " + c.told)) << c.bytes;
        EXPECT_TRUE(shownText("so it was not added.")) << c.bytes;
        EXPECT_FALSE(std::filesystem::exists(dataRoot / "TextFiles/given.txt")) << c.bytes;
        EXPECT_EQ(w.fileList->count(), 0) << c.bytes;

        // The same bytes in a file of the library: Read tells, and says nothing.
        write("TextFiles/kept.txt", "A story.");
        // The row is put in by hand because the window was built before kept.txt existed, and Add
        // would refuse these bytes.
        w.fileList->addItem("kept.txt");
        w.fileList->setCurrentRow(0);
        // Overwritten after its row is in the list, so Read has to judge the bytes it finds at the
        // click.
        write("TextFiles/kept.txt", c.bytes);
        zvtest::presenter().shown.clear();
        w.readButton->onClicked();
        EXPECT_TRUE(shownText("The file kept.txt " + c.told)) << c.bytes;
        EXPECT_TRUE(spoken.empty()) << c.bytes;
        // The next round expects a count of 0 after its refused Add, and row 0 to be its own
        // kept.txt.
        w.fileList->clear();
    }
    // One letter is enough to read.
    std::ofstream(outside, std::ios::binary | std::ios::trunc) << "a";
    w.addButton->onClicked();
    EXPECT_EQ(read("TextFiles/given.txt"), "a");
}

// A file added takes its place in the library's name order at once, as it will at the next start,
// and the row chosen before stays chosen.
TEST_F(ReadTextWindowTest, AnAddedFileIsListedInNameOrderAtOnce) {
    for (const char* name : {"alpha.txt", "Charlie.txt", "echo.txt"}) write(std::string("TextFiles/") + name, "text");
    ReadTextWindow& w = readTextWindow();
    // Row 1 is Charlie.txt in the order alpha, Charlie, echo.
    w.fileList->setCurrentRow(1);
    auto rows = [&] {
        std::vector<std::string> inOrder;
        for (int i = 0; i < w.fileList->count(); ++i) inOrder.push_back(w.fileList->item(i)->text().toStdString());
        return inOrder;
    };
    // The four names fall at both ends and on either side of the chosen row. Charlie.txt moves
    // from row 1 to row 2 when bravo.txt arrives and to row 3 with Aardvark.txt, so keeping the
    // row number instead of the item would choose another file.
    for (const char* name : {"Delta.txt", "bravo.txt", "Zulu.txt", "Aardvark.txt"}) {
        const auto outside = dataRoot.parent_path() / name;
        std::ofstream(outside, std::ios::binary) << "some words";
        // The chooser refers to this round's path, so the click has to come before the round ends.
        ReadTextWindow::textFileChooser() = [&] { return QString::fromStdString(outside.string()); };
        w.addButton->onClicked();
    }
    const std::vector<std::string> expected = {"Aardvark.txt", "alpha.txt", "bravo.txt", "Charlie.txt",
                                               "Delta.txt", "echo.txt", "Zulu.txt"};
    EXPECT_EQ(rows(), expected);
    // Stops the test here if nothing is chosen, since the next line dereferences the item.
    ASSERT_NE(w.fileList->currentItem(), nullptr);
    EXPECT_EQ(w.fileList->currentItem()->text(), "Charlie.txt");
    // The same order as a fresh start lists them.
    zv::destroyAllFormsForTests();
    // A new window sorts the folder from scratch, which checks the place given to added files
    // against the order used at loading.
    ReadTextWindow& again = readTextWindow();
    std::vector<std::string> fresh;
    for (int i = 0; i < again.fileList->count(); ++i) fresh.push_back(again.fileList->item(i)->text().toStdString());
    EXPECT_EQ(fresh, expected);
}

TEST_F(ReadTextWindowTest, ReadAndSpeakSayTheFilteredTextWholeAndStopCutsOff) {
    write("TextFiles/story.txt", "It's 5 o'clock.\r\nBye");
    ReadTextWindow& w = readTextWindow();
    w.fileList->setCurrentRow(0);
    w.readButton->onClicked();
    w.textBox->setPlainText(QString::fromUtf8("Caf\xC3\xA9 au-lait"));
    w.speakButton->onClicked();
    // Read and Speak go through the same filter and each text arrives in a single piece: the
    // apostrophes, the accented letter and the hyphen are gone, and the line end has gained its ",
    // ".
    EXPECT_EQ(spoken, (std::vector<std::string>{"Its 5 oclock., \r\nBye", "Caf aulait"}));
    // The filter works on what is spoken; the user's text in the box stays as typed.
    EXPECT_EQ(w.textBox->toPlainText(), QString::fromUtf8("Caf\xC3\xA9 au-lait"));

    w.textBox->clear();
    w.speakButton->onClicked();
    // Still the two texts from above: an empty box hands nothing to the voice.
    EXPECT_EQ(spoken.size(), 2u);
    w.stopButton->onClicked();
    // Exactly one, so neither Read nor Speak cut anything off on the way; only Stop did.
    EXPECT_EQ(cutOffs, 1);
    EXPECT_TRUE(zv::chat::chatTurn().conversation().userInterrupted);
}

TEST_F(ReadTextWindowTest, WithoutAChosenRowReadAndDeleteOnlySaySo) {
    write("TextFiles/keep.txt", "x");
    ReadTextWindow& w = readTextWindow();
    w.readButton->onClicked();
    w.deleteButton->onClicked();
    // One message for each click. An ASSERT, because the lines below index into the list.
    ASSERT_EQ(zvtest::presenter().shown.size(), 2u);
    EXPECT_EQ(zvtest::presenter().shown[0].text, "Please select a text file to read from the list or add one.");
    EXPECT_EQ(zvtest::presenter().shown[1].text, "Please choose a file to delete from the list.");
    EXPECT_TRUE(spoken.empty());
    EXPECT_EQ(read("TextFiles/keep.txt"), "x");
}

TEST_F(ReadTextWindowTest, AddCopiesIntoTheLibraryOnceAndDeleteRemovesFileAndRow) {
    const auto outside = dataRoot.parent_path() / "notes.txt";
    std::ofstream(outside, std::ios::binary) << "new text";
    ReadTextWindow::textFileChooser() = [&] { return QString::fromStdString(outside.string()); };
    ReadTextWindow& w = readTextWindow();
    w.addButton->onClicked();
    EXPECT_EQ(read("TextFiles/notes.txt"), "new text");
    ASSERT_EQ(w.fileList->count(), 1);
    // The same name again: the library's file is replaced only on Yes, and it stays one row.
    std::ofstream(outside, std::ios::binary) << "newer text";
    // The answers are used up in order: the second Add gets No and leaves the old file, the third
    // gets Yes and replaces it.
    zvtest::presenter().answers = {zv::MessageResult::No, zv::MessageResult::Yes};
    w.addButton->onClicked();
    EXPECT_EQ(read("TextFiles/notes.txt"), "new text");
    w.addButton->onClicked();
    EXPECT_EQ(read("TextFiles/notes.txt"), "newer text");
    ASSERT_EQ(w.fileList->count(), 1);
    // Three Adds but two questions: the first found no file of that name and asked nothing.
    EXPECT_EQ(zvtest::presenter().shown.size(), 2u);
    EXPECT_TRUE(shownText("There is already a text file called notes.txt. Do you want to replace it?"));

    w.fileList->setCurrentRow(0);
    w.deleteButton->onClicked();
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "TextFiles/notes.txt"));
    EXPECT_EQ(w.fileList->count(), 0);

    // An empty path is what a cancelled chooser returns; Add then leaves the list alone.
    ReadTextWindow::textFileChooser() = [] { return QString(); };
    w.addButton->onClicked();
    EXPECT_EQ(w.fileList->count(), 0);
    // A source that cannot be read adds no row, and the user hears why.
    std::filesystem::remove(outside);
    // Points the chooser back at the path, whose file has just been removed, so that the copy
    // fails at reading.
    ReadTextWindow::textFileChooser() = [&] { return QString::fromStdString(outside.string()); };
    zvtest::presenter().shown.clear();
    w.addButton->onClicked();
    EXPECT_EQ(w.fileList->count(), 0);
    // The reason in brackets is the full path followed by the system's own error text, so this
    // line depends on the platform's wording.
    EXPECT_TRUE(shownText("The file notes.txt could not be read (" + outside.string() + ": No such file or directory), so it was not added."));
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "TextFiles/notes.txt"));
}

TEST_F(ReadTextWindowTest, RewriteWritesAMarkovTextOfTheBoxAndSpeaksNothing) {
    ReadTextWindow& w = readTextWindow();
    // A marker text: if the rewrite of an empty box wrote or cleared anything, "old" would be
    // gone.
    w.rewriteBox->setPlainText("old");
    w.rewriteButton->onClicked();  // an empty box: nothing happens
    EXPECT_EQ(w.rewriteBox->toPlainText(), "old");

    w.textBox->setPlainText("Hi. Bye.");
    w.rewriteButton->onClicked();
    // This exact text, with its two trailing blanks, rests on the 0.9 set in SetUp; another value
    // there may call for another expectation here.
    EXPECT_EQ(w.rewriteBox->toPlainText(), "Bye.  ");
    EXPECT_EQ(w.textBox->toPlainText(), "Hi. Bye.");
    EXPECT_TRUE(spoken.empty());
}

TEST_F(ReadTextWindowTest, ClosingHidesAndKeepsTheWindow) {
    write("TextFiles/a.txt", "x");
    ReadTextWindow& w = readTextWindow();
    w.show();
    w.textBox->setPlainText("kept");
    w.close();
    EXPECT_FALSE(w.isVisible());
    // The same address shows that closing only hid the window, so its text is still there when it
    // is shown again.
    ASSERT_EQ(zv::formIfLoaded<ReadTextWindow>(), &w);
    EXPECT_EQ(w.textBox->toPlainText(), "kept");
    w.clearButton->onClicked();
    EXPECT_TRUE(w.textBox->toPlainText().isEmpty());
}

}  // namespace
