// The letters of Windows-1252 as names and outside files meet them: which characters the stored
// texts can hold, and the letter case of names. Plain C++, for both deliverables.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

// The case rule of names the user gives (profiles, playlists, personalities, files): every letter
// Windows-1252 holds in two cases folds to its small form (A-Z, 0xC0-0xDE but the multiplication
// sign, and the pairs S/s and Z/z with caron, OE/oe, Y with diaeresis); every other byte is kept.
// The ASCII-only rules of zv/text.h stay for stored keys and the engine's matching.
char foldLetter(char c);
std::string foldLetters(std::string_view t);
bool equalsFolded(std::string_view a, std::string_view b);

// The first character of a text (UTF-16, as a window holds it) that Windows-1252 cannot hold, and
// its place (0-based, in characters); character 0 when every one fits.
struct Unstorable {
    char32_t character = 0;
    std::size_t place = 0;
};
Unstorable firstUnstorable(std::u16string_view text);
// How a character the code page has no byte for is named in a message: "U+03A9".
std::string characterCode(char32_t character);

// A text file of unknown origin (a spreadsheet's CSV) as Windows-1252 text. It is UTF-8 when it
// starts with the byte-order mark (which is dropped) or when it holds at least one multi-byte UTF-8
// sequence; otherwise it is taken as Windows-1252 already. A UTF-8 character without a Windows-1252
// byte is not replaced: unstorable names the first one and unstorableAt is where it would stand in
// text, which then holds only what comes before it. A UTF-8 file with a byte that is no UTF-8 (a
// Windows-1252 letter among UTF-8 ones) is read by neither rule: strayByte names the first such
// byte and strayByteAt where it would stand, in the same way.
struct FileText {
    std::string text;
    char32_t unstorable = 0;
    std::size_t unstorableAt = 0;
    unsigned char strayByte = 0;
    std::size_t strayByteAt = 0;
};
FileText fileTextToCp1252(std::string_view bytes);

}  // namespace zv
