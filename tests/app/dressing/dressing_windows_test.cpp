// The dressing rooms and the colour picker as windows on the offscreen platform, over a recorder of
// what they ask of the avatars: captions and layout, each control forwarding its change (and code
// setting a control forwarding none), the room window's items opening them.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <cstdlib>

#include "3d/dressing/color_picker_window.h"
#include "3d/dressing/companion_dressing_window.h"
#include "3d/dressing/dressing_rooms.h"
#include "3d/dressing/user_dressing_window.h"
#include "3d/room/room_program.h"
#include "3d/room/room_window.h"
#include "3d/shared/three_d_state.h"
#include "platform/window_placement.h"
#include "shell/room_wiring.h"
#include "shell/three_d_views_wiring.h"
#include "dressing_fakes.h"
#include "widget_mouse.h"
#include "windows_fixture.h"

using namespace zv::dressing;
using Calls = std::vector<std::string>;

namespace {

using zvtest::pressOn;
using zvtest::releaseOn;

class DressingWindows : public zvtest::WindowsTest {
protected:
    zvtest::RecordingDressingActions actions;
    void SetUp() override {
        WindowsTest::SetUp();
        setDressingActionsForTests(&actions);
        resetProgramColorPickerForTests();
    }
    void TearDown() override {
        WindowsTest::TearDown();
        setDressingActionsForTests(nullptr);
        resetProgramColorPickerForTests();
    }
    static bool hasText(QWidget& window, const QString& text) {
        for (QLabel* l : window.findChildren<QLabel*>())
            if (l->text() == text) return true;
        for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
            if (b->text() == text) return true;
        for (QGroupBox* g : window.findChildren<QGroupBox*>())
            if (g->title() == text) return true;
        return false;
    }
    // With ZV_DRESSING_LOOK=<folder>, the window's picture is saved there to look at.
    static void saveLook(QWidget& window, const char* name) {
        if (const char* folder = std::getenv("ZV_DRESSING_LOOK"))
            window.grab().save(QString(folder) + "/" + name + ".png");
    }
    // Every visible child lies inside its parent (nothing clipped), except the ones named.
    static void expectNothingClipped(QWidget& window, const std::vector<QWidget*>& outside) {
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (w->isWindow() || w->isHidden() || !w->parentWidget()) continue;
            if (std::find(outside.begin(), outside.end(), w) != outside.end()) continue;
            const QRect parent = w->parentWidget()->rect();
            if (!w->inherits("QLabel") && !w->inherits("QAbstractButton") && !w->inherits("QGroupBox") &&
                !w->inherits("QAbstractSlider") && !w->inherits("QListWidget") && !w->inherits("QLineEdit"))
                continue;
            EXPECT_TRUE(parent.contains(w->geometry())) << w->metaObject()->className() << " "
                                                         << w->objectName().toStdString() << " at "
                                                         << w->geometry().x() << "," << w->geometry().y();
        }
    }
};

}  // namespace

TEST_F(DressingWindows, TheCompanionRoomShowsItsCaptionsAndTheLookAsItOpens) {
    actions.companion.sweater = true;
    actions.companion.hairType = 3;
    actions.companion.braOpacity = 25;
    actions.companion.hips = 60;
    CompanionDressingRoomWindow& window = companionDressingRoomWindow();
    EXPECT_EQ(window.windowTitle(), "Dressing Room Zuva");
    EXPECT_EQ(window.size(), QSize(416, 559));
    for (const char* text : {"Change Color", "Transparency", "Skirt", "Girl", "Bra", "Panties", "Finger Nails",
                             "Toe Nails", "Necklace String", "Necklace Beads", " Jeans", "Sneakers", "Sweater",
                             "Marriage Ring", "Horns", "Skirt On", "Hue", "Long Hair", "Bobbed", "Curly Hair",
                             "Breast Size", "Sorvela Face Morph", "Butt Size", "Elf Ears", "Wild Face"})
        EXPECT_TRUE(hasText(window, text)) << text;
    EXPECT_TRUE(window.garmentBoxes[2]->isChecked());
    EXPECT_FALSE(window.garmentBoxes[0]->isChecked());
    EXPECT_TRUE(window.hairStyleBoxes[2]->isChecked());
    EXPECT_EQ(window.braSeeThroughSlider->value(), 25);
    EXPECT_EQ(window.hipsSlider->value(), 60);
    EXPECT_EQ(window.skinSetList->count(), 2);
    EXPECT_EQ(window.hairColorList->count(), 7);
    EXPECT_GE(window.wildSlider->geometry().top(), window.height());  // below the visible area
    QLabel* wildCaption = nullptr;
    for (QLabel* l : window.findChildren<QLabel*>())
        if (l->text() == "Wild Face") wildCaption = l;
    ASSERT_NE(wildCaption, nullptr);
    EXPECT_GE(wildCaption->geometry().top(), window.height());
    expectNothingClipped(window, {window.wildSlider, wildCaption});
    saveLook(window, "companion-room");
    EXPECT_TRUE(actions.calls.empty());
}

