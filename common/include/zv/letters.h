// The letters of Windows-1252 as names and outside files meet them: which characters the stored
// texts can hold, and the letter case of names. Plain C++, for both deliverables.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

// What a letter is, for every reader of words in both deliverables (teaching, word splitting,
// counting, the word edges of the reply scoring): A to Z, a to z and every letter Windows-1252
// stores: the accented Latin letters, ß, Æ/æ, Ð/ð, Þ/þ, Ø/ø, Š/š, Œ/œ, Ž/ž, Ÿ, ƒ, µ, ª and º. The
// multiplication and division signs and the spacing circumflex are no letters. Plain ASCII text
// reads as it always did.
namespace letter_rule {
constexpr bool letterByte(unsigned char b) {
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) return true;
    switch (b) {
        case 0x83: case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
        case 0xAA: case 0xB5: case 0xBA: return true;
        default: return b >= 0xC0 && b != 0xD7 && b != 0xF7;
    }
}
constexpr bool smallLetterByte(unsigned char b) {
    if (b >= 'a' && b <= 'z') return true;
    switch (b) {
        case 0x83: case 0x9A: case 0x9C: case 0x9E: case 0xAA: case 0xB5: case 0xBA: return true;
        default: return b >= 0xDF && b != 0xF7;
    }
}
struct Table {
    bool letter[256] = {};
    bool small[256] = {};
    constexpr Table() {
        for (int b = 0; b < 256; ++b) {
            letter[b] = letterByte(static_cast<unsigned char>(b));
            small[b] = smallLetterByte(static_cast<unsigned char>(b));
        }
    }
};
inline constexpr Table kTable{};
}  // namespace letter_rule

inline bool isLetter(char c) { return letter_rule::kTable.letter[static_cast<unsigned char>(c)]; }
// The small letters among them: a to z, ß, à to ÿ (not ÷), š, œ, ž, ƒ, µ, ª, º.
inline bool isSmallLetter(char c) { return letter_rule::kTable.small[static_cast<unsigned char>(c)]; }
inline bool isLetterOrDigit(char c) { return isLetter(c) || (c >= '0' && c <= '9'); }

// The same rule as the members of a zv::isLike list: "[" + kLetterMembers + "]" takes exactly the
// letters, "[!" + kLetterMembers + "]" every other character; kSmallLetterMembers likewise.
inline constexpr std::string_view kLetterMembers =
    "a-zA-Z\x83\x8A\x8C\x8E\x9A\x9C\x9E\x9F\xAA\xB5\xBA\xC0-\xD6\xD8-\xF6\xF8-\xFF";
inline constexpr std::string_view kSmallLetterMembers = "a-z\x83\x9A\x9C\x9E\xAA\xB5\xBA\xDF-\xF6\xF8-\xFF";

// Pieces of text joined when the program is compiled (a pattern made of the members above): a
// constant that is never made at run time nor destroyed, so a thread may read it while another
// runs the process's exit. Each piece is a std::string_view constant of its own.
namespace joined_text {
template <const std::string_view&... Pieces>
struct Joined {
    static constexpr std::size_t size = (std::size_t{0} + ... + Pieces.size());
    static constexpr std::array<char, size> chars = [] {
        std::array<char, size> joined{};
        std::size_t at = 0;
        ((std::copy(Pieces.begin(), Pieces.end(), joined.begin() + static_cast<std::ptrdiff_t>(at)), at += Pieces.size()), ...);
        return joined;
    }();
};
}  // namespace joined_text
template <const std::string_view&... Pieces>
inline constexpr std::string_view kJoinedText{joined_text::Joined<Pieces...>::chars.data(), joined_text::Joined<Pieces...>::size};

// Letter case: zv::lowerCase and zv::equalsNoCase (zv/text.h) fold every letter of the code page.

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
