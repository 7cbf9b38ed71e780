// The scene properties window on the offscreen platform, and the scenes panel's part in it: the
// window shows the current scene's associations and switches, and every change lands in the file.
#include <QApplication>
#include <QTest>

#include "widget_mouse.h"
#include "platform/qttext.h"
#include "scenes/scene_list.h"
#include "scenes/scene_loader.h"
#include "scenes/scene_properties.h"
#include "scenes/scene_properties_window.h"
#include "scenes/scenes_panel.h"
#include "shell/main_window.h"
#include "../windows_fixture.h"

namespace {

using zvtest::presenter;

// Every test here starts with "Day" as the current scene, set before any window exists, because
// the window reads Scenes/<current scene>.scn when it loads. A test therefore writes its files
// first and asks for the window afterwards.
class ScenePropertiesWindowTest : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        zv::programState().currentSceneName = "Day";
    }
    // Drops whatever the load itself told the user, such as the message about absent speech
    // voices, so that a test counts only the messages its own actions cause. Tests that check a
    // message of the load call scenePropertiesWindow() directly.
    ScenePropertiesWindow& opened() {
        ScenePropertiesWindow& w = scenePropertiesWindow();
        presenter().shown.clear();
        return w;
    }
    // The positions follow triggerChecks: 0 is love, 1 ego, 2 libido, and the ideas follow from 3,
    // so idea n stands at n + 2.
    std::vector<bool> boxes(ScenePropertiesWindow& w) {
        std::vector<bool> on;
        for (QCheckBox* box : w.triggerChecks) on.push_back(box->isChecked());
        return on;
    }
    void click(QWidget* area) { zvtest::clickOn(area); }
};

TEST_F(ScenePropertiesWindowTest, ShowsTheScenesAssociationsAndExactlyItsSwitches) {
    write("Personalities/Ada.mem", "");
    write("Personalities/Bea.mem.old", "");
    write("Skins/Blue.skn", "");
    // EgoTrig=0 stands in the file on purpose: a switch that is present but 0 must show as clear,
    // just like one that is absent. No voice is named, so that label falls back to the text for no
    // association.
    write("Scenes/Day.scn", "Associated=Ada;\r\nSkinAssoc=Blue;\r\nLoveTrig=1;\r\nIdea3Trig=1;\r\nEgoTrig=0;\r\nBG=a.jpg;\r\n");
    const std::string night = "LibidoTrig=1;\r\nBG=b.jpg;\r\n";
    write("Scenes/Night.scn", night);
    ScenePropertiesWindow& w = opened();
    EXPECT_EQ(w.windowTitle(), "Scene Properties");
    ASSERT_EQ(w.personalityList->count(), 2);
    EXPECT_EQ(zv::fromQt(w.personalityList->item(1)->text()), "Bea.mem");  // cut by four characters, not at ".mem"
    EXPECT_EQ(zv::fromQt(w.personalityLabel->text()), "Ada");
    EXPECT_EQ(zv::fromQt(w.skinLabel->text()), "Blue");
    EXPECT_EQ(zv::fromQt(w.voiceLabel->text()), zv::kNotAssociated);
    std::vector<bool> day(13, false);
    // LoveTrig is box 0 and Idea3Trig is box 3 + 2 = 5.
    day[0] = day[5] = true;
    EXPECT_EQ(boxes(w), day);

    // Another scene: its switches replace the last scene's, and neither file changes.
    zv::programState().currentSceneName = "Night";
    // A refresh sets and clears boxes from code, and a box changed from code is also what writes
    // the file in the switch test below. The comparison with the untouched text of Night.scn
    // catches a refresh that is taken for the user's ticks.
    w.refresh();
    std::vector<bool> expected(13, false);
    expected[2] = true;
    EXPECT_EQ(boxes(w), expected);
    EXPECT_EQ(read("Scenes/Night.scn"), night);
    EXPECT_EQ(zv::fromQt(w.personalityLabel->text()), zv::kNotAssociated);
    EXPECT_EQ(zv::fromQt(w.skinLabel->text()), zv::kNotAssociated);
}

