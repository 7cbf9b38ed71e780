#include "program/data_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/datafolder.h"
#include "program/program_state.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/text.h"

namespace zv {

std::string dataPath(std::string_view relativePath) { return dataFilePath(programState().dataFolder, relativePath); }

bool writeDataFile(std::string_view relativePath, std::string_view text) {
    const std::string path = dataPath(relativePath);
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return writeFileAtomic(path, text);
}

std::vector<std::string> listedNames(std::string_view folder, std::string_view extension) {
    return listedNamesOnDisk(dataPath(folder), extension);
}

std::vector<std::string> listedNamesOnDisk(const std::string& path, std::string_view extension) {
    std::vector<std::string> names;
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_directory(path, ec)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        std::string name = utf8ToCp1252(entry.path().filename().string());
        if (findNoCase(name, extension) == std::string::npos || name.size() < 4) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (std::string& name : names) name.resize(name.size() - 4);
    return names;
}

}  // namespace zv
