#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <latch>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/install_check.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/single_instance.h"
#include "platform/system_info.h"
#include "platform/speech_voices.h"
#include "platform/timer.h"
#include "platform/trace.h"
#include "platform/window_placement.h"
#include "zv/files.h"
#include "support/raise_recorder.h"
#include "support/recorders.h"
#include "support/wait_until.h"

using zvtest::presenter;
using zvtest::programEnds;

namespace {

using zvtest::runEventsFor;

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        presenter().shown.clear();
        presenter().answers.clear();
        programEnds() = 0;
    }
    void TearDown() override { zv::destroyAllFormsForTests(); }

    // Shows a window and lets it be placed; `placed` is where its frame was put.
    static void showAndPlace(QWidget& window, QRect& placed) {
        window.show();
        ASSERT_TRUE(zv::stillPlacing(window));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        placed = window.frameGeometry();
    }

    // Shows `main` as the window the others open beside, 300 by 300 at `offset` from the free screen's
    // corner, with `keptClear` giving what of it they keep clear of.
    static void showMainWindow(QWidget& main, QPoint offset,
                               std::function<std::vector<QRect>()> keptClear = [] { return std::vector<QRect>{}; }) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        main.setGeometry(QRect(screen.topLeft() + offset, QSize(300, 300)));
        zv::setOpeningAnchor(&main, std::move(keptClear));
        main.show();
    }

    // Lets events run while `notYet` holds and the window's placing is watched (20 s at the most).
    static void waitWhilePlacing(QWidget& window, const std::function<bool()>& notYet) {
        QElapsedTimer waited;
        waited.start();
        while (notYet() && zv::stillPlacing(window) && waited.elapsed() < 20000)
            zvtest::nextEvents();
    }
};

int loadsOfProbe = 0;
int unloadsOfProbe = 0;
bool probeCancels = false;

class ProbeForm : public zv::Form {
public:
    ProbeForm() : zv::Form("ProbeForm") {}
    void onLoad() override { ++loadsOfProbe; }
    void onUnload(bool& keepLoaded) override {
        ++unloadsOfProbe;
        if (probeCancels) keepLoaded = true;
    }
};

class OtherForm : public zv::Form {
public:
    OtherForm() : zv::Form("OtherForm") {}
};

}  // namespace

TEST_F(PlatformTest, ErrorReportHasFourLines) {
    zv::ErrorDetails e{53, "File not found", 12};
    EXPECT_EQ(zv::errorReportText(e, "OptionsWindow", "onTalkativeToggled"),
              "Error 53\r\nFile not found\r\nLocation: QUELLISA.OptionsWindow.onTalkativeToggled\r\nLine 12");
}

TEST_F(PlatformTest, GuardAnswers) {
    int runs = 0;
    auto failing = [&] {
        ++runs;
        if (runs < 3) ZV_RAISE(zv::kErrFileNotFound, "File not found");
    };
    presenter().answers = {zv::MessageResult::Retry, zv::MessageResult::Retry};
    EXPECT_TRUE(zv::guarded("SplashWindow", "onStartClicked", failing));
    EXPECT_EQ(runs, 3);
    ASSERT_EQ(presenter().shown.size(), 2u);
    EXPECT_EQ(presenter().shown[0].buttons, zv::MessageButtons::AbortRetryIgnore);
    EXPECT_EQ(presenter().shown[0].text.rfind("Error 53\r\nFile not found\r\nLocation: QUELLISA.SplashWindow.onStartClicked\r\nLine ", 0), 0u);
    EXPECT_EQ(programEnds(), 0);

    runs = 0;
    presenter().answers = {zv::MessageResult::Ignore};
    EXPECT_FALSE(zv::guarded("M", "P", failing));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(programEnds(), 0);

    runs = 0;
    presenter().answers = {zv::MessageResult::Abort};
    EXPECT_FALSE(zv::guarded("M", "P", failing));
    EXPECT_EQ(programEnds(), 1);
}

TEST_F(PlatformTest, GuardNamesOtherFailures) {
    struct Case {
        std::function<void()> fail;
        const char* firstLine;
    } cases[] = {
        {[] { throw std::bad_alloc(); }, "Error 7\r\nOut of memory"},
        {[] { throw std::runtime_error("broken"); }, "Error 5\r\nbroken"},
        {[] { throw zv::EngineBindingError(zv::EngineBindingError::Kind::MissingExport, "no X"); },
         "Error 453\r\nno X"},
        {[] { throw 42; }, "Error 5\r\nUnknown error"},
    };
    for (const Case& c : cases) {
        presenter().shown.clear();
        zv::guarded("M", "P", c.fail);
        ASSERT_EQ(presenter().shown.size(), 1u);
        EXPECT_EQ(presenter().shown[0].text.rfind(c.firstLine, 0), 0u) << presenter().shown[0].text;
    }
    EXPECT_TRUE(zv::quietly([] {}));
    EXPECT_FALSE(zv::quietly([] { throw std::runtime_error("x"); }));
}

