#include "platform/install_check.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/datafolder.h"
#include "platform/engine.h"
#include "platform/library_file_check.h"
#include "platform/system_info.h"
#include "platform/trace.h"
#include "zv/files.h"

namespace fs = std::filesystem;

namespace zv {
namespace {

#ifdef ZV_INSTALLED_MANIFEST_NAME
constexpr const char* kListName = ZV_INSTALLED_MANIFEST_NAME;
constexpr const char* kListTitle = ZV_INSTALLED_MANIFEST_TITLE;
#else
constexpr const char* kListName = "";
constexpr const char* kListTitle = "";
#endif
#ifdef ZV_BUILD_DATA_LIST
constexpr const char* kBuildListPath = ZV_BUILD_DATA_LIST;
constexpr const char* kBuildListTitle = ZV_BUILD_DATA_LIST_TITLE;
#else
constexpr const char* kBuildListPath = "";
constexpr const char* kBuildListTitle = "";
#endif

// The folders of a list's places: "engine" and "data" for an installation, "data" (the hand-made
// trees) and "generated" for the build tree.
using Places = std::map<std::string, std::string>;

// The most damaged parts one message names; the trace names every one.
constexpr std::size_t kPartsNamed = 10;

struct ListedFile {
    std::string path;  // the whole path, under its place's folder
    std::uintmax_t size = 0;
    bool library = false;  // a shared library of the engine's folder
};

struct InstallList {
    std::vector<ListedFile> files;
    std::vector<DamagedPart> damage;  // of the list itself: then `files` is not to be trusted
};

std::string withoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// The list as cmake --install (or the build) writes it: its title, one "<size> <place> <path>" line
// a file, and "end <count>" last, so that a list cut short is known for one. `missingFolder` is
// named instead when the list is not there and that folder is not either (gone with it).
InstallList readInstallList(const std::string& listPath, const std::string& title, const Places& places,
                            const std::string& missingFolder) {
    InstallList list;
    std::error_code ec;
    auto damaged = [&](const std::string& path, const std::string& what) {
        list.damage.push_back({path, what});
        return list;
    };
    const fs::file_status status = fs::status(listPath, ec);
    if (!fs::exists(status)) {
        // Without its data folder the list is gone with it: the folder is what to name.
        const std::string folder = withoutTrailingSeparator(missingFolder);
        if (!folder.empty() && !fs::is_directory(folder, ec)) return damaged(folder, "is not there");
        return damaged(listPath, "is not there");
    }
    if (!fs::is_regular_file(status)) return damaged(listPath, "is not a file");
    std::string text;
    if (readWholeFileChecked(listPath, text) != FileRead::Done)
        return damaged(listPath, "cannot be read (" + fileReadProblem(listPath) + ")");
    if (text.empty()) return damaged(listPath, "is empty");
    // Every line ends, the last one too: a list without its last line end was cut short in a line.
    if (text.back() != '\n') return damaged(listPath, "is cut short");
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != title) return damaged(listPath, "is not the list of this program's files");
    bool ended = false;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string first, place;
        fields >> first;
        if (first == "end") {
            std::size_t count = 0;
            ended = static_cast<bool>(fields >> count) && count == list.files.size();
            if (!ended) break;
            continue;
        }
        if (ended) return damaged(listPath, "is damaged: it goes on after its end");
        ListedFile file;
        std::string relative;
        try {
            file.size = std::stoull(first);
        } catch (const std::exception&) {
            return damaged(listPath, "is damaged: \"" + line + "\" is not a file's line");
        }
        fields >> place;
        fields.get();  // the blank before the path, which runs to the line's end and may hold blanks
        std::getline(fields, relative);
        const auto folder = places.find(place);
        if (relative.empty() || folder == places.end())
            return damaged(listPath, "is damaged: \"" + line + "\" is not a file's line");
        file.path = withoutTrailingSeparator(folder->second) + "/" + relative;
        file.library = place == "engine" && fs::path(relative).extension() == ".so";
        list.files.push_back(std::move(file));
    }
    if (!ended) return damaged(listPath, "is cut short");
    return list;
}

// What is wrong with one listed file, or nothing. The type is asked first: opening a pipe that
// stands in a file's place would wait for a writer.
std::optional<std::string> fileDamage(const ListedFile& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file.path, ec);
    if (!fs::exists(status)) return "is not there";
    if (!fs::is_regular_file(status)) return "is not a file";
    if (const std::string why = fileReadProblem(file.path); !why.empty()) return "cannot be read (" + why + ")";
    const std::uintmax_t size = fs::file_size(file.path, ec);
    if (ec) return "cannot be read (" + ec.message() + ")";
    if (size == file.size) return std::nullopt;
    if (size == 0) return "is empty";
    // A smaller library that is whole by its own headers is another library, not one cut short.
    const bool anotherLibrary = file.library && sharedLibraryFileProblem(file.path).empty();
    if (size < file.size && !anotherLibrary)
        return "is cut short: it holds " + std::to_string(size) + " of its " + std::to_string(file.size) + " bytes";
    return "is not the file this installation put there: it holds " + std::to_string(size) + " bytes, the installed one " +
           std::to_string(file.size);
}

