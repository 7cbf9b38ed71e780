#include "speech/speech_redraws.h"

#include <cmath>
#include <limits>

#include "platform/guard.h"

namespace zv::speech {

namespace {

constexpr EngineColor kClearColor = 0;
// The corner colours every speech-time background is drawn with.
constexpr std::array<EngineColor, 4> kBackgroundCorners = {-1, -2, -2, -2};

// The dream text keeps 100 pixels free on either side.
constexpr float kDreamTextMargins = 200;

// Nearest, halves to the even neighbour; a width that does not fit fails the wrap.
int16_t wrapWidth(float viewWidth) {
    const double width = double(viewWidth) - kDreamTextMargins;
    double whole = std::floor(width);
    const double fraction = width - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
    if (!(whole >= std::numeric_limits<int16_t>::min() && whole <= std::numeric_limits<int16_t>::max()))
        ZV_RAISE(kErrOverflow, "Overflow");
    return int16_t(whole);
}

void startFrame(View3D view, SpeechRedrawEngine& engine) {
    quietly([&] { engine.setActiveViewport(view); });
    quietly([&] { engine.clear(kClearColor); });
}

void drawBackground(View3D view, SpeechTexture texture, SpeechRedrawEngine& engine) {
    quietly([&] {
        const PixelSize size = engine.viewSize(view);
        engine.drawTexture(texture, {1, 1, size.width, size.height}, kBackgroundCorners, TextureRect{});
    });
}

void drawFaceView(View3D view, SpeechRedrawEngine& engine) {
    startFrame(view, engine);
    drawBackground(view, SpeechTexture::FaceBackground, engine);
    quietly([&] { engine.render(SceneModel::FaceAvatar); });
    quietly([&] { engine.render(SceneModel::FaceHair); });
    quietly([&] { engine.present(); });
}

// The latest dream output, wrapped to the view and centred in it. The wrapped text and its font
// are shared, so the render loop's next pass writes the same text.
void drawDreamView(SpeechRedrawEngine& engine) {
    startFrame(View3D::Dream, engine);
    drawBackground(View3D::Dream, SpeechTexture::DreamBackground, engine);
    quietly([&] { engine.beginText(); });

    PixelSize view;
    quietly([&] { view = engine.viewSize(View3D::Dream); });
    quietly([&] {
        engine.setWrappedDreamText(engine.wordWrap(engine.dreamText(), kDreamFontName, wrapWidth(view.width)));
    });
    quietly([&] { engine.setDreamFontId(engine.fontByName(kDreamFontName)); });
    PixelSize text;
    quietly([&] { text = engine.textSize(engine.wrappedDreamText(), engine.dreamFontId()); });
    EngineColor color = 0;
    quietly([&] {
        const RgbColor font = engine.dreamFontColor();
        color = engine.rgba(font.red, font.green, font.blue, 1.0f);
    });
    quietly([&] {
        engine.drawText(engine.wrappedDreamText(), view.width / 2 - text.width / 2, view.height / 2 - text.height / 2,
                        color, engine.fontByName(kDreamFontName));
    });

    quietly([&] { engine.endText(); });
    quietly([&] { engine.present(); });
}

// The room's whole picture as its own frame draws it: a frame of her body alone would blank the
// sky, the land, the user's avatar and the text for as long as it shows.
void drawRoomView(SpeechRedrawEngine& engine) {
    quietly([&] { engine.drawRoomPicture(); });
}

}  // namespace

void redrawSpeechView(View3D view, SpeechRedrawEngine& engine) {
    switch (view) {
        case View3D::Face:
        case View3D::News: drawFaceView(view, engine); return;
        case View3D::Dream: drawDreamView(engine); return;
        case View3D::Room: drawRoomView(engine); return;
    }
}

}  // namespace zv::speech