TEST_F(PlatformTest, AQuietStepThatFailsLeavesItsNameAndErrorInTheTraceAndShowsNothing) {
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    const QByteArray stateBefore = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    const std::string file = zv::traceFilePath();
    EXPECT_EQ(file, state.path().toStdString() + "/Zuva4/Zuva4.log");
    EXPECT_TRUE(zv::quietly("start-up: read the scene", [] {}));
    EXPECT_FALSE(zv::quietly("start-up: read the scene", [] { ZV_RAISE(zv::kErrFileAccess, "Path/File access error"); }));
    EXPECT_FALSE(zv::quietly("start-up: voices", [] { throw std::runtime_error("no voice"); }));
    // A step without a name is named by where it stands in the source.
    EXPECT_TRUE(zv::quietly([] {}));
    const int unnamedLine = __LINE__ + 1;
    EXPECT_FALSE(zv::quietly([] { ZV_RAISE(zv::kErrFileNotFound, "File not found"); }));
    EXPECT_TRUE(presenter().shown.empty());
    std::string trace;
    ASSERT_TRUE(zv::readWholeFile(file, trace));
    // Only the failures are written, one line each.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 3) << trace;
    const std::string unnamed = " Skipped a step at tests/app/platform_test.cpp:" + std::to_string(unnamedLine) + " (";
    const std::size_t unnamedAt = trace.find(unnamed);
    ASSERT_NE(unnamedAt, std::string::npos) << trace;
    const std::string unnamedRest = trace.substr(unnamedAt, trace.find('\n', unnamedAt) - unnamedAt);
    EXPECT_NE(unnamedRest.find("AQuietStepThatFails"), std::string::npos) << unnamedRest;
    EXPECT_NE(unnamedRest.find("): Error 53: File not found (line " + std::to_string(unnamedLine) + ")"), std::string::npos)
        << unnamedRest;
    EXPECT_NE(trace.find(" Skipped \"start-up: read the scene\": Error 75: Path/File access error (line "), std::string::npos)
        << trace;
    EXPECT_NE(trace.find(" Skipped \"start-up: voices\": Error 5: no voice\n"), std::string::npos) << trace;
    // A relative state folder does not count: the trace goes under the home folder.
    qputenv("XDG_STATE_HOME", "relative");
    EXPECT_EQ(zv::traceFilePath(), qgetenv("HOME").toStdString() + "/.local/state/Zuva4/Zuva4.log");
    qputenv("XDG_STATE_HOME", stateBefore);
}

TEST_F(PlatformTest, TimerIntervalZeroNeverTicksAndChangesRestart) {
    QObject owner;
    int ticks = 0;
    zv::Timer timer(&owner, "T", "onTick", 0, true);
    timer.setTickHandler([&] { ++ticks; });
    runEventsFor(60);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(timer.running());

    timer.setInterval(10);
    EXPECT_TRUE(timer.running());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 2; }, 60000));

    timer.setEnabled(false);
    const int stopped = ticks;
    runEventsFor(40);
    EXPECT_EQ(ticks, stopped);

    // Enabling again (also when enabled) starts a full interval anew: the count goes back up.
    timer.setInterval(100000);
    timer.setEnabled(true);
    QThread::msleep(200);
    const int beforeAgain = timer.remainingMs();
    timer.setEnabled(true);
    EXPECT_GT(timer.remainingMs(), beforeAgain);
    EXPECT_LE(beforeAgain, 100000 - 200);
    // A short interval ticks once it has run out.
    timer.setInterval(50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > stopped; }, 60000));
}

TEST_F(PlatformTest, TimerHandlerRunsInsideTheGuard) {
    QObject owner;
    zv::Timer timer(&owner, "MainWindow", "onExitScriptTick", 5, true);
    timer.setTickHandler([&] {
        timer.setEnabled(false);
        throw std::runtime_error("tick failed");
    });
    runEventsFor(40);
    ASSERT_EQ(presenter().shown.size(), 1u);
    EXPECT_NE(presenter().shown[0].text.find("Location: QUELLISA.MainWindow.onExitScriptTick"), std::string::npos);
}

