// The lines of a stored text whose lines end in CR LF.
#pragma once

#include <string>
#include <vector>

#include "program/chat_text.h"

namespace zvtest {

// Each line without its CR LF; the last line may lack one.
inline std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines = zv::chat::splitCrLf(text);
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace zvtest
