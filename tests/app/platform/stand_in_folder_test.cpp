// The copy of the data a run works on when the data folder cannot be made lives in the temporary
// folder and goes when the run ends; one left by a run that ended without its close (killed, a
// power cut) is removed by a later start, and a copy a running program works on is never touched.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/datafolder.h"

namespace fs = std::filesystem;

namespace {

class StandInFolders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temporary.isValid());
        const char* before = std::getenv("TMPDIR");
        if (before) savedTemporary = before;
        hadTemporary = before != nullptr;
        ::setenv("TMPDIR", temporary.path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override {
        if (hadTemporary) ::setenv("TMPDIR", savedTemporary.c_str(), 1);
        else ::unsetenv("TMPDIR");
    }
    fs::path folder(const std::string& name) const { return fs::path(temporary.path().toStdString()) / name; }
    // A copy as a run leaves it: its files and, unless it predates the lock, the lock no one holds.
    fs::path leftCopy(const std::string& name, bool withLock, bool old) const {
        const fs::path copy = folder(name);
        fs::create_directories(copy / "Zuva4Std" / "Data");
        std::ofstream(copy / "Zuva4Std" / "Data" / "Settings.dat") << "RunNum=1\r\n";
        if (withLock) std::ofstream(copy / ".zuva4-copy.lock") << "";
        if (old) fs::last_write_time(copy, fs::file_time_type::clock::now() - std::chrono::hours(2));
        return copy;
    }

    QTemporaryDir temporary;
    std::string savedTemporary;
    bool hadTemporary = false;
};

TEST_F(StandInFolders, ALaterStartRemovesOnlyTheCopiesOfRunsThatEnded) {
    std::string problem;
    const fs::path running = zv::makeStandInFolder(problem);  // this program runs on it
    ASSERT_FALSE(running.empty()) << problem;
    EXPECT_EQ(running.parent_path(), fs::path(temporary.path().toStdString()));
    std::ofstream(running / "kept.txt") << "in use";
    const fs::path killed = leftCopy("Zuva4-copy-kill01", true, false);
    const fs::path older = leftCopy("Zuva4-copy-olde02", false, true);
    const fs::path beingMade = leftCopy("Zuva4-copy-make03", false, false);
    const fs::path stranger = leftCopy("Other-copy-abc123", true, true);

    zv::removeLeftStandInFolders();
    EXPECT_TRUE(fs::exists(running / "kept.txt"));
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(older));
    EXPECT_TRUE(fs::exists(beingMade));
    EXPECT_TRUE(fs::exists(stranger));
}

}  // namespace
