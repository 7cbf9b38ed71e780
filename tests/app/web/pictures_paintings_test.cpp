// Paintings: the two groups of pictures and the four stages that lay one over the other.
#include <gtest/gtest.h>

#include "web/paintings.h"

namespace zv::web {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFF, kMagenta = 0xFFFF00FF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

QImage filled(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(Paintings, GroupsByACapitalZ) {
    const PaintingGroups groups = paintingGroups({"ZSky1.bmp", "zebra.bmp", "rose.bmp", "LazyZ.bmp"});
    EXPECT_EQ(groups.backgrounds, (std::vector<std::string>{"ZSky1.bmp", "LazyZ.bmp"}));
    EXPECT_EQ(groups.overlays, (std::vector<std::string>{"zebra.bmp", "rose.bmp"}));
}

TEST(Paintings, TheOverlayShowsExceptWhereItIsWhiteOrMagenta) {
    // Background: red with a white and a magenta pixel. Overlay: blue with a white, a magenta and a
    // green pixel, narrower and taller than the background.
    QImage background = filled(4, 2, kRed);
    background.setPixel(2, 0, kWhite);
    background.setPixel(3, 0, kMagenta);
    QImage overlay = filled(3, 3, kBlue);
    overlay.setPixel(0, 1, kWhite);
    overlay.setPixel(1, 1, kMagenta);
    overlay.setPixel(2, 1, kGreen);
    const QImage painting = blendedPainting(background, overlay);
    ASSERT_EQ(painting.size(), QSize(4, 2));  // the background's size
    EXPECT_EQ(painting.pixel(0, 0), kBlue);
    EXPECT_EQ(painting.pixel(2, 0), kBlue);     // over the background's white
    EXPECT_EQ(painting.pixel(3, 0), 0u);        // the background's magenta is clear, nothing over it
    EXPECT_EQ(painting.pixel(0, 1), kRed);      // the overlay's white lets the background through
    EXPECT_EQ(painting.pixel(1, 1), 0u);        // its magenta is clear in the last stage
    EXPECT_EQ(painting.pixel(2, 1), kGreen);
    EXPECT_EQ(painting.pixel(3, 1), kRed);      // beyond the overlay
}

TEST(Paintings, AStageWithoutBaseClearsOnlyItsColour) {
    QImage picture = filled(2, 1, kWhite);
    picture.setPixel(1, 0, kRed);
    const QImage cleared = layOver(QImage(), picture, 0xFFFFFF);
    EXPECT_EQ(cleared.pixel(0, 0), 0u);
    EXPECT_EQ(cleared.pixel(1, 0), kRed);
}

}  // namespace
}  // namespace zv::web
