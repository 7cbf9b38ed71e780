/*
 * Fills lines greedily, measuring every candidate with the engine's font instead of counting
 * characters.
 */
#include "3d/room/room_text.h"

#include <vector>

namespace zv::room {

std::string wrapToWidth(three_d::Engine3D& engine, const std::string& text, const std::string& fontName, int width) {
    const three_d::FontId font = engine.fontByName(fontName);
    const auto fits = [&](const std::string& line) { return engine.textSize(line, font).width <= static_cast<float>(width); };
    if (fits(text)) return text;
    if (text.find(' ') == std::string::npos) return {};
    std::vector<std::string> words;
    // The blank stays on the word before it: "a bb c" gives "a ", "bb " and "c", so joining the
    // words restores the text exactly.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t blank = text.find(' ', start);
        const std::size_t end = blank == std::string::npos ? text.size() : blank + 1;
        words.push_back(text.substr(start, end - start));
        start = end;
    }
    std::string wrapped, line;
    for (const std::string& word : words) {
        // Without the empty-line test, a first word too wide to fit would put a blank line before
        // itself.
        if (!line.empty() && !fits(line + word)) {
            wrapped += line + "\r\n";
            line.clear();
        }
        line += word;
    }
    return wrapped + line;
}

}  // namespace zv::room
