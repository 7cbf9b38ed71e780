/*
 * Checks how a stored path with backslashes, any letter case and Windows-1252 bytes is turned into
 * a path below a root folder on a disk with UTF-8 names. The fixture builds a small tree in a
 * temporary folder, and each test resolves stored names against it. Existing components take the
 * spelling on disk, missing ones keep their own, and a refused path comes back empty. A separate
 * test covers single file names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "temp_dir.h"
#include "zv/paths.h"

namespace {

class DataPaths : public zvtest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        makeFile("Data/Settings.dat", "");
        makeFile("Skins/Blue/Skin.ini", "");
        // Two folders that differ only in case need a case-sensitive file system; the exact-name
        // test relies on both.
        makeFile("Dup/x", "");
        makeFile("dup/x", "");
        makeFile("Caf\xC3\xA9/Menu.txt", "");  // a UTF-8 name on disk
    }
};

TEST_F(DataPaths, MatchesExistingComponentsWithoutRegardToCase) {
    EXPECT_EQ(zv::resolveDataPath(root_, "data\\settings.DAT"), path("Data/Settings.dat"));
    EXPECT_EQ(zv::resolveDataPath(root_, "SKINS\\blue\\skin.ini"), path("Skins/Blue/Skin.ini"));
    EXPECT_EQ(zv::resolveDataPath(root_, "Skins/Blue"), path("Skins/Blue"));
    EXPECT_EQ(zv::resolveDataPath(root_ + "/", "Data\\Settings.dat"), path("Data/Settings.dat"));
    // Empty components and "." are dropped rather than kept in the result.
    EXPECT_EQ(zv::resolveDataPath(root_, "Data\\\\.\\Settings.dat"), path("Data/Settings.dat"));
}

TEST_F(DataPaths, KeepsMissingComponentsAsWritten) {
    EXPECT_EQ(zv::resolveDataPath(root_, "data\\New\\File.txt"), path("Data/New/File.txt"));
    EXPECT_EQ(zv::resolveDataPath(root_, "Skins\\BLUE\\missing.ini"), path("Skins/Blue/missing.ini"));
    EXPECT_EQ(zv::resolveDataPath(root_ + "/absent", "A\\b"), root_ + "/absent/A/b");
}

TEST_F(DataPaths, PrefersTheExactName) {
    EXPECT_EQ(zv::resolveDataPath(root_, "dup\\x"), path("dup/x"));
    EXPECT_EQ(zv::resolveDataPath(root_, "Dup\\x"), path("Dup/x"));
}

TEST_F(DataPaths, StoredNamesAreWindows1252) {
    EXPECT_EQ(zv::resolveDataPath(root_, "CAF\xE9\\menu.txt"), path("Caf\xC3\xA9/Menu.txt"));
    // The file does not exist, yet its name is still converted: 0xEF becomes C3 AF, so a new file
    // gets a proper UTF-8 name.
    EXPECT_EQ(zv::resolveDataPath(root_, "Na\xEFve.txt"), path("Na\xC3\xAFve.txt"));
}

// A name typed in another case finds the file for every letter the stored names can hold.
TEST_F(DataPaths, AccentedLettersMatchInEitherCase) {
    makeFile("Personalities/\xC3\x89vian.mem", "");   // "Évian.mem" on disk
    EXPECT_EQ(zv::resolveDataPath(root_, "personalities\\\xE9VIAN.MEM"), path("Personalities/\xC3\x89vian.mem"));
    EXPECT_EQ(zv::resolveDataPath(root_, "caf\xC9\\menu.txt"), path("Caf\xC3\xA9/Menu.txt"));
    // A name on disk that the code page cannot spell is found only as it is.
    makeFile("Personalities/\xCE\xA9mega.mem", "");
    // The capital omega has no Windows-1252 code. A "?" in the stored name must not match it as a
    // substitute character would, so the component stays as written.
    EXPECT_EQ(zv::resolveDataPath(root_, "Personalities\\?mega.mem"), path("Personalities/?mega.mem"));
}

TEST_F(DataPaths, RefusesToLeaveTheRoot) {
    // Any ".." is refused, even in "Data/../Settings.dat", which would end up inside the root. The
    // last entry passes its length, 8, since the string would otherwise end at the NUL.
    const std::string refused[] = {
        "..\\x",  "Data\\..\\..\\etc\\passwd", "Data/../Settings.dat", "..",
        "/etc/passwd", "\\etc\\passwd", "C:\\Windows\\win.ini", "c:x",
        std::string("Data\\a\0b", 8),
    };
    for (const std::string& p : refused) EXPECT_EQ(zv::resolveDataPath(root_, p), "") << p;
}

TEST(SafeFileName, RefusesSeparatorsAndParentNames) {
    const struct {
        std::string name;
        bool safe;
    } cases[] = {
        {"Zuva-Universe", true}, {"My Skin.v2", true}, {"a..b", true},  {"Caf\xE9", true},
        {"", false},             {".", false},         {"..", false},   {"a/b", false},
        {"a\\b", false},         {"../x", false},      {"..\\x", false}, {std::string("a\0b", 3), false},
    };
    // Only the whole names "." and ".." are refused, so dots inside a name, as in "a..b", are
    // allowed.
    for (const auto& c : cases) EXPECT_EQ(zv::isSafeFileName(c.name), c.safe) << c.name;
}

}  // namespace
