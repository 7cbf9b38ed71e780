/*
 * Looks up keys in a skin's text and turns their values into numbers, raising an error for a value
 * that does not convert. It also works out the widest window that fits and the volume level, and
 * keeps no state.
 */
#include "skins/skin_file.h"

#include <algorithm>
#include <cmath>

#include "platform/guard.h"
#include "program/settings_file.h"
#include "zv/keyvalue.h"

namespace zv {

namespace {
constexpr int kErrTypeMismatch = 13;

[[noreturn]] void notANumber(std::string_view value) {
    // Text that still parses as a number, such as 40000 for skinWhole16, failed only on range.
    if (numberValue(value)) ZV_RAISE(kErrOverflow, "Overflow");
    ZV_RAISE(kErrTypeMismatch, "Type mismatch");
}
}  // namespace

std::optional<std::string> skinValue(std::string_view skinText, std::string_view key) {
    return findKeyValue(skinText, key, kProgramKeys);
}

bool skinForcesDetach(std::string_view skinText) { return hasWholeLine(skinText, "ForceDetachWindow=True"); }

double skinNumber(std::string_view value) {
    if (auto n = numberValue(value)) return *n;
    notANumber(value);
}

int16_t skinWhole16(std::string_view value) {
    if (auto n = int16Value(value)) return *n;
    notANumber(value);
}

int32_t skinWhole32(std::string_view value) {
    if (auto n = int32Value(value)) return *n;
    notANumber(value);
}

int widestMainWindowIn(int roomWidth, int roomHeight, int widest) {
    // Counting down makes the first fit the widest: in 800 x 600, 800 needs 604 rows, 795 needs
    // 600.
    for (int width = std::min(roomWidth, widest); width > 0; --width)
        if (std::nearbyint(mainWindowHeightFor(width)) <= roomHeight) return width;
    return 0;
}

int volumePercentOf(uint16_t gain) { return static_cast<int>(std::nearbyint(gain / 65535.0 * 100.0)); }

}  // namespace zv
