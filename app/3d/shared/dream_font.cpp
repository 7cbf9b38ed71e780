/*
 * Carries a dream font setting over into the engine's font style field by field; only the size is
 * changed, by rounding.
 */
#include "3d/shared/dream_font.h"

#include "zv/numbers.h"

namespace zv::dream {

three_d::FontStyle dreamFontStyle(const DreamFontSpec& font) {
    three_d::FontStyle style;
    style.typeface = font.name;
    style.pointSize = nearest16(font.size);
    style.bold = font.bold;
    style.underline = font.underline;
    style.italic = font.italic;
    return style;
}

}  // namespace zv::dream
