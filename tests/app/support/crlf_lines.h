// The lines of a stored text whose lines end in CR LF.
#pragma once

#include <string>
#include <vector>

namespace zvtest {

// Each line without its CR LF; the last line may lack one.
inline std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

}  // namespace zvtest
