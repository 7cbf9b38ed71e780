// What the program asks about the machine it runs on.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

// The processors the machine offers, at most 32767.
int16_t countProcessors();

// The folder of the running program's executable, empty when it cannot be told.
std::string executableFolder();

// Where an installed program keeps its engine and its bundled data, each relative to the folder of
// its executable; empty when the build names no installed place.
std::string installedEngineFolder();
std::string installedDataFolder();

}  // namespace zv
