// Blank tests of the controls' texts: only the space counts as blank (a tab belongs to a caption).
#pragma once

#include <string>
#include <string_view>

namespace zv {

inline bool isBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

inline std::string trimBlanks(std::string_view text) {
    const std::size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const std::size_t e = text.find_last_not_of(' ');
    return std::string(text.substr(b, e - b + 1));
}

}  // namespace zv
