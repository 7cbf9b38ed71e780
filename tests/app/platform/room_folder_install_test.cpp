// The room's folder beside the data folder: installed while its appearance file or its level is
// missing, so a folder made before the level existed gets the level too, and never a user's file
// replaced.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/datafolder.h"

namespace fs = std::filesystem;

namespace {

class RoomFolderInstall : public ::testing::Test {
protected:
    fs::path home = fs::temp_directory_path() / ("zv-room-install-" + std::to_string(::getpid()));
    std::string room = (home / "Zuva4Pro").string() + "/";
    std::string bundled = (home / "bundled").string();

    void SetUp() override {
        fs::remove_all(home);
        fs::create_directories(room);
    }
    void TearDown() override { fs::remove_all(home); }

    void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(RoomFolderInstall, NeedsInstallWhileTheAppearanceOrTheLevelIsMissing) {
    struct Case {
        std::vector<std::string> files;
        bool needed;
    } cases[] = {
        {{}, true},
        {{"3DMedia/Data/Character3D.dat"}, true},  // installed before the level existed
        {{"3DMedia/Data/Levels/Sanctuary.lvl"}, true},
        {{"3DMedia/Data/Character3D.dat", "3DMedia/Data/Levels/Sanctuary.lvl"}, false},
        // The user's own files count whatever their letter case.
        {{"3dmedia/data/character3d.dat", "3dmedia/data/LEVELS/SANCTUARY.LVL"}, false},
    };
    for (const Case& c : cases) {
        fs::remove_all(room);
        fs::create_directories(room);
        std::string listed;
        for (const std::string& f : c.files) {
            write(fs::path(room) / f, "x");
            listed += f + " ";
        }
        EXPECT_EQ(zv::roomFolderNeedsInstall(room), c.needed) << listed;
    }
}

TEST_F(RoomFolderInstall, AnOlderFolderGetsTheLevelAndKeepsTheUsersFiles) {
    write(fs::path(bundled) / "3DMedia/Data/Character3D.dat", "bundled appearance");
    write(fs::path(bundled) / "3DMedia/Data/Levels/Sanctuary.lvl", "//SkyTexture\r\n");
    write(fs::path(bundled) / "3DMedia/Data/Levels/sky1.jpg", "sky");
    write(fs::path(bundled) / "3DMedia/Data/Levels/rock1.x", "bundled rock");
    // The user's folder from before the level, with an appearance of their own and a rock of
    // their own in a folder written in other letters.
    write(fs::path(room) / "3DMedia/Data/Character3D.dat", "my appearance");
    write(fs::path(room) / "3DMedia/Data/levels/Rock1.X", "my rock");

    ASSERT_TRUE(zv::roomFolderNeedsInstall(room));
    zv::InstallResult r = zv::installDataTree({bundled}, room);
    EXPECT_TRUE(r.failures.empty());
    EXPECT_EQ(r.filesCopied, 2);
    EXPECT_EQ(r.filesKept, 2);
    EXPECT_EQ(read(fs::path(room) / "3DMedia/Data/Character3D.dat"), "my appearance");
    EXPECT_EQ(read(fs::path(room) / "3DMedia/Data/levels/Rock1.X"), "my rock");
    EXPECT_EQ(read(fs::path(room) / "3DMedia/Data/levels/Sanctuary.lvl"), "//SkyTexture\r\n");
    EXPECT_EQ(read(fs::path(room) / "3DMedia/Data/levels/sky1.jpg"), "sky");
    EXPECT_FALSE(fs::exists(fs::path(room) / "3DMedia/Data/Levels"));
    EXPECT_FALSE(zv::roomFolderNeedsInstall(room));

    // A level the user changed since is left as it is on the next start.
    write(fs::path(room) / "3DMedia/Data/levels/Sanctuary.lvl", "my level");
    EXPECT_FALSE(zv::roomFolderNeedsInstall(room));
    zv::installDataTree({bundled}, room);
    EXPECT_EQ(read(fs::path(room) / "3DMedia/Data/levels/Sanctuary.lvl"), "my level");
}

}  // namespace
