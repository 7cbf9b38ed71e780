// A first start whose installation of the data folder is cut short (closed, killed, a crash, a power
// cut) at any point: the next start finishes it, and never replaces a file the user has.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/datafolder.h"
#include "zv/files.h"

namespace fs = std::filesystem;

namespace {

// Thrown from the progress hook: the installation ends there, as a kill would end it.
struct CutHere {};

class InstallCutShort : public ::testing::Test {
protected:
    fs::path home = fs::temp_directory_path() / ("zv-install-cut-" + std::to_string(::getpid()));
    fs::path bundled = home / "bundled";
    fs::path generated = home / "generated";
    fs::path root = home / "Documents" / "Zuva4Std";
    // Every file the two trees bring, data-relative with "/", and its bytes.
    std::map<std::string, std::string> bundledFiles = {
        {"Data/Settings.dat", "RunNum=1\r\nIntro=True\r\n"},
        {"Data/Intro.dat", "intro"},
        {"Data/TrivialWords.dat", "a\r\nthe\r\n"},
        {"Docs/Docs.html", "<p>help</p>"},
        {"Personalities/Zuva.mem", "memory"},
        {"Personalities/Zuva.dt2", "related"},
        {"Scenes/Zuva-Universe.scn", "BG=Zuva\\Room.jpg;\r\n"},
        {"Scenes/Zuva/Room.jpg", "room picture"},
        {"Scenes/Zuva/Mouth1.bmp", "mouth picture"},
        {"Skins/Zuva.skn", "Skin=Zuva\r\n"},
    };
    std::map<std::string, std::string> generatedFiles = {
        {"Data/Mobypos.txt", "words"},
        {"Skins/Zuva.bmp", "skin picture"},
        {"Skins/Blue.skn", "Skin=Blue\r\n"},
    };

    void SetUp() override {
        fs::remove_all(home);
        for (const auto& [file, bytes] : bundledFiles) write(bundled / file, bytes);
        for (const auto& [file, bytes] : generatedFiles) write(generated / file, bytes);
    }
    void TearDown() override { fs::remove_all(home); }

    std::vector<std::string> trees() const { return {bundled.string(), generated.string()}; }
    std::string target() const { return root.string() + "/"; }
    int fileCount() const { return static_cast<int>(bundledFiles.size() + generatedFiles.size()); }

    static void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A start's installation that is stopped once `copies` files are in; the files it copied, in
    // order.
    std::vector<std::string> startCutAfter(int copies) {
        std::vector<std::string> copied;
        try {
            zv::installWhereUnfinished(trees(), target(), zv::kDataFolderMarks, [&](const std::string& file) {
                copied.push_back(file);
                if (static_cast<int>(copied.size()) == copies) throw CutHere{};
            });
        } catch (const CutHere&) {
        }
        return copied;
    }

