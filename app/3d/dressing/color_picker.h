// The colour picker's rules, apart from its window: the colour model (colour numbers red + 256 x
// green + 65536 x blue, of which only the low 24 bits count), its pictures, swatches and fields,
// what each pick, Enter and OK does, and the values it hands back. A colour reaches the garment
// through DressingActions::setGarmentColor with the part key the dressing room chose.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "3d/dressing/dressing_actions.h"

namespace zv::dressing {

struct Rgb {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

// red + 256 green + 65536 blue.
int32_t colorNumber(const Rgb& rgb);
// The bytes of the low 24 bits (a negative number gives those of its two's-complement form).
Rgb splitColor(int64_t number);
// "#" and two upper-case hexadecimal digits each for red, green and blue.
std::string hexText(const Rgb& rgb);
// A component box's text as its number: blanks round it allowed, the whole text a decimal number
// (sign, point and exponent allowed), taken to the nearest whole number, halves to even; nothing
// when it is not a number.
std::optional<int> boxNumber(const std::string& text);

// The 45 swatches: their colour and their place in layout units (left, top), in the window's order.
struct Swatch {
    int index;
    int left, top;
    Rgb color;
};
extern const std::array<Swatch, 45> kSwatches;

// The two pictures, pixel for pixel: hue and saturation at lightness one half (175 x 186), and the
// spectrum strip with its black frame (200 x 17).
QImage hueSaturationPicture();
QImage spectrumPicture();
// HSL (hue in degrees, saturation and lightness 0 to 1) to RGB.
Rgb hslColor(double hue, double saturation, double lightness);

// Which component the strip beside the picture ramps.
enum class Component { Red, Green, Blue };
// The strip's 254 lines: the colour of line i (1 to 254), which lies at 13 x i layout units down.
struct Ramp {
    Component ramped = Component::Blue;
    Rgb base;  // the other two components
    int32_t colorOfLine(int line) const;
};
inline constexpr int kRampLines = 254;
inline constexpr int kRampLineStep = 13;  // layout units

inline constexpr int kOpenWidth = 4365;    // layout units, the window's width as it opens
inline constexpr int kWideWidth = 5490;
inline constexpr int kNarrowWidth = 3315;

// The picker the program shows (its kept values live as long as the program).
class ColorPicker;
ColorPicker& programColorPicker();
// Back to the picker as the program starts (tests).
void resetProgramColorPickerForTests();

// The picker's state while it is open, and the values it keeps across a close.
class ColorPicker {
public:
    // Without actions, the ones in use at each apply (dressingActions()).
    explicit ColorPicker(DressingActions* actions = nullptr) : actions_(actions) {}

    // ---- kept across a close
    std::string target;  // the part key the dressing room chose ("bra", ...)
    double pickedColor = 0;
    std::array<int32_t, 4> colorParts{};  // red, green, blue, the whole number
    double longTransfer = 0;
    std::string hexTransfer;
    double redTransfer = 0, greenTransfer = 0, blueTransfer = 0;

    // ---- the window's fields, as they open
    int32_t preview = 16777215;  // the selected colour: white
    std::string redBox = "255", greenBox = "255", blueBox = "255";
    std::string longBox = "12870716";
    std::string hexBox = "#FFFFFF";
    std::optional<Ramp> ramp;              // blank until a pick or Enter draws it
    int width = kOpenWidth;

    // The window opens again: its fields as designed (the kept values stay).
    void reopen();

    // A pick of a colour read from a picture (the hue and saturation picture, the spectrum strip,
    // the ramp strip): the preview, the picked colour, the Long box, the component boxes, the
    // blue ramp and the Hex box.
    void pick(int32_t color);
    // Swatch by its place in kSwatches: the same pick.
    void pickSwatch(int position);
    // The selected colour goes to the chosen part.
    void apply();
    // Enter in a component box: the three boxes' colour becomes the preview and its box's
    // component is ramped. Refused, with nothing changed and every box as typed, by the number-box
    // rule: why, quoting the box (the one Enter was pressed in first), when a box is empty or holds
    // no whole number from 0 to 255.
    std::optional<std::string> enterInBox(Component box);
    // OK: the colour of the three boxes becomes the preview, then the transfer fields are set and
    // the colour applied. Refused, with nothing changed, by the number-box rule: why, in plain
    // words, when a box is empty or holds no whole number from 0 to 255.
    std::optional<std::string> ok();
    // ">>".
    void toggleWidth() { width = width == kWideWidth ? kNarrowWidth : kWideWidth; }
    // The Hex box from the component boxes.
    void rewriteHex();

private:
    std::string& box(Component c);
    void fillBoxesFromPicked();
    // Why a box holds no component, first's box read first; nothing when all three hold one.
    std::optional<std::string> refusedComponent(Component first);

    DressingActions* actions_;
};

}  // namespace zv::dressing
