// Full-screen chat in the program, on the offscreen platform and the recording engine: the
// one-time set-up, a drag that the scene file keeps across leaving and starting again, the
// information window, and the hidden box's way into the chat turn.
#include <gtest/gtest.h>

#include <QTest>

#include <QApplication>
#include <functional>
#include <set>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextCursor>
#include <QMouseEvent>

#include "3d/avatars/avatar_state.h"
#include "3d/engine/engine_start.h"
#include "3d/engine/ogre_view.h"
#include "3d/engine/recording_engine.h"
#include "3d/fullscreen/fullscreen_program.h"
#include "3d/fullscreen/fullscreen_state.h"
#include "3d/fullscreen/fullscreen_window.h"
#include "3d/room/room_window.h"
#include "3d/shared/three_d_state.h"
#include "3d/shared/view_hooks.h"
#include "chat/chat_turn.h"
#include "shell/fullscreen_wiring.h"
#include "shell/room_wiring.h"
#include "zv/greetings.h"
#include "room/room_fixtures.h"
#include "shell/three_d_views_wiring.h"
#include "shell/main_window.h"
#include "shell/main_menu.h"
#include "options/options_window.h"
#include "chat/chat_window.h"
#include "shell/chat_wiring.h"
#include "speech/speech_state.h"
#include "support/stray_bytes.h"
#include "support/typed_keys.h"
#include "support/wait_until.h"
#include "windows_fixture.h"

namespace {

using zvtest::presenter;
namespace fs = zv::fullscreen;

class FullscreenProgramTest : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        resetThreeDStateForTests();
        fs::resetFullscreenForTests();
        // Another 3D view made the engine earlier in this run.
        threeDState().engineReady = true;
        write("Data/FullScreenSettings.dat", "BotFontFullName=Serif\r\nBotFontFullSize=30\r\nUserFontFullBold=True\r\n");
        picture("Images/FullAlpha1.jpg", 8, 8, Qt::white);
        // The program's own backgrounds, as its data holds them: a missing one is told in a box.
        picture("Images/FullAlphaBG1.jpg", 8, 8, Qt::black);
        picture("Images/black.jpg", 8, 8, Qt::black);
        picture("Images/garden.jpg", 70, 50, Qt::blue);
        for (int n = 1; n <= 7; ++n) picture("Images/mouth0" + std::to_string(n) + ".bmp", 10, 5, Qt::red);
        write("Scenes/Garden.scn", "BG=garden;\r\nZM=mouth01.bmp;\r\nZMx=20;\r\nZMy=10;\r\n//StartFullCoords\r\n"
                                   "FullInTextCoordsX=30;\r\nFullInTextCoordsY=40;\r\nFullOutTextCoordsX=50;\r\n"
                                   "FullOutTextCoordsY=60;\r\n//EndFullCoords\r\n\r\n");
        zv::programState().currentSceneName = "Garden";
        // The program's engine lives on from test to test: its mouse and keys start let go.
        zv::three_d::engine3D().input().releaseAll();
        zv::three_d::engine3D().mouseState();
        mainWindow();
        presenter().shown.clear();
    }
    // The full screen on, shown or shown again, its frames run by the test itself; one frame drawn.
    static FullscreenWindow& fullScreenWithFramesByHand() {
        mainWindow().setFullscreenOn(true);
        if (fs::fullscreenReady()) fs::loadProgramFullScene();
        else fs::initFullscreen();
        FullscreenWindow& window = fs::fullscreenWindow();
        window.frameTimer->setEnabled(false);
        window.onFrameTick();
        return window;
    }
    void TearDown() override {
        fs::resetFullscreenForTests();
        resetThreeDStateForTests();
        WindowsTest::TearDown();
    }
    void picture(const std::string& relative, int w, int h, QColor colour) {
        std::filesystem::create_directories((dataRoot / relative).parent_path());
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString((dataRoot / relative).string())));
    }
    zv::three_d::RecordingEngine3D& recording() {
        return dynamic_cast<zv::three_d::RecordingEngine3D&>(zv::three_d::engine3D());
    }
    // The window open with the engine answering in text only, her greeting given, keys going to its
    // typed line.
    FullscreenWindow& typingOnTheEngine() {
        zv::programState().engineInUse = true;
        zv::programState().textOnly = true;
        zv::programState().startupDone = true;
        fs::initFullscreen();
        FullscreenWindow& window = fs::fullscreenWindow();
        window.typedBox->setFocus();
        return window;
    }
    // The left button drags the reply 50 across and 30 down (the mouse from 100,100 to 150,130),
    // a frame drawn at each step; the release stores the place in the scene file.
    static void dragTheReplyBy50And30() {
        auto& input = zv::three_d::engine3D().input();
        input.mouseMovedTo(100, 100);
        fs::drawProgramFrame();
        input.mouseButton(0, true);
        input.mouseMovedTo(150, 130);
        fs::drawProgramFrame();
        input.mouseButton(0, false);
        fs::drawProgramFrame();
    }
    fs::TextPositions storedPositions() {
        fs::TextPositions p{-1, -1, -1, -1};
        fs::readTextPositions(read("Scenes/Garden.scn"), p);
        return p;
    }
};

TEST_F(FullscreenProgramTest, ADragLeaveAndStartAgainKeepsTheTextsWhereTheUserLeftThem) {
    const std::size_t lights = recording().lights().size();
    mainWindow().setFullscreenOn(true);
    fs::initFullscreen();
    EXPECT_EQ(recording().lights().size(), lights) << "the engine was not set up again";
    EXPECT_TRUE(fs::fullscreenReady());
    FullscreenWindow& window = fs::fullscreenWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Zuva FullScreen");
    EXPECT_TRUE(window.frameTimer->enabled());
    const auto* replyFont = recording().font(recording().fontByName(fs::kReplyFont));
    ASSERT_NE(replyFont, nullptr);
    EXPECT_EQ(replyFont->style, (zv::three_d::FontStyle{"Serif", 30, false, false, false}));
    EXPECT_TRUE(recording().font(recording().fontByName(fs::kTypedFont))->style.bold);
    EXPECT_TRUE(fs::fullscreenState().scene.set(fs::OverlaySet::CharacterMouth).on);
    EXPECT_EQ(fs::fullscreenState().frame.positions, (fs::TextPositions{30, 40, 50, 60}));
    EXPECT_TRUE(presenter().shown.empty()) << presenter().shown.front().text;

    // The left button drags the reply; its release stores the place in the scene file.
    dragTheReplyBy50And30();
    auto& input = zv::three_d::engine3D().input();
    EXPECT_EQ(storedPositions(), (fs::TextPositions{30, 40, 100, 90}));
    const std::string file = read("Scenes/Garden.scn");
    EXPECT_EQ(file.find("BG=garden;\r\nZM=mouth01.bmp;\r\nZMx=20;\r\nZMy=10;\r\n"), 0u);
    // Written as it stands: the block ends the file with its own line end, no empty line after it.
    EXPECT_TRUE(file.ends_with("//EndFullCoords\r\n")) << file;
    EXPECT_FALSE(file.ends_with("\r\n\r\n")) << file;

    // Escape leaves: the window hides and the mode is off.
    input.key(fs::kEscapeKey, true);
    fs::drawProgramFrame();
    input.key(fs::kEscapeKey, false);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.frameTimer->enabled());
    EXPECT_FALSE(mainWindow().fullscreenOn());

    // Started again, the places come from the scene file.
    fs::fullscreenState().frame.positions = {};
    mainWindow().setFullscreenOn(true);
    fs::loadProgramFullScene();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(fs::fullscreenState().frame.positions, (fs::TextPositions{30, 40, 100, 90}));
}

