#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "ends_within.h"
#include "temp_dir.h"
#include "zv/files.h"

// Every call of umask in this program, its own and the library's, is counted on its way to the
// system.
namespace {
std::atomic<int> umaskCalls{0};
}  // namespace
extern "C" mode_t umask(mode_t mask) noexcept {
    ++umaskCalls;
    return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

namespace {

class Files : public zvtest::TempDirTest {};

TEST_F(Files, ReadGivesTheBytesExactly) {
    const std::string bytes("a\0b\r\n\xFF\x80\r\n\r\n", 10);
    makeFile("raw.dat", bytes);
    std::string read;
    ASSERT_TRUE(zv::readWholeFile(path("raw.dat"), read));
    EXPECT_EQ(read, bytes);

    makeFile("empty.dat", "");
    read = "stale";
    ASSERT_TRUE(zv::readWholeFile(path("empty.dat"), read));
    EXPECT_EQ(read, "");
}

TEST_F(Files, TextReadDropsNulBytesAndKeepsEverythingElse) {
    // A NUL, control bytes, a lone CR and no final line end: only the NULs go.
    const std::string bytes("one\0two\r\n\x01\x1F\rthree\0\0\xFF", 20);
    makeFile("text.dat", bytes);
    std::string read;
    ASSERT_TRUE(zv::readTextFile(path("text.dat"), read));
    EXPECT_EQ(read, std::string("onetwo\r\n\x01\x1F\rthree\xFF"));
    read.clear();
    EXPECT_EQ(zv::readTextFileChecked(path("text.dat"), read), zv::FileRead::Done);
    EXPECT_EQ(read, std::string("onetwo\r\n\x01\x1F\rthree\xFF"));
    EXPECT_EQ(zv::readTextFileChecked(path("missing.dat"), read), zv::FileRead::Missing);
    EXPECT_EQ(read, "");
}

// What stands in a file's place and is no plain file is refused at once, never opened in a way
// that waits (a named pipe would hold the reader until a writer comes, a device may never end),
// never taken as missing (a caller would write over it), and named in plain words.
TEST_F(Files, WhatIsNoPlainFileIsRefusedAtOnceAndNamed) {
    namespace fs = std::filesystem;
    fs::create_directories(path("Data"));
    ASSERT_EQ(::mkfifo(path("Data/pipe.dat").c_str(), 0600), 0);
    fs::create_directories(path("Data/folder.dat"));
    fs::create_symlink(path("Gone/file.dat"), path("Data/dangling.dat"));
    fs::create_symlink("circle.dat", path("Data/circle.dat"));
    fs::create_symlink("/dev/zero", path("Data/device.dat"));
    fs::create_symlink("pipe.dat", path("Data/to-pipe.dat"));
    const struct {
        const char* name;
        std::string problem;
    } cases[] = {
        {"Data/pipe.dat", "Is a named pipe, not a file"},
        {"Data/to-pipe.dat", "Is a named pipe, not a file"},
        {"Data/folder.dat", "Is a directory"},
        {"Data/dangling.dat", "Is a link to " + path("Gone/file.dat") + ", which is not there"},
        {"Data/circle.dat", "Is a link that leads round in a circle"},
        {"Data/device.dat", "Is a device, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zvtest::MustEndWithin watch(std::chrono::seconds(60), std::string("reading ") + c.name);
        std::string read = "stale";
        EXPECT_FALSE(zv::readWholeFile(path(c.name), read));
        EXPECT_EQ(read, "");
        read = "stale";
        EXPECT_EQ(zv::readTextFileChecked(path(c.name), read), zv::FileRead::Unreadable);
        EXPECT_EQ(read, "");
        EXPECT_EQ(zv::fileReadProblem(path(c.name)), c.problem);
    }
    EXPECT_TRUE(fs::is_fifo(path("Data/pipe.dat")));  // kept as it was
}

// A file of zero bytes alone (what a crash leaves of a file being written) holds no text: it is not
// an empty text a save may write over, and it is named so.
TEST_F(Files, AFileOfZeroBytesAloneIsNoText) {
    makeFile("Data/zeros.dat", std::string(200000, '\0'));
    makeFile("Data/some.dat", std::string("a\0b", 3));
    // Zeros past the first read's worth, then text: a file with text, wherever it starts.
    makeFile("Data/late.dat", std::string(150000, '\0') + "text");
    std::string read = "stale";
    EXPECT_EQ(zv::readTextFileChecked(path("Data/zeros.dat"), read), zv::FileRead::Unreadable);
    EXPECT_EQ(read, "");
    EXPECT_EQ(zv::fileReadProblem(path("Data/zeros.dat")), "Holds only zero bytes");
    EXPECT_TRUE(zv::readWholeFile(path("Data/zeros.dat"), read));  // the bytes themselves can be read
    EXPECT_EQ(read.size(), 200000u);
    EXPECT_EQ(zv::fileReadProblem(path("Data/late.dat")), "");
    EXPECT_EQ(zv::readTextFileChecked(path("Data/some.dat"), read), zv::FileRead::Done);
    EXPECT_EQ(read, "ab");
    EXPECT_EQ(zv::fileReadProblem(path("Data/some.dat")), "");
}

// The bytes this process has read so far, as the system counts them.
std::uint64_t bytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

// Checking a file must not cost reading it: the start checks every installed part (tens of
// megabytes), and a part in use shows a byte that is not zero at its start.
TEST_F(Files, CheckingAFileReadsOnlyAsFarAsItsFirstByteThatIsNotZero) {
    makeFile("Data/big.dat", "text" + std::string(8 << 20, 'x'));
    const std::uint64_t before = bytesReadByThisProcess();
    EXPECT_EQ(zv::fileReadProblem(path("Data/big.dat")), "");
    const std::uint64_t read = bytesReadByThisProcess() - before;
    EXPECT_GT(read, 0u);
    EXPECT_LT(read, 1u << 20) << "bytes read to check an 8 MB file";
}

// A stored text that holds nothing its file should hold is damage, named in plain words: emptied
// (unless the program keeps the file empty itself), random bytes, a last line cut off.
TEST_F(Files, AStoredTextThatIsNoTextOfItsFileIsToldWhy) {
    std::string junk(3000, '\0');
    unsigned state = 94;
    for (char& c : junk) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    const zv::StoredTextRules plain{}, mayBeEmpty{true, false, {}}, ended{false, true, {}}, endLine{false, false, "$END"};
    struct Case {
        const char* name;
        std::string bytes;
        zv::StoredTextRules rules;
        const char* why;  // "" when the text is taken
    } cases[] = {
        {"empty", "", plain, "Is empty"},
        {"empty, as the program keeps it", "", mayBeEmpty, ""},
        {"random bytes", junk, mayBeEmpty, "Holds bytes that are no text"},
        {"stray control bytes in a line", "Hi\x1b\x01 there\x7f\r\nFine.\r\n", ended, ""},
        // Nine in a short list of three records, fewer than one byte in 12.
        {"stray control bytes in three short lines",
         "Profile=Mid\x01s\x1f\x7f" "dle:05,\r\nProfile=Calm:00,00,00,00,00,00,00,00,00,00,07,00,00,sea\x01s\x1f\x7fw,,,,,,,,,,1,0,0,0,0,0,0,0,0,0,0,0,0,\r\n"
         "Profile=Last:03,\x01s\x1f\x7ftail,\r\n",
         mayBeEmpty, ""},
        {"a line of control bytes", "Hi\r\n\x01\x02\x03\x04\x05\x06\x07\x08\r\n", plain, "Holds bytes that are no text"},
        {"tabs, line ends and accents", "caf\xe9\tna\xefve\r\n\r\n", ended, ""},
        {"the last line without its end", "Key=1\r\nOther=2", ended, "Ends in the middle of a line"},
        {"a text read as it stands", "Key=1\r\nOther=2", plain, ""},
        {"the last line ended by a lone line feed", "Key=1\n", ended, ""},
        // A memory cut short loses its end line and the end of its last line; a hand-made one may
        // lack one of them.
        {"cut short before the end line", "A.\r\n\r\nBli", endLine, "Ends in the middle of a line"},
        {"without the end line, its last line ended", "A.\r\n\r\nBliss.\r\n", endLine, ""},
        {"the end line without its line end", "A.\r\n\r\n$END", endLine, ""},
    };
    for (const Case& c : cases) {
        const std::string why = zv::storedTextProblem(c.bytes, c.rules);
        if (std::string(c.why).empty()) {
            EXPECT_EQ(why, "") << c.name;
        } else {
            EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.name << ": " << why;
        }
        makeFile("Data/file.dat", c.bytes);
        std::string read = "stale", told;
        const zv::FileRead outcome = zv::readStoredTextFile(path("Data/file.dat"), read, c.rules, &told);
        EXPECT_EQ(outcome, why.empty() ? zv::FileRead::Done : zv::FileRead::Unreadable) << c.name;
        EXPECT_EQ(told, why) << c.name;
        if (!why.empty()) {
            EXPECT_EQ(read, "") << c.name;
        }
    }
    // What cannot be read at all says the file's own problem.
    std::filesystem::create_directories(path("Data/folder.dat"));
    std::string read, told;
    EXPECT_EQ(zv::readStoredTextFile(path("Data/folder.dat"), read, plain, &told), zv::FileRead::Unreadable);
    EXPECT_EQ(told, "Is a directory");
    EXPECT_EQ(zv::readStoredTextFile(path("Data/none.dat"), read, plain, &told), zv::FileRead::Missing);
}

TEST_F(Files, ReadFailsOnMissingFilesAndFolders) {
    std::string read = "stale";
    EXPECT_FALSE(zv::readWholeFile(path("missing.dat"), read));
    EXPECT_EQ(read, "");
    read = "stale";
    EXPECT_FALSE(zv::readWholeFile(root_, read));
    EXPECT_EQ(read, "");
}

// Only a name that is surely free reads as missing: anything else there (a folder, a link that
// loops) is a file that could not be read, and a caller must not write over it.
TEST_F(Files, CheckedReadTellsAMissingFileFromAnUnreadableOne) {
    makeFile("Data/memory.mem", "words\r\n");
    makeFile("Data/empty.mem", "");
    std::filesystem::create_directories(path("Data/folder.mem"));
    std::filesystem::create_symlink("loop.mem", path("Data/loop.mem"));
    struct Case {
        const char* name;
        zv::FileRead outcome;
        const char* text;
    } cases[] = {{"Data/memory.mem", zv::FileRead::Done, "words\r\n"},
                 {"Data/empty.mem", zv::FileRead::Done, ""},
                 {"Data/none.mem", zv::FileRead::Missing, ""},
                 {"NoFolder/none.mem", zv::FileRead::Missing, ""},
                 {"Data/folder.mem", zv::FileRead::Unreadable, ""},
                 {"Data/loop.mem", zv::FileRead::Unreadable, ""}};
    for (const Case& c : cases) {
        std::string read = "stale";
        EXPECT_EQ(zv::readWholeFileChecked(path(c.name), read), c.outcome) << c.name;
        EXPECT_EQ(read, c.text) << c.name;
    }
}

TEST_F(Files, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    makeFile("Settings.dat", "old contents that are longer\r\n");
    const std::string bytes("new\0\r\n", 6);
    ASSERT_TRUE(zv::writeFileAtomic(path("Settings.dat"), bytes));
    std::string read;
    ASSERT_TRUE(zv::readWholeFile(path("Settings.dat"), read));
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(namesIn(""), std::set<std::string>{"Settings.dat"});

    ASSERT_TRUE(zv::writeFileAtomic(path("Fresh.dat"), "x"));
    EXPECT_EQ(namesIn(""), (std::set<std::string>{"Fresh.dat", "Settings.dat"}));
}

// A download is checked in its temporary file: only what the check accepts replaces the old file.
TEST_F(Files, CheckedAtomicWriteRenamesOnlyWhatTheCheckAccepts) {
    makeFile("Relations.dat", "old");
    std::string seen;
    std::string refusal = "stale";
    const auto refuse = [&](const std::string& temporary) {
        EXPECT_TRUE(zv::readWholeFile(temporary, seen));
        return std::string("not a relation file");
    };
    EXPECT_FALSE(zv::writeFileAtomicChecked(path("Relations.dat"), "<html>", refuse, refusal));
    EXPECT_EQ(seen, "<html>");
    EXPECT_EQ(refusal, "not a relation file");
    std::string read;
    ASSERT_TRUE(zv::readWholeFile(path("Relations.dat"), read));
    EXPECT_EQ(read, "old");
    EXPECT_EQ(namesIn(""), std::set<std::string>{"Relations.dat"});

    const auto accept = [](const std::string&) { return std::string(); };
    EXPECT_TRUE(zv::writeFileAtomicChecked(path("Relations.dat"), "new", accept, refusal));
    EXPECT_EQ(refusal, "");
    ASSERT_TRUE(zv::readWholeFile(path("Relations.dat"), read));
    EXPECT_EQ(read, "new");
}

TEST_F(Files, AtomicWriteThroughALinkReplacesWhatItLeadsToAndKeepsTheLink) {
    namespace fs = std::filesystem;
    fs::create_directories(path("real"));
    makeFile("real/Settings.dat", "old");
    // A relative link, then a link to that link.
    fs::create_symlink("real/Settings.dat", path("Settings.dat"));
    fs::create_symlink(path("Settings.dat"), path("Again.dat"));
    ASSERT_TRUE(zv::writeFileAtomic(path("Again.dat"), "new"));
    EXPECT_TRUE(fs::is_symlink(path("Settings.dat")));
    EXPECT_TRUE(fs::is_symlink(path("Again.dat")));
    std::string read;
    ASSERT_TRUE(zv::readWholeFile(path("real/Settings.dat"), read));
    EXPECT_EQ(read, "new");
    EXPECT_EQ(namesIn("real"), std::set<std::string>{"Settings.dat"});
}

TEST_F(Files, AFolderWriteProblemIsToldInTheSystemsWords) {
    EXPECT_EQ(zv::folderWriteProblem(path("")), "");
    EXPECT_TRUE(namesIn("").empty()) << "the probe leaves nothing behind";
    EXPECT_EQ(zv::folderWriteProblem(path("missing")), "No such file or directory");
    makeFile("plain", "x");
    EXPECT_EQ(zv::folderWriteProblem(path("plain")), "Not a directory");
}

TEST_F(Files, ANameFitsWhenItsTemporaryFileFitsTooAndThenIsWritten) {
    // The longest name that fits is written; one byte more cannot even get its temporary file.
    const std::string longest(244, 'a');
    EXPECT_TRUE(zv::fileNameFitsAtomicWrite(longest));
    EXPECT_TRUE(zv::writeFileAtomic(path(longest), "kept"));
    EXPECT_FALSE(zv::fileNameFitsAtomicWrite(longest + "a"));
    EXPECT_FALSE(zv::writeFileAtomic(path(longest + "a"), "lost"));
    EXPECT_FALSE(zv::fileNameFitsAtomicWrite(""));
    EXPECT_FALSE(zv::fileNameFitsAtomicWrite(std::string(255, 'b')));
}

TEST_F(Files, UnfinishedWritesAreRemovedAndNothingElse) {
    namespace fs = std::filesystem;
    fs::create_directories(path("Data/Deep"));
    makeFile("Data/.Settings.dat.tmpA1b2C3", "half");
    makeFile("Data/Deep/.Zuva.mem.tmpzzzzzz", "half");
    makeFile("Data/Settings.dat", "kept");
    makeFile("Data/.hidden", "kept");
    makeFile("Data/notes.tmpA1b2C3", "kept: not hidden");
    makeFile("Data/.tmpA1b2C3", "kept: no name before");
    zv::removeUnfinishedWrites(path("Data"));
    EXPECT_EQ(namesIn("Data"), (std::set<std::string>{"Deep", "Settings.dat", ".hidden", "notes.tmpA1b2C3", ".tmpA1b2C3"}));
    EXPECT_TRUE(namesIn("Data/Deep").empty());
}

// A save killed between writing and renaming leaves its temporary file; the next write of the same
// file removes it, but neither another file's nor one a write may still be filling (touched within
// the last minute).
TEST_F(Files, AWriteRemovesWhatAKilledWriteOfTheSameFileLeft) {
    namespace fs = std::filesystem;
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {".Zuva.mem.tmpA1b2C3", ".Zuva.mem.tmpzzzzzz", ".Zuva.dt2.tmpA1b2C3", ".Zuva.mem.tmpTooLong1",
                             "Zuva.mem.tmpA1b2C3"}) {
        makeFile(std::string("Data/") + name, "half");
        fs::last_write_time(path(std::string("Data/") + name), hourAgo);
    }
    makeFile("Data/.Zuva.mem.tmpFresh1", "a write still going on");
    ASSERT_TRUE(zv::writeFileAtomic(path("Data/Zuva.mem"), "whole"));
    EXPECT_EQ(namesIn("Data"), (std::set<std::string>{"Zuva.mem", ".Zuva.dt2.tmpA1b2C3", ".Zuva.mem.tmpTooLong1",
                                                      "Zuva.mem.tmpA1b2C3", ".Zuva.mem.tmpFresh1"}));
    // Through a link: what the write beside the file it leads to left.
    fs::create_directories(path("Elsewhere"));
    makeFile("Elsewhere/.Real.mem.tmpQwErTy", "half");
    fs::last_write_time(path("Elsewhere/.Real.mem.tmpQwErTy"), hourAgo);
    fs::create_symlink(path("Elsewhere/Real.mem"), path("Data/Linked.mem"));
    zv::removeUnfinishedWritesOf(path("Data/Linked.mem"));
    EXPECT_TRUE(namesIn("Elsewhere").empty());
}

TEST_F(Files, AtomicWriteKeepsTheFilesPermissions) {
    makeFile("Profile.dat", "old");
    ASSERT_EQ(::chmod(path("Profile.dat").c_str(), 0640), 0);
    ASSERT_TRUE(zv::writeFileAtomic(path("Profile.dat"), "new"));
    struct stat info {};
    ASSERT_EQ(::stat(path("Profile.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Saves run on several threads (word weights, the engine's downloads, the windows' saves), and
// the umask is the whole process's: a file made on another thread while a write had it changed
// would take the changed one. A write takes its mode from the umask without ever setting it.
TEST_F(Files, AWriteTakesTheUmaskWithoutChangingItForTheOtherThreads) {
    const int callsBefore = umaskCalls;
    const mode_t savedMask = ::umask(027);
    ASSERT_EQ(umaskCalls, callsBefore + 1) << "the count sees the program's calls";
    makeFile("Kept.dat", "old");
    ASSERT_EQ(::chmod(path("Kept.dat").c_str(), 0664), 0);
    const struct Case {
        const char* file;
        mode_t mode;
    } cases[] = {{"New.dat", 0640}, {"Kept.dat", 0664}};
    for (const Case& c : cases) EXPECT_TRUE(zv::writeFileAtomic(path(c.file), "new")) << c.file;
    const int callsOfTheWrites = umaskCalls - callsBefore - 1;
    ::umask(savedMask);
    EXPECT_EQ(callsOfTheWrites, 0);
    for (const Case& c : cases) {
        struct stat info {};
        ASSERT_EQ(::stat(path(c.file).c_str(), &info), 0) << c.file;
        EXPECT_EQ(info.st_mode & 07777, c.mode) << c.file;
    }
}

TEST_F(Files, FailedWriteKeepsTheOldFileAndRemovesTheTemporary) {
    makeFile("Settings.dat", "precious");
    // A file size limit makes the write itself fail, even for a privileged user.
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = zv::writeFileAtomic(path("Settings.dat"), std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    std::string read;
    ASSERT_TRUE(zv::readWholeFile(path("Settings.dat"), read));
    EXPECT_EQ(read, "precious");
    EXPECT_EQ(namesIn(""), std::set<std::string>{"Settings.dat"});
}

TEST_F(Files, FailedRenameRemovesTheTemporary) {
    makeFile("Taken/inside.txt", "keep");
    EXPECT_FALSE(zv::writeFileAtomic(path("Taken"), "data"));  // a non-empty folder is in the way
    EXPECT_EQ(namesIn(""), std::set<std::string>{"Taken"});
    EXPECT_TRUE(zv::fileExists(path("Taken/inside.txt")));
}

TEST_F(Files, WriteIntoAMissingFolderFails) {
    EXPECT_FALSE(zv::writeFileAtomic(path("NoSuchFolder/x.dat"), "data"));
    EXPECT_FALSE(std::filesystem::exists(path("NoSuchFolder")));
    EXPECT_FALSE(zv::writeFileAtomic("", "data"));
}

// Watches the folder: every temporary file of the set must be written and closed before the first
// rename, so a crash in between leaves all the old files.
TEST_F(Files, FilesWrittenTogetherAreAllWrittenBeforeAnyIsRenamed) {
    makeFile("a.mem", "old a");
    makeFile("b.dt2", "old b");
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, root_.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO), 0);
    const std::string big(1 << 20, 'x');
    const std::vector<bool> replaced =
        zv::writeFilesAtomic({{path("a.mem"), big}, {path("b.dt2"), "new b"}, {path("c.dt3"), ""},
                              {path("missing/d.txt"), "never"}});
    EXPECT_EQ(replaced, (std::vector<bool>{true, true, true, false}));
    std::vector<uint32_t> events;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            events.push_back(event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO));
            p += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    const std::vector<uint32_t> expected = {IN_CLOSE_WRITE, IN_CLOSE_WRITE, IN_CLOSE_WRITE,
                                            IN_MOVED_TO,    IN_MOVED_TO,    IN_MOVED_TO};
    EXPECT_EQ(events, expected);
    std::string read;
    ASSERT_TRUE(zv::readWholeFile(path("b.dt2"), read));
    EXPECT_EQ(read, "new b");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_), std::filesystem::directory_iterator()), 3);
}

// An install's many files: nothing is in place until the batch places them all, a file that could
// not be written is told with its reason, and a batch dropped unplaced leaves nothing behind.
TEST_F(Files, ABatchPutsItsFilesInPlaceTogetherAndLeavesNothingWhenDropped) {
    makeFile("kept.txt", "the user's");
    std::filesystem::create_directory(path("sub"));
    {
        zv::FileBatch batch;
        EXPECT_TRUE(batch.write(path("a.txt"), "alpha"));
        EXPECT_TRUE(batch.write(path("sub/b.txt"), std::string(1 << 20, 'b')));
        EXPECT_FALSE(batch.write(path("missing/c.txt"), "never"));
        EXPECT_EQ(zv::lastWriteErrorOf(path("missing/c.txt")), ENOENT);
        EXPECT_FALSE(std::filesystem::exists(path("a.txt")));  // written beside, not yet in place
        EXPECT_EQ(namesIn("").size(), 3u);                     // kept.txt, sub and a.txt's temporary
        EXPECT_TRUE(batch.place().empty());
        EXPECT_TRUE(batch.place().empty());  // placed once
    }
    std::string read;
    ASSERT_TRUE(zv::readWholeFile(path("a.txt"), read));
    EXPECT_EQ(read, "alpha");
    ASSERT_TRUE(zv::readWholeFile(path("sub/b.txt"), read));
    EXPECT_EQ(read.size(), 1u << 20);
    EXPECT_EQ(namesIn(""), (std::set<std::string>{"a.txt", "kept.txt", "sub"}));
    EXPECT_EQ(namesIn("sub"), std::set<std::string>{"b.txt"});

    {
        zv::FileBatch dropped;
        EXPECT_TRUE(dropped.write(path("d.txt"), "delta"));
    }
    EXPECT_EQ(namesIn(""), (std::set<std::string>{"a.txt", "kept.txt", "sub"}));
}

TEST_F(Files, ExistsOnlyForFiles) {
    makeFile("Data/a.txt", "");
    EXPECT_TRUE(zv::fileExists(path("Data/a.txt")));
    EXPECT_FALSE(zv::fileExists(path("Data")));
    EXPECT_FALSE(zv::fileExists(path("Data/b.txt")));
}

}  // namespace
