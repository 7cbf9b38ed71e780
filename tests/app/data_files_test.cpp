// Writing a file of the data folder: its folder is made when missing, the file is replaced whole,
// and a path that would leave the data folder writes nothing.
#include "program/data_files.h"

#include "windows_fixture.h"

namespace {

class DataFiles : public zvtest::WindowsTest {};

TEST_F(DataFiles, AWriteMakesItsFolderAndReplacesTheFileWhole) {
    EXPECT_TRUE(zv::writeDataFile("Data\\Fractals\\Notes.dat", "first, longer text"));
    EXPECT_TRUE(zv::writeDataFile("Data\\Fractals\\Notes.dat", "second"));
    EXPECT_EQ(read("Data/Fractals/Notes.dat"), "second");
}

TEST_F(DataFiles, APathThatWouldLeaveTheDataFolderWritesNothing) {
    for (const char* path : {"..\\Outside.dat", "Data\\..\\..\\Outside.dat", "..\\..\\Outside.dat"}) {
        EXPECT_FALSE(zv::writeDataFile(path, "x")) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(dataRoot.parent_path() / "Outside.dat"));
    EXPECT_FALSE(std::filesystem::exists(dataRoot.parent_path().parent_path() / "Outside.dat"));
}

}  // namespace
