// The program's scene animation on the real main window, scenes panel and options window: its Qt
// timers step the players into the window's boxes, and the windows' switches reach the players.
#include <gtest/gtest.h>

#include <QTest>

#include "chat/chat_wiring.h"
#include "main_window/main_window.h"
#include "options/options_window.h"
#include "scenes/scene_animation_wiring.h"
#include "scenes/scenes_panel.h"
#include "speech/speech_wiring.h"
#include "animation_fakes.h"
#include "../windows_fixture.h"

namespace zv {
namespace {

using zvtest::positionOf;
using zvtest::presenter;

class SceneAnimationWiringTest : public zvtest::WindowsTest {
protected:
    int shownPosition(SceneBox box) { return positionOf(mainWindow().scenePictureOf(box)); }
    bool waitForPosition(SceneBox box, int position) {
        return QTest::qWaitFor([&] { return shownPosition(box) == position; }, 2000);
    }
};

TEST_F(SceneAnimationWiringTest, TheHeartbeatStartsTheMiscAnimationOnceTheMainWindowIsMade) {
    MainWindow& main = mainWindow();
    MiscAnimationState& misc = sceneAnimationState().misc;
    misc.mode = MiscLoopMode::Loop;
    misc.frameCount = 2;
    sceneAnimationLists().misc = zvtest::positionList(3, kAnimationListKey);
    sceneTimers().setInterval(SceneTimer::MiscPlayer, 10);
    main.miscBox->show();
    EXPECT_TRUE(waitForPosition(SceneBox::Misc, 3));
}

TEST_F(SceneAnimationWiringTest, TheChatAndTheAlternatePictureSwitchOpenAndCloseTheTriggerPicture) {
    mainWindow();
    sceneAnimationState().trigger.frameCount = 2;
    sceneAnimationLists().trigger = zvtest::positionList(3, kTriggerListKey);
    sceneTimers().setInterval(SceneTimer::TriggerPlayer, 10);

    chat::programChatScreen().openTriggerPicture();
    EXPECT_TRUE(waitForPosition(SceneBox::Trigger, 3));
    chat::programChatScreen().closeTriggerPicture();
    EXPECT_TRUE(waitForPosition(SceneBox::Trigger, 1));

    ScenesPanel& panel = scenesPanel();
    panel.alternatePictureCheck->setEnabled(true);
    panel.alternatePictureCheck->setChecked(true);
    EXPECT_TRUE(waitForPosition(SceneBox::Trigger, 3));
    panel.alternatePictureCheck->setChecked(false);
    EXPECT_TRUE(waitForPosition(SceneBox::Trigger, 1));
}

TEST_F(SceneAnimationWiringTest, SpeechWaitsOnTheScenesMainAnimation) {
    EXPECT_EQ(&speech::programTalkingScene(), &programSceneTalking());
    MainAnimationState& m = sceneAnimationState().main;
    m.loaded = true;
    m.mode = MainLoopMode::Loop;
    m.frameCount = 3;
    m.talkAt = CycleSide::End;
    sceneTimers().setInterval(SceneTimer::MainPlayer, 10);
    sceneAnimationLists().main = zvtest::positionList(4, kAnimationListKey);
    mainWindow();
    programSceneTalking().setAnimationRunning(true);
    EXPECT_TRUE(programSceneTalking().animationStepping());
    EXPECT_TRUE(waitForPosition(SceneBox::Scene, 4));
    EXPECT_EQ(programSceneTalking().talkPosition(), speech::TalkingScene::TalkPosition::End);
}

TEST_F(SceneAnimationWiringTest, TheSensorBoardSwitchReachesTheMainAnimation) {
    OptionsWindow& options = optionsWindow();
    options.sensorBoardCheck->setChecked(true);
    EXPECT_TRUE(sceneAnimationState().sensor.on);
    options.sensorBoardCheck->setChecked(false);
    EXPECT_FALSE(sceneAnimationState().sensor.on);
}

TEST_F(SceneAnimationWiringTest, DroppingTheNewsPictureWritesItsPlaceIntoTheCurrentScene) {
    write("Scenes/Park.scn", "BG=park;\r\n");
    programState().currentSceneName = "Park";
    MainWindow& main = mainWindow();
    main.newsPicture->setGeometry(40, 50, 243, 171);
    main.newsPicture->onPressed({kLeftButton, 10, 10});
    main.newsPicture->onMoved({kLeftButton, 30, 15});
    main.newsPicture->onReleased({kLeftButton, 30, 15});
    EXPECT_EQ(main.newsPicture->pos(), QPoint(60, 55));
    EXPECT_EQ(read("Scenes/Park.scn"), "BG=park;\r\nNewsX=60;\r\nNewsY=55;\r\n\r\n");
    EXPECT_EQ(currentScene().text, "BG=park;\r\nNewsX=60;\r\nNewsY=55;\r\n");
    EXPECT_TRUE(presenter().shown.empty());

    // A scene whose file is gone is reported, and no file is made.
    programState().currentSceneName = "Gone";
    main.newsPicture->onReleased({kLeftButton, 0, 0});
    EXPECT_EQ(presenter().shown.size(), 1u);
    EXPECT_FALSE(fileExists((dataRoot / "Scenes/Gone.scn").string()));
}

}  // namespace
}  // namespace zv
