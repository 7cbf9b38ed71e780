// Windows-1252 conversion at the edges: stored and engine texts stay 8-bit.
#pragma once

#include <string>
#include <string_view>

namespace zv {

std::string cp1252ToUtf8(std::string_view text);
// Characters Windows-1252 cannot hold become "?"; bytes that are not valid UTF-8 are kept as they
// are (taken as Windows-1252 already).
std::string utf8ToCp1252(std::string_view text);
// Text from outside (a web page, a feed) for showing: its UTF-8 kept whole, and each byte that is
// not valid UTF-8 taken as Windows-1252, so the result is valid UTF-8 and nothing is lost to "?".
std::string utf8WithStrayBytes(std::string_view text);
std::u16string cp1252ToUtf16(std::string_view text);
std::string utf16ToCp1252(std::u16string_view text);

}  // namespace zv
