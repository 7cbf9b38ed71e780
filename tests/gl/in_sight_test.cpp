// Where a widget is in sight on the X server's screen, as the server shows it: what stands over it
// follows the stacking (the window raised last is on top), not the order in which the program made
// its windows, and a native window inside the widget's own window standing over it (as the room's
// level editor stands over the left of its 3D view) hides it too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include "unattended/x_user.h"

namespace {

// The X server has taken every request once a round trip's worth of events has run.
void settle() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

TEST(InSight, AWindowRaisedOverAnotherShowsWholeAndTheOneUnderItOnlyWhereItIsNotCovered) {
    if (QGuiApplication::platformName() != "xcb") GTEST_FAIL() << "needs an X server";
    ASSERT_TRUE(zv::xuser::available()) << "the X server has no test extension";
    QWidget under;
    QWidget over;  // made later, so later in Qt's list of windows
    under.setGeometry(100, 100, 320, 240);
    over.setGeometry(260, 180, 320, 240);
    under.show();
    over.show();
    settle();
    const QRect whole(0, 0, 320, 240);
    const QRect covered(160, 80, 160, 160);  // where `over` lies on `under`, in `under`'s coordinates
    for (const bool underRaised : {false, true}) {
        (underRaised ? under : over).raise();
        settle();
        const QRegion top = zv::xuser::inSight(underRaised ? under : over, 16);
        const QRegion below = zv::xuser::inSight(underRaised ? over : under, 16);
        EXPECT_EQ(top, QRegion(whole)) << underRaised;
        // The one below shows nowhere it is covered, and everywhere a grid cell away from that.
        const QRect coveredBelow = underRaised ? covered.translated(-160, -80) : covered;
        EXPECT_TRUE(below.intersected(coveredBelow).isEmpty()) << underRaised;
        EXPECT_TRUE(QRegion(whole).subtracted(coveredBelow.adjusted(-16, -16, 16, 16)).subtracted(below).isEmpty()) << underRaised;
        // Where it is covered, the window over it is the one the server shows there.
        const QPoint middleOfCovered = (underRaised ? over : under).mapToGlobal(coveredBelow.center());
        EXPECT_EQ(zv::xuser::windowShownAt(middleOfCovered), underRaised ? &under : &over) << underRaised;
    }
}

// A view with a native window of its own window over its left half: the view is in sight only on its
// right half, the window over it wholly.
TEST(InSight, ANativeWindowOverAViewInItsOwnWindowHidesItThere) {
    if (QGuiApplication::platformName() != "xcb") GTEST_FAIL() << "needs an X server";
    ASSERT_TRUE(zv::xuser::available()) << "the X server has no test extension";
    QWidget window;
    window.setGeometry(100, 100, 320, 240);
    auto* view = new QWidget(&window);
    view->setGeometry(0, 0, 320, 240);
    view->setAttribute(Qt::WA_NativeWindow);
    auto* editor = new QWidget(&window);
    editor->setGeometry(0, 0, 160, 240);
    editor->setAttribute(Qt::WA_NativeWindow);
    window.show();
    editor->raise();
    settle();
    EXPECT_EQ(zv::xuser::inSight(*editor, 16), QRegion(editor->rect()));
    const QRegion shown = zv::xuser::inSight(*view, 16);
    EXPECT_TRUE(shown.intersected(QRect(0, 0, 160, 240)).isEmpty());
    EXPECT_TRUE(QRegion(QRect(176, 0, 144, 240)).subtracted(shown).isEmpty());
    // The window the server shows there is the view's own.
    EXPECT_EQ(zv::xuser::windowShownAt(view->mapToGlobal(QPoint(40, 40))), &window);
}

}  // namespace