TEST_F(PlatformTest, WindowsAreCreatedHiddenOnceAndUnloadedInLoadOrder) {
    loadsOfProbe = unloadsOfProbe = 0;
    probeCancels = false;
    ProbeForm& a = zv::form<ProbeForm>();
    ProbeForm& again = zv::form<ProbeForm>();
    EXPECT_EQ(&a, &again);
    EXPECT_EQ(loadsOfProbe, 1);
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(zv::formIfLoaded<OtherForm>(), nullptr);
    zv::form<OtherForm>();
    auto loaded = zv::loadedForms();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->reportName(), "ProbeForm");

    probeCancels = true;
    EXPECT_FALSE(a.unload());
    EXPECT_EQ(zv::formIfLoaded<ProbeForm>(), &a);

    probeCancels = false;
    zv::unloadAllFormsExcept<OtherForm>();
    EXPECT_EQ(unloadsOfProbe, 2);
    EXPECT_EQ(zv::formIfLoaded<ProbeForm>(), nullptr);
    EXPECT_NE(zv::formIfLoaded<OtherForm>(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The next touch creates a new window and runs its load again.
    zv::form<ProbeForm>();
    EXPECT_EQ(loadsOfProbe, 2);
}

TEST_F(PlatformTest, CloseCommandGoesThroughTheUnloadHandler) {
    unloadsOfProbe = 0;
    probeCancels = true;
    ProbeForm& f = zv::form<ProbeForm>();
    f.show();
    f.close();
    EXPECT_EQ(unloadsOfProbe, 1);
    EXPECT_EQ(zv::formIfLoaded<ProbeForm>(), &f);
    probeCancels = false;
}

TEST_F(PlatformTest, EngineBindingNamesWhatIsMissing) {
    auto nowhere = zv::makeLibraryEngine({"/nonexistent/libzvcore.so"});
    try {
        nowhere->ForceReturn();
        FAIL() << "no error";
    } catch (const zv::EngineBindingError& e) {
        EXPECT_EQ(e.kind(), zv::EngineBindingError::Kind::MissingLibrary);
        EXPECT_NE(std::string(e.what()).find("libzvcore.so"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("/nonexistent/libzvcore.so"), std::string::npos);
    }
    // A library that loads but lacks the export.
    auto wrong = zv::makeLibraryEngine({"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6"});
    try {
        wrong->DeliverMessage("hi");
        FAIL() << "no error";
    } catch (const zv::EngineBindingError& e) {
        EXPECT_EQ(e.kind(), zv::EngineBindingError::Kind::MissingExport);
        EXPECT_NE(std::string(e.what()).find("DeliverMessage"), std::string::npos);
    }
}

// The program's first calls of the engine may come from several threads at once (background jobs
// beside the window thread): each reaches the library, and each call of an export the library
// lacks is refused with the export's name.
TEST_F(PlatformTest, ExportsCalledFirstOnManyThreadsAtOnceReachTheLibraryOrAreRefused) {
    constexpr int kThreads = 8;
    auto engine = zv::makeLibraryEngine({std::string(ZV_BUILD_ENGINE_DIR) + "/libzvcore.so"});
    auto wrong = zv::makeLibraryEngine({"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6"});
    std::latch start(kThreads);
    std::vector<int> answers(kThreads, -1);
    std::vector<std::string> refusals(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            answers[i] = engine->IsJEMActive();
            try {
                wrong->ForceReturn();
            } catch (const zv::EngineBindingError& e) {
                if (e.kind() == zv::EngineBindingError::Kind::MissingExport) refusals[i] = e.what();
            }
        });
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(answers[i], 0) << i;
        EXPECT_NE(refusals[i].find("has no function ForceReturn."), std::string::npos) << i << ": " << refusals[i];
    }
}

#define ZV_COUNT_EXPORT(ret, name, params, args) +1
constexpr int kEngineExports = 0 ZV_ENGINE_EXPORTS(ZV_COUNT_EXPORT);
#undef ZV_COUNT_EXPORT

TEST_F(PlatformTest, AnEngineThatCannotServeIsToldWholeInOneText) {
    // Nothing at the place: the place is named.
    std::string problem = zv::engineLibraryProblem({"/nonexistent/libzvcore.so"});
    EXPECT_NE(problem.find("/nonexistent/libzvcore.so is not there."), std::string::npos) << problem;
    // A library that loads but has none of the engine's functions is called what it is: another
    // library, not another version of the program.
    problem = zv::engineLibraryProblem({"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6"});
    EXPECT_NE(problem.find("libm.so.6 is not this program's reply engine: it has none of the " +
                           std::string("functions the program calls.")),
              std::string::npos)
        << problem << " (" << kEngineExports << " functions)";
    EXPECT_EQ(problem.find("version"), std::string::npos) << problem;
    // The build tree's own engine serves, so the program in the build tree starts.
    EXPECT_EQ(zv::engineLibraryProblem({std::string(ZV_BUILD_ENGINE_DIR) + "/libzvcore.so"}), "");
    ASSERT_TRUE(zv::runsFromBuildTree());
    EXPECT_EQ(zv::engineLoadProblem(), "");
    EXPECT_EQ(zv::ownPartsProblem(), "");
}

