// The full-screen texts stay legible over any scene picture: drawn by OGRE in the user's own colours
// over a bright, busy picture and over a dark evening one, each text must stand out from what is
// round its letters inside its box by a contrast a reader needs (the ratio of relative luminances
// that accessibility guides ask of body text).
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "3d/fullscreen/full_frame.h"
#include "render_fixture.h"
#include "shown_texts_host.h"

using namespace zv::three_d;
using namespace zv::fullscreen;

namespace {

constexpr int kLegibilityWidth = 320;
constexpr int kLegibilityHeight = 240;

// A bright sky-and-window picture full of fine detail, and a dark evening.
QImage busyBrightPicture() {
    QImage p(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.setPixelColor(x, y, ((x / 2 + y / 3) % 3 == 0) ? QColor(196, 222, 244) : ((x + y) % 7 == 0) ? QColor(255, 236, 150) : QColor(252, 252, 250));
    return p;
}
QImage darkEveningPicture() {
    QImage p(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) p.setPixelColor(x, y, QColor(18 + (x * 7 + y * 3) % 20, 16, 44 + (x % 5) * 4));
    return p;
}

float linear(int channel) {
    float c = channel / 255.0f;
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float relativeLuminance(QColor c) { return 0.2126f * linear(c.red()) + 0.7152f * linear(c.green()) + 0.0722f * linear(c.blue()); }

// Inside the text's box: the pixels of the text's own colour are its letters; everything else is
// what the letters stand on. The contrast of the letters' colour with the mean of that.
float textContrast(const QImage& picture, const QRect& box, QColor ink) {
    double around = 0;
    int count = 0;
    for (int y = std::max(0, box.top()); y <= std::min(kLegibilityHeight - 1, box.bottom()); ++y)
        for (int x = std::max(0, box.left()); x <= std::min(kLegibilityWidth - 1, box.right()); ++x) {
            QColor c = picture.pixelColor(x, y);
            int d = std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue());
            if (d < 60) continue;
            around += relativeLuminance(c);
            ++count;
        }
    if (count == 0) return 1;
    float a = relativeLuminance(ink), b = static_cast<float>(around / count);
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

}  // namespace

TEST(FullscreenLegibility, TextsInTheUsersColoursStandOutOverABrightBusyAndADarkPicture) {
    OgreEngine3D* engine = zvgl::sharedEngineOrFail();
    if (!engine) return;
    zvgl::ShownTextsHost host("what is your name|", "I am so happy to see you again today");
    host.view = engine->createPictureViewport(kLegibilityWidth, kLegibilityHeight, "Full3D");
    engine->createFont(kTypedFont, {"DejaVu Sans", 13, false, false, false});
    engine->createFont(kReplyFont, {"DejaVu Sans", 15, true, false, false});
    struct Case {
        const char* name;
        QImage picture;
        TextColors colors;
    };
    const Case cases[] = {
        {"bright, white and yellow text", busyBrightPicture(), {{1, 1, 0.4f, 1}, {1, 1, 1, 1}}},
        {"dark, navy and black text", darkEveningPicture(), {{0, 0, 0.5f, 1}, {0, 0, 0, 1}}},
        {"dark, light text", darkEveningPicture(), {{0.8f, 0.9f, 1, 1}, {1, 0.8f, 0.3f, 1}}},
        {"bright, dark text", busyBrightPicture(), {{0.1f, 0.1f, 0.3f, 1}, {0.3f, 0, 0, 1}}},
    };
    for (const Case& c : cases) {
        FullScene scene;
        scene.background = engine->createTexture(c.picture, "");
        scene.backgroundWidth = c.picture.width();
        scene.backgroundHeight = c.picture.height();
        FullFrameState state;
        state.screenWidth = kLegibilityWidth;
        state.screenHeight = kLegibilityHeight;
        state.positions = {20, 30, 16, 150};
        state.colors = c.colors;
        drawFullscreenFrame(*engine, state, scene, host);
        const QImage picture = engine->readPicture(host.view);
        const auto box = [&](const std::string& text, const char* font, float x, float y) {
            PixelSize size = engine->textSize(text, engine->fontByName(font));
            return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(size.width), static_cast<int>(size.height));
        };
        const auto ink = [](const Rgba& r) { return QColor::fromRgbF(r.red, r.green, r.blue); };
        EXPECT_GT(textContrast(picture, box(state.typedWrapped, kTypedFont, state.positions.typedX, state.positions.typedY), ink(c.colors.typed)), 4.5f)
            << c.name << ": the typed text";
        EXPECT_GT(textContrast(picture, box(state.replyWrapped, kReplyFont, state.positions.replyX, state.positions.replyY), ink(c.colors.reply)), 4.5f)
            << c.name << ": the reply";
        engine->deleteTexture(scene.background);
        if (state.darkBand) engine->deleteTexture(state.darkBand);
        if (state.lightBand) engine->deleteTexture(state.lightBand);
    }
    engine->destroyViewport(host.view);
}
