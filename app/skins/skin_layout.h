// The arithmetic of a skin's places, apart from any window: the main window's click areas in the
// 800 x 630 frame, the scenes panel's sizes and start place, the skin choice's place and the
// detached chat window's size. Values that are no number raise the skin file's conversion errors.
#pragma once

#include <optional>
#include <string_view>

namespace zv {

enum class Side { Left, Top, Width, Height };

inline bool across(Side side) { return side == Side::Left || side == Side::Width; }

// A main-window click area's side for a key value, scaled from the 800 x 630 frame to a window of
// width x height pixels.
double mainAreaPlace(std::string_view value, Side side, double width, double height);

// The scenes panel's width or height: the skin gives layout units.
double panelSizePixels(std::string_view value);
// The panel's start place on one axis: whole pixels from the main window's corner.
int panelStartPlace(std::string_view value, int mainWindowCorner);

// The skin choice on one axis: its own key, else the hidden skin slider's key (across, five pixels
// right of it), else a fixed place; the slider is sent out of sight unless the choice's own key
// placed it.
struct SkinChoicePlace {
    double choice = 0;
    bool sliderAway = false;
};
SkinChoicePlace skinChoicePlace(std::string_view skinText, Side axis);
inline constexpr double kSkinSliderAwayTop = 1500;

// The detached chat window's width or height in whole pixels (halves to even, 16-bit).
int chatWindowPixels(std::string_view value);

}  // namespace zv
