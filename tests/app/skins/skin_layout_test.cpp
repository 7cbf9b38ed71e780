// The arithmetic of a skin's places and its hue, without any window.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>

#include "platform/guard.h"
#include "skins/skin_file.h"
#include "skins/skin_hue.h"
#include "shell/main_window_size.h"
#include "skins/skin_layout.h"
#include "skins/window_shape.h"

namespace {

using zv::Side;

TEST(SkinLayout, MainWindowAreasScaleFromTheSkinFrameToTheWindow) {
    struct Case {
        const char* value;
        Side side;
        double width, height, expected;
    };
    const Case cases[] = {
        {"400", Side::Left, 1000, 500, 500},
        {"315", Side::Top, 1000, 500, 250},
        {"80", Side::Width, 700, 528, 70},
        {"63", Side::Height, 700, 528, 52.8},
        {" 800 ", Side::Width, 640, 483, 640},
        {"100.5", Side::Left, 800, 630, 100},  // whole first, halves to even
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(zv::mainAreaPlace(c.value, c.side, c.width, c.height), c.expected);
    }
    EXPECT_THROW(zv::mainAreaPlace("wide", Side::Left, 800, 630), zv::AppError);
    EXPECT_THROW(zv::mainAreaPlace("", Side::Top, 800, 630), zv::AppError);
}

TEST(SkinLayout, PanelSizesAreLayoutUnitsAndItsStartPlaceWholePixelsFromTheMainWindow) {
    EXPECT_DOUBLE_EQ(zv::panelSizePixels("2970"), 198);
    EXPECT_EQ(zv::panelStartPlace("10", 200), 210);
    EXPECT_EQ(zv::panelStartPlace("12.5", 0), 12);
    EXPECT_EQ(zv::panelStartPlace("13.5", 0), 14);
    EXPECT_EQ(zv::panelStartPlace("-20", 100), 80);
    EXPECT_THROW(zv::panelStartPlace("40000", 0), zv::AppError);
}

TEST(SkinLayout, TheSkinChoiceTakesItsOwnKeyElseTheSkinSlidersElseAFixedPlace) {
    struct Case {
        const char* skin;
        double x, y;
        bool sliderAwayX, sliderAwayY;
    };
    const Case cases[] = {
        {"", 41, 250, true, true},
        {"SceneWindowSkinSliderX=100\r\nSceneWindowSkinSliderY=100\r\n", 105, 100, true, true},
        {"SceneWindowComboBoxX=7\r\nSceneWindowSkinSliderX=100\r\nscenewindowcomboboxy=9.5\r\n", 7, 9.5, false, false},
        {"SceneWindowSkinSliderX=12.5\r\n", 17, 250, true, true},  // the slider's place is whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        const zv::SkinChoicePlace x = zv::skinChoicePlace(c.skin, Side::Left);
        const zv::SkinChoicePlace y = zv::skinChoicePlace(c.skin, Side::Top);
        EXPECT_DOUBLE_EQ(x.choice, c.x);
        EXPECT_DOUBLE_EQ(y.choice, c.y);
        EXPECT_EQ(x.sliderAway, c.sliderAwayX);
        EXPECT_EQ(y.sliderAway, c.sliderAwayY);
    }
}

TEST(SkinLayout, ChatWindowSizesAreWhole16BitPixels) {
    EXPECT_EQ(zv::chatWindowPixels("640"), 640);
    EXPECT_EQ(zv::chatWindowPixels("640.5"), 640);
    EXPECT_EQ(zv::chatWindowPixels("641.5"), 642);
    EXPECT_THROW(zv::chatWindowPixels("40000"), zv::AppError);
    EXPECT_THROW(zv::chatWindowPixels("tall"), zv::AppError);
}

TEST(SkinLayout, TheMainWindowsSizeAndTheScenePicturesPlace) {
    EXPECT_EQ(zv::mainWindowSizeFor(200), QSize(200, 151));  // 150.9
    EXPECT_EQ(zv::mainWindowSizeFor(530), QSize(530, 400));
    EXPECT_EQ(zv::mainWindowSizeFor(1920), QSize(1920, 1449));
    // 200 x 151: left 13.3, top 12.6; the inner width 200 gives a picture 173.3 x 123.8.
    EXPECT_EQ(zv::scenePicturePlace(200, 151, 200), QRect(13, 13, 173, 124));
    EXPECT_EQ(zv::scenePicturePlace(700, 528, 700), QRect(47, 44, 607, 433));
    // The picture follows the inner width, the corner the outer size.
    EXPECT_EQ(zv::scenePicturePlace(716, 567, 700), QRect(48, 47, 607, 433));
}

// The widest main window a free screen area takes whole: the height, w / 1.325 rounded, is what
// usually stops it, and a window exactly as high as the room still fits.
TEST(SkinLayout, TheWidestMainWindowAScreenTakesWhole) {
    struct Case {
        int roomWidth, roomHeight, widest, expected;
    };
    for (const Case& c : {Case{1024, 768, 1920, 1018},   // 768.3 rounds to 768; 1019 gives 769
                          Case{800, 600, 1920, 795},     // exactly 600 high
                          Case{1920, 1080, 1920, 1431},  // exactly 1080 high
                          Case{1366, 768, 1920, 1018},
                          Case{1280, 1024, 1920, 1280},  // the width stops it first
                          Case{2560, 1440, 1920, 1908},
                          Case{3840, 2160, 1920, 1920},  // no wider than asked
                          Case{1024, 768, 700, 700},
                          Case{0, 0, 1920, 0}}) {
        const int width = zv::widestMainWindowIn(c.roomWidth, c.roomHeight, c.widest);
        EXPECT_EQ(width, c.expected) << c.roomWidth << "x" << c.roomHeight;
        if (width > 0) {
            EXPECT_LE(zv::mainWindowSizeFor(width).height(), c.roomHeight);
            if (width < c.widest && width < c.roomWidth) {
                EXPECT_GT(zv::mainWindowSizeFor(width + 1).height(), c.roomHeight);
            }
        }
    }
}

// The chat panel dragged in the usual window (700x528; the skin's 285x91 panel, its box 244x22 at
// 8,62; the Menu, minimise and close buttons in a band 10 to 35 down) goes where the pointer takes it
// while it stands whole in the window and off that band; past them it stops at the edge it meets and
// slides along it. One already over the band (a skin's place) may leave it, never go further over.
TEST(SkinLayout, TheDraggedChatPanelStaysWholeInTheWindowAndOffItsButtons) {
    const zv::ChatPanelLimits limits{.panel = QSize(285, 91), .box = QRect(8, 62, 244, 22), .shape = QRegion(0, 0, 700, 528),
                                     .menuRow = QRect(0, 10, 700, 26)};
    struct Case {
        const char* what;
        QPoint from, wanted, expected;
    };
    for (const Case& c : {Case{"inside", {207, 424}, {250, 300}, {250, 300}},
                          Case{"up into the top right corner", {207, 424}, {650, -100}, {415, 36}},
                          Case{"up onto the buttons' band", {207, 424}, {300, 20}, {300, 36}},
                          Case{"far down and left", {207, 424}, {-233, 699}, {0, 437}},
                          Case{"far left, level", {207, 424}, {-300, 424}, {0, 424}},
                          Case{"from over the band, further up", {100, 20}, {100, 0}, {100, 20}},
                          Case{"from over the band, down off it", {100, 20}, {100, 200}, {100, 200}}}) {
        EXPECT_EQ(zv::chatPanelDragPlace(c.from, c.wanted, limits), c.expected) << c.what;
    }
    // A window cut by the skin's picture (a notch at its top right): the panel keeps as much of itself
    // and its box in the shape as it had.
    const QRegion cut = QRegion(0, 0, 700, 528).subtracted(QRegion(400, 0, 300, 200));
    const zv::ChatPanelLimits shaped{.panel = limits.panel, .box = limits.box, .shape = cut, .menuRow = limits.menuRow};
    EXPECT_EQ(zv::chatPanelDragPlace({207, 424}, {300, 60}, shaped), QPoint(300, 200));
    EXPECT_EQ(zv::chatPanelDragPlace({207, 424}, {100, 60}, shaped), QPoint(100, 60));
}

QImage colourGrid() {
    // Every colour of a coarse grid over the cube, and magenta.
    QImage image(8 * 8, 8, QImage::Format_RGB32);
    for (int r = 0; r < 8; ++r)
        for (int g = 0; g < 8; ++g)
            for (int b = 0; b < 8; ++b) image.setPixel(r * 8 + g, b, qRgb(r * 255 / 7, g * 255 / 7, b * 255 / 7));
    image.setPixel(0, 0, zv::kMaskColor);
    return image;
}

TEST(SkinHue, AWholeTurnOrNoneGivesThePictureBackAndAThirdTurnsRedToGreen) {
    const QImage grid = colourGrid();
    EXPECT_EQ(zv::huedPicture(grid, 0), grid);
    EXPECT_EQ(zv::huedPicture(grid, 100), grid);
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    // 100 is a whole turn, so 200 / 3 is out of reach; the matrix at a third is checked through
    // the nearest whole value, which lands within a few steps of pure green.
    const QRgb turned = zv::huedPicture(red, 33).pixel(0, 0);
    EXPECT_LT(qRed(turned), 30);
    EXPECT_GT(qGreen(turned), 225);
    EXPECT_LT(qBlue(turned), 30);
    const QRgb back = zv::huedPicture(red, -67).pixel(0, 0);
    EXPECT_EQ(back, turned);  // a turn and its remainder are one hue
}

TEST(SkinHue, TheMaskColourStaysAndNoOtherColourTurnsIntoIt) {
    const QImage grid = colourGrid();
    for (int hue = 1; hue < 100; ++hue) {
        SCOPED_TRACE(hue);
        const QImage turned = zv::huedPicture(grid, hue);
        EXPECT_EQ(turned.pixel(0, 0) & 0xFFFFFF, zv::kMaskColor);
        int maskPixels = 0;
        for (int y = 0; y < turned.height(); ++y)
            for (int x = 0; x < turned.width(); ++x) maskPixels += (turned.pixel(x, y) & 0xFFFFFF) == zv::kMaskColor;
        EXPECT_EQ(maskPixels, 2);  // the set pixel and the grid's own magenta
    }
}

TEST(SkinShape, AResizedPictureKeepsAnExactOutline) {
    QImage picture(80, 63, QImage::Format_RGB32);
    picture.fill(zv::kMaskColor);
    for (int y = 10; y < 53; ++y)
        for (int x = 10; x < 70; ++x) picture.setPixel(x, y, qRgb(20 + x, 40, 200 - y));
    const QImage big = zv::resizedKeepingMask(picture, {200, 150});
    ASSERT_EQ(big.size(), QSize(200, 150));
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) {
            const QRgb p = big.pixel(x, y) & 0xFFFFFF;
            if (p == zv::kMaskColor) continue;
            // Inside the shape no pixel is a blend with the mask colour.
            EXPECT_FALSE(qRed(p) > 150 && qBlue(p) > 150 && qGreen(p) < 100) << x << "," << y;
        }
    EXPECT_EQ(big.pixel(0, 0) & 0xFFFFFF, zv::kMaskColor);
    EXPECT_NE(big.pixel(100, 75) & 0xFFFFFF, zv::kMaskColor);
}

}  // namespace