TEST(ProgramPlace, AFolderIsInsideTheBuildFolderOnlyAlongItsWholeNames) {
    struct Case {
        const char* folder;
        const char* build;
        bool inside;
    };
    const Case cases[] = {
        {"/work/build/app", "/work/build", true},
        {"/work/build", "/work/build/", true},
        {"/work/build/app/../tests", "/work/build", true},
        {"/work/build-asan/app", "/work/build", false},  // a longer name is another folder
        {"/work/prefix/bin", "/work/build", false},
        {"/work/build/../prefix/bin", "/work/build", false},
        {"/work", "/work/build", false},
        {"", "/work/build", false},
        {"/work/build/app", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::folderInside(c.folder, c.build), c.inside) << c.folder << " in " << c.build;
}

TEST_F(PlatformTest, EngineTextsByLength) {
    zvtest::RecordingEngine recorder;
    zv::setEngine(&recorder);
    recorder.outputs["GetMemoryString"] = "Hello there.\r\n\r\n";
    EXPECT_EQ(zv::engineTextByLength(&zv::Engine::GetMemoryLength, &zv::Engine::GetMemoryString),
              "Hello there.\r\n\r\n");
    EXPECT_EQ(zv::engineTextByLength(&zv::Engine::GetDT2Length, &zv::Engine::GetDT2String), "");
    EXPECT_FALSE(recorder.called("GetDT2String"));  // nothing to fetch
    recorder.outputs["GetFinalOutMessage"] = std::string(2000, 'x');
    EXPECT_EQ(zv::engineTextFixed(&zv::Engine::GetFinalOutMessage).size(), 2000u);
    zv::setEngine(nullptr);
}

TEST_F(PlatformTest, SpeechVoicesAreSortedAndNeedNoExtraData) {
    std::vector<zv::SpeechVoice> voices = zv::listSpeechVoices();
    if (!zv::ensureSpeechEngine()) GTEST_SKIP() << "no speech data installed";
    ASSERT_FALSE(voices.empty());
    for (std::size_t i = 0; i < voices.size(); ++i) {
        EXPECT_NE(voices[i].identifier.rfind("mb/", 0), 0u) << voices[i].identifier;
        EXPECT_FALSE(voices[i].name.empty());
        // espeak-ng's voices are sorted; flite's follow them in an order of their own.
        if (i > 0 && voices[i].synthesiser == zv::Synthesiser::Espeak) {
            const auto& a = voices[i - 1];
            const auto& b = voices[i];
            EXPECT_EQ(a.synthesiser, zv::Synthesiser::Espeak) << b.identifier;
            EXPECT_TRUE(a.name < b.name || (a.name == b.name && a.identifier < b.identifier));
        }
    }
    // The same list every time: settings store positions in it.
    std::vector<zv::SpeechVoice> again = zv::listSpeechVoices();
    ASSERT_EQ(again.size(), voices.size());
    for (std::size_t i = 0; i < voices.size(); ++i) EXPECT_EQ(again[i].identifier, voices[i].identifier);
}

TEST(DataFolderClaimTest, ALaterStartOnTheSameFolderAsksTheFirstToComeForward) {
    QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    const std::string folderA = documents.path().toStdString() + "/a/", folderB = documents.path().toStdString() + "/b/";
    int forwarded = 0;
    auto first = std::make_unique<zv::DataFolderClaim>(folderA, [&] { ++forwarded; });
    ASSERT_TRUE(first->held());
    zv::DataFolderClaim second(folderA, [] {});
    EXPECT_FALSE(second.held());
    QElapsedTimer waited;
    waited.start();
    while (forwarded == 0 && waited.elapsed() < 2000) zvtest::nextEvents();
    EXPECT_EQ(forwarded, 1);
    // Another folder is claimed on its own; once the first program has ended, its folder is free.
    zv::DataFolderClaim other(folderB, [] {});
    EXPECT_TRUE(other.held());
    first.reset();
    zv::DataFolderClaim again(folderA, [] {});
    EXPECT_TRUE(again.held());
}

// The claim belongs to the folder, not to the path that names it: a linked home reaches the same
// folder and the same claim. Its lock file is hidden, so no list of the folder's files shows it.
TEST(DataFolderClaimTest, ThePathThroughALinkMeetsTheSameClaim) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const std::filesystem::path real = std::filesystem::path(home.path().toStdString()) / "real";
    std::filesystem::create_directories(real / "Zuva4Std");
    std::filesystem::create_directory_symlink(real, real.parent_path() / "linked");
    int forwarded = 0;
    zv::DataFolderClaim first((real / "Zuva4Std/").string(), [&] { ++forwarded; });
    ASSERT_TRUE(first.held());
    zv::DataFolderClaim throughLink((real.parent_path() / "linked/Zuva4Std/").string(), [] {});
    EXPECT_FALSE(throughLink.held());
    QElapsedTimer waited;
    waited.start();
    while (forwarded == 0 && waited.elapsed() < 2000) zvtest::nextEvents();
    EXPECT_EQ(forwarded, 1);
    for (const auto& entry : std::filesystem::directory_iterator(real / "Zuva4Std"))
        EXPECT_EQ(entry.path().filename().string().front(), '.') << entry.path();
}

namespace {

class ToolForm : public zv::Form {
public:
    ToolForm() : zv::Form("ToolForm") { resize(200, 150); }
};

class SecondToolForm : public zv::Form {
public:
    SecondToolForm() : zv::Form("SecondToolForm") { resize(200, 150); }
};

class PlacedForm : public zv::Form {
public:
    PlacedForm() : zv::Form("PlacedForm") { setGeometry(10, 20, 200, 150); }
};

class CentredForm : public zv::Form {
public:
    CentredForm() : zv::Form("CentredForm") {
        resize(100, 60);
        openCentred();
    }
};

// A skinned window: it asks the window manager for no frame.
class FramelessForm : public zv::Form {
public:
    FramelessForm() : zv::Form("FramelessForm", nullptr, Qt::Window | Qt::FramelessWindowHint) { resize(200, 150); }
};

class OnTheMenuRowForm : public zv::Form {
public:
    OnTheMenuRowForm() : zv::Form("OnTheMenuRowForm") { setGeometry(250, 160, 200, 150); }
};

}  // namespace

