#include "platform/datafolder.h"

#include <QDir>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "platform/install_check.h"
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

struct BundledTree {
    std::string path;
    bool required = true;  // the build's hand-made trees are optional: not every tree has one
};

// Where the bundled trees named treeName belong: an installed program's own one, or the build
// tree's hand-made and generated ones for the build tree's program; never the other's.
std::vector<BundledTree> expectedTrees(const std::string& treeName) {
    std::vector<BundledTree> trees;
    if (!runsFromBuildTree()) {
        if (const std::string installed = installedDataFolder(); !installed.empty())
            trees.push_back({installed + "/" + treeName});
        return trees;
    }
#ifdef ZV_BUNDLED_DATA_DIR
    trees.push_back({std::string(ZV_BUNDLED_DATA_DIR) + "/" + treeName, false});
#endif
#ifdef ZV_GENERATED_DATA_DIR
    trees.push_back({std::string(ZV_GENERATED_DATA_DIR) + "/" + treeName});
#endif
    return trees;
}

std::vector<std::string> bundledTrees(const std::string& treeName) {
    std::vector<std::string> present;
    std::error_code ec;
    for (const BundledTree& t : expectedTrees(treeName))
        if (fs::is_directory(t.path, ec)) present.push_back(t.path);
    return present;
}

std::vector<std::string> missingTrees(const std::string& treeName) {
    std::vector<std::string> missing;
    std::error_code ec;
    for (const BundledTree& t : expectedTrees(treeName))
        if (t.required && !fs::is_directory(t.path, ec)) missing.push_back(t.path);
    return missing;
}

}  // namespace

std::vector<std::string> bundledDataFolders() { return bundledTrees("Zuva4Std"); }
std::vector<std::string> missingBundledDataFolders() { return missingTrees("Zuva4Std"); }

namespace {

// The entry of folder whose name equals name without regard to letter case, or name itself.
fs::path existingEntry(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    if (fs::exists(folder / name, ec)) return folder / name;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (equalsNoCase(it->path().filename().string(), name)) return it->path();
    return folder / name;
}

// A file of the program's installation is copied only at the size the installation gave it, so a
// bundled file damaged since the start's check is not copied either: a file is installed whole or
// not at all, and the next start on a repaired installation copies it. Why it cannot be, in the
// system's words; empty when bytes holds it.
std::string readBundledFile(const fs::path& from, std::string& bytes) {
    if (!readWholeFile(from.string(), bytes)) {
        const std::string why = fileReadProblem(from.string());
        return "the program's own file " + from.string() + " cannot be read" + (why.empty() ? std::string() : " (" + why + ")");
    }
    if (const std::optional<std::uintmax_t> size = installedSizeOf(from.string()); size && *size != bytes.size())
        return "the program's own file " + from.string() + " is not whole";
    return {};
}

std::string writeProblem(const fs::path& to) {
    const int error = lastWriteErrorOf(to.string());
    return error != 0 ? std::strerror(error) : std::string("the file could not be written");
}

// Through the atomic write: an install cut short leaves no half file, which the next start would
// keep as the user's own. Why it could not, in the system's words; empty when copied.
std::string copyFile(const fs::path& from, const fs::path& to) {
    std::string bytes;
    if (std::string problem = readBundledFile(from, bytes); !problem.empty()) return problem;
    if (writeFileAtomic(to.string(), bytes)) return {};
    return writeProblem(to);
}

// One installation: what it copies last and whom it tells of each copy. The files are written as
// one batch, flushed to the disk once (flushing each of hundreds of files alone made the first start
// many times slower than a plain copy); the marks follow once they are all in place.
struct Install {
    const std::vector<std::string>& marks;  // data-relative, "/"-separated
    const InstallProgress& progress;
    InstallResult result;
    FileBatch batch;
    std::set<std::string> written;  // in the batch, not yet in place; lower case, as names are matched

    Install(const std::vector<std::string>& installMarks, const InstallProgress& installProgress)
        : marks(installMarks), progress(installProgress) {}

    bool isMark(const std::string& relative) const {
        return std::any_of(marks.begin(), marks.end(), [&](const std::string& m) { return equalsNoCase(m, relative); });
    }

