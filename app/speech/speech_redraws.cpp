#include "speech/speech_redraws.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/guard.h"

namespace zv::speech {

namespace {

constexpr EngineColor kClearColor = 0;
// The corner colours every speech-time background is drawn with.
constexpr std::array<EngineColor, 4> kBackgroundCorners = {-1, -2, -2, -2};

// The dream text keeps 100 pixels free on either side.
constexpr float kDreamTextMargins = 200;

// The room frame draws the companion only; the room's own frame draws the rest of the room.
constexpr SceneModel kCompanionAlwaysDrawn[] = {SceneModel::CompanionSkeleton, SceneModel::CompanionBody,
                                                SceneModel::CompanionPanties, SceneModel::CompanionNecklace};

struct GarmentModels {
    Garment garment;
    std::vector<SceneModel> models;
};

// In the order they are drawn over the body.
const GarmentModels kGarments[] = {
    {Garment::Jeans, {SceneModel::CompanionJeans}},
    {Garment::Sneakers, {SceneModel::CompanionSneakerRight, SceneModel::CompanionSneakerLeft}},
    {Garment::Sweater, {SceneModel::CompanionSweater}},
    {Garment::Skirt, {SceneModel::CompanionSkirt}},
    {Garment::MarriageRing, {SceneModel::CompanionMarriageRing}},
    {Garment::Horns, {SceneModel::CompanionHorns}},
    {Garment::Dress, {SceneModel::CompanionDress}},
    {Garment::Bra, {SceneModel::CompanionBra}},
};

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

void drawRoomView(SpeechRedrawEngine& engine) {
    startFrame(View3D::Room, engine);
    for (SceneModel model : kCompanionAlwaysDrawn) quietly([&] { engine.render(model); });
    for (const GarmentModels& garment : kGarments) {
        bool worn = false;
        quietly([&] { worn = engine.wearing(garment.garment); });
        if (!worn) continue;
        for (SceneModel model : garment.models) quietly([&] { engine.render(model); });
    }
    quietly([&] {
        switch (engine.hairType()) {
            case kLongHair: engine.render(SceneModel::CompanionLongHair); break;
            case kBobbedHair: engine.render(SceneModel::CompanionBobbedHair); break;
            case kCurlyHair: engine.render(SceneModel::CompanionCurlyHair); break;
            default: break;
        }
    });
    quietly([&] { engine.present(); });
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
