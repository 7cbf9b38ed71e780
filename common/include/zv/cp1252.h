// Windows-1252 conversion at the edges: stored and engine texts stay 8-bit.
#pragma once

#include <string>
#include <string_view>

namespace zv {

std::string cp1252ToUtf8(std::string_view text);
// Characters Windows-1252 cannot hold become "?"; invalid UTF-8 bytes are taken as Latin-1.
std::string utf8ToCp1252(std::string_view text);
std::u16string cp1252ToUtf16(std::string_view text);
std::string utf16ToCp1252(std::u16string_view text);

}  // namespace zv
