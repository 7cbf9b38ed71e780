// The program's scene animation on the real main window, scenes panel and options window: its Qt
// timers step the players into the window's boxes, and the windows' switches reach the players.
#include <gtest/gtest.h>

#include <QTest>

#include "shell/chat_wiring.h"
#include "shell/main_window.h"
#include "options/options_window.h"
#include "shell/scene_animation_wiring.h"
#include "scenes/scenes_panel.h"
#include "shell/speech_wiring.h"
#include "animation_fakes.h"
#include "scene_fakes.h"
#include "scenes/scene_loader.h"
#include "../windows_fixture.h"

namespace zv {
namespace {

using zvtest::positionOf;
using zvtest::presenter;

using scenetest::composedOf;
using scenetest::halvesOf;
using scenetest::PictureFolder;

// Checks the scene animation as the program wires it, with real windows and Qt timers in place of
// the simulated ones. Some tests fill the shared animation state and picture lists by hand, others
// write pictures and a scene file and load it. Either way they then use a window's switch, the
// chat or speech and look at what the main window's boxes show. Since the timers run in real time,
// a moving picture is waited for through the event loop, while effects that must be immediate are
// checked directly.
class SceneAnimationWiringTest : public zvtest::WindowsTest {
protected:
    // The name may contain a folder, so the parent is made first. QImage picks the file format
    // from the suffix, which makes a .jpg lossy and a .bmp exact.
    void writePicture(const std::string& name, const QImage& picture) {
        std::filesystem::create_directories((dataRoot / "Images" / name).parent_path());
        picture.save(QString::fromStdString((dataRoot / "Images" / name).string()));
    }
    // The set number goes into every picture, so a check on composedOf(set, n) tells which set is
    // shown as well as which frame.
    void writeSet(const std::string& base, int set, int frames, QSize size) {
        for (int n = 1; n <= frames; ++n) writePicture(base + frameNumberText(n) + ".bmp", PictureFolder::frame(set, n, size));
    }
    // The main window with its scene picture 700 pixels wide and the scene loaded.
    MainWindow& loaded(const std::string& name, const std::string& text) {
        write("Scenes/" + name + ".scn", text);
        MainWindow& main = mainWindow();
        // Set before the load because the scene's pictures and boxes are scaled to this width.
        main.scenePicture->setGeometry(30, 40, 700, 500);
        // loadScene() takes no name, so the current scene has to be set first.
        programState().currentSceneName = name;
        EXPECT_EQ(loadScene(), SceneFileRead::Read);
        return main;
    }
    bool waitForHalves(SceneBox box, scenetest::Halves halves) {
        // qWaitFor runs the event loop, without which no Qt timer would fire. It returns as soon
        // as the picture matches, so the minute is spent only on a failure.
        return QTest::qWaitFor([&] { return halvesOf(mainWindow().scenePictureOf(box)) == halves; }, 60000);
    }
    int shownPosition(SceneBox box) { return positionOf(mainWindow().scenePictureOf(box)); }
    bool waitForPosition(SceneBox box, int position) {
        return QTest::qWaitFor([&] { return shownPosition(box) == position; }, 60000);
    }
};

TEST_F(SceneAnimationWiringTest, TheHeartbeatStartsTheMiscAnimationOnceTheMainWindowIsMade) {
    MainWindow& main = mainWindow();
    MiscAnimationState& misc = sceneAnimationState().misc;
    // Nothing in this test starts the player; it is the heartbeat that has to notice a playable
    // animation.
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
    // Two frames make three positions: opening runs to the last one, 3, and closing runs back to
    // 1.
    EXPECT_TRUE(waitForPosition(SceneBox::Trigger, 3));
    chat::programChatScreen().closeTriggerPicture();
    EXPECT_TRUE(waitForPosition(SceneBox::Trigger, 1));

    ScenesPanel& panel = scenesPanel();
    // No scene is loaded here to enable the switch, so the test does it.
    panel.alternatePictureCheck->setEnabled(true);
    panel.alternatePictureCheck->setChecked(true);
    EXPECT_TRUE(waitForPosition(SceneBox::Trigger, 3));
    panel.alternatePictureCheck->setChecked(false);
    EXPECT_TRUE(waitForPosition(SceneBox::Trigger, 1));
}

TEST_F(SceneAnimationWiringTest, SpeechWaitsOnTheScenesMainAnimation) {
    // Compares addresses: speech must hold this very object, so that what it starts is the
    // animation on screen.
    EXPECT_EQ(&speech::programTalkingScene(), &programSceneTalking());
    MainAnimationState& m = sceneAnimationState().main;
    m.loaded = true;
    m.mode = MainLoopMode::Loop;
    m.frameCount = 3;
    m.talkAt = CycleSide::End;
    sceneTimers().setInterval(SceneTimer::MainPlayer, 10);
    sceneAnimationLists().main = zvtest::positionList(4, kAnimationListKey);
    mainWindow();
    // Works only because loaded, the mode and the frame count were set above; the player does not
    // start without them.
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
    // The pointer moves 20 right and 5 down from the grabbed point, which takes the picture from
    // 40, 50 to 60, 55.
    main.newsPicture->onMoved({kLeftButton, 30, 15});
    main.newsPicture->onReleased({kLeftButton, 30, 15});
    EXPECT_EQ(main.newsPicture->pos(), QPoint(60, 55));
    EXPECT_EQ(read("Scenes/Park.scn"), "BG=park;\r\nNewsX=60;\r\nNewsY=55;\r\n");
    // The scene in memory must follow the file, both its text and the two numbers read from it.
    EXPECT_EQ(currentScene().text, "BG=park;\r\nNewsX=60;\r\nNewsY=55;\r\n");
    EXPECT_EQ(currentScene().newsX, 60);
    EXPECT_EQ(currentScene().newsY, 55);
    EXPECT_TRUE(presenter().shown.empty());

    // A scene whose file is gone is reported, and no file is made.
    programState().currentSceneName = "Gone";
    // A release alone reaches the save, without a press before it. The failed save gives exactly
    // one message.
    main.newsPicture->onReleased({kLeftButton, 0, 0});
    EXPECT_EQ(presenter().shown.size(), 1u);
    EXPECT_FALSE(fileExists((dataRoot / "Scenes/Gone.scn").string()));
}

TEST_F(SceneAnimationWiringTest, ALoadedScenesAnimationsPlayInTheMainWindow) {
    writePicture("park.jpg", PictureFolder::solid({1000, 800}, qRgb(0, 128, 0)));
    // Three frames are written but the scene names two with TF=2, and that number is the one
    // reported.
    writeSet("trig", 3, 3, {40, 20});
    writeSet("misc", 4, 2, {20, 20});
    writeSet("anim", 5, 2, {1000, 800});
    MainWindow& main = loaded("Moving",
                              "BG=park;TP=trig01.bmp;TPx=100;TPy=100;TS=10;TF=2;\r\n"
                              "MP=misc01.bmp;MPx=200;MPy=200;MF=2;MS=10;MPL=Loop;\r\n"
                              "MainAnimName=anim01.bmp;MainAnimF=2;MainAnimS=10;MainAnimLoop=Loop;MainAnimTalk=End;\r\n");
    const chat::SceneTriggers triggers = chat::programChatScreen().sceneTriggers();
    EXPECT_EQ(triggers.triggerFrameCount, 2);
    EXPECT_TRUE(triggers.altPictureAvailable);
    EXPECT_TRUE(scenesPanel().alternatePictureCheck->isEnabled());
    EXPECT_FALSE(main.triggerBox->isHidden());
    EXPECT_FALSE(main.miscBox->isHidden());
    // The background is 1000 wide and shown at 700, a scale of 0.7. The place 100, 100 becomes 70,
    // 70, and the scene picture's own corner at 30, 40 makes it 100, 110. The size comes out one
    // pixel below 40 x 20 scaled, which would be 28 x 14.
    EXPECT_EQ(main.triggerBox->geometry(), QRect(100, 110, 27, 13));

    // The misc and main animations run from the load; the trigger picture opens when asked.
    EXPECT_TRUE(waitForHalves(SceneBox::Misc, composedOf(4, 2)));
    EXPECT_TRUE(waitForHalves(SceneBox::Scene, composedOf(5, 2)));
    // The height follows the background, 800 x 0.7 = 560, not the 500 given to the window's
    // picture.
    EXPECT_EQ(mainWindow().scenePictureOf(SceneBox::Scene).size(), QSize(700, 560));
    chat::programChatScreen().openTriggerPicture();
    EXPECT_TRUE(waitForHalves(SceneBox::Trigger, composedOf(3, 2)));
    EXPECT_EQ(programSceneTalking().talkPosition(), speech::TalkingScene::TalkPosition::End);

    // A scene without them stops them and hides their boxes.
    loaded("Still", "BG=park;");
    EXPECT_TRUE(main.triggerBox->isHidden());
    EXPECT_TRUE(main.miscBox->isHidden());
    EXPECT_FALSE(sceneTimers().enabled(SceneTimer::MainPlayer));
    EXPECT_FALSE(sceneTimers().enabled(SceneTimer::MiscPlayer));
    // -1 stands for a scene without a trigger picture, as distinct from a frame count.
    EXPECT_EQ(chat::programChatScreen().sceneTriggers().triggerFrameCount, -1);
    EXPECT_EQ(programSceneTalking().talkPosition(), speech::TalkingScene::TalkPosition::Anywhere);
}

TEST_F(SceneAnimationWiringTest, WithoutATriggerPictureTheSwitchAndTheChatShowTheAlternatePicture) {
    writePicture("park.jpg", PictureFolder::solid({1000, 800}, qRgb(0, 128, 0)));
    writePicture("night.bmp", PictureFolder::solid({1000, 800}, qRgb(0, 0, 128)));
    loaded("Night", "BG=park;NI=night.bmp;");
    // The background went through JPEG: its colours are near, not exact.
    auto shows = [](QRgb colour) {
        // Fetches the picture anew at each call, because the switch and the chat replace it.
        const QRgb shown = mainWindow().scenePictureOf(SceneBox::Scene).pixel(5, 5);
        return std::abs(qRed(shown) - qRed(colour)) < 8 && std::abs(qGreen(shown) - qGreen(colour)) < 8 &&
               std::abs(qBlue(shown) - qBlue(colour)) < 8;
    };
    const QRgb park = qRgb(0, 128, 0), night = qRgb(0, 0, 128);
    ASSERT_TRUE(shows(park));
    ScenesPanel& panel = scenesPanel();
    panel.alternatePictureCheck->setChecked(true);
    EXPECT_TRUE(shows(night));
    // The alternate picture is scaled to the window's width just like the background.
    EXPECT_EQ(mainWindow().scenePictureOf(SceneBox::Scene).width(), 700);
    panel.alternatePictureCheck->setChecked(false);
    EXPECT_TRUE(shows(park));
    // The switch is off at this point, so the change can only come from the chat.
    chat::programChatScreen().showAltBackground(currentScene().altBackgroundPath);
    EXPECT_TRUE(shows(night));
}

TEST_F(SceneAnimationWiringTest, ReloadingASceneUnticksTheSwitchAndTheTriggerPictureRestsClosed) {
    writeSet("trig", 3, 2, {40, 20});
    MainWindow& main = loaded("Door", "TP=trig01.bmp;TS=10;TF=2;");
    scenesPanel().alternatePictureCheck->setChecked(true);
    EXPECT_TRUE(waitForHalves(SceneBox::Trigger, composedOf(3, 2)));
    loaded("Door", "TP=trig01.bmp;TS=10;TF=2;");
    // A check box signals only a change, so if it stayed ticked after the load, ticking it again
    // below would open nothing.
    EXPECT_FALSE(scenesPanel().alternatePictureCheck->isChecked());
    EXPECT_FALSE(main.triggerBox->isHidden());
    // Checked without waiting: the load itself must put frame 01 in the box, as the player's timer
    // is off.
    EXPECT_EQ(halvesOf(mainWindow().scenePictureOf(SceneBox::Trigger)), composedOf(3, 1));
    EXPECT_FALSE(sceneTimers().enabled(SceneTimer::TriggerPlayer));
    // The next tick of the switch opens it again from frame 01.
    scenesPanel().alternatePictureCheck->setChecked(true);
    EXPECT_TRUE(waitForHalves(SceneBox::Trigger, composedOf(3, 2)));
}

}  // namespace
}  // namespace zv
