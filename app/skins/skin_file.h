// Skin files: Skins\<name>.skn, key=value lines naming the window pictures of a skin and the
// places of the controls on the main window, the scenes panel, the detached chat window and the
// chat console. Plain C++: the scenes panel applies what these functions read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// A key's value ("MainPicWidth="): keys are found at the start of a line without regard to case,
// as every key of the program's files; the value runs to the line's end and is not taken from a
// last line that has no line end.
std::optional<std::string> skinValue(std::string_view skinText, std::string_view key);
// The one flag of a skin: the whole line "ForceDetachWindow=True" (any letter case).
bool skinForcesDetach(std::string_view skinText);

// Value conversions; a value that is no number raises "Type mismatch" (13), one out of range
// "Overflow" (6). Whole numbers round halves to the even neighbour. White space around a number
// is allowed, as the platform's conversion allows it.
double skinNumber(std::string_view value);
int16_t skinWhole16(std::string_view value);
int32_t skinWhole32(std::string_view value);

// The main window's click areas are placed in a frame of 800 x 630 pixels scaled to the window.
inline constexpr double kSkinFrameWidth = 800;
inline constexpr double kSkinFrameHeight = 630;
inline double skinScaledX(int32_t value, double windowWidth) { return windowWidth * value / kSkinFrameWidth; }
inline double skinScaledY(int32_t value, double windowHeight) { return windowHeight * value / kSkinFrameHeight; }

// The main window's height for a width (w / 1.325) and the scene picture's height for its width
// (w / 1.4).
inline double mainWindowHeightFor(double width) { return width / 1.325; }
inline double scenePictureHeightFor(double width) { return width / 1.4; }
// The widest main window, no wider than `widest`, that stands whole on a free screen area of
// roomWidth x roomHeight pixels, its height following its width (rounded, halves to even); 0 when
// not even a window one pixel wide fits. The window-size slider goes no further, so every size it
// gives keeps the window's Menu, minimise and close buttons on the screen.
int widestMainWindowIn(int roomWidth, int roomHeight, int widest);

// The level the master-volume slider shows for an output gain (0 to 65535), and the reverse.
int volumePercentOf(uint16_t gain);

}  // namespace zv
