#include "3d/shared/text_wrap.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/guard.h"
#include "zv/text.h"

namespace zv::three_d {
namespace {

constexpr int kErrTypeMismatch = 13;
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kPieceMark = "[*]";

// Widths are compared as 16-bit whole pixels, rounded to the nearest (halves to even).
int16_t wholePixels(float width) {
    const double rounded = std::nearbyint(static_cast<double>(width));
    if (!(rounded >= std::numeric_limits<int16_t>::min() && rounded <= std::numeric_limits<int16_t>::max()))
        ZV_RAISE(kErrOverflow, "Overflow");
    return static_cast<int16_t>(rounded);
}

// Each word with the one space after it; every further space of a run a piece of its own; the
// text after the last space last (empty when the text ends in a space). A "[*]" of the text itself
// splits it too and is dropped.
std::vector<std::string> wrapPieces(std::string_view text) {
    std::string marked;
    marked.reserve(text.size() * 2);
    for (char c : text) {
        marked += c;
        if (c == ' ') marked += kPieceMark;
    }
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = marked.find(kPieceMark, from);
        if (at == std::string::npos) break;
        pieces.push_back(marked.substr(from, at - from));
        from = at + kPieceMark.size();
    }
    pieces.push_back(marked.substr(from));
    return pieces;
}

std::string_view showableText(std::string_view text) {
    if (text.size() <= kLongestTextShown) return text;
    const std::size_t space = text.rfind(' ', kLongestTextShown - 1);
    if (space != std::string_view::npos) return text.substr(0, space + 1);
    std::size_t end = kLongestTextShown;
    // Continuation bytes of a UTF-8 character (10xxxxxx) stay with the byte that starts it.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

WrappedText wrapText(std::string_view text, int16_t maxWidth, const TextWidth& width) {
    if (wholePixels(width(text)) <= maxWidth) return {std::string(text), false};
    if (text.find(' ') == std::string_view::npos) return {"", true};

    std::string result;
    std::string line;
    for (const std::string& piece : wrapPieces(text)) {
        const std::string candidate = line + piece;
        // A piece too wide on its own stands alone on its line rather than on an empty one.
        if (line.empty() || wholePixels(width(candidate)) <= maxWidth) {
            line = candidate;
            continue;
        }
        result += line;
        result += kCrLf;
        line = piece;
        // The piece alone may be too wide as well; it still keeps its line to itself.
    }
    result += line;
    return {result, false};
}

WrappedText wordWrapText(Engine3D& engine, std::string_view text, const std::string& fontName, int16_t maxWidth) {
    const FontId font = engine.fontByName(fontName);
    return wrapText(showableText(text), maxWidth, [&](std::string_view t) { return engine.textSize(t, font).width; });
}

ColorFractions colorCodeToFractions(int32_t colorCode) {
    // Division toward zero with the dividend's sign on the remainder, as the colour code is read.
    const int32_t red = colorCode % 256;
    int32_t rest = colorCode / 256;
    const int32_t green = rest % 256;
    rest /= 256;
    const int32_t blue = rest % 256;
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f, static_cast<float>(blue) / 255.0f};
}

ColorBytes colorCodeToBytes(int32_t colorCode) {
    // An arithmetic shift divides rounding down, so a negative code keeps its low bytes.
    return {colorCode & 255, (colorCode >> 8) & 255, (colorCode >> 16) & 255};
}

ColorBytes colorCodeToBytes(std::string_view colorCodeText) {
    const std::string trimmed = trimSpaces(colorCodeText);
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    if (first != last && *first == '+') ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (trimmed.empty() || error == std::errc::invalid_argument || end != last)
        ZV_RAISE(kErrTypeMismatch, "Type mismatch");
    const double rounded = std::nearbyint(value);
    if (error == std::errc::result_out_of_range || !(rounded >= std::numeric_limits<int32_t>::min() &&
                                                     rounded <= std::numeric_limits<int32_t>::max()))
        ZV_RAISE(kErrOverflow, "Overflow");
    return colorCodeToBytes(static_cast<int32_t>(rounded));
}

}  // namespace zv::three_d
