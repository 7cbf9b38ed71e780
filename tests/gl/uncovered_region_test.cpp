// Where a window shows on the X server's screen: what stands over it there follows the stacking
// (the window raised last is on top), not the order in which the program made its windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include "platform/form.h"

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

TEST(UncoveredRegion, AWindowRaisedOverAnotherShowsWholeAndTheOneUnderItOnlyWhereItIsNotCovered) {
    if (QGuiApplication::platformName() != "xcb") GTEST_FAIL() << "needs an X server";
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
        const QRegion top = zv::uncoveredRegion(underRaised ? under : over);
        const QRegion below = zv::uncoveredRegion(underRaised ? over : under);
        EXPECT_EQ(top, QRegion(whole)) << underRaised;
        // The one below shows nowhere it is covered, and everywhere a grid cell away from that.
        const QRect coveredBelow = underRaised ? covered.translated(-160, -80) : covered;
        EXPECT_TRUE(below.intersected(coveredBelow).isEmpty()) << underRaised;
        EXPECT_TRUE(QRegion(whole).subtracted(coveredBelow.adjusted(-16, -16, 16, 16)).subtracted(below).isEmpty()) << underRaised;
    }
}

}  // namespace
