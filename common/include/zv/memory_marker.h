// The line that closes the statements of a memory file (Personalities\<name>.mem), which the engine
// and the program both read. It is that line only where it stands as a line of its own: a statement
// that holds the same letters (a line the user said and the engine learnt, a reply the user typed in
// its place) stays a statement, and the memory never ends inside it.
#pragma once

#include <cstddef>
#include <string_view>

namespace zv {

inline constexpr std::string_view kMemoryMarker = "$MEMORY DISPATCH VERSION 3.07";

// Where the first marker line at or after `from` starts: the marker at the text's start or right
// after a CR or LF, followed by a CR, an LF or the text's end. npos when there is none.
std::size_t memoryMarkerLine(std::string_view text, std::size_t from = 0);
// Where the last one starts; npos when there is none.
std::size_t lastMemoryMarkerLine(std::string_view text);

}  // namespace zv