// A window shown before the main window (the scenes panel at start-up) cannot know its place beside
// it; once the main window shows, it stands beside it, off its Menu row.
TEST_F(PlatformTest, AWindowShownBeforeTheMainWindowIsPlacedBesideItOnceItShows) {
    QWidget main;
    main.setGeometry(0, 0, 300, 300);
    const QRect menuRow(0, 0, 300, 40);
    zv::setOpeningAnchor(&main, [&] { return std::vector<QRect>{menuRow}; });
    ToolForm& early = zv::form<ToolForm>();
    early.show();
    ASSERT_TRUE(early.frameGeometry().intersects(menuRow)) << "where the screen put it before the main window showed";
    main.show();
    zv::placeThoseOwed();
    EXPECT_FALSE(early.frameGeometry().intersects(menuRow));
    EXPECT_FALSE(early.frameGeometry().intersects(main.frameGeometry()));
    // Placed once, it stays where the user then puts it.
    early.move(10, 10);
    zv::placeThoseOwed();
    EXPECT_EQ(early.pos(), QPoint(10, 10));
    zv::setOpeningAnchor(nullptr);
}

// A window placed again (its frame grew as the window manager framed it, or it was resized before
// its first framing) takes along the window standing beside it that it now covers, as the face
// editor takes the head: the neighbour stands beside it again, clear of it.
TEST_F(PlatformTest, AWindowPlacedAgainTakesAlongTheWindowBesideItThatItNowCovers) {
    // The editor has a place of its own near the screen's right edge: grown, it no longer fits there
    // and moves left, over the head.
    ToolForm& editor = zv::form<ToolForm>();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    editor.move(screen.right() - 300, 100);
    editor.show();
    SecondToolForm& head = zv::form<SecondToolForm>();
    zv::setPlacing(head, [&editor] {
        const QRect frame = zv::frameOnScreen(editor);
        return zv::Placing{.kind = zv::Placing::Kind::Beside, .beside = frame, .besideWindow = &editor, .keepClear = {frame}};
    });
    head.show();
    ASSERT_FALSE(head.frameGeometry().intersects(editor.frameGeometry()));
    const QPoint headBefore = head.pos();

    editor.resize(editor.width() + 250, editor.height());  // now over the head
    ASSERT_TRUE(zv::stillPlacing(editor));
    QElapsedTimer waited;
    waited.start();
    while (head.pos() == headBefore && zv::stillPlacing(editor) && waited.elapsed() < 20000)
        zvtest::nextEvents();
    EXPECT_NE(head.pos(), headBefore);
    EXPECT_FALSE(head.frameGeometry().intersects(editor.frameGeometry()))
        << head.x() << "," << head.y() << " beside " << editor.x() << "," << editor.y() << " " << editor.width();
}

// The platform can take a move made while the window manager frames a window for the client's place
// rather than the frame's, and the window lands partly off the screen: while its placing is watched,
// such a window is placed again, whole on the screen.
TEST_F(PlatformTest, AWindowThatLandsPartlyOffTheScreenAsItIsFramedIsPlacedAgainWhole) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    showMainWindow(main, QPoint(0, 0));
    ToolForm& tool = zv::form<ToolForm>();
    tool.show();
    ASSERT_TRUE(zv::stillPlacing(tool));
    ASSERT_TRUE(screen.contains(tool.frameGeometry()));
    tool.move(screen.left() - 1, screen.bottom() - 100);
    ASSERT_FALSE(screen.contains(tool.frameGeometry()));
    QElapsedTimer waited;
    waited.start();
    while (!screen.contains(tool.frameGeometry()) && zv::stillPlacing(tool) && waited.elapsed() < 20000)
        zvtest::nextEvents();
    EXPECT_TRUE(screen.contains(tool.frameGeometry())) << tool.frameGeometry().x() << "," << tool.frameGeometry().y();
    zv::setOpeningAnchor(nullptr);
}

// The same fault where the window stays on the screen: its client stands where its frame was put,
// so the frame is a border and a title bar off its place (over the buttons it was put clear of). It
// is moved back while its placing is watched.
TEST_F(PlatformTest, AWindowWhoseClientLandsWhereItsFrameWasPutIsMovedBack) {
    QWidget main;
    showMainWindow(main, QPoint(100, 100));
    ToolForm& tool = zv::form<ToolForm>();
    QRect placed;
    ASSERT_NO_FATAL_FAILURE(showAndPlace(tool, placed));
    ASSERT_NE(placed, tool.geometry()) << "the test screen frames its windows";
    tool.setGeometry(QRect(placed.topLeft(), tool.size()));
    ASSERT_NE(tool.frameGeometry().topLeft(), placed.topLeft());
    waitWhilePlacing(tool, [&] { return tool.frameGeometry().topLeft() != placed.topLeft(); });
    EXPECT_EQ(tool.frameGeometry().topLeft(), placed.topLeft())
        << "placed " << placed.x() << "," << placed.y() << "; client now " << tool.x() << "," << tool.y() << " frame "
        << tool.frameGeometry().x() << "," << tool.frameGeometry().y();
    zv::setOpeningAnchor(nullptr);
}

