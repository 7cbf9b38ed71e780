// key=value lookup in settings, skin and profile texts. Keys are matched at the start of a line
// only, so a value such as a user name "Love=7" can never be taken for a key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv {

struct KeyLookup {
    bool caseSensitive = false;       // the program's rule: letter case ignored; the engine's: exact
    std::string_view valueEnds = "\r\n";  // the value runs to the first of these characters (or the end)
};

// The value of the first line that starts with key (key includes its "="), or nullopt.
std::optional<std::string> findKeyValue(std::string_view text, std::string_view key,
                                        const KeyLookup& rule = {});
// True when some line is exactly `line` (switch lines such as "38FirstOver=True").
bool hasWholeLine(std::string_view text, std::string_view line, bool caseSensitive = false);

}  // namespace zv
