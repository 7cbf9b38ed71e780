// Switching the add-on data on: the file read in slices on the window's job, less its last two
// characters, handed to the engine before the relation type follows; a stop leaves the data off.
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <filesystem>
#include <string>

#include "../../common/ends_within.h"

#include "personality/add_on_data_update.h"
#include "personality/add_on_data_window.h"
#include "../windows_fixture.h"
#include "support/wait_until.h"

namespace {

using zv::addon::DataRead;

TEST(AddOnDataImport, ReadsTheFileLessItsLastTwoCharacters) {
    const std::string path = testing::TempDir() + "addon-import.dt4";
    std::string text(3 << 20, 'w');  // several slices
    text += "\r\n";
    ASSERT_TRUE(zv::writeFileAtomic(path, text));
    std::atomic<int> percent{0};
    std::stop_source never;
    zv::addon::DataText data = zv::addon::readDataFile(path, percent, never.get_token());
    EXPECT_EQ(data.outcome, DataRead::Done);
    EXPECT_EQ(data.words.size(), text.size() - 2);
    EXPECT_EQ(data.words.back(), 'w');
    EXPECT_EQ(percent.load(), 100);

    ASSERT_TRUE(zv::writeFileAtomic(path, "x"));
    EXPECT_EQ(zv::addon::readDataFile(path, percent, never.get_token()).words, "");

    std::stop_source stopped;
    stopped.request_stop();
    data = zv::addon::readDataFile(path, percent, stopped.get_token());
    EXPECT_EQ(data.outcome, DataRead::Stopped);
    EXPECT_EQ(zv::addon::readDataFile(path + ".none", percent, never.get_token()).outcome, DataRead::Missing);
}

// Read as every file is: what stands in the data's place and is no file is told as unreadable at
// once (a named pipe would hold the reading job, and the window's Stop, until something wrote to it).
TEST(AddOnDataImport, WhatIsNoFileInTheDataPlaceIsUnreadableAtOnce) {
    const std::string folder = testing::TempDir() + "addon-places";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/folder.dt4");
    ASSERT_EQ(::mkfifo((folder + "/pipe.dt4").c_str(), 0600), 0);
    std::atomic<int> percent{0};
    std::stop_source never;
    for (const char* name : {"pipe.dt4", "folder.dt4"}) {
        zvtest::MustEndWithin watch(std::chrono::seconds(60), std::string("reading ") + name);
        EXPECT_EQ(zv::addon::readDataFile(folder + "/" + name, percent, never.get_token()).outcome, DataRead::Unreadable) << name;
    }
    std::filesystem::remove_all(folder);
}

class AddOnImportWindow : public zvtest::WindowsTest {};

TEST_F(AddOnImportWindow, DataThatCannotBeReadIsToldWithWhyAndLeavesItOffAndKept) {
    const std::filesystem::path data = dataRoot / "Data/tdat1.dt4";
    std::filesystem::create_directories(data.parent_path());
    ASSERT_EQ(::mkfifo(data.c_str(), 0600), 0);
    auto& w = loadedWindow<AddOnDataWindow>(true);
    zvtest::presenter().shown.clear();
    w.addOnDataCheck->setChecked(true);
    QElapsedTimer clock;
    clock.start();
    while (w.importRunning() && clock.elapsed() < 20000) zvtest::nextEvents();
    ASSERT_FALSE(w.importRunning());
    EXPECT_TRUE(shownText("The add-on data could not be read ("));
    EXPECT_TRUE(shownText("Is a named pipe, not a file"));
    EXPECT_FALSE(shownText("missing"));
    EXPECT_FALSE(w.addOnDataCheck->isChecked());
    EXPECT_FALSE(zv::programState().addOnWordDataOn);
    EXPECT_FALSE(engine.called("LoadWW3"));
    EXPECT_TRUE(std::filesystem::is_fifo(data));
}

TEST_F(AddOnImportWindow, AStoppedSwitchLeavesTheDataOff) {
    write("Data/tdat1.dt4", std::string(64 << 20, 'p'));  // long enough to stop in time
    auto& w = loadedWindow<AddOnDataWindow>(true);
    w.addOnDataCheck->setChecked(true);
    ASSERT_TRUE(w.importRunning());
    EXPECT_FALSE(w.stopButton->isHidden());
    w.stopButton->onClicked();
    QElapsedTimer clock;
    clock.start();
    while (w.importRunning() && clock.elapsed() < 20000) zvtest::nextEvents();
    ASSERT_FALSE(w.importRunning());
    EXPECT_FALSE(w.addOnDataCheck->isChecked());
    EXPECT_FALSE(zv::programState().addOnWordDataOn);
    EXPECT_FALSE(engine.called("SetFractalRelType"));
    EXPECT_EQ(w.statusLabel->text(), "Stopped.");
    EXPECT_TRUE(w.stopButton->isHidden());
}

}  // namespace
