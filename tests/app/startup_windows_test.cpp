// Starting up and shutting down through the real windows on the offscreen platform, against a
// recording engine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWindow>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <sys/stat.h>

#include "3d/avatars/avatar_state.h"
#include "balls/magic_ball_window.h"
#include "balls/magic_balls.h"
#include "chat/chat_turn.h"
#include "chat/chat_window.h"
#include "chat/last_replies.h"
#include "shell/main_window.h"
#include "shell/menu_windows.h"
#include "options/options_window.h"
#include "personality/add_on_data_window.h"
#include "personality/personality_chooser.h"
#include "personality/personality_files.h"
#include "personality/personality_state.h"
#include "platform/browser.h"
#include "platform/colors.h"
#include "platform/end_requests.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/output_gain.h"
#include "platform/program.h"
#include "platform/qttext.h"
#include "platform/trace.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "program/settings_file.h"
#include "shell/settings_store.h"
#include "scenes/scene_loader.h"
#include "scenes/scene_properties_window.h"
#include "scenes/scenes_panel.h"
#include "platform/window_placement.h"
#include "shell/main_window_size.h"
#include "shell/intro_window.h"
#include "shell/splash_window.h"
#include "shell/startup_load.h"
#include "support/permission_override.h"
#include "support/typed_keys.h"
#include "support/wait_until.h"
#include "zv/greetings.h"
#include "support/program_reset.h"
#include "support/recorders.h"
#include "zv/files.h"

namespace fs = std::filesystem;
using zvtest::presenter;
using zvtest::programEnds;
using zvtest::WithoutPermissionOverride;

namespace {

class StartupAndShutdownTest : public ::testing::Test {
protected:
    fs::path dataRoot;
    zvtest::RecordingEngine engine;
    // The engine's memory below as the memory file keeps it: the marker's line end and the file's own.
    const std::string savedMemory = "Hello there.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n";

    void SetUp() override {
        zvtest::resetProgramForTests();
        presenter().shown.clear();
        presenter().answers.clear();
        programEnds() = 0;
        engine.calls.clear();
        zv::setEngine(&engine);
        fs::path documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
        // The test main points the home folder at a temporary one; never clear a real data folder.
        ASSERT_NE(documents.string().find("zuva4-test-home-"), std::string::npos) << documents;
        dataRoot = documents / "Zuva4Std";
        fs::remove_all(dataRoot);
        engine.outputs["GetMemoryString"] = "Hello there.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n";
        engine.outputs["GetDT2String"] = "{cat|dog}";
    }
    void TearDown() override {
        zv::destroyAllFormsForTests();
        zv::setEngine(nullptr);
        zv::setOutputGain(0xFFFF, 0xFFFF);
        if (!dataRoot.empty()) fs::remove_all(dataRoot);
    }

    void write(const std::string& relative, const std::string& text) {
        fs::create_directories((dataRoot / relative).parent_path());
        std::ofstream(dataRoot / relative, std::ios::binary) << text;
    }
    std::string read(const std::string& relative) {
        std::string text;
        zv::readWholeFile((dataRoot / relative).string(), text);
        return text;
    }
    // A data folder holding a personality "Ada" and the given settings.
    void prepare(const std::string& settings) {
        write("Data/Settings.dat", settings);
        write("Personalities/Ada.mem", "Old memory.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n");
        write("Personalities/Ada.dt2", "{sun|moon}");
        write("Data/TrivialWords.dat", "the\r\na\r\n");
    }
    void start() {
        splashWindow();
        splashWindow().onStartClicked();
    }
    // The loader's own engine calls, in order, without the repeats a handler makes of the call
    // just before it.
    std::vector<std::string> loaderCalls() const {
        static const std::set<std::string> own = {
            "SuggestibleOn", "SetWW3MultiplierB", "LoadZuvaSettings", "SetTrivs1", "SetTrivs2",
            "SetTrivs3", "SetUsersName", "SetBotsName", "LoadDictionary", "SetWW3Multiplier",
            "LearningEnable", "LearningDisable", "ChangeTrivial1Value", "ChangeTrivial2Value",
            "ChangeTrivial3Value", "ChangeScopeValue", "SetFractalRelType", "LoadWW3",
            "LoadLastRawOutMessage"};
        std::vector<std::string> calls;
        for (const auto& c : engine.calls) {
            if (!own.count(c.name)) continue;
            std::string entry = c.name + "(" + (c.name.rfind("Load", 0) == 0 || c.name.rfind("SetTrivs", 0) == 0 ? "" : c.args) + ")";
            if (calls.empty() || calls.back() != entry) calls.push_back(entry);
        }
        return calls;
    }
};

// Reports located at "<module>.<procedure>".
int reportsFrom(const std::string& location) {
    int reports = 0;
    for (const auto& shown : presenter().shown)
        reports += shown.text.find("Location: QUELLISA." + location + "\r\n") != std::string::npos;
    return reports;
}

bool shownPart(const std::string& part) {
    for (const auto& shown : presenter().shown)
        if (shown.text.find(part) != std::string::npos) return true;
    return false;
}

// One autosave of the personality, through the chooser's clock.
void autosaveOnce() {
    PersonalityChooser& chooser = personalityChooser();
    chooser.minutesSinceAutosave = zv::programState().autosaveMinutes;
    chooser.onAutosaveTick();
    zv::finishPersonalityAutosave();
}

// The whole exit script, up to the program's end.
void closeTheProgram() {
    MainWindow& main = mainWindow();
    main.exitScriptTimer->setInterval(1000000);  // the test drives the ticks
    main.onCloseClicked();
    for (int tick = 1; tick <= 9; ++tick) main.onExitScriptTick();
}

const char* kSettings =
    "SceneUI=Garden\r\nPersonality=Ada\r\nLearning=1\r\nUsersName=Sam\r\nBotsName=Zuva\r\n"
    "Elaborate=2\r\nWeight=3\r\nECValue=4\r\nScope=250\r\nSceneSize=800\r\nIntro=False\r\n"
    "RunNum=7\r\n38FirstOver=True\r\n";

}  // namespace

TEST_F(StartupAndShutdownTest, SplashFixesTheDataFolderAndShowsTheRunCounter) {
    prepare(kSettings);
    SplashWindow& s = splashWindow();
    auto& v = zv::programState();
    EXPECT_EQ(v.dataFolder, dataRoot.string() + "/");
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.runNumberLabel->text().toStdString(), "Run Number 7");
    ASSERT_TRUE(v.runNumber.number);
    EXPECT_EQ(*v.runNumber.number, 7);
    EXPECT_TRUE(v.startingUp);
    // The main and chat windows exist, hidden, their input boxes open to the keys typed as they show.
    MainWindow* main = zv::formIfLoaded<MainWindow>();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(main->inputBox->isReadOnly());
    EXPECT_EQ(main->contentsRect().height(), 500);
    ASSERT_NE(zv::formIfLoaded<ChatWindow>(), nullptr);
    EXPECT_FALSE(chatWindow().inputBox->isReadOnly());
    EXPECT_EQ(zv::loadedForms().front()->reportName(), "SplashWindow");
    EXPECT_TRUE(engine.calls.empty());
}

TEST_F(StartupAndShutdownTest, FirstStartInstallsTheDataFolderWithoutTouchingUserFiles) {
    write("Personalities/Mine.mem", "my own");
    splashWindow();
    EXPECT_EQ(read("Personalities/Mine.mem"), "my own");
    std::string settings = read("Data/Settings.dat");
    EXPECT_NE(settings.find("SceneUI="), std::string::npos);
    EXPECT_EQ(splashWindow().runNumberLabel->text().toStdString(), "Run Number 1");
}

TEST_F(StartupAndShutdownTest, FirstStartInstallsTheRoomsFolderBesideTheDataFolder) {
    const fs::path room = dataRoot.parent_path() / "Zuva4Pro";
    const fs::path appearance = room / "3DMedia/Data/Character3D.dat";
    fs::remove_all(room);
    // An older data folder: only the room's folder is new.
    prepare(kSettings);
    splashWindow();
    std::string text;
    ASSERT_TRUE(zv::readWholeFile(appearance.string(), text)) << appearance;
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    // The user's own appearance is never replaced, whatever its letter case.
    zv::destroyAllFormsForTests();
    fs::remove_all(room);
    fs::create_directories(room / "3dmedia/data");
    std::ofstream(room / "3dmedia/data/character3d.dat", std::ios::binary) << "mine";
    splashWindow();
    zv::readWholeFile((room / "3dmedia/data/character3d.dat").string(), text);
    EXPECT_EQ(text, "mine");
    EXPECT_FALSE(fs::exists(appearance));
    fs::remove_all(room);
}

// A start cut short while the room's folder was being filled leaves a temporary file there, as a
// save cut short leaves one in the data folder: the next start removes both, and only those.
TEST_F(StartupAndShutdownTest, AStartRemovesUnfinishedWritesFromTheDataAndTheRoomFolders) {
    const fs::path room = dataRoot.parent_path() / "Zuva4Pro";
    prepare(kSettings);
    const std::vector<fs::path> unfinished = {room / "3DMedia/Textures/.sky1.jpg.tmpA1b2C3",
                                              dataRoot / "Data/.Settings.dat.tmpZ9y8X7"};
    const std::vector<fs::path> kept = {room / "3DMedia/Textures/sky1.jpg.tmp", room / "notes.tmpA1b2C3"};
    for (const fs::path& file : unfinished) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << "half";
    }
    for (const fs::path& file : kept) std::ofstream(file, std::ios::binary) << "mine";
    splashWindow();
    for (const fs::path& file : unfinished) EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
    fs::remove_all(room);
}

TEST_F(StartupAndShutdownTest, StartClickLoadsAndShowsTheMainWindow) {
    prepare(kSettings);
    start();
    auto& v = zv::programState();
    auto& talk = zv::chat::chatTurn().conversation();
    EXPECT_TRUE(mainWindow().isVisible());
    EXPECT_FALSE(splashWindow().isVisible());
    EXPECT_TRUE(scenesPanel().isVisible());
    EXPECT_FALSE(v.startingUp);
    EXPECT_TRUE(v.engineInUse);
    EXPECT_EQ(v.personalityName, "Ada");
    EXPECT_EQ(v.userName, "Sam");
    EXPECT_EQ(v.replyMode, zv::ReplyMode::Two);
    EXPECT_TRUE(optionsWindow().twoRepliesOption->isChecked());
    EXPECT_EQ(mainWindow().width(), 800);
    EXPECT_EQ(talk.currentSpeaker, zv::Speaker::Character);
    EXPECT_EQ(engine.argsOf("LoadMemory"), "\"Old memory.\r\n\r\n\"");
    EXPECT_EQ(engine.argsOf("LoadDT2"), "\"{sun|moon}\"");
    EXPECT_TRUE(personalityChooser().autosaveTimer->enabled());
    EXPECT_FALSE(presenter().showed("Personality file is missing!"));
}

// Whatever runs while the main window is being shown (its first greeting among it), the start-up
// window the user pressed is already gone, from the splash and from the intro alike.
TEST_F(StartupAndShutdownTest, TheStartUpWindowIsGoneBeforeTheMainWindowShows) {
    struct VisibleAtShow : QObject {
        QWidget* watched = nullptr;
        std::optional<bool> visible;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Show && !visible) visible = watched->isVisible();
            return false;
        }
    };
    for (bool intro : {false, true}) {
        SCOPED_TRACE(intro ? "through the intro" : "from the splash");
        TearDown();
        SetUp();
        prepare(intro ? "Personality=Ada\r\nIntro=True\r\n38FirstOver=True\r\n" : kSettings);
        splashWindow().show();
        VisibleAtShow watch;
        watch.watched = intro ? static_cast<QWidget*>(&introWindow()) : &splashWindow();
        mainWindow().installEventFilter(&watch);
        splashWindow().onStartClicked();
        if (intro) introWindow().onContinueClicked();
        mainWindow().removeEventFilter(&watch);
        ASSERT_TRUE(watch.visible.has_value());
        EXPECT_FALSE(*watch.visible);
        EXPECT_TRUE(mainWindow().isVisible());
    }
}

TEST_F(StartupAndShutdownTest, EngineSetUpOrderOnAFirstRun) {
    prepare("Personality=Ada\r\nSuggestible=True\r\nViriradEvivOn=True\r\nLearning=1\r\nWeight=3\r\n"
            "ECValue=4\r\nUsersName=Sam\r\nBotsName=Zuva\r\n");
    write("Data/tdat1.dt4", "{a|b}XY");
    write("Data/LastRawOutMsgs.dat", "Earlier reply.\r\n");
    write("Data/Default-3.8.mtd", "Profile=Default-3.8:30,60,07,00,00,00,00,00,05,11,10,07,01,Z1,\r\n");
    start();
    std::vector<std::string> expected = {
        "SuggestibleOn()", "SetWW3MultiplierB(3)", "LoadZuvaSettings()", "SetTrivs1()", "SetTrivs2()",
        "SetTrivs3()", "SetUsersName(\"Sam\")", "SetBotsName(\"Zuva\")", "LoadDictionary()",
        "SetWW3Multiplier(4)", "LearningEnable()",
        // the tuning window, loaded for the first-run profile, hands the engine its scope slider
        "ChangeScopeValue(333)", "ChangeTrivial1Value(5)", "ChangeTrivial2Value(3)",
        "ChangeTrivial3Value(1)", "ChangeScopeValue(333)", "SetFractalRelType(0)", "LoadWW3()",
        "SetFractalRelType(1)",
        // the add-on box is ticked without loading the data once more
        "LoadLastRawOutMessage()"};
    EXPECT_EQ(loaderCalls(), expected);
    EXPECT_EQ(engine.argsOf("LoadWW3"), "\"{a|b}\"");
    EXPECT_TRUE(addOnDataWindow().addOnDataCheck->isChecked());
    EXPECT_FALSE(addOnDataWindow().importRunning());
    EXPECT_EQ(engine.argsOf("LoadLastRawOutMessage"), "\"Earlier reply.\r\n\"");
    // The first-run mind profile reached the engine and the program's values.
    EXPECT_EQ(engine.argsOf("ChangeMinimumRelevance"), "30");
    EXPECT_EQ(engine.argsOf("ChangeSameWordValue"), "7");
    EXPECT_TRUE(engine.called("WordWeightsEnable"));
    EXPECT_EQ(zv::programState().trivialCategoryWeights[0], "5");
}

