// The popup menu: the items a list gives with their numbers, the captions it returns for a choice
// or a dismissal, its renewal after each use, no limit on the number of items, and an unowned menu
// when no window is active. The open menu is driven from a timer inside its own event loop.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "controls/popup_logic.h"
#include "controls/popup_menu.h"
#include "controls_support.h"

namespace zv {
namespace {

// A piece's number is its 1-based place between the commas, counted before blank pieces are
// dropped. In "Left,,Right" the gap uses up 2, so Right is 3. A lone dash stays a piece with the
// caption "-".
TEST(MenuPieces, EveryPieceKeepsItsNumberEvenWhenItAddsNoItem) {
    struct Case {
        std::string list;
        std::vector<std::pair<int32_t, std::string>> items;
    };
    const std::vector<Case> cases = {
        {"Open,  Save  ,-,Quit", {{1, "Open"}, {2, "Save"}, {3, "-"}, {4, "Quit"}}},
        {"Left,,Right", {{1, "Left"}, {3, "Right"}}},
        {"  ,A,   ", {{2, "A"}}},
        {",", {}},
        {"One", {{1, "One"}}},
        {"a\tb , c", {{1, "a\tb"}, {2, "c"}}},  // only spaces are trimmed
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int32_t, std::string>> got;
        for (const MenuPiece& p : menuPieces(c.list)) got.emplace_back(p.id, p.caption);
        EXPECT_EQ(got, c.items) << c.list;
    }
}

TEST(MenuPieces, HaveNoLimitOnTheirNumber) {
    std::string list;
    // The std::string in the middle makes the sum compile, since two plain literals cannot be
    // added. The first item gets no comma, because a leading one would shift every number by one.
    for (int i = 1; i <= 1200; ++i) list += (i > 1 ? "," : "") + std::string("item") + std::to_string(i);
    const std::vector<MenuPiece> pieces = menuPieces(list);
    ASSERT_EQ(pieces.size(), 1200u);
    // No piece is blank here, so index 999 carries number 1000.
    EXPECT_EQ(pieces[999].id, 1000);
    EXPECT_EQ(pieces[1199].caption, "item1200");
}

TEST(CaptionTable, GivesTheStoredCaptionEmptyForNoneAndUnknownForNegative) {
    CaptionTable table;
    table.store(3, "Three");
    table.store(5000, "Far");
    // A caption stored under a negative number does not come back: the lookup below answers
    // UNKNOWN, while an unused number such as 4 gives an empty string.
    table.store(-2, "never");
    EXPECT_EQ(table.lookup(3), "Three");
    EXPECT_EQ(table.lookup(5000), "Far");
    EXPECT_EQ(table.lookup(0), "");
    EXPECT_EQ(table.lookup(4), "");
    EXPECT_EQ(table.lookup(-2), "UNKNOWN");
}

// Acts on the menu once it is open (checking every few milliseconds, for at most a second).
struct MenuDriver {
    bool sawMenu = false;
    QWidget* ownerSeen = nullptr;
    std::vector<std::pair<QString, int>> items;  // text ("" for separators) and number
    // Owned, so a driver whose menu never opened stops looking when it goes.
    QTimer timer;
    // Counts the ticks that found no menu; ticks that find one leave it alone.
    int tries = 0;

    // Call this before opening the menu, because the opening call does not return until the menu
    // closes. The handler keeps a pointer to this driver, so the driver must stay where it is; the
    // connection ends with the timer it owns.
    void whenOpen(std::function<void(QMenu*)> act) {
        QObject::connect(&timer, &QTimer::timeout, [this, act] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Ticks 1 to 99 without a menu return here. The hundredth falls through, stops the
            // timer and gives up.
            if (menu == nullptr && ++tries < 100) return;
            // Stopped before acting, so the action runs once even if events are processed while
            // the menu closes.
            timer.stop();
            if (menu == nullptr) return;
            sawMenu = true;
            ownerSeen = menu->parentWidget();
            // Texts and numbers are copied while the menu is open, because the popup replaces its
            // menu after the choice.
            for (QAction* a : menu->actions())
                items.emplace_back(a->isSeparator() ? QString() : a->text(), a->data().toInt());
            act(menu);
        });
        timer.start(10);
    }
    // Chooses the item with that number.
    void choose(int number) {
        // The number is captured by value, as the lambda runs after this function has returned.
        whenOpen([number](QMenu* menu) {
            // The search goes by the number in the action's data, not by position, so skipped
            // pieces do not matter. Return then triggers the highlighted item.
            for (QAction* a : menu->actions())
                if (a->data().toInt() == number) menu->setActiveAction(a);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(menu, &enter);
        });
    }
    void dismiss() {
        whenOpen([](QMenu* menu) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(menu, &escape);
        });
    }
};

TEST(PopupMenu, ReturnsTheChosenCaptionWithoutItsSpaces) {
    DynamicPopupMenu popup;
    // Menus are compared by number because a new menu may be allocated at the old one's address.
    const quint64 before = popup.menuNumber();
    MenuDriver driver;
    driver.choose(2);
    EXPECT_EQ(popup.chooseFrom("Open,  Save  ,-,Quit"), "Save");
    ASSERT_TRUE(driver.sawMenu);
    EXPECT_EQ(driver.items, (std::vector<std::pair<QString, int>>{
                                {"Open", 1}, {"Save", 2}, {"", 3}, {"Quit", 4}}));
    // Every use leaves a new, empty menu.
    EXPECT_NE(popup.menuNumber(), before);
    ASSERT_NE(popup.menu(), nullptr);
    EXPECT_TRUE(popup.menu()->actions().isEmpty());
}

