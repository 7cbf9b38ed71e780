// The talking head's window in the program: the popup menu's item opens it with the head built,
// speech moves the head's mouth, and closing it stops the drawing (unless another 3D view shows),
// hands the chat back and keeps the head's look; a minimised or hidden head draws nothing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

#include "3d/dream/dream_frame.h"
#include "3d/dream/dream_view_window.h"
#include "3d/engine/engine_start.h"
#include "3d/engine/recording_engine.h"
#include "3d/head/face_avatar.h"
#include "3d/head/face_editor_window.h"
#include "shell/talking_head_window.h"
#include "shell/three_d_views_wiring.h"
#include "3d/shared/three_d_state.h"
#include "shell/dream_view_wiring.h"
#include "chat/chat_window.h"
#include "shell/main_window.h"
#include "platform/form.h"
#include "platform/window_placement.h"
#include "platform/host_services.h"
#include "shell/main_menu.h"
#include "program/data_files.h"
#include "speech/program_face.h"
#include "web/news_state.h"
#include "zv/files.h"
#include "../windows_fixture.h"
#include "head_fixtures.h"
#include "support/openings.h"

namespace {

class TalkingHeadWindowTest : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        zvtest::WindowsTest::SetUp();
        resetThreeDStateForTests();
        zvtest::writeHeadData(dataRoot.string());
        zv::programState().startupDone = true;
    }
    void TearDown() override {
        resetThreeDStateForTests();
        zv::web::newsState().avatarPanelOpen = false;
        zvtest::WindowsTest::TearDown();
    }
};

TEST_F(TalkingHeadWindowTest, TheMenuItemOpensTheHeadAndSpeechMovesItsMouth) {
    mainMenu().runItem("Heads 3D");
    EXPECT_TRUE(zvtest::finishOpenings());
    TalkingHeadWindow& window = talkingHeadWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(threeDState().faceLoaded);
    EXPECT_TRUE(threeDState().renderLoopOn);
    EXPECT_EQ(window.windowTitle(), "Zuva 3D Beta");
    EXPECT_NE(threeDState().viewport(ViewRole::Face), 0);

    auto& views = zv::speech::programThreeDViews();
    EXPECT_TRUE(views.faceLipSyncOn());
    EXPECT_TRUE(views.viewVisible(zv::speech::View3D::Face));
    views.setMorphWeight(zv::speech::MorphTarget::FaceOpen, 0.75f);
    views.setMorphWeight(zv::speech::MorphTarget::FaceBlink, 0.33f);
    EXPECT_FLOAT_EQ(zv::three_d::faceAvatar().morphWeight("Face1Ahh"), 0.75f);
    EXPECT_FLOAT_EQ(zv::three_d::faceAvatar().morphWeight("Face1Blink"), 0.33f);
}

TEST_F(TalkingHeadWindowTest, ClosingStopsTheDrawingHandsTheChatBackAndKeepsTheLook) {
    mainMenu().runItem("Heads 3D");
    EXPECT_TRUE(zvtest::finishOpenings());
    ASSERT_TRUE(talkingHeadWindowVisible());
    MainWindow& main = mainWindow();
    for (QWidget* control : main.chatPanelControls()) control->setVisible(false);
    talkingHeadWindow().close();
    EXPECT_FALSE(talkingHeadWindowVisible());
    EXPECT_FALSE(threeDState().renderLoopOn);
    EXPECT_EQ(threeDState().viewport(ViewRole::Face), 0);  // it went with the window's picture
    EXPECT_TRUE(zv::fileExists(zv::dataPath("3DMedia\\Data\\Profiles\\LastRun.3p1")));
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->geometry().height() > 1000) {
        EXPECT_TRUE(chatWindow().isVisible());
    } else {
        for (QWidget* control : main.chatPanelControls()) EXPECT_TRUE(control->isVisibleTo(&main));
    }

    // Opened again, it shows the head that is built, in a viewport of its own from the next frame.
    mainMenu().runItem("Heads 3D");
    EXPECT_TRUE(zvtest::finishOpenings());
    EXPECT_EQ(talkingHeadWindow().windowTitle(), "Zuva 3D Beta");
    EXPECT_TRUE(zv::three_d::renderPass(zv::three_d::programThreeD()));
    EXPECT_NE(threeDState().viewport(ViewRole::Face), 0);
}

