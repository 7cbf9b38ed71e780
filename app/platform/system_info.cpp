/*
 * Finds the program's place on disk and what follows from it. executableFolder is the base: the
 * installed folders are worked out from it through besideExecutable, and runsFromBuildTree tests
 * it against the build folder, which in turn picks the advice of programRepairAdvice.
 */
#include "platform/system_info.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <thread>
#include <vector>

namespace zv {
namespace {

std::string besideExecutable(const char* relative) {
    const std::string folder = executableFolder();
    if (folder.empty() || !*relative) return {};
    // Resolves the path as text, without looking at the disk: "/opt/app/bin" with "../lib" gives
    // "/opt/app/lib", whether or not it exists.
    return (std::filesystem::path(folder) / relative).lexically_normal().string();
}

}  // namespace

int16_t countProcessors() {
    unsigned n = std::thread::hardware_concurrency();
    // The count is 0 when the library cannot tell it, and that 0 is passed on.
    return static_cast<int16_t>(n > 32767 ? 32767 : n);
}

std::string executableFolder() {
    std::vector<char> buffer(PATH_MAX + 1, '\0');
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), PATH_MAX);
    if (n <= 0) return {};
    // readlink writes no terminating zero, so the returned length bounds the string.
    return std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(n))).parent_path().string();
}

std::string installedEngineFolder() {
#ifdef ZV_INSTALLED_ENGINE_DIR
    return besideExecutable(ZV_INSTALLED_ENGINE_DIR);
#else
    return {};
#endif
}

std::string installedDataFolder() {
#ifdef ZV_INSTALLED_DATA_DIR
    return besideExecutable(ZV_INSTALLED_DATA_DIR);
#else
    return {};
#endif
}

bool folderInside(const std::string& folder, const std::string& buildFolder) {
    if (folder.empty() || buildFolder.empty()) return false;
    std::error_code ec;
    const std::filesystem::path inner = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return false;
    const std::filesystem::path outer = std::filesystem::weakly_canonical(buildFolder, ec);
    if (ec) return false;
    auto o = outer.begin();
    auto i = inner.begin();
    // Compares whole path elements, not characters, so "/src/build2" does not count as inside
    // "/src/build". Equal paths run through to true.
    for (; o != outer.end(); ++o, ++i) {
        // A trailing separator leaves an empty last element.
        if (o->empty()) continue;
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

std::string programRepairAdvice() {
    return runsFromBuildTree() ? "Put back what the sources' data folder lacks (git checkout -- data) and build the program "
                                 "again (cmake --build) to make the rest."
                               : "The installation is incomplete or damaged: install the program again (cmake --install) "
                                 "to put back what is missing or damaged.";
}

bool runsFromBuildTree() {
#ifdef ZV_BUILD_TREE_DIR
    return folderInside(executableFolder(), ZV_BUILD_TREE_DIR);
#else
    return false;
#endif
}

}  // namespace zv