// Back from full screen with Esc, the views left open (the room among them) draw again; with
// none open the frames stay off.
TEST_F(FullscreenProgramTest, EscapeGivesTheFramesBackToTheViewsStillOpen) {
    const zv::three_d::ThreeDWindowHooks roomHooks = zv::three_d::threeDWindowHooks(ViewRole::Room);
    for (const bool roomShown : {true, false}) {
        SCOPED_TRACE(roomShown ? "the room shows" : "no view shows");
        zv::three_d::registerThreeDWindow(ViewRole::Room, {{}, [roomShown] { return roomShown; }, {}});
        mainMenu().onFullscreenChosen();  // the menu item stops the shared frames
        if (!fs::fullscreenReady()) fs::initFullscreen();
        else fs::loadProgramFullScene();
        ASSERT_FALSE(threeDState().renderLoopOn);
        auto& input = zv::three_d::engine3D().input();
        input.key(fs::kEscapeKey, true);
        fs::drawProgramFrame();
        input.key(fs::kEscapeKey, false);
        EXPECT_FALSE(mainWindow().fullscreenOn());
        EXPECT_EQ(threeDState().renderLoopOn, roomShown);
        EXPECT_EQ(zv::three_d::renderLoopRunning(), roomShown);
    }
    zv::three_d::registerThreeDWindow(ViewRole::Room, roomHooks);
    threeDState().renderLoopOn = false;
}

TEST_F(FullscreenProgramTest, AMissingSettingsFileIsToldAndTheDefaultsApply) {
    std::filesystem::remove(dataRoot / "Data/FullScreenSettings.dat");
    fs::initFullscreen();
    EXPECT_TRUE(shownText("FullScreenSettings.dat"));
    EXPECT_EQ(recording().font(recording().fontByName(fs::kReplyFont))->style,
              (zv::three_d::FontStyle{"Arial", 36, false, false, false}));
    EXPECT_TRUE(fs::fullscreenWindow().isVisible());
}

TEST_F(FullscreenProgramTest, ASceneWhoseBlockHasNoEndIsNotRewritten) {
    const std::string broken = "BG=garden;\r\n//StartFullCoords\r\nFullInTextCoordsX=3;\r\n";
    write("Scenes/Garden.scn", broken);
    fs::initFullscreen();
    fs::saveTextPositions();
    EXPECT_EQ(read("Scenes/Garden.scn"), broken);
    EXPECT_TRUE(shownText("//EndFullCoords"));
}

// Stray bytes in the settings and in the scene: the values after the NUL count, and the text
// places saved into the scene keep everything of it but the NUL.
TEST_F(FullscreenProgramTest, StrayBytesSurviveTheSettingsTheSceneAndTheSavedTextPlaces) {
    using zvtest::kStrayBytes;
    write("Data/FullScreenSettings.dat", "UserFontFullName=Odd" + kStrayBytes + "\r\nBotFontFullName=Se" +
                                             std::string(1, '\0') + "rif\r\nBotFontFullSize=30");
    const std::string head = "BG=garden;\r\nNI=al" + kStrayBytes + "t.jpg;\r\n";
    const std::string oldBlock = "//StartFullCoords\r\nFullInTextCoordsX=30;\r\nFullInTextCoordsY=40;\r\n"
                                 "FullOutTextCoordsX=50;\r\nFullOutTextCoordsY=60;\r\n//EndFullCoords\r\n";
    const std::string tail = "Sound3=end" + kStrayBytes + ".wav;";
    write("Scenes/Garden.scn", head + oldBlock + tail);
    fs::initFullscreen();
    EXPECT_EQ(recording().font(recording().fontByName(fs::kReplyFont))->style,
              (zv::three_d::FontStyle{"Serif", 30, false, false, false}));
    EXPECT_EQ(recording().font(recording().fontByName(fs::kTypedFont))->style.typeface,
              zvtest::withoutNul("Odd" + kStrayBytes));
    EXPECT_EQ(fs::fullscreenState().frame.positions, (fs::TextPositions{30, 40, 50, 60}));
    dragTheReplyBy50And30();
    const std::string newBlock = "//StartFullCoords\r\nFullInTextCoordsX=30;\r\nFullInTextCoordsY=40;\r\n"
                                 "FullOutTextCoordsX=100;\r\nFullOutTextCoordsY=90;\r\n//EndFullCoords\r\n";
    EXPECT_EQ(zvtest::withoutNul(read("Scenes/Garden.scn")), zvtest::withoutNul(head + tail + newBlock));
}

// The user may edit the scene file while the full screen shows it: a drag then stores its places
// into the file as it is now, keeping the user's edit, not into the text read when it opened.
TEST_F(FullscreenProgramTest, ADragKeepsWhatTheUserChangedInTheSceneFileSinceItWasShown) {
    fs::initFullscreen();
    ASSERT_EQ(fs::fullscreenState().frame.positions, (fs::TextPositions{30, 40, 50, 60}));
    const std::string edited = "BG=garden;\r\nZM=mouth02.bmp;\r\nZMx=25;\r\nZMy=10;\r\nSound3=rain.wav;\r\n//StartFullCoords\r\n"
                               "FullInTextCoordsX=30;\r\nFullInTextCoordsY=40;\r\nFullOutTextCoordsX=50;\r\n"
                               "FullOutTextCoordsY=60;\r\n//EndFullCoords\r\n";
    write("Scenes/Garden.scn", edited);
    dragTheReplyBy50And30();
    const std::string saved = read("Scenes/Garden.scn");
    EXPECT_EQ(saved.find("BG=garden;\r\nZM=mouth02.bmp;\r\nZMx=25;\r\nZMy=10;\r\nSound3=rain.wav;\r\n"), 0u) << saved;
    EXPECT_EQ(storedPositions(), (fs::TextPositions{30, 40, 100, 90}));
}

