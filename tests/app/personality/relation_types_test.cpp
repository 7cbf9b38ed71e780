// The relation-type chooser: its 63 entries and their numbers, the files of a type, and the window
// that hands a chosen type to the engine and keeps its description.
#include "personality/relation_types.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <filesystem>

#include "platform/datafolder.h"
#include "zv/files.h"

#include "personality/relation_picture_window.h"
#include "personality/relation_type_window.h"
#include "platform/qttext.h"
#include "../windows_fixture.h"

namespace {

using zvtest::presenter;

// An entry's place in the list is not its number: the two agree up to entry 11, but entry 12
// carries 18 and entry 20 carries 36. Code that has an index must therefore read the number from
// the entry's text, as the cases here pin down.
TEST(RelationTypes, EntriesCarryTheirNumbersInListOrder) {
    const auto& entries = zv::relationTypeEntries();
    ASSERT_EQ(entries.size(), 63u);
    const std::pair<int, const char*> cases[] = {
        {0, "Singularity, RelType-0"},          {5, "Newton Variation 1, RelType-5"},
        {10, "z=z*z*z*z+c, RelType-10"},         {11, "z=z*z*z*z+c, RelType-11"},
        {12, "Newton/Mandel N/M Set 1, RelType-18"}, {20, "Newton Variation 4, RelType-36"},
        {30, "Newton Variation 14, RelType-62"}, {47, "Newton Variation 31, RelType-86"},
        {51, "Vekra 1, RelType-102"},            {52, "Vekra 2, RelType-104"},
        {62, "Vekra 12, RelType-117"},
    };
    for (const auto& [index, text] : cases) EXPECT_EQ(entries[index], text) << index;
    EXPECT_EQ(zv::relationTypeNumber("Newton/Mandel N/M Set 8, RelType-25"), 25);
    // Text without a number gives an empty optional, so a caller may dereference the result only
    // for text known to carry one.
    EXPECT_EQ(zv::relationTypeNumber("no number"), std::nullopt);
    // The number is padded to three digits, 5 becoming 005. Numbers outside that form, such as
    // 1000 or -1, give an empty path instead of a wrong file name.
    EXPECT_EQ(zv::relationTypePicture(5), "Images\\Fractals\\Fractal005.jpg");
    EXPECT_EQ(zv::relationTypePicture(36), "Images\\Fractals\\Fractal036.jpg");
    EXPECT_EQ(zv::relationTypeDescription(104), "Data\\Fractals\\Fractal104.dat");
    EXPECT_EQ(zv::relationTypePicture(1000), "");
    EXPECT_EQ(zv::relationTypeDescription(-1), "");
}

// Every type the chooser lists comes with its description: whole CR LF lines of plain text, the
// first naming the entry's label and number.
TEST(RelationTypes, EveryTypeHasItsBundledDescription) {
    // The descriptions are read straight from the bundled tree, not from a test's own data folder,
    // so this checks the files themselves without any window.
    const std::string folder = std::string(ZV_BUNDLED_DATA_DIR) + "/Zuva4Std/";
    for (const std::string& entry : zv::relationTypeEntries()) {
        SCOPED_TRACE(entry);
        const int number = *zv::relationTypeNumber(entry);
        std::string text;
        // An ASSERT leaves the test at once, so the first unreadable file ends the loop; the trace
        // names its entry.
        ASSERT_TRUE(zv::readWholeFile(zv::dataFilePath(folder, zv::relationTypeDescription(number)), text));
        ASSERT_TRUE(text.ends_with("\r\n"));
        for (std::size_t at = 0; at < text.size(); ++at) {
            // Plain char may be signed; the cast keeps a byte such as E9 at 233, both for the
            // range check and for the number printed on failure.
            const unsigned char c = static_cast<unsigned char>(text[at]);
            // This check and the next one work as a pair: each LF needs a CR before it and each CR
            // an LF after it. The bounds are tested first, so neither reads past the text.
            if (c == '\n') {
                EXPECT_TRUE(at > 0 && text[at - 1] == '\r') << "a line end without CR at " << at;
            }
            if (c == '\r') {
                EXPECT_TRUE(at + 1 < text.size() && text[at + 1] == '\n') << "a lone CR at " << at;
            }
            // Tabs fail here as well, since 0x09 lies below 0x20 and only CR and LF are excepted.
            EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << int(c) << " at " << at;
        }
        // The cut is made at the last ", RelType-", so "Vekra 1, RelType-102" leaves "Vekra 1" and
        // the first line must read "Vekra 1, relation type 102".
        const std::string label = entry.substr(0, entry.rfind(", RelType-"));
        EXPECT_EQ(text.substr(0, text.find("\r\n")), label + ", relation type " + std::to_string(number));
        EXPECT_GT(text.size(), 400u);
    }
}

class RelationTypeChooser : public zvtest::WindowsTest {
protected:
    // Saves a one-colour 40 by 30 picture under the name the chooser looks for. The folder part of
    // that name is cut off because it is written with backslashes, and the path is built from
    // dataRoot instead. A failed ASSERT leaves only this helper, not the calling test.
    void picture(int number, QColor colour) {
        std::filesystem::create_directories(dataRoot / "Images/Fractals");
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        const std::string name = zv::relationTypePicture(number).substr(std::string("Images\\Fractals\\").size());
        ASSERT_TRUE(image.save(QString::fromStdString((dataRoot / "Images/Fractals" / name).string())));
    }
    // Calls the window's handler directly with the index found. Text that is not in the list gives
    // -1, which is passed on as it is.
    int chooseEntry(RelationTypeWindow& w, const std::string& entry) {
        const int index = w.typeChooser->findText(zv::toQt(entry));
        w.onTypeChosen(index);
        return index;
    }
};

// Type 1 is shown and kept in the program state while the box still holds its prompt, and no
// engine call may result from merely opening the window.
TEST_F(RelationTypeChooser, TheFirstShowingShowsTypeOneAndLeavesTheEngineAlone) {
    picture(1, Qt::red);
    write("Data/Fractals/Fractal001.dat", "Round and whole.\r\n");
    RelationTypeWindow& w = loadedWindow<RelationTypeWindow>(true);
    EXPECT_EQ(w.typeChooser->count(), 63);
    EXPECT_EQ(w.typeChooser->currentText(), "Choose a Fractal-Shape for Zuva's Mind");
    EXPECT_EQ(zv::programState().keptCurrentFractal, 1);
    EXPECT_FALSE(w.typePicture->pixmap().isNull());
    EXPECT_EQ(w.descriptionBox->toPlainText(), "Round and whole.");
    EXPECT_TRUE(engine.calls.empty());
}

TEST_F(RelationTypeChooser, ChoosingATypeTellsTheEngineAndShowsItsPictureAndDescription) {
    picture(36, Qt::blue);
    write("Data/Fractals/Fractal036.dat", "Spirals.");
    RelationTypeWindow& w = loadedWindow<RelationTypeWindow>(true);
    chooseEntry(w, "Newton Variation 4, RelType-36");
    EXPECT_EQ(zv::programState().keptCurrentFractal, 36);
    EXPECT_EQ(engine.argsOf("SetFractalRelType"), "36");
    const QColor shown = w.typePicture->pixmap().toImage().pixelColor(0, 0);  // a JPEG: close to the colour
    EXPECT_TRUE(shown.blue() > 200 && shown.red() < 50 && shown.green() < 50) << shown.name().toStdString();
    EXPECT_EQ(w.descriptionBox->toPlainText(), "Spirals.");
    EXPECT_EQ(w.shownPicture, "Images\\Fractals\\Fractal036.jpg");

    w.onShowLargeClicked();
    EXPECT_TRUE(relationPictureWindow().isVisible());
    // The large window must show the picture in the file's own size, 40 by 30.
    EXPECT_EQ(relationPictureWindow().pictureBox->pixmap().size(), QSize(40, 30));

    // A type without picture or description: told in plain words, and still chosen, with an empty box.
    chooseEntry(w, "Singularity, RelType-0");
    // Zero is a real type and must reach the engine like the others, not be taken for "nothing
    // chosen".
    EXPECT_EQ(engine.argsOf("SetFractalRelType"), "0");
    EXPECT_TRUE(shownText("Fractal000.jpg is not there. The relation type is chosen all the same."));
    EXPECT_FALSE(shownText("Location: QUELLISA."));
    EXPECT_TRUE(w.descriptionBox->toPlainText().isEmpty());
    w.descriptionBox->setPlainText("The point where it starts.");
    w.onSaveDescriptionClicked();
    // Saving creates the file that was missing and adds the closing CR LF, which the box does not
    // show.
    EXPECT_EQ(read("Data/Fractals/Fractal000.dat"), "The point where it starts.\r\n");
}

// With the bundled files in the data folder every entry shows its own description, and the box's
// prompt and its longest entry fit it whole.
TEST_F(RelationTypeChooser, TheBundledDescriptionsShowAndTheChoiceTextFits) {
    // The leading slash lets each folder be appended to the tree's path, but it is dropped for the
    // target: joining an absolute path to dataRoot would discard dataRoot. The files must be in
    // place before the window loads, as it shows type 1 at once.
    for (const std::string& tree : zv::bundledDataFolders())
        for (const char* sub : {"/Data/Fractals", "/Images/Fractals"})
            if (std::filesystem::is_directory(tree + sub))
                zv::installDataTree({tree + sub}, (dataRoot / std::string(sub).substr(1)).string());
    RelationTypeWindow& w = loadedWindow<RelationTypeWindow>(true);
    EXPECT_TRUE(w.descriptionBox->toPlainText().startsWith("Globe, relation type 1\n"));
    for (const std::string& entry : zv::relationTypeEntries()) {
        SCOPED_TRACE(entry);
        const int number = *zv::relationTypeNumber(entry);
        chooseEntry(w, entry);
        const std::string label = entry.substr(0, entry.rfind(", RelType-"));
        EXPECT_TRUE(w.descriptionBox->toPlainText().startsWith(zv::toQt(label + ", relation type " + std::to_string(number))));
        EXPECT_FALSE(w.typePicture->pixmap().isNull());
    }
    // No entry may have raised a message, so none lacked its picture or description.
    EXPECT_TRUE(presenter().shown.empty());

    // The index is cleared first because doing so also empties the edit text; the prompt set
    // afterwards stays.
    w.typeChooser->setCurrentIndex(-1);
    w.typeChooser->setEditText("Choose a Fractal-Shape for Zuva's Mind");
    // Pending layout events are handled before the width is measured.
    QApplication::processEvents();
    const QLineEdit* edit = w.typeChooser->lineEdit();
    // The line edit keeps 2 pixels of margin on either side of its text.
    const int room = edit->contentsRect().width() - 4;
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), room);
    for (const std::string& entry : zv::relationTypeEntries())
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(zv::toQt(entry)), room) << entry;
}

