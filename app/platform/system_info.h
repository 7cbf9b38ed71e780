// What the program asks about the machine it runs on.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

// The processors the machine offers, at most 32767.
int16_t countProcessors();
// The operating system's version as "major.minor" with two minor digits ("6.02", "10.00").
std::string systemVersion();

}  // namespace zv