// Each listed file as the list has it; a tree (a listed file's first folder in its place) that is
// not there at all is named once, not each of its files.
std::vector<DamagedPart> damagedListedFiles(const std::vector<ListedFile>& files, const Places& places) {
    std::vector<DamagedPart> damage;
    std::set<std::string> treesGone;
    for (const ListedFile& file : files) {
        std::optional<std::string> what = fileDamage(file);
        if (!what) continue;
        std::string tree;
        for (const auto& [place, folder] : places) {
            const fs::path relative = fs::path(file.path).lexically_relative(withoutTrailingSeparator(folder));
            if (!relative.empty() && *relative.begin() != ".." && std::distance(relative.begin(), relative.end()) > 1)
                tree = withoutTrailingSeparator(folder) + "/" + relative.begin()->string();
        }
        std::error_code ec;
        if (!tree.empty() && !fs::is_directory(tree, ec)) {
            if (treesGone.insert(tree).second) damage.push_back({tree, "is not there"});
            continue;
        }
        damage.push_back({file.path, *what});
    }
    return damage;
}

std::string engineFileName() { return installedEngineFolder() + "/" + engineLibraryName(); }

// The damaged parts of the installation, and whether its list is one of them (then nothing it
// names could be checked).
std::vector<DamagedPart> damagedParts(const std::string& listPath, const std::string& engineFolder,
                                      const std::string& dataFolder, bool& listDamaged) {
    const Places places{{"engine", engineFolder}, {"data", dataFolder}};
    InstallList list = readInstallList(listPath, kListTitle, places, dataFolder);
    listDamaged = !list.damage.empty();
    if (listDamaged) return list.damage;
    return damagedListedFiles(list.files, places);
}

// The build tree's own parts: every file of its data, hand-made and generated, by the list the
// build makes of them (the engine is checked apart).
std::vector<DamagedPart> damagedBuildParts() {
#if defined(ZV_BUNDLED_DATA_DIR) && defined(ZV_GENERATED_DATA_DIR)
    return damagedBuildDataParts(kBuildListPath, ZV_BUNDLED_DATA_DIR, ZV_GENERATED_DATA_DIR);
#else
    return {};
#endif
}

}  // namespace

std::vector<DamagedPart> damagedInstalledParts(const std::string& listPath, const std::string& engineFolder,
                                               const std::string& dataFolder) {
    bool listDamaged = false;
    return damagedParts(listPath, engineFolder, dataFolder, listDamaged);
}

std::vector<DamagedPart> damagedBuildDataParts(const std::string& listPath, const std::string& handMadeFolder,
                                               const std::string& generatedFolder) {
    const Places places{{"data", handMadeFolder}, {"generated", generatedFolder}};
    InstallList list = readInstallList(listPath, kBuildListTitle, places, "");
    if (!list.damage.empty()) return list.damage;
    return damagedListedFiles(list.files, places);
}

std::string installedFileListTitle() { return kListTitle; }

std::string buildDataListTitle() { return kBuildListTitle; }

std::string buildDataListPath() { return kBuildListPath; }

std::string installedFileListPath() {
    if (runsFromBuildTree() || !*kListName) return {};
    const std::string data = installedDataFolder();
    return data.empty() ? std::string() : data + "/" + kListName;
}

std::optional<std::uintmax_t> installedSizeOf(const std::string& path) {
    static std::once_flag read;
    static std::map<std::string, std::uintmax_t> sizes;
    std::call_once(read, [] {
        const std::string listPath = installedFileListPath();
        if (listPath.empty()) return;
        const Places places{{"engine", installedEngineFolder()}, {"data", installedDataFolder()}};
        for (const ListedFile& file : readInstallList(listPath, kListTitle, places, "").files)
            sizes[fs::path(file.path).lexically_normal().string()] = file.size;
    });
    const auto found = sizes.find(fs::path(path).lexically_normal().string());
    if (found == sizes.end()) return std::nullopt;
    return found->second;
}

std::string ownPartsProblem() {
    const bool installed = !runsFromBuildTree();
    bool listDamaged = false;
    std::vector<DamagedPart> damage =
        installed ? damagedParts(installedFileListPath(), installedEngineFolder(), installedDataFolder(), listDamaged)
                  : damagedBuildParts();
    // The engine is loaded only when its file is as installed (and the list says so): a library
    // that is not the installed one is better not run at all.
    const bool engineFileDamaged = std::any_of(damage.begin(), damage.end(), [](const DamagedPart& part) {
        return part.path == engineFileName();
    });
    std::string engineWords;
    if (!engineFileDamaged && !listDamaged) engineWords = engineLoadProblem();
    if (damage.empty() && engineWords.empty()) return {};

    for (const DamagedPart& part : damage) traceLine("Damaged part of the program: " + part.path + " " + part.what + ".");
    std::string text = installed ? "The program's installation is damaged, so it cannot start:"
                                 : "The program's build lacks parts, so it cannot start:";
    for (std::size_t i = 0; i < damage.size() && i < kPartsNamed; ++i)
        text += "\r\n" + damage[i].path + " " + damage[i].what + ".";
    if (damage.size() > kPartsNamed)
        text += "\r\nand " + std::to_string(damage.size() - kPartsNamed) + " more damaged files (the program's log, " +
                traceFilePath() + ", names them all).";
    if (!engineWords.empty()) text += "\r\n" + engineWords;
    text += "\r\n" + programRepairAdvice() +
            "\r\nThe program ends now; it has read and written nothing in your data folder.";
    return text;
}

}  // namespace zv
