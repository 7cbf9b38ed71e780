// The room window's level editor pages: the six tabs, captions that fit their controls, the
// dialogs' filters and folder, and controls that reach the editor's rules.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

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
        // Each page stands in a scroll area of its own (it scrolls in a room opened smaller).
        auto* area = qobject_cast<QScrollArea*>(tabs.widget(t));
        ASSERT_NE(area, nullptr) << tabs.tabText(t).toStdString();
        QWidget* page = area->widget();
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

// The real pages, with an editor over the loaded world behind their controls.
class PagesOverTheWorld : public zvtest::world::LevelEditorTest {
protected:
    void TearDown() override {
        editor.reset();
        shownPages.reset();
        tabs.reset();
        LevelEditorTest::TearDown();
    }

    // Loads the level and puts an editor over the same world whose controls are these pages.
    LevelEditorPages& pagesOverLoaded() {
        auto& e = load();
        tabs = std::make_unique<QTabWidget>();
        shownPages = std::make_unique<LevelEditorPages>(tabs.get());
        editor = std::make_unique<LevelEditor>(LevelEditor::Parts{
            e.world, engine, e.room, *shownPages, [&e] { return e.viewport; }, {}, {}, [] { return true; }, {}, {}});
        shownPages->setEditor(editor.get());
        return *shownPages;
    }

    std::unique_ptr<QTabWidget> tabs;
    std::unique_ptr<LevelEditorPages> shownPages;
    std::unique_ptr<LevelEditor> editor;
};

TEST_F(PagesOverTheWorld, TheControlsRunTheEditorsRules) {
    LevelEditorPages& pages = pagesOverLoaded();
    auto& e = *loaded;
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
// a number the user did not type, a number typed and erased is never applied, and "Set" refuses
// what cannot be used, saying why and quoting what was typed, with the landscape, the grass and the
// level file as they were.
TEST_F(PagesOverTheWorld, NumberBoxesTakeOnlyWhatTheUserTyped) {
    LevelEditorPages& pages = pagesOverLoaded();
    auto& e = *loaded;
    pages.scaleBox->setText("4");
    pages.heightBox->setText("3");
    pages.grassCountBox->setText("300");
    const std::string before = fileText();
    const auto landscape = e.world.landscape();
    const auto grass = e.world.grassMiniMesh();
    struct Case {
        QLineEdit* box;
        QString typed;
        int erased;  // Backspaces after typing
        QPushButton* set;
        std::string said;  // part of the one message
    } cases[] = {
        {pages.scaleBox, "-3", 0, pages.setScaleButton, "The landscape scale \"-3\" is out of range. Nothing was changed: type a whole number from 1 to"},
        {pages.grassCountBox, "-4", 0, pages.setGrassCountButton, "The grass amount \"-4\" is out of range. Nothing was changed: type a whole number from 0 to 100000."},
        {pages.grassCountBox, "-100", 0, pages.setGrassCountButton, "The grass amount \"-100\" is out of range."},
        {pages.heightBox, "1e5", 0, pages.setScaleButton, "The height texture value \"1e5\" is out of range. Nothing was changed: type a whole number from -1028 to 1028."},
        {pages.heightBox, "abc", 0, pages.setScaleButton, "The height texture value \"abc\" is not a number."},
        {pages.grassCountBox, "300", 3, pages.setGrassCountButton, "The grass amount box is empty."},
        {pages.scaleBox, "50", 2, pages.setScaleButton, "The landscape scale box is empty."},
        {pages.grassCountBox, QString::fromUtf8("12\u03A9"), 0, pages.setGrassCountButton,
         "The grass amount \"12<U+03A9>\" is not a number."},
        {pages.grassCountBox, "99999999999", 0, pages.setGrassCountButton, "The grass amount \"99999999999\" is out of range."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        c.box->selectAll();
        QTest::keyClick(c.box, Qt::Key_Delete);
        // The key helpers know no letter beyond ASCII: such a letter comes in as an input method gives it.
        for (const QChar letter : c.typed) {
            if (letter.unicode() < 128) QTest::keyClick(c.box, letter.toLatin1());
            else c.box->insert(QString(letter));
        }
        EXPECT_EQ(c.box->text(), c.typed);
        for (int i = 0; i < c.erased; ++i) QTest::keyClick(c.box, Qt::Key_Backspace);
        messages.texts.clear();
        worldMessages.clear();
        c.set->click();
        ASSERT_EQ(messages.texts.size() + worldMessages.size(), 1u);
        const std::string said = messages.texts.empty() ? worldMessages[0] : messages.texts[0];
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(e.world.landscape(), landscape);
        EXPECT_EQ(e.world.grassMiniMesh(), grass);
        EXPECT_EQ(e.world.grassCount, 300);
        EXPECT_FLOAT_EQ(e.world.landscapeScale, 4);
        EXPECT_EQ(fileText(), before);
        c.box->setText(c.box == pages.grassCountBox ? "300" : c.box == pages.scaleBox ? "4" : "3");
    }
}

// "Set" beside PositionX, pressed in the real page: the object moves and its line is in the level
// file at once, without a mouse release over the view.
TEST_F(PagesOverTheWorld, ASetMoveIsInTheLevelFileAtOnce) {
    LevelEditorPages& pages = pagesOverLoaded();
    auto& e = *loaded;
    editor->populate();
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

// "Load Object As Mesh" in the real page: the new object's row is the chosen one and the label
// names it, so what the panel shows is what "Set" moves.
TEST_F(PagesOverTheWorld, AnObjectLoadedAsAMeshIsTheOneThePanelNames) {
    LevelEditorPages& pages = pagesOverLoaded();
    auto& e = *loaded;
    editor->populate();
    pages.addObjectRow("tree1.x id=12");
    pages.addObjectRow("rock.x id=123456");
    ASSERT_GT(pages.modelList->count(), 0);
    const QList<QListWidgetItem*> rock = pages.modelList->findItems("rock.x", Qt::MatchExactly);
    ASSERT_EQ(rock.size(), 1);
    pages.modelList->setCurrentItem(rock[0]);
    pages.loadMeshButton->click();
    ASSERT_EQ(e.world.selectedObject, 3);
    EXPECT_EQ(pages.chosenObjectRow(), 2);
    EXPECT_EQ(pages.objectList->currentItem()->text().toStdString(),
              "rock.x id=" + std::to_string(e.world.placedObject(3)->record.id));
    EXPECT_EQ(pages.currentIdLabel->text(), "MESH ID: 3");
    EXPECT_EQ(pages.currentObjectLabel->text(), "rock.x");
    QTest::keyClicks(pages.typedBoxes[0], "7");
    pages.typedSetButtons[0]->click();
    EXPECT_EQ(engine.position(e.world.placedObject(3)->engineObject()).x, 7);
    EXPECT_EQ(engine.position(e.world.placedObject(1)->engineObject()).x, 10);
}

}  // namespace
