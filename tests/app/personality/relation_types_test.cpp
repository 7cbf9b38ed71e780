// The relation-type chooser: its 63 entries and their numbers, the files of a type, and the window
// that hands a chosen type to the engine and keeps its description.
#include "personality/relation_types.h"

#include <gtest/gtest.h>

#include <QImage>

#include "personality/relation_picture_window.h"
#include "personality/relation_type_window.h"
#include "platform/qttext.h"
#include "../windows_fixture.h"

namespace {

using zvtest::presenter;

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
    EXPECT_EQ(zv::relationTypeNumber("no number"), std::nullopt);
    EXPECT_EQ(zv::relationTypePicture(5), "Images\\Fractals\\Fractal005.jpg");
    EXPECT_EQ(zv::relationTypePicture(36), "Images\\Fractals\\Fractal036.jpg");
    EXPECT_EQ(zv::relationTypeDescription(104), "Data\\Fractals\\Fractal104.dat");
    EXPECT_EQ(zv::relationTypePicture(1000), "");
    EXPECT_EQ(zv::relationTypeDescription(-1), "");
}

class RelationTypeChooser : public zvtest::WindowsTest {
protected:
    void picture(int number, QColor colour) {
        std::filesystem::create_directories(dataRoot / "Images/Fractals");
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        const std::string name = zv::relationTypePicture(number).substr(std::string("Images\\Fractals\\").size());
        ASSERT_TRUE(image.save(QString::fromStdString((dataRoot / "Images/Fractals" / name).string())));
    }
    int chooseEntry(RelationTypeWindow& w, const std::string& entry) {
        const int index = w.typeChooser->findText(zv::toQt(entry));
        w.onTypeChosen(index);
        return index;
    }
};

TEST_F(RelationTypeChooser, TheFirstShowingShowsTypeOneAndLeavesTheEngineAlone) {
    picture(1, Qt::red);
    write("Data/Fractals/Fractal001.dat", "Round and whole.\r\n");
    RelationTypeWindow& w = loadedWindow<RelationTypeWindow>(true);
    EXPECT_EQ(w.typeChooser->count(), 63);
    EXPECT_EQ(w.typeChooser->currentText(), "Choose a Fractal-Shape for Zuva's Mind");
    EXPECT_EQ(zv::programState().keptCurrentFractal, 1);
    EXPECT_FALSE(w.typePicture->pixmap().isNull());
    EXPECT_EQ(w.descriptionBox->toPlainText(), "Round and whole.\n");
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
    EXPECT_EQ(relationPictureWindow().pictureBox->pixmap().size(), QSize(40, 30));

    // A type without picture or description: reported, and still chosen, with an empty box.
    presenter().answers.push_back(zv::MessageResult::Ignore);
    chooseEntry(w, "Singularity, RelType-0");
    EXPECT_EQ(engine.argsOf("SetFractalRelType"), "0");
    EXPECT_TRUE(shownText("RelationTypeWindow.onTypeChosen"));
    EXPECT_TRUE(w.descriptionBox->toPlainText().isEmpty());
    w.descriptionBox->setPlainText("The point where it starts.");
    w.onSaveDescriptionClicked();
    EXPECT_EQ(read("Data/Fractals/Fractal000.dat"), "The point where it starts.\r\n");
}

}  // namespace
