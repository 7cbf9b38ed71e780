// The talking head's window in the program: the popup menu's item opens it with the head built,
// speech moves the head's mouth, and closing it stops the drawing (unless another 3D view shows),
// hands the chat back and keeps the head's look.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "3d/face_avatar.h"
#include "3d/talking_head_window.h"
#include "3d/three_d_program.h"
#include "3d/three_d_state.h"
#include "chat/chat_window.h"
#include "main_window/main_window.h"
#include "menu/main_menu.h"
#include "program/data_files.h"
#include "speech/program_face.h"
#include "web/news_state.h"
#include "zv/files.h"
#include "../windows_fixture.h"
#include "head_fixtures.h"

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

    // Opened again, it shows the head that is built, in a viewport of its own.
    mainMenu().runItem("Heads 3D");
    EXPECT_EQ(talkingHeadWindow().windowTitle(), "Zuva 3D Beta");
    EXPECT_NE(threeDState().viewport(ViewRole::Face), 0);
}

TEST_F(TalkingHeadWindowTest, ClosingWhileTheNewsPanelIsOpenKeepsTheDrawing) {
    mainMenu().runItem("Heads 3D");
    zv::web::newsState().avatarPanelOpen = true;
    talkingHeadWindow().close();
    EXPECT_TRUE(threeDState().renderLoopOn);
}

}  // namespace
