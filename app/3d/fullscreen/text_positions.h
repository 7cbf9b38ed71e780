// Where the full-screen chat writes its two texts (top-left corners in screen pixels), and the
// block of a scene file that keeps them, from the line "//StartFullCoords" to "//EndFullCoords".
// Plain C++ over the scene's text; the program reads and writes the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::fullscreen {

struct TextPositions {
    float typedX = 10;  // the user's typed text
    float typedY = 10;
    float replyX = 10;  // the character's reply
    float replyY = 200;
    bool operator==(const TextPositions&) const = default;
};

inline constexpr std::string_view kBlockStart = "//StartFullCoords";
inline constexpr std::string_view kBlockEnd = "//EndFullCoords";

// Takes each of "FullInTextCoordsX=", "FullInTextCoordsY=", "FullOutTextCoordsX=" and
// "FullOutTextCoordsY=" that the scene text holds (scene-key rules: first occurrence, exact case,
// value to the next ";"). A missing key, or a value that is no number (named in `problems`), leaves
// that position as it was.
void readTextPositions(std::string_view sceneText, TextPositions& positions,
                       std::vector<std::string>* problems = nullptr);

// A position as the block stores it: a single-precision number in its shortest plain form, so a
// whole number has no decimal point ("10", "12.5", "-3").
std::string positionText(float value);

// The six lines of the block, each ended by CR LF.
std::string textPositionsBlock(const TextPositions& positions);

// The scene text with its old block (every copy of it) cut out, the new block appended after its
// last character, and every run of three CR LF in a row made one (in one pass from the start).
// Nothing when the text has a block start but no block end after it: its old block could not be
// told from what follows, so nothing is written. A block end that closes the text without its
// CR LF (a hand-edited file) ends the block there.
std::optional<std::string> withTextPositions(std::string_view sceneText, const TextPositions& positions);

}  // namespace zv::fullscreen
