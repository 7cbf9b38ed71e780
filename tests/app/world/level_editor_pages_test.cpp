// The room window's level editor pages: the six tabs, captions that fit their controls, the
// dialogs' filters and folder, and controls that reach the editor's rules.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "3d/world/level_editor_pages.h"
#include "level_editor_fixture.h"

using namespace zv::world;

namespace {

TEST(LevelEditorPages, SixTabsOpeningOnGrass) {
    QTabWidget tabs;
    LevelEditorPages pages(&tabs);
    ASSERT_EQ(tabs.count(), 6);
    const char* captions[] = {"Landscape", "Models", "Actors", "Trees", "Grass", "Lights"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tabs.tabText(i), captions[i]);
    EXPECT_EQ(tabs.currentIndex(), 4);
    EXPECT_EQ(pages.positionOption->text(), "Position");
    EXPECT_EQ(pages.transformLabels[0]->text(), "PositionX");
    EXPECT_TRUE(pages.axisBoxes[2]->isChecked());
    EXPECT_FALSE(pages.alphaFlagBox->isChecked());
}

TEST(LevelEditorPages, EveryCaptionFitsItsControl) {
    QTabWidget tabs;
    tabs.resize(362, 678);
    LevelEditorPages pages(&tabs);
    for (int t = 0; t < tabs.count(); ++t) {
        QWidget* page = tabs.widget(t);
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
            const QFontMetrics metrics(b->font());
            int widest = 0;
            for (const QString& line : b->text().split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
            // Check and option boxes have their box in front of the text.
            const int room = qobject_cast<QPushButton*>(b) ? 6 : 22;
            EXPECT_LE(widest + room, b->width()) << tabs.tabText(t).toStdString() << ": " << b->text().toStdString();
        }
        for (QLabel* l : page->findChildren<QLabel*>())
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width())
                << tabs.tabText(t).toStdString() << ": " << l->text().toStdString();
        // Every tab shows in the strip's width.
        EXPECT_LE(tabs.tabBar()->tabRect(t).right(), 362) << tabs.tabText(t).toStdString();
        // Everything lies on the page.
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (w->parentWidget() == page) {
                EXPECT_LE(w->geometry().right(), 362)
                    << tabs.tabText(t).toStdString() << ": " << w->metaObject()->className();
            }
        }
    }
    if (const char* look = std::getenv("ZV_EDITOR_LOOK")) {
        tabs.show();
        for (int t = 0; t < tabs.count(); ++t) {
            tabs.setCurrentIndex(t);
            tabs.grab().save(QString("%1/tab-%2.png").arg(look).arg(t));
        }
    }
}

TEST(LevelEditorPages, FiltersBecomeQtFiltersAndDialogsStartInTheLevelsFolder) {
    EXPECT_EQ(LevelEditorPages::qtFilter(kHeightMapFilter), "Images Files (*.bmp *.jpg)");
    EXPECT_EQ(LevelEditorPages::qtFilter(kGrassBladeFilter), "Images Files (*.dds)");
    EXPECT_EQ(LevelEditorPages::qtFilter("plain"), "plain");
    QTabWidget tabs;
    LevelEditorPages pages(&tabs);
    pages.setLevelsFolder("/levels/");
    std::string folder, filter;
    LevelEditorPages::FileChooser saved = LevelEditorPages::fileChooser();
    LevelEditorPages::fileChooser() = [&](const std::string& f, const std::string& q) -> std::optional<std::string> {
        folder = f;
        filter = q;
        return std::nullopt;
    };
    EXPECT_FALSE(pages.chooseFile(kSkyFilter).has_value());
    LevelEditorPages::fileChooser() = saved;
    EXPECT_EQ(folder, "/levels/");
    EXPECT_EQ(filter, "Images Files (*.bmp *.jpg)");
}

class PagesOverTheWorld : public zvtest::world::LevelEditorTest {};

