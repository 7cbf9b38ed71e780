// The dream frame drawn by OGRE: the background fills the view and the dream text's ink stands
// centred on it within 2 pixels, on one line and wrapped over several.
#include <gtest/gtest.h>

#include <QImage>

#include "3d/dream/dream_frame.h"
#include "3d/engine/pictures.h"
#include "render_fixture.h"

using namespace zv::three_d;

namespace {

constexpr int kViewWidth = 256;
constexpr int kViewHeight = 192;
const QColor kNight(20, 24, 70);

// The box of the pixels clearly brighter than the background.
QRect inkBox(const QImage& picture) {
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) > 150) box |= QRect(x, y, 1, 1);
    return box;
}

// Where the ink lies inside the text's own picture, as the engine paints it.
QRectF inkInTextPicture(const FontStyle& font, const std::string& text) {
    const QImage picture = drawTextPicture(font, text, {1, 1, 1, 1});
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > 150) box |= QRect(x, y, 1, 1);
    return box;
}

class DreamTextRender : public testing::Test {
protected:
    void SetUp() override {
        engine = zvgl::sharedEngineOrFail();
        if (!engine) return;
        target.viewport = engine->createPictureViewport(kViewWidth, kViewHeight, "dream");
        QImage night(16, 16, QImage::Format_RGB32);
        night.fill(kNight);
        target.background = engine->createTexture(night, "");
        zv::dream::recreateDreamFont(*engine, font);
    }
    void TearDown() override {
        if (!engine) return;
        engine->destroyViewport(target.viewport);
        engine->deleteTexture(target.background);
    }

    QImage draw(const std::string& dream) {
        text.dreamText = dream;
        zv::dream::drawDreamFrame(*engine, target, text, font, {});
        return engine->readPicture(target.viewport);
    }

    void expectCentred(const std::string& dream) {
        const QImage picture = draw(dream);
        ASSERT_EQ(picture.size(), QSize(kViewWidth, kViewHeight));
        for (QPoint corner : {QPoint(2, 2), QPoint(kViewWidth - 3, kViewHeight - 3)}) {
            const QColor seen = picture.pixelColor(corner);
            EXPECT_NEAR(seen.blue(), kNight.blue(), 8) << "background at " << corner.x() << "," << corner.y();
        }
        const QRect ink = inkBox(picture);
        ASSERT_FALSE(ink.isEmpty()) << "no text drawn";
        // The text's box is centred; the ink sits inside that box as Qt paints it.
        const PixelSize size = engine->textSize(text.wrappedText, engine->fontByName(zv::dream::kDreamFontName));
        const QRectF inkInText = inkInTextPicture(zv::dream::dreamFontStyle(font), text.wrappedText);
        const QPointF expected(kViewWidth / 2.0 - size.width / 2 + inkInText.center().x(),
                               kViewHeight / 2.0 - size.height / 2 + inkInText.center().y());
        EXPECT_NEAR(QRectF(ink).center().x(), expected.x(), 2.0) << text.wrappedText;
        EXPECT_NEAR(QRectF(ink).center().y(), expected.y(), 2.0) << text.wrappedText;
    }

    OgreEngine3D* engine = nullptr;
    zv::dream::DreamFrameTarget target;
    zv::dream::DreamTextState text;
    zv::DreamFontSpec font{"DejaVu Sans", 14, true, false, false, 1, 1, 1};
};

TEST_F(DreamTextRender, OneLineIsCentredOverTheBackground) { expectCentred("HIH"); }

TEST_F(DreamTextRender, WrappedLinesAreCentredAsABlock) {
    // 256 - 200 leaves 56 pixels: every word goes on its own line.
    expectCentred("MOON OVER WATER");
    EXPECT_NE(text.wrappedText.find("\r\n"), std::string::npos);
}

}  // namespace
