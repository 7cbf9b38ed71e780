// Saves that break off part-way: every kind of whole-file save the program makes (one file, one file
// looked at before it replaces the old, files that belong together) is made to fail while it fills
// its temporary file, or its process is killed there. The old file must stay whole, the caller must
// hear of the failure, and nothing half-written may be left where the program would read it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "zv/files.h"

namespace {

const std::string kOld = "Name=Old\r\nPath=C:\\Data\\x.txt\r\n\xE9t\xE9\r\n";

std::string newContent() {
    std::string text;
    while (text.size() < (1u << 20)) text += "Line=\xE0 new value\r\n";
    return text;
}

struct SaveKind {
    const char* name;
    // Saves data over path (and over a second file where the kind saves files together); whether
    // the save at path says it succeeded.
    std::function<bool(const std::string& path, const std::string& other, const std::string& data)> save;
};

const std::vector<SaveKind>& saveKinds() {
    static const std::vector<SaveKind> kinds{
        {"one file", [](const std::string& path, const std::string&,
                        const std::string& data) { return zv::writeFileAtomic(path, data); }},
        {"one file looked at first",
         [](const std::string& path, const std::string&, const std::string& data) {
             std::string refusal;
             return zv::writeFileAtomicChecked(
                 path, data, [](const std::string&) { return std::string(); }, refusal);
         }},
        {"files together",
         [](const std::string& path, const std::string& other, const std::string& data) {
             return static_cast<bool>(zv::writeFilesAtomic({{other, "Other=1\r\n"}, {path, data}})[1]);
         }},
    };
    return kinds;
}

// Where a save breaks off: the bytes it may write before its next write fails.
struct BreakOff {
    const char* name;
    std::size_t bytes;
};

class SaveFaults : public zvtest::TempDirTest {
protected:
    void TearDown() override {
        zv::setAtomicWriteFaultForTests({});
        TempDirTest::TearDown();
    }
    std::string contentOf(const std::string& relative) const {
        std::string text;
        EXPECT_TRUE(zv::readWholeFile(path(relative), text)) << relative;
        return text;
    }
};

TEST_F(SaveFaults, AWriteThatFailsPartWayLeavesTheOldFileWholeAndSaysSo) {
    const std::string data = newContent();
    const BreakOff breaks[] = {{"at once", 0}, {"half-way", data.size() / 2}, {"one byte short", data.size() - 1}};
    for (const SaveKind& kind : saveKinds()) {
        for (const BreakOff& at : breaks) {
            SCOPED_TRACE(std::string(kind.name) + ", " + at.name);
            makeFile("Settings.dat", kOld);
            // Written in steps of 4 KB, as a disk fills, until the break.
            zv::setAtomicWriteFaultForTests([&at](std::size_t written, std::size_t left) -> std::size_t {
                if (written >= at.bytes) return 0;
                return std::min({left, at.bytes - written, std::size_t{4096}});
            });
            EXPECT_FALSE(kind.save(path("Settings.dat"), path("Other.dat"), data));
            zv::setAtomicWriteFaultForTests({});
            EXPECT_EQ(contentOf("Settings.dat"), kOld);
            std::set<std::string> left = namesIn("");
            left.erase("Other.dat");  // the files saved together may each be replaced on their own
            EXPECT_EQ(left, std::set<std::string>{"Settings.dat"});
        }
    }
}

// Why a save failed is kept for its file, to be told with the file's name, until the file is written.
TEST_F(SaveFaults, WhyASaveFailedIsKeptForItsFileUntilItIsWritten) {
    for (const SaveKind& kind : saveKinds()) {
        SCOPED_TRACE(kind.name);
        makeFile("Settings.dat", kOld);
        zv::setAtomicWriteFaultForTests([](std::size_t, std::size_t) -> std::size_t { return 0; });
        EXPECT_FALSE(kind.save(path("Settings.dat"), path("Other.dat"), "Name=New\r\n"));
        zv::setAtomicWriteFaultForTests({});
        EXPECT_EQ(zv::lastWriteErrorOf(path("Settings.dat")), ENOSPC);
        // Files written together each keep their own reason.
        EXPECT_EQ(zv::lastWriteErrorOf(path("Other.dat")), kind.name == std::string("files together") ? ENOSPC : 0);
        EXPECT_EQ(zv::lastWriteErrorOf(path("Never.dat")), 0);

        std::filesystem::create_directories(path("Folder.dat"));  // a folder where the file would go
        EXPECT_FALSE(kind.save(path("Folder.dat"), path("Other.dat"), "Name=New\r\n"));
        EXPECT_EQ(zv::lastWriteErrorOf(path("Folder.dat")), EISDIR);

        EXPECT_TRUE(kind.save(path("Settings.dat"), path("Other.dat"), "Name=New\r\n"));
        EXPECT_EQ(zv::lastWriteErrorOf(path("Settings.dat")), 0);
        std::filesystem::remove_all(path("Folder.dat"));
    }
}

TEST_F(SaveFaults, WithoutAFaultEveryKindReplacesTheFile) {
    const std::string data = newContent();
    for (const SaveKind& kind : saveKinds()) {
        makeFile("Settings.dat", kOld);
        EXPECT_TRUE(kind.save(path("Settings.dat"), path("Other.dat"), data)) << kind.name;
        EXPECT_EQ(contentOf("Settings.dat"), data) << kind.name;
    }
}

// The process is killed while the temporary file is half full: the old file is whole, and what the
// killed save left behind is cleared as unfinished.
TEST_F(SaveFaults, AProcessKilledMidSaveLeavesTheOldFileWhole) {
    const std::string data = newContent();
    for (const SaveKind& kind : saveKinds()) {
        SCOPED_TRACE(kind.name);
        makeFile("Settings.dat", kOld);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            zv::setAtomicWriteFaultForTests([&data](std::size_t written, std::size_t left) -> std::size_t {
                if (written >= data.size() / 2) ::raise(SIGKILL);
                return std::min(left, data.size() / 2);
            });
            kind.save(path("Settings.dat"), path("Other.dat"), data);
            ::_exit(0);  // not reached: the save is killed
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save ran to its end";
        EXPECT_EQ(contentOf("Settings.dat"), kOld);
        zv::removeUnfinishedWrites(root_);
        std::set<std::string> left = namesIn("");
        left.erase("Other.dat");
        EXPECT_EQ(left, std::set<std::string>{"Settings.dat"});
    }
}

}  // namespace