TEST_F(StartupAndShutdownTest, AFailingStepIsSkippedWithoutABoxAndLeftInTheTrace) {
    prepare(kSettings);
    fs::remove(zv::traceFilePath());
    engine.failing = {"LoadDictionary"};
    start();
    EXPECT_FALSE(shownPart("LoadDictionary"));
    EXPECT_EQ(reportsFrom("SplashWindow.onStartClicked"), 0);
    // The steps after it ran.
    EXPECT_TRUE(engine.called("SetWW3Multiplier"));
    EXPECT_TRUE(engine.called("LearningEnable"));
    EXPECT_TRUE(mainWindow().isVisible());
    std::string trace;
    ASSERT_TRUE(zv::readWholeFile(zv::traceFilePath(), trace));
    EXPECT_NE(trace.find("Skipped \"start-up: engine LoadDictionary\": Error 5: LoadDictionary failed"), std::string::npos)
        << trace;
    EXPECT_EQ(trace.find("SetWW3Multiplier"), std::string::npos) << trace;
}

TEST_F(StartupAndShutdownTest, LaterRunsSkipTheFirstRunSteps) {
    prepare(kSettings);
    start();
    EXPECT_FALSE(engine.called("ChangeTrivial1Value"));
    EXPECT_FALSE(engine.called("ChangeScopeValue"));
    EXPECT_FALSE(engine.called("LoadLastRawOutMessage"));  // no saved replies
    EXPECT_EQ(zv::programState().searchScope, "250");
}

TEST_F(StartupAndShutdownTest, StoredLearningOffStaysOff) {
    struct Case {
        const char* line;
        const char* setting;
        const char* call;
        bool ticked;
    } cases[] = {{"Learning=0\r\n", "0", "LearningDisable", false},
                 {"Learning=1\r\n", "1", "LearningEnable", true},
                 // the box shows what the engine is told: any value that reads as 1 means on
                 {"Learning=1.0\r\n", "1", "LearningEnable", true},
                 {"Learning=\r\n", "", "LearningDisable", false},
                 // a file without the key takes the value of the settings the program comes with
                 {"", "1", "LearningEnable", true}};
    for (const Case& c : cases) {
        SetUp();
        prepare(std::string("Personality=Ada\r\n38FirstOver=True\r\n") + c.line);
        start();
        EXPECT_EQ(zv::programState().learningSetting, c.setting) << c.line;
        EXPECT_TRUE(engine.called(c.call)) << c.line;
        EXPECT_EQ(engine.called(std::string(c.call) == "LearningEnable" ? "LearningDisable" : "LearningEnable"),
                  false)
            << c.line;
        EXPECT_EQ(optionsWindow().learningCheck->isChecked(), c.ticked);
        TearDown();
    }
}

TEST_F(StartupAndShutdownTest, MissingReplyModeMeansTheFirst) {
    prepare("Personality=Ada\r\n38FirstOver=True\r\n");
    start();
    EXPECT_EQ(zv::programState().replyMode, zv::ReplyMode::One);
    EXPECT_TRUE(optionsWindow().oneReplyOption->isChecked());
}

TEST_F(StartupAndShutdownTest, MissingOrUnsafePersonalityIsReportedAndNothingOutsideIsRead) {
    prepare("Personality=..\\..\\secret\r\n38FirstOver=True\r\n");
    start();
    EXPECT_TRUE(presenter().showed("Personality file is missing!"));
    EXPECT_TRUE(mainWindow().isVisible());
    EXPECT_EQ(zv::personalityTexts().memoryText, "");
}

TEST_F(StartupAndShutdownTest, IntroComesFirstWhenSwitchedOn) {
    prepare("Personality=Ada\r\nIntro=True\r\n38FirstOver=True\r\n");
    write("Data/Intro.dat", "Welcome!");
    start();
    EXPECT_TRUE(introWindow().isVisible());
    EXPECT_FALSE(splashWindow().isVisible());
    EXPECT_FALSE(engine.called("LoadZuvaSettings"));
    EXPECT_EQ(introWindow().introTextBox->toPlainText().toStdString(), "Welcome!");
    introWindow().dontShowAgainCheck->setChecked(true);
    EXPECT_FALSE(zv::programState().introOn);
    // A key other than Enter or Space presses nothing; Space presses Continue.
    QTest::keyClick(&introWindow(), Qt::Key_A);
    EXPECT_FALSE(engine.called("LoadZuvaSettings"));
    QTest::keyClick(&introWindow(), Qt::Key_Space);
    EXPECT_TRUE(engine.called("LoadZuvaSettings"));
    EXPECT_TRUE(mainWindow().isVisible());
    EXPECT_FALSE(introWindow().isVisible());
}

TEST_F(StartupAndShutdownTest, AStoredWindowLargerThanTheScreenStartsWithinIt) {
    prepare("Personality=Ada\r\nSceneSize=1920\r\n38FirstOver=True\r\n");
    start();
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(mainWindow().width(), room.width());
    EXPECT_LE(mainWindow().height(), room.height());
    EXPECT_GT(mainWindow().width(), 0);
}

TEST_F(StartupAndShutdownTest, ADataFolderThatCannotBeWrittenIsToldOnceWithItsCause) {
    // "Data" is a file here, so nothing can be written in it (permissions do not stop the tests' user).
    write("Data", "not a folder");
    splashWindow();
    std::vector<std::string> told;
    for (const auto& shown : presenter().shown)
        if (shown.text.find("cannot be written") != std::string::npos) told.push_back(shown.text);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("cannot be written: Not a directory."), std::string::npos) << told[0];
    EXPECT_TRUE(zv::programState().dataFolderUnwritable);

    splashWindow().onStartClicked();
    presenter().shown.clear();
    MainWindow& main = mainWindow();
    main.exitScriptTimer->setInterval(1000000);
    main.onCloseClicked();
    for (int tick = 1; tick <= 10; ++tick) main.onExitScriptTick();
    // The exit tries the settings again (the folder may have been mended) and tells, once and in
    // plain words, that they are not saved.
    ASSERT_EQ(presenter().shown.size(), 1u);
    EXPECT_EQ(presenter().shown[0].buttons, zv::MessageButtons::TryAgainGoOn);
    EXPECT_NE(presenter().shown[0].text.find("Settings.dat could not be written"), std::string::npos) << presenter().shown[0].text;
}

// The Personalities folder (and the Skins folder) cannot be written, the Data folder can: one message
// at start names both, and the run goes on with its settings saved. Each save asks the folder again:
// mended before the exit, the run's learning is saved; still read-only, the exit says that it was not,
// and where.
TEST_F(StartupAndShutdownTest, APersonalitiesFolderThatCannotBeWrittenAtStartIsTriedAgainAtTheExit) {
    struct ReadOnly {
        std::vector<fs::path> folders;
        explicit ReadOnly(std::vector<fs::path> f) : folders(std::move(f)) {
            for (const fs::path& folder : folders) fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        }
        void mend() {
            for (const fs::path& folder : folders) fs::permissions(folder, fs::perms::owner_all);
        }
        ~ReadOnly() { mend(); }
    };
    const std::string oldMemory = "Old memory.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n";
    for (bool mendedBeforeExit : {false, true}) {
        SCOPED_TRACE(mendedBeforeExit ? "mended before the exit" : "still read-only at the exit");
        TearDown();
        SetUp();
        prepare(kSettings);
        fs::create_directories(dataRoot / "Skins");
        {
            ReadOnly readOnly({dataRoot / "Personalities", dataRoot / "Skins"});
            WithoutPermissionOverride lowered;
            if (zv::folderWriteProblem((dataRoot / "Skins").string()).empty())
                GTEST_SKIP() << "this process writes in folders without write permission";
            splashWindow();
            std::vector<std::string> told;
            for (const auto& shown : presenter().shown)
                if (shown.text.find("cannot be written") != std::string::npos) told.push_back(shown.text);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find((dataRoot / "Personalities").string() + ": Permission denied"), std::string::npos)
                << told[0];
            EXPECT_NE(told[0].find((dataRoot / "Skins").string() + ": Permission denied"), std::string::npos) << told[0];
            EXPECT_EQ(told[0].find("/Data"), std::string::npos) << told[0];
            auto& v = zv::programState();
            EXPECT_TRUE(v.personalitiesFolderUnwritable);
            EXPECT_FALSE(v.dataFolderUnwritable);

            splashWindow().onStartClicked();
            EXPECT_EQ(v.personalityName, "Ada");
            presenter().shown.clear();
            autosaveOnce();  // still read-only: nothing written, nothing said
            EXPECT_TRUE(presenter().shown.empty()) << presenter().shown.front().text;
            if (mendedBeforeExit) readOnly.mend();
            closeTheProgram();
            if (mendedBeforeExit) {
                EXPECT_TRUE(presenter().shown.empty()) << presenter().shown.front().text;
            } else {
                ASSERT_EQ(presenter().shown.size(), 1u);
                const std::string& exitNote = presenter().shown.front().text;
                EXPECT_NE(exitNote.find("What Ada learnt since the last save is not saved."), std::string::npos) << exitNote;
                EXPECT_NE(exitNote.find("the folder " + (dataRoot / "Personalities").string() + " cannot be written"),
                          std::string::npos)
                    << exitNote;
            }
            EXPECT_EQ(zv::settingsValue(read("Data/Settings.dat"), "RunNum="), "8");
        }
        EXPECT_EQ(read("Personalities/Ada.mem"), mendedBeforeExit ? savedMemory : oldMemory);
    }
}

TEST_F(StartupAndShutdownTest, EnterOnTheSplashPressesStart) {
    prepare(kSettings);
    splashWindow();
    QTest::keyClick(&splashWindow(), Qt::Key_Return);
    EXPECT_TRUE(mainWindow().isVisible());
    EXPECT_FALSE(splashWindow().isVisible());
}

TEST_F(StartupAndShutdownTest, CloseSaysGoodbyeThenSavesEverythingAndEnds) {
    prepare(kSettings);
    start();
    MainWindow& main = mainWindow();
    main.exitScriptTimer->setInterval(1000000);  // the test drives the ticks
    main.onCloseClicked();
    auto& v = zv::programState();
    auto& talk = zv::chat::chatTurn().conversation();
    EXPECT_TRUE(v.shuttingDown);
    EXPECT_TRUE(talk.userInterrupted);
    EXPECT_TRUE(main.exitScriptTimer->enabled());
    EXPECT_TRUE(engine.called("ForceReturn"));
    EXPECT_TRUE(engine.called("StopDT3Parse"));
    std::string farewell = main.repliesBox->toPlainText().toStdString();
    EXPECT_NE(farewell.find("Sam. "), std::string::npos) << farewell;
    EXPECT_EQ(chatWindow().repliesBox->toPlainText().toStdString(), farewell);
    EXPECT_EQ(programEnds(), 0);

    for (int tick = 1; tick <= 3; ++tick) main.onExitScriptTick();
    EXPECT_EQ(main.inputBox->toPlainText().toStdString(), "Optimizing Memory...");
    for (int tick = 4; tick <= 6; ++tick) main.onExitScriptTick();
    EXPECT_EQ(read("Personalities/Ada.mem"), savedMemory);
    EXPECT_EQ(read("Personalities/Ada.dt2"), "{cat|dog}\r\n");
    main.onExitScriptTick();
    std::string settings = read("Data/Settings.dat");
    EXPECT_EQ(settings.rfind("SceneUI=Garden\r\nPersonality=Ada\r\n", 0), 0u);
    EXPECT_NE(settings.find("\r\nUsersName=Sam\r\n"), std::string::npos);
    EXPECT_NE(settings.find("\r\nRunNum=8\r\n"), std::string::npos);
    EXPECT_NE(settings.find("\r\n38FirstOver=True\r\n"), std::string::npos);
    EXPECT_NE(settings.find("\r\nWeight=3\r\n"), std::string::npos);
    EXPECT_EQ(settings.substr(settings.size() - 4), "\r\n\r\n");
    main.onExitScriptTick();
    EXPECT_EQ(read("Data/Settings.dat"), settings);
    EXPECT_EQ(programEnds(), 0);
    main.onExitScriptTick();  // tick 9 unloads every window, and the main window ends the program
    EXPECT_EQ(programEnds(), 1);
    EXPECT_EQ(zv::formIfLoaded<SplashWindow>(), nullptr);
}

TEST_F(StartupAndShutdownTest, SecondCloseMakesThePendingSavesThenEnds) {
    prepare(kSettings);
    start();
    MainWindow& main = mainWindow();
    main.exitScriptTimer->setInterval(1000000);
    main.onCloseClicked();
    main.onExitScriptTick();
    main.onExitScriptTick();
    EXPECT_EQ(read("Data/Settings.dat"), kSettings);
    main.onCloseClicked();
    EXPECT_EQ(programEnds(), 1);
    EXPECT_NE(read("Data/Settings.dat").find("\r\n38FirstOver=True\r\n"), std::string::npos);
    EXPECT_NE(read("Data/Settings.dat").find("\r\nRunNum=8\r\n"), std::string::npos);
    EXPECT_EQ(read("Personalities/Ada.mem"), savedMemory);
}

// The farewell is shown and spoken with the exit script already running, so a farewell of any
// length (a name of a thousand letters) holds the close no longer than the script's ticks, and a
// close request during it ends the program after the saves.
TEST_F(StartupAndShutdownTest, TheFarewellIsSpokenWithTheExitScriptRunning) {
    prepare(kSettings);
    start();
    MainWindow& main = mainWindow();
    main.exitScriptTimer->setInterval(1000000);  // the test drives the ticks
    zv::programState().textOnly = true;          // shown without a voice, so the showing is seen
    zv::programState().userName = std::string(1008, 'n');
    // Whichever box shows the reply (the chat stands on its own where the main window has no room).
    std::vector<bool> scriptOnWhenShown;
    for (QPlainTextEdit* box : {main.repliesBox, chatWindow().repliesBox})
        QObject::connect(box, &QPlainTextEdit::textChanged, box, [&] { scriptOnWhenShown.push_back(main.exitScriptTimer->enabled()); });
    main.onCloseClicked();
    ASSERT_FALSE(scriptOnWhenShown.empty());
    EXPECT_TRUE(scriptOnWhenShown.back());
    main.onCloseClicked();
    EXPECT_EQ(programEnds(), 1);
    EXPECT_NE(read("Data/Settings.dat").find("\r\nRunNum=8\r\n"), std::string::npos);
    EXPECT_EQ(read("Personalities/Ada.mem"), savedMemory);
}

