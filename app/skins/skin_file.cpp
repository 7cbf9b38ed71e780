#include "skins/skin_file.h"

#include <cmath>

#include "platform/guard.h"
#include "startup/settings_file.h"
#include "zv/keyvalue.h"

namespace zv {

namespace {
constexpr int kErrTypeMismatch = 13;

[[noreturn]] void notANumber(std::string_view value) {
    if (numberValue(value)) ZV_RAISE(kErrOverflow, "Overflow");
    ZV_RAISE(kErrTypeMismatch, "Type mismatch");
}

// Blanks around a number are allowed, as the platform's conversion allows them.
std::string_view trimmed(std::string_view value) {
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    return value;
}
}  // namespace

std::optional<std::string> skinValue(std::string_view skinText, std::string_view key) {
    return findKeyValue(skinText, key, kProgramKeys);
}

bool skinForcesDetach(std::string_view skinText) { return hasWholeLine(skinText, "ForceDetachWindow=True"); }

double skinNumber(std::string_view value) {
    if (auto n = numberValue(trimmed(value))) return *n;
    notANumber(trimmed(value));
}

int16_t skinWhole16(std::string_view value) {
    if (auto n = int16Value(trimmed(value))) return *n;
    notANumber(trimmed(value));
}

int32_t skinWhole32(std::string_view value) {
    if (auto n = int32Value(trimmed(value))) return *n;
    notANumber(trimmed(value));
}

int volumePercentOf(uint16_t gain) { return static_cast<int>(std::nearbyint(gain / 65535.0 * 100.0)); }

}  // namespace zv