// What it must keep clear of comes to lie where it stands while its placing is watched (the main
// window, changing its size for the chat it lets go, moves its Menu row under it): it is placed
// again, though it has not moved since it was placed.
TEST_F(PlatformTest, AWindowThatComesToStandOverWhatItKeepsClearOfWhileItsPlacingIsWatchedIsPlacedAgain) {
    QWidget main;
    std::vector<QRect> keptClear;
    showMainWindow(main, QPoint(100, 100), [&keptClear] { return keptClear; });
    ToolForm& tool = zv::form<ToolForm>();
    QRect placed;
    ASSERT_NO_FATAL_FAILURE(showAndPlace(tool, placed));
    keptClear = {QRect(placed.topLeft(), QSize(placed.width(), 35))};
    waitWhilePlacing(tool, [&] { return tool.frameGeometry().intersects(keptClear[0]); });
    EXPECT_FALSE(tool.frameGeometry().intersects(keptClear[0]))
        << "placed " << placed.x() << "," << placed.y() << "; now " << tool.frameGeometry().x() << "," << tool.frameGeometry().y();
    zv::setOpeningAnchor(nullptr);
}

// A window that asks for no frame stands in one of no border that the window manager makes; as it is
// mapped, the platform can report it at that frame's first place (the screen's corner) though it shows
// where it was put, and a drag would start from the corner. While its placing is watched, a move the
// program did not make is undone; one the program makes (a drag) stays.
TEST_F(PlatformTest, AFramelessWindowReportedElsewhereThanItWasPutIsPutBackWhileAMoveOfTheProgramsStays) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    showMainWindow(main, QPoint(300, 200));
    FramelessForm& skinned = zv::form<FramelessForm>();
    QRect placed;
    ASSERT_NO_FATAL_FAILURE(showAndPlace(skinned, placed));
    ASSERT_NE(placed.topLeft(), screen.topLeft());

    skinned.windowHandle()->setPosition(screen.topLeft());  // as the platform reports it
    QCoreApplication::processEvents();
    ASSERT_EQ(skinned.pos(), screen.topLeft()) << "the platform's report reaches the window";
    waitWhilePlacing(skinned, [&] { return skinned.pos() != placed.topLeft(); });
    EXPECT_EQ(skinned.pos(), placed.topLeft());

    const QPoint dragged = placed.topLeft() + QPoint(30, 20);
    skinned.move(dragged);
    waitWhilePlacing(skinned, [] { return true; });
    EXPECT_FALSE(zv::stillPlacing(skinned));
    EXPECT_EQ(skinned.pos(), dragged);
    zv::setOpeningAnchor(nullptr);
}

// Its view scales (the room): on a screen with no room for it off the main window's Menu row, the
// window opens smaller, keeping its shape, rather than over the row.
TEST_F(PlatformTest, AWindowWhoseViewScalesOpensSmallerRatherThanOverTheMenuRow) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    main.setGeometry(QRect(screen.topLeft() + QPoint(40, 30), QSize(screen.width() - 80, screen.height() - 60)));
    main.show();
    const QRect menuRow(main.frameGeometry().topLeft(), QSize(main.frameGeometry().width(), 40));
    zv::setOpeningAnchor(&main, [&] { return std::vector<QRect>{menuRow}; });
    ToolForm& view = zv::form<ToolForm>();
    // Taller than the screen below the row, too wide for either side of the main window.
    const QSize asked(screen.width() - 100, screen.height() - 40);
    view.resize(asked);
    zv::setPlacing(view, [] { return zv::Placing{.scales = true}; });
    view.show();
    zv::setOpeningAnchor(nullptr);
    const QRect frame = view.frameGeometry();
    EXPECT_FALSE(frame.intersects(menuRow)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_TRUE(screen.contains(frame));
    EXPECT_LT(view.height(), asked.height());
    EXPECT_NEAR(static_cast<double>(view.width()) / view.height(), static_cast<double>(asked.width()) / asked.height(), 0.01);
}

TEST_F(PlatformTest, ARaisedWindowRaisesTheShownDialogsItOwnsAfterIt) {
    // Without a window manager nothing keeps a dialog over its owner: the owner brought forward
    // would cover it.
    ToolForm& owner = zv::form<ToolForm>();
    owner.show();
    auto* shownDialog = new QWidget(&owner, Qt::Dialog);
    shownDialog->show();
    auto* hiddenDialog = new QWidget(&owner, Qt::Dialog);
    auto* part = new QWidget(&owner);  // a part of the window, not a window of its own
    part->show();
    zvtest::RaiseRecorder recorder;
    for (QObject* watched : std::initializer_list<QObject*>{&owner, shownDialog, hiddenDialog, part})
        watched->installEventFilter(&recorder);

    owner.raise();
    EXPECT_EQ(recorder.raised, (std::vector<const QObject*>{&owner, shownDialog}));
}

