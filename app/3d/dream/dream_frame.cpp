#include "3d/dream/dream_frame.h"

#include <cmath>
#include <limits>

#include "3d/dream/dream_view_window.h"
#include "3d/engine/engine_start.h"
#include "shell/three_d_views_wiring.h"
#include "3d/shared/text_wrap.h"
#include "platform/guard.h"
#include "program/program_state.h"
#include "zv/numbers.h"

namespace zv::dream {

using three_d::Engine3D;

DreamTextState& dreamTextState() {
    static DreamTextState state;
    return state;
}

three_d::FontStyle dreamFontStyle(const DreamFontSpec& font) {
    three_d::FontStyle style;
    style.typeface = font.name;
    style.pointSize = nearest16(font.size);
    style.bold = font.bold;
    style.underline = font.underline;
    style.italic = font.italic;
    return style;
}

void recreateDreamFont(Engine3D& engine, const DreamFontSpec& font) {
    if (const three_d::FontId old = engine.fontByName(kDreamFontName)) engine.deleteFont(old);
    engine.createFont(kDreamFontName, dreamFontStyle(font));
}

int16_t dreamWrapWidth(float viewWidth) {
    const double rounded = std::nearbyint(static_cast<double>(viewWidth) - kDreamTextMargins);
    if (!(rounded >= std::numeric_limits<int16_t>::min() && rounded <= std::numeric_limits<int16_t>::max()))
        ZV_RAISE(kErrOverflow, "Overflow");
    return static_cast<int16_t>(rounded);
}

void drawDreamFrame(Engine3D& engine, const DreamFrameTarget& target, DreamTextState& state,
                    const DreamFontSpec& font, const std::function<void()>& clearTextBox) {
    engine.setActiveViewport(target.viewport);
    engine.clear(0);
    const three_d::PixelSize view = engine.viewportSize(target.viewport);
    engine.drawPicture(target.background, {1, 1, view.width, view.height}, {});
    engine.beginText();

    const std::string fontName(kDreamFontName);
    const three_d::WrappedText wrapped =
        three_d::wordWrapText(engine, state.dreamText, fontName, dreamWrapWidth(view.width));
    if (wrapped.clearTextBox && clearTextBox) clearTextBox();
    state.wrappedText = wrapped.text;
    state.fontId = engine.fontByName(fontName);
    const three_d::PixelSize text = engine.textSize(state.wrappedText, state.fontId);
    const three_d::PackedColor color = three_d::packColor(
        {static_cast<float>(font.colorR), static_cast<float>(font.colorG), static_cast<float>(font.colorB), 1.0f});
    engine.drawText(state.wrappedText, view.width / 2 - text.width / 2, view.height / 2 - text.height / 2, color,
                    state.fontId);

    engine.endText();
    engine.present();
}

three_d::RenderHost& dreamViewHost() { return dreamViewWindow().renderHost(); }

void registerDreamView() {
    three_d::registerThreeDWindow(ViewRole::Dream, {
                                                       [] { return &dreamViewHost(); },
                                                       [] { return dreamViewWindowVisible(); },
                                                       [] { return false; },
                                                   });
    three_d::setDreamFrameHook(drawProgramDreamFrame);
}

void drawProgramDreamFrame() {
    if (!dreamViewWindowVisible()) return;
    three_d::ThreeDContext& context = three_d::programThreeD();
    const DreamFrameTarget target{three_d::ensureViewport(context, ViewRole::Dream), context.state.dreamBackground};
    if (!target.viewport) return;
    // The engine set-up makes the font; a frame drawn before it would write nothing.
    const DreamFontSpec& font = programState().dreamViewFont;
    if (!context.engine.fontByName(kDreamFontName)) context.engine.createFont(kDreamFontName, dreamFontStyle(font));
    drawDreamFrame(context.engine, target, dreamTextState(), font, [] {
        if (DreamViewWindow* window = zv::formIfLoaded<DreamViewWindow>()) window->sentenceBox->clear();
    });
}

}  // namespace zv::dream