TEST_F(FullscreenProgramTest, TheInformationWindowStartsTheModeAndKeepsItsTick) {
    zv::programState().hideFullscreenInfo = false;
    mainMenu().runItem("Go Fullscreen");
    FullscreenInfoWindow& info = fs::fullscreenInfoWindow();
    EXPECT_TRUE(info.isVisible());
    EXPECT_EQ(info.windowTitle(), "Fullscreen Info");
    EXPECT_FALSE(fs::fullscreenReady());
    info.doNotShowCheck->setChecked(true);
    EXPECT_TRUE(zv::programState().hideFullscreenInfo);
    info.doNotShowCheck->setChecked(false);
    EXPECT_FALSE(zv::programState().hideFullscreenInfo);
    info.doNotShowCheck->setChecked(true);
    info.okButton->click();
    EXPECT_TRUE(fs::fullscreenReady());
    EXPECT_TRUE(fs::fullscreenWindow().isVisible());
    EXPECT_FALSE(info.isVisible());
    ASSERT_EQ(zv::formIfLoaded<FullscreenInfoWindow>(), &info);  // hidden, not unloaded
    EXPECT_TRUE(info.doNotShowCheck->isChecked());
}

// Enter answers the box as OK does, wherever the focus stands in it; Space on the tick still ticks.
TEST_F(FullscreenProgramTest, EnterInTheInformationWindowStartsTheMode) {
    zv::programState().hideFullscreenInfo = false;
    mainMenu().runItem("Go Fullscreen");
    FullscreenInfoWindow& info = fs::fullscreenInfoWindow();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(info.doNotShowCheck, &space);
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(info.doNotShowCheck, &spaceUp);
    EXPECT_TRUE(info.doNotShowCheck->isChecked());
    EXPECT_FALSE(fs::fullscreenReady());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(info.doNotShowCheck, &enter);
    EXPECT_TRUE(fs::fullscreenReady());
    EXPECT_TRUE(fs::fullscreenWindow().isVisible());
    EXPECT_FALSE(info.isVisible());
}

TEST_F(FullscreenProgramTest, UnloadingTheInformationWindowUndoesTheStart) {
    zv::programState().hideFullscreenInfo = false;
    mainMenu().runItem("Go Fullscreen");
    EXPECT_TRUE(mainWindow().fullscreenOn());
    fs::fullscreenInfoWindow().unload();
    EXPECT_FALSE(mainWindow().fullscreenOn());
    EXPECT_FALSE(fs::fullscreenReady());
}

// The window's one button is OK: Esc and its close button go on into the full screen as OK does,
// and the box keeps its tick.
TEST_F(FullscreenProgramTest, EscAndTheCloseButtonOfTheInformationWindowGoOnAsOkDoes) {
    struct Way {
        const char* name;
        std::function<void(FullscreenInfoWindow&)> answer;
    };
    const Way ways[] = {
        {"Esc",
         [](FullscreenInfoWindow& info) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(info.doNotShowCheck, &esc);
         }},
        {"close button", [](FullscreenInfoWindow& info) { info.close(); }},
    };
    auto& input = zv::three_d::engine3D().input();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        zv::programState().hideFullscreenInfo = false;
        mainMenu().runItem("Go Fullscreen");
        FullscreenInfoWindow& info = fs::fullscreenInfoWindow();
        ASSERT_TRUE(info.isVisible());
        ASSERT_FALSE(fs::fullscreenWindow().isVisible());
        info.doNotShowCheck->setChecked(true);
        way.answer(info);
        EXPECT_TRUE(fs::fullscreenReady());
        EXPECT_TRUE(mainWindow().fullscreenOn());
        EXPECT_TRUE(fs::fullscreenWindow().isVisible());
        EXPECT_FALSE(info.isVisible());
        ASSERT_EQ(zv::formIfLoaded<FullscreenInfoWindow>(), &info);
        EXPECT_TRUE(info.doNotShowCheck->isChecked());
        // Back to the desktop for the next way.
        input.key(fs::kEscapeKey, true);
        fs::drawProgramFrame();
        input.key(fs::kEscapeKey, false);
        ASSERT_FALSE(fs::fullscreenWindow().isVisible());
        info.doNotShowCheck->setChecked(false);
    }
}

TEST_F(FullscreenProgramTest, TheHiddenBoxFeedsTheCaretAndEnterStartsTheSend) {
    fs::initFullscreen();
    FullscreenWindow& window = fs::fullscreenWindow();
    window.typedBox->setPlainText("hello");
    EXPECT_EQ(fs::typedBoxText(), "hello");
    EXPECT_EQ(fs::fullscreenState().typed.shown(), "hello");
    EXPECT_TRUE(window.caretTimer->enabled());
    window.onReturnPressed();
    EXPECT_TRUE(window.sendTimer->enabled());
    EXPECT_FALSE(window.caretTimer->enabled());
    EXPECT_EQ(fs::typedBoxText(), "");
    EXPECT_EQ(fs::fullscreenState().typed.shown(), "");
    fs::setSendTimer(false);
    EXPECT_FALSE(window.sendTimer->enabled());
    window.typedBox->setPlainText("again");
    fs::clearTypedBox();
    EXPECT_EQ(fs::typedBoxText(), "");
    EXPECT_EQ(fs::fullscreenState().typed.shown(), "");
}

