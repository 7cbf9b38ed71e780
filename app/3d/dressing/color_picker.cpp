/*
 * Keeps a colour picker's state as box texts, a preview number and a ramp, along with the colour
 * arithmetic and two gradient pictures. A picked colour flows from number to boxes: pick sets the
 * preview, fills the component boxes and then rewrites the hex text. Typed values flow the other
 * way: enterInBox and ok have the boxes checked by refusedComponent before composing the preview
 * from them. The preview is what apply sends to the garment.
 */
#include "3d/dressing/color_picker.h"

#include <QPainter>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "controls/number_box.h"
#include "zv/numbers.h"

namespace zv::dressing {

// pickSwatch counts positions in this array, which are not the first number of a row: position 3
// is the row that starts with 0, colour 255, 192, 192. Reordering the rows changes what a position
// picks.
const std::array<Swatch, 45> kSwatches{{
    {25, 3240, 60, {255, 255, 255}},   {24, 3600, 60, {224, 224, 224}},   {23, 3960, 60, {192, 192, 192}},
    {0, 3240, 420, {255, 192, 192}},   {20, 3600, 420, {255, 128, 128}},  {19, 3960, 420, {255, 0, 0}},
    {16, 3240, 780, {255, 224, 192}},  {15, 3600, 780, {255, 192, 128}},  {14, 3960, 780, {255, 128, 0}},
    {11, 3240, 1140, {255, 255, 192}}, {10, 3600, 1140, {255, 255, 128}}, {9, 3960, 1140, {255, 255, 0}},
    {6, 3240, 1500, {192, 255, 192}},  {5, 3600, 1500, {128, 255, 128}},  {4, 3960, 1500, {0, 255, 0}},
    {49, 3240, 1860, {192, 255, 255}}, {48, 3600, 1860, {128, 255, 255}}, {47, 3960, 1860, {0, 255, 255}},
    {32, 3240, 2220, {192, 192, 255}}, {44, 3600, 2220, {128, 128, 255}}, {43, 3960, 2220, {0, 0, 255}},
    {40, 3240, 2580, {255, 192, 255}}, {39, 3600, 2580, {255, 128, 255}}, {38, 3960, 2580, {255, 0, 255}},
    {22, 3240, 2895, {128, 128, 128}}, {21, 3600, 2895, {64, 64, 64}},    {26, 3960, 2895, {0, 0, 0}},
    {18, 3240, 3255, {192, 0, 0}},     {17, 3600, 3255, {128, 0, 0}},     {1, 3960, 3255, {64, 0, 0}},
    {13, 3240, 3615, {192, 64, 0}},    {12, 3600, 3615, {128, 64, 0}},    {33, 3960, 3615, {128, 64, 64}},
    {8, 3240, 3975, {192, 192, 0}},    {7, 3600, 3975, {128, 128, 0}},    {34, 3960, 3975, {64, 64, 0}},
    {3, 3240, 4335, {0, 192, 0}},      {2, 3600, 4335, {0, 128, 0}},      {35, 3960, 4335, {0, 64, 0}},
    {46, 3240, 4695, {0, 192, 192}},   {45, 3600, 4695, {0, 128, 128}},   {36, 3960, 4695, {0, 64, 64}},
    {42, 3240, 5055, {0, 0, 192}},     {41, 3600, 5055, {0, 0, 128}},     {37, 3960, 5055, {0, 0, 64}},
}};

// Red is the lowest byte, the reverse of the hex text's order: 255, 128, 0 gives 255 + 256 * 128 =
// 33023. Components are not clamped, so one above 255 would spill into the next.
int32_t colorNumber(const Rgb& rgb) { return rgb.red + 256 * rgb.green + 65536 * rgb.blue; }

// The undo of colorNumber: 33023 gives back 255, 128, 0. Bits above the lowest 24 are dropped, and
// the unsigned cast lets a negative number split too, -1 into 255, 255, 255.
Rgb splitColor(int64_t number) {
    const auto bits = static_cast<uint64_t>(number);
    return {static_cast<int>(bits & 255), static_cast<int>((bits >> 8) & 255), static_cast<int>((bits >> 16) & 255)};
}

std::string hexText(const Rgb& rgb) { return formatText("#%02X%02X%02X", rgb.red, rgb.green, rgb.blue); }

// Blanks and a leading plus are taken off by hand because from_chars accepts neither. The whole
// rest must be a number: " +2.5 " reads as 2, "12x" as nothing.
std::optional<int> boxNumber(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const size_t last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    if (*begin == '+') ++begin;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    // Keeps the cast below inside the range of int; converting a larger double would be undefined.
    if (std::fabs(value) > 2e9) return std::nullopt;
    return static_cast<int>(std::nearbyint(value));  // the default rounding takes halves to even
}

// Saturation and lightness run from 0 to 1, hue in degrees. Hue 30 at saturation 1 and lightness
// 0.5 has chroma 1 and x 0.5, which gives 255, 128, 0.
Rgb hslColor(double hue, double saturation, double lightness) {
    const double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
    // The second fmod brings negative hues round: -30 becomes 330, so h is 5.5 and falls to the
    // default sector.
    const double h = std::fmod(std::fmod(hue, 360) + 360, 360) / 60;
    const double x = chroma * (1 - std::fabs(std::fmod(h, 2) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0: r = chroma, g = x; break;
        case 1: r = x, g = chroma; break;
        case 2: g = chroma, b = x; break;
        case 3: g = x, b = chroma; break;
        case 4: r = x, b = chroma; break;
        default: r = chroma, b = x; break;
    }
    const double m = lightness - chroma / 2;
    auto byte = [m](double v) { return static_cast<int>(std::lround(std::clamp((v + m) * 255, 0.0, 255.0))); };
    return {byte(r), byte(g), byte(b)};
}

QImage hueSaturationPicture() {
    constexpr int kWidth = 175, kHeight = 186, kHueSteps = 60, kSaturationSteps = 30;
    constexpr double kLeastSaturation = 0.035;
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        // Integer division makes bands instead of a smooth blend: the last row, 185, is step 29,
        // where the saturation comes down to exactly the least one.
        const int step = y * kSaturationSteps / kHeight;
        const double saturation = 1 - step * (1 - kLeastSaturation) / (kSaturationSteps - 1);
        for (int x = 0; x < kWidth; ++x) {
            // The inner division is on integers as well, so hue moves in steps of 6 degrees, from
            // 0 to 354 at the right edge.
            const Rgb c = hslColor(6.0 * (x * kHueSteps / kWidth), saturation, 0.5);
            picture.setPixel(x, y, qRgb(c.red, c.green, c.blue));
        }
    }
    return picture;
}

QImage spectrumPicture() {
    constexpr int kWidth = 200, kHeight = 17;
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (int y = 1; y < kHeight - 1; ++y) {
        // The outer pixels stay black, so the scale runs over the inside rows: y 1 gives 0.92 and
        // y 15 gives 0.07.
        const double lightness = 0.92 - (y - 1) * (0.92 - 0.07) / (kHeight - 3);
        for (int x = 1; x < kWidth - 1; ++x) {
            const Rgb c = hslColor(360.0 * (x - 1) / (kWidth - 3), 1, lightness);
            picture.setPixel(x, y, qRgb(c.red, c.green, c.blue));
        }
    }
    return picture;
}

// Swaps the line number in for the ramped component and keeps the other two from base. The line
// has to be 0 to 255, as colorNumber does not clamp.
int32_t Ramp::colorOfLine(int line) const {
    Rgb c = base;
    (ramped == Component::Red ? c.red : ramped == Component::Green ? c.green : c.blue) = line;
    return colorNumber(c);
}

ColorPicker& programColorPicker() {
    static ColorPicker picker;
    return picker;
}

void resetProgramColorPickerForTests() { programColorPicker() = ColorPicker{}; }

// The ramp stays empty until a colour is picked or an Enter is accepted. pickedColor and target
// are not touched here.
void ColorPicker::reopen() {
    preview = 16777215;
    redBox = greenBox = blueBox = "255";
    longBox = "12870716";
    hexBox = "#FFFFFF";
    ramp.reset();
    width = kOpenWidth;
}

std::string& ColorPicker::box(Component c) {
    return c == Component::Red ? redBox : c == Component::Green ? greenBox : blueBox;
}

void ColorPicker::fillBoxesFromPicked() {
    const int32_t whole = roundToInt(pickedColor);
    const Rgb c = splitColor(whole);
    colorParts = {c.red, c.green, c.blue, whole};
    redBox = std::to_string(c.red);
    greenBox = std::to_string(c.green);
    blueBox = std::to_string(c.blue);
    ramp = Ramp{Component::Blue, c};
}

// The order matters: fillBoxesFromPicked reads pickedColor, and rewriteHex reads the boxes that it
// fills.
void ColorPicker::pick(int32_t color) {
    preview = color;
    pickedColor = color;
    longBox = std::to_string(color);
    fillBoxesFromPicked();
    rewriteHex();
}

void ColorPicker::pickSwatch(int position) {
    if (position < 0 || position >= static_cast<int>(kSwatches.size())) return;
    pick(colorNumber(kSwatches[position].color));
}

// Sends whatever preview holds, so callers set it first. The picker's own actions_ win over the
// program-wide ones when set.
void ColorPicker::apply() { (actions_ ? *actions_ : dressingActions()).setGarmentColor(target, preview); }

namespace {
// A box that holds no number, or one outside 0 to 255 (typed without Enter), counts as 0.
int componentIn(const std::string& text) {
    const std::optional<int> n = boxNumber(text);
    return n && *n >= 0 && *n <= 255 ? *n : 0;
}
}  // namespace

void ColorPicker::rewriteHex() { hexBox = hexText({componentIn(redBox), componentIn(greenBox), componentIn(blueBox)}); }

namespace {
const char* componentName(Component c) {
    return c == Component::Red ? "red value" : c == Component::Green ? "green value" : "blue value";
}
}  // namespace

// The pressed box comes up a second time in the loop, but by then it has passed. With red and blue
// both unreadable and Enter pressed in blue, blue is the one quoted.
std::optional<std::string> ColorPicker::refusedComponent(Component first) {
    // The box Enter was pressed in first, then the others in their order on the window.
    for (Component c : {first, Component::Red, Component::Green, Component::Blue}) {
        const BoxNumber read = readNumberBox(box(c), NumberBox{componentName(c), true, 0, 255});
        if (!read.number) return read.refusal;
    }
    return std::nullopt;
}

std::optional<std::string> ColorPicker::enterInBox(Component pressed) {
    // Every box keeps what was typed: one that holds no component (emptied too) refuses the Enter,
    // quoting it, and nothing changes, so no colour is composed of a number nobody typed.
    if (std::optional<std::string> refused = refusedComponent(pressed)) return refused;
    const Rgb typed{componentIn(redBox), componentIn(greenBox), componentIn(blueBox)};
    preview = colorNumber(typed);
    // The ramp now varies the component just entered, while a picked colour starts it on blue.
    ramp = Ramp{pressed, typed};
    rewriteHex();
    return std::nullopt;
}

std::optional<std::string> ColorPicker::ok() {
    // The colour applied is the one the boxes show, typed with or without Enter; a box that holds
    // no component, an emptied one too, is refused before anything is applied, and keeps what was typed.
    if (std::optional<std::string> refused = refusedComponent(Component::Red)) return refused;
    preview = colorNumber({componentIn(redBox), componentIn(greenBox), componentIn(blueBox)});
    rewriteHex();
    // The transfer values are all filled before apply runs, and a refusal above leaves them as
    // they were.
    longTransfer = parseNumber(longBox);
    hexTransfer = hexBox;
    redTransfer = parseNumber(redBox);
    greenTransfer = parseNumber(greenBox);
    blueTransfer = parseNumber(blueBox);
    apply();
    return std::nullopt;
}

}  // namespace zv::dressing
