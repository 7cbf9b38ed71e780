// Text laid over the 3D views and the colour codes the font and colour dialogs give: the word wrap
// every text drawn over a 3D view goes through (the dream text, the room's and the full-screen
// chat's typed and reply texts), and a colour code split into fractions for the engine or into
// bytes for the garment colours. Plain C++ over the engine's text metrics; no state of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "3d/engine/engine3d.h"

namespace zv::three_d {

// The width in pixels of a text in the font the caller wraps with.
using TextWidth = std::function<float(std::string_view text)>;

struct WrappedText {
    std::string text;
    // The text held no space and was too wide: the caller empties the input box the text came
    // from (the room's and the full-screen chat's typing boxes, the dream view's sentence box).
    bool clearTextBox = false;
};

// The text unchanged when its width (rounded to the nearest pixel, halves to even) is not over
// maxWidth; else broken at its spaces into lines joined by CR LF, each closed line ending in the
// space that followed its last word. The three characters "[*]" in a text that needs wrapping
// split it and are dropped. A text without any space that does not fit gives "" and
// clearTextBox. A piece wider than maxWidth by itself (a long word, or any piece once maxWidth is
// 0 or less) stands on a line of its own, so the wrap always ends. A width over 32,767 pixels
// raises the overflow error (6).
WrappedText wrapText(std::string_view text, int16_t maxWidth, const TextWidth& width);

// The most of a text that a view wraps and draws, in bytes: more than a view's text area holds
// (its text stands at the top, or the middle, and never scrolls), and few enough that the first
// measure of the whole stays within the 16-bit width. A book read aloud is one reply; wrapping it
// whole at every frame stalls the program.
constexpr std::size_t kLongestTextShown = 1000;

// wrapText measured with the engine's font of that name (created beforehand under that name), of
// the text's first kLongestTextShown bytes at most: cut after its last space there, or, with no
// space, before a character that would be split.
WrappedText wordWrapText(Engine3D& engine, std::string_view text, const std::string& fontName, int16_t maxWidth);

// The three parts of a colour code (red in the lowest byte, then green, then blue) as fractions
// 0..1, as the engine takes colours. Each part is the remainder of a division toward zero, so a
// negative code gives negative or zero parts (-1 gives -1/255, 0, 0).
struct ColorFractions {
    float red = 0;
    float green = 0;
    float blue = 0;
    bool operator==(const ColorFractions&) const = default;
};
ColorFractions colorCodeToFractions(int32_t colorCode);

// The three bytes of a colour code as whole numbers 0..255 (bitwise, divisions rounded down, so
// -1 gives 255, 255, 255).
struct ColorBytes {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const ColorBytes&) const = default;
};
ColorBytes colorCodeToBytes(int32_t colorCode);
// The same from a colour stored as its decimal text: a text that is not a number raises the type
// mismatch error (13), one outside the 32-bit signed range the overflow error (6).
ColorBytes colorCodeToBytes(std::string_view colorCodeText);

}  // namespace zv::three_d
