// The level file's text as the world builder keeps and edits it: 8-bit Windows-1252 bytes with
// CR LF line ends, exactly as stored. Key lines, object lines, the blank-line collapse and the
// whole-file save live here; parsing the whole level is level_file.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv::world {

inline constexpr std::string_view kLevelFileName = "Sanctuary.lvl";
inline constexpr std::string_view kCrLf = "\r\n";
// Larger than any level the editor writes: at most 1000 object lines of well under a kilobyte
// each and a few key lines. A larger file was not made here and is not read.
inline constexpr size_t kMostLevelBytes = 4 << 20;

// The last component of a path: after the last "/", or when there is none after the last "\";
// the path itself when it has neither; empty when it ends in that separator.
std::string lastPathComponent(std::string_view path);

// Every CR LF CR LF becomes one CR LF, in one pass from the left without overlap.
std::string collapseBlankLines(std::string_view text);

// A whole number as the level file stores it: blanks around it allowed, a fraction rounded to
// the nearest whole number (halves to even); nothing when the text is no number or outside the
// 32-bit range.
std::optional<int32_t> wholeNumber(std::string_view text);
// A single-precision number with "." as the decimal point, plain or in exponent form.
std::optional<float> singleNumber(std::string_view text);
// At most seven significant digits, "." as the decimal point, whole numbers without one.
std::string singleText(float value);

// The value of `key` (it ends in "=") at or after `from`: the text after "=" up to the next CR LF
// (the text's end when there is none). Nothing when the key is not there.
std::optional<std::string> keyValue(std::string_view text, std::string_view key, size_t from = 0);

// Puts `value` in place of the key's old value: the key is the first one at or after the first
// `section` line, and every copy of its old line changes. False, with the text unchanged, when
// the section, the key or the CR LF after it is missing.
bool rewriteKeyLine(std::string& text, std::string_view section, std::string_view key, std::string_view value);

// Reads the level file whole. False, with `why` in plain words, when it cannot be read, holds no
// text a level file holds (zv::readStoredText) or is larger than kMostLevelBytes (then it is not
// read at all).
bool readLevelFile(const std::string& path, std::string& text, std::string* why = nullptr);
// Writes the text and one CR LF, replacing the file only once the whole text is written.
bool saveLevelFile(const std::string& path, std::string_view text);

// Whether a name taken from the level file stays inside the Levels folder: not absolute, no
// drive, no ".." component, no NUL.
bool staysInsideFolder(std::string_view name);

}  // namespace zv::world
