/*
 * Builds the settings by searching the whole text once for each key, so the order of entries does
 * not matter. parseFullscreenSettings calls readText once per key prefix, and readText replaces a
 * default face, size or colour only where the text gives a usable value. engineFontStyle then
 * turns one parsed font into the engine's form.
 */
#include "3d/fullscreen/fullscreen_settings.h"

#include <algorithm>
#include <optional>

#include "scenes/scene_file.h"
#include "zv/numbers.h"
#include "zv/text.h"

namespace zv::fullscreen {

namespace {

// The value after the key's first occurrence, up to the next CR LF. A last line without its line
// end runs to the end of the text instead of being refused.
std::optional<std::string> valueOf(std::string_view text, std::string_view key) {
    const std::size_t at = findNoCase(text, key);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t start = at + key.size();
    const std::size_t end = findExact(text, "\r\n", start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// A missing key is silent; an unreadable value is reported if the caller passed a list. Both leave
// target untouched.
void readNumber(std::string_view text, std::string_view key, float& target, std::vector<std::string>* problems) {
    const std::optional<std::string> value = valueOf(text, key);
    if (!value) return;
    if (const std::optional<double> number = sceneNumber(*value)) {
        target = static_cast<float>(*number);
        return;
    }
    if (problems) problems->push_back(std::string(key) + *value + " is no number");
}

// "=False" and a missing entry both give false, since only the full "=True" text is searched for.
bool flagOn(std::string_view text, const std::string& prefix, std::string_view style) {
    return findNoCase(text, prefix + std::string(style) + "=True") != std::string_view::npos;
}

void readText(std::string_view text, const std::string& prefix, TextFont& font, TextColor& color,
              std::vector<std::string>* problems) {
    // A key with nothing after it sets an empty typeface; only a missing key keeps the default.
    if (std::optional<std::string> face = valueOf(text, prefix + "Name=")) font.typeface = *face;
    readNumber(text, prefix + "Size=", font.size, problems);
    font.bold = flagOn(text, prefix, "Bold");
    font.italic = flagOn(text, prefix, "Italic");
    font.underline = flagOn(text, prefix, "Underline");
    readNumber(text, prefix + "ColorR=", color.red, problems);
    readNumber(text, prefix + "ColorG=", color.green, problems);
    readNumber(text, prefix + "ColorB=", color.blue, problems);
}

}  // namespace

FullscreenSettings parseFullscreenSettings(std::string_view text, std::vector<std::string>* problems) {
    FullscreenSettings settings;
    readText(text, "BotFontFull", settings.replyFont, settings.replyColor, problems);
    readText(text, "UserFontFull", settings.typedFont, settings.typedColor, problems);
    return settings;
}

three_d::FontStyle engineFontStyle(const TextFont& font) {
    const int size = std::max<int>(1, nearest16(font.size));
    // Filled by position: underline goes before italic here, unlike in TextFont.
    return {font.typeface, size, font.bold, font.underline, font.italic};
}

}  // namespace zv::fullscreen
