// The program's own parts, checked at each start before anything of the user's is read or written:
// a part that is missing, cut short, unreadable or not what was installed is told in one message,
// and the program ends. An installed program checks the list of files its installation wrote
// (cmake --install writes it, cmake/InstallManifest.cmake: every file of the engine's folder and of
// the data folder with its size); the build tree's program checks every file of its data, hand-made
// and generated, by the list the build makes (cmake/BuildDataList.cmake). Both
// then check that the engine can be loaded without risk and serves (engine.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv {

// One part that cannot serve: the file or folder, and what is wrong with it ("is not there", "is
// cut short: it holds 4096 of its 1298320 bytes").
struct DamagedPart {
    std::string path;
    std::string what;
};

// The parts of an installation that cannot serve, by its list of files `listPath`: the list itself
// (not there, unreadable, cut short, not such a list) or each file it names, under `engineFolder`
// for the place "engine" and `dataFolder` for "data" (not there, not a file, unreadable, another
// size than installed). Empty when every part is as installed.
std::vector<DamagedPart> damagedInstalledParts(const std::string& listPath, const std::string& engineFolder,
                                               const std::string& dataFolder);

// The parts of the build tree's data that cannot serve, by the list the build makes of it
// (`listPath`): the list itself, or each file it names under `handMadeFolder` (the place "data",
// the sources' data) or `generatedFolder` ("generated", what the build made); a tree of either
// that is not there at all is named once.
std::vector<DamagedPart> damagedBuildDataParts(const std::string& listPath, const std::string& handMadeFolder,
                                               const std::string& generatedFolder);

// The first line of the list, which tells it from any other file.
std::string installedFileListTitle();
// The same of the build's list, and where the build writes it ("" in a program built without one).
std::string buildDataListTitle();
std::string buildDataListPath();

// The installed program's list of its files; empty for the build tree's program.
std::string installedFileListPath();

// The size the installation gave the file at `path` (a file of its data folder), when its list
// names it; nothing for a file it does not name, and for the build tree's program.
std::optional<std::uintmax_t> installedSizeOf(const std::string& path);

// The one text the user is told when the program's own parts cannot serve: each damaged part
// with where it is and what is wrong, what to do, and that the program ends without having
// touched the user's files. Every damaged part also goes to the trace. Empty when all is well.
std::string ownPartsProblem();

}  // namespace zv