TEST_F(PlatformTest, WindowsOpenBesideTheMainWindowAndBesideEachOther) {
    QWidget main;
    main.setGeometry(250, 150, 300, 300);
    main.show();
    const QRect menuRow(main.frameGeometry().topLeft(), QSize(main.frameGeometry().width(), 40));
    zv::setOpeningAnchor(&main, [&] { return std::vector<QRect>{menuRow}; });
    ToolForm& first = zv::form<ToolForm>();
    first.show();
    SecondToolForm& second = zv::form<SecondToolForm>();
    second.show();
    PlacedForm& placed = zv::form<PlacedForm>();
    placed.show();
    zv::setOpeningAnchor(nullptr);

    const QRect anchor = main.frameGeometry();
    EXPECT_FALSE(first.frameGeometry().intersects(anchor));
    EXPECT_FALSE(second.frameGeometry().intersects(anchor));
    EXPECT_FALSE(first.frameGeometry().intersects(second.frameGeometry()));
    EXPECT_EQ(first.frameGeometry().top(), anchor.top());
    // A window that places itself keeps its place off the main window's Menu row (as far off the
    // main window as from one centred on the screen), and one centred stays centred there; on the
    // Menu row either moves off it.
    // The main window here stands 100 pixels above the centre: the place, moved as far up, stops at
    // the screen's top edge.
    const QRect screenArea = main.screen()->availableGeometry();
    QRect mainCentred = anchor;
    mainCentred.moveCenter(screenArea.center());
    const QPoint followed = QPoint(10, 20) + (anchor.topLeft() - mainCentred.topLeft());
    const QPoint frameEdge = placed.geometry().topLeft() - placed.frameGeometry().topLeft();
    EXPECT_EQ(placed.geometry().topLeft(), QPoint(std::max(followed.x(), screenArea.left() + frameEdge.x()),
                                                  std::max(followed.y(), screenArea.top() + frameEdge.y())));
    zv::setOpeningAnchor(&main, [&] { return std::vector<QRect>{menuRow}; });
    CentredForm& centred = zv::form<CentredForm>();
    centred.show();
    EXPECT_EQ(centred.frameGeometry().center(), centred.screen()->availableGeometry().center());
    OnTheMenuRowForm& onTheMenuRow = zv::form<OnTheMenuRowForm>();
    onTheMenuRow.show();
    EXPECT_FALSE(onTheMenuRow.frameGeometry().intersects(menuRow))
        << onTheMenuRow.frameGeometry().x() << "," << onTheMenuRow.frameGeometry().y() << " row " << menuRow.y() << "+"
        << menuRow.height() << " main " << main.frameGeometry().y();
    zv::setOpeningAnchor(nullptr);
    EXPECT_LE(std::abs(onTheMenuRow.frameGeometry().left() - 250), 2) << "moved down off it, not aside";
    // Shown again after the user moved it, a window stays where it was put.
    first.hide();
    first.move(600, 0);
    first.show();
    EXPECT_EQ(first.pos(), QPoint(600, 0));
}


namespace {
class SecondCentredForm : public zv::Form {
public:
    SecondCentredForm() : zv::Form("SecondCentredForm") {
        resize(101, 60);
        openCentred();
    }
};
}  // namespace

// Closed (hidden, as the options window's close does) and opened again after the main window moved,
// a window stands where it would if opened first beside the main window where it stands now, not at
// its old place, which the moved main window's Menu row may now be under: beside the main window,
// centred, or at a place of its own that follows the main window.
TEST_F(PlatformTest, AWindowOpenedAgainAfterTheMainWindowMovedStandsWhereItWouldIfOpenedFirst) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect centredMain(screen.center() - QPoint(149, 149), QSize(300, 300));
    struct Case {
        const char* kind;
        zv::Form& (*open)();
        QPoint mainMovedTo;  // its Menu row over where the window first stood
    };
    const Case cases[] = {
        {"beside the main window", [] () -> zv::Form& { return zv::form<ToolForm>(); },
         QPoint(centredMain.right() - 100, centredMain.top())},
        {"centred", [] () -> zv::Form& { return zv::form<CentredForm>(); }, QPoint(centredMain.left(), screen.center().y() - 20)},
        {"a place of its own", [] () -> zv::Form& { return zv::form<PlacedForm>(); }, screen.topLeft()},
    };
    for (const Case& c : cases) {
        QWidget main;
        main.setGeometry(centredMain);
        main.show();
        const auto menuRow = [&main] { return QRect(main.frameGeometry().topLeft(), QSize(main.frameGeometry().width(), 40)); };
        zv::setOpeningAnchor(&main, [&] { return std::vector<QRect>{menuRow()}; });
        zv::Form& window = c.open();
        window.show();
        const QRect first = window.frameGeometry();
        ASSERT_FALSE(first.intersects(menuRow())) << c.kind;
        window.hide();
        main.move(c.mainMovedTo);
        ASSERT_TRUE(first.intersects(menuRow())) << c.kind << ": the case must move the Menu row over its old place";
        window.show();
        const QRect again = window.frameGeometry();
        EXPECT_FALSE(again.intersects(menuRow())) << c.kind << " at " << again.x() << "," << again.y();
        EXPECT_TRUE(screen.contains(again)) << c.kind;
        if (std::string(c.kind) == "beside the main window") {
            EXPECT_FALSE(again.intersects(main.frameGeometry())) << c.kind;
        }
        // Moved by the program while closed, it stays where it was put.
        window.hide();
        window.move(screen.topLeft() + QPoint(5, 300));
        window.show();
        EXPECT_EQ(window.pos(), screen.topLeft() + QPoint(5, 300)) << c.kind;
        zv::setOpeningAnchor(nullptr);
        zv::destroyAllFormsForTests();
    }
    // A centred window opened again while another centred one stands in the middle (opened while the
    // first was closed) steps off that one's title bar rather than share it.
    CentredForm& first = zv::form<CentredForm>();
    first.show();
    first.hide();
    SecondCentredForm& second = zv::form<SecondCentredForm>();
    second.show();
    first.show();
    EXPECT_GE(std::abs(first.frameGeometry().top() - second.frameGeometry().top()), 32)
        << first.frameGeometry().top() << " and " << second.frameGeometry().top();
}