    // Every file of both trees is in the data folder, with the trees' bytes unless `own` says
    // the user's file stands there instead.
    void expectWholeInstall(const std::map<std::string, std::string>& own, const std::string& when) {
        for (const auto* files : {&bundledFiles, &generatedFiles}) {
            for (const auto& [file, bytes] : *files) {
                const auto mine = own.find(file);
                EXPECT_EQ(read(root / file), mine == own.end() ? bytes : mine->second) << file << ", " << when;
            }
        }
        EXPECT_FALSE(zv::dataFolderNeedsInstall(target())) << when;
    }
};

TEST_F(InstallCutShort, TheNextStartFinishesItWhereverItWasCut) {
    for (int cut = 1; cut <= fileCount(); ++cut) {
        const std::string when = "cut after " + std::to_string(cut) + " files";
        fs::remove_all(root);
        const std::vector<std::string> copied = startCutAfter(cut);
        ASSERT_EQ(static_cast<int>(copied.size()), cut) << when;
        // The settings file goes last: until it is in, the folder counts as not installed.
        EXPECT_EQ(zv::dataFolderNeedsInstall(target()), cut < fileCount()) << when;

        // Between the two starts the user changes a file the first one copied and adds one.
        const std::string changed = fs::relative(copied.front(), root).generic_string();
        write(copied.front(), "the user's own");
        write(root / "Personalities" / "Mine.mem", "my memory");

        const zv::InstallResult next = zv::installWhereUnfinished(trees(), target(), zv::kDataFolderMarks);
        EXPECT_TRUE(next.whole()) << when;
        expectWholeInstall({{changed, "the user's own"}}, when);
        EXPECT_EQ(read(root / "Personalities" / "Mine.mem"), "my memory") << when;
    }
}

TEST_F(InstallCutShort, AFileThatCouldNotBeCopiedLeavesTheMarkOutUntilAStartCopiesIt) {
    // A bundled file that cannot be read this time: a link to nothing.
    fs::remove(bundled / "Personalities/Zuva.dt2");
    fs::create_symlink(home / "nowhere", bundled / "Personalities/Zuva.dt2");
    zv::InstallResult first = zv::installWhereUnfinished(trees(), target(), zv::kDataFolderMarks);
    ASSERT_EQ(first.failures.size(), 1u);
    EXPECT_FALSE(fs::exists(root / "Data/Settings.dat"));
    EXPECT_TRUE(zv::dataFolderNeedsInstall(target()));

    fs::remove(bundled / "Personalities/Zuva.dt2");
    write(bundled / "Personalities/Zuva.dt2", "related");
    zv::InstallResult next = zv::installWhereUnfinished(trees(), target(), zv::kDataFolderMarks);
    EXPECT_TRUE(next.whole());
    EXPECT_EQ(next.filesCopied, 2);  // the file that failed, then the settings file
    expectWholeInstall({}, "after the second start");
}

TEST_F(InstallCutShort, AWholeInstallIsLeftAsTheUserKeepsIt) {
    zv::installWhereUnfinished(trees(), target(), zv::kDataFolderMarks);
    // The user edits the settings and deletes a scene they do not want.
    write(root / "Data/Settings.dat", "RunNum=9\r\nIntro=False\r\n");
    fs::remove(root / "Scenes/Zuva-Universe.scn");

    zv::InstallResult next = zv::installWhereUnfinished(trees(), target(), zv::kDataFolderMarks);
    EXPECT_EQ(next.filesCopied + next.filesKept, 0);
    EXPECT_EQ(read(root / "Data/Settings.dat"), "RunNum=9\r\nIntro=False\r\n");
    EXPECT_FALSE(fs::exists(root / "Scenes/Zuva-Universe.scn"));
}

TEST_F(InstallCutShort, AUsersSettingsFileInOtherLettersIsTheMarkAndStaysTheirs) {
    write(root / "data/settings.DAT", "my settings");
    zv::InstallResult r = zv::installDataTree(trees(), target(), zv::kDataFolderMarks);
    EXPECT_TRUE(r.whole());
    EXPECT_EQ(read(root / "data/settings.DAT"), "my settings");
    EXPECT_FALSE(fs::exists(root / "Data"));
    EXPECT_EQ(read(root / "data/Intro.dat"), "intro");
}

}  // namespace

// A disk that fills during the installation: the files that did not fit are named with the
// system's reason, the mark stays out (the next start tries again), and the message for the user
// names the folder, the reason and what is missing.
TEST_F(InstallCutShort, AFullDiskIsNamedWithTheFolderAndTheReason) {
    int filesWritten = 0;
    zv::setAtomicWriteFaultForTests([&filesWritten](std::size_t written, std::size_t left) -> std::size_t {
        if (written == 0 && ++filesWritten > 3) return 0;  // the fourth file finds the disk full
        return left;
    });
    const zv::InstallResult first = zv::installWhereUnfinished(trees(), target(), zv::kDataFolderMarks);
    zv::setAtomicWriteFaultForTests({});
    ASSERT_FALSE(first.whole());
    EXPECT_EQ(first.firstProblem, "No space left on device");
    EXPECT_EQ(first.filesCopied, 3);
    EXPECT_TRUE(zv::dataFolderNeedsInstall(target()));
    const std::string told = zv::installFailureMessage(first, target());
    EXPECT_EQ(told.rfind("The program's data could not be installed in your folder " + root.string() +
                             ": No space left on device. " + std::to_string(first.failures.size()) + " files are missing there, among them " +
                             first.failures.front() + ".",
                         0),
              0u)
        << told;
    EXPECT_EQ(zv::installFailureMessage(zv::InstallResult{}, target()), "");

    // With room again, the next start installs the rest.
    const zv::InstallResult next = zv::installWhereUnfinished(trees(), target(), zv::kDataFolderMarks);
    EXPECT_TRUE(next.whole());
    expectWholeInstall({}, "after room was made");
}