// A description saved and shown again is the one typed: its lines kept with CR LF, and no empty
// line more at each save.
TEST_F(RelationTypeChooser, ADescriptionOfSeveralLinesIsSavedWithCrLfAndShowsAgainAsTyped) {
    picture(1, Qt::red);
    write("Data/Fractals/Fractal001.dat", "First line.\r\nSecond line.\r\n");
    RelationTypeWindow& w = loadedWindow<RelationTypeWindow>(true);
    EXPECT_EQ(w.descriptionBox->toPlainText(), "First line.\nSecond line.");
    // The box drops one closing line end on reading and the save puts one back, so an unchanged
    // description is written byte for byte as it was.
    w.onSaveDescriptionClicked();
    EXPECT_EQ(read("Data/Fractals/Fractal001.dat"), "First line.\r\nSecond line.\r\n");

    w.descriptionBox->setPlainText("Third.\n\nFourth.\n");
    w.onSaveDescriptionClicked();
    // Going to another type and back makes the box show what was stored, not what was left in it.
    // The typed text ends in a line break, so the file ends in two CR LF, of which reading removes
    // just one.
    chooseEntry(w, "Newton Variation 4, RelType-36");
    chooseEntry(w, "Globe, RelType-1");
    EXPECT_EQ(w.descriptionBox->toPlainText(), "Third.\n\nFourth.\n");
    w.onSaveDescriptionClicked();
    EXPECT_EQ(read("Data/Fractals/Fractal001.dat"), "Third.\r\n\r\nFourth.\r\n\r\n");
}

}  // namespace
