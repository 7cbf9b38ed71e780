#include "zv/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <optional>
#include <random>
#include <vector>

namespace zv {
namespace {

AtomicWriteFault& atomicWriteFault() {
    static AtomicWriteFault fault;
    return fault;
}

bool writeAll(int fd, std::string_view data) {
    std::size_t written = 0;
    while (!data.empty()) {
        std::size_t step = data.size();
        if (atomicWriteFault()) {
            step = std::min(atomicWriteFault()(written, data.size()), data.size());
            if (step == 0) {
                errno = ENOSPC;
                return false;
            }
        }
        const ssize_t n = ::write(fd, data.data(), step);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
        written += static_cast<std::size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the file named by `name` with its last six characters replaced, as mkostemp does, but with
// `mode` (less the umask) instead of a mode private to the user. The name made is left in `name`.
int createTemporary(std::string& name, mode_t mode) {
    static constexpr std::string_view kNameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, kNameLetters.size() - 1);
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        for (std::size_t i = name.size() - 6; i < name.size(); ++i) name[i] = kNameLetters[letter(random)];
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Makes the rename itself durable; a folder that cannot be opened only loses that guarantee.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

namespace {

// What stands at `path` when it is no plain file, in plain words ("" for a plain file or nothing
// there): reading a named pipe waits for a writer that may never come, a device may never end.
std::string notAFile(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return {};
    if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
    if (S_ISFIFO(info.st_mode)) return "Is a named pipe, not a file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "Is a device, not a file";
    if (S_ISSOCK(info.st_mode)) return "Is a socket, not a file";
    return "Is no plain file";
}

// Opens a plain file for reading without ever waiting: anything else (a named pipe, a device, a
// folder) is refused before it is opened, and checked again once open (it may have been swapped).
int openPlainFile(const std::string& path) {
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) return -1;
    if (!S_ISREG(before.st_mode)) {
        errno = S_ISDIR(before.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

}  // namespace

int openFileToRead(const std::string& path) { return openPlainFile(path); }

bool readWholeFile(const std::string& path, std::string& out) { return readWholeFile(path, out, ReadSteps{}); }

bool readWholeFile(const std::string& path, std::string& out, const ReadSteps& steps) {
    out.clear();
    const int fd = openPlainFile(path);
    if (fd < 0) return false;
    struct stat info {};
    ::fstat(fd, &info);
    const auto size = static_cast<std::uintmax_t>(std::max<off_t>(info.st_size, 0));
    if (size > steps.mostBytes) {
        ::close(fd);
        errno = EFBIG;
        return false;
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
        // A file that grows while it is read is read no further than the limit.
        const bool tooLarge = data.size() > steps.mostBytes;
        if (tooLarge || (steps.onProgress && !steps.onProgress(data.size(), std::max<std::uintmax_t>(size, data.size())))) {
            ::close(fd);
            errno = tooLarge ? EFBIG : ECANCELED;
            return false;
        }
    }
    ::close(fd);
    out = std::move(data);
    return true;
}

bool readFileStart(const std::string& path, std::size_t count, std::string& out) {
    out.clear();
    const int fd = openPlainFile(path);
    if (fd < 0) return false;
    std::string data(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, data.data() + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    data.resize(got);
    out = std::move(data);
    return true;
}

FileRead readWholeFileChecked(const std::string& path, std::string& out) { return readWholeFileChecked(path, out, ReadSteps{}); }

FileRead readWholeFileChecked(const std::string& path, std::string& out, const ReadSteps& steps) {
    if (readWholeFile(path, out, steps)) return FileRead::Done;
    // A link to nothing is no free name: it says where the file should be (a drive not mounted).
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) return FileRead::Unreadable;
    return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
}

void dropNulBytes(std::string& text) {
    if (text.find('\0') == std::string::npos) return;
    std::erase(text, '\0');
}

bool readTextFile(const std::string& path, std::string& out) {
    const bool read = readWholeFile(path, out);
    dropNulBytes(out);
    return read;
}

FileRead readTextFileChecked(const std::string& path, std::string& out) {
    FileRead outcome = readWholeFileChecked(path, out);
    const bool bytes = !out.empty();
    dropNulBytes(out);
    // Blocks of zero bytes are what a file whose writing a crash cut off holds: no text that was
    // ever written. Taken as empty, the next save would write over what may still be saved.
    if (outcome == FileRead::Done && bytes && out.empty()) outcome = FileRead::Unreadable;
    return outcome;
}

namespace {
// A byte no text of the program holds: a control byte other than the tab and the line ends.
bool isNoTextByte(unsigned char c) { return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F; }
constexpr std::size_t kFewStrayBytes = 8;
}  // namespace

std::string storedTextProblem(std::string_view text, const StoredTextRules& rules) {
    if (text.empty()) return rules.mayBeEmpty ? std::string() : "Is empty";
    const auto noText = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return isNoTextByte(static_cast<unsigned char>(c)); }));
    // Stray control bytes in a few hand-edited lines are still text, even in a short file; random
    // bytes hold one in nine.
    if (noText >= kFewStrayBytes && noText * 12 > text.size()) return "Holds bytes that are no text: it may be damaged, or a file of another kind";
    const bool mustEndItsLine =
        rules.endsInLineEnd || (!rules.wholeFileLine.empty() && text.find(rules.wholeFileLine) == std::string_view::npos);
    if (mustEndItsLine && text.back() != '\n') return "Ends in the middle of a line: it may have been cut short";
    return {};
}

FileRead readStoredTextFile(const std::string& path, std::string& out, const StoredTextRules& rules, std::string* why) {
    const FileRead outcome = readTextFileChecked(path, out);
    if (outcome == FileRead::Unreadable) {
        if (why) *why = fileReadProblem(path);
        return outcome;
    }
    if (outcome != FileRead::Done) return outcome;
    std::string problem = storedTextProblem(out, rules);
    if (problem.empty()) return outcome;
    out.clear();
    if (why) *why = std::move(problem);
    return FileRead::Unreadable;
}

namespace {

constexpr std::string_view kTemporaryEnding = ".tmpXXXXXX";

// The file a chain of symbolic links leads to (the path itself when it is no link).
std::string linkTarget(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path current(path);
    std::error_code ec;
    for (int hop = 0; hop < 40 && fs::is_symlink(current, ec); ++hop) {
        fs::path next = fs::read_symlink(current, ec);
        if (ec) break;
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return current.string();
}

// ".<name>.tmp" and six more characters, as writeFileAtomic names its temporary files.
bool isUnfinishedWrite(std::string_view name) {
    if (name.size() < kTemporaryEnding.size() + 2 || name.front() != '.') return false;
    return name.substr(name.size() - kTemporaryEnding.size(), 4) == ".tmp";
}

}  // namespace

std::string folderWriteProblem(const std::string& folder) {
    std::string probe = folder;
    if (!probe.empty() && probe.back() != '/') probe += '/';
    probe += ".write-test.tmpXXXXXX";
    const int fd = createTemporary(probe, 0600);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

namespace {

// Why stat through `path` failed (errno `error`), in plain words: a link that leads nowhere is
// named for what it is.
std::string brokenLinkProblem(const std::string& path, const struct stat& link, int error) {
    if (S_ISLNK(link.st_mode) && error == ENOENT) {
        std::error_code ec;
        const std::string target = std::filesystem::read_symlink(path, ec).string();
        return "Is a link to " + target + ", which is not there";
    }
    if (error == ELOOP) return "Is a link that leads round in a circle";
    return std::strerror(error);
}

enum class ZeroBytes { None, All, Unreadable };

// Whether the open file holds bytes and every one of them is zero. Reads only until the first
// byte that is not zero: a file in use shows one at once, so the check costs one small read.
ZeroBytes holdsOnlyZeroBytes(int fd) {
    char buffer[65536];
    bool anyByte = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return ZeroBytes::Unreadable;
        }
        if (n == 0) return anyByte ? ZeroBytes::All : ZeroBytes::None;
        anyByte = true;
        if (std::any_of(buffer, buffer + n, [](char byte) { return byte != '\0'; })) return ZeroBytes::None;
    }
}

}  // namespace

std::string fileReadProblem(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) return std::strerror(errno);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return brokenLinkProblem(path, link, errno);
    if (std::string other = notAFile(info); !other.empty()) return other;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::strerror(errno);
    std::string problem;
    if (::fstat(fd, &info) != 0) problem = std::strerror(errno);
    else if (std::string other = notAFile(info); !other.empty()) problem = other;
    else if (const ZeroBytes zeros = holdsOnlyZeroBytes(fd); zeros == ZeroBytes::Unreadable) problem = std::strerror(errno);
    else if (zeros == ZeroBytes::All) problem = "Holds only zero bytes";
    ::close(fd);
    return problem;
}

namespace {

// fileWriteProblem, with the error number the refusal is kept under (lastWriteErrorOf).
std::string writeProblem(const std::string& path, int& error) {
    error = 0;
    struct stat link {};
    // Nothing there: a new file is made (a missing folder is the write's own failure to tell).
    if (::lstat(path.c_str(), &link) != 0) return {};
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = errno;
        return brokenLinkProblem(path, link, error);
    }
    if (std::string other = notAFile(info); !other.empty()) {
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return other;
    }
    error = EACCES;
    // The permissions as the user set them, whoever runs the program: no one may read or write.
    if ((info.st_mode & 0444) == 0) return std::string("Cannot be read (") + std::strerror(EACCES) + ")";
    if ((info.st_mode & 0222) == 0) return "Is read-only";
    if (::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0) {
        error = errno;
        return std::string("Cannot be read (") + std::strerror(error) + ")";
    }
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        error = errno;
        return error == EACCES || error == EPERM ? std::string("Is read-only") : std::string(std::strerror(error));
    }
    error = 0;
    return {};
}

}  // namespace

