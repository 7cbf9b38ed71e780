/*
 * Finds the marker text where it fills a whole line, searching forwards from a position or
 * backwards from the end, and passes over occurrences inside a longer line.
 */
#include "zv/memory_marker.h"

namespace zv {
namespace {

bool standsAlone(std::string_view text, std::size_t at) {
    const bool lineStart = at == 0 || text[at - 1] == '\r' || text[at - 1] == '\n';
    const std::size_t end = at + kMemoryMarker.size();
    const bool lineEnd = end == text.size() || text[end] == '\r' || text[end] == '\n';
    return lineStart && lineEnd;
}

}  // namespace

// Line edges are judged in the whole text, so a `from` in mid-line does not count as a line start.
std::size_t memoryMarkerLine(std::string_view text, std::size_t from) {
    for (std::size_t at = text.find(kMemoryMarker, from); at != std::string_view::npos;
         at = text.find(kMemoryMarker, at + 1))
        if (standsAlone(text, at)) return at;
    return std::string_view::npos;
}

std::size_t lastMemoryMarkerLine(std::string_view text) {
    for (std::size_t at = text.rfind(kMemoryMarker); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : text.rfind(kMemoryMarker, at - 1))
        if (standsAlone(text, at)) return at;
    return std::string_view::npos;
}

}  // namespace zv
