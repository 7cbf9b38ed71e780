// The engine font the dream text is written in: the views' start makes it from the dream font
// setting, the dream view draws with it and makes it again when the setting changes.
#pragma once

#include "3d/engine/engine3d.h"
#include "program/settings_file.h"

namespace zv::dream {

inline constexpr const char* kDreamFontName = "dreamoutmessage";
// The engine font style of a dream font setting: the size taken to the nearest whole point,
// halves to even (10.5 gives 10, 11.5 gives 12).
three_d::FontStyle dreamFontStyle(const DreamFontSpec& font);

}  // namespace zv::dream