// The frame step runs at every tick of its timer, but while nothing on the full screen changes
// its picture is drawn once; her new reply, her mouth, the caret and an exposure each draw it once more.
TEST_F(FullscreenProgramTest, AStillFullScreenIsDrawnOnceWhileItsFrameStepRuns) {
    FullscreenWindow& window = fullScreenWithFramesByHand();
    QCoreApplication::processEvents();  // the window shown and painted
    window.onFrameTick();
    const zv::three_d::ViewportState& shown = *recording().viewport(threeDState().viewport(ViewRole::Full));
    const auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) window.onFrameTick();
    };
    int64_t drawn = shown.framesDrawn;
    ticks(100);
    EXPECT_EQ(shown.framesDrawn, drawn) << "drawn again with nothing changed";

    zv::chat::chatTurn().conversation().shownReply = "Something new to say.";
    ticks(10);
    EXPECT_EQ(shown.framesDrawn, ++drawn);
    // Her mouth (the scene's only overlay) moves with the viseme she speaks.
    zv::chat::chatTurn().conversation().currentSpeaker = zv::Speaker::Character;
    zv::programState().characterVoice.speechInterface = 5;
    zv::speech::speechState().currentVisemeFrame = 8;
    ticks(10);
    EXPECT_EQ(shown.framesDrawn, ++drawn);
    zv::speech::speechState().currentVisemeFrame = 8;  // the same viseme again
    ticks(10);
    EXPECT_EQ(shown.framesDrawn, drawn);
    zv::speech::speechState().currentVisemeFrame = 0;
    zv::chat::chatTurn().conversation().currentSpeaker = zv::Speaker::Nobody;
    window.typedBox->setPlainText("hi");  // the caret shows after the text
    ticks(10);
    EXPECT_EQ(shown.framesDrawn, ++drawn);
    window.caretTimer->setEnabled(false);
    fs::fullscreenState().typed.onCaretTick(window.insertionPoint());  // one blink
    ticks(10);
    EXPECT_EQ(shown.framesDrawn, ++drawn);
    window.view->update();  // the window system asks for its picture again
    QCoreApplication::processEvents();
    ticks(10);
    EXPECT_EQ(shown.framesDrawn, ++drawn);
}