// The skin-set and hair-colour lists of both rooms open with what the avatar wears chosen (the
// avatar keeps colour words in small letters), and with nothing chosen for a set no list names.
TEST_F(DressingWindows, TheListsOpenWithTheSkinSetAndHairColourWorn) {
    auto chosen = [](QListWidget* list) {
        const QList<QListWidgetItem*> rows = list->selectedItems();
        return rows.isEmpty() ? std::string("(none)") : rows.front()->text().toStdString();
    };
    actions.companion.skinSet = "Honey";
    actions.companion.hairColor = "jade";
    actions.user.skinSet = "Gone";
    actions.user.hairColor = "black";
    CompanionDressingRoomWindow& companion = companionDressingRoomWindow();
    EXPECT_EQ(chosen(companion.skinSetList), "Honey");
    EXPECT_EQ(chosen(companion.hairColorList), "Jade");
    UserDressingRoomWindow& user = userDressingRoomWindow();
    EXPECT_EQ(chosen(user.skinSetList), "(none)");
    EXPECT_EQ(chosen(user.hairColorList), "Black");
    // A style box refreshes the window from the rules: the colour the user clicked stays chosen.
    companion.hairColorList->setCurrentRow(1);
    emit companion.hairColorList->itemClicked(companion.hairColorList->item(1));
    companion.hairStyleBoxes[0]->click();
    EXPECT_EQ(chosen(companion.hairColorList), "Red");
    EXPECT_EQ(actions.calls, (Calls{"hair color Red", "hair type 1"}));
}

TEST_F(DressingWindows, TheCompanionRoomsControlsForwardTheUsersChangesOnly) {
    CompanionDressingRoomWindow& window = companionDressingRoomWindow();
    window.bustSlider->setValue(30);
    window.skirtSeeThroughSlider->setValue(0);
    window.garmentBoxes[0]->click();
    window.skirtBox->click();
    window.skirtHueSlider->setValue(44);
    EXPECT_EQ(actions.calls, (Calls{"shape 0 30", "see-through 2 0", "garment 0 on", "garment 3 on"}));
    releaseOn(window.skirtHueSlider, Qt::LeftButton);
    EXPECT_EQ(actions.calls.back(), "skirt hue 44");
    window.hairStyleBoxes[1]->click();
    EXPECT_EQ(actions.calls.back(), "hair type 2");
    EXPECT_FALSE(window.hairStyleBoxes[0]->isChecked());
    EXPECT_TRUE(window.hairStyleBoxes[1]->isChecked());

    // Code sets the controls from a new look: nothing is asked of the avatars.
    actions.calls.clear();
    actions.companion.jeans = false;
    actions.companion.bust = 80;
    actions.companion.hairType = 1;
    updateCompanionDressingRoom();
    EXPECT_TRUE(actions.calls.empty());
    EXPECT_EQ(window.bustSlider->value(), 80);
    EXPECT_FALSE(window.garmentBoxes[0]->isChecked());
    EXPECT_TRUE(window.hairStyleBoxes[0]->isChecked());
    EXPECT_FALSE(window.hairStyleBoxes[1]->isChecked());
}

