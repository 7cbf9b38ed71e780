// The generated full-screen pictures: the alpha mask keeps an overlay whole inside and clear at
// its rim, and the other two pictures are there in the sizes the mode loads.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

namespace {

QImage generated(const std::string& name) {
    return QImage(QString::fromStdString(std::string(ZV_GENERATED_DATA_DIR) + "/Zuva4Std/Images/" + name));
}

TEST(FullscreenArt, TheAlphaMaskIsOpaqueInsideAndClearAtItsRim) {
    const QImage mask = generated("FullAlpha1.jpg");
    ASSERT_FALSE(mask.isNull());
    EXPECT_EQ(mask.size(), QSize(256, 256));
    const int last = mask.width() - 1;
    for (QPoint inside : {QPoint(128, 128), QPoint(40, 40), QPoint(215, 128)})
        EXPECT_GE(qGray(mask.pixel(inside)), 250) << inside.x() << "," << inside.y();
    for (QPoint rim : {QPoint(0, 0), QPoint(last, 128), QPoint(128, 0), QPoint(last, last)})
        EXPECT_LE(qGray(mask.pixel(rim)), 12) << rim.x() << "," << rim.y();
    // It brightens steadily from the rim inwards.
    int before = -1;
    for (int x = 0; x <= 40; x += 4) {
        const int grey = qGray(mask.pixel(x, 128));
        EXPECT_GE(grey, before - 3) << x;
        before = grey;
    }
}

TEST(FullscreenArt, TheOtherPicturesAreThere) {
    const QImage vignette = generated("FullAlphaBG1.jpg");
    ASSERT_FALSE(vignette.isNull());
    EXPECT_EQ(vignette.size(), QSize(700, 500));
    EXPECT_GE(qGray(vignette.pixel(350, 250)), 250);
    EXPECT_LE(qGray(vignette.pixel(0, 0)), 12);
    const QImage black = generated("black.jpg");
    ASSERT_FALSE(black.isNull());
    EXPECT_LE(qGray(black.pixel(10, 10)), 3);
}

}  // namespace
