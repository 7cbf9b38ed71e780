// Saves that break off part-way: every kind of whole-file save the program makes (one file, one file
// looked at before it replaces the old, files that belong together) is made to fail while it fills
// its temporary file, or its process is killed there. The old file must stay whole, the caller must
// hear of the failure, and nothing half-written may be left where the program would read it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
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

// What the user made of a file while the program ran: it stands in the file's place when the save
// comes, or comes while the save fills its temporary file. Each is kept as it is.
struct Protection {
    const char* name;
    std::function<void(const std::string& file)> make;
    const char* told;  // words of why the save may not replace it
    std::function<bool(const std::string& file)> kept;
};

std::string bytesOf(const std::string& file) {
    std::string text;
    zv::readWholeFile(file, text);
    return text;
}

mode_t modeOf(const std::string& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 ? info.st_mode : 0;
}

// The device a link in a file's place leads to. The superuser makes one of its own beside the file:
// a write through a link to the system's null device that were not refused would replace it for
// every program of the machine (a normal user may not write in /dev, so the null device serves).
std::string linkedDevice(const std::string& file) {
    if (::geteuid() != 0) return "/dev/null";
    const std::string device = file + ".device";
    struct stat info {};
    if (::lstat(device.c_str(), &info) != 0) ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3));
    return device;
}

std::vector<Protection> protections() {
    namespace fs = std::filesystem;
    auto inPlace = [](const std::string& file) { fs::remove_all(file); };
    std::vector<Protection> kinds{
        {"read-only", [](const std::string& file) { ::chmod(file.c_str(), 0444); }, "Is read-only",
         [](const std::string& file) { return (modeOf(file) & 07777) == 0444 && bytesOf(file) == kOld; }},
        {"unreadable", [](const std::string& file) { ::chmod(file.c_str(), 0); }, "Cannot be read",
         [](const std::string& file) {
             const bool none = (modeOf(file) & 07777) == 0;
             ::chmod(file.c_str(), 0644);  // to read it back, also without the superuser's right
             return none && bytesOf(file) == kOld;
         }},
        {"a named pipe", [inPlace](const std::string& file) { inPlace(file), ::mkfifo(file.c_str(), 0644); },
         "Is a named pipe", [](const std::string& file) { return S_ISFIFO(modeOf(file)); }},
        {"a folder",
         [inPlace](const std::string& file) {
             inPlace(file);
             fs::create_directories(file);
             std::ofstream(file + "/inside.txt") << "kept";
         },
         "Is a directory", [](const std::string& file) { return bytesOf(file + "/inside.txt") == "kept"; }},
        {"a link to a device",
         [inPlace](const std::string& file) { inPlace(file), fs::create_symlink(linkedDevice(file), file); },
         "Is a device",
         [](const std::string& file) { return fs::read_symlink(file) == linkedDevice(file) && fs::is_character_file(file); }},
        {"a link to nothing",
         [inPlace](const std::string& file) { inPlace(file), fs::create_symlink(file + ".gone", file); },
         "which is not there",
         [](const std::string& file) { return fs::is_symlink(file) && !fs::exists(file + ".gone"); }},
        {"a link round in a circle",
         [inPlace](const std::string& file) { inPlace(file), fs::create_symlink(fs::path(file).filename(), file); },
         "round in a circle", [](const std::string& file) { return fs::read_symlink(file) == fs::path(file).filename(); }},
        {"a link to a read-only file",
         [inPlace](const std::string& file) {
             fs::rename(file, file + ".real");
             ::chmod((file + ".real").c_str(), 0444);
             fs::create_symlink(file + ".real", file);
         },
         "Is read-only",
         [](const std::string& file) { return fs::is_symlink(file) && bytesOf(file + ".real") == kOld; }},
    };
    // The device itself where this user may make one (the superuser; a normal user may not).
    if (::geteuid() == 0)
        kinds.push_back({"a device",
                         [inPlace](const std::string& file) { inPlace(file), ::mknod(file.c_str(), S_IFCHR | 0666, makedev(1, 3)); },
                         "Is a device", [](const std::string& file) { return S_ISCHR(modeOf(file)); }});
    return kinds;
}

// Every kind of save meets what the user made of its file, before the save or while it writes:
// it says it failed, the thing in the file's place is as the user left it, no temporary file is
// left, and why is known for the message. A plain file the user can write again is saved once more.
TEST_F(SaveFaults, WhatTheUserMadeOfAFileWhileTheProgramRanIsKeptByEverySave) {
    for (const SaveKind& kind : saveKinds()) {
        for (const Protection& protection : protections()) {
            for (const bool whileWriting : {false, true}) {
                SCOPED_TRACE(std::string(kind.name) + ", " + protection.name + (whileWriting ? ", while writing" : ", before"));
                const std::string file = path("Settings.dat");
                makeFile("Settings.dat", kOld);
                if (!whileWriting) protection.make(file);
                bool made = !whileWriting;
                zv::setAtomicWriteFaultForTests([&](std::size_t, std::size_t left) {
                    if (!made) protection.make(file), made = true;
                    return left;
                });
                EXPECT_FALSE(kind.save(file, path("Other.dat"), "Name=New\r\n"));
                zv::setAtomicWriteFaultForTests({});
                EXPECT_TRUE(made);
                EXPECT_NE(zv::fileWriteProblem(file).find(protection.told), std::string::npos) << zv::fileWriteProblem(file);
                EXPECT_NE(zv::lastWriteErrorOf(file), 0);
                EXPECT_TRUE(protection.kept(file));
                for (const std::string& name : namesIn(""))
                    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " left behind";
                std::filesystem::remove_all(file);
                std::filesystem::remove_all(file + ".real");
                std::filesystem::remove_all(file + ".gone");
                std::filesystem::remove_all(file + ".device");
                std::filesystem::remove(path("Other.dat"));
            }
        }
    }
    // Nothing there, or a plain file that can be written: saved.
    for (const SaveKind& kind : saveKinds()) {
        EXPECT_EQ(zv::fileWriteProblem(path("Settings.dat")), "");
        EXPECT_TRUE(kind.save(path("Settings.dat"), path("Other.dat"), "Name=New\r\n")) << kind.name;
        EXPECT_EQ(zv::fileWriteProblem(path("Settings.dat")), "");
        EXPECT_TRUE(kind.save(path("Settings.dat"), path("Other.dat"), "Name=Newer\r\n")) << kind.name;
        EXPECT_EQ(contentOf("Settings.dat"), "Name=Newer\r\n");
        std::filesystem::remove(path("Settings.dat"));
    }
}

}  // namespace