TEST_F(DressingWindows, AColourButtonShowsThePickerForItsPart) {
    CompanionDressingRoomWindow& window = companionDressingRoomWindow();
    window.show();
    window.colorButtons[static_cast<int>(ColorPart::ToeNails)]->click();
    EXPECT_TRUE(colorPickerWindowVisible());
    EXPECT_EQ(programColorPicker().target, "toes");
    pressOn(colorPickerWindow().swatches[5], Qt::LeftButton);  // swatch 19: red
    window.colorButtons[static_cast<int>(ColorPart::NecklaceBeads)]->click();
    EXPECT_EQ(colorPickerWindow().redBox->text(), "255");  // the open picker keeps its state
    EXPECT_EQ(colorPickerWindow().greenBox->text(), "0");
    colorPickerWindow().okButton->click();
    EXPECT_EQ(actions.calls, (Calls{"color toes 255", "color beads 255"}));
    EXPECT_FALSE(colorPickerWindowVisible());
}

TEST_F(DressingWindows, TheUserRoomShowsItsColumnsAndForwardsEachChange) {
    actions.user.tShirt = true;
    actions.user.hairTypeShown = 2;
    UserDressingRoomWindow& window = userDressingRoomWindow();
    EXPECT_EQ(window.windowTitle(), "Dressing Room User");
    for (const char* text : {"Boy", "Skin", "Hair Color", "Hair Type", "Long Hair", "Short Hair",
                             "Messy", "Jeans", "Jacket", "T-Shirt", "Sneakers", "Shoes"})
        EXPECT_TRUE(hasText(window, text)) << text;
    EXPECT_TRUE(window.garmentBoxes[2]->isChecked());
    EXPECT_TRUE(window.hairTypeOptions[1]->isChecked());
    // Nothing fills the iris list: neither it nor its caption stands empty in the window.
    EXPECT_TRUE(window.irisList->isHidden());
    for (QLabel* l : window.findChildren<QLabel*>())
        if (l->text() == "Iris Color") {
            EXPECT_TRUE(l->isHidden());
        }
    EXPECT_EQ(window.hairColorList->count(), 4);
    expectNothingClipped(window, {});
    saveLook(window, "user-room");
    window.garmentBoxes[0]->click();
    window.hairTypeOptions[2]->click();
    window.hairColorList->setCurrentRow(3);
    emit window.hairColorList->itemClicked(window.hairColorList->item(3));
    EXPECT_EQ(actions.calls, (Calls{"user garment 0 on", "user hair shown 3", "user hair color Black"}));
    EXPECT_FALSE(window.hairTypeOptions[1]->isChecked());
}

