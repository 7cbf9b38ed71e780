// key=value lookup in settings, skin and profile texts. Keys are matched at the start of a line
// only, so a value such as a user name "Love=7" can never be taken for a key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv {

// What a key's value is when none of the end characters follows it.
enum class UnendedValue {
    RunsToEnd,  // the rest of the text
    Empty,      // an empty value (the engine's rule)
    Missing,    // no value: the caller keeps its default (the program's rule)
};

struct KeyLookup {
    bool caseSensitive = false;       // the program's rule: letter case ignored; the engine's: exact
    std::string_view valueEnds = "\r\n";  // the value runs to the first of these characters
    UnendedValue unended = UnendedValue::RunsToEnd;
    // A CR right before the end (the CR of a CR LF, or one that ends the text) is no part of the
    // value, while a lone CR inside it is: "I" CR " see." CR LF is the value "I" CR " see.".
    bool lineEndCrOnly = false;
};

// The desktop program's settings rule: any letter case, the value ends at its line's end (an LF, with
// the CR before it) and is not taken without one; a lone CR inside a value is kept.
inline constexpr KeyLookup kProgramKeys{false, "\n", UnendedValue::Missing, true};
// The engine's rule: exact letter case, the value ends at CR and is empty without one.
inline constexpr KeyLookup kEngineKeys{true, "\r", UnendedValue::Empty};

// The value of the first line that starts with key (key includes its "="), or nullopt. A line
// starts at the text's start or after an LF.
std::optional<std::string> findKeyValue(std::string_view text, std::string_view key,
                                        const KeyLookup& rule = {});
// True when some line is exactly `line` (switch lines such as "38FirstOver=True"); a CR before
// the line's LF is not part of the line.
bool hasWholeLine(std::string_view text, std::string_view line, bool caseSensitive = false);

}  // namespace zv