std::string fileWriteProblem(const std::string& path) {
    int error = 0;
    return writeProblem(path, error);
}

std::string fileReadProblemOrEmpty(const std::string& path) {
    std::string problem = fileReadProblem(path);
    struct stat info {};
    if (problem.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) problem = "Is empty";
    return problem;
}

bool fileNameFitsAtomicWrite(std::string_view fileName) {
    constexpr std::size_t kLongestName = NAME_MAX;
    // The temporary file is ".<name>.tmpXXXXXX".
    return !fileName.empty() && 1 + fileName.size() + kTemporaryEnding.size() <= kLongestName;
}

std::size_t longestAtomicFileName(std::string_view ending) {
    const std::size_t fixed = 1 + ending.size() + kTemporaryEnding.size();
    return fixed < NAME_MAX ? NAME_MAX - fixed : 0;
}

void removeUnfinishedWrites(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        if (isUnfinishedWrite(it->path().filename().string())) fs::remove(it->path(), ec);
        ec.clear();
    }
}

namespace {

// A write fills its temporary file within moments (the file's time changes with every block
// written); one untouched for this long belongs to no write still going on.
constexpr auto kUnfinishedAfter = std::chrono::minutes(1);

// The temporary files of earlier writes of the file at `path` (no link) that never finished.
void removeUnfinishedWritesOfTarget(const std::string& path) {
    namespace fs = std::filesystem;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string prefix = "." + path.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp";
    const std::size_t nameSize = prefix.size() + kTemporaryEnding.size() - 4;
    const auto before = fs::file_time_type::clock::now() - kUnfinishedAfter;
    std::error_code ec;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != nameSize || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc) || it->is_symlink(fileEc)) continue;
        const auto written = fs::last_write_time(it->path(), fileEc);
        if (!fileEc && written < before) fs::remove(it->path(), fileEc);
    }
}

