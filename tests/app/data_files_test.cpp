// Writing a file of the data folder: its folder is made when missing, the file is replaced whole,
// and a path that would leave the data folder writes nothing.
#include "program/data_files.h"

#include <map>
#include <string>
#include <vector>

#include "windows_fixture.h"

namespace {

// Checks the data folder's file writing, the report of folders that cannot be written, and the
// choice of the personality to start with. The fixture supplies dataRoot and read(), so the write
// tests pass a path relative to the data folder and then look at the real disk. The folder report
// is tested without touching permissions: a callback stands for the write probe and hands back
// scripted problems, an empty string meaning the folder can be written. The findings then go to
// the message builder, whose wording depends on how many there are.
class DataFiles : public zvtest::WindowsTest {};

// The second text is shorter than the first, so a write that did not cut the old file would leave
// its tail behind "second".
TEST_F(DataFiles, AWriteMakesItsFolderAndReplacesTheFileWhole) {
    EXPECT_TRUE(zv::writeDataFile("Data\\Fractals\\Notes.dat", "first, longer text"));
    EXPECT_TRUE(zv::writeDataFile("Data\\Fractals\\Notes.dat", "second"));
    EXPECT_EQ(read("Data/Fractals/Notes.dat"), "second");
}

// The first two paths end one level above the data folder, the second only after going down into
// Data, and the third ends two levels above. Both places are therefore looked at afterwards.
TEST_F(DataFiles, APathThatWouldLeaveTheDataFolderWritesNothing) {
    for (const char* path : {"..\\Outside.dat", "Data\\..\\..\\Outside.dat", "..\\..\\Outside.dat"}) {
        EXPECT_FALSE(zv::writeDataFile(path, "x")) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(dataRoot.parent_path() / "Outside.dat"));
    EXPECT_FALSE(std::filesystem::exists(dataRoot.parent_path().parent_path() / "Outside.dat"));
}

TEST_F(DataFiles, EachFolderThatCannotBeWrittenIsNamedInOneMessage) {
    namespace fs = std::filesystem;
    const std::string personalities = (dataRoot / "Personalities").string();
    const std::string skins = (dataRoot / "Skins").string();
    const std::string levels = (dataRoot / "Room" / "Levels").string();  // not there: made in Room
    fs::create_directories(personalities);
    fs::create_directories(skins);
    std::vector<std::string> asked;
    std::map<std::string, std::string> problems;
    auto problemOf = [&](const std::string& folder) {
        asked.push_back(folder);
        // Reading a missing key of the map yields an empty string, so a folder without a scripted
        // problem counts as writable.
        return problems[folder];
    };
    const std::vector<std::string> folders = {personalities, skins, levels};

    EXPECT_TRUE(zv::unwritableFolders(folders, problemOf).empty());
    // Neither Levels nor Room exists, so the question goes to the nearest folder that does, the
    // data root.
    EXPECT_EQ(asked, (std::vector<std::string>{personalities, skins, dataRoot.string()}));

    problems[personalities] = "Permission denied";
    std::vector<zv::FolderProblem> found = zv::unwritableFolders(folders, problemOf);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(zv::unwritableFoldersMessage(found),
              "The folder " + personalities + " cannot be written: Permission denied. The program runs, but "
              "nothing can be saved there until the folder can be written.");

    // The personalities problem is still set, so two are found now. The one met at the data root
    // is reported under the Levels folder that was wanted, not under the folder that was asked
    // about.
    problems[dataRoot.string()] = "Read-only file system";
    found = zv::unwritableFolders(folders, problemOf);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].folder, levels);
    EXPECT_EQ(zv::unwritableFoldersMessage(found),
              "These folders cannot be written:\r\n" + personalities + ": Permission denied\r\n" + levels +
                  ": Read-only file system\r\nThe program runs, but nothing can be saved there until they can "
                  "be written.");
    EXPECT_EQ(zv::unwritableFoldersMessage({}), "");
}

// With no personality in the settings, the one the program comes with.
TEST_F(DataFiles, TheStoredPersonalityElseTheBundledOne) {
    EXPECT_EQ(zv::storedOrBundledPersonality("Personality=Ada\r\n"), "Ada");
    for (const char* settings : {"Personality=\r\n", "", "UsersName=Sam\r\n"})
        EXPECT_EQ(zv::storedOrBundledPersonality(settings), "Zuva") << settings;
}

}  // namespace