TEST_F(ScenePropertiesWindowTest, ThePreviewShowsTheScenePictureOfTheMainWindow) {
    QImage scene(40, 30, QImage::Format_RGB32);
    scene.fill(QColor(10, 200, 30));
    // The picture has to be in the main window before the properties window opens, since nothing
    // refreshes the preview afterwards.
    mainWindow().showScenePicture(zv::SceneBox::Scene, scene);
    ScenePropertiesWindow& w = opened();
    const QImage preview = w.previewPicture->pixmap().toImage();
    ASSERT_EQ(preview.size(), scene.size());
    EXPECT_EQ(preview.pixelColor(5, 5), QColor(10, 200, 30));
}

TEST_F(ScenePropertiesWindowTest, ASkinThatIsNotThereLosesItsAssociationAtLoad) {
    // Only Blue.skn exists. The second name, read as a Windows path from the Skins folder, would
    // lead back to that very file, and still it must not count as a skin that is there.
    for (const char* skin : {"Gone", "..\\Skins\\Blue", "Red,Dark"}) {
        SCOPED_TRACE(skin);
        write("Skins/Blue.skn", "");
        // Written anew for each name, because the load under test takes the association out of the
        // file.
        write("Scenes/Day.scn", std::string("SkinHue=20;\r\nSkinAssoc=") + skin + ";\r\nBG=a.jpg;\r\n");
        presenter().shown.clear();
        // Not opened(), which would throw away the message this load is expected to give.
        ScenePropertiesWindow& w = scenePropertiesWindow();
        EXPECT_TRUE(presenter().showed("The Skin that this Scene is associated with was not found on your hard drive."));
        // The hue belongs to the skin association and goes with it; the other lines stay.
        EXPECT_EQ(read("Scenes/Day.scn"), "BG=a.jpg;\r\n");
        EXPECT_EQ(zv::fromQt(w.skinLabel->text()), zv::kNotAssociated);
        // Without the unload the next pass would get the window that is already loaded, and no
        // load would check the next name.
        w.unload();
    }
}

TEST_F(ScenePropertiesWindowTest, TickingAndClearingASwitchWritesTheFileAndSetsTheScenesFlag) {
    write("Scenes/Day.scn", "BG=a.jpg;\r\nIdea1Trig=0;\r\n");
    ScenePropertiesWindow& w = opened();
    auto& scene = zv::currentScene();
    w.triggerChecks[3]->setChecked(true);  // idea 1
    // The old Idea1Trig line is not edited where it stands: it is taken out and the new one goes
    // to the front, ahead of BG.
    EXPECT_EQ(read("Scenes/Day.scn"), "Idea1Trig=1;\r\nBG=a.jpg;\r\n");
    // The flags count from 0, so box 3, idea 1, is ideaTriggers[0].
    EXPECT_TRUE(scene.ideaTriggers[0]);
    w.triggerChecks[1]->setChecked(true);  // ego
    EXPECT_TRUE(scene.egoTrigger);
    w.triggerChecks[3]->setChecked(false);
    EXPECT_FALSE(scene.ideaTriggers[0]);
    // Clearing stores a 0 instead of removing the line. The order shows the steps: ticking ego put
    // EgoTrig ahead of Idea1Trig=1, then clearing idea 1 moved its line to the front again.
    EXPECT_EQ(read("Scenes/Day.scn"), "Idea1Trig=0;\r\nEgoTrig=1;\r\nBG=a.jpg;\r\n");
    EXPECT_TRUE(presenter().shown.empty());

    // Without its file the switch is told in plain words and goes back, and nothing is written anywhere.
    std::filesystem::remove(dataRoot / "Scenes/Day.scn");
    w.triggerChecks[0]->setChecked(true);
    // Exactly one message: putting the box back is itself a change of the box, and must not start
    // a second attempt to write that would fail and be told as well.
    ASSERT_EQ(presenter().shown.size(), 1u);
    EXPECT_NE(presenter().shown[0].text.find("Day.scn is not there. The scene was not changed."), std::string::npos)
        << presenter().shown[0].text;
    EXPECT_FALSE(w.triggerChecks[0]->isChecked());
    EXPECT_FALSE(scene.loveTrigger);
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "Scenes/Day.scn"));
}

