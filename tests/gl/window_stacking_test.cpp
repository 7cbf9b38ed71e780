// Which of the program's windows stands in front, as the program asks the X server, while a window
// manager that frames and stacks the windows (openbox) is busy: a window just shown that it has not
// mapped yet is the one the user opened last, and nothing raised meanwhile ends over it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QWidget>
#include <string>

#include "platform/window_stacking.h"
#include "unattended/x_user.h"
#include "wait_until.h"
#include "window_manager.h"

namespace {

std::string named(const QWidget* w) { return w ? w->windowTitle().toStdString() : std::string("nothing"); }

}  // namespace

// The main window stands in front of a window beside it, which the program raises over it only
// while the main window stands in front (as it does its scenes panel). A window is opened while the
// window manager is held back, as a starved one is, and the program asks meanwhile: the new window
// counts in front, and once the window manager has done all that was asked, the X server shows the
// new window over both, not the window beside raised over it.
TEST(WindowStacking, AWindowShownBeforeTheWindowManagerMapsItCountsInFrontAndEndsInFront) {
    if (QGuiApplication::platformName() != "xcb") GTEST_FAIL() << "needs an X server";
    const zvtest::WindowManager manager(QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(manager.ready()) << manager.why();
    QWidget main, beside, opened, last;
    main.setWindowTitle("main");
    beside.setWindowTitle("beside");
    opened.setWindowTitle("opened");
    last.setWindowTitle("last");
    // All three stand over this point; the last window stands away from them.
    const QPoint shared(400, 300);
    main.setGeometry(100, 100, 500, 400);
    beside.setGeometry(300, 200, 300, 300);
    opened.setGeometry(200, 150, 400, 300);
    last.setGeometry(900, 700, 100, 100);
    beside.show();
    ASSERT_TRUE(zvtest::waitUntil([&] { return zv::xuser::windowShownAt(shared) == &beside; }, 60000)) << named(zv::xuser::windowShownAt(shared));
    main.show();
    ASSERT_TRUE(zvtest::waitUntil([&] { return zv::xuser::windowShownAt(shared) == &main; }, 60000)) << named(zv::xuser::windowShownAt(shared));
    ASSERT_TRUE(zv::standsInFront(main, {&beside}));

    manager.holdBack();
    opened.show();
    QCoreApplication::processEvents();
    const bool mainInFront = zv::standsInFront(main, {&beside});
    if (mainInFront) beside.raise();
    // Mapped after all that was asked before it: once it shows, the window manager has done the rest.
    last.show();
    QCoreApplication::processEvents();
    manager.letGo();

    EXPECT_FALSE(mainInFront) << "the main window counts in front of the window just opened";
    ASSERT_TRUE(zvtest::waitUntil([&] { return zv::xuser::frameIdOf(last) != 0 && zv::xuser::windowShownAt(last.geometry().center()) == &last; },
                               60000));
    EXPECT_EQ(named(zv::xuser::windowShownAt(shared)), "opened");
}