// A window larger than the screen (the scenes panel's 605 pixels on a screen 600 high) is made as
// small as the screen as it is placed, fixed size or not, so it stands whole on it; one the program
// widens while it shows where it stands by the screen's edge (the news reader uncovering its 3D
// panel) moves back the least it takes to stand whole on the screen, off the main window's Menu row,
// and one it widens past the screen's width is made as narrow as the screen, whenever that happens.
TEST_F(PlatformTest, AWindowLargerThanTheScreenOrGrownPastItsEdgeStandsWholeOnIt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize larger[] = {{10, 0}, {0, 5}, {40, 40}};
    for (const QSize& over : larger) {
        ToolForm& tool = zv::form<ToolForm>();
        tool.setFixedSize(screen.size() + over);
        tool.show();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(screen.contains(tool.frameGeometry()))
            << over.width() << "x" << over.height() << " over: " << tool.frameGeometry().width() << "x" << tool.frameGeometry().height();
        zv::destroyAllFormsForTests();
    }

    QWidget main;
    main.setGeometry(QRect(screen.topLeft() + QPoint(50, 200), QSize(300, 200)));
    main.show();
    const QRect menuRow(main.frameGeometry().topLeft(), QSize(main.frameGeometry().width(), 40));
    zv::setOpeningAnchor(&main, [&] { return std::vector<QRect>{menuRow}; });
    ToolForm& news = zv::form<ToolForm>();
    news.setFixedSize(200, 300);
    news.show();
    QElapsedTimer waited;
    waited.start();
    while (zv::stillPlacing(news) && waited.elapsed() < 20000) zvtest::nextEvents();
    news.move(screen.right() - news.frameGeometry().width() + 1, screen.top() + 150);
    ASSERT_TRUE(screen.contains(news.frameGeometry()));
    news.setFixedSize(450, 300);
    const QRect frame = news.frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_FALSE(frame.intersects(menuRow)) << frame.x() << "," << frame.y();
    EXPECT_EQ(frame.right(), screen.right()) << "moved no further than it takes";
    // Widened past the screen's width, long after it was placed, it is made as narrow as the screen.
    news.setFixedSize(screen.width() + 100, 300);
    const QRect wide = news.frameGeometry();
    EXPECT_TRUE(screen.contains(wide)) << wide.x() << "," << wide.y() << " " << wide.width() << "x" << wide.height();
    zv::setOpeningAnchor(nullptr);
}

// Windows shown before the main window (the scenes panel, the chat detached during the start-up
// load) take their places once it shows in the order they were shown, whatever order the toolkit
// lists them in: the first takes the place beside the main window, the next keeps clear of it, the
// same on every start.
TEST_F(PlatformTest, WindowsShownBeforeTheMainWindowArePlacedInTheOrderTheyWereShown) {
    QWidget main;
    main.setGeometry(250, 250, 300, 300);
    zv::setOpeningAnchor(&main, [] { return std::vector<QRect>{}; });
    zv::Form& panel = zv::form<ToolForm>();
    zv::Form& chat = zv::form<SecondToolForm>();
    for (zv::Form* w : {&panel, &chat}) zv::setPlacing(*w, [] { return zv::Placing{.clearOfTheMain = true}; });
    for (const bool panelFirst : {true, false}) {
        main.hide();
        panel.hide();
        chat.hide();
        (panelFirst ? panel : chat).show();
        (panelFirst ? chat : panel).show();
        main.show();
        zv::placeThoseOwed();
        const zv::Form& first = panelFirst ? panel : chat;
        const zv::Form& second = panelFirst ? chat : panel;
        EXPECT_EQ(first.frameGeometry().topLeft(), QPoint(main.frameGeometry().right() + 1, main.frameGeometry().top()))
            << (panelFirst ? "panel" : "chat") << " shown first";
        EXPECT_FALSE(second.frameGeometry().intersects(first.frameGeometry())) << panelFirst;
    }
    zv::setOpeningAnchor(nullptr);
}