// A file's new contents written beside it, not yet renamed over it.
struct PendingWrite {
    std::string temporaryName;
    std::string path;
    std::string requestedPath;  // as the caller named it (a link, perhaps)
};

// Why each file whose last write on this thread failed could not be written (a group of files
// written together may fail in several): told to the user with the file's name.
std::map<std::string, int>& writeFailures() {
    thread_local std::map<std::string, int> failures;
    return failures;
}

void noteWriteFailed(const std::string& requestedPath, int error) { writeFailures()[requestedPath] = error; }

// Whether a save may replace what stands at the path now; when not, the failure is noted.
bool mayReplace(const std::string& requestedPath) {
    int error = 0;
    if (writeProblem(requestedPath, error).empty()) return true;
    noteWriteFailed(requestedPath, error);
    return false;
}

void noteWritten(const std::string& requestedPath) { writeFailures().erase(requestedPath); }

// Flushed: the data is on the disk before the temporary file is renamed over the old one (a batch
// flushes the disk once for all of its files instead).
enum class Flush { EachFile, ByBatch };

std::optional<PendingWrite> writeTemporary(const std::string& requestedPath, std::string_view data,
                                           Flush flush = Flush::EachFile) {
    if (requestedPath.empty() || requestedPath.back() == '/') return std::nullopt;
    // What the user made of the file since it was read (read-only, unreadable, a pipe, a folder, a
    // device in its place) is kept, never replaced by the program's copy.
    if (!mayReplace(requestedPath)) return std::nullopt;
    const std::string path = linkTarget(requestedPath);
    // A write of the same file that was killed before its rename left its temporary file behind.
    removeUnfinishedWritesOfTarget(path);
    // Hidden and with its own ending, so that a crash leaves nothing a folder listing would offer.
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string temporaryName = path.substr(0, nameStart) + "." + path.substr(nameStart) + std::string(kTemporaryEnding);
    // The old file's mode, or for a new file the usual one less what the umask (or the folder's
    // default ACL) takes away, which the kernel applies when the file is made: the umask is the
    // whole process's, and other threads make files while this one writes.
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    const int fd = createTemporary(temporaryName, replacing ? old.st_mode & 0777 : 0666);
    if (fd < 0) {
        noteWriteFailed(requestedPath, errno);
        return std::nullopt;
    }
    // Made no wider than the old file; the bits the umask took from it are given back.
    if (replacing) ::fchmod(fd, old.st_mode & 07777);

    bool ok = writeAll(fd, data) && (flush == Flush::ByBatch || ::fsync(fd) == 0);
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        noteWriteFailed(requestedPath, error);
        ::unlink(temporaryName.c_str());
        return std::nullopt;
    }
    return PendingWrite{std::move(temporaryName), path, requestedPath};
}

