// The chat boxes' fonts in the form Settings.dat stores them. The boxes take their font from the
// application's text-box font until a stored or chosen one is set.
#pragma once

#include <QColor>
#include <QFont>

#include "program/settings_file.h"

namespace zv {

// Name, size, bold, italic and text colour (0x00BBGGRR).
FontSpec chatFontSpec(const QFont& font, const QColor& textColor);
// What a chat box shows before any font is set on it.
FontSpec defaultChatFont();
// The font and the text colour a spec names (a font dialog starts from them).
QFont qtFontOf(const FontSpec& spec);
QColor textColorOf(const FontSpec& spec);

}  // namespace zv
