#include "program/data_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "platform/datafolder.h"
#include "platform/messagebox.h"
#include "program/program_state.h"
#include "program/settings_file.h"
#include "zv/cp1252.h"
#include "zv/memory_marker.h"
#include "zv/files.h"
#include "zv/text.h"

namespace zv {

namespace fs = std::filesystem;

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

std::string bundledSettingsText() {
    for (const std::string& tree : bundledDataFolders()) {
        std::string bundled = readSettingsFile(dataFilePath(tree, "Data\\Settings.dat"));
        if (!bundled.empty()) return bundled;
    }
    return {};
}

std::string storedOrBundledPersonality(const std::string& settingsText) {
    std::optional<std::string> name = settingsValue(settingsText, kPersonalityKey);
    if (name && !name->empty()) return *name;
    name = settingsValue(bundledSettingsText(), kPersonalityKey);
    if (name && !name->empty()) return *name;
    return {};
}

namespace {

std::string nearestExistingFolder(const std::string& folder) {
    fs::path path(folder);
    std::error_code ec;
    while (!fs::exists(path, ec) && path.has_parent_path() && path.parent_path() != path) path = path.parent_path();
    return path.string();
}

}  // namespace

std::vector<FolderProblem> unwritableFolders(const std::vector<std::string>& folders,
                                             const std::function<std::string(const std::string&)>& problemOf) {
    std::vector<FolderProblem> problems;
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        std::string problem = problemOf(nearestExistingFolder(folder));
        if (!problem.empty()) problems.push_back({folder, std::move(problem)});
    }
    return problems;
}

std::string unwritableFoldersMessage(const std::vector<FolderProblem>& problems) {
    if (problems.empty()) return {};
    if (problems.size() == 1)
        return "The folder " + utf8ToCp1252(problems[0].folder) + " cannot be written: " + problems[0].problem +
               ". The program runs, but nothing can be saved there until the folder can be written.";
    std::string text = "These folders cannot be written:";
    for (const FolderProblem& p : problems) text += "\r\n" + utf8ToCp1252(p.folder) + ": " + p.problem;
    return text + "\r\nThe program runs, but nothing can be saved there until they can be written.";
}

namespace {
// A file whose write failed for a reason the writer did not tell (the engine writes its own): its
// new copy is written whole beside it, so a disk with less room than the file (or than 64 KB, for a
// new one) has none for it.
bool diskHasNoRoomFor(const fs::path& file) {
    constexpr std::uintmax_t kLeastRoom = 64 * 1024;
    std::error_code ec;
    const fs::space_info space = fs::space(file.has_parent_path() ? file.parent_path() : fs::path("."), ec);
    if (ec) return false;
    const std::uintmax_t size = fs::file_size(file, ec);
    return space.available < std::max(ec ? 0 : size, kLeastRoom);
}
}  // namespace

std::string fileNotWrittenMessage(const std::string& path) {
    fs::path file(path);
    // A link is written through: the folder that counts is that of the file it leads to.
    std::error_code linkError;
    if (fs::is_symlink(file, linkError)) {
        const fs::path target = fs::read_symlink(file, linkError);
        if (!linkError) file = target.is_absolute() ? target : fs::path(path).parent_path() / target;
    }
    const std::string folder = file.has_parent_path() ? file.parent_path().string() : std::string(".");
    // What the user made of the file (read-only, unreadable, a pipe or a folder in its place) is
    // kept: the writer refused it, the engine's own writer too.
    if (const std::string kept = fileWriteProblem(path); !kept.empty())
        return "The file " + utf8ToCp1252(path) + " could not be written (" + utf8ToCp1252(kept) + "), so it is kept as it is.";
    const std::string named = "The file " + utf8ToCp1252(path) + " could not be written: ";
    const int error = lastWriteErrorOf(path);
    if (error == ENOSPC || error == EDQUOT || (error == 0 && diskHasNoRoomFor(file))) return named + "the disk is full.";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return named + "the folder " + utf8ToCp1252(folder) + " does not exist.";
    const std::string problem = folderWriteProblem(folder);
    if (!problem.empty()) return named + "the folder " + utf8ToCp1252(folder) + " cannot be written (" + problem + ").";
    if (error == EROFS) return named + "the disk can only be read.";
    if (error != 0) return named + std::strerror(error) + ".";
    return named + "it may be read-only, or the disk may be full.";
}

std::string fileNotReadMessage(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return "The file " + utf8ToCp1252(path) + " is not there.";
    const std::string why = fileReadProblem(path);
    return "The file " + utf8ToCp1252(path) + " could not be read" + (why.empty() ? std::string() : " (" + why + ")") + ".";
}

FailedSaveAnswer askAboutFailedSave(const std::string& told, bool canGiveUp) {
    const MessageResult answer = showMessage(told, canGiveUp ? MessageButtons::TryAgainGoOnCancel : MessageButtons::TryAgainGoOn,
                                             kProgramTitle, MessageIcon::Exclamation);
    if (answer == MessageResult::Retry) return FailedSaveAnswer::TryAgain;
    if (canGiveUp && answer != MessageResult::Ignore) return FailedSaveAnswer::GiveUp;
    return FailedSaveAnswer::GoOnWithoutIt;
}