    // A file of a source tree, unless the target has it already (from the user or an earlier tree).
    void copyOne(const fs::path& from, const fs::path& to) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(to, ec)) || written.contains(lowerCase(to.string()))) {
            ++result.filesKept;
            return;
        }
        fs::create_directories(to.parent_path(), ec);
        std::string bytes;
        std::string problem = ec ? ec.message() : readBundledFile(from, bytes);
        if (problem.empty() && !batch.write(to.string(), bytes)) problem = writeProblem(to);
        if (!problem.empty()) return failed(to.string(), std::move(problem));
        written.insert(lowerCase(to.string()));
        if (progress) progress(to.string());
    }

    // Every file written is put in place at once.
    void placeWritten() {
        const std::vector<std::string> unplaced = batch.place();
        result.filesCopied += static_cast<int>(written.size() - unplaced.size());
        for (const std::string& file : unplaced) failed(file, writeProblem(file));
        written.clear();
    }

    // A mark alone, flushed as it is written.
    void copyMark(const fs::path& from, const fs::path& to) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(to, ec))) {
            ++result.filesKept;
            return;
        }
        fs::create_directories(to.parent_path(), ec);
        std::string problem = ec ? ec.message() : copyFile(from, to);
        if (!problem.empty()) return failed(to.string(), std::move(problem));
        ++result.filesCopied;
        if (progress) progress(to.string());
    }

    void failed(std::string file, std::string problem) {
        if (result.failures.empty()) result.firstProblem = std::move(problem);
        result.failures.push_back(std::move(file));
    }

    void copyTree(const fs::path& source, const fs::path& target, const std::string& relative) {
        std::error_code ec;
        fs::create_directories(target, ec);
        for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path& from = it->path();
            const std::string name = from.filename().string();
            const fs::path to = existingEntry(target, name);
            std::error_code typeEc;
            if (it->is_directory(typeEc)) copyTree(from, to, relative + name + "/");
            else if (!isMark(relative + name)) copyOne(from, to);
        }
        if (ec) failed(source.string(), ec.message());
    }

    // The marks, from the first tree that has each, once everything else is in.
    void copyMarks(const std::vector<std::string>& sourceTrees, const std::string& target) {
        for (const std::string& mark : marks) {
            std::error_code ec;
            for (const std::string& tree : sourceTrees) {
                const std::string from = resolveDataPath(tree + "/", mark);
                if (from.empty() || !fs::is_regular_file(from, ec)) continue;
                copyMark(from, resolveDataPath(target, mark));
                break;
            }
        }
    }
};

std::vector<std::string> withSlashes(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (std::string p : paths) {
        std::replace(p.begin(), p.end(), '\\', '/');
        out.push_back(std::move(p));
    }
    return out;
}

// A mark is missing from root.
bool marksMissing(const std::string& root, const std::vector<std::string>& marks) {
    return std::any_of(marks.begin(), marks.end(), [&root](const std::string& mark) {
        std::error_code ec;
        const std::string path = dataFilePath(root, mark);
        return path.empty() || !fs::exists(path, ec);
    });
}

}  // namespace

InstallResult installDataTree(const std::vector<std::string>& sourceTrees, const std::string& target,
                              const std::vector<std::string>& marks, const InstallProgress& progress) {
    const std::vector<std::string> relativeMarks = withSlashes(marks);
    Install install(relativeMarks, progress);
    for (const std::string& tree : sourceTrees) install.copyTree(tree, target, "");
    install.placeWritten();
    if (install.result.whole()) install.copyMarks(sourceTrees, target);
    return install.result;
}

InstallResult installWhereUnfinished(const std::vector<std::string>& sourceTrees, const std::string& target,
                                     const std::vector<std::string>& marks, const InstallProgress& progress) {
    if (!marksMissing(target, marks)) return {};
    return installDataTree(sourceTrees, target, marks, progress);
}

namespace {

// Nothing but blank lines and the memory's end line ("$MEMORY DISPATCH VERSION ...").
bool holdsNoStatement(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string_view line = std::string_view(text).substr(at, end - at);
        while (!line.empty() && isWhiteSpace(line.front())) line.remove_prefix(1);
        while (!line.empty() && isWhiteSpace(line.back())) line.remove_suffix(1);
        if (!line.empty() && line.rfind("$MEMORY DISPATCH VERSION", 0) != 0) return false;
        at = end + 1;
    }
    return true;
}

}  // namespace

std::vector<std::string> restoreMemoriesWithoutStatements(const std::vector<std::string>& sourceTrees,
                                                          const std::string& target) {
    // Such a memory is a few dozen bytes; a larger file is read no further.
    constexpr std::uintmax_t kLargestEmptyMemory = 4096;
    std::vector<std::string> restored;
    std::error_code ec;
    const fs::path personalities = existingEntry(fs::path(target), "Personalities");
    for (const std::string& tree : sourceTrees) {
        const fs::path bundledFolder = existingEntry(fs::path(tree), "Personalities");
        for (fs::directory_iterator it(bundledFolder, ec), end; !ec && it != end; it.increment(ec)) {
            if (!equalsNoCase(it->path().extension().string(), ".mem")) continue;
            const fs::path own = existingEntry(personalities, it->path().filename().string());
            std::error_code sizeEc;
            if (!fs::is_regular_file(own, sizeEc) || fs::file_size(own, sizeEc) > kLargestEmptyMemory || sizeEc) continue;
            std::string ownText, bundledText;
            // Only what such a program saved: its end line and nothing else. A file with no end line
            // (emptied, cut short) is no save of a program's; it is told where it is read, and kept.
            if (!readWholeFile(own.string(), ownText) || !holdsNoStatement(ownText) ||
                ownText.find("$MEMORY DISPATCH VERSION") == std::string::npos)
                continue;
            if (!readWholeFile(it->path().string(), bundledText) || holdsNoStatement(bundledText)) continue;
            if (copyFile(it->path(), own).empty()) restored.push_back(own.string());
        }
    }
    return restored;
}

