#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/single_instance.h"
#include "platform/speech_voices.h"
#include "platform/timer.h"
#include "platform/trace.h"
#include "zv/files.h"
#include "support/recorders.h"

using zvtest::presenter;
using zvtest::programEnds;

namespace {

void runEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        presenter().shown.clear();
        presenter().answers.clear();
        programEnds() = 0;
    }
    void TearDown() override { zv::destroyAllFormsForTests(); }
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
    while (forwarded == 0 && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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
    while (forwarded == 0 && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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

}  // namespace

// Where a window opens beside the main window (the anchor) and the windows already open.
TEST(OpeningPlace, BesideTheAnchorThenBesideWhatIsOpenCoveringNothingWhereThereIsRoom) {
    const QRect room(0, 0, 1280, 800);
    const QSize frame(300, 200);
    struct Case {
        const char* what;
        QRect anchor;
        std::vector<QRect> open;
        QPoint place;
    };
    const Case cases[] = {
        {"right of the anchor, at its top", QRect(400, 200, 400, 300), {}, QPoint(800, 200)},
        {"left when the right is taken", QRect(400, 200, 400, 300), {QRect(800, 200, 300, 200)}, QPoint(100, 200)},
        {"left when the right has no room", QRect(980, 100, 300, 300), {}, QPoint(680, 100)},
        {"below when both sides are taken", QRect(300, 0, 680, 300), {QRect(980, 0, 300, 200), QRect(0, 0, 300, 200)}, QPoint(300, 300)},
        {"above when the anchor stands low", QRect(300, 500, 680, 300), {QRect(980, 500, 300, 200), QRect(0, 500, 300, 200)}, QPoint(300, 300)},
        {"below an open window when nothing else is free", QRect(300, 0, 680, 800), {QRect(980, 0, 300, 200), QRect(0, 0, 300, 200)}, QPoint(980, 200)},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::openingPlace(frame, c.anchor, c.open, room), c.place) << c.what;

    // A crowded screen (the main window in the middle, the scenes panel, the chat panel and one tool
    // window open): no place is free, and the one chosen keeps off the main window's top row, where
    // its Menu button is, rather than cover least in all.
    const QRect main(290, 248, 700, 528);
    const std::vector<QRect> crowd{QRect(0, 0, 198, 605), QRect(377, 734, 525, 289), QRect(856, 536, 424, 488)};
    const QRect opened(zv::openingPlace(QSize(448, 328), main, crowd, QRect(0, 0, 1280, 1024)), QSize(448, 328));
    EXPECT_FALSE(opened.intersects(QRect(main.topLeft(), QSize(main.width(), 48))));
    EXPECT_EQ(opened.topLeft(), QPoint(0, 696));

    // A screen the anchor fills: the place covers least and stays whole on the screen.
    const QPoint crowded = zv::openingPlace(frame, room, {}, room);
    EXPECT_TRUE(room.contains(QRect(crowded, frame))) << crowded.x() << "," << crowded.y();
}

// A window not yet framed is placed as large as it will be once framed, so a tall window (the 3D
// room) stays whole on the screen with its title bar.
TEST(OpeningPlace, AWindowNotYetFramedIsPlacedWithTheFrameItWillHave) {
    const QSize room(966, 731);
    EXPECT_EQ(zv::framedSize(room, QSize(970, 755), {QSize(4, 24)}), QSize(970, 755)) << "framed: its own frame";
    EXPECT_EQ(zv::framedSize(room, room, {QSize(0, 0), QSize(4, 24), QSize(2, 20)}), QSize(970, 755));
    EXPECT_EQ(zv::framedSize(room, room, {}), room) << "no framed window to go by";
    const QRect screen(0, 0, 1280, 1024);
    const QRect main(290, 248, 700, 528);
    const QSize frame = zv::framedSize(room, room, {QSize(4, 24)});
    EXPECT_TRUE(screen.contains(QRect(zv::openingPlace(frame, main, {}, screen), frame)));
}

TEST_F(PlatformTest, WindowsOpenBesideTheMainWindowAndBesideEachOther) {
    QWidget main;
    main.setGeometry(250, 150, 300, 300);
    main.show();
    zv::setOpeningAnchor(&main);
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
    // A window that places itself keeps its place.
    EXPECT_EQ(placed.geometry().topLeft(), QPoint(10, 20));
    // Shown again after the user moved it, a window stays where it was put.
    first.hide();
    first.move(600, 0);
    first.show();
    EXPECT_EQ(first.pos(), QPoint(600, 0));
}

// A window beside another: whole on the screen, never over what it must keep off, as little over
// the controls kept clear and then over the anchor as the screen allows, else nearest its right.
// The sizes are the room (966 x 731 with its level editor and menu), her dressing room (416 x 559),
// the user's (524 x 519), the face editor (650 x 343) and the head (465 x 321).
TEST(PlaceBeside, StandsBesideTheAnchorWhereTheScreenHasRoomElseCoversTheLeastAndNeverTheOthers) {
    const QRect room(0, 0, 966, 731);
    const QRect roomControls[] = {QRect(0, 0, 966, 19), QRect(0, 19, 362, 678)};
    const std::vector<QRect> controls(std::begin(roomControls), std::end(roomControls));
    const QSize her(416, 559);
    const QSize his(524, 519);
    const struct {
        const char* what;
        QSize size;
        QRect anchor;
        QRect screen;
        std::vector<QRect> never;
        std::vector<QRect> keepClear;
        QPoint expected;
    } cases[] = {
        {"right of the room on a wide screen", her, room, QRect(0, 0, 1920, 1080), {}, controls, {966, 0}},
        {"the second right of the first", his, room, QRect(0, 0, 1920, 1080), {QRect(966, 0, 416, 559)}, controls,
         {1382, 0}},
        {"left of a room at the right", her, QRect(954, 0, 966, 731), QRect(0, 0, 1920, 1080), {}, {}, {538, 0}},
        {"the head below its editor where neither side has room", QSize(465, 321), QRect(0, 0, 650, 343),
         QRect(0, 0, 1024, 768), {}, {}, {559, 343}},
        {"the head right of its editor", QSize(465, 321), QRect(0, 0, 650, 343), QRect(0, 0, 1280, 1024), {}, {},
         {650, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zv::placeBesideOnScreen(c.size, c.anchor, c.screen, c.never, c.keepClear), c.expected) << c.what;
}

// The room fills most of a 1280 x 1024 screen, so neither dressing room has room beside it: each
// covers some of the room's 3D area, whole on the screen, never the other, the room's menu never,
// and of the level editor only what the screen leaves no room for (its width, 362, and both
// windows' are 23 pixels more than the screen's).
TEST(PlaceBeside, TwoDressingRoomsOnARoomThatFillsTheScreenCoverItsViewNeverEachOther) {
    const QRect screen(0, 0, 1280, 1024);
    const QRect room(0, 0, 966, 731);
    const QRect menu(0, 0, 966, 19);
    const QRect editor(0, 19, 362, 678);
    for (const bool herFirst : {true, false}) {
        const QSize first = herFirst ? QSize(416, 559) : QSize(524, 519);
        const QSize second = herFirst ? QSize(524, 519) : QSize(416, 559);
        const QRect one(zv::placeBesideOnScreen(first, room, screen, {}, {menu, editor}), first);
        const QRect two(zv::placeBesideOnScreen(second, room, screen, {one}, {menu, editor}), second);
        for (const QRect& placed : {one, two}) {
            EXPECT_TRUE(screen.contains(placed)) << herFirst;
            EXPECT_FALSE(placed.intersects(menu)) << herFirst;
        }
        EXPECT_FALSE(one.intersects(editor)) << herFirst;
        EXPECT_FALSE(one.intersects(two)) << herFirst;
        EXPECT_LE((two & editor).width(), 23) << herFirst;
    }
}