// A request from outside to end (a signal, the desktop session's logout) saves what a close saves,
// whether the exit script has begun or not, without the farewell; before the start-up load is
// through there is nothing of the run to save.
TEST_F(StartupAndShutdownTest, AnEndRequestFromOutsideSavesWhatACloseSavesWithoutTheFarewell) {
    for (const bool closedFirst : {false, true}) {
        SCOPED_TRACE(closedFirst ? "during the exit script" : "during the run");
        SetUp();
        prepare(kSettings);
        start();
        MainWindow& main = mainWindow();
        main.exitScriptTimer->setInterval(1000000);
        main.repliesBox->setPlainText("Hi.");
        if (closedFirst) {
            main.onCloseClicked();
            main.onExitScriptTick();
        }
        main.endAfterTheExitSaves();
        EXPECT_EQ(programEnds(), 1);
        EXPECT_EQ(main.repliesBox->toPlainText() == "Hi.", !closedFirst);
        EXPECT_NE(read("Data/Settings.dat").find("\r\nRunNum=8\r\n"), std::string::npos);
        EXPECT_EQ(read("Personalities/Ada.mem"), savedMemory);
        TearDown();
    }
    SetUp();
    prepare(kSettings);
    splashWindow();
    mainWindow().endAfterTheExitSaves();
    EXPECT_EQ(programEnds(), 1);
    EXPECT_EQ(read("Data/Settings.dat"), kSettings);
}

namespace {

// The settings' save at the end is asked about (the file cannot be written), and while its box is
// up, a second TERM comes: a logout sends one after another. The box runs the program's events as
// a real one does; Try Again then finds the folder mended.
class SecondSignalDuringTheBox final : public zv::MessagePresenter {
public:
    explicit SecondSignalDuringTheBox(fs::path blocked) : blocked_(std::move(blocked)) {}
    zv::MessageResult present(const zv::MessageRequest& request) override {
        presenter().shown.push_back(request);
        if (request.buttons != zv::MessageButtons::TryAgainGoOn) return zv::MessageResult::Ok;
        endsWhenAsked = programEnds();
        ::raise(SIGTERM);
        for (int round = 0; round < 20; ++round) QCoreApplication::processEvents(QEventLoop::AllEvents);
        endsAfterTheSecondSignal = programEnds();
        fs::remove_all(blocked_);
        return zv::MessageResult::Retry;
    }
    int endsWhenAsked = -1;
    int endsAfterTheSecondSignal = -1;

private:
    fs::path blocked_;
};

}  // namespace

// The program ends on the first TERM, HUP or INT only: one that comes while the exit's saves are
// being made (here while a save asks the user) cuts none of them short and ends nothing twice.
TEST_F(StartupAndShutdownTest, ASecondEndSignalDuringTheExitSavesIsPassedOver) {
    prepare(kSettings);
    start();
    fs::remove(dataRoot / "Data/Settings.dat");
    fs::create_directories(dataRoot / "Data/Settings.dat/blocked");
    SecondSignalDuringTheBox box(dataRoot / "Data/Settings.dat");
    zv::setMessagePresenter(&box);
    zv::endOnRequestsFromOutside([] { zv::guarded("MainWindow", "endAfterTheExitSaves", [] { mainWindow().endAfterTheExitSaves(); }); });
    ::raise(SIGTERM);
    QElapsedTimer waited;
    waited.start();
    while (programEnds() == 0 && waited.elapsed() < 30000) zvtest::nextEvents();
    for (int round = 0; round < 20; ++round) QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The signals go back to ending this test program.
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) std::signal(signal, SIG_DFL);
    zv::setMessagePresenter(&presenter());

    EXPECT_EQ(box.endsWhenAsked, 0) << "the settings' save was not asked about";
    EXPECT_EQ(box.endsAfterTheSecondSignal, 0) << "the second signal ended the program under the save's box";
    EXPECT_EQ(programEnds(), 1);
    EXPECT_NE(read("Data/Settings.dat").find("\r\nRunNum=8\r\n"), std::string::npos) << read("Data/Settings.dat");
    EXPECT_EQ(read("Personalities/Ada.mem"), savedMemory);
}

// Every save replaces the file with a new one (written beside it, renamed over it), so the file's
// inode tells whether a save wrote it.
TEST_F(StartupAndShutdownTest, TheExitWritesTheSettingsFileAgainOnlyWhenItsTextChanged) {
    prepare(kSettings);
    start();
    const auto inode = [this] {
        struct stat status {};
        EXPECT_EQ(::stat((dataRoot / "Data/Settings.dat").c_str(), &status), 0);
        return status.st_ino;
    };
    MainWindow& main = mainWindow();
    main.exitScriptTimer->setInterval(1000000);
    main.onCloseClicked();
    for (int tick = 1; tick <= 7; ++tick) main.onExitScriptTick();
    const std::string written = read("Data/Settings.dat");
    ASSERT_NE(written, kSettings);
    const auto atTickSeven = inode();
    main.onExitScriptTick();
    EXPECT_EQ(inode(), atTickSeven);
    zv::programState().userName = "Kim";
    zv::saveSettings();
    EXPECT_NE(inode(), atTickSeven);
    EXPECT_NE(read("Data/Settings.dat").find("\r\nUsersName=Kim\r\n"), std::string::npos);
}

TEST_F(StartupAndShutdownTest, ChatPanelDragsWithTheLeftButtonOnly) {
    prepare(kSettings);
    MainWindow& main = mainWindow();
    int left = main.chatPanel->x(), top = main.chatPanel->y();
    main.onChatPanelPressed({zv::kRightButton, 30, 10});
    main.onChatPanelDragged({zv::kRightButton, 180, 10});
    EXPECT_EQ(main.chatPanel->x(), left);
    main.onChatPanelPressed({zv::kLeftButton, 30, 10});
    main.onChatPanelDragged({zv::kLeftButton, 180, 10});
    EXPECT_EQ(main.chatPanel->x(), left + 150);
    EXPECT_EQ(main.chatPanel->y(), top);
    main.onChatPanelDragged({zv::kLeftButton | zv::kRightButton, 300, 40});
    EXPECT_EQ(main.chatPanel->x(), left + 150);
}

// Dragged however far, the chat panel keeps the box the user types into inside the window's shape:
// the window's rectangle, or the part a skin's picture leaves of it. The drag slides along the edge
// it meets.
TEST_F(StartupAndShutdownTest, TheChatPanelDraggedFarKeepsItsBoxInsideTheWindowsShape) {
    prepare(kSettings);
    MainWindow& main = mainWindow();
    main.resize(zv::mainWindowSizeFor(700));
    const QRegion withoutItsFoot = QRegion(main.rect()).subtracted(QRect(0, main.height() - 60, main.width(), 60));
    for (const QRegion& shape : {QRegion(), withoutItsFoot}) {
        main.setMask(shape);
        main.placeChatPanelAt({5, 300});
        const QRegion inside = shape.isEmpty() ? QRegion(main.rect()) : shape;
        const auto whollyInside = [&inside](const QRect& box) { return inside.intersected(box) == QRegion(box); };
        ASSERT_TRUE(whollyInside(main.inputBox->geometry().translated(main.chatPanel->pos()))) << "the box starts inside";
        // Each way out of the window (as the user dragged it about 440 left and 275 down), in steps
        // of the pointer.
        for (const QPoint away : {QPoint(-440, 275), QPoint(600, 0), QPoint(0, -500), QPoint(0, 400)}) {
            main.placeChatPanelAt({5, 300});
            main.onChatPanelPressed({zv::kLeftButton, 30, 10});
            for (int step = 1; step <= 10; ++step)
                main.onChatPanelDragged({zv::kLeftButton, 30 + away.x() / 10, 10 + away.y() / 10});
            const QRect box = main.inputBox->geometry().translated(main.chatPanel->pos());
            EXPECT_TRUE(whollyInside(box))
                << away.x() << "," << away.y() << (shape.isEmpty() ? "" : " with a skin") << ": the box at " << box.x() << ","
                << box.y() << " " << box.width() << "x" << box.height();
        }
        // Within the shape it follows the pointer as before (leftwards and up: at 5,300 the panel's
        // right edge is 2 px from the window's, which it may not pass).
        main.placeChatPanelAt({5, 300});
        main.onChatPanelPressed({zv::kLeftButton, 30, 10});
        main.onChatPanelDragged({zv::kLeftButton, 27, 5});
        EXPECT_EQ(main.chatPanel->pos(), QPoint(2, 295));
    }
    main.clearMask();
}

TEST_F(StartupAndShutdownTest, BackgroundPressAimsTheLeadBallAndInterrupts) {
    prepare(kSettings);
    MainWindow& main = mainWindow();
    main.onBackgroundPressed({zv::kRightButton, 120, 80});
    auto& talk = zv::chat::chatTurn().conversation();
    EXPECT_EQ(zv::magicBalls().swarmMembers[0].goalX, 120);
    EXPECT_EQ(zv::magicBalls().swarmMembers[0].goalY, 80);
    EXPECT_TRUE(talk.userInterrupted);
}

TEST_F(StartupAndShutdownTest, TheBallPictureShapesAllFiveBalls) {
    // A strip of four 30 x 20 frames; the mask frame keeps a 10 x 6 block in its middle.
    QImage strip(30, 80, QImage::Format_RGB32);
    strip.fill(Qt::darkRed);
    for (int y = 60; y < 80; ++y)
        for (int x = 0; x < 30; ++x)
            strip.setPixel(x, y, x >= 10 && x < 20 && y >= 67 && y < 73 ? 0xFF000000u : 0xFFFFFFFFu);
    prepare(kSettings);
    fs::create_directories(dataRoot / "Images/MagicBall");
    ASSERT_TRUE(strip.save(QString::fromStdString((dataRoot / "Images/MagicBall/BeanyRed.bmp").string()), "BMP"));
    MainWindow& main = mainWindow();
    for (int i = 1; i <= 5; ++i) {
        // Before the start the balls are as built: 46 pixels square, in the window's pixels.
        EXPECT_DOUBLE_EQ(main.ballButtons[i - 1]->hostWidth(), 46.0) << i;
        EXPECT_EQ(main.ballButtons[i - 1]->size(), QSize(46, 46)) << i;
    }
    start();
    for (int i = 1; i <= 5; ++i) {
        zv::PictureButton* ball = main.ballButtons[i - 1];
        EXPECT_FALSE(ball->isVisible()) << i;  // the ball modes show them
        EXPECT_EQ(ball->parentWidget(), &main) << i;
        EXPECT_EQ(ball->size(), QSize(30, 20)) << i;
        EXPECT_DOUBLE_EQ(ball->hostHeight(), 20.0) << i;
        EXPECT_TRUE(ball->mask().contains(QPoint(15, 9))) << i;
        EXPECT_FALSE(ball->mask().contains(QPoint(2, 2))) << i;
        // A fractional place is kept, as the ball steps need.
        ball->setHostLeft(10.4);
        EXPECT_DOUBLE_EQ(ball->hostLeft(), 10.4) << i;
        EXPECT_EQ(ball->x(), 10) << i;
    }
}

TEST_F(StartupAndShutdownTest, ABallPictureThatIsNoPictureLeavesTheBallsAsTheyAre) {
    prepare(kSettings);
    write("Images/MagicBall/BeanyRed.bmp", "not a picture");
    start();
    EXPECT_TRUE(mainWindow().isVisible());
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(mainWindow().ballButtons[i - 1]->picture().isNull()) << i;
        EXPECT_EQ(mainWindow().ballButtons[i - 1]->size(), QSize(46, 46)) << i;
    }
    // The steps after the picture still ran.
    EXPECT_TRUE(zv::magicBalls().soundsOn);
    // No ball sound in the data folder: the balls stay silent.
    for (const std::string& name : zv::magicBalls().soundNames) EXPECT_EQ(name, "");
}

TEST_F(StartupAndShutdownTest, TheBallSoundIsGivenToEveryBallWhenItsFileIsThere) {
    prepare(kSettings);
    write("Sounds/MagicBall/twang1.wav", "RIFF");
    start();
    for (const std::string& name : zv::magicBalls().soundNames) EXPECT_EQ(name, "twang1");
}

TEST_F(StartupAndShutdownTest, VolumeIsTheProgramsOwnGain) {
    prepare(kSettings);
    start();
    EXPECT_EQ(zv::outputGainLeft(), 0xFFFF);
    scenesPanel().volumeSlider->setValue(50);
    EXPECT_EQ(zv::outputGainLeft(), zv::gainForPercent(50));
    EXPECT_EQ(zv::outputGainRight(), zv::gainForPercent(50));
    zv::saveSettings();
    EXPECT_NE(read("Data/Settings.dat").find("\r\nMasterVolume=" + std::to_string(zv::gainForPercent(50)) + "\r\n"),
              std::string::npos);
}

TEST_F(StartupAndShutdownTest, ReplyLogIsSavedWhenLongerThan100Characters) {
    prepare(kSettings);
    zv::programState().dataFolder = dataRoot.string() + "/";
    engine.outputs["GetLastRawOutMessages"] = std::string(100, 'a');
    zv::chat::saveLastEngineReplies();
    EXPECT_FALSE(fs::exists(dataRoot / "Data/LastRawOutMsgs.dat"));
    engine.outputs["GetLastRawOutMessages"] = std::string(101, 'b');
    zv::chat::saveLastEngineReplies();
    EXPECT_EQ(read("Data/LastRawOutMsgs.dat"), std::string(101, 'b') + "\r\n");
}

// A part of the settings save that ends by an exception (here: the box telling its failure could
// not be shown) is made again at the next save. An owed save is passed over only while it is being
// made, never for good.
TEST_F(StartupAndShutdownTest, ASettingsSaveEndedByAnExceptionIsMadeAtTheNextSave) {
    class BoxThatFails : public zv::MessagePresenter {
    public:
        zv::MessageResult present(const zv::MessageRequest&) override { throw std::runtime_error("no box could be shown"); }
    } boxThatFails;
    struct Case {
        const char* part;
        std::function<void()> breakIt, mendIt;
        const char* file;
    };
    const Case cases[] = {
        {"the settings file",
         [this] {
             fs::remove(dataRoot / "Data/Settings.dat");
             fs::create_directories(dataRoot / "Data/Settings.dat/blocked");
         },
         [this] { fs::remove_all(dataRoot / "Data/Settings.dat"); },
         "Data/Settings.dat"},
        {"the last replies",
         [this] { engine.failing = {"GetLastRawOutMessagesLength"}; },
         [this] {
             engine.failing.clear();
             engine.outputs["GetLastRawOutMessages"] = std::string(101, 'b');
         },
         "Data/LastRawOutMsgs.dat"},
    };
    prepare(kSettings);
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        c.breakIt();
        zv::setMessagePresenter(&boxThatFails);
        EXPECT_THROW(zv::saveSettings(), std::runtime_error);
        zv::setMessagePresenter(&presenter());
        c.mendIt();
        zv::saveSettings();
        EXPECT_TRUE(fs::is_regular_file(dataRoot / c.file));
    }
}

