// A fixture for the tool windows' tests: fresh program values, a recording engine, a data folder
// inside the test's temporary documents folder, and every window destroyed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/chat_wiring.h"
#include "platform/engine.h"
#include "platform/form.h"
#include "platform/output_gain.h"
#include "program/program_state.h"
#include "support/program_reset.h"
#include "support/recorders.h"
#include "zv/files.h"

namespace zvtest {

// Gives a list the keyboard focus as the Tab key would: that makes an entry current without
// choosing it; only a choice (mouse or keys) counts as a click.
inline void focusList(QWidget& window, QListWidget* list) {
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    list->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// The engine library itself in place of a recording engine, with the bundled settings loaded. Call it
// inside ASSERT_NO_FATAL_FAILURE: the test stops when the settings cannot be read.
inline void useEngineWithBundledSettings() {
    zv::setEngine(nullptr);
    std::string settings;
    ASSERT_TRUE(zv::readWholeFile(std::string(ZV_BUNDLED_DATA_DIR) + "/Zuva4Std/Data/Settings.dat", settings));
    zv::engine().LoadZuvaSettings(settings.c_str());
}

class WindowsTest : public ::testing::Test {
protected:
    std::filesystem::path dataRoot;
    RecordingEngine engine;

    void SetUp() override {
        zvtest::resetProgramForTests();
        presenter().shown.clear();
        presenter().answers.clear();
        programEnds() = 0;
        zv::setEngine(&engine);
        std::filesystem::path documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
        // The test main points the home folder at a temporary one; never touch a real data folder.
        ASSERT_NE(documents.string().find("zuva4-test-home-"), std::string::npos) << documents;
        dataRoot = documents / "Zuva4Std";
        std::filesystem::remove_all(dataRoot);
        std::filesystem::create_directories(dataRoot);
        auto& v = zv::programState();
        v.dataFolder = dataRoot.string() + "/";
        v.characterName = "Zuva";
        v.userName = "Ann";
    }
    void TearDown() override {
        zv::destroyAllFormsForTests();
        zv::setEngine(nullptr);
        zv::setOutputGain(0xFFFF, 0xFFFF);
        std::filesystem::remove_all(dataRoot);
    }

    void write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((dataRoot / relative).parent_path());
        std::ofstream(dataRoot / relative, std::ios::binary) << text;
    }
    std::string read(const std::string& relative) {
        std::string text;
        zv::readWholeFile((dataRoot / relative).string(), text);
        return text;
    }
    // The window W loaded with the engine in use or not, and the engine calls and messages of its
    // load forgotten.
    template <class W>
    W& loadedWindow(bool engineInUse) {
        zv::programState().engineInUse = engineInUse;
        W& w = zv::form<W>();
        engine.calls.clear();
        presenter().shown.clear();
        return w;
    }
    // The engine calls since the last clear, by name only.
    std::vector<std::string> callNames() const { return engine.names(); }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& c : engine.calls) n += c.name == name;
        return n;
    }
    bool shownText(const std::string& part) const {
        for (const auto& m : presenter().shown)
            if (m.text.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace zvtest