bool renameIntoPlace(const PendingWrite& write, Flush flush = Flush::EachFile) {
    // Asked again: the place may have changed while the new contents were written.
    if (!mayReplace(write.requestedPath)) {
        ::unlink(write.temporaryName.c_str());
        return false;
    }
    if (::rename(write.temporaryName.c_str(), write.path.c_str()) != 0) {
        noteWriteFailed(write.requestedPath, errno);
        ::unlink(write.temporaryName.c_str());
        return false;
    }
    noteWritten(write.requestedPath);
    if (flush == Flush::EachFile) syncFolder(folderOf(write.path));
    return true;
}

}  // namespace

void setAtomicWriteFaultForTests(AtomicWriteFault fault) { atomicWriteFault() = std::move(fault); }

void removeUnfinishedWritesOf(const std::string& path) {
    if (path.empty() || path.back() == '/') return;
    removeUnfinishedWritesOfTarget(linkTarget(path));
}

bool writeFileAtomic(const std::string& requestedPath, std::string_view data) {
    const std::optional<PendingWrite> write = writeTemporary(requestedPath, data);
    return write && renameIntoPlace(*write);
}

bool writeFileAtomicChecked(const std::string& requestedPath, std::string_view data,
                            const std::function<std::string(const std::string& temporaryPath)>& check,
                            std::string& refusal) {
    refusal.clear();
    const std::optional<PendingWrite> write = writeTemporary(requestedPath, data);
    if (!write) return false;
    if (check) refusal = check(write->temporaryName);
    if (!refusal.empty()) {
        ::unlink(write->temporaryName.c_str());
        return false;
    }
    return renameIntoPlace(*write);
}

std::vector<bool> writeFilesAtomic(const std::vector<std::pair<std::string, std::string_view>>& files) {
    std::vector<std::optional<PendingWrite>> writes;
    writes.reserve(files.size());
    for (const auto& [path, data] : files) writes.push_back(writeTemporary(path, data));
    std::vector<bool> replaced;
    replaced.reserve(files.size());
    for (const std::optional<PendingWrite>& write : writes) replaced.push_back(write && renameIntoPlace(*write));
    return replaced;
}

struct FileBatch::Pending : PendingWrite {};

FileBatch::FileBatch() = default;

FileBatch::~FileBatch() {
    for (const Pending& write : pending_) ::unlink(write.temporaryName.c_str());
}

bool FileBatch::write(const std::string& path, std::string_view data) {
    std::optional<PendingWrite> written = writeTemporary(path, data, Flush::ByBatch);
    if (!written) return false;
    pending_.push_back(Pending{std::move(*written)});
    return true;
}

std::vector<std::string> FileBatch::place() {
    // One flush of each file system the batch wrote to, where flushing each file would wait on the
    // disk once per file.
    std::vector<std::string> folders;
    for (const Pending& write : pending_) folders.push_back(folderOf(write.path));
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    std::vector<dev_t> flushed;
    for (const std::string& folder : folders) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && std::find(flushed.begin(), flushed.end(), info.st_dev) == flushed.end()) {
            ::syncfs(fd);
            flushed.push_back(info.st_dev);
        }
        ::close(fd);
    }
    std::vector<std::string> unplaced;
    for (const Pending& write : pending_)
        if (!renameIntoPlace(write, Flush::ByBatch)) unplaced.push_back(write.requestedPath);
    pending_.clear();
    for (const std::string& folder : folders) syncFolder(folder);
    return unplaced;
}

int lastWriteErrorOf(const std::string& path) {
    const auto failure = writeFailures().find(path);
    return failure == writeFailures().end() ? 0 : failure->second;
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace zv