// The trigger-word switch of the first scene is enabled only when that scene has a picture for
// it, whatever the settings tick; the settings' tick itself stays.
TEST_F(StartupAndShutdownTest, TheFirstScenesTriggerWordSwitchIsEnabledOnlyWhenTheSceneCanTakeIt) {
    struct Case {
        const char* scene;
        bool enabled;
    };
    for (const Case c : {Case{"BG=garden;\r\n", false}, Case{"BG=garden;\r\nTP=t.jpg;\r\n", true},
                         Case{"BG=garden;\r\nNI=n.jpg;\r\n", true}, Case{"BG=garden;\r\ntp=t.jpg;\r\n", false}}) {
        SCOPED_TRACE(c.scene);
        TearDown();
        SetUp();
        prepare(std::string(kSettings) + "AutoTrig=on\r\n");
        write("Scenes/Garden.scn", c.scene);
        start();
        EXPECT_EQ(scenesPanel().triggerWordsCheck->isEnabled(), c.enabled);
        EXPECT_TRUE(scenesPanel().triggerWordsCheck->isChecked());
        EXPECT_TRUE(zv::programState().triggerWordsOn);
    }
}

TEST_F(StartupAndShutdownTest, BrowserRefusesOtherAddresses) {
    zv::programState().dataFolder = dataRoot.string() + "/";
    for (const char* target : {"file:///etc/passwd", "/etc/passwd", "..\\x.html", "mailto:a@b"}) {
        presenter().shown.clear();
        zv::openInBrowser(target, zv::programState().dataFolder);
        ASSERT_EQ(presenter().shown.size(), 1u) << target;
        EXPECT_EQ(presenter().shown[0].caption, "Browser Unavailable");
    }
}

TEST_F(StartupAndShutdownTest, SplashQuitAreaEndsWithoutSaving) {
    prepare(kSettings);
    splashWindow().onQuitClicked();
    EXPECT_EQ(programEnds(), 1);
    EXPECT_EQ(read("Data/Settings.dat"), kSettings);
}

TEST_F(StartupAndShutdownTest, ClosingTheSplashOrTheIntroBeforeStartingEndsTheProgram) {
    prepare(kSettings);
    splashWindow().show();
    splashWindow().close();
    EXPECT_EQ(programEnds(), 1);

    prepare("Personality=Ada\r\nIntro=True\r\n38FirstOver=True\r\n");
    write("Data/Intro.dat", "Welcome!");
    splashWindow().onStartClicked();
    ASSERT_TRUE(introWindow().isVisible());
    introWindow().close();
    EXPECT_EQ(programEnds(), 2);
    EXPECT_FALSE(engine.called("LoadZuvaSettings"));
}

TEST_F(StartupAndShutdownTest, SplashShowsAnUnfinishedRunCounterAsEmpty) {
    prepare("Personality=Ada\r\nRunNum=7");
    splashWindow();
    EXPECT_EQ(splashWindow().runNumberLabel->text().toStdString(), "Run Number ");
    EXPECT_EQ(zv::programState().runNumber.number, std::optional<int16_t>(0));
}

TEST_F(StartupAndShutdownTest, FirstRunScopeGoesToTheEngineOnlyAsANumber) {
    struct Case {
        const char* line;
        const char* scope;   // Scope afterwards
        const char* engine;  // argument of ChangeScopeValue; nullptr: not called
    } cases[] = {{"", "333", "333"}, {"Scope=250.5\r\n", "250", "250"}, {"Scope=abc\r\n", "abc", nullptr},
                 {"Scope=40000\r\n", "40000", nullptr}};
    for (const Case& c : cases) {
        SetUp();
        prepare(std::string("Personality=Ada\r\n") + c.line);
        start();
        EXPECT_EQ(zv::programState().searchScope, c.scope) << c.line;
        if (c.engine) EXPECT_EQ(engine.argsOf("ChangeScopeValue"), c.engine) << c.line;
        else EXPECT_FALSE(engine.called("ChangeScopeValue")) << c.line;
        TearDown();
    }
}

TEST_F(StartupAndShutdownTest, ScenePictureIsPlacedFromTheWindowSize) {
    prepare("Personality=Ada\r\n38FirstOver=True\r\nSceneSize=700\r\n");
    write("Skins/Plain.skn", "Skin=Plain\r\n");  // the size is a skin's; without one the own layout grows the window
    start();
    MainWindow& main = mainWindow();
    ASSERT_EQ(main.width(), 700);
    ASSERT_EQ(main.height(), 528);
    // 700 / 15 = 46.7; 528 / 12 = 44; 700 - 2 * 46.7 = 606.7; 607 / 1.4 = 433.6
    EXPECT_EQ(main.scenePicture->geometry(), QRect(47, 44, 607, 434));
}

// A start whose scene has a skin of its own, at a window size other than the default: the scene
// picture fills the place the window's size gives it (the skin names its size for the default
// window only), the skin box names the skin in use, and the scene properties' Associate keeps it.
TEST_F(StartupAndShutdownTest, ASceneWithItsOwnSkinStartsFillingItsPlaceAndTheSkinIsNamed) {
    prepare("Personality=Ada\r\n38FirstOver=True\r\nSceneSize=760\r\nSkin=Deep\r\nSceneUI=Own\r\n");
    for (const char* name : {"Plain", "Deep"})
        write(std::string("Skins/") + name + ".skn", std::string("Skin=") + name + "\r\nMainPicWidth=607\r\nMainPicHeight=434\r\n");
    write("Scenes/Own.scn", "SkinAssoc=Deep;SkinHue=0;\r\n");
    start();
    MainWindow& main = mainWindow();
    ASSERT_NE(main.width(), 700);
    EXPECT_EQ(main.scenePicture->geometry(), zv::scenePicturePlace(main.width(), main.height(), main.contentsRect().width()));
    EXPECT_EQ(zv::programState().currentSkinName, "Deep");
    EXPECT_EQ(scenesPanel().skinChooser->currentText(), "Deep");
    presenter().shown.clear();
    write("Scenes/Own.scn", "BG=x;\r\n");
    scenePropertiesWindow().onAssociateSkinClicked();
    EXPECT_TRUE(presenter().shown.empty()) << presenter().shown.front().text;
    EXPECT_NE(read("Scenes/Own.scn").find("SkinAssoc=Deep;"), std::string::npos) << read("Scenes/Own.scn");
}

namespace {

// Where a box over the scene stands on the scene picture, as fractions of the picture's size.
QPointF placeOnScene(const QRect& box, const QRect& scene) {
    return {double(box.x() - scene.x()) / scene.width(), double(box.y() - scene.y()) / scene.height()};
}

// The share of the box's picture that the window shows where the box stands.
double shownShare(const QImage& shot, const QRect& box, const QImage& picture) {
    const QImage own = picture.convertToFormat(QImage::Format_RGB32);
    int same = 0, all = 0;
    for (int y = 0; y < std::min(box.height(), own.height()); ++y)
        for (int x = 0; x < std::min(box.width(), own.width()); ++x, ++all)
            same += (shot.pixel(box.x() + x, box.y() + y) & 0xFFFFFF) == (own.pixel(x, y) & 0xFFFFFF);
    return all ? double(same) / all : 0;
}

}  // namespace

// Without any usable skin the program's own layout draws the bundled scene, and her mouth and the
// user's picture stand where they stand on it with the skin: a look at what the window shows.
TEST_F(StartupAndShutdownTest, TheOwnLayoutDrawsTheSceneWithTheMouthAndTheUsersPictureInPlace) {
    splashWindow();  // installs the bundled data folder
    auto places = [] {
        MainWindow& main = mainWindow();
        const QRect scene = main.scenePicture->geometry();
        return std::pair{placeOnScene(main.characterMouthBox->geometry(), scene),
                         placeOnScene(main.userMouthBox->geometry(), scene)};
    };
    // The bundled settings show the intro first.
    auto startAsAUser = [] {
        splashWindow().onStartClicked();
        if (introWindow().isVisible()) introWindow().onContinueClicked();
        ASSERT_TRUE(mainWindow().isVisible());
    };
    startAsAUser();
    const auto skinned = places();

    zv::destroyAllFormsForTests();
    zvtest::resetProgramForTests();
    for (const auto& entry : fs::directory_iterator(dataRoot / "Skins")) fs::remove(entry.path());
    startAsAUser();
    std::string told;
    for (const auto& m : presenter().shown) told += m.text + " | ";
    ASSERT_NE(told.find("No skin can be used: the skin \"Zuva\" cannot be used (there is no file Zuva.skn in the Skins folder)"),
              std::string::npos)
        << told;
    MainWindow& main = mainWindow();
    QApplication::processEvents();
    const QImage shot = main.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect scene = main.scenePicture->geometry();
    ASSERT_TRUE(QRect(QPoint(0, 0), main.size()).contains(scene));
    EXPECT_GT(scene.width(), 300);
    EXPECT_GT(main.chatPanel->geometry().top(), scene.bottom());
    // The scene is drawn: its picture fills the scene's place but for the boxes over it.
    EXPECT_GT(shownShare(shot, scene, main.scenePictureOf(zv::SceneBox::Scene)), 0.8);
    const std::pair<QLabel*, zv::SceneBox> boxes[] = {{main.characterMouthBox, zv::SceneBox::CharacterMouth},
                                                      {main.userMouthBox, zv::SceneBox::UserMouth}};
    const auto standIn = places();
    for (const auto& [box, which] : boxes) {
        SCOPED_TRACE(static_cast<int>(which));
        ASSERT_FALSE(box->isHidden());
        EXPECT_TRUE(scene.contains(box->geometry()));
        EXPECT_GT(shownShare(shot, box->geometry(), main.scenePictureOf(which)), 0.95);
    }
    EXPECT_NEAR(standIn.first.x(), skinned.first.x(), 0.01);
    EXPECT_NEAR(standIn.first.y(), skinned.first.y(), 0.01);
    EXPECT_NEAR(standIn.second.x(), skinned.second.x(), 0.01);
    EXPECT_NEAR(standIn.second.y(), skinned.second.y(), 0.01);
}

// A second start of the program, or the main window restored from the taskbar, brings back every
// window the program shows beside it, as each was before the main window's minimise button took
// them down; a window the user closed stays closed.
TEST_F(StartupAndShutdownTest, ASecondStartBringsBackEveryWindowTheProgramShows) {
    prepare(kSettings);
    start();
    MainWindow& main = mainWindow();
    ChatWindow& chat = chatWindow();
    ScenesPanel& panel = scenesPanel();
    chat.detachFrom(main);
    magicBallWindow().hide();
    auto minimised = [](QWidget& w) { return bool(w.windowState() & Qt::WindowMinimized); };
    const std::vector<QWidget*> shown = {&main, &chat, &panel};
    for (QWidget* w : shown) ASSERT_TRUE(w->isVisible());

    main.onMinimiseClicked();
    for (QWidget* w : shown) ASSERT_TRUE(minimised(*w));
    bringProgramForward();  // what a second start on the data folder asks of this program
    for (QWidget* w : shown) {
        EXPECT_FALSE(minimised(*w)) << w->metaObject()->className();
        EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
    }
    EXPECT_FALSE(magicBallWindow().isVisible());

    // The user restores the main window from the taskbar.
    main.onMinimiseClicked();
    panel.hide();
    main.setWindowState(main.windowState() & ~Qt::WindowMinimized);
    EXPECT_FALSE(minimised(chat));
    EXPECT_FALSE(panel.isVisible());
}

// A second start brings back every window the user has open, also those the user minimised with
// their own button while the main window stayed up: each of the menu's 2D windows in turn.
TEST_F(StartupAndShutdownTest, ASecondStartBringsBackAWindowTheUserMinimisedOnItsOwn) {
    prepare(kSettings);
    start();
    MainWindow& main = mainWindow();
    // The 3D views show a render of their own that only a display with OpenGL gives.
    const std::set<MenuWindow> threeD = {MenuWindow::Room3d, MenuWindow::TalkingHead, MenuWindow::TalkingHeadOptions,
                                         MenuWindow::DreamView, MenuWindow::FullscreenInfo};
    int tried = 0;
    for (int i = 0; i < kMenuWindowCount; ++i) {
        const auto which = static_cast<MenuWindow>(i);
        if (threeD.count(which)) continue;
        SCOPED_TRACE(menuWindowName(which));
        QWidget& window = menuWindow(which);
        window.show();
        window.showMinimized();
        ASSERT_TRUE(window.isMinimized());
        ASSERT_FALSE(main.isMinimized());
        bringProgramForward();  // what a second start on the data folder asks of this program
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.isMinimized());
        EXPECT_FALSE(main.isMinimized());
        ++tried;
    }
    EXPECT_EQ(tried, kMenuWindowCount - static_cast<int>(threeD.size()));
}

// Each of the program's windows beside the main one, restored from its own taskbar entry, brings
// back the main window and the other windows the main window's minimise button took down.
TEST_F(StartupAndShutdownTest, RestoringAnyOfTheProgramsWindowsBringsBackAllOfThem) {
    prepare(kSettings);
    start();
    MainWindow& main = mainWindow();
    ChatWindow& chat = chatWindow();
    ScenesPanel& panel = scenesPanel();
    MagicBallWindow& balls = magicBallWindow();
    chat.detachFrom(main);
    balls.show();
    auto minimised = [](QWidget& w) { return bool(w.windowState() & Qt::WindowMinimized); };
    const std::vector<QWidget*> shown = {&main, &chat, &panel, &balls};
    for (QWidget* restored : {static_cast<QWidget*>(&chat), static_cast<QWidget*>(&panel), static_cast<QWidget*>(&balls)}) {
        SCOPED_TRACE(restored->metaObject()->className());
        main.onMinimiseClicked();
        for (QWidget* w : shown) ASSERT_TRUE(minimised(*w)) << w->metaObject()->className();
        restored->setWindowState(restored->windowState() & ~Qt::WindowMinimized);  // its taskbar entry
        for (QWidget* w : shown) {
            EXPECT_FALSE(minimised(*w)) << w->metaObject()->className();
            EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
        }
        // The keyboard is where the user types, in the detached chat.
        QApplication::processEvents();
        EXPECT_EQ(QGuiApplication::focusWindow(), chat.windowHandle());
        EXPECT_EQ(QApplication::focusWidget(), chat.inputBox);
    }
    // A window the user closed stays closed.
    main.onMinimiseClicked();
    panel.hide();
    chat.setWindowState(chat.windowState() & ~Qt::WindowMinimized);
    EXPECT_FALSE(minimised(main));
    EXPECT_FALSE(panel.isVisible());
}

