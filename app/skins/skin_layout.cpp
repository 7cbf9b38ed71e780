/*
 * Turns skin values into places and sizes through the skin file's lookups and conversions, whose
 * errors pass to the caller.
 */
#include "skins/skin_layout.h"

#include "controls/control_base.h"
#include "skins/skin_file.h"

namespace zv {

double mainAreaPlace(std::string_view value, Side side, double width, double height) {
    // The value is rounded before scaling: 400 across lands at 600 in a window 1200 wide.
    const int32_t v = skinWhole32(value);
    return across(side) ? skinScaledX(v, width) : skinScaledY(v, height);
}

double panelSizePixels(std::string_view value) { return skinNumber(value) / kLayoutUnitsPerPixel; }

int panelStartPlace(std::string_view value, int mainWindowCorner) { return skinWhole16(value) + mainWindowCorner; }

SkinChoicePlace skinChoicePlace(std::string_view skinText, Side axis) {
    const bool x = across(axis);
    if (auto own = skinValue(skinText, x ? "SceneWindowComboBoxX=" : "SceneWindowComboBoxY=")) return {skinNumber(*own), false};
    // Across, the value is rounded to 16 bits before the 5 is added, so 40 gives 45; down, it
    // keeps its fraction.
    if (auto slider = skinValue(skinText, x ? "SceneWindowSkinSliderX=" : "SceneWindowSkinSliderY="))
        return {x ? skinWhole16(*slider) + 5.0 : skinNumber(*slider), true};
    return {x ? 41.0 : 250.0, true};
}

int chatWindowPixels(std::string_view value) { return skinWhole16(value); }

}  // namespace zv