TEST_F(DressingWindows, ThePickerAppliesAtTheEndOfAPickAndMarksTheHuePicture) {
    programColorPicker().target = "panties";
    ColorPickerWindow& picker = colorPickerWindow();
    picker.show();
    EXPECT_EQ(picker.windowTitle(), "Color Picker");
    EXPECT_EQ(picker.width(), 4365 / 15);
    expectNothingClipped(picker, {picker.widthButton, picker.longBox, picker.hexBox});
    const QImage hue = hueSaturationPicture();
    const QPoint at(120, 20);
    QMouseEvent drag(QEvent::MouseMove, at, picker.huePicture->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(picker.huePicture, &drag);
    const QRgb shown = hue.pixel(at);
    EXPECT_EQ(picker.redBox->text().toInt(), qRed(shown));
    EXPECT_EQ(picker.blueBox->text().toInt(), qBlue(shown));
    EXPECT_TRUE(actions.calls.empty());  // dragging changes the preview and the boxes only
    releaseOn(picker.huePicture, Qt::LeftButton, at);
    EXPECT_EQ(actions.calls, (Calls{"color panties " + std::to_string(colorNumber({qRed(shown), qGreen(shown), qBlue(shown)}))}));
    EXPECT_EQ(picker.mark(), at);
    saveLook(picker, "color-picker");
    releaseOn(picker.huePicture, Qt::RightButton, QPoint(10, 10));  // the right button does nothing
    EXPECT_EQ(actions.calls.size(), 1u);
    // Let go beyond the picture's edge: no colour read there, the preview's goes to the part again.
    releaseOn(picker.huePicture, Qt::LeftButton, QPoint(10, 180));
    programColorPicker().target = "string";
    releaseOn(picker.huePicture, Qt::LeftButton, QPoint(-5, 400));
    EXPECT_EQ(actions.calls.back(), "color string " + std::to_string(colorNumber({qRed(hue.pixel(10, 180)), qGreen(hue.pixel(10, 180)), qBlue(hue.pixel(10, 180))})));
    actions.calls.resize(1);
    picker.cancelButton->click();  // Cancel takes nothing back
    EXPECT_EQ(actions.calls.size(), 1u);
}

// Enter with a bad component says so, quoting it, and keeps the box as typed: it once put a 0 in
// the box, which OK then applied as a colour nobody chose.
TEST_F(DressingWindows, EnterWithABadComponentSaysSoAndKeepsTheBoxAsTyped) {
    ColorPickerWindow& picker = colorPickerWindow();
    picker.show();
    picker.greenBox->setText("300");
    QTest::keyClick(picker.greenBox, Qt::Key_Return);
    EXPECT_TRUE(shownText("The green value \"300\" is out of range. Nothing was changed: type a whole number from 0 to 255."));
    EXPECT_EQ(picker.greenBox->text(), "300");
    EXPECT_EQ(picker.hexBox->text(), "#FFFFFF");
    zvtest::presenter().shown.clear();
    picker.okButton->click();
    EXPECT_TRUE(shownText("The green value \"300\" is out of range."));
    EXPECT_TRUE(picker.isVisible());
    EXPECT_TRUE(actions.calls.empty());
    picker.redBox->setText("10");
    picker.greenBox->setText("20");
    picker.blueBox->setText("30");
    QTest::keyClick(picker.blueBox, Qt::Key_Return);
    EXPECT_EQ(picker.hexBox->text(), "#0A141E");
    EXPECT_EQ(picker.previewBox->palette().color(QPalette::Window), QColor(10, 20, 30));
    EXPECT_TRUE(actions.calls.empty());
}

// OK takes what the boxes hold, typed with or without Enter; a box that holds no number from 0 to
// 255, or that was emptied, is told by its name, quoting what it holds, nothing is applied and the
// window stays open with the text as typed.
TEST_F(DressingWindows, OkRefusesABoxThatHoldsNoComponentAndAppliesTypedOnes) {
    programColorPicker().target = "bra";
    ColorPickerWindow& picker = colorPickerWindow();
    picker.show();
    struct Case {
        QString typed;
        std::string said;
    };
    const Case cases[] = {
        {"abc", "The green value \"abc\" is not a number."},
        {"-5", "The green value \"-5\" is out of range."},
        {"99999", "The green value \"99999\" is out of range."},
        {"", "The green value box is empty."},
        {QString::fromUtf8("2\u03A9"), "The green value \"2<U+03A9>\" is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        zvtest::presenter().shown.clear();
        picker.greenBox->setText(c.typed);
        picker.okButton->click();
        ASSERT_EQ(zvtest::presenter().shown.size(), 1u);
        EXPECT_EQ(zvtest::presenter().shown[0].text, c.said + " Nothing was changed: type a whole number from 0 to 255.");
        EXPECT_TRUE(picker.isVisible());
        EXPECT_EQ(picker.greenBox->text(), c.typed);
        EXPECT_TRUE(actions.calls.empty());
    }
    // Typed and erased: the box is empty, and nothing is applied.
    picker.greenBox->clear();
    QTest::keyClicks(picker.greenBox, "20");
    QTest::keyClick(picker.greenBox, Qt::Key_Backspace);
    QTest::keyClick(picker.greenBox, Qt::Key_Backspace);
    zvtest::presenter().shown.clear();
    picker.okButton->click();
    EXPECT_EQ(zvtest::presenter().shown.size(), 1u);
    EXPECT_TRUE(actions.calls.empty());
    picker.redBox->setText("10");
    picker.greenBox->setText("20");
    picker.blueBox->setText("0");
    picker.okButton->click();
    EXPECT_EQ(actions.calls, (Calls{"color bra " + std::to_string(colorNumber({10, 20, 0}))}));
    EXPECT_FALSE(zv::formIfLoaded<ColorPickerWindow>() && zv::formIfLoaded<ColorPickerWindow>()->isVisible());
}

// Her dressing room opens beside the room, where the screen has the space, covering none of it; the
// user's then stands where it covers least of hers and the room's menu, then of the level editor
// and the room (this screen, 800 pixels a side, is too small for both beside one another).
TEST_F(DressingWindows, TheRoomWindowsItemsOpenTheDressingRoomsBesideTheRoom) {
    zv::room::resetRoomForTests();
    resetThreeDStateForTests();
    RoomWindow& room = zv::room::roomWindow();
    room.setGeometry(0, 0, 250, 300);
    room.show();
    connectDressingRooms(room);  // as the room's build-up does
    ASSERT_TRUE(room.companionDressingRoomItem->isEnabled());
    ASSERT_TRUE(room.userDressingRoomItem->isEnabled());
    room.companionDressingRoomItem->trigger();
    EXPECT_TRUE(companionDressingRoomWindowVisible());
    room.userDressingRoomItem->trigger();
    EXPECT_TRUE(userDressingRoomWindowVisible());
    const QRect screen = room.screen()->availableGeometry();
    const QRect hers = companionDressingRoomWindow().frameGeometry();
    const QRect his = userDressingRoomWindow().frameGeometry();
    EXPECT_FALSE(hers.intersects(room.frameGeometry()));
    for (const QRect& dressing : {hers, his}) EXPECT_TRUE(screen.contains(dressing));
    const QRect menu(room.layout()->menuBar()->mapToGlobal(QPoint(0, 0)), room.layout()->menuBar()->size());
    const QRect editor(room.levelEditor->mapToGlobal(QPoint(0, 0)), room.levelEditor->size());
    // Never over hers nor the room's menu as far as the screen allows, then off the level editor.
    EXPECT_EQ(his.topLeft(), zv::placeWindow({.frame = his.size(), .screen = screen, .anchor = room.frameGeometry(), .never = {hers, menu}, .open = {editor}}));
    EXPECT_NE(his.topLeft(), hers.topLeft());
    zv::destroyAllFormsForTests();
    zv::room::resetRoomForTests();
    resetThreeDStateForTests();
}

// The dressing rooms and the colour picker are windows of their own, not dialogs of the room: a
// window manager keeps a dialog over its owner, so a click into the room would leave them over its
// menu (the window tour, tests/gl/window_places_test.cpp, clicks the room through the X server).
TEST_F(DressingWindows, TheDressingRoomsAreNoDialogsTheWindowManagerKeepsOverTheRoom) {
    zv::room::resetRoomForTests();
    resetThreeDStateForTests();
    RoomWindow& room = zv::room::roomWindow();
    room.setGeometry(0, 0, 250, 300);
    room.show();
    connectDressingRooms(room);
    room.companionDressingRoomItem->trigger();
    room.userDressingRoomItem->trigger();
    openColorPicker("toes");
    for (const auto& [name, window] : std::vector<std::pair<const char*, QWidget*>>{
             {"her dressing room", &companionDressingRoomWindow()}, {"the user's", &userDressingRoomWindow()}, {"the picker", &colorPickerWindow()}}) {
        ASSERT_TRUE(window->isVisible()) << name;
        ASSERT_TRUE(window->windowHandle()) << name;
        EXPECT_EQ(window->windowHandle()->transientParent(), nullptr) << name << " is kept over the room";
    }
    zv::destroyAllFormsForTests();
    zv::room::resetRoomForTests();
    resetThreeDStateForTests();
}
