// The full-screen chat's frame drawn by OGRE: the scene picture where its fit puts it, the mouth
// overlay on it where its place says, black below the picture, and the typed text and the reply
// written with their top-left corners where their positions say.
#include <gtest/gtest.h>

#include <QImage>

#include "3d/fullscreen/full_frame.h"
#include "render_fixture.h"
#include "shown_texts_host.h"

using namespace zv::three_d;
using namespace zv::fullscreen;

namespace {

constexpr int kFullscreenWidth = 256;
constexpr int kFullscreenHeight = 192;

// The box of the pixels whose colour passes the test.
template <class Test>
QRect boxOf(const QImage& picture, const QRect& within, Test test) {
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (test(picture.pixelColor(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(FullscreenRender, TheScenePictureTheMouthAndBothTextsStandWhereTheirPlacesSay) {
    OgreEngine3D* engine = zvgl::sharedEngineOrFail();
    if (!engine) return;
    zvgl::ShownTextsHost host("typed", "reply");
    host.view = engine->createPictureViewport(kFullscreenWidth, kFullscreenHeight, "Full3D");
    engine->createFont(kTypedFont, {"DejaVu Sans", 12, true, false, false});
    engine->createFont(kReplyFont, {"DejaVu Sans", 12, true, false, false});

    FullScene scene;
    QImage blue(70, 50, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 200));
    scene.background = engine->createTexture(blue, "FullBG");
    scene.backgroundWidth = 70;
    scene.backgroundHeight = 50;
    FrameSet& mouth = scene.set(OverlaySet::CharacterMouth);
    QImage red(16, 8, QImage::Format_ARGB32);
    red.fill(QColor(220, 0, 0));
    mouth.on = true;
    mouth.combined = {engine->createTexture(red, "ZuvaMouthFull0")};
    mouth.x = 20;
    mouth.y = 10;
    mouth.width = 10;
    mouth.height = 5;

    FullFrameState state;
    state.screenWidth = kFullscreenWidth;
    state.screenHeight = kFullscreenHeight;
    state.positions = {20, 120, 150, 20};
    state.colors = {{0, 1, 0, 1}, {1, 1, 0, 1}};  // typed green, reply yellow
    drawFullscreenFrame(*engine, state, scene, host);
    const QImage picture = engine->readPicture(host.view);
    ASSERT_EQ(picture.size(), QSize(kFullscreenWidth, kFullscreenHeight));

    // 70 x 50 on 256 x 192 is too wide by height: scale 256 / 70, the picture down to about 182.9.
    const double scale = 256.0 / 70;
    EXPECT_GT(picture.pixelColor(5, 5).blue(), 150);
    EXPECT_GT(picture.pixelColor(kFullscreenWidth - 3, 175).blue(), 150);
    EXPECT_LT(picture.pixelColor(kFullscreenWidth / 2, 188).blue(), 30) << "below the picture stays black";

    const QRect redBox = boxOf(picture, picture.rect(), [](QColor c) { return c.red() > 150 && c.green() < 80; });
    ASSERT_FALSE(redBox.isEmpty());
    EXPECT_NEAR(redBox.left(), 20 * scale, 1.5);
    EXPECT_NEAR(redBox.top(), 10 * scale + 2, 1.5);
    EXPECT_NEAR(redBox.right() + 1, 30 * scale, 1.5);
    EXPECT_NEAR(redBox.bottom() + 1, 15 * scale, 1.5);

    // Each text's ink lies inside the box from its corner to its measured size.
    const auto expectTextAt = [&](const char* font, const std::string& text, float x, float y, auto isInk) {
        const PixelSize size = engine->textSize(text, engine->fontByName(font));
        const QRect ink = boxOf(picture, picture.rect(), isInk);
        ASSERT_FALSE(ink.isEmpty()) << text;
        EXPECT_GE(ink.left(), x - 1) << text;
        EXPECT_GE(ink.top(), y - 1) << text;
        EXPECT_LE(ink.right(), x + size.width + 1) << text;
        EXPECT_LE(ink.bottom(), y + size.height + 1) << text;
        EXPECT_LT(ink.left(), x + size.width / 3) << text;  // it starts at the corner, not further on
    };
    expectTextAt(kTypedFont, "typed", 20, 120, [](QColor c) { return c.green() > 150 && c.red() < 100; });
    expectTextAt(kReplyFont, "reply", 150, 20, [](QColor c) { return c.green() > 150 && c.red() > 150 && c.blue() < 100; });

    engine->destroyViewport(host.view);
    engine->deleteTexture(scene.background);
    engine->deleteTexture(mouth.combined[0]);
}

}  // namespace
