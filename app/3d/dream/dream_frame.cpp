/*
 * Paints the stored dream sentence over the background, with each step going through the engine
 * passed in. The wrap, the font id and the text size are worked out again in each frame, so a new
 * sentence, font or view size shows at the next one.
 */
#include "3d/dream/dream_frame.h"

#include <cmath>
#include <limits>

#include "3d/shared/text_wrap.h"
#include "platform/guard.h"
#include "zv/numbers.h"

namespace zv::dream {

using three_d::Engine3D;

DreamTextState& dreamTextState() {
    static DreamTextState state;
    return state;
}

void recreateDreamFont(Engine3D& engine, const DreamFontSpec& font) {
    // The old font has to go first because both are known by the same name. Frames look the id up
    // again by that name, so the deleted id is not drawn with later.
    if (const three_d::FontId old = engine.fontByName(kDreamFontName)) engine.deleteFont(old);
    engine.createFont(kDreamFontName, dreamFontStyle(font));
}

int16_t dreamWrapWidth(float viewWidth) {
    const double rounded = std::nearbyint(static_cast<double>(viewWidth) - kDreamTextMargins);
    // Written as a negated range test so that NaN, which fails both comparisons, raises too. A
    // view 522.5 wide gives 322.5 and wraps at 322.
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
    // Half the view less half the text: in a view 522 wide, text 300 wide starts at 261 - 150 =
    // 111.
    engine.drawText(state.wrappedText, view.width / 2 - text.width / 2, view.height / 2 - text.height / 2, color,
                    state.fontId);

    engine.endText();
    engine.present();
}

}  // namespace zv::dream