TEST_F(ScenePropertiesWindowTest, PersonalityAssociation) {
    write("Personalities/Ada.mem", "");
    write("Scenes/Day.scn", "BG=a.jpg;\r\n");
    ScenePropertiesWindow& w = opened();
    // No row is chosen after a load, so the click has no personality to associate and must leave
    // the file alone.
    click(w.associatePersonalityPicture);
    EXPECT_TRUE(presenter().showed("Please choose a Personality from the list box."));
    EXPECT_EQ(read("Scenes/Day.scn"), "BG=a.jpg;\r\n");

    w.personalityList->setCurrentRow(0);
    click(w.associatePersonalityPicture);
    EXPECT_EQ(read("Scenes/Day.scn"), "Associated=Ada;\r\nBG=a.jpg;\r\n");
    EXPECT_EQ(zv::fromQt(w.personalityLabel->text()), "Ada");
    EXPECT_TRUE(presenter().showed("Scene 'Day' is now associated with 'Ada'.\r\nPlease reload the scene for changes to take effect."));
    EXPECT_EQ(zv::programState().personalityName, "");  // not loaded

    // Unlike a switch, a removed association leaves no line behind.
    click(w.removePersonalityPicture);
    EXPECT_EQ(read("Scenes/Day.scn"), "BG=a.jpg;\r\n");
    EXPECT_EQ(zv::fromQt(w.personalityLabel->text()), zv::kNotAssociated);
}

TEST_F(ScenePropertiesWindowTest, SkinAssociationTakesTheChosenSkinAndThePanelsHue) {
    write("Skins/Blue.skn", "");
    write("Scenes/Day.scn", "SkinAssoc=Blue,Locked;\r\nBG=a.jpg;\r\n");
    // The mark after the comma is part of the file name. Without this file the load would find no
    // such skin and remove the association before the lock could be tried.
    write("Skins/Blue,Locked.skn", "");
    ScenePropertiesWindow& w = opened();
    click(w.removeSkinPicture);
    EXPECT_TRUE(presenter().showed("This skin cannot be disassociated, it is locked."));
    EXPECT_EQ(read("Scenes/Day.scn"), "SkinAssoc=Blue,Locked;\r\nBG=a.jpg;\r\n");

    zv::programState().chosenSkinName = "Blue";
    scenesPanel().hueSlider->setValue(35);
    // The lock stops only the removal. Associating another skin replaces the locked name, and the
    // hue comes from the scenes panel's slider, not from this window.
    click(w.associateSkinPicture);
    EXPECT_EQ(read("Scenes/Day.scn"), "SkinHue=35;\r\nSkinAssoc=Blue;\r\nBG=a.jpg;\r\n");
    EXPECT_EQ(zv::fromQt(w.skinLabel->text()), "Blue");

    // A name typed into the panel's skin chooser that is no plain file name is refused.
    zv::programState().chosenSkinName = "..\\Data\\Settings";
    presenter().shown.clear();
    click(w.associateSkinPicture);
    EXPECT_EQ(presenter().shown.size(), 1u);
    EXPECT_TRUE(shownText("The skin name \"..\\Data\\Settings\" holds \"\\\", which parts the folders of a path"));
    EXPECT_TRUE(shownText("The scene was not changed."));
    EXPECT_EQ(zv::fromQt(w.skinLabel->text()), "Blue");
    // A refusal must come before the first write: neither the hue nor the skin line may have
    // changed.
    EXPECT_EQ(read("Scenes/Day.scn"), "SkinHue=35;\r\nSkinAssoc=Blue;\r\nBG=a.jpg;\r\n");

    // "Blue" carries no lock mark, so the removal goes through now and takes the hue line along.
    click(w.removeSkinPicture);
    EXPECT_EQ(read("Scenes/Day.scn"), "BG=a.jpg;\r\n");
}