// On a first start she asks the user's name. What the user types the moment the chat appears,
// before she has said a word, goes into the box that shows (the chat part of the main window, or
// the detached chat), and its Return waits for her question: the name is taken whole, and nothing
// else goes as the user's line. So do the keys typed right after the click on the start window
// (the splash's Start, the intro's Continue), which the window system still hands to that window
// while the program sets up and it gives way to the chat.
TEST_F(StartupAndShutdownTest, TheNameTypedAsTheChatAppearsIsTakenWholeAfterHerGreeting) {
    enum class KeysIn { TheChatsWindow, TheStartWindowAsTheProgramSetsUp, TheStartWindowOnceItIsGone };
    struct Case {
        const char* what;
        bool intro;  // the window clicked to start: the intro's Continue, or the splash's Start
        KeysIn keysIn;
        bool detached;
    };
    const Case cases[] = {
        {"the chat part of the main window", false, KeysIn::TheChatsWindow, false},
        {"the detached chat", false, KeysIn::TheChatsWindow, true},
        {"Start, as the program sets up, the chat part of the main window", false, KeysIn::TheStartWindowAsTheProgramSetsUp, false},
        {"Start, as the program sets up, the detached chat", false, KeysIn::TheStartWindowAsTheProgramSetsUp, true},
        {"Start, the splash gone, the chat part of the main window", false, KeysIn::TheStartWindowOnceItIsGone, false},
        {"Start, the splash gone, the detached chat", false, KeysIn::TheStartWindowOnceItIsGone, true},
        {"Continue, as the program sets up, the chat part of the main window", true, KeysIn::TheStartWindowAsTheProgramSetsUp, false},
        {"Continue, as the program sets up, the detached chat", true, KeysIn::TheStartWindowAsTheProgramSetsUp, true},
        {"Continue, the intro gone, the chat part of the main window", true, KeysIn::TheStartWindowOnceItIsGone, false},
        {"Continue, the intro gone, the detached chat", true, KeysIn::TheStartWindowOnceItIsGone, true},
    };
    // The engine that hands the keys over as the program sets up: the start window clicked still shows.
    struct TypedAtAsItLoads : zvtest::RecordingEngine {
        std::function<void()> duringLoad;
        void LoadZuvaSettings(const char* settingsText) override {
            zvtest::RecordingEngine::LoadZuvaSettings(settingsText);
            if (duringLoad) std::exchange(duringLoad, nullptr)();
        }
    };
    // Keys as the window system hands them to a window, which gives them to its keyboard's box: in
    // one go, as it hands over those it holds while the program is busy.
    const auto typeInto = [](QWindow* window, const QString& keys) {
        for (const QChar key : keys)
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                std::unique_ptr<QKeyEvent> event(zvtest::typedKeyEvent(type, key));
                QCoreApplication::sendEvent(window, event.get());
            }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        TypedAtAsItLoads typedAt;
        zv::setEngine(&typedAt);
        prepare(std::string("Personality=Ada\r\n38FirstOver=True\r\nIntro=") + (c.intro ? "True" : "False") + "\r\n");
        zv::programState().textOnly = true;
        QWidget* clicked = &splashWindow();
        if (c.intro) {
            splashWindow().onStartClicked();
            ASSERT_TRUE(introWindow().isVisible());
            clicked = &introWindow();
        }
        ASSERT_NE(clicked->windowHandle(), nullptr);
        if (c.keysIn == KeysIn::TheStartWindowAsTheProgramSetsUp)
            typedAt.duringLoad = [&] {
                EXPECT_TRUE(clicked->isVisible());
                typeInto(clicked->windowHandle(), "Sam\n");
            };
        if (c.intro) introWindow().onContinueClicked();
        else splashWindow().onStartClicked();
        EXPECT_FALSE(typedAt.duringLoad) << "the set-up read the settings";
        if (c.detached) chatWindow().detachFrom(mainWindow());
        QWidget& typing = c.detached ? static_cast<QWidget&>(chatWindow()) : mainWindow();
        ASSERT_TRUE(typing.isVisible());
        ASSERT_FALSE(clicked->isVisible());
        ASSERT_FALSE(zv::programState().startupDone);
        if (c.keysIn == KeysIn::TheChatsWindow) typeInto(typing.windowHandle(), "Sam\n");
        if (c.keysIn == KeysIn::TheStartWindowOnceItIsGone) typeInto(clicked->windowHandle(), "Sam\n");
        const std::string& log = zv::chat::chatTurn().state().chatLog;
        ASSERT_TRUE(zvtest::waitUntil([&] {
            return zv::programState().userName != "User" && !zv::chat::chatTurn().conversation().answeringTypedLine;
        }, 5000)) << log;
        EXPECT_EQ(zv::programState().userName, "Sam");
        EXPECT_TRUE(log.starts_with(std::string("Zuva: ") + zv::kFirstTalkQuestion + "\r\nUser: Sam.\r\nZuva: Hi Sam.")) << log;
        EXPECT_EQ(zvtest::userLines(log, "User"), std::vector<std::string>{"Sam."});
        EXPECT_FALSE(typedAt.called("DeliverMessage"));
        zv::setEngine(&engine);
    }
}

// A window the user closes gives the keyboard back to the chat, late on a busy desktop: the keys she
// types meanwhile, which the window system still hands to the closed window, go into the box she
// types her lines into (the main window's, or the detached chat's), whichever of the program's
// windows she closed, found from the windows loaded.
TEST_F(StartupAndShutdownTest, KeysTypedAsAWindowClosesGoToTheChatsBox) {
    prepare(kSettings);
    start();
    MainWindow& main = mainWindow();
    ChatWindow& chat = chatWindow();
    main.greetingTimer->setEnabled(false);
    // The 3D views show a render of their own that only a display with OpenGL gives.
    const std::set<MenuWindow> threeD = {MenuWindow::Room3d, MenuWindow::TalkingHead, MenuWindow::TalkingHeadOptions,
                                         MenuWindow::DreamView, MenuWindow::FullscreenInfo};
    for (int i = 0; i < kMenuWindowCount; ++i)
        if (!threeD.count(static_cast<MenuWindow>(i)) && static_cast<MenuWindow>(i) != MenuWindow::Chat) menuWindow(static_cast<MenuWindow>(i));
    const std::set<std::string> chatsOwn = {"MainWindow", "ChatWindow", "SplashWindow", "IntroWindow"};
    std::vector<QPointer<zv::Form>> closing;
    for (zv::Form* form : zv::loadedForms())
        if (!chatsOwn.count(form->metaObject()->className())) closing.emplace_back(form);
    ASSERT_GE(closing.size(), 12u);
    int tried = 0;
    for (const bool detached : {false, true}) {
        if (detached) chat.detachFrom(main);
        else if (chat.isVisible()) chat.attachTo(main);
        QPlainTextEdit* box = detached ? chat.inputBox : main.inputBox;
        for (const QPointer<zv::Form>& form : closing) {
            if (!form) continue;
            SCOPED_TRACE(std::string(form->metaObject()->className()) + (detached ? ", the chat detached" : ", the chat in the main window"));
            box->clear();
            box->window()->activateWindow();
            box->setFocus();
            QApplication::processEvents();
            form->show();
            form->activateWindow();
            QApplication::processEvents();
            QPointer<QWindow> window = form->windowHandle();
            ASSERT_TRUE(window);
            form->close();  // the frame's close button
            if (!window) {
                ADD_FAILURE() << "gone at its close";
                continue;
            }
            ASSERT_FALSE(window->isVisible());
            // The keys come in one go, as the window system hands over those it holds: the window a
            // close unloads is deleted only once the program is back in its event loop.
            for (const QChar key : QString("kept"))
                for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    std::unique_ptr<QKeyEvent> event(zvtest::typedKeyEvent(type, key));
                    QCoreApplication::sendEvent(window, event.get());
                }
            EXPECT_EQ(box->toPlainText().toStdString(), "kept");
            ++tried;
        }
    }
    EXPECT_GE(tried, static_cast<int>(closing.size()));
}

// Whichever window is brought back from the taskbar, the keyboard goes into the box the user types
// her lines into (the detached chat's, or the main window's while the chat is part of it), even
// when the window manager hands the keyboard to one of the windows brought back with it as they
// reach the screen.
TEST_F(StartupAndShutdownTest, TheWindowRestoredFromTheTaskbarTakesTheKeyboard) {
    prepare(kSettings);
    start();
    MainWindow& main = mainWindow();
    ChatWindow& chat = chatWindow();
    ScenesPanel& panel = scenesPanel();
    chat.detachFrom(main);
    // Her greeting hands the keyboard to the chat's box on each of its ticks; it is not what is
    // tried here.
    main.greetingTimer->setEnabled(false);
    struct Case {
        const char* what;
        QWidget* restored;
        QWidget* typedBox;
        QWidget* mappedLast;  // where the window manager puts the keyboard meanwhile
    };
    const Case cases[] = {
        {"the chat", &chat, chat.inputBox, &panel},
        {"the scenes panel", &panel, chat.inputBox, &main},
        {"the main window", &main, chat.inputBox, &panel},
        {"the main window, the chat part of it", &main, main.inputBox, &panel},
        {"the scenes panel, the chat part of the main window", &panel, main.inputBox, &panel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.typedBox == main.inputBox && chat.isVisible()) chat.attachTo(main);
        // The keyboard starts away from the typed box.
        QPlainTextEdit* replies = chat.isVisible() ? chat.repliesBox : main.repliesBox;
        replies->window()->activateWindow();
        replies->setFocus();
        QApplication::processEvents();
        main.onMinimiseClicked();
        QApplication::processEvents();
        c.restored->setWindowState(c.restored->windowState() & ~Qt::WindowMinimized);  // its taskbar entry
        c.mappedLast->activateWindow();
        QApplication::processEvents();
        QWidget* typing = c.typedBox->window();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == typing->windowHandle(); }, 3000));
        QTest::qWait(100);
        EXPECT_EQ(QGuiApplication::focusWindow(), typing->windowHandle());
        EXPECT_EQ(QApplication::focusWidget(), c.typedBox);
    }
}

// The chat window is made before the start-up load reads the character's name: its title (and
// taskbar entry) follows the name once it is read, and when the Options window changes it.
TEST_F(StartupAndShutdownTest, TheChatWindowIsTitledWithTheCharactersName) {
    std::string settings = kSettings;
    settings.replace(settings.find("BotsName=Zuva"), 13, "BotsName=Mira");
    prepare(settings);
    start();
    EXPECT_EQ(chatWindow().windowTitle().toStdString(), "Mira");
    optionsWindow().characterNameBox->setText("Nia");
    EXPECT_EQ(chatWindow().windowTitle().toStdString(), "Nia");
}

// A message box shown during the start-up (a skin's, for one) runs the events the detached chat's
// first placing waits on before the main window is shown and centred: the chat stays off the
// screen meanwhile, and goes under the main window as it shows, not where the main window was
// before.
TEST_F(StartupAndShutdownTest, AMessageBeforeTheMainWindowShowsStillPutsTheChatBelowIt) {
    prepare(kSettings);
    MainWindow& main = mainWindow();
    ChatWindow& chat = chatWindow();
    ASSERT_FALSE(main.isVisible());
    main.resize(300, 200);  // small enough for the chat to fit below it on the screen
    main.move(0, 0);
    chat.detachFrom(main);
    QCoreApplication::processEvents();  // the message box's own event loop
    // Detached, but kept off the screen while its place is not known.
    EXPECT_TRUE(chat.isVisible());
    EXPECT_FALSE(chat.windowHandle() && chat.windowHandle()->isVisible()) << "an empty chat window shows before its place is known";
    main.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(chat.windowHandle());
    EXPECT_TRUE(chat.windowHandle()->isVisible());
    // A while later, as on a busy machine: no other placing moves it from there.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 300) zvtest::nextEvents();
    const QRect under = main.frameGeometry();
    const QRect placed = chat.frameGeometry();
    EXPECT_NE(under.topLeft(), QPoint(0, 0));  // the main window moved as it showed
    EXPECT_FALSE(placed.intersects(under)) << placed.y() << " " << under.bottom();
    EXPECT_GT(placed.top(), under.bottom());
    EXPECT_NEAR(placed.center().x(), under.center().x(), 1);
}

// Abort in the error report ends the program, but first saves what the exit would save: the
// learning of this run and the settings. Before the start-up load is through nothing of the run is
// there, and the files on disk stay as they are.
TEST_F(StartupAndShutdownTest, AbortInAnErrorReportSavesWhatTheExitSavesThenEnds) {
    const auto failing = [] { zv::guarded("TestWindow", "onClicked", [] { ZV_RAISE(zv::kErrFileNotFound, "File not found"); }); };
    prepare(kSettings);
    const std::string oldMemory = read("Personalities/Ada.mem");
    splashWindow();
    presenter().answers = {zv::MessageResult::Abort};
    failing();
    EXPECT_EQ(programEnds(), 1);
    EXPECT_EQ(read("Data/Settings.dat"), kSettings);
    EXPECT_EQ(read("Personalities/Ada.mem"), oldMemory);

    splashWindow().onStartClicked();
    presenter().shown.clear();
    presenter().answers = {zv::MessageResult::Abort};
    failing();
    EXPECT_EQ(programEnds(), 2);
    ASSERT_EQ(presenter().shown.size(), 1u);
    EXPECT_EQ(presenter().shown[0].buttons, zv::MessageButtons::AbortRetryIgnore);
    EXPECT_EQ(read("Personalities/Ada.mem"), savedMemory);
    EXPECT_NE(read("Data/Settings.dat").find("\r\nRunNum=8\r\n"), std::string::npos);

    // A save that fails on the way is told in plain words, with no Abort in it: the program ends
    // once, after it.
    fs::remove(dataRoot / "Data/Settings.dat");
    fs::create_directories(dataRoot / "Data/Settings.dat/blocked");
    zv::programState().userName = "Pat";  // a settings text that has changed since the last save
    presenter().shown.clear();
    presenter().answers = {zv::MessageResult::Abort, zv::MessageResult::Cancel};
    failing();
    ASSERT_EQ(presenter().shown.size(), 2u);
    EXPECT_EQ(presenter().shown[1].buttons, zv::MessageButtons::TryAgainGoOn);
    EXPECT_EQ(programEnds(), 3);
}

