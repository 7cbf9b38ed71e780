// The program's scene load on the real windows: the main window's scene picture and boxes, the
// face pictures that speech moves, the scenes panel's switch and what the chat turn reads of the
// scene's trigger words.
#include <QPixmap>

#include "../support/stray_bytes.h"
#include "../windows_fixture.h"
#include "scenes/scene_properties_window.h"
#include "shell/chat_wiring.h"
#include "shell/main_window.h"
#include "scene_fakes.h"
#include "scenes/scene_loader.h"
#include "scenes/scenes_panel.h"
#include "speech/program_face.h"

namespace {

using scenetest::composedOf;
using scenetest::halvesOf;
using scenetest::PictureFolder;
using zv::speech::Face;
using zvtest::presenter;

class SceneProgramTest : public zvtest::WindowsTest {
protected:
    void writePicture(const std::string& name, const QImage& picture) {
        std::filesystem::create_directories((dataRoot / "Images" / name).parent_path());
        picture.save(QString::fromStdString((dataRoot / "Images" / name).string()));
    }
    static QImage shown(QLabel* box) { return box->pixmap().toImage(); }
};

TEST_F(SceneProgramTest, ALoadedSceneDressesTheMainWindowAndItsFaceMoves) {
    writePicture("park.jpg", PictureFolder::solid({1000, 800}, qRgb(0, 128, 0)));
    for (int n = 1; n <= 7; ++n) writePicture("talk" + zv::frameNumberText(n) + ".bmp", PictureFolder::frame(1, n, {100, 60}));
    for (int n = 1; n <= 4; ++n) writePicture("ub" + zv::frameNumberText(n) + ".bmp", PictureFolder::frame(2, n, {40, 20}));
    write("Scenes/Day.scn",
          "BG=park;ZM=talk01.bmp;ZMx=400;ZMy=500;UB=ub01.bmp;UBx=100;UBy=100;\r\n"
          "NI=park.jpg;LoveTrig=1;Idea3Trig=1;\r\n");
    MainWindow& main = mainWindow();
    main.scenePicture->setGeometry(30, 40, 700, 500);
    zv::programState().currentSceneName = "Day";
    EXPECT_EQ(zv::loadScene(), zv::SceneFileRead::Read);

    EXPECT_EQ(shown(main.scenePicture).size(), QSize(700, 560));
    EXPECT_FALSE(main.characterMouthBox->isHidden());
    EXPECT_EQ(main.characterMouthBox->geometry(), QRect(310, 390, 69, 41));
    EXPECT_EQ(shown(main.characterMouthBox).size(), QSize(70, 42));
    EXPECT_FALSE(main.userBlinkBox->isHidden());
    EXPECT_TRUE(main.userMouthBox->isHidden());
    EXPECT_TRUE(main.newsPicture->isHidden());
    EXPECT_TRUE(scenesPanel().alternatePictureCheck->isEnabled());

    zv::speech::FacePictures& face = zv::speech::programFacePictures();
    EXPECT_TRUE(face.mouthVisible(Face::Character));
    face.showMouthFrame(Face::Character, 2);
    EXPECT_EQ(halvesOf(shown(main.characterMouthBox)), composedOf(1, 5));
    face.showMouthFrame(Face::Character, 30);  // no smiling set: the picture stays
    EXPECT_EQ(halvesOf(shown(main.characterMouthBox)), composedOf(1, 5));
    face.showBlinkFrame(Face::User, 5);
    EXPECT_EQ(halvesOf(shown(main.userBlinkBox)), composedOf(2, 4));
    EXPECT_TRUE(face.blinkVisible(Face::User));
    EXPECT_FALSE(face.blinkVisible(Face::Character));
    face.setMouthVisible(Face::Character, false);
    EXPECT_TRUE(main.characterMouthBox->isHidden());

    const zv::chat::SceneTriggers triggers = zv::chat::programChatScreen().sceneTriggers();
    EXPECT_TRUE(triggers.love);
    EXPECT_FALSE(triggers.ego);
    EXPECT_TRUE(triggers.idea[2]);
    EXPECT_FALSE(triggers.idea[0]);
    EXPECT_TRUE(triggers.altPictureAvailable);
    EXPECT_EQ(triggers.altBackgroundPath, (dataRoot / "Images/park.jpg").string());
    EXPECT_EQ(triggers.triggerFrameCount, -1);
    EXPECT_FALSE(triggers.manualPictureOn);
}

// Choosing a broken scene in the panel tells the user and keeps the scene and its switches.
TEST_F(SceneProgramTest, ChoosingABrokenSceneKeepsTheSceneInUse) {
    write("Scenes/Day.scn", "NI=park.jpg;");
    write("Scenes/Junk.scn", "nothing to see");
    auto& v = zv::programState();
    v.startupDone = true;
    ScenesPanel& panel = scenesPanel();
    v.currentSceneName = "Day";
    panel.loadChosenScene();
    ASSERT_TRUE(panel.triggerWordsCheck->isChecked());
    presenter().shown.clear();
    v.currentSceneName = "Junk";
    panel.loadChosenScene();
    EXPECT_TRUE(presenter().showed("The file of the scene Junk holds no scene (" + (dataRoot / "Scenes/Junk.scn").string() +
                                   "). The scene stays as it is."));
    EXPECT_EQ(zv::currentScene().text, "NI=park.jpg;");
    EXPECT_TRUE(panel.triggerWordsCheck->isChecked());
    // A scene whose file is gone is told in plain words; the scene in use is loaded again.
    presenter().shown.clear();
    v.currentSceneName = "Gone";
    panel.loadChosenScene();
    EXPECT_TRUE(presenter().showed("The file of the scene Gone is not there. The scene in use was loaded again."));
    EXPECT_FALSE(shownText("Location: QUELLISA."));
    EXPECT_EQ(zv::currentScene().text, "NI=park.jpg;");
}

// A scene with stray bytes inside its entries loads whole, and every edit that writes the scene
// file back keeps everything but the NUL, and adds no line end the file did not have.
TEST_F(SceneProgramTest, StrayBytesSurviveTheLoadAndEveryEditThatSavesTheScene) {
    using zvtest::kStrayBytes;
    // No line end after the last entry; the love switch stands after the NUL.
    const auto scene = [](const std::string& newsX, const std::string& newsY) {
        return "BG=park;\r\nNI=al" + kStrayBytes + "t.jpg;\r\nLoveTrig=1;\r\nNewsX=" + newsX + ";\r\nNewsY=" + newsY +
               ";\r\nSound3=end" + kStrayBytes + ".wav;";
    };
    const struct {
        const char* edited;
        std::function<void()> edit;
        std::string saved;
    } cases[] = {
        {"a switch of the scene's properties", [] { scenePropertiesWindow().triggerChecks[3]->setChecked(true); },
         "Idea1Trig=1;\r\n" + scene("5", "6")},
        {"the news picture dropped",
         [] {
             MainWindow& main = mainWindow();
             main.newsPicture->setGeometry(40, 50, 243, 171);
             main.newsPicture->onPressed({zv::kLeftButton, 10, 10});
             main.newsPicture->onMoved({zv::kLeftButton, 30, 15});
             main.newsPicture->onReleased({zv::kLeftButton, 30, 15});
         },
         scene("60", "55")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edited);
        write("Scenes/Day.scn", scene("5", "6"));
        zv::programState().currentSceneName = "Day";
        EXPECT_EQ(zv::loadScene(), zv::SceneFileRead::Read);
        EXPECT_TRUE(zv::currentScene().loveTrigger);
        presenter().shown.clear();
        c.edit();
        EXPECT_TRUE(presenter().shown.empty()) << presenter().shown.front().text;
        EXPECT_EQ(zvtest::withoutNul(read("Scenes/Day.scn")), zvtest::withoutNul(c.saved));
        zv::destroyAllFormsForTests();
    }
}

}  // namespace
