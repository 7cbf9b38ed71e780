// A fixture for the tool windows' tests: fresh program values, a recording engine, a data folder
// inside the test's temporary documents folder, and every window destroyed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <vector>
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

    // A box as the user types into it: its text chosen whole and typed over key by key; "\b" is
    // the Backspace key, and nothing typed erases the text.
    static void typeOver(QLineEdit* box, const QString& typed) {
        box->selectAll();
        if (typed.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
        for (QChar c : typed) {
            if (c == u'\b') {
                QTest::keyClick(box, Qt::Key_Backspace);
            } else if (c.unicode() < 128) {
                QTest::keyClicks(box, QString(c));
            } else {
                // A letter no key of the test's keyboard names comes as its text, as an input method sends it.
                QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    }

    // A number box no button reads, used as the user uses it: its window opened and "7" typed and
    // closed, then opened again and `typed` over it. While the box holds it, the number in use is
    // `inUse`, and it stays so at the close, when the box shows `shownAtClose` and the user is told
    // words holding `told` (nothing when it is empty).
    struct TypedBoxCase {
        QString typed;
        double inUse;
        QString shownAtClose;
        std::string told;
    };
    void checkTypedNumberBox(const std::function<QLineEdit*()>& open, const std::function<void()>& close,
                             const std::function<double()>& inUse, const std::vector<TypedBoxCase>& cases) {
        for (const TypedBoxCase& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            typeOver(open(), "7");
            close();
            ASSERT_EQ(inUse(), 7);
            QLineEdit* box = open();
            ASSERT_TRUE(box->isVisible());
            typeOver(box, c.typed);
            EXPECT_EQ(inUse(), c.inUse);
            presenter().shown.clear();
            close();
            EXPECT_EQ(box->text(), c.shownAtClose);
            EXPECT_EQ(inUse(), c.inUse);
            if (c.told.empty()) EXPECT_TRUE(presenter().shown.empty()) << presenter().shown.front().text;
            else EXPECT_TRUE(shownText(c.told));
        }
    }
    // The cases every such box shares, from "7": whole numbers are taken as typed, and whatever is
    // no whole number the box takes (a fraction, emptied, erased key by key, letters, a letter the
    // files cannot hold, too big) keeps 7 and is told quoting what was typed.
    static std::vector<TypedBoxCase> typedBoxCases(const std::string& what) {
        return {
            {"12", 12, "12", ""},
            {"2.5", 7, "7", "The " + what + " \"2.5\" is not a whole number. Nothing was changed"},
            {"3.5", 7, "7", "The " + what + " \"3.5\" is not a whole number. Nothing was changed"},
            {"0", 0, "0", ""},
            {"", 7, "7", "The " + what + " box is empty. Nothing was changed"},
            {"30\b\b", 7, "7", "The " + what + " box is empty. Nothing was changed"},
            {"abc", 7, "7", "The " + what + " \"abc\" is not a number."},
            {"12abc", 7, "7", "The " + what + " \"12abc\" is not a number."},
            {QString::fromUtf8("3\u03A9"), 7, "7", "The " + what + " \"3<U+03A9>\" is not a number."},
            {"40000", 7, "7", "The " + what + " \"40000\" is out of range. Nothing was changed"},
            {"1e9", 7, "7", "It stays 7."},
        };
    }
};

}  // namespace zvtest
