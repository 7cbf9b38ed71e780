// Files of the data folder, named by data-relative paths ("Data\Settings.dat") under the data
// folder of the program state.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "zv/files.h"

namespace zv {

// The path of a data-relative file; empty when there is no data folder or the path would leave it.
std::string dataPath(std::string_view relativePath);
// Writes a file of the data folder whole (through a temporary file), making its folder first when
// it is missing; false when the path would leave the data folder or the write fails.
bool writeDataFile(std::string_view relativePath, std::string_view text);
// The files of a data folder ("Scenes") whose names contain the extension (".scn", letter case
// ignored), as the program's lists show them: each name less its last four characters, in name
// order. A missing folder lists nothing.
std::vector<std::string> listedNames(std::string_view folder, std::string_view extension);
// The same for a folder given by its path on disk.
std::vector<std::string> listedNamesOnDisk(const std::string& path, std::string_view extension);

// The settings the program comes with (its bundled Data\Settings.dat); empty when no bundled tree
// holds them.
std::string bundledSettingsText();
// The personality a start uses when no scene brings one: the one the settings text names, else the
// one the program comes with (named by its bundled settings); empty when neither names one.
std::string storedOrBundledPersonality(const std::string& settingsText);

// A folder the program writes in (its path on disk) and why no file can be written there.
struct FolderProblem {
    std::string folder;
    std::string problem;
};
// The folders in which no file can be written, with the reason problemOf gives (zv::folderWriteProblem
// in the program). A folder that is not there is made when it is first written, so the folder above
// it that is there is asked instead.
std::vector<FolderProblem> unwritableFolders(const std::vector<std::string>& folders,
                                             const std::function<std::string(const std::string&)>& problemOf);
// One message for the user naming every such folder and its reason.
std::string unwritableFoldersMessage(const std::vector<FolderProblem>& problems);

// Why the file at this path on disk could not be written, for the user, naming the file: its folder
// is not there, its folder cannot be written, or else the file itself refused (read-only, or the
// disk full). One sentence, to which the caller adds what was not saved.
std::string fileNotWrittenMessage(const std::string& path);
// The same for a file that could not be read: it is not there, or it could not be read.
std::string fileNotReadMessage(const std::string& path);

// What the user answers when a save she did not ask for by a click (at exit, before another
// personality loads, the autosave) could not write its file.
enum class FailedSaveAnswer {
    TryAgain,
    GoOnWithoutIt,
    // Only where the save comes before something else the user asked for: that is given up, so
    // nothing is lost.
    GiveUp,
};
// Tells the failure in plain words: `told` (fileNotWrittenMessage and what was not saved), with
// the buttons "Try Again" and "Go On Without It", and "Cancel" when canGiveUp. Closing the box
// gives up when it can, else goes on.
FailedSaveAnswer askAboutFailedSave(const std::string& told, bool canGiveUp = false);
// Runs `write` (true when it wrote `text` to the file at `path`) until the file is written or the
// user goes on without it; `notSaved` says, in one sentence, what is then not saved. True when
// written. A failure of the same text for the same file, once gone on without, is not asked
// about again: the exit saves the settings three times.
bool writeOrAskAgain(const std::string& path, std::string_view text, const std::string& notSaved,
                     const std::function<bool()>& write);
// A save that must not write over the file at `path` because the file was there but could not be
// read when it was loaded (writing what the program holds in its place would lose the file): tells
// the user so in plain words, with `notSaved`, once a run for each file.
void tellKeptUnread(const std::string& path, const std::string& notSaved);
// A file that is there but could not be read as it was loaded: told at once in plain words, as
// `what` (the file as the user knows it: "The settings file"), "could not be read", the file's
// path and why (`why`, else the file's own problem: zv::fileReadProblem), then `instead` (what the
// program does in its place, and that the file is kept). The saves that then keep the file
// (tellKeptUnread) say nothing more of it this run.
void tellUnreadFile(const std::string& path, const std::string& what, const std::string& instead, const std::string& why = {});
// The same, but only the first time in this run that the file is told of (a file read again and
// again, as a view opens each time, is told once).
void tellUnreadFileOnce(const std::string& path, const std::string& what, const std::string& instead, const std::string& why = {});
// The file reads again: the next time it cannot be read is told anew.
void forgetUnreadFileTold(const std::string& path);
// Forgets the texts the user went on without and the kept files told of (tests).
void forgetSavesWentOnWithoutForTests();

// What each stored text file of the data folders must be to be read (zv::StoredTextRules), found by
// the file's name (letter case ignored): the one place that says where an empty file is a valid
// state and where every write ends the last line. A name not listed: an empty file is told, a last
// line without its end is taken.
StoredTextRules storedTextRules(std::string_view fileName);
// The file read whole and checked by the rules of its name (zv::readStoredTextFile): a file that is
// there but gives no text such a file holds is Unreadable, with `why` saying why.
FileRead readStoredText(const std::string& path, std::string& out, std::string* why = nullptr);

}  // namespace zv