namespace {

// A folder whose files this thread cannot write (the superuser's right to write past permissions
// dropped meanwhile), or a file with a folder in its place; mended on demand and at the end.
class Refusal {
public:
    Refusal(fs::path place, bool folder) : place_(std::move(place)), folder_(folder) {
        if (folder_) fs::permissions(place_, fs::perms::owner_read | fs::perms::owner_exec);
        else fs::create_directories(place_ / "blocked");
    }
    ~Refusal() { mend(); }
    Refusal(const Refusal&) = delete;
    Refusal& operator=(const Refusal&) = delete;
    void mend() {
        if (mended_) return;
        mended_ = true;
        if (folder_) fs::permissions(place_, fs::perms::owner_all);
        else fs::remove_all(place_);
    }
    // Whether writes are really refused here (not for a process that writes past permissions).
    bool refuses() const { return !folder_ || !zv::folderWriteProblem(place_.string()).empty(); }

private:
    fs::path place_;
    bool folder_;
    bool mended_ = false;
    WithoutPermissionOverride lowered_;
};

// Records every box as the test presenter does and answers it with `answer`.
class AnsweringPresenter final : public zv::MessagePresenter {
public:
    explicit AnsweringPresenter(std::function<zv::MessageResult(const zv::MessageRequest&)> answer) : answer_(std::move(answer)) {
        zv::setMessagePresenter(this);
    }
    ~AnsweringPresenter() override { zv::setMessagePresenter(&presenter()); }
    zv::MessageResult present(const zv::MessageRequest& request) override {
        presenter().shown.push_back(request);
        return answer_(request);
    }

private:
    std::function<zv::MessageResult(const zv::MessageRequest&)> answer_;
};

bool failedSaveBox(const zv::MessageRequest& shown) {
    return shown.buttons == zv::MessageButtons::TryAgainGoOn || shown.buttons == zv::MessageButtons::TryAgainGoOnCancel;
}

}  // namespace

// Each save of the exit whose folder refuses writes is told in plain words: the file, its folder
// and what is not saved, with Try Again and Go On Without It, and no error report. The script waits
// for the answer (its timer's ticks meanwhile pass). Going on, every other save is still made (the
// name typed in this run and the run count reach the settings); trying again once the disk takes
// writes saves it.
TEST_F(StartupAndShutdownTest, EachExitSaveThatCannotBeWrittenIsToldPlainlyAndCanBeTriedAgain) {
    const fs::path documents = dataRoot.parent_path();
    struct ExitSave {
        const char* name;
        fs::path refused;  // made unwritable after the start
        bool folder;       // else a folder takes the file's place
        fs::path file;
        const char* notSaved;
    };
    const ExitSave saves[] = {
        {"the personality", dataRoot / "Personalities", true, dataRoot / "Personalities/Ada.mem",
         "What Ada learnt since the last save is not saved."},
        {"the settings", dataRoot / "Data", true, dataRoot / "Data/Settings.dat",
         "The settings of this run (your name and the run count among them) are not saved."},
        {"the engine's last replies", dataRoot / "Data/LastRawOutMsgs.dat", false, dataRoot / "Data/LastRawOutMsgs.dat",
         "The character's last replies of this run are not saved"},
        {"the avatars' look", documents / "Zuva4Pro/3DMedia/Data", true, documents / "Zuva4Pro/3DMedia/Data/Character3D.dat",
         "The avatars' look of this run is not saved."},
    };
    for (const ExitSave& save : saves) {
        for (bool tryAgain : {false, true}) {
            SCOPED_TRACE(std::string(save.name) + (tryAgain ? ", tried again" : ", gone on without"));
            TearDown();
            SetUp();
            prepare(kSettings);
            start();
            // The replies share the settings' folder: they are saved only where they are the save refused.
            if (save.file.filename() == "LastRawOutMsgs.dat") engine.outputs["GetLastRawOutMessages"] = std::string(150, 'r');
            zv::avatars::avatarState().appearanceFileRead = true;  // the room was built in this run
            zv::avatars::avatarState().appearanceFileRefused = false;
            zv::programState().userName = "Ann";  // typed in this run
            // A look the exit would not write, so its save shows.
            if (save.file.filename() == "Character3D.dat") std::ofstream(save.file, std::ios::binary) << "GirlHairType=2\r\n";
            std::string before;
            zv::readWholeFile(save.file.string(), before);
            bool endedUnderTheBox = false;
            {
                Refusal refusal(save.refused, save.folder);
                if (!refusal.refuses()) GTEST_SKIP() << "this process writes in folders without write permission";
                AnsweringPresenter answering([&](const zv::MessageRequest& shown) {
                    if (!failedSaveBox(shown)) return zv::MessageResult::Ok;
                    // The exit's timer ticks on while the box waits for the user.
                    for (int tick = 0; tick < 3; ++tick) mainWindow().onExitScriptTick();
                    endedUnderTheBox = endedUnderTheBox || programEnds() > 0;
                    if (!tryAgain) return zv::MessageResult::Cancel;
                    refusal.mend();
                    return zv::MessageResult::Retry;
                });
                presenter().shown.clear();
                closeTheProgram();
            }
            std::vector<zv::MessageRequest> told;
            for (const auto& shown : presenter().shown) {
                EXPECT_EQ(shown.text.find("Location: QUELLISA."), std::string::npos) << shown.text;
                if (failedSaveBox(shown)) told.push_back(shown);
            }
            ASSERT_EQ(told.size(), 1u);  // once, though the exit saves the settings three times
            EXPECT_EQ(told[0].buttons, zv::MessageButtons::TryAgainGoOn);
            const std::string& text = told[0].text;
            // A folder that cannot be written is the reason; a folder in the file's place is kept as it is.
            const std::string named = "The file " + save.file.string() + " could not be written";
            EXPECT_EQ(text.rfind(save.folder ? named + ": " : named + " (Is a directory), so it is kept as it is.", 0), 0u) << text;
            if (save.folder) {
                EXPECT_NE(text.find("the folder " + save.refused.string() + " cannot be written"), std::string::npos) << text;
            }
            EXPECT_NE(text.find(save.notSaved), std::string::npos) << text;
            EXPECT_FALSE(endedUnderTheBox);
            EXPECT_EQ(programEnds(), 1);

            std::string after;
            zv::readWholeFile(save.file.string(), after);
            if (tryAgain) EXPECT_NE(after, before);
            else EXPECT_EQ(after, before);
            const std::string settings = read("Data/Settings.dat");
            const bool settingsSaved = tryAgain || save.file.filename() != "Settings.dat";
            EXPECT_EQ(zv::settingsValue(settings, "UsersName="), settingsSaved ? "Ann" : "Sam") << settings;
            EXPECT_EQ(zv::settingsValue(settings, "RunNum="), settingsSaved ? "8" : "7") << settings;
            if (save.file.filename() != "Ada.mem") {
                EXPECT_EQ(read("Personalities/Ada.mem"), savedMemory);
            }
        }
    }
}

// Loading another personality while the Personalities folder refuses writes: the save before the
// load says in plain words which file and folder and that what Ada learnt is not saved. Cancel keeps
// Ada loaded (nothing is lost); Go On Without It loads Bea; Try Again, once the folder takes writes,
// saves Ada and loads Bea. No answer ends the program, and the settings are saved at the exit.
TEST_F(StartupAndShutdownTest, ASwitchWhoseSaveCannotBeWrittenIsToldPlainlyAndLosesNothingUnasked) {
    const std::string oldMemory = "Old memory.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n";
    for (zv::MessageResult answer : {zv::MessageResult::Cancel, zv::MessageResult::Ignore, zv::MessageResult::Retry}) {
        SCOPED_TRACE(answer == zv::MessageResult::Cancel ? "Cancel" : answer == zv::MessageResult::Ignore ? "Go On" : "Try Again");
        TearDown();
        SetUp();
        prepare(kSettings);
        write("Personalities/Bea.mem", "Bea speaks.\r\n");
        write("Personalities/Bea.dt2", "{x|y}");
        start();
        zv::programState().userName = "Ann";
        PersonalityChooser& chooser = personalityChooser();
        chooser.listPersonalities();
        const auto bea = chooser.personalityList->findItems("Bea", Qt::MatchExactly);
        ASSERT_EQ(bea.size(), 1);
        chooser.personalityList->setCurrentItem(bea.front());
        {
            Refusal refusal(dataRoot / "Personalities", true);
            if (!refusal.refuses()) GTEST_SKIP() << "this process writes in folders without write permission";
            AnsweringPresenter answering([&](const zv::MessageRequest& shown) {
                if (shown.buttons == zv::MessageButtons::YesNo) return zv::MessageResult::Yes;  // "Do you want to load Bea?"
                if (!failedSaveBox(shown)) return zv::MessageResult::Ok;
                if (answer == zv::MessageResult::Retry) refusal.mend();
                return answer;
            });
            presenter().shown.clear();
            chooser.onLoadPersonalityClicked();
        }
        std::vector<zv::MessageRequest> told;
        for (const auto& shown : presenter().shown) {
            EXPECT_EQ(shown.text.find("Location: QUELLISA."), std::string::npos) << shown.text;
            if (failedSaveBox(shown)) told.push_back(shown);
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].buttons, zv::MessageButtons::TryAgainGoOnCancel);
        const std::string& text = told[0].text;
        EXPECT_EQ(text.rfind("The file " + (dataRoot / "Personalities/Ada.mem").string() + " could not be written: the folder " +
                                 (dataRoot / "Personalities").string() + " cannot be written",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find("What Ada learnt since the last save is not saved."), std::string::npos) << text;
        EXPECT_NE(text.find("load Bea"), std::string::npos) << text;
        EXPECT_EQ(programEnds(), 0);
        EXPECT_EQ(zv::programState().personalityName, answer == zv::MessageResult::Cancel ? "Ada" : "Bea");
        EXPECT_EQ(read("Personalities/Ada.mem"), answer == zv::MessageResult::Retry ? savedMemory : oldMemory);
        EXPECT_TRUE(chooser.autosaveTimer->enabled());

        closeTheProgram();
        EXPECT_EQ(programEnds(), 1);
        const std::string settings = read("Data/Settings.dat");
        EXPECT_EQ(zv::settingsValue(settings, "UsersName="), "Ann") << settings;
        EXPECT_EQ(zv::settingsValue(settings, "RunNum="), "8") << settings;
    }
}

