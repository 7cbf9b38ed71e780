// Where typed keys go: to a box only while its window holds the keyboard and the box
// is that window's focus, whether or not the toolkit counts the window as active. A full screen
// shown again right after it was hidden holds the keyboard while none counts as active, and the
// keys typed there reach its box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "platform/form.h"

namespace {

TEST(TypedKeys, ReachTheBoxWhereTheWindowHoldingTheKeyboardHasItsFocus) {
    QWidget window;
    window.resize(200, 100);
    auto* box = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    QWidget elsewhere;
    elsewhere.resize(100, 60);
    window.show();
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));

    const auto holdKeyboard = [](QWidget& w) {
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w, 2000);
    };
    struct Case {
        const char* name;
        std::function<bool()> make;  // false: the state could not be made
        bool reach;
    };
    // The toolkit's count of the active window goes last: once it is out of step with the
    // windowing system, activating the same window again does not bring it back into step.
    const Case cases[] = {
        {"the window is active and the box has the focus",
         [&] { return holdKeyboard(window) && (box->setFocus(), box->hasFocus()); }, true},
        {"another widget of the window has the focus", [&] { return holdKeyboard(window) && (other->setFocus(), other->hasFocus()); }, false},
        {"the box is hidden", [&] { return holdKeyboard(window) && (box->setFocus(), box->hide(), true); }, false},
        {"another window holds the keyboard",
         [&] { return (box->setFocus(), holdKeyboard(elsewhere)) && window.focusWidget() == box; }, false},
        {"the window holds the keyboard, the toolkit counts no window active",
         [&] {
             if (!holdKeyboard(window)) return false;
             box->setFocus();
             QApplication::setActiveWindow(nullptr);
             return QGuiApplication::focusWindow() == window.windowHandle() && !box->hasFocus();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->show();
        ASSERT_TRUE(c.make()) << "the state was not made";
        EXPECT_EQ(zv::keysReach(*box), c.reach);
    }
}

}  // namespace
