// What the program asks about the machine it runs on.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

// The processors the machine offers, at most 32767.
int16_t countProcessors();

}  // namespace zv
