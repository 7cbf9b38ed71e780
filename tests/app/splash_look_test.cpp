// The start-up window's look: its background picture cut to the window's shape by the mask
// colour, the start picture that lights the start button, the quit badge under the quit area, and
// the run counter and version text where they can be read whole.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRegion>

#include "shell/splash_window.h"

namespace {

constexpr QRgb kMask = qRgb(30, 255, 0);

bool isMask(QRgb c) { return (c | 0xFF000000) == kMask; }

TEST(SplashLook, TheBackgroundIsCutToItsShapeByTheMaskColour) {
    SplashWindow splash;
    const QImage& bg = splash.background;
    ASSERT_EQ(bg.size(), QSize(705, 404));
    const QRegion shape = splash.mask();
    for (QPoint corner : {QPoint(0, 0), QPoint(704, 0), QPoint(0, 403), QPoint(704, 403)}) {
        EXPECT_TRUE(isMask(bg.pixel(corner))) << corner.x() << "," << corner.y();
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
    }
    // What the user clicks lies inside the shape, whole.
    for (QWidget* area : {static_cast<QWidget*>(splash.startPicture), static_cast<QWidget*>(splash.quitPicture)}) {
        const QRect r = area->geometry();
        for (QPoint p : {r.center(), QPoint(r.center().x(), r.top()), QPoint(r.right(), r.center().y())})
            EXPECT_TRUE(shape.contains(p)) << p.x() << "," << p.y();
    }
    EXPECT_TRUE(shape.contains(splash.quitPicture->geometry()));
    // A painted edge smoothed into the mask colour would show a green fringe around the window.
    int fringe = 0;
    for (int y = 0; y < bg.height(); ++y)
        for (int x = 0; x < bg.width(); ++x) {
            const QRgb c = bg.pixel(x, y);
            if (!isMask(c) && qGreen(c) > qRed(c) + 60 && qGreen(c) > qBlue(c) + 60) ++fringe;
        }
    EXPECT_EQ(fringe, 0);
}

TEST(SplashLook, TheStartPictureLightsTheButtonPaintedUnderIt) {
    SplashWindow splash;
    const QImage start = splash.startImage.toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(start.size(), QSize(226, 107));
    ASSERT_EQ(splash.startPicture->geometry(), QRect(12, 277, 226, 107));
    const QImage under = splash.background.copy(splash.startPicture->geometry());
    // The top rows, under the run counter, are the background's own, so showing and clearing the
    // picture changes the button alone; the button itself looks different when lit.
    const int counterRows = splash.runNumberLabel->geometry().bottom() + 1 - splash.startPicture->y();
    ASSERT_GT(counterRows, 0);
    int topDifferent = 0, buttonDifferent = 0;
    for (int y = 0; y < start.height(); ++y)
        for (int x = 0; x < start.width(); ++x) {
            const bool differs = start.pixel(x, y) != under.pixel(x, y);
            if (y < counterRows) topDifferent += differs;
            else buttonDifferent += differs;
        }
    EXPECT_EQ(topDifferent, 0);
    EXPECT_GT(buttonDifferent, start.width() * start.height() / 4);
}

TEST(SplashLook, RunCounterAndVersionStandWhereTheyReadWhole) {
    SplashWindow splash;
    splash.runNumberLabel->setText("Run Number 32767");
    for (QLabel* label : {splash.runNumberLabel, splash.versionLabel}) {
        SCOPED_TRACE(label->text().toStdString());
        label->ensurePolished();
        EXPECT_TRUE(splash.rect().contains(label->geometry()));
        EXPECT_LE(label->sizeHint().width(), label->width());
        EXPECT_LE(label->fontMetrics().height(), label->height());
        EXPECT_TRUE(splash.mask().contains(label->geometry()));
    }
    EXPECT_EQ(splash.versionLabel->geometry().topLeft(), QPoint(232, 248));
    EXPECT_EQ(splash.runNumberLabel->geometry().topLeft(), QPoint(16, 272));
    // The counter lies over the start picture's top rows: the picture must still take the pointer.
    EXPECT_TRUE(splash.runNumberLabel->testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace
