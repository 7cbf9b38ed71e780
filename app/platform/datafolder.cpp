#include "platform/datafolder.h"

#include <QStandardPaths>
#include <filesystem>
#include <system_error>

#include "platform/system_info.h"
#include "zv/files.h"
#include "zv/paths.h"
#include "zv/text.h"

namespace fs = std::filesystem;

namespace zv {

std::string specialFolder(int folderNumber) {
    if (folderNumber != kDocumentsFolderNumber) return {};
    std::string path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string dataRootUnder(const std::string& documentsFolder) {
    return documentsFolder + "/Zuva4Std/";
}

std::string dataFilePath(const std::string& root, std::string_view relativePath) {
    while (!relativePath.empty() && (relativePath.front() == '\\' || relativePath.front() == '/'))
        relativePath.remove_prefix(1);
    return resolveDataPath(root, relativePath);
}

namespace {

// The bundled trees named treeName: an installed program's own one, else the build tree's
// hand-made and generated ones that exist.
std::vector<std::string> bundledTrees(const std::string& treeName) {
    std::error_code ec;
    // An installed program brings its own tree; the build tree's are for a program run where it was built.
    if (const std::string installed = installedDataFolder(); !installed.empty()) {
        const std::string tree = installed + "/" + treeName;
        if (fs::is_directory(tree, ec)) return {tree};
    }
    std::vector<std::string> trees;
#ifdef ZV_BUNDLED_DATA_DIR
    trees.push_back(std::string(ZV_BUNDLED_DATA_DIR) + "/" + treeName);
#endif
#ifdef ZV_GENERATED_DATA_DIR
    trees.push_back(std::string(ZV_GENERATED_DATA_DIR) + "/" + treeName);
#endif
    std::vector<std::string> present;
    for (const std::string& t : trees)
        if (fs::is_directory(t, ec)) present.push_back(t);
    return present;
}

}  // namespace

std::vector<std::string> bundledDataFolders() { return bundledTrees("Zuva4Std"); }

namespace {

// The entry of folder whose name equals name without regard to letter case, or name itself.
fs::path existingEntry(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    if (fs::exists(folder / name, ec)) return folder / name;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (equalsNoCase(it->path().filename().string(), name)) return it->path();
    return folder / name;
}

// Through the atomic write: an install cut short leaves no half file, which the next start would
// keep as the user's own.
bool copyFile(const fs::path& from, const fs::path& to) {
    std::string bytes;
    return readWholeFile(from.string(), bytes) && writeFileAtomic(to.string(), bytes);
}

void copyTree(const fs::path& source, const fs::path& target, InstallResult& result) {
    std::error_code ec;
    fs::create_directories(target, ec);
    for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& from = it->path();
        fs::path to = existingEntry(target, from.filename().string());
        std::error_code typeEc;
        if (it->is_directory(typeEc)) {
            copyTree(from, to, result);
        } else if (fs::exists(to, typeEc)) {
            ++result.filesKept;
        } else if (copyFile(from, to)) {
            ++result.filesCopied;
        } else {
            result.failures.push_back(to.string());
        }
    }
    if (ec) result.failures.push_back(source.string());
}

}  // namespace

InstallResult installDataTree(const std::vector<std::string>& sourceTrees, const std::string& target) {
    InstallResult result;
    for (const std::string& tree : sourceTrees) copyTree(tree, target, result);
    return result;
}

bool dataFolderNeedsInstall(const std::string& root) {
    std::error_code ec;
    std::string settings = dataFilePath(root, "Data\\Settings.dat");
    return settings.empty() || !fs::exists(settings, ec);
}

std::string roomRootUnder(const std::string& documentsFolder) { return documentsFolder + "/Zuva4Pro/"; }

std::vector<std::string> bundledRoomFolders() { return bundledTrees("Zuva4Pro"); }

bool roomFolderNeedsInstall(const std::string& root) {
    for (std::string_view marker : {"3DMedia\\Data\\Character3D.dat", "3DMedia\\Data\\Levels\\Sanctuary.lvl"}) {
        std::error_code ec;
        std::string path = dataFilePath(root, marker);
        if (path.empty() || !fs::exists(path, ec)) return true;
    }
    return false;
}

}  // namespace zv