TEST_F(ScenePropertiesWindowTest, TheVoiceListAndTheVoiceAssociation) {
    write("Scenes/Day.scn", "BG=a.jpg;\r\n");
    ScenePropertiesWindow& w = scenePropertiesWindow();
    if (w.voiceChooser->count() == 0) {
        // A machine without voices is told so at every load; the choice itself cannot be tried.
        EXPECT_TRUE(presenter().showed("No Speech Engines Found! Please install a speech voice!"));
        GTEST_SKIP() << "no speech voice installed (scripts/deps.sh installs espeak-ng-data)";
    }
    EXPECT_EQ(w.voiceChooser->currentIndex(), -1);
    const int last = w.voiceChooser->count() - 1;  // the last voice of the second interface
    // A combo box sends activated only for a choice by the user, not when its index is set from
    // code, so the test sends the signal itself.
    w.voiceChooser->activated(last);
    // The list holds one half for each of two speech interfaces, and the file stores the place
    // within the half. With 6 entries, last is 5 and the position is 5 - 3 = 2.
    const int position = last - w.voiceChooser->count() / 2;
    EXPECT_EQ(read("Scenes/Day.scn"), "Voice=" + std::to_string(position) + ";\r\nVoiceVers=5;\r\nBG=a.jpg;\r\n");
    EXPECT_EQ(zv::programState().characterVoice.speechInterface, 5);
    EXPECT_EQ(zv::programState().characterVoice.visemeVoicePosition, position);
    EXPECT_EQ(w.voiceLabel->text(), w.voiceChooser->itemText(last));
    const QString chosen = w.voiceChooser->itemText(last);
    // Closed and opened again, the window names the scene's voice from the file alone, wherever
    // the voice stands in the list.
    w.unload();
    ScenePropertiesWindow& again = scenePropertiesWindow();
    EXPECT_EQ(again.voiceLabel->text(), chosen);
    // A voice this machine does not have is named as such.
    write("Scenes/Day.scn", "Voice=" + std::to_string(last + 1) + ";\r\nVoiceVers=5;\r\nBG=a.jpg;\r\n");
    again.refresh();
    EXPECT_EQ(zv::fromQt(again.voiceLabel->text()),
              " Not on this machine (voice " + std::to_string(last + 1) + " of speech interface 5)");
    // Puts a voice that exists back into the file. The window is not refreshed, so the removal
    // below starts from a label that still names the absent voice.
    write("Scenes/Day.scn", "Voice=" + std::to_string(position) + ";\r\nVoiceVers=5;\r\nBG=a.jpg;\r\n");

    presenter().shown.clear();
    click(again.removeVoicePicture);
    // Voice and VoiceVers are one association and leave together.
    EXPECT_EQ(read("Scenes/Day.scn"), "BG=a.jpg;\r\n");
    EXPECT_EQ(zv::fromQt(again.voiceLabel->text()), zv::kNotAssociated);
    EXPECT_EQ(zv::programState().characterVoice.speechInterface, 5);  // the voice in use stays
    EXPECT_EQ(presenter().shown.size(), 1u);
}

TEST_F(ScenePropertiesWindowTest, ThePanelOpensTheWindowAndAnOpenWindowFollowsThePickedScene) {
    write("Scenes/Day.scn", "BG=a.jpg;\r\n");
    write("Scenes/Night.scn", "BG=b.jpg;\r\nAssociated=Ada;\r\n");
    write("Personalities/Ada.mem", "Ada.\r\n");
    ScenesPanel& panel = scenesPanel();
    zv::programState().startupDone = true;
    panel.sceneList->setCurrentRow(0);  // Day: no properties window comes of it
    EXPECT_EQ(zv::formIfLoaded<ScenePropertiesWindow>(), nullptr);

    zvtest::clickOn(panel.propertiesPicture);
    ScenePropertiesWindow* w = zv::formIfLoaded<ScenePropertiesWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(zv::fromQt(w->personalityLabel->text()), zv::kNotAssociated);
    // The test calls no refresh here: the panel has to pass the picked scene on to the open
    // window.
    panel.sceneList->setCurrentRow(1);
    EXPECT_EQ(zv::fromQt(w->personalityLabel->text()), "Ada");

    // Closing discards the window.
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(zv::formIfLoaded<ScenePropertiesWindow>(), nullptr);
}

