// The full-screen chat's settings file "\Data\FullScreenSettings.dat": the faces, sizes, styles and
// colours of the reply and of the typed text. The program only reads it (it comes with the data
// folder). Value keys are found anywhere in the text without regard to letter case, the first
// occurrence counting, and run to the next CR LF; a style is on exactly when its whole
// "...=True" text stands anywhere in the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "3d/engine/engine3d.h"

namespace zv::fullscreen {

inline constexpr const char* kSettingsFile = "\\Data\\FullScreenSettings.dat";

struct TextFont {
    std::string typeface = "Arial";
    float size = 36;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const TextFont&) const = default;
};

// Fractions 0 to 1, used as they are.
struct TextColor {
    float red = 1;
    float green = 1;
    float blue = 1;
    bool operator==(const TextColor&) const = default;
};

struct FullscreenSettings {
    TextFont replyFont;   // keys "BotFontFull..."
    TextColor replyColor;
    TextFont typedFont;   // keys "UserFontFull..."
    TextColor typedColor;
};

// The settings a text gives; every value it lacks keeps its default. A size or colour that is no
// number keeps its default too, and each such value is named in `problems`.
FullscreenSettings parseFullscreenSettings(std::string_view text, std::vector<std::string>* problems = nullptr);

// The engine font of a text's settings: the size to the nearest whole point, halves to the even
// neighbour (36.5 gives 36, 37.5 gives 38), never below 1.
three_d::FontStyle engineFontStyle(const TextFont& font);

}  // namespace zv::fullscreen
