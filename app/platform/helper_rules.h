// The rules behind the program-wide helpers, apart from the windows and the shell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// An engine byte flag: 1 is true, every other value false.
bool byteFlag(uint8_t value);


// The file text of the engine's reply log: written only when the log is longer than 100
// characters, then followed by CR LF.
std::optional<std::string> lastRawOutFileText(std::string_view log);

// Whether a folder exists (a trailing separator is optional); any error answers false.
bool folderExists(const std::string& path);

}  // namespace zv