TEST_F(ScenePropertiesWindowTest, EveryCaptionFitsItsPlace) {
    write("Scenes/Day.scn", "BG=a.jpg;\r\n");
    ScenePropertiesWindow& w = scenePropertiesWindow();
    // The widths are compared only after the window is shown and its events have run, when the
    // widgets have their final sizes.
    w.show();
    QApplication::processEvents();
    for (QLabel* label : w.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&w) || label->text().isEmpty()) continue;
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
    }
    for (QCheckBox* box : w.triggerChecks) EXPECT_LE(box->sizeHint().width(), box->width()) << box->text().toStdString();
}

TEST(SceneListRules, SkinsOfferedAndTheSkinSlidersPositions) {
    // A name with a comma is not offered, which keeps marked names such as "Blue,Locked" out of
    // the choice.
    EXPECT_EQ(zv::offeredSkins({"Blue", "Red,Dark", "Zinc"}), (std::vector<std::string>{"Blue", "Zinc"}));
    struct Case {
        int count;
        int maximum;
    };
    // The maximum is the number of skins but never less than 2, so with no skin or one skin the
    // slider can stand where no skin is.
    for (const Case c : {Case{0, 2}, Case{1, 2}, Case{2, 2}, Case{5, 5}}) EXPECT_EQ(zv::skinSliderMaximum(c.count), c.maximum);

    const std::vector<std::string> skins = {"Blue", "Zinc"};
    // Slider positions count from 1 and the list from 0, so position 1 is the first skin and 0 is
    // already outside.
    EXPECT_EQ(zv::skinAtSliderPosition(skins, 1), "Blue");
    EXPECT_EQ(zv::skinAtSliderPosition(skins, 2), "Zinc");
    for (int outside : {0, -1, 3, 1 << 30}) EXPECT_EQ(zv::skinAtSliderPosition(skins, outside), std::nullopt) << outside;
    // The list a panel without skins keeps: one empty entry, which names no skin.
    EXPECT_EQ(zv::skinAtSliderPosition({""}, 1), std::nullopt);
}

// A fixture of its own, since these tests work the panel alone and need no current scene.
class ScenesPanelRules : public zvtest::WindowsTest {};

TEST_F(ScenesPanelRules, ASkinSliderPositionPastTheSkinsDoesNothing) {
    write("Skins/Blue.skn", "Skin=Blue\r\n");
    ScenesPanel& panel = scenesPanel();
    ASSERT_EQ(panel.skinSlider->maximum(), 2);
    panel.skinSlider->setValue(2);
    // Setting the value from code does not release the slider, so the handler is called by hand.
    // With one skin, position 2 can be reached but names nothing.
    panel.onSkinSliderReleased();
    EXPECT_TRUE(presenter().shown.empty());
    EXPECT_EQ(zv::programState().currentSkinName, "");
    panel.skinSlider->setValue(1);
    panel.onSkinSliderReleased();
    EXPECT_EQ(zv::programState().currentSkinName, "Blue");
}

TEST_F(ScenesPanelRules, TheVolumeSliderSetsTheProgramsOwnGainInBothChannels) {
    ScenesPanel& panel = scenesPanel();
    struct Case {
        int percent;
        uint16_t gain;
    };
    // The gain is percent * 65535 / 100, rounded to the nearest: 7 gives 4587.45 and so 4587, 50
    // gives 32767.5 and so 32768. Multiplying a rounded step would miss it, as 7 * 655 is 4585.
    for (const Case c : {Case{1, 655}, Case{7, 4587}, Case{50, 32768}, Case{100, 65535}, Case{0, 0}}) {
        SCOPED_TRACE(c.percent);
        panel.volumeSlider->setValue(c.percent);
        EXPECT_EQ(zv::outputGainLeft(), c.gain);
        EXPECT_EQ(zv::outputGainRight(), c.gain);
    }
}

}  // namespace
