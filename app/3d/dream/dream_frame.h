// The dream view's picture: the background stretched over the view and, centred on it, the latest
// dream sentence wrapped in the dream font and colour. One frame is drawn by one function, which
// the frame pump, the dream feed's output tick and the speech-time redraws all call, so the three
// always draw the same picture.
#pragma once

#include <functional>
#include <string>

#include "3d/engine/engine3d.h"
#include "3d/shared/dream_font.h"
#include "program/settings_file.h"

namespace zv::dream {

// The dream text keeps 100 pixels free on either side of the view.
inline constexpr float kDreamTextMargins = 200;

// The dream text, kept for the whole run.
struct DreamTextState {
    std::string dreamText;       // the latest dream sentence, after its fixes
    std::string wrappedText;     // dreamText as the last frame wrapped it
    three_d::FontId fontId = 0;  // the dream font as the last frame found it by name
};
DreamTextState& dreamTextState();

// Where a dream frame draws: the dream view's viewport and the picture behind the text.
struct DreamFrameTarget {
    three_d::ViewportId viewport = 0;
    three_d::TextureId background = 0;
};

// Deletes the dream font the engine holds (when it has one) and creates it again from the
// setting; the next frame draws with it.
void recreateDreamFont(three_d::Engine3D& engine, const DreamFontSpec& font);

// The width the dream text wraps to: the view's width less the margins, to the nearest pixel
// (halves to even); a width outside 16 bits raises the overflow error (6).
int16_t dreamWrapWidth(float viewWidth);

// One dream frame into the target's viewport: clear, the background over the whole view, the dream
// text wrapped to dreamWrapWidth and centred, present. clearTextBox runs when the wrap asks for the
// dream window's sentence box to be emptied.
void drawDreamFrame(three_d::Engine3D& engine, const DreamFrameTarget& target, DreamTextState& text,
                    const DreamFontSpec& font, const std::function<void()>& clearTextBox);

}  // namespace zv::dream