TEST(PopupMenu, AnEmptyPieceUsesUpItsNumber) {
    DynamicPopupMenu popup;
    MenuDriver driver;
    // Number 3 is the second action here, since the blank piece adds none.
    driver.choose(3);
    EXPECT_EQ(popup.chooseFrom("First,,Third"), "Third");
    EXPECT_EQ(driver.items, (std::vector<std::pair<QString, int>>{{"First", 1}, {"Third", 3}}));
}

TEST(PopupMenu, DismissingReturnsEmptyAndABlankListShowsNothing) {
    DynamicPopupMenu popup;
    MenuDriver dismissed;
    dismissed.dismiss();
    EXPECT_EQ(popup.chooseFrom("A,B"), "");
    EXPECT_TRUE(dismissed.sawMenu);

    const quint64 before = popup.menuNumber();
    MenuDriver idle;
    // Armed although no menu should open: it would catch one that did.
    idle.choose(1);
    EXPECT_EQ(popup.chooseFrom("   "), "");
    EXPECT_EQ(popup.chooseFrom(""), "");
    EXPECT_EQ(popup.menuNumber(), before);
    EXPECT_EQ(popup.chooseFrom(" , ,"), "");  // no item to show: nothing opens, the menu is renewed
    EXPECT_NE(popup.menuNumber(), before);
    // The calls above return without running a menu's loop, so this wait gives the 10 ms timer its
    // chance to find a stray popup.
    QTest::qWait(50);
    EXPECT_FALSE(idle.sawMenu);
}

TEST(PopupMenu, OnlyTheCurrentListsCaptionsComeBack) {
    DynamicPopupMenu popup;
    MenuDriver first;
    first.choose(3);
    EXPECT_EQ(popup.chooseFrom("a,b,c"), "c");
    MenuDriver second;
    second.choose(2);
    EXPECT_EQ(popup.chooseFrom("x,y"), "y");
    // Exactly two items show that nothing of the three-item list was carried over.
    EXPECT_EQ(second.items.size(), 2u);
}

TEST(PopupMenu, ThousandsOfItemsAllAnswerWithTheirCaptions) {
    std::string list;
    for (int i = 1; i <= 1001; ++i) list += (i > 1 ? "," : "") + std::string("c") + std::to_string(i);
    auto& boxes = ctltest::freshPresenter();
    // The picks stand on both sides of 1000, and each gets its own popup and driver so that no
    // state passes between them.
    for (int pick : {999, 1000, 1001}) {
        DynamicPopupMenu popup;
        MenuDriver driver;
        driver.choose(pick);
        EXPECT_EQ(popup.chooseFrom(list), "c" + std::to_string(pick));
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(PopupMenu, TheActiveWindowOwnsTheMenuAndWithoutOneItShowsUnowned) {
    auto& boxes = ctltest::freshPresenter();
    {
        QWidget owner;
        owner.resize(100, 100);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        // Activation is set by hand and then asserted, so the ownership check does not depend on
        // the platform activating a shown window.
        QApplication::setActiveWindow(&owner);
        ASSERT_EQ(QApplication::activeWindow(), &owner);
        DynamicPopupMenu popup;
        MenuDriver driver;
        driver.choose(1);
        EXPECT_EQ(popup.chooseFrom("Only"), "Only");
        EXPECT_EQ(driver.ownerSeen, &owner);
    }
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    DynamicPopupMenu popup;
    MenuDriver driver;
    driver.choose(1);
    EXPECT_EQ(popup.chooseFrom("Only"), "Only");
    EXPECT_TRUE(driver.sawMenu);
    EXPECT_EQ(driver.ownerSeen, nullptr);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(PopupMenu, ItemsTakeTheirFlagsAndStates) {
    DynamicPopupMenu popup;
    // The flags after the caption are, in order, default, ticked and a state; states 1 and 2 both
    // leave the item disabled.
    popup.addItem(1, "Plain");
    popup.addItem(2, "Ticked", false, true);
    popup.addItem(3, "Default", true);
    popup.addItem(4, "Off", false, false, 1);
    popup.addItem(5, "Grey", false, false, 2);
    popup.addItem(6, "-");
    const QList<QAction*> actions = popup.menu()->actions();
    ASSERT_EQ(actions.size(), 6);
    EXPECT_FALSE(actions[0]->isChecked());
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_EQ(popup.menu()->defaultAction(), actions[2]);
    EXPECT_FALSE(actions[3]->isEnabled());
    EXPECT_FALSE(actions[4]->isEnabled());
    EXPECT_TRUE(actions[5]->isSeparator());
    EXPECT_EQ(popup.itemCaption(6), "-");
    // Removal goes by zero-based position, not by number: taking away position 0 leaves number 2
    // in front.
    popup.removeItemAt(0);
    EXPECT_EQ(popup.menu()->actions().size(), 5);
    EXPECT_EQ(popup.menu()->actions()[0]->data().toInt(), 2);
}

}  // namespace
}  // namespace zv
