/*
 * Exercises the helpers that stand between the program and the user's disk or browser: a flag
 * byte, the reply log text, the check on browser targets, folder lookups and the install of the
 * data folder. The file tests build a small tree with TempFolder, pass its path to the helper and
 * compare the answer, or the files left behind, with what they wrote. Their trees have different
 * names, so the tests share no files and can run in any order.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/browser_target.h"
#include "platform/datafolder.h"
#include "platform/helper_rules.h"

using namespace zv;
namespace fs = std::filesystem;

namespace {
// Owns a directory in the system's temporary folder and removes it when it goes out of scope. The
// name holds the process id, so parallel runs stay apart, but two objects with one name in the
// same process would wipe each other's files.
struct TempFolder {
    fs::path path;
    explicit TempFolder(const std::string& name)
        : path(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        // A tree left by an earlier run with the same process id would change the copied and kept
        // counts.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    void write(const std::string& relative, const std::string& text) const {
        fs::create_directories((path / relative).parent_path());
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before the next call reads it.
        std::ofstream(path / relative, std::ios::binary) << text;
    }
    std::string read(const std::string& relative) const {
        std::ifstream in(path / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};
}  // namespace

TEST(Helpers, EngineByteFlags) {
    struct Case {
        uint8_t byte;
        bool value;
    } cases[] = {{0, false}, {1, true}, {2, false}, {255, false}};
    // Just 1 counts as true, so 2 and 255 are false. The cast prints a number on failure, not a
    // character.
    for (const Case& c : cases) EXPECT_EQ(byteFlag(c.byte), c.value) << int(c.byte);
}

TEST(Helpers, ReplyLogIsWrittenOnlyWhenLong) {
    EXPECT_FALSE(lastRawOutFileText(std::string(100, 'a')));
    auto file = lastRawOutFileText(std::string(101, 'a'));
    ASSERT_TRUE(file);
    // 101 characters plus CR LF make 103; one character fewer gives no file at all.
    EXPECT_EQ(file->size(), 103u);
    EXPECT_EQ(file->substr(101), "\r\n");
}

TEST(Helpers, BrowserOpensOnlyWebAddressesAndDataFiles) {
    TempFolder home("zv-browser");
    std::string root = (home.path / "Zuva4Std").string() + "/";
    home.write("Zuva4Std/Docs/Docs.html", "<html></html>");
    home.write("outside.html", "x");
    // The link leads from inside the root back to its parent, so Link\outside.html names a real
    // file that lies outside the data folder.
    fs::create_directory_symlink(home.path, home.path / "Zuva4Std" / "Link");
    struct Case {
        std::string target;
        BrowserTargetKind kind;
    } cases[] = {
        {"http://example.org/page", BrowserTargetKind::WebAddress},
        {"HTTPS://example.org", BrowserTargetKind::WebAddress},
        {"  https://example.org/a?b=c  ", BrowserTargetKind::WebAddress},
        {"https://example.org/a b", BrowserTargetKind::Refused},
        {"http://", BrowserTargetKind::Refused},
        {"ftp://example.org", BrowserTargetKind::Refused},
        {"javascript:alert(1)", BrowserTargetKind::Refused},
        {"file:///etc/passwd", BrowserTargetKind::Refused},
        {"/etc/passwd", BrowserTargetKind::Refused},
        {"Docs\\Docs.html", BrowserTargetKind::DataFile},
        {"docs\\DOCS.HTML", BrowserTargetKind::DataFile},
        {"\\Docs\\Docs.html", BrowserTargetKind::DataFile},
        {root + "Docs/Docs.html", BrowserTargetKind::DataFile},
        {root + "../outside.html", BrowserTargetKind::Refused},
        {"..\\outside.html", BrowserTargetKind::Refused},
        {"Link\\outside.html", BrowserTargetKind::Refused},
        {"Link\\missing.html", BrowserTargetKind::Refused},
        {"..\\missing.html", BrowserTargetKind::Refused},
        {root + "../missing.html", BrowserTargetKind::Refused},
        {"Docs\\Missing.html", BrowserTargetKind::MissingFile},
        {"NoFolder\\Docs.html", BrowserTargetKind::MissingFile},
        {"Docs", BrowserTargetKind::Refused},
        {"", BrowserTargetKind::Refused},
        {"-e Docs\\Docs.html", BrowserTargetKind::MissingFile},
        {"C:\\Zuva4Std\\Docs\\Docs.html", BrowserTargetKind::Refused},
    };
    // Leaving the root outranks a missing file: ..\missing.html is Refused although no such file
    // exists, while Docs\Missing.html is MissingFile. A leading -e is read as part of a file name,
    // not as an option.
    for (const Case& c : cases) EXPECT_EQ(classifyBrowserTarget(c.target, root).kind, c.kind) << c.target;
    EXPECT_EQ(classifyBrowserTarget("Docs\\Docs.html", root).location, root + "Docs/Docs.html");
    EXPECT_EQ(classifyBrowserTarget("Docs\\Docs.html", "").kind, BrowserTargetKind::Refused);
    // A missing file is named to the user, and never handed over.
    EXPECT_EQ(classifyBrowserTarget("Docs\\Missing.html", root).location, root + "Docs/Missing.html");
}

TEST(Helpers, FolderExists) {
    TempFolder home("zv-dir");
    EXPECT_TRUE(folderExists(home.path.string()));
    EXPECT_TRUE(folderExists(home.path.string() + "/"));
    home.write("file.txt", "x");
    EXPECT_FALSE(folderExists((home.path / "file.txt").string()));
    EXPECT_FALSE(folderExists((home.path / "missing").string()));
    EXPECT_FALSE(folderExists(""));
}

TEST(DataFolder, InstallCopiesWhatIsMissingAndKeepsTheUsersFiles) {
    TempFolder home("zv-install");
    home.write("bundled/Data/Settings.dat", "bundled settings");
    home.write("bundled/Personalities/Zuva.mem", "bundled memory");
    home.write("generated/Data/Mobypos.txt", "words");
    home.write("user/Zuva4Std/data/settings.dat", "user settings");  // other letter case
    std::string target = (home.path / "user/Zuva4Std").string() + "/";
    EXPECT_FALSE(dataFolderNeedsInstall(target));
    InstallResult r = installDataTree({(home.path / "bundled").string(), (home.path / "generated").string()}, target);
    // Zuva.mem and Mobypos.txt are copied; Settings.dat is kept, since data/settings.dat matches
    // it without regard to letter case.
    EXPECT_EQ(r.filesCopied, 2);
    EXPECT_EQ(r.filesKept, 1);
    EXPECT_TRUE(r.failures.empty());
    EXPECT_EQ(home.read("user/Zuva4Std/data/settings.dat"), "user settings");
    // A second folder Data beside data would split the files on a case-sensitive disk, so
    // Mobypos.txt goes into the folder that exists.
    EXPECT_FALSE(fs::exists(home.path / "user/Zuva4Std/Data"));
    EXPECT_EQ(home.read("user/Zuva4Std/Personalities/Zuva.mem"), "bundled memory");
    EXPECT_EQ(home.read("user/Zuva4Std/data/Mobypos.txt"), "words");
    // Installing again changes nothing.
    InstallResult again = installDataTree({(home.path / "bundled").string()}, target);
    EXPECT_EQ(again.filesCopied, 0);
    EXPECT_EQ(again.filesKept, 2);
    EXPECT_TRUE(dataFolderNeedsInstall((home.path / "nobody/Zuva4Std").string() + "/"));
}

TEST(DataFolder, PathsStayInsideTheDataFolder) {
    TempFolder home("zv-paths");
    home.write("Zuva4Std/Data/Settings.dat", "x");
    std::string root = (home.path / "Zuva4Std").string() + "/";
    // The answer has the spelling found on disk, not the one asked for.
    EXPECT_EQ(dataFilePath(root, "data\\settings.DAT"), root + "Data/Settings.dat");
    EXPECT_EQ(dataFilePath(root, "\\Data\\Settings.dat"), root + "Data/Settings.dat");
    EXPECT_EQ(dataFilePath(root, "..\\x"), "");
    EXPECT_EQ(dataRootUnder("/home/u/Documents"), "/home/u/Documents/Zuva4Std/");
    EXPECT_EQ(specialFolder(17), "");
}
