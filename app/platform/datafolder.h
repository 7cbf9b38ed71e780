// The user's data folder: "Zuva4Std" in the documents folder. Paths stored in data files and
// written in code use "\" ("Data\Settings.dat") and are mapped by zv::resolveDataPath.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Shell folder numbers the program asks for.
inline constexpr int kDocumentsFolderNumber = 5;

// The path of a special folder, without a trailing separator; empty for a number the program
// does not know or when the platform has no such folder. 5: the user's documents folder.
std::string specialFolder(int folderNumber);

// The data folder under a documents folder, ending in "/": "<documents>/Zuva4Std/".
std::string dataRootUnder(const std::string& documentsFolder);

// A data-relative path ("Data\Settings.dat", also with a leading "\") joined to root; empty when
// the path would leave root.
std::string dataFilePath(const std::string& root, std::string_view relativePath);

// The bundled trees installed into a new data folder: an installed program's one tree (see
// installedDataFolder), or for the build tree's program (runsFromBuildTree) the build tree's
// hand-made defaults and the files the build generates. Folders that do not exist are left out.
std::vector<std::string> bundledDataFolders();
// Those of the trees it needs (an install's one tree, the build's generated one) that are not
// there, which nothing else stands in for.
std::vector<std::string> missingBundledDataFolders();

struct InstallResult {
    int filesCopied = 0;
    int filesKept = 0;       // already there: the user's file is never overwritten
    std::vector<std::string> failures;  // files that could not be copied
    std::string firstProblem;           // the system's reason the first of them could not ("No space left on device")
    bool whole() const { return failures.empty(); }
};

// Told after each file an installation copies (its path in the target).
using InstallProgress = std::function<void(const std::string& copiedFile)>;

// Copies every file of each source tree into target, creating folders as needed and leaving any
// file that already exists (whatever its letter case) untouched. The marks (data-relative paths,
// "Data\Settings.dat") are copied last, and only when every other file is in: an installation
// cut short (closed, killed, a power cut) leaves its marks missing, so the next start finishes it.
InstallResult installDataTree(const std::vector<std::string>& sourceTrees, const std::string& target,
                              const std::vector<std::string>& marks = {}, const InstallProgress& progress = {});

// The installation a start makes: when a mark is missing from target, every file of the trees
// that target lacks is copied as installDataTree does; otherwise nothing is done.
InstallResult installWhereUnfinished(const std::vector<std::string>& sourceTrees, const std::string& target,
                                     const std::vector<std::string>& marks, const InstallProgress& progress = {});

// For the user, when an installation into `target` (a data folder, the room's) was not whole: which
// folder, the system's reason, how many files are missing and the first of them, and what the
// start does now. Empty when it was whole.
std::string installFailureMessage(const InstallResult& result, const std::string& target);

// A memory in target's Personalities folder that holds no statement (nothing but blank lines and
// its end line: what an older program saved for a personality whose memory its installation
// lacked) gives way to the bundled memory of the same name, when that holds statements. Any other
// file stays, an empty one too (no program saves a memory without its end line). The files replaced.
std::vector<std::string> restoreMemoriesWithoutStatements(const std::vector<std::string>& sourceTrees,
                                                          const std::string& target);

// The file whose presence marks a whole installation of the data folder.
inline const std::vector<std::string> kDataFolderMarks = {"Data\\Settings.dat"};
// Whether the data folder still needs (the rest of) its installation: its mark is missing.
bool dataFolderNeedsInstall(const std::string& root);

// Why a folder that is not there cannot be made, for the user: the folder above it that is there
// and the system's reason no folder can be made in it ("the folder F cannot be written (Permission
// denied)"), or the file or the link to nothing that stands where a folder of its path should be;
// empty when nothing stands in the way.
std::string folderMakeProblem(const std::string& folder);
// A new, empty folder of this run's own in the system's temporary folder, for a copy of the data
// when the data folder cannot be made; empty, with `problem` set to the system's reason, when none
// can be made. The run holds a lock in it until it ends, however it ends.
std::string makeStandInFolder(std::string& problem);
// Removes the copies that runs which have ended (killed, a power cut) left in the temporary folder:
// those no running program holds. A copy being made this moment is left alone.
void removeLeftStandInFolders();

// The 3D room's folder beside the data folder, ending in "/": "<documents>/Zuva4Pro/" (its level
// and the avatars' appearance file).
std::string roomRootUnder(const std::string& documentsFolder);
// The bundled trees of the room's folder, found the way bundledDataFolders finds the data folder's.
std::vector<std::string> bundledRoomFolders();
std::vector<std::string> missingBundledRoomFolders();
// The files whose presence marks a whole installation of the room's folder: its appearance file
// and its level.
inline const std::vector<std::string> kRoomFolderMarks = {"3DMedia\\Data\\Character3D.dat",
                                                          "3DMedia\\Data\\Levels\\Sanctuary.lvl"};
// Whether the room's folder still needs its installation: a mark is missing. A folder installed
// before the level existed gets the level's files this way; the install never overwrites a file
// that is there.
bool roomFolderNeedsInstall(const std::string& root);

}  // namespace zv
