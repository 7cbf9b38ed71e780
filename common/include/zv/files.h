// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

// Reads the whole file as bytes. False (and out emptied) when it cannot be opened or read, or is
// no plain file: a named pipe, a device, a socket or a folder is never opened in a way that waits
// (a pipe would hold the reader until a writer comes, a device may never end).
bool readWholeFile(const std::string& path, std::string& out);
// The file's first `count` bytes (fewer when it is shorter), under the same rule: false (and out
// emptied) when it is no plain file or cannot be read.
bool readFileStart(const std::string& path, std::size_t count, std::string& out);
// How a large read goes: a file of more than mostBytes is not read (errno EFBIG), and onProgress
// hears of each part read (the bytes read so far, the file's size) and may stop the read by
// answering false (errno ECANCELED).
struct ReadSteps {
    std::uintmax_t mostBytes = UINTMAX_MAX;
    std::function<bool(std::uintmax_t read, std::uintmax_t size)> onProgress;
};
bool readWholeFile(const std::string& path, std::string& out, const ReadSteps& steps);
// Opens a plain file for reading the way readWholeFile does, never waiting: the open descriptor,
// or -1 (errno set) for what cannot be opened or is no plain file. For readers that read a file by
// parts themselves; fileReadProblem says why one could not be opened.
int openFileToRead(const std::string& path);
enum class FileRead { Done, Missing, Unreadable };
// The same, telling a file that is not there from one that is there (or may be: asking failed)
// but could not be read, whose contents must never be replaced as if there were none. A link to
// nothing is there too: it names where the file should be (a drive not mounted). out is emptied
// unless the file was read.
FileRead readWholeFileChecked(const std::string& path, std::string& out);
FileRead readWholeFileChecked(const std::string& path, std::string& out, const ReadSteps& steps);
// Stored files are text, and much of what reads them hands the text on as a zero-terminated string
// (the engine's exports): a NUL byte there would end the text early, and the next save would write
// back only what stood before it. So text is read with every NUL byte dropped; any other byte,
// control bytes and lone CRs among them, stays as it is.
void dropNulBytes(std::string& text);
bool readTextFile(const std::string& path, std::string& out);
// A file that holds only zero bytes (what a crash leaves of a file being written) is there but
// holds no text: Unreadable, never taken as an empty text.
FileRead readTextFileChecked(const std::string& path, std::string& out);
// What a stored text file must be to be taken as one of its kind; a text that is not is damage,
// told and kept like a file that cannot be read.
struct StoredTextRules {
    // The program itself writes the file empty (a list with its last entry gone): empty is no
    // damage there. Elsewhere an empty file holds nothing the file should, and is told.
    bool mayBeEmpty = false;
    // Every write of the file ends its last line: a text whose last line has no line end was cut
    // short (no save of the program leaves one so).
    bool endsInLineEnd = false;
    // A line that only a whole file holds (the memory's end line, which every save writes last):
    // a text without it was cut short when its last line has no line end, and is taken as it
    // stands when it has one (a hand-made file). Empty: no such line.
    std::string_view wholeFileLine;
};
// Why `text` (as readTextFileChecked gives it) is no text of such a file, in the words of
// fileReadProblem ("Is empty"; "Holds bytes that are no text ..."; "Ends in the middle of a line
// ..."), or "" when it may be taken. Text is Windows-1252 with tabs and line ends: a text with
// eight or more other control bytes, more than one byte in 12, is none (random bytes hold one in
// nine; a few stray ones in some hand-edited lines leave it text).
std::string storedTextProblem(std::string_view text, const StoredTextRules& rules);
// readTextFileChecked, then storedTextProblem: a text that is none is Unreadable as well, and out
// is emptied. `why`, when given, says why for Unreadable (the file's own problem or the text's).
FileRead readStoredTextFile(const std::string& path, std::string& out, const StoredTextRules& rules, std::string* why = nullptr);
// Writes to a temporary file in the same folder, flushes it and renames it over path. On failure
// the old file is untouched and the temporary file removed. A path that is a symbolic link is
// written through: the file the link leads to is replaced, and the link stays. Only what a save
// may replace is replaced (fileWriteProblem), asked before the write and again just before the
// rename: what stands there otherwise is kept as it is and the write fails.
bool writeFileAtomic(const std::string& path, std::string_view data);
// The same, but `check` looks at the written temporary file before it is renamed: a non-empty answer
// (why the file is refused) leaves path untouched, removes the temporary file and is put in refusal.
bool writeFileAtomicChecked(const std::string& path, std::string_view data,
                            const std::function<std::string(const std::string& temporaryPath)>& check,
                            std::string& refusal);
