// The blank test of the controls' texts: only the space counts as blank (a tab belongs to a caption).
#pragma once

#include <string_view>

namespace zv {

inline bool isBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace zv