bool dataFolderNeedsInstall(const std::string& root) { return marksMissing(root, kDataFolderMarks); }

std::string installFailureMessage(const InstallResult& result, const std::string& target) {
    if (result.whole()) return {};
    std::string folder = target;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::size_t missing = result.failures.size();
    return "The program's data could not be installed in your folder " + folder + ": " + result.firstProblem + ". " +
           std::to_string(missing) + (missing == 1 ? " file is" : " files are") + " missing there, " +
           (missing == 1 ? "" : "among them ") + result.failures.front() +
           ". The program starts on what the folder holds; once the folder has room and can be written, the next "
           "start installs the rest.";
}

std::string folderMakeProblem(const std::string& folder) {
    std::error_code ec;
    fs::path at = fs::path(folder);
    while (at.has_relative_path() && !at.has_filename()) at = at.parent_path();  // "a/b/" is "a/b"
    if (fs::is_directory(at, ec)) return {};
    while (!at.empty() && !fs::exists(fs::symlink_status(at, ec)) && at.has_relative_path()) at = at.parent_path();
    if (fs::exists(at, ec) && !fs::is_directory(at, ec)) return "the file " + at.string() + " stands where a folder should be";
    // A link to nothing or round in a circle (a drive not mounted) stands where a folder should be.
    if (fs::is_symlink(at, ec) && !fs::exists(at, ec)) {
        std::string why = fileReadProblem(at.string());
        if (!why.empty()) why.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(why.front())));
        return "the folder " + at.string() + " " + why;
    }
    if (!fs::is_directory(at, ec)) return {};
    const std::string problem = folderWriteProblem(at.string());
    return problem.empty() ? std::string() : "the folder " + at.string() + " cannot be written (" + problem + ")";
}

namespace {

constexpr const char* kStandInPrefix = "Zuva4-copy-";
constexpr const char* kStandInLock = ".zuva4-copy.lock";

// The lock a run holds in its copy for as long as it runs (the system drops it however the run
// ends): a start finds the copies of ended runs by the locks it can take.
int lockStandIn(const std::string& folder, bool wait) {
    const int fd = ::open((folder + "/" + kStandInLock).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string makeStandInFolder(std::string& problem) {
    std::string pattern = QDir::tempPath().toStdString() + "/" + kStandInPrefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        problem = QDir::tempPath().toStdString() + ": " + std::strerror(errno);
        return {};
    }
    // Held until the program ends: never closed.
    lockStandIn(name.data(), true);
    return name.data();
}

void removeLeftStandInFolders() {
    const std::string temporary = QDir::tempPath().toStdString();
    // A copy without its lock is one being made this moment, or one an older run left: only the
    // second is old.
    const auto madeBefore = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code ec;
    for (fs::directory_iterator it(temporary, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string folder = it->path().string();
        std::error_code typeEc;
        if (it->path().filename().string().rfind(kStandInPrefix, 0) != 0 || it->is_symlink(typeEc) ||
            !it->is_directory(typeEc))
            continue;
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0 || info.st_uid != ::geteuid()) continue;
        std::error_code fileEc;
        if (!fs::exists(fs::path(folder) / kStandInLock, fileEc)) {
            if (fs::last_write_time(folder, fileEc) < madeBefore && !fileEc) fs::remove_all(folder, fileEc);
            continue;
        }
        const int fd = lockStandIn(folder, false);
        if (fd < 0) continue;  // a program runs on it
        fs::remove_all(folder, fileEc);
        ::close(fd);
    }
}

std::string roomRootUnder(const std::string& documentsFolder) { return documentsFolder + "/Zuva4Pro/"; }

std::vector<std::string> bundledRoomFolders() { return bundledTrees("Zuva4Pro"); }
std::vector<std::string> missingBundledRoomFolders() { return missingTrees("Zuva4Pro"); }

bool roomFolderNeedsInstall(const std::string& root) { return marksMissing(root, kRoomFolderMarks); }

}  // namespace zv