// Abort, wherever a box offers it, never ends the program before the other owed saves are made:
// neither in the report of a fault while the personality is saved before a switch (one report, not
// a second identical one), nor when a folder refuses the save before a switch or the avatars' look
// at exit. When the program ends, the settings hold the name typed in this run and the next run count.
TEST_F(StartupAndShutdownTest, AbortWhereverOfferedEndsOnlyAfterTheOtherSaves) {
    const fs::path documents = dataRoot.parent_path();
    const auto loadBea = [] {
        PersonalityChooser& chooser = personalityChooser();
        chooser.listPersonalities();
        chooser.personalityList->setCurrentItem(chooser.personalityList->findItems("Bea", Qt::MatchExactly).front());
        chooser.onLoadPersonalityClicked();
    };
    struct Case {
        const char* name;
        const char* failingExport;  // a fault of the engine's
        fs::path refused;           // a folder that refuses writes
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a fault in the save before a switch", "GetMemoryLength", {}, loadBea},
        {"the save before a switch refused", nullptr, dataRoot / "Personalities",
         [&] {
             loadBea();
             closeTheProgram();
         }},
        {"the avatars' look at exit refused", nullptr, documents / "Zuva4Pro/3DMedia/Data", [] { closeTheProgram(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        prepare(kSettings);
        write("Personalities/Bea.mem", "Bea speaks.\r\n");
        start();
        zv::programState().userName = "Ann";
        zv::avatars::avatarState().appearanceFileRead = true;  // the room was built in this run
        zv::avatars::avatarState().appearanceFileRefused = false;
        if (c.failingExport) engine.failing.insert(c.failingExport);
        std::optional<std::string> settingsAtEnd;
        zv::setProgramEndHandler([&](int) {
            ++programEnds();
            if (!settingsAtEnd) settingsAtEnd = read("Data/Settings.dat");
        });
        {
            std::optional<Refusal> refusal;
            if (!c.refused.empty()) {
                refusal.emplace(c.refused, true);
                if (!refusal->refuses()) {
                    zv::setProgramEndHandler([](int) { ++programEnds(); });
                    GTEST_SKIP() << "this process writes in folders without write permission";
                }
            }
            AnsweringPresenter answering([](const zv::MessageRequest& shown) {
                switch (shown.buttons) {
                    case zv::MessageButtons::AbortRetryIgnore: return zv::MessageResult::Abort;
                    case zv::MessageButtons::YesNo: return zv::MessageResult::Yes;
                    default: return zv::MessageResult::Cancel;
                }
            });
            presenter().shown.clear();
            c.act();
        }
        zv::setProgramEndHandler([](int) { ++programEnds(); });
        engine.failing.clear();
        int reports = 0;
        for (const auto& shown : presenter().shown) reports += shown.buttons == zv::MessageButtons::AbortRetryIgnore;
        EXPECT_EQ(reports, c.failingExport ? 1 : 0);
        ASSERT_TRUE(settingsAtEnd);
        EXPECT_EQ(zv::settingsValue(*settingsAtEnd, "UsersName="), "Ann") << *settingsAtEnd;
        EXPECT_EQ(zv::settingsValue(*settingsAtEnd, "RunNum="), "8") << *settingsAtEnd;
    }
}

// The main window opens centred, as near as the scenes panel shown before it allows: where the
// screen has room for both side by side, neither stands over the other's buttons.
TEST_F(StartupAndShutdownTest, MainWindowOpensCentred) {
    prepare("Personality=Ada\r\n38FirstOver=True\r\nSceneSize=500\r\n");
    start();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect main = mainWindow().frameGeometry();
    QRect centred = main;
    centred.moveCenter(screen->availableGeometry().center());
    const QRect panel = scenesPanel().isVisible() ? scenesPanel().frameGeometry() : QRect();
    if (!panel.isValid() || !centred.intersects(panel)) {
        const QPoint offset = main.center() - centred.center();
        EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
        return;
    }
    ASSERT_TRUE(zv::screenHasRoomFor(main.size(), screen->availableGeometry(), {panel}));
    EXPECT_FALSE(main.intersects(panel));
    // Moved across no further than clearing the panel takes.
    EXPECT_NEAR(main.center().y(), centred.center().y(), 1);
    EXPECT_TRUE(main.left() == panel.right() + 1 || main.right() == panel.left() - 1) << main.left() << " beside " << panel.left() << ".." << panel.right();
}

// Run alone by the test below, on a screen of the height it chooses: the start detaches the chat
// into a window of its own only on a screen more than 1000 pixels high.
TEST_F(StartupAndShutdownTest, DISABLED_AloneTheStartDetachesTheChatOnATallScreenOnly) {
    splashWindow();  // installs the bundled data folder, whose settings show the intro first
    splashWindow().onStartClicked();
    if (introWindow().isVisible()) introWindow().onContinueClicked();
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const int height = screen->geometry().height();
    std::printf("screen height %d\n", height);
    ASSERT_TRUE(mainWindow().isVisible());
    EXPECT_EQ(chatWindow().isVisible(), height > 1000) << height;
    for (QWidget* control : mainWindow().chatPanelControls()) EXPECT_EQ(control->isVisibleTo(&mainWindow()), height <= 1000) << height;
}

TEST(StartOnAScreen, TheChatStandsApartOnlyWhereTheScreenIsMoreThan1000PixelsHigh) {
    const char* const check = "StartupAndShutdownTest.DISABLED_AloneTheStartDetachesTheChatOnATallScreenOnly";
    for (const int height : {1000, 1001}) {
        SCOPED_TRACE(height);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString configuration = folder.filePath("screen.json");
        std::ofstream(configuration.toStdString())
            << R"({"screens": [{"name": "tall", "x": 0, "y": 0, "width": 1600, "height": )" << height
            << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        QProcess alone;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + configuration);
        alone.setProcessEnvironment(environment);
        alone.setProcessChannelMode(QProcess::MergedChannels);
        alone.start(QCoreApplication::applicationFilePath(), {"--gtest_also_run_disabled_tests", QString("--gtest_filter=") + check});
        ASSERT_TRUE(alone.waitForStarted(10000));
        const bool finished = alone.waitForFinished(120000);
        const std::string output = alone.readAll().toStdString();
        if (!finished) alone.kill();
        ASSERT_TRUE(finished) << output;
        EXPECT_NE(output.find("screen height " + std::to_string(height) + "\n"), std::string::npos) << output;
        EXPECT_EQ(alone.exitCode(), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    }
}

TEST_F(StartupAndShutdownTest, AFailedSettingsWriteAtExitIsToldOnceInPlainWords) {
    prepare(kSettings);
    start();
    fs::remove(dataRoot / "Data/Settings.dat");
    fs::create_directories(dataRoot / "Data/Settings.dat/blocked");  // no file can take its place
    MainWindow& main = mainWindow();
    main.exitScriptTimer->setInterval(1000000);
    main.onCloseClicked();
    presenter().shown.clear();
    for (int tick = 1; tick <= 8; ++tick) main.onExitScriptTick();
    // Told once in plain words, though ticks 7 and 8 save three times; no error report.
    int told = 0;
    for (const auto& shown : presenter().shown) {
        EXPECT_EQ(shown.text.find("Location: QUELLISA."), std::string::npos) << shown.text;
        if (shown.text.find("Settings.dat could not be written") != std::string::npos) ++told;
    }
    EXPECT_EQ(told, 1);
}

TEST_F(StartupAndShutdownTest, SettingsAreSavedFromTheProgramsStateAndNoWindowIsMadeForThem) {
    prepare(kSettings);
    auto& v = zv::programState();
    v.dataFolder = dataRoot.string() + "/";
    v.characterFont = zv::FontSpec{"Georgia", 14, true, false, 0x0000FF};
    v.userFont = zv::FontSpec{"Courier", 9.75, false, true, 0x302010};
    v.multiThreadingTicked = true;
    v.mainWindowWidth = 900;
    zv::saveSettings();
    EXPECT_TRUE(zv::loadedForms().empty());
    const std::string saved = read("Data/Settings.dat");
    for (const char* part : {"ZuvaFont=Georgia\r\nZuvaFontSize=14\r\nZuvaFontBold=True\r\nZuvaFontItalic=False\r\nZuvaFontColor=255\r\n",
                             "\r\nUserFont=Courier\r\nUserFontSize=9.75\r\nUserFontBold=False\r\nUserFontItalic=True\r\nUserFontColor=3153936\r\n",
                             "\r\nSceneSize=900\r\n"})
        EXPECT_NE(saved.find(part), std::string::npos) << part;
    EXPECT_EQ(saved.find("MultiThreaded=False"), std::string::npos);
}

TEST_F(StartupAndShutdownTest, TheChatFontsAndWindowSizeSavedAreWhatTheWindowsShowedAfterTheyAreGone) {
    // A user font of 35 points or more is brought down at start.
    prepare(std::string(kSettings) + "ZuvaFont=Serif\r\nZuvaFontSize=12\r\nZuvaFontColor=255\r\n"
                                     "UserFont=Monospace\r\nUserFontSize=40\r\n");
    start();
    MainWindow& main = mainWindow();
    scenesPanel().windowSizeSlider->setValue(760);
    std::vector<std::string> shown;
    for (const auto& [key, box] : {std::pair{"ZuvaFont", main.repliesBox}, std::pair{"UserFont", main.inputBox}}) {
        const QFont font = box->font();
        shown.push_back("\r\n" + std::string(key) + "=" + font.family().toStdString() + "\r\n" + key +
                        "Size=" + QString::number(font.pointSizeF()).toStdString() + "\r\n");
    }
    EXPECT_EQ(main.inputBox->font().pointSizeF(), 9.75);
    zv::destroyAllFormsForTests();
    zv::saveSettings();
    EXPECT_TRUE(zv::loadedForms().empty());
    const std::string saved = read("Data/Settings.dat");
    for (const std::string& part : shown) EXPECT_NE(saved.find(part), std::string::npos) << part;
    EXPECT_NE(saved.find("\r\nZuvaFontColor=255\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\nSceneSize=760\r\n"), std::string::npos);
}

TEST_F(StartupAndShutdownTest, SettingsUnreadableAtStartAreNotOverwritten) {
    prepare(kSettings);
    start();
    // As if the file had been there but could not be read when the program started.
    zv::programState().settingsFileUnreadable = true;
    presenter().shown.clear();
    zv::saveSettings();
    zv::saveSettings();  // the exit saves the settings more than once; the user is told once
    EXPECT_EQ(read("Data/Settings.dat"), kSettings);
    ASSERT_EQ(presenter().shown.size(), 1u);
    EXPECT_EQ(reportsFrom("SettingsStore.saveSettings"), 0);
    EXPECT_NE(presenter().shown[0].text.find("Settings.dat could not be read when it was loaded, so it is kept as it is. The settings of this run"),
              std::string::npos) << presenter().shown[0].text;
}

TEST_F(StartupAndShutdownTest, SettingsFileThatCannotBeReadIsMarkedAtStart) {
    prepare(kSettings);
    fs::remove(dataRoot / "Data/Settings.dat");
    fs::create_directories(dataRoot / "Data/Settings.dat");
    splashWindow();
    zv::loadAtStartup();
    EXPECT_TRUE(zv::programState().settingsFileUnreadable);
    // The run goes on the settings the program comes with.
    EXPECT_NE(zv::programState().settingsText, "");
    EXPECT_EQ(zv::programState().settingsText, zv::bundledSettingsText());
    EXPECT_TRUE(shownPart("The settings file could not be read (" + (dataRoot / "Data/Settings.dat").string() + ": Is a directory)."));
}

TEST_F(StartupAndShutdownTest, StoredTextColoursIncludeSystemColours) {
    struct Case {
        const char* stored;
        uint32_t colour;
    } cases[] = {{"255", 0x0000FF}, {"16711680", 0xFF0000}, {"-2147483633", zv::kSysButtonFace}};
    for (const Case& c : cases) {
        SetUp();
        prepare(std::string("Personality=Ada\r\n38FirstOver=True\r\nZuvaFontColor=") + c.stored +
                "\r\nUserFontColor=" + c.stored + "\r\n");
        start();
        QColor expected = zv::storedColor(c.colour);
        MainWindow& main = mainWindow();
        for (QPlainTextEdit* box : {main.repliesBox, chatWindow().repliesBox, main.inputBox, chatWindow().inputBox})
            EXPECT_EQ(box->palette().color(QPalette::Text), expected) << c.stored;
        TearDown();
    }
}

// A memory file that is there but cannot be read must survive the run: loading an empty memory
// under its name and saving that over it would lose everything the personality had learnt.
class UnreadableMemoryAtStart : public StartupAndShutdownTest {
protected:
    const std::string oldMemory = "Old memory.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n";

    // Starts, autosaves once and closes the program, as a user would.
    void startAutosaveAndClose() {
        start();
        auto& v = zv::programState();
        auto& texts = zv::personalityTexts();
        EXPECT_TRUE(mainWindow().isVisible());
        EXPECT_FALSE(presenter().showed("Personality file is missing!"));
        EXPECT_TRUE(shownPart("The memory file of Ada could not be read ("));
        EXPECT_TRUE(shownPart("). Ada starts with an empty memory. The file is kept as it is: nothing learnt in this run is saved in it."));
        EXPECT_EQ(v.personalityName, "Ada");
        EXPECT_TRUE(texts.memoryFileUnreadable);
        EXPECT_EQ(engine.argsOf("LoadDT2"), "\"{sun|moon}\"");  // the rest of the personality is in use

        // Told once a run, in plain words, at start: neither the autosave nor the exit tells it again.
        presenter().shown.clear();
        autosaveOnce();
        EXPECT_TRUE(presenter().shown.empty());
        EXPECT_EQ(read("Personalities/Ada.dt2"), "{cat|dog}\r\n");  // the related words are still saved

        closeTheProgram();
        EXPECT_EQ(programEnds(), 1);
        EXPECT_TRUE(presenter().shown.empty());
    }
};

TEST_F(UnreadableMemoryAtStart, AFolderInItsPlaceIsKept) {
    prepare(kSettings);
    fs::remove(dataRoot / "Personalities/Ada.mem");
    fs::create_directories(dataRoot / "Personalities/Ada.mem");
    write("Personalities/Ada.mem/inside.txt", "kept");
    startAutosaveAndClose();
    EXPECT_EQ(read("Personalities/Ada.mem/inside.txt"), "kept");
}

TEST_F(UnreadableMemoryAtStart, AFileWithoutReadPermissionKeepsItsBytes) {
    prepare(kSettings);
    const fs::path memory = dataRoot / "Personalities/Ada.mem";
    fs::permissions(memory, fs::perms::none);
    {
        WithoutPermissionOverride lowered;
        std::string readable;
        if (zv::readWholeFile(memory.string(), readable)) GTEST_SKIP() << "this process reads every file";
        startAutosaveAndClose();
        EXPECT_TRUE(fs::exists(memory));
    }
    fs::permissions(memory, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read("Personalities/Ada.mem"), oldMemory);
}

// Loading another personality with a readable memory makes saving the memory safe again; a load
// that is refused changes nothing.
TEST_F(UnreadableMemoryAtStart, LoadingAnotherPersonalityLiftsTheMark) {
    prepare(kSettings);
    fs::remove(dataRoot / "Personalities/Ada.mem");
    fs::create_directories(dataRoot / "Personalities/Ada.mem");
    write("Personalities/Bea.mem", "Bea speaks.\r\n");
    write("Personalities/Bea.dt2", "{x|y}");
    start();
    auto& v = zv::programState();
    auto& texts = zv::personalityTexts();
    ASSERT_TRUE(texts.memoryFileUnreadable);

    PersonalityChooser& chooser = personalityChooser();
    ASSERT_EQ(zv::fromQt(chooser.personalityList->item(0)->text()), "Bea");  // a folder is not listed
    chooser.personalityList->setCurrentRow(0);
    presenter().shown.clear();
    presenter().answers = {zv::MessageResult::Yes};
    chooser.onLoadPersonalityClicked();
    // The save before the load keeps Ada's file, of which the start has told.
    EXPECT_EQ(reportsFrom("PersonalityFiles.savePersonality"), 0);
    EXPECT_FALSE(shownPart("Ada.mem could not be read"));
    EXPECT_TRUE(fs::is_directory(dataRoot / "Personalities/Ada.mem"));
    EXPECT_EQ(v.personalityName, "Bea");
    EXPECT_FALSE(texts.memoryFileUnreadable);

    presenter().shown.clear();
    autosaveOnce();
    EXPECT_TRUE(presenter().shown.empty());
    EXPECT_EQ(read("Personalities/Bea.mem"), savedMemory);
}

TEST_F(UnreadableMemoryAtStart, AScenesPersonalityLiftsTheMarkOnlyWhenItLoads) {
    prepare(kSettings);
    fs::remove(dataRoot / "Personalities/Ada.mem");
    fs::create_directories(dataRoot / "Personalities/Ada.mem");
    fs::create_directories(dataRoot / "Personalities/Cal.mem");
    write("Personalities/Bea.mem", "Bea speaks.\r\n");
    write("Scenes/Night.scn", "Associated=Cal;BG=a.jpg;");
    write("Scenes/Day.scn", "Associated=Bea;BG=a.jpg;");
    start();
    auto& v = zv::programState();
    auto& texts = zv::personalityTexts();

    v.currentSceneName = "Night";
    zv::loadScene();
    EXPECT_EQ(v.personalityName, "Ada");
    EXPECT_TRUE(texts.memoryFileUnreadable);

    v.currentSceneName = "Day";
    zv::loadScene();
    EXPECT_EQ(v.personalityName, "Bea");
    EXPECT_FALSE(texts.memoryFileUnreadable);
}

// Each file the start reads that is there but cannot be read (its permissions refuse it to a user
// without the superuser's override) is told once, at start, in plain words: which file, why, and
// what the program does in its place; never by the error report. She still has her voice, name and
// replies, the autosave and the exit say nothing more of it, and the file keeps its bytes.
TEST_F(StartupAndShutdownTest, EachFileTheStartCannotReadIsToldOnceAtStartAndKept) {
    const std::string firstRun = "Personality=Ada\r\nUsersName=Sam\r\nBotsName=Ada\r\nZSapiVers=5\r\n";
    struct Case {
        const char* file;
        const char* told;    // how the message names the file
        const char* instead;  // what it says the program does in its place
        std::string settings;
    } const cases[] = {
        {"Data/Settings.dat", "The settings file", "The program runs on the settings it came with.", kSettings},
        {"Personalities/Ada.mem", "The memory file of Ada", "Ada starts with an empty memory.", kSettings},
        {"Personalities/Ada.dt2", "The related words of Ada", "Ada goes on without related words.", kSettings},
        {"Personalities/Ada.dt3", "The word weights of Ada", "Ada goes on without word weights.", kSettings},
        {"Personalities/Ada.not", "The note of Ada", "The note box stays empty.", kSettings},
        {"Data/Default-3.8.mtd", "The mind profile Default-3.8", "The mind tuning keeps the values it had.", firstRun},
        {"Data/Profile.dat", "The awareness profiles file", "Its profiles cannot be loaded until it can be read.", kSettings},
        {"Data/TrivialWords2.dat", "The trivial words list 2", "The program runs without that list.", kSettings},
        {"Data/Mobypos.txt", "The dictionary", "The program runs without it", kSettings},
        {"Data/LastRawOutMsgs.dat", "The character's last replies", "She starts without them", kSettings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SetUp();
        prepare(c.settings);
        write("Personalities/Ada.dt3", "sun-moon 2\r\n");
        write("Personalities/Ada.not", "Ada's note.\r\n");
        // The personality the program comes with, which its own settings name.
        write("Personalities/Zuva.mem", "Zuva's memory.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n");
        write("Personalities/Zuva.dt2", "{a|b}");
        write("Data/Default-3.8.mtd", "Profile=Default-3.8:00,50,\r\n");
        write("Data/Profile.dat", "Profile=Calm:5,5,\r\n");
        write("Data/TrivialWords2.dat", "of\r\n");
        write("Data/Mobypos.txt", "sun\\N\r\n");
        write("Data/LastRawOutMsgs.dat", "Hello.\r\n");
        const fs::path file = dataRoot / c.file;
        const std::string bytes = read(c.file);
        fs::permissions(file, fs::perms::none);
        {
            WithoutPermissionOverride lowered;
            std::string readable;
            if (zv::readWholeFile(file.string(), readable)) {
                fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
                GTEST_SKIP() << "this process reads every file";
            }
            start();
            // (The data folder here has no skins, which the start tells too.)
            std::vector<std::string> toldOfFiles;
            for (const auto& shown : presenter().shown) {
                EXPECT_EQ(shown.text.find("Location: QUELLISA."), std::string::npos) << shown.text;
                if (shown.text.find("could not be read") != std::string::npos) toldOfFiles.push_back(shown.text);
            }
            ASSERT_EQ(toldOfFiles.size(), 1u);
            const std::string& told = toldOfFiles[0];
            EXPECT_EQ(told.rfind(std::string(c.told) + " could not be read (" + file.string() + ": Permission denied). " + c.instead, 0), 0u)
                << told;
            EXPECT_NE(told.find("The file is kept as it is"), std::string::npos) << told;
            EXPECT_TRUE(mainWindow().isVisible());
            if (std::string(c.file) == "Data/Settings.dat") {
                // Not a run on nothing (no voice to show a reply with, no name): the settings the
                // program comes with, for the program and the engine alike.
                const auto& v = zv::programState();
                EXPECT_EQ(v.characterName, "Zuva");
                EXPECT_EQ(v.characterVoice.speechInterface, 5);
                EXPECT_FALSE(v.defaultReplies[0].empty());
                EXPECT_NE(engine.argsOf("LoadZuvaSettings").find("BotsName=Zuva\r\n"), std::string::npos);
                EXPECT_EQ(v.personalityName, "Zuva");
            }

            presenter().shown.clear();
            autosaveOnce();
            closeTheProgram();
            EXPECT_EQ(programEnds(), 1);
            for (const auto& shown : presenter().shown)
                EXPECT_EQ(shown.text.find(fs::path(c.file).filename().string()), std::string::npos) << shown.text;
            EXPECT_FALSE(shownPart("could not be read"));
            EXPECT_EQ(reportsFrom("PersonalityFiles.savePersonality") + reportsFrom("SettingsStore.saveSettings"), 0);
        }
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(read(c.file), bytes);
        TearDown();
    }
}

// Each text file the start reads, emptied or holding random bytes: told once at the start, naming
// the file and why (an empty file only where the program never writes it empty: the reply rules,
// the awareness profiles and the word weights may be empty, and are read so without a word), and
// kept byte for byte through the autosave and the close.
TEST_F(StartupAndShutdownTest, EachStartTextFileEmptiedOrOfJunkIsToldWithWhyAndKept) {
    const std::string firstRun = "Personality=Ada\r\nUsersName=Sam\r\nBotsName=Ada\r\nZSapiVers=5\r\n";
    std::string junk(3000, '\0');
    unsigned state = 94;
    for (char& c : junk) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    struct Case {
        const char* file;
        const char* told;  // how the message names the file
        std::string settings;
    } const cases[] = {
        {"Data/Settings.dat", "The settings file", kSettings},
        {"Personalities/Ada.mem", "The memory file of Ada", kSettings},
        {"Personalities/Ada.dt2", "The related words of Ada", kSettings},
        {"Personalities/Ada.dt3", "The word weights of Ada", kSettings},
        {"Personalities/Ada.not", "The note of Ada", kSettings},
        {"Data/Default-3.8.mtd", "The mind profile Default-3.8", firstRun},
        {"Data/Profile.dat", "The awareness profiles file", kSettings},
        {"Data/TrivialWords2.dat", "The trivial words list 2", kSettings},
        {"Data/Mobypos.txt", "The dictionary", kSettings},
        {"Data/LastRawOutMsgs.dat", "The character's last replies", kSettings},
        {"Data/ISayYouSay.dat", "The reply rules", kSettings},
        {"Data/Spellchecker.dat", "The spelling corrections", kSettings},
    };
    for (const Case& c : cases) {
        for (const std::string& damage : {std::string(), junk}) {
            SCOPED_TRACE(std::string(c.file) + (damage.empty() ? ", emptied" : ", junk"));
            SetUp();
            prepare(c.settings);
            write("Personalities/Ada.dt3", "sun-moon 2\r\n");
            write("Personalities/Ada.not", "Ada's note.\r\n");
            write("Personalities/Zuva.mem", "Zuva's memory.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n");
            write("Personalities/Zuva.dt2", "{a|b}");
            write("Data/Default-3.8.mtd", "Profile=Default-3.8:00,50,\r\n");
            write("Data/Profile.dat", "Profile=Calm:5,5,\r\n");
            write("Data/TrivialWords2.dat", "of\r\n");
            write("Data/Mobypos.txt", "sun\\N\r\n");
            write("Data/LastRawOutMsgs.dat", "Hello.\r\n");
            write("Data/ISayYouSay.dat", "\r\nweather#I love rain.\r\n");
            write("Data/Spellchecker.dat", "\r\nteh#the\r\n");
            write(c.file, damage);
            const fs::path file = dataRoot / c.file;
            const bool mayBeEmpty = zv::storedTextRules(file.filename().string()).mayBeEmpty;
            start();
            std::vector<std::string> toldOfIt;
            for (const auto& shown : presenter().shown) {
                EXPECT_EQ(shown.text.find("Location: QUELLISA."), std::string::npos) << shown.text;
                if (shown.text.find(file.string()) != std::string::npos) toldOfIt.push_back(shown.text);
            }
            if (damage.empty() && mayBeEmpty) {
                EXPECT_TRUE(toldOfIt.empty()) << toldOfIt.front();
            } else {
                ASSERT_EQ(toldOfIt.size(), 1u);
                const std::string why = damage.empty() ? "Is empty" : "Holds bytes that are no text";
                const std::string expected = std::string(c.told) + " could not be read (" + file.string() + ": " + why;
                EXPECT_EQ(toldOfIt[0].rfind(expected, 0), 0u) << toldOfIt[0];
                EXPECT_NE(toldOfIt[0].find("kept as it is"), std::string::npos) << toldOfIt[0];
            }
            EXPECT_TRUE(mainWindow().isVisible());
            presenter().shown.clear();
            autosaveOnce();
            closeTheProgram();
            EXPECT_EQ(programEnds(), 1);
            for (const auto& shown : presenter().shown) EXPECT_EQ(shown.text.find(file.string()), std::string::npos) << shown.text;
            EXPECT_EQ(read(c.file), damage);
            TearDown();
        }
    }
}

// A hand-edited settings file whose last line has no line end holds that setting: the start says
// so (the value is not taken, the one the program came with is) and names no setting it holds as
// lacking.
TEST_F(StartupAndShutdownTest, ASettingsLastLineWithoutItsEndIsToldAsItIs) {
    prepare(std::string(kSettings) + "MessageDelay=9");
    start();
    std::vector<std::string> told;
    for (const auto& shown : presenter().shown)
        if (shown.text.find("The settings file") != std::string::npos) told.push_back(shown.text);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("ends in the middle of a line: its last line, \"MessageDelay=9\", has no line end, so its value is "
                           "not taken. The program takes the value it came with, MessageDelay=5,"),
              std::string::npos)
        << told[0];
    EXPECT_EQ(told[0].find("MessageDelay,"), std::string::npos) << told[0];
    EXPECT_EQ(told[0].find("MessageDelay and"), std::string::npos) << told[0];
    EXPECT_EQ(told[0].find("setting MessageDelay."), std::string::npos) << told[0];
    EXPECT_EQ(zv::programState().replyTimeLimitSeconds, 5);
}

// A first start on a full disk says so at once, before anything the missing files would bring:
// which folder, the system's reason and what is missing; nothing else is told of the install.
TEST_F(StartupAndShutdownTest, AFirstStartThatCannotInstallTheDataSaysSoAtOnce) {
    zv::setAtomicWriteFaultForTests([](std::size_t, std::size_t) -> std::size_t { return 0; });
    splashWindow();
    zv::setAtomicWriteFaultForTests({});
    ASSERT_FALSE(presenter().shown.empty());
    const std::string folder = dataRoot.string();
    const std::string& told = presenter().shown[0].text;
    EXPECT_EQ(told.rfind("The program's data could not be installed in your folder " + folder + ": No space left on device. ", 0), 0u)
        << told;
    EXPECT_NE(told.find("the next start installs the rest"), std::string::npos) << told;
    int toldOfInstall = 0;
    for (const auto& shown : presenter().shown) toldOfInstall += shown.text.find("could not be installed") != std::string::npos;
    EXPECT_EQ(toldOfInstall, 1);
    EXPECT_FALSE(fs::exists(dataRoot / "Data" / "Settings.dat"));
}

// A memory file that is really not there is reported as missing, and the memory of the run is
// then saved under the personality's name.
TEST_F(StartupAndShutdownTest, AMissingMemoryFileIsReportedAndLaterSaved) {
    prepare(kSettings);
    fs::remove(dataRoot / "Personalities/Ada.mem");
    start();
    EXPECT_TRUE(presenter().showed("Personality file is missing!"));
    EXPECT_FALSE(zv::personalityTexts().memoryFileUnreadable);
    presenter().shown.clear();
    autosaveOnce();
    EXPECT_TRUE(presenter().shown.empty());
    EXPECT_EQ(read("Personalities/Ada.mem"), savedMemory);
}

// A first scene naming a personality the user does not have (none there, a name that leads out of
// the data folder, no name) starts on the stored personality, or the bundled one when none is stored,
// as loading that scene later does: the run learns into it and saves it, the settings keep its name,
// and once the scene is mended the next start has nothing to tell.
TEST_F(StartupAndShutdownTest, AScenesMissingPersonalityStartsOnTheStoredOne) {
    struct Case {
        const char* associated;
        const char* stored;
        const char* startsOn;
    } cases[] = {{"Associated=Cal;", "Ada", "Ada"},
                 {"Associated=..\\..\\secret;", "Ada", "Ada"},
                 {"Associated=;", "Ada", "Ada"},
                 {"Associated=Cal;", "", "Zuva"}};
    for (const Case& c : cases) {
        SetUp();
        // Every other key as the program comes with it (a key read first wins), so that the start
        // has nothing else to tell.
        prepare(std::string("SceneUI=Night\r\nPersonality=") + c.stored + "\r\n38FirstOver=True\r\nIntro=False\r\n" + zv::bundledSettingsText());
        write("Personalities/Zuva.mem", "Old memory.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n");
        write("Personalities/Zuva.dt2", "{sun|moon}");
        write("Scenes/Night.scn", std::string(c.associated) + "BG=a.jpg;");
        // A background that reads and a usable skin, so that the start has nothing else to tell.
        std::filesystem::create_directories(dataRoot / "Images");
        QImage(8, 6, QImage::Format_RGB32).save(QString::fromStdString((dataRoot / "Images/a.jpg").string()), "JPG");
        write("Skins/Zuva.skn", "Skin=Zuva\r\n");
        start();
        auto& v = zv::programState();
        EXPECT_EQ(v.personalityName, c.startsOn) << c.associated;
        EXPECT_EQ(engine.argsOf("LoadMemory"), "\"Old memory.\r\n\r\n\"") << c.associated;
        // Told once, by the scene's load, as when the scene is chosen later.
        std::string told;
        for (const auto& m : presenter().shown) told += m.text + " | ";
        ASSERT_EQ(presenter().shown.size(), 1u) << c.associated << told;
        EXPECT_EQ(presenter().shown[0].text, "Personality file is missing!");

        presenter().shown.clear();
        closeTheProgram();
        EXPECT_TRUE(presenter().shown.empty()) << presenter().shown.front().text;
        EXPECT_EQ(read(std::string("Personalities/") + c.startsOn + ".mem"), savedMemory) << c.associated;
        EXPECT_EQ(zv::settingsValue(read("Data/Settings.dat"), "Personality="), c.startsOn) << c.associated;

        // The next start, after the scene is mended.
        zv::destroyAllFormsForTests();
        zvtest::resetProgramForTests();
        engine.calls.clear();
        write("Scenes/Night.scn", "BG=a.jpg;");
        start();
        EXPECT_EQ(zv::programState().personalityName, c.startsOn) << c.associated;
        EXPECT_TRUE(presenter().shown.empty()) << presenter().shown.front().text;
        TearDown();
    }
}