TEST_F(PagesOverTheWorld, TheControlsRunTheEditorsRules) {
    auto& e = load();
    QTabWidget tabs;
    LevelEditorPages pages(&tabs);
    // An editor over the same world whose controls are these pages.
    LevelEditor editor({e.world, engine, e.room, pages, [&e] { return e.viewport; }, {}, {}, [] { return true; },
                        {}, {}});
    pages.setEditor(&editor);
    // A scale box holding no number keeps what was typed and stores nothing.
    pages.scaleBox->setText("x");
    EXPECT_EQ(pages.scaleBox->text(), "x");
    EXPECT_FLOAT_EQ(e.world.landscapeScale, 4);
    // Choosing the mesh's row and ticking the alpha flag writes its line.
    pages.addObjectRow("tree1.x id=12");
    QListWidgetItem* row = pages.objectList->item(0);
    pages.objectList->setCurrentItem(row);
    emit pages.objectList->itemClicked(row);
    EXPECT_EQ(e.world.selectedObject, 1);
    EXPECT_EQ(pages.currentIdLabel->text(), "MESH ID: 1");
    pages.alphaFlagBox->setChecked(true);
    EXPECT_NE(fileText().find("alpha=[true] invisible=[false] id=12\r\n"), std::string::npos);
    // "Load Object As Mesh" without a chosen model says so.
    pages.loadMeshButton->click();
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"Please select an object file from the list."}));
    EXPECT_FALSE(pages.alphaFlagBox->isChecked());
}

// Typed into the real boxes as the user types, key by key: a "-" or a letter is never replaced by
// a number the user did not type, and "Set" refuses what cannot be used, saying why, with the
// landscape, the grass and the level file as they were.
TEST_F(PagesOverTheWorld, NumberBoxesTakeOnlyWhatTheUserTyped) {
    auto& e = load();
    QTabWidget tabs;
    LevelEditorPages pages(&tabs);
    LevelEditor editor({e.world, engine, e.room, pages, [&e] { return e.viewport; }, {}, {}, [] { return true; },
                        {}, {}});
    pages.setEditor(&editor);
    pages.scaleBox->setText("4");
    pages.heightBox->setText("3");
    pages.grassCountBox->setText("300");
    const std::string before = fileText();
    const auto landscape = e.world.landscape();
    const auto grass = e.world.grassMiniMesh();
    struct Case {
        QLineEdit* box;
        const char* typed;
        QPushButton* set;
    } cases[] = {
        {pages.scaleBox, "-3", pages.setScaleButton},
        {pages.grassCountBox, "-4", pages.setGrassCountButton},
        {pages.grassCountBox, "-100", pages.setGrassCountButton},
        {pages.heightBox, "abc", pages.setScaleButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        c.box->selectAll();
        QTest::keyClick(c.box, Qt::Key_Delete);
        QTest::keyClicks(c.box, c.typed);
        EXPECT_EQ(c.box->text().toStdString(), c.typed);
        messages.texts.clear();
        worldMessages.clear();
        c.set->click();
        EXPECT_EQ(messages.texts.size() + worldMessages.size(), 1u);
        EXPECT_EQ(e.world.landscape(), landscape);
        EXPECT_EQ(e.world.grassMiniMesh(), grass);
        EXPECT_EQ(fileText(), before);
        c.box->setText(c.box == pages.grassCountBox ? "300" : c.box == pages.scaleBox ? "4" : "3");
    }
}

// "Set" beside PositionX, pressed in the real page: the object moves and its line is in the level
// file at once, without a mouse release over the view.
TEST_F(PagesOverTheWorld, ASetMoveIsInTheLevelFileAtOnce) {
    auto& e = load();
    QTabWidget tabs;
    LevelEditorPages pages(&tabs);
    LevelEditor editor({e.world, engine, e.room, pages, [&e] { return e.viewport; }, {}, {}, [] { return true; },
                        {}, {}});
    pages.setEditor(&editor);
    editor.populate();
    pages.addObjectRow("tree1.x id=12");
    QListWidgetItem* row = pages.objectList->item(0);
    pages.objectList->setCurrentItem(row);
    emit pages.objectList->itemClicked(row);
    QTest::keyClicks(pages.typedBoxes[0], "25");
    pages.typedSetButtons[0]->click();
    EXPECT_EQ(engine.position(e.world.placedObject(1)->engineObject()).x, 25);
    EXPECT_NE(fileText().find("#tree1 @ [25,0,20]"), std::string::npos);
    pages.typedBoxes[0]->clear();
    QTest::keyClicks(pages.typedBoxes[0], "-3");
    pages.typedSetButtons[0]->click();
    EXPECT_NE(fileText().find("#tree1 @ [-3,0,20]"), std::string::npos) << fileText();
    EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