namespace {
std::map<std::string, std::string, std::less<>>& textsWentOnWithout() {
    static std::map<std::string, std::string, std::less<>> texts;  // by path
    return texts;
}
}  // namespace

bool writeOrAskAgain(const std::string& path, std::string_view text, const std::string& notSaved,
                     const std::function<bool()>& write) {
    auto& wentOnWithout = textsWentOnWithout();
    while (!write()) {
        if (const auto gone = wentOnWithout.find(path); gone != wentOnWithout.end() && gone->second == text) return false;
        if (askAboutFailedSave(fileNotWrittenMessage(path) + " " + notSaved) != FailedSaveAnswer::TryAgain) {
            wentOnWithout[path] = std::string(text);
            return false;
        }
    }
    wentOnWithout.erase(path);
    return true;
}

namespace {
std::set<std::string, std::less<>>& keptUnreadTold() {
    static std::set<std::string, std::less<>> paths;
    return paths;
}
}  // namespace

void tellKeptUnread(const std::string& path, const std::string& notSaved) {
    if (!keptUnreadTold().insert(path).second) return;
    showMessage("The file " + utf8ToCp1252(path) + " could not be read when it was loaded, so it is kept as it is. " + notSaved,
                MessageButtons::Ok, kProgramTitle, MessageIcon::Exclamation);
}

namespace {
// Why the file gives nothing to read: its own problem, else what its text lacks.
std::string unreadReason(const std::string& path) {
    if (std::string problem = fileReadProblem(path); !problem.empty()) return problem;
    std::string text, why;
    readStoredText(path, text, &why);
    return why;
}
}  // namespace

void tellUnreadFile(const std::string& path, const std::string& what, const std::string& instead, const std::string& told) {
    keptUnreadTold().insert(path);
    const std::string why = told.empty() ? unreadReason(path) : told;
    showMessage(what + " could not be read (" + utf8ToCp1252(path) + (why.empty() ? std::string() : ": " + why) + "). " + instead,
                MessageButtons::Ok, kProgramTitle, MessageIcon::Exclamation);
}

namespace {

struct StoredTextKind {
    std::string_view name;  // the file's name, or "*" and its ending
    StoredTextRules rules;
};
// The program writes these files empty itself (a list with its last entry gone), so empty is one
// of their states. Its other files it never writes empty: the trivial words lists and the related
// words hold a line end even without an entry, the spelling corrections two, a note is saved with
// its line end, and the memory, the settings, the last replies and the files that come with the
// program are never without text.
constexpr StoredTextRules kMayBeEmpty{true, false, {}};
// Files whose every line, the last included, must end for its value to be taken: a last line
// without its end is what a file cut short holds. Elsewhere such a line is a hand-edited file's and
// taken as it stands.
constexpr StoredTextRules kLinesEnded{false, true, {}};
// A memory cut short has lost its end line and, most often, the end of its last line; a hand-made
// memory may lack either, not both.
constexpr StoredTextRules kMemory{false, false, kMemoryMarker};
constexpr StoredTextKind kStoredTextKinds[] = {
    // Reply rules: deleting the last one leaves the file empty.
    {"ISayYouSay.dat", kMayBeEmpty},
    // Awareness profiles and playlists, one record a line: the last one removed leaves it empty.
    {"Profile.dat", kMayBeEmpty},
    {"Profile3.dat", kMayBeEmpty},
    // Word weights built from a memory without a word pair are an empty table.
    {"*.dt3", kMayBeEmpty},
    // A face profile's value is cut out up to its line end, and so is a skin set's; a skin cut
    // short would lay the windows out by half of it.
    {"*.3p1", kLinesEnded},
    {"*.skn", kLinesEnded},
    {"*.grl", kLinesEnded},
    {"*.boy", kLinesEnded},
    {"*.mem", kMemory},
};
}  // namespace

StoredTextRules storedTextRules(std::string_view fileName) {
    for (const StoredTextKind& kind : kStoredTextKinds) {
        const bool ending = kind.name.starts_with('*');
        const std::string_view name = ending ? kind.name.substr(1) : kind.name;
        if (ending ? fileName.size() >= name.size() && equalsNoCase(fileName.substr(fileName.size() - name.size()), name)
                   : equalsNoCase(fileName, name))
            return kind.rules;
    }
    return {};
}

FileRead readStoredText(const std::string& path, std::string& out, std::string* why) {
    return readStoredTextFile(path, out, storedTextRules(fs::path(path).filename().string()), why);
}

void tellUnreadFileOnce(const std::string& path, const std::string& what, const std::string& instead, const std::string& why) {
    if (keptUnreadTold().count(path) == 0) tellUnreadFile(path, what, instead, why);
}

void forgetUnreadFileTold(const std::string& path) { keptUnreadTold().erase(path); }

void forgetSavesWentOnWithoutForTests() {
    textsWentOnWithout().clear();
    keptUnreadTold().clear();
}

}  // namespace zv
