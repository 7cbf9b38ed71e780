// Bytes that a hand-edited or damaged text file may hold inside its lines: a NUL, other control
// bytes and a lone CR. Stored files are read as text, so a load and a save may drop the NUL but
// nothing else, least of all what follows it.
#pragma once

#include <string>

namespace zvtest {

// None of them is a line end or a field separator of any stored format.
inline const std::string kStrayBytes = std::string("\x01s\0t\x1f\x7f", 6) + "r\rw";

inline std::string withoutNul(std::string text) {
    std::erase(text, '\0');
    return text;
}

}  // namespace zvtest