// The head stands beside its face editor on its first open, whichever of the two shows first: the
// menu item shows the editor first; the head's own "Avatar Room" shows it after the head.
TEST_F(TalkingHeadWindowTest, TheHeadStandsBesideItsEditorWhicheverShowsFirst) {
    for (const bool editorFirst : {true, false}) {
        zv::destroyAllFormsForTests();
        resetThreeDStateForTests();
        FaceEditorWindow& editor = faceEditorWindow();
        editor.move(0, 0);
        TalkingHeadWindow* head = nullptr;
        if (editorFirst) {
            mainMenu().runItem("Heads 3D");
            EXPECT_TRUE(zvtest::finishOpenings());
            head = &talkingHeadWindow();
        } else {
            head = &talkingHeadWindow();
            zv::bringForward(*head);  // centred, over where the editor will show
            ASSERT_TRUE(head->frameGeometry().intersects(editor.frameGeometry()));
            head->onAvatarRoomChosen();
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(head->isVisible() && editor.isVisible()) << editorFirst;
        const QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(head->pos(), zv::placeWindow({.frame = head->frameGeometry().size(), .screen = screen->availableGeometry(), .anchor = editor.frameGeometry()}))
            << editorFirst;
        EXPECT_FALSE(zv::frameOnScreen(*head).intersects(zv::frameOnScreen(editor))) << editorFirst;
    }
}

// The chat window the menu item shows with the head opens under the main window, off its Menu row,
// though nothing detached it before; her last reply and a half-typed line go with it, and the main
// window's panel stands down, as at every detaching.
TEST_F(TalkingHeadWindowTest, TheChatShownWithTheHeadStandsOffTheMainWindowsMenuRow) {
    MainWindow& main = mainWindow();
    main.move(0, 0);
    main.show();
    main.repliesBox->setPlainText("Hello, Sam.");
    main.inputBox->setPlainText("half a li");
    ASSERT_EQ(zv::formIfLoaded<ChatWindow>(), nullptr);
    mainMenu().runItem("Heads 3D");
    EXPECT_TRUE(zvtest::finishOpenings());
    ChatWindow* chat = zv::formIfLoaded<ChatWindow>();
    ASSERT_TRUE(chat && chat->isVisible());
    EXPECT_EQ(chat->repliesBox->toPlainText(), "Hello, Sam.");
    EXPECT_EQ(chat->inputBox->toPlainText(), "half a li");
    EXPECT_TRUE(main.chatPanel->isHidden());
    const QRect menuRow = main.menuRowOnScreen(), frame = zv::frameOnScreen(*chat);
    const QRect screen = chat->screen()->availableGeometry();
    ASSERT_TRUE(zv::screenHasRoomFor(frame.size(), screen, {menuRow}));
    EXPECT_FALSE(frame.intersects(menuRow)) << frame.x() << "," << frame.y();
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y();
}

// The chat the head detaches as it opens stands under the main window, but never over the head:
// her head stays in sight wherever the screen leaves room for the chat off it (the head and its
// editor beside a small main window in the screen's corner).
TEST_F(TalkingHeadWindowTest, TheChatShownWithTheHeadLeavesTheHeadInSight) {
    MainWindow& main = mainWindow();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    main.resize(200, 150);
    main.move(screen.topLeft());
    main.show();
    faceEditorWindow().setFixedSize(200, 150);  // a small editor leaves the screen room for all four
    mainMenu().runItem("Heads 3D");
    EXPECT_TRUE(zvtest::finishOpenings());
    QCoreApplication::processEvents();
    ChatWindow* chat = zv::formIfLoaded<ChatWindow>();
    TalkingHeadWindow& head = talkingHeadWindow();
    ASSERT_TRUE(chat && chat->isVisible() && head.isVisible());
    const QRect frame = zv::frameOnScreen(*chat), headFrame = zv::frameOnScreen(head);
    ASSERT_TRUE(zv::screenHasRoomFor(frame.size(), screen, {headFrame, main.menuRowOnScreen()}));
    EXPECT_FALSE(frame.intersects(headFrame)) << "chat " << frame.x() << "," << frame.y() << " head " << headFrame.x() << ","
                                              << headFrame.y() << " " << headFrame.width() << "x" << headFrame.height();
}

TEST_F(TalkingHeadWindowTest, ClosingWhileTheNewsPanelIsOpenKeepsTheDrawing) {
    mainMenu().runItem("Heads 3D");
    EXPECT_TRUE(zvtest::finishOpenings());
    zv::web::newsState().avatarPanelOpen = true;
    talkingHeadWindow().close();
    EXPECT_TRUE(threeDState().renderLoopOn);
}

// The room beside it goes on drawing when the head closes.
TEST_F(TalkingHeadWindowTest, ClosingWhileTheRoomShowsKeepsTheDrawing) {
    const zv::three_d::ThreeDWindowHooks roomHooks = zv::three_d::threeDWindowHooks(ViewRole::Room);
    zv::three_d::registerThreeDWindow(ViewRole::Room, {{}, [] { return true; }, {}});
    mainMenu().runItem("Heads 3D");
    EXPECT_TRUE(zvtest::finishOpenings());
    talkingHeadWindow().close();
    EXPECT_TRUE(threeDState().renderLoopOn);
    zv::three_d::registerThreeDWindow(ViewRole::Room, roomHooks);
    threeDState().renderLoopOn = false;
}

TEST_F(TalkingHeadWindowTest, TheFramePumpDrawsWhileTheFlagHoldsAndStopsWhenItIsCleared) {
    zv::waitForEvents(40);  // a pump an earlier start left running sees the flag down and stops
    int dreamFrames = 0;
    int roomFrames = 0;
    zv::three_d::registerThreeDWindow(ViewRole::Dream, {{}, [] { return true; }, {}});
    zv::three_d::setDreamFrameHook([&] { ++dreamFrames; });
    zv::three_d::registerThreeDWindow(ViewRole::Room, {{}, [] { return true; }, {}});
    zv::three_d::setRoomHooks([] {}, [&] { ++roomFrames; });
    threeDState().viewToStart = StartingView::Dream;
    threeDState().renderLoopOn = true;
    zv::three_d::load3DScene();  // the dream view starts no loop of its own
    zv::waitForEvents(80);
    EXPECT_EQ(dreamFrames, 0);

    runRenderLoop();
    runRenderLoop();  // a start while it runs adds no second pump
    // Her mouth moves in the room all the while; nothing changes in the dream view.
    auto& views = zv::speech::programThreeDViews();
    const auto waitFrames = [&] {
        for (int i = 0; i < 40; ++i) {
            views.setMorphWeight(zv::speech::MorphTarget::CompanionOpen, static_cast<float>(i % 2));
            zv::waitForEvents(5);
        }
    };
    QElapsedTimer clock;
    clock.start();
    waitFrames();
    const int drawn = roomFrames;
    EXPECT_GE(drawn, 3);
    EXPECT_LE(drawn, clock.elapsed() / zv::three_d::kFrameCapMs + 1);  // never above the cap
    EXPECT_EQ(dreamFrames, 1);  // a still view draws once
    threeDState().renderLoopOn = false;
    zv::waitForEvents(40);
    const int atStop = roomFrames;
    waitFrames();
    EXPECT_EQ(roomFrames, atStop);

    zv::three_d::registerThreeDWindow(ViewRole::Dream, {{}, [] { return dreamViewWindowVisible(); }, {}});
    zv::three_d::setDreamFrameHook([] { zv::dream::drawProgramDreamFrame(); });
    zv::three_d::registerThreeDWindow(ViewRole::Room, {});
    zv::three_d::setRoomHooks({}, {});
}

TEST_F(TalkingHeadWindowTest, AMinimisedOrHiddenHeadDrawsNothingAndAMovingMouthNoMoreThanTheCap) {
    mainMenu().runItem("Heads 3D");
    EXPECT_TRUE(zvtest::finishOpenings());
    auto* engine = dynamic_cast<zv::three_d::RecordingEngine3D*>(&zv::three_d::engine3D());
    ASSERT_NE(engine, nullptr);
    engine->keepCallLog(true);
    const zv::three_d::ViewportId face = threeDState().viewport(ViewRole::Face);
    auto& views = zv::speech::programThreeDViews();
    // Speech sets the mouth and asks for a frame every 4 ms or so: at least that many times over the
    // span, however long a busy machine keeps the loop from running.
    const auto speakFor = [&](int ms) {
        QElapsedTimer clock;
        clock.start();
        int changes = 0;
        for (float open = 0; clock.elapsed() < ms || changes < ms / 4; open = 1 - open, ++changes) {
            views.setMorphWeight(zv::speech::MorphTarget::FaceOpen, open);
            views.redraw(zv::speech::View3D::Face);
            zv::waitForEvents(4);
        }
        return clock.elapsed();
    };
    zv::waitForEvents(50);
    engine->clearCalls();
    const qint64 spoken = speakFor(300);
    EXPECT_GE(zvtest::presentsOf(engine->calls(), face), 3);
    EXPECT_LE(zvtest::presentsOf(engine->calls(), face), spoken / zv::three_d::kFrameCapMs + 1);

    // The last change is drawn within the cap; after it, nothing changes and nothing is drawn.
    for (int i = 0; i < 3; ++i) zv::waitForEvents(20);
    engine->clearCalls();
    for (int i = 0; i < 10; ++i) zv::waitForEvents(20);
    EXPECT_EQ(zvtest::presentsOf(engine->calls(), face), 0);

    talkingHeadWindow().showMinimized();
    engine->clearCalls();
    speakFor(200);
    EXPECT_EQ(zvtest::presentsOf(engine->calls(), face), 0);
    // Restored, it is drawn afresh without waiting for a change.
    talkingHeadWindow().showNormal();
    for (int i = 0; i < 5; ++i) zv::waitForEvents(20);
    EXPECT_EQ(zvtest::presentsOf(engine->calls(), face), 1);

    talkingHeadWindow().hide();
    engine->clearCalls();
    speakFor(200);
    EXPECT_EQ(zvtest::presentsOf(engine->calls(), face), 0);
}

}  // namespace