// With the Options window open a line may not go: Return leaves it in the box and says why in
// front of the full screen, without taking the keyboard from it: the keys typed meanwhile go on
// into the line, none is lost, and other keys ask nothing.
TEST_F(FullscreenProgramTest, ReturnWithTheOptionsWindowOpenLeavesTheLineInTheBox) {
    fs::initFullscreen();
    FullscreenWindow& window = fs::fullscreenWindow();
    optionsWindow().show();
    window.activateWindow();
    window.typedBox->setFocus();
    presenter().shown.clear();
    QTest::keyClicks(window.typedBox, "hel");
    EXPECT_TRUE(presenter().shown.empty());
    QTest::keyClick(window.typedBox, Qt::Key_Return);
    QTest::keyClicks(window.typedBox, "lo");
    QApplication::processEvents();
    EXPECT_FALSE(window.sendTimer->enabled());
    EXPECT_EQ(fs::typedBoxText(), "hello");
    ASSERT_EQ(presenter().shown.size(), 1u);
    EXPECT_TRUE(shownText(zv::chat::kCloseOptionsMessage));
    EXPECT_FALSE(presenter().shown[0].waits);
    EXPECT_TRUE(presenter().shown[0].over);
    optionsWindow().hide();
    QTest::keyClick(window.typedBox, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(window.sendTimer->enabled());
    EXPECT_EQ(fs::typedBoxText(), "");
    fs::setSendTimer(false);
}

// Closing the Options window takes leaving the full screen with Esc: the line Return refused
// waits in the box while the window is hidden, shows again when the full screen comes back, and
// the next Return sends it whole with what was typed after.
TEST_F(FullscreenProgramTest, ALineHeldWhileTheOptionsWindowIsOpenOutlivesLeavingTheFullScreen) {
    FullscreenWindow& window = fullScreenWithFramesByHand();
    auto& entered = zv::chat::chatTurn().state().enteredLines[static_cast<int>(zv::chat::InputBox::Fullscreen)];
    entered.clear();
    optionsWindow().show();
    window.activateWindow();
    window.typedBox->setFocus();
    QTest::keyClicks(window.typedBox, "held line");
    QTest::keyClick(window.typedBox, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(fs::typedBoxText(), "held line");

    auto& input = zv::three_d::engine3D().input();
    input.key(fs::kEscapeKey, true);
    fs::drawProgramFrame();
    input.key(fs::kEscapeKey, false);
    ASSERT_FALSE(window.isVisible());
    ASSERT_FALSE(mainWindow().fullscreenOn());
    EXPECT_FALSE(window.frameTimer->enabled());
    EXPECT_EQ(fs::typedBoxText(), "held line");
    optionsWindow().hide();

    FullscreenWindow& back = fullScreenWithFramesByHand();
    ASSERT_TRUE(back.isVisible());
    EXPECT_EQ(fs::typedBoxText(), "held line");
    EXPECT_EQ(fs::fullscreenState().typed.text(), "held line");
    EXPECT_NE(fs::fullscreenState().frame.typedWrapped.find("held line"), std::string::npos)
        << fs::fullscreenState().frame.typedWrapped;
    back.typedBox->moveCursor(QTextCursor::End);
    QTest::keyClicks(back.typedBox, " and more");
    QTest::keyClick(back.typedBox, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(back.sendTimer->enabled());
    EXPECT_EQ(fs::typedBoxText(), "");
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered.back().text, "held line and more");
    entered.clear();
    fs::setSendTimer(false);
}

// The line is learnt into the memory file: a letter it has no place for is taken back out of the
// hidden box as it is typed, unseen by the chat turn, and the words saying why are drawn where the
// typed line stands (a message box would take the keys from the full screen) until the box changes.
TEST_F(FullscreenProgramTest, ALetterTheFilesCannotHoldIsTakenBackAndTheTypedLineSaysWhy) {
    fs::initFullscreen();
    FullscreenWindow& window = fs::fullscreenWindow();
    presenter().shown.clear();
    window.typedBox->setPlainText(QString::fromUtf8("Caf\xC3\xA9"));
    window.typedBox->moveCursor(QTextCursor::End);
    zv::chat::chatTurn().conversation().idleSeconds = 7;
    window.typedBox->insertPlainText(QString(QChar(0x03A9)));
    EXPECT_EQ(fs::typedBoxText(), "Caf\xE9");
    EXPECT_EQ(window.insertionPoint(), 4);
    const std::string words = "The line cannot hold the letter U+03A9 (letter 5 of the line): the program's files keep "
                              "only Western European letters. Please write the line without it.";
    EXPECT_EQ(fs::fullscreenState().typed.shown(), words);
    EXPECT_EQ(zv::chat::chatTurn().conversation().idleSeconds, 7);  // no change reached the chat turn
    EXPECT_TRUE(presenter().shown.empty());
    fs::fullscreenState().typed.onCaretTick(window.insertionPoint());
    EXPECT_EQ(fs::fullscreenState().typed.shown(), words);
    window.onFrameTick();
    EXPECT_NE(fs::fullscreenState().frame.typedWrapped.find("U+03A9"), std::string::npos);

    window.typedBox->insertPlainText("s");
    EXPECT_EQ(fs::typedBoxText(), "Caf\xE9s");
    EXPECT_EQ(fs::fullscreenState().typed.shown(), "Caf\xE9s");
}

// Enter that closed a message box or chose a menu item was pressed in that window; its release in
// the typed box sends nothing. Enter pressed and released in the box sends.
TEST_F(FullscreenProgramTest, OnlyAnEnterPressedInTheTypedBoxSends) {
    fs::initFullscreen();
    FullscreenWindow& window = fs::fullscreenWindow();
    window.typedBox->setPlainText("hello");
    QTest::keyRelease(window.typedBox, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(window.sendTimer->enabled());
    QTest::keyClick(window.typedBox, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(window.sendTimer->enabled());
    fs::setSendTimer(false);
}

TEST_F(FullscreenProgramTest, AKeyTappedBetweenTwoFramesStillCounts) {
    mainWindow().setFullscreenOn(true);
    fs::initFullscreen();
    FullscreenWindow& window = fs::fullscreenWindow();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.typedBox, &press);
    QApplication::sendEvent(window.typedBox, &release);
    EXPECT_TRUE(zv::three_d::engine3D().keyHeld(fs::kEscapeKey));  // held for the frame to see
    window.onFrameTick();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(mainWindow().fullscreenOn());
    EXPECT_FALSE(zv::three_d::engine3D().keyHeld(fs::kEscapeKey));  // and let go after it
}

// The keyboard moving elsewhere lets go of the keys held in the box, since their release will not
// reach it; but a key pressed since the last frame still counts for the next one (a window manager
// may move the keyboard away for a moment just as the full screen comes up and Esc goes down).
TEST_F(FullscreenProgramTest, TheKeyboardMovingAwayLetsGoOfHeldKeysButNotOfAPressNoFrameSawYet) {
    struct Case {
        const char* name;
        Qt::Key key;
        int code;
        bool frameBetween;   // a frame ran between the press and the keyboard moving away
        bool heldAfterMove;  // the engine still holds the key once the keyboard moved
    };
    const Case cases[] = {
        {"Esc pressed, then the keyboard moved", Qt::Key_Escape, fs::kEscapeKey, false, true},
        {"F2 held through a frame, then the keyboard moved", Qt::Key_F2, fs::kBlinkOnKey, true, false},
        {"F2 pressed, then the keyboard moved", Qt::Key_F2, fs::kBlinkOnKey, false, true},
    };
    auto& engine = zv::three_d::engine3D();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FullscreenWindow& window = fullScreenWithFramesByHand();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QApplication::sendEvent(window.typedBox, &press);
        if (c.frameBetween) window.onFrameTick();
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(window.typedBox, &away);
        EXPECT_EQ(engine.keyHeld(c.code), c.heldAfterMove);
        window.onFrameTick();
        EXPECT_FALSE(engine.keyHeld(c.code));  // let go once a frame has seen it
        EXPECT_EQ(mainWindow().fullscreenOn(), c.key != Qt::Key_Escape);
        EXPECT_EQ(window.isVisible(), c.key != Qt::Key_Escape);
        if (window.isVisible()) {
            QKeyEvent escDown(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QKeyEvent escUp(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(window.typedBox, &escDown);
            QApplication::sendEvent(window.typedBox, &escUp);
            window.onFrameTick();
        }
        ASSERT_FALSE(window.isVisible());
        QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier);
        QApplication::sendEvent(window.typedBox, &release);
    }
}

// The engine's keyboard and mouse are fed by every 3D window. A view that loses the keyboard lets
// go of what was pressed in it, never of what the full screen holds: as the full screen comes up
// the window manager may hand the keyboard to another view (the dream view) and back, and an Esc
// pressed just before must still end the full screen at the next frame.
TEST_F(FullscreenProgramTest, AnotherViewLosingTheKeyboardLetsGoOfItsOwnPressesOnly) {
    enum class Press { EscInTheFullScreen, ButtonOnTheFullScreen, ButtonInTheOtherView };
    struct Case {
        const char* name;
        Press press;
        bool heldAfterMove;  // the engine still holds the press once the other view lost the keyboard
    };
    const Case cases[] = {
        {"Esc typed in the full screen", Press::EscInTheFullScreen, true},
        {"left button pressed on the full screen's picture", Press::ButtonOnTheFullScreen, true},
        {"left button pressed in the view that then loses the keyboard", Press::ButtonInTheOtherView, false},
    };
    auto& engine = zv::three_d::engine3D();
    const auto button = [](QWidget* on, QEvent::Type type) {
        QMouseEvent event(type, QPointF(50, 50), on->mapToGlobal(QPointF(50, 50)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(on, &event);
    };
    const auto key = [](QWidget* on, QEvent::Type type) {
        QKeyEvent event(type, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(on, &event);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FullscreenWindow& window = fullScreenWithFramesByHand();
        zv::three_d::OgreView other(engine);
        switch (c.press) {
            case Press::EscInTheFullScreen: {
                key(window.typedBox, QEvent::KeyPress);
                QFocusEvent toOther(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                QApplication::sendEvent(window.typedBox, &toOther);
                break;
            }
            case Press::ButtonOnTheFullScreen: button(window.view, QEvent::MouseButtonPress); break;
            case Press::ButtonInTheOtherView: button(&other, QEvent::MouseButtonPress); break;
        }
        QFocusEvent back(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(&other, &back);
        const bool held = c.press == Press::EscInTheFullScreen ? engine.keyHeld(fs::kEscapeKey) : engine.mouseState().buttons[0];
        EXPECT_EQ(held, c.heldAfterMove);
        window.onFrameTick();
        EXPECT_EQ(mainWindow().fullscreenOn(), c.press != Press::EscInTheFullScreen);
        if (c.press == Press::EscInTheFullScreen) key(window.typedBox, QEvent::KeyRelease);
        if (c.press == Press::ButtonOnTheFullScreen) button(window.view, QEvent::MouseButtonRelease);
        if (window.isVisible()) {
            key(window.typedBox, QEvent::KeyPress);
            key(window.typedBox, QEvent::KeyRelease);
            window.onFrameTick();
        }
        ASSERT_FALSE(window.isVisible());
        EXPECT_FALSE(engine.mouseState().buttons[0]);
    }
}

// A window manager may leave another of the program's windows active when the full screen shows:
// the next frame takes the keyboard back into the typed box, so Esc and the typed line reach it.
// A message box in front keeps the keyboard.
TEST_F(FullscreenProgramTest, AFrameTakesTheKeyboardBackFromAnotherOfTheProgramsWindows) {
    mainWindow().setFullscreenOn(true);
    fs::initFullscreen();
    FullscreenWindow& window = fs::fullscreenWindow();
    window.frameTimer->setEnabled(false);  // the test runs the frames itself
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 2000)) << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
    ASSERT_FALSE(window.isActiveWindow());
    window.onFrameTick();
    QApplication::processEvents();
    EXPECT_TRUE(window.isActiveWindow());
    EXPECT_TRUE(window.typedBox->hasFocus());

    QWidget box(nullptr, Qt::Dialog);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    QApplication::setActiveWindow(&box);
    QApplication::processEvents();
    ASSERT_TRUE(box.isActiveWindow());
    window.onFrameTick();
    QApplication::processEvents();
    EXPECT_TRUE(box.isActiveWindow());
    box.hide();
    mainWindow().setFullscreenOn(false);
}

TEST_F(FullscreenProgramTest, APressOnThePictureDragsAcrossFramesWithoutTakingTheKeyboard) {
    fs::initFullscreen();
    FullscreenWindow& window = fs::fullscreenWindow();
    QApplication::setActiveWindow(&window);
    window.typedBox->setFocus();
    ASSERT_TRUE(window.typedBox->hasFocus());
    QWidget* view = window.view;
    const auto mouse = [view](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    mouse(QEvent::MouseMove, {100, 100}, Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    window.onFrameTick();
    mouse(QEvent::MouseMove, {130, 120}, Qt::NoButton, Qt::LeftButton);
    window.onFrameTick();
    mouse(QEvent::MouseMove, {160, 140}, Qt::NoButton, Qt::LeftButton);
    window.onFrameTick();
    EXPECT_TRUE(window.typedBox->hasFocus());
    EXPECT_EQ(fs::fullscreenState().frame.positions, (fs::TextPositions{30, 40, 110, 100}));
    mouse(QEvent::MouseButtonRelease, {160, 140}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(storedPositions(), (fs::TextPositions{30, 40, 110, 100}));  // the release saves
}

// The line Enter ends is what the box held as Enter went down: keys typed before its send step
// stay in the box for the next line, rather than joining the line sent or being emptied with it.
TEST_F(FullscreenProgramTest, KeysTypedBeforeTheSendStepBelongToTheNextLine) {
    FullscreenWindow& window = typingOnTheEngine();
    const std::string& log = zv::chat::chatTurn().state().chatLog;
    const size_t logBefore = log.size();
    const auto userLinesSince = [&] {
        std::vector<std::string> lines;
        for (size_t at = log.find("Ann: ", logBefore); at != std::string::npos; at = log.find("Ann: ", at + 1))
            lines.push_back(log.substr(at + 5, log.find("\r\n", at) - at - 5));
        return lines;
    };
    const auto waitForLines = [&](size_t count) {
        QElapsedTimer clock;
        clock.start();
        while (userLinesSince().size() < count && clock.elapsed() < 5000) zvtest::nextEvents();
        return userLinesSince().size() == count;
    };
    QTest::keyClicks(window.typedBox, "abc");
    QTest::keyClick(window.typedBox, Qt::Key_Return);
    QTest::keyClicks(window.typedBox, "def");
    ASSERT_TRUE(waitForLines(1));
    EXPECT_EQ(window.typedBox->toPlainText().toStdString(), "def");
    QTest::keyClick(window.typedBox, Qt::Key_Return);
    ASSERT_TRUE(waitForLines(2));
    EXPECT_EQ(userLinesSince(), (std::vector<std::string>{"abc.", "def."}));
    EXPECT_TRUE(window.typedBox->toPlainText().isEmpty());
}

// Keys as a busy machine hands them over: a line, Return, the next line, Return and more keys,
// all queued before the program runs a step of any, and a quick typist's rolled keys. Each Return
// sends its own line, whole and in order; the keys after the last wait in the box.
TEST_F(FullscreenProgramTest, TwoLinesQueuedBeforeAnyStepArriveWholeAndInOrder) {
    FullscreenWindow& window = typingOnTheEngine();
    const std::string& log = zv::chat::chatTurn().state().chatLog;
    const size_t logBefore = log.size();
    std::vector<std::string> expected;
    int n = 0;
    for (zvtest::KeyWay way : {zvtest::KeyWay::AllAtOnce, zvtest::KeyWay::Rolled, zvtest::KeyWay::AllAtOnce}) {
        ++n;
        SCOPED_TRACE("pair " + std::to_string(n));
        const std::string base = "Base line " + std::to_string(n), alpha = "Alpha zero " + std::to_string(n);
        zvtest::typeKeys(window.typedBox, QString::fromStdString(base + "\n" + alpha + "\nCharlie"), way);
        expected.push_back(base + ".");
        expected.push_back(alpha + ".");
        ASSERT_TRUE(zvtest::waitUntil([&] {
            return zvtest::userLines(log.substr(logBefore), "Ann").size() >= expected.size() && !window.sendTimer->enabled();
        })) << log;
        EXPECT_EQ(zvtest::userLines(log.substr(logBefore), "Ann"), expected);
        EXPECT_EQ(window.typedBox->toPlainText().toStdString(), "Charlie");
        window.typedBox->clear();
    }
}

// The boxes of the program's windows that send a line, found by what they do: an editable box of
// any window loaded, typed into, that puts a line of the user's into the chat log. A box added
// later, or one a mend missed, is found the same way. The chat's windows show, the engine answers
// "Her reply." in text only, and her start-up greeting is held off: it must not land between a
// line and its reply.
class EveryBoxThatSendsALine : public FullscreenProgramTest {
protected:
    void SetUp() override {
        FullscreenProgramTest::SetUp();
        zv::room::resetRoomForTests();
        zv::avatars::resetAvatarStateForTests();
        typingOnTheEngine();
        engine.outputs["GetFinalOutMessage"] = "Her reply.";
        zv::programState().replyMode = zv::ReplyMode::One;
        mainWindow().greetingTimer->setEnabled(false);
        chatWindow().show();
        mainWindow().show();
    }
    void TearDown() override {
        zv::room::resetRoomForTests();
        zv::avatars::resetAvatarStateForTests();
        FullscreenProgramTest::TearDown();
    }
    // The room open beside them, its world built.
    void openTheRoom() {
        zvtest::room::writeSkeletonModels(dataRoot.string());
        zv::room::roomWindow().show();
        zv::room::buildRoom();
    }
    const std::string& log() const { return zv::chat::chatTurn().state().chatLog; }
    // The log's entries from `from` on, one a line.
    std::vector<std::string> entriesSince(size_t from) const {
        std::vector<std::string> entries;
        const std::string part = log().substr(std::min(from, log().size()));
        for (size_t at = 0, end; at < part.size(); at = end + 2) {
            end = part.find("\r\n", at);
            if (end == std::string::npos) end = part.size();
            entries.push_back(part.substr(at, end - at));
        }
        return entries;
    }
    // At least `userLines` lines of the user's since `from`, each answered.
    bool settled(size_t from, size_t userLines, const std::string& user = "Ann") const {
        return zvtest::waitUntil([&] {
            return zvtest::userLines(log().substr(std::min(from, log().size())), user).size() >= userLines &&
                   !zv::chat::chatTurn().conversation().answeringTypedLine;
        }, 3000);
    }
    static std::string textOf(QWidget* box) {
        if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) return plain->toPlainText().toStdString();
        if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text().toStdString();
        return std::string();
    }
    static void clear(QWidget* box) {
        if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->clear();
        if (auto* line = qobject_cast<QLineEdit*>(box)) line->clear();
    }
    static void giveKeyboardTo(QWidget* box) {
        box->window()->activateWindow();
        box->setFocus();
    }
    // The main window as the start-up load sizes it: its chat panel, under the scene, in the window.
    static void sizedAsAtStartUp() { mainWindow().applyBuiltInLayout(); }
    // Shown to the user: its window shows it, and within the window's bounds.
    static bool inSight(const QWidget* box) {
        const QRect inWindow(box->mapTo(box->window(), QPoint(0, 0)), box->size());
        return box->isVisible() && box->window()->rect().contains(inWindow);
    }
    std::vector<QWidget*> sendingBoxes() {
        std::vector<QWidget*> editable;
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* plain = qobject_cast<QPlainTextEdit*>(widget);
            auto* line = qobject_cast<QLineEdit*>(widget);
            if ((plain && !plain->isReadOnly()) || (line && !line->isReadOnly() && line->isEnabled())) editable.push_back(widget);
        }
        std::vector<QWidget*> sending;
        for (QWidget* box : editable) {
            const size_t from = log().size();
            giveKeyboardTo(box);
            zvtest::typeKeys(box, "Probe\n", zvtest::KeyWay::OneByOne);
            if (settled(from, 1)) sending.push_back(box);
            else clear(box);
        }
        return sending;
    }
    static std::set<std::string> windowsOf(const std::vector<QWidget*>& boxes) {
        std::set<std::string> windows;
        for (QWidget* box : boxes) windows.insert(box->window()->metaObject()->className());
        return windows;
    }
};

// Every box that sends a line goes through the same cases: lines typed straight on after Return,
// one by one, all queued at once as a busy machine hands them over, and rolled; the text cursor
// moved back before Return; Return with the Options window open. Each line arrives whole,
// separate and in order, followed by her reply to it, exactly as the box showed it; the refusal
// stands in front without taking the keys, which go on into the line.
TEST_F(EveryBoxThatSendsALine, SendsEachLineWholeAndInOrder) {
    const std::vector<QWidget*> boxes = sendingBoxes();
    // The walk found the boxes: the main window's, the detached chat's and the full screen's.
    EXPECT_EQ(windowsOf(boxes), (std::set<std::string>{"ChatWindow", "FullscreenWindow", "MainWindow"}));
    for (QWidget* box : boxes) {
        SCOPED_TRACE(std::string(box->window()->metaObject()->className()) + " " + box->objectName().toStdString());
        giveKeyboardTo(box);

        // Lines typed straight on after Return, as the keys come.
        int n = 0;
        for (zvtest::KeyWay way : {zvtest::KeyWay::OneByOne, zvtest::KeyWay::AllAtOnce, zvtest::KeyWay::Rolled}) {
            SCOPED_TRACE(++n);
            const size_t from = log().size();
            const std::string one = "First part" + std::to_string(n) + " of two Bravo", two = "Mike has pair" + std::to_string(n);
            zvtest::typeKeys(box, QString::fromStdString(one + "\n" + two + "\nOscar"), way);
            ASSERT_TRUE(settled(from, 2)) << log();
            const std::vector<std::string> entries = entriesSince(from);
            ASSERT_EQ(entries.size(), 4u) << log().substr(from);
            EXPECT_EQ(entries[0], "Ann: " + one + ".");
            EXPECT_TRUE(entries[1].starts_with("Zuva: ")) << entries[1];
            EXPECT_EQ(entries[2], "Ann: " + two + ".");
            EXPECT_TRUE(entries[3].starts_with("Zuva: ")) << entries[3];
            EXPECT_EQ(textOf(box), "Oscar");
            clear(box);
        }

        // The line sent is the text the box shows, wherever its cursor stands at Return.
        size_t from = log().size();
        zvtest::typeKeys(box, "cursor moved back", zvtest::KeyWay::OneByOne);
        for (int i = 0; i < 5; ++i) QTest::keyClick(box, Qt::Key_Left);
        zvtest::typeKeys(box, "\n", zvtest::KeyWay::OneByOne);
        ASSERT_TRUE(settled(from, 1));
        EXPECT_EQ(zvtest::userLines(log().substr(from), "Ann"), std::vector<std::string>{"cursor moved back."});
        EXPECT_EQ(textOf(box), "");

        // With the Options window open Return is refused in front, the keys go on into the line.
        from = log().size();
        optionsWindow().show();
        giveKeyboardTo(box);
        presenter().shown.clear();
        zvtest::typeKeys(box, "Options open line fo1\nxyz", zvtest::KeyWay::AllAtOnce);
        QApplication::processEvents();
        zvtest::waitUntil([] { return false; }, 100);
        ASSERT_EQ(presenter().shown.size(), 1u);
        EXPECT_EQ(presenter().shown[0].text, zv::chat::kCloseOptionsMessage);
        EXPECT_FALSE(presenter().shown[0].waits);
        EXPECT_NE(presenter().shown[0].over, nullptr);
        optionsWindow().hide();
        box->setFocus();
        zvtest::typeKeys(box, " after close fo2\n", zvtest::KeyWay::OneByOne);
        ASSERT_TRUE(settled(from, 1));
        EXPECT_EQ(zvtest::userLines(log().substr(from), "Ann"), std::vector<std::string>{"Options open line fo1xyz after close fo2."});
        clear(box);
    }
}

// A click on her replies beside a box that sends a line leaves the keyboard to that box: what the
// user types next goes on into the line, and Return sends it. Every read-only text that takes a
// click in a window with such a box, found from the window's widgets, goes through the case.
TEST_F(EveryBoxThatSendsALine, KeysTypedAfterAClickOnHerRepliesGoIntoTheLine) {
    sizedAsAtStartUp();
    const std::vector<QWidget*> boxes = sendingBoxes();
    std::set<std::string> clickedIn;
    for (QWidget* box : boxes) {
        std::vector<QWidget*> readOnly;
        for (QWidget* widget : box->window()->findChildren<QWidget*>()) {
            auto* plain = qobject_cast<QPlainTextEdit*>(widget);
            auto* rich = qobject_cast<QTextEdit*>(widget);
            auto* line = qobject_cast<QLineEdit*>(widget);
            const bool isReadOnly = (plain && plain->isReadOnly()) || (rich && rich->isReadOnly()) || (line && line->isReadOnly());
            if (isReadOnly && inSight(widget) && (widget->focusPolicy() & Qt::ClickFocus)) readOnly.push_back(widget);
        }
        for (QWidget* text : readOnly) {
            const std::string window = box->window()->metaObject()->className();
            SCOPED_TRACE(window + " " + text->objectName().toStdString());
            clickedIn.insert(window);
            clear(box);
            giveKeyboardTo(box);
            auto* area = qobject_cast<QAbstractScrollArea*>(text);
            QTest::mouseClick(area ? area->viewport() : text, Qt::LeftButton);
            QApplication::processEvents();
            // Keys as the window system hands them to the window, which gives them to its keyboard's box.
            const size_t from = log().size();
            for (const char key : std::string("Sierra two")) QTest::keyClick(box->window()->windowHandle(), key);
            EXPECT_EQ(textOf(box), "Sierra two");
            EXPECT_EQ(box->window()->focusWidget(), box);
            QTest::keyClick(box->window()->windowHandle(), Qt::Key_Return);
            ASSERT_TRUE(settled(from, 1)) << log().substr(from);
            EXPECT_EQ(zvtest::userLines(log().substr(from), "Ann"), std::vector<std::string>{"Sierra two."});
        }
    }
    EXPECT_EQ(clickedIn, (std::set<std::string>{"ChatWindow", "MainWindow"}));
}

// A box one line high, as the skins draw the main window's, shows the line being typed as it wraps
// past the box's width, in the user's font at any size: the text cursor's line is in sight. Every
// box that sends a line and shows it to the user goes through the case, with the chat in the main
// window and detached; a box the window draws the line of itself (the full screen's, the room's)
// is never on screen.
TEST_F(EveryBoxThatSendsALine, ShowsTheWrappedLineBeingTypedInABoxOneLineHigh) {
    sizedAsAtStartUp();
    const std::vector<QWidget*> boxes = sendingBoxes();
    std::set<std::string> tried;
    for (const bool detached : {false, true}) {
        if (detached) chatWindow().detachFrom(mainWindow());
        else chatWindow().attachTo(mainWindow());
        const std::string place = detached ? " with the chat detached" : " with the chat in the main window";
        for (QWidget* box : boxes) {
            auto* plain = qobject_cast<QPlainTextEdit*>(box);
            if (!plain || !inSight(plain)) continue;
            const std::string name = box->window()->metaObject()->className() + place;
            tried.insert(name);
            const QFont before = plain->font();
            const QSize size = plain->size();
            plain->resize(std::min(size.width(), 200), 23);
            for (const double points : {9.75, 10.0, 14.0, 20.0}) {
                SCOPED_TRACE(name + " at " + std::to_string(points) + " points");
                QFont font("Arial");
                font.setPointSizeF(points);
                plain->setFont(font);
                clear(box);
                giveKeyboardTo(box);
                for (const char key : std::string("the quick brown fox jumps over the lazy dog and on and on"))
                    QTest::keyClick(box->window()->windowHandle(), key);
                QApplication::processEvents();
                const QRect viewport = plain->viewport()->rect(), cursor = plain->cursorRect();
                ASSERT_GT(plain->document()->lineCount(), 1) << "the line wraps";
                const QPoint cursorMiddle(cursor.x(), cursor.top() + std::min(cursor.height(), viewport.height()) / 2);
                EXPECT_TRUE(viewport.contains(cursorMiddle))
                    << "cursor at " << cursor.y() << ", " << cursor.height() << " high, in a view " << viewport.height() << " high";
            }
            plain->setFont(before);
            plain->resize(size);
            clear(box);
        }
    }
    EXPECT_EQ(tried, (std::set<std::string>{"MainWindow with the chat in the main window", "ChatWindow with the chat detached"}));
}

// Keys typed while her greeting is still to come (the chat as it appears on a first start) are kept
// in every box that sends a line, the room's too, and a Return waits for her greeting as a line
// waits for a turn's reply: the line goes whole after it, answers her question and is taken as the
// user's name. Nothing the user did not type is sent: a Return on an empty box sends nothing.
TEST_F(EveryBoxThatSendsALine, KeepsWhatIsTypedBeforeHerGreetingAndSendsItWholeAfter) {
    openTheRoom();
    const std::vector<QWidget*> boxes = sendingBoxes();
    EXPECT_EQ(windowsOf(boxes), (std::set<std::string>{"ChatWindow", "FullscreenWindow", "MainWindow", "RoomWindow"}));
    auto& v = zv::programState();
    const std::string question = std::string("Zuva: ") + zv::kFirstTalkQuestion;
    for (QWidget* box : boxes) {
        SCOPED_TRACE(std::string(box->window()->metaObject()->className()) + " " + box->objectName().toStdString());
        // Her greeting still to come, as on a first start.
        v.startupDone = false;
        v.userName = "User";
        zv::chat::chatTurn().state().greetingTicks = 0;
        const size_t from = log().size();
        giveKeyboardTo(box);
        zvtest::typeKeys(box, "\n", zvtest::KeyWay::OneByOne);
        zvtest::typeKeys(box, "Sam\nand", zvtest::KeyWay::AllAtOnce);
        zvtest::waitUntil([] { return false; }, 100);
        EXPECT_EQ(log().substr(from), "") << "nothing goes before her greeting";
        EXPECT_EQ(textOf(box), "and");
        EXPECT_TRUE(zv::chat::chatTurn().conversation().answeringTypedLine);

        mainWindow().greetingTimer->setEnabled(true);
        ASSERT_TRUE(settled(from, 1, "User")) << log().substr(from);
        const std::vector<std::string> entries = entriesSince(from);
        ASSERT_EQ(entries.size(), 3u) << log().substr(from);
        EXPECT_EQ(entries[0], question);
        EXPECT_EQ(entries[1], "User: Sam.");
        EXPECT_TRUE(entries[2].starts_with("Zuva: Hi Sam.")) << entries[2];
        EXPECT_EQ(v.userName, "Sam");
        EXPECT_EQ(textOf(box), "and");
        mainWindow().greetingTimer->setEnabled(false);
        v.userName = "Ann";
        clear(box);
    }
}

}  // namespace