// Files that belong together, each written as writeFileAtomic does, but every temporary file is
// written before the first rename, so that a crash while the data is written leaves every old file
// as it was. Says per file whether it was replaced; one that fails leaves the others to be replaced.
std::vector<bool> writeFilesAtomic(const std::vector<std::pair<std::string, std::string_view>>& files);
// Why the last of the writes above of the file at `path` (named as the write named it) on this
// thread failed: the system's error number (ENOSPC: the disk is full), or 0 when it did not fail.
// Each file of a group written together keeps its own.
int lastWriteErrorOf(const std::string& path);
// Why a save must not replace what stands at `path` (followed through links, as writes are), in
// plain words: "Is read-only", "Cannot be read (Permission denied)", "Is a named pipe, not a file",
// "Is a directory", "Is a device, not a file", "Is a link to T, which is not there"; or "" when a
// save may: nothing is there, or a plain file this program can both read and write. A file the
// user made read-only or unreadable is kept from the superuser too: its permissions give nobody
// the right. Never waits.
std::string fileWriteProblem(const std::string& path);
// Many files written as one step (an install's copies). Each is written as writeFileAtomic writes
// it, but the disk is flushed once for the whole batch instead of once for each file: place()
// flushes every file written, then renames each into place. A crash leaves each file whole or not
// there. What was written and never placed is removed with the batch.
class FileBatch {
public:
    FileBatch();
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;
    ~FileBatch();
    // False when the file could not be written (lastWriteErrorOf says why).
    bool write(const std::string& path, std::string_view data);
    // The files that could not be renamed into place (lastWriteErrorOf says why), as written.
    std::vector<std::string> place();

private:
    struct Pending;
    std::vector<Pending> pending_;
};
// Why no file can be written in `folder` (the system's words, "Permission denied"), or "" when one can.
std::string folderWriteProblem(const std::string& folder);
// Why the file at `path` cannot be read (the system's words: "Permission denied", "Is a directory";
// for what the system has no words for, "Is a named pipe, not a file", "Is a link to T, which is
// not there", "Is a link that leads round in a circle", "Holds only zero bytes"), or ""
// when it can. Never waits.
std::string fileReadProblem(const std::string& path);
// The same, and "Is empty" for a plain file of no bytes: for files that hold nothing when empty
// (a picture, a sound, a model).
std::string fileReadProblemOrEmpty(const std::string& path);
// Whether writeFileAtomic can write a file of this name (one name as on disk, no folder): the name
// and the longer name of its temporary file both fit the system's limit of 255 bytes.
bool fileNameFitsAtomicWrite(std::string_view fileName);
// The most bytes a name before `ending` (".mtd") may have for fileNameFitsAtomicWrite, for telling
// the user how long a name may be.
std::size_t longestAtomicFileName(std::string_view ending);
// The temporary files of writes that never finished (the process was killed between writing and
// renaming), in `folder` and the folders below it, are removed; other files are left alone.
void removeUnfinishedWrites(const std::string& folder);
// The same for the one file at `path` (through a link, the file it leads to), leaving alone any
// temporary file written to within the last minute (a write may still be going on). Every
// writeFileAtomic does this for its own file first.
void removeUnfinishedWritesOf(const std::string& path);
bool fileExists(const std::string& path);

// For tests that make a save fail part-way. The hook sees each step of filling a temporary file
// (the bytes written so far and those still to write) and answers how many to write now; 0 fails
// the write there, as a full disk does. No hook (the default) writes everything in one go. Set it
// only while no other thread saves.
using AtomicWriteFault = std::function<std::size_t(std::size_t written, std::size_t left)>;
void setAtomicWriteFaultForTests(AtomicWriteFault fault);

}  // namespace zv
