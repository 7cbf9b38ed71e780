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

// Whether the running program is the build tree's own: its executable lies inside the build folder
// it was built in. Any other program is an installed one. Each looks for its engine and its bundled
// data only in its own place, so neither runs on the other's engine or data, of another version
// perhaps.
bool runsFromBuildTree();
// What the user can do about a missing part of the program (its engine, its data): build it again
// for the build tree's program, install it again for an installed one.
std::string programRepairAdvice();
// Whether `folder` is `buildFolder` or lies inside it; both are compared as canonical paths.
bool folderInside(const std::string& folder, const std::string& buildFolder);

}  // namespace zv
