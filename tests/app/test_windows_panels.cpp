// The scenes panel with its skin engine, the personality chooser with the autosave clock, the
// add-on data and word-weight windows, and the magic-ball window, as far as the start and the
// exit of the program use them.
#include <QApplication>
#include <QTest>

#include "balls/ball_props.h"
#include "chat/chat_road.h"
#include "personality/tuning_windows.h"
#include "platform/guard.h"
#include "platform/output_gain.h"
#include "platform/qttext.h"
#include "scenes/scene_loader.h"
#include "skins/chat_window.h"
#include "skins/scene_manager.h"
#include "skins/skin_file.h"
#include "startup/main_interface.h"
#include "windows_fixture.h"

namespace {

using zvtest::presenter;

class ScenesPanel : public zvtest::WindowsTest {};

TEST_F(ScenesPanel, ListsScenesAndSkinsAsTheFoldersHoldThem) {
    write("3DMedia/Scenes/Room.scn", "");
    write("Scenes/Beach.scn", "");
    write("Scenes/Beach.scn.bak", "");
    write("Scenes/Room.scn", "");
    write("Scenes/notes.txt", "");
    write("Skins/Blue.skn", "");
    write("Skins/Red,Dark.skn", "");
    write("Data/Settings.dat", "SceneUI=Beach\r\n");
    write("Scenes/Beach.scn", "BG=beach.jpg;NI=night.jpg;");
    Module1::vars().SoundOn = true;
    SceneManager& w = sceneManager();
    std::vector<std::string> scenes;
    for (int i = 0; i < w.List1->count(); ++i) scenes.push_back(zv::fromQt(w.List1->item(i)->text()));
    EXPECT_EQ(scenes, (std::vector<std::string>{"Room", "Beach", "Beach.scn", "Room"}));
    EXPECT_EQ(w.SkinNames, std::vector<std::string>{"Blue"});
    EXPECT_EQ(w.Combo1->count(), 1);
    EXPECT_EQ(w.ucSlider1->Max(), 2);
    EXPECT_EQ(Module1::vars().CurrentSceneName, "Beach");
    EXPECT_TRUE(w.Check2->isEnabled());
    EXPECT_TRUE(w.Check3->isChecked());
    EXPECT_EQ(w.windowTitle(), "Scenes");
}

TEST_F(ScenesPanel, PickingASceneSetsTheTriggerSwitchOnceTheGreetingHasRun) {
    write("Scenes/Night.scn", "BG=a.jpg;TP=t.jpg;TF=3;");
    write("Scenes/Day.scn", "BG=a.jpg;tp=lower.jpg;");
    auto& v = Module1::vars();
    SceneManager& w = sceneManager();
    ASSERT_EQ(w.List1->count(), 2);  // Day, Night
    w.List1->setCurrentRow(1);
    EXPECT_EQ(v.CurrentSceneName, "Night");
    EXPECT_EQ(v.SelectedSceneIndex, 1);
    EXPECT_FALSE(w.Check1->isChecked());  // nothing loads before the greeting

    v.StartupDone = true;
    w.List1->setCurrentRow(0);
    w.List1->setCurrentRow(1);
    EXPECT_TRUE(w.Check1->isEnabled());
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_TRUE(v.AutoTrig);
    w.List1->setCurrentRow(0);  // the keys count in capitals only
    EXPECT_FALSE(w.Check1->isEnabled());
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_FALSE(v.AutoTrig);
}

TEST_F(ScenesPanel, VolumeSoundsAndWindowSize) {
    SceneManager& w = sceneManager();
    for (int percent : {50, 0, 100}) {
        w.ucSlider4->setValue(percent);
        EXPECT_EQ(zv::outputGainLeft(), zv::gainForPercent(percent));
        EXPECT_EQ(zv::outputGainRight(), zv::gainForPercent(percent));
    }
    EXPECT_EQ(zv::volumePercentOf(0xFFFF), 100);
    EXPECT_EQ(zv::volumePercentOf(zv::gainForPercent(7)), 7);
    w.Check3->setChecked(true);
    EXPECT_TRUE(Module1::vars().SoundOn);
    w.Check3->setChecked(false);
    EXPECT_FALSE(Module1::vars().SoundOn);

    MainInterface& main = mainInterface();
    const QSize before = main.size();
    w.ucSlider3->setValue(640);  // before the greeting: the start-up sized the window itself
    EXPECT_EQ(main.size(), before);
    Module1::vars().StartupDone = true;
    w.ucSlider3->setValue(530);
    EXPECT_EQ(main.width(), 530);
    EXPECT_EQ(main.height(), 400);
}

TEST_F(ScenesPanel, ASkinPlacesTheWindowsControls) {
    write("Skins/Plain.skn",
          "Skin=Plain\r\n"
          "MainWindowMenuX=400\r\nmainwindowmenuy=315\r\nMainWindowExitButtonWidth=80\r\n"
          "MainPicWidth=600\r\n"
          "SceneWindowListBoxWidth=150\r\n"
          "ChatWindowWidth=640\r\nChatWindowZuvaTextX=12.5\r\nChatWindowUserTextHeight=41\r\n"
          "ConsoleBorderX=33\r\nConsoleUserTextWidth=77\r\n"
          "MainWindowMenuWidth=wide\r\nMainWindowMenuHeight=63\r\n");
    MainInterface& main = mainInterface();
    main.resize(1000, 500);
    SceneManager& w = sceneManager();
    presenter().shown.clear();
    w.ChooseSkin("Plain");
    auto& v = Module1::vars();
    EXPECT_EQ(v.CurrentSkinName, "Plain");
    EXPECT_EQ(main.Image3->x(), 500);     // 400 of 800 on a 1000-pixel window
    EXPECT_EQ(main.Image3->y(), 250);     // 315 of 630 on a 500-pixel window, key in small letters
    EXPECT_EQ(main.Image3->height(), 50);  // the key after a bad one still applies
    EXPECT_EQ(main.Image1->width(), 100);
    EXPECT_EQ(main.MainPic->width(), 600);
    EXPECT_EQ(main.MainPic->height(), 500);  // no height key: the default
    EXPECT_EQ(w.List1->width(), 150);
    ChatWindow& chat = chatWindow();
    EXPECT_EQ(chat.width(), 640);
    EXPECT_EQ(chat.Text1->x(), 12);  // 12.5 goes to the even neighbour
    EXPECT_EQ(chat.Text2->height(), 41);
    EXPECT_EQ(main.Picture2->x(), 33);
    EXPECT_EQ(main.Text2->width(), 77);
    // The bad width value is reported once, and the rest of the skin applied.
    ASSERT_EQ(presenter().shown.size(), 1u);
    EXPECT_NE(presenter().shown[0].text.find("Location: QUELLISA.SceneManager.ChooseSkin"), std::string::npos);
    EXPECT_FALSE(chat.isVisible());  // nothing asked to detach
}

TEST_F(ScenesPanel, ASkinCanDetachTheChat) {
    write("Skins/Away.skn", "FORCEDETACHWINDOW=TRUE\r\n");
    MainInterface& main = mainInterface();
    main.Text2->setPlainText("half");
    sceneManager().ChooseSkin("Away");
    EXPECT_TRUE(chatWindow().isVisible());
    EXPECT_EQ(zv::fromQt(chatWindow().Text2->toPlainText()), "half");
    EXPECT_TRUE(main.Picture2->isHidden());
}

TEST_F(ScenesPanel, AMissingSkinFallsBackToTheFirstAndWithoutSkinsTheOwnLayoutStays) {
    auto& v = Module1::vars();
    SceneManager& w = sceneManager();
    w.ChooseSkin("Gone");
    EXPECT_TRUE(presenter().shown.empty());
    w.ChooseSkin("..\\Data\\Settings");
    EXPECT_TRUE(presenter().shown.empty());

    write("Skins/Amber.skn", "Skin=Amber\r\n");
    write("Skins/Zinc.skn", "Skin=Zinc\r\n");
    w.ChooseSkin("Gone");
    EXPECT_EQ(v.CurrentSkinName, "Amber");
    EXPECT_TRUE(presenter().shown.empty());

    // Resizing without the chosen skin's file keeps the program's own layout, silently.
    v.ChosenSkinName = "Gone";
    w.ResetSkinForResize();
    EXPECT_TRUE(presenter().shown.empty());
}

TEST_F(ScenesPanel, ClosingOnlyHidesThePanel) {
    SceneManager& w = sceneManager();
    w.show();
    w.Image2_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(zv::formIfLoaded<SceneManager>(), &w);
}

// A scene brings its personality only when that memory file can be read: otherwise the personality
// in use stays, so no save can replace the unread file with an empty memory.
TEST_F(ScenesPanel, AScenesPersonalityLoadsOnlyFromAReadableMemoryFile) {
    auto& v = Module1::vars();
    v.UseCPPEngine = true;
    v.PersonalityName = "Ada";
    write("Scenes/Day.scn", "Associated=Bea;BG=a.jpg;");
    write("Personalities/Bea.mem", "Bea speaks.\r\n");
    write("Personalities/Bea.dt2", "{x|y}");
    std::filesystem::create_directories(dataRoot / "Personalities/Cal.mem");  // there, but no readable file
    write("Personalities/Ada.mem", "Ada's own words.\r\n");
    for (const char* named : {"Cal", "Nobody", "..\\Personalities\\Ada"}) {
        SCOPED_TRACE(named);
        write("Scenes/Night.scn", std::string("Associated=") + named + ";BG=a.jpg;");
        presenter().shown.clear();
        v.CurrentSceneName = "Night";
        Module1::LoadScene();
        EXPECT_TRUE(v.SceneHasPersonality);
        EXPECT_EQ(v.PersonalityName, "Ada");
        EXPECT_FALSE(engine.called("LoadMemory"));
        EXPECT_TRUE(shownText(std::string("The memory file of ") + named + " could not be read"));
    }

    presenter().shown.clear();
    v.CurrentSceneName = "Day";
    Module1::LoadScene();
    EXPECT_EQ(v.PersonalityName, "Bea");
    EXPECT_EQ(engine.argsOf("LoadMemory"), "\"Bea speaks.\r\n\"");
    EXPECT_EQ(v.MemoryText, "Bea speaks.\r\n\r\n");  // the copy ends in one blank line
    EXPECT_TRUE(presenter().shown.empty());
}

TEST(SkinValues, NumbersMayStandBetweenBlanksAndNothingElse) {
    EXPECT_EQ(zv::skinWhole16("  12 "), 12);
    EXPECT_EQ(zv::skinWhole16(" 12.5"), 12);  // halves go to the even neighbour
    EXPECT_EQ(zv::skinWhole32("70000  "), 70000);
    EXPECT_DOUBLE_EQ(zv::skinNumber("  2.5  "), 2.5);
    struct Case {
        const char* value;
        int error;
    };
    for (const Case& c : {Case{"   ", 13}, Case{" 1 2 ", 13}, Case{"12px", 13}, Case{" 40000 ", 6}}) {
        try {
            zv::skinWhole16(c.value);
            ADD_FAILURE() << "no error for [" << c.value << "]";
        } catch (const zv::AppError& e) {
            EXPECT_EQ(e.number(), c.error) << '[' << c.value << ']';
        }
    }
}

class PersonalityChooser : public zvtest::WindowsTest {};

TEST_F(PersonalityChooser, ListsPersonalitiesAndShowsTheLoadedOnesNote) {
    write("Personalities/Zed.mem", "");
    write("Personalities/Ada.mem", "");
    write("Personalities/Ada.not", "First line\r\nsecond line");
    write("Personalities/Ada.dt2", "");
    Module1::vars().PersonalityName = "Ada";
    Module1::vars().SavePersonalityValue = 5;
    LoadPersonality& w = loadPersonality();
    ASSERT_EQ(w.List1->count(), 2);
    EXPECT_EQ(w.List1->item(0)->text(), "Ada");
    EXPECT_EQ(w.Label1->text(), "Ada");
    EXPECT_EQ(w.Text1->toPlainText(), "First linesecond line");
    EXPECT_EQ(Module1::vars().PersonalityNote, "First linesecond line");
    EXPECT_EQ(w.Text2->text(), "5");
    EXPECT_TRUE(w.SavePersonalityTimer->enabled());
    EXPECT_TRUE(Module1::vars().UserInterrupted);

    // A name without a note leaves the box empty.
    w.List1->setCurrentRow(1);
    EXPECT_TRUE(w.Text1->toPlainText().isEmpty());
    EXPECT_EQ(Module1::vars().PersonalityNote, "");
}

TEST_F(PersonalityChooser, AutosaveIntervalBox) {
    struct Case {
        const char* typed;
        const char* shown;
        int32_t value;
    } cases[] = {{"5", "5", 5}, {"0", "0", 0}, {"-1", "-1", -1}, {"x", "2", 2}, {"", "", 2}, {"70000", "2", 2}};
    LoadPersonality& w = loadPersonality();
    for (const Case& c : cases) {
        w.Text2->setText("9");
        w.Text2->setText(c.typed);
        EXPECT_EQ(zv::fromQt(w.Text2->text()), c.shown) << c.typed;
        EXPECT_EQ(Module1::vars().SavePersonalityValue, c.value) << c.typed;
    }
}

TEST_F(PersonalityChooser, AutosaveFallsOnEveryIntervalPlusOneTick) {
    auto& v = Module1::vars();
    v.UseCPPEngine = true;
    v.PersonalityName = "Ada";
    LoadPersonality& w = loadPersonality();
    w.Text2->setText("2");
    engine.calls.clear();
    std::vector<int> savedAt;
    for (int tick = 1; tick <= 7; ++tick) {
        const int before = count("GetMemoryLength");
        w.SavePersonalityTimer_Timer();
        if (count("GetMemoryLength") > before) savedAt.push_back(tick);
    }
    EXPECT_EQ(savedAt, (std::vector<int>{3, 6}));
    EXPECT_TRUE(std::filesystem::exists(dataRoot / "Personalities/Ada.mem"));
}

TEST_F(PersonalityChooser, LoadingAsksSavesTheCurrentOneAndNeverLoadsAnUnreadableMemory) {
    auto& v = Module1::vars();
    v.UseCPPEngine = true;
    v.PersonalityName = "Ada";
    v.AutosaveTickCount = 4;
    write("Personalities/Bea.mem", "Bea speaks.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n");
    write("Personalities/Bea.dt2", "{x|y}");
    write("Personalities/Bea.not", "Bea's note");
    LoadPersonality& w = loadPersonality();
    w.Image1_Click();  // nothing selected
    EXPECT_TRUE(presenter().showed("Please choose a personality."));
    EXPECT_TRUE(w.SavePersonalityTimer->enabled());

    w.List1->setCurrentRow(0);  // Bea
    presenter().answers = {zv::MsgResult::No};
    w.Image1_Click();
    EXPECT_EQ(v.PersonalityName, "Ada");
    EXPECT_EQ(v.AutosaveTickCount, 4);

    presenter().answers = {zv::MsgResult::Yes};
    engine.calls.clear();
    w.Image1_Click();
    EXPECT_TRUE(presenter().showed("Do you want to load Bea?"));
    EXPECT_TRUE(engine.called("GetMemoryLength"));  // the current one saved first
    EXPECT_EQ(v.PersonalityName, "Bea");
    EXPECT_EQ(engine.argsOf("LoadDT2"), "\"{x|y}\"");
    EXPECT_EQ(w.Label1->text(), "Bea");
    EXPECT_EQ(w.Text1->toPlainText(), "Bea's note");
    EXPECT_EQ(v.AutosaveTickCount, 0);
    EXPECT_TRUE(w.SavePersonalityTimer->enabled());

    // A listed memory file that cannot be read stops the load.
    std::filesystem::remove(dataRoot / "Personalities/Bea.mem");
    std::filesystem::create_directories(dataRoot / "Personalities/Cal.mem");
    w.List1->clear();
    w.List1->addItem("Cal");
    w.List1->setCurrentRow(0);
    presenter().answers = {zv::MsgResult::Yes};
    engine.calls.clear();
    w.Image1_Click();
    EXPECT_EQ(v.PersonalityName, "Bea");
    EXPECT_FALSE(engine.called("LoadMemory"));
    EXPECT_TRUE(shownText("could not be read"));
    EXPECT_TRUE(w.SavePersonalityTimer->enabled());
}

// The save before another personality loads: a file that cannot be written is reported (it
// would otherwise pass for saved while the load replaces the memory), and the other files of the
// personality are still written.
TEST_F(PersonalityChooser, AFailedSaveBeforeALoadIsReportedAndTheOtherFilesStillWritten) {
    auto& v = Module1::vars();
    v.UseCPPEngine = true;
    v.PersonalityName = "Ada";
    engine.outputs["GetMemoryString"] = "Ada learnt this.\r\n\r\n";
    engine.outputs["GetDT2String"] = "%sun{moon|}\r\n";
    std::filesystem::create_directories(dataRoot / "Personalities/Ada.mem");  // cannot be replaced
    write("Personalities/Bea.mem", "Bea speaks.\r\n");
    write("Personalities/Bea.dt2", "{x|y}");
    LoadPersonality& w = loadPersonality();
    w.List1->setCurrentRow(0);  // Ada.mem is no file: only Bea is listed
    ASSERT_EQ(zv::fromQt(w.List1->currentItem()->text()), "Bea");
    presenter().answers = {zv::MsgResult::Yes};  // then Ignore on the report
    w.Image1_Click();
    EXPECT_TRUE(shownText("Location: QUELLISA.Module1.SavePersonality"));
    EXPECT_EQ(read("Personalities/Ada.dt2"), "%sun{moon|}\r\n\r\n");
    EXPECT_EQ(v.PersonalityName, "Bea");  // Ignore goes on with the load
}

TEST_F(PersonalityChooser, TheNoteIsSavedForTheLoadedPersonality) {
    auto& v = Module1::vars();
    v.PersonalityName = "Ada";
    LoadPersonality& w = loadPersonality();
    w.Text1->setPlainText("Kind and calm.");
    presenter().answers = {zv::MsgResult::Yes};
    w.Image2_Click();
    EXPECT_TRUE(presenter().showed("Do you want to save the note for Ada Personality?"));
    EXPECT_EQ(read("Personalities/Ada.not"), "Kind and calm.");
}

TEST_F(PersonalityChooser, ClosingStopsTheClockAndClearsTheInterruption) {
    LoadPersonality& w = loadPersonality();
    EXPECT_TRUE(w.unload());
    EXPECT_FALSE(Module1::vars().UserInterrupted);
}

class EngineWindows : public zvtest::WindowsTest {};
class MindTuningList : public zvtest::WindowsTest {};

TEST_F(EngineWindows, AddOnDataSwitch) {
    auto& v = Module1::vars();
    ViriradEviv& w = viriradEviv();
    w.Check1->setChecked(true);
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_FALSE(v.ViriradEvivOn);
    EXPECT_EQ(engine.argsOf("SetFractalRelType"), "0");
    EXPECT_TRUE(presenter().showed(
        "Virirad Eviv is missing. Please download a new version by clicking the 'Check For Update' button below."));

    write("Data/tdat1.dt4", "{a|b}XY");
    engine.calls.clear();
    w.Check1->setChecked(true);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"LoadWW3", "SetFractalRelType"}));
    EXPECT_EQ(engine.argsOf("LoadWW3"), "\"{a|b}\"");
    EXPECT_EQ(engine.argsOf("SetFractalRelType"), "1");
    EXPECT_TRUE(v.ViriradEvivOn);
    w.Check1->setChecked(false);
    EXPECT_FALSE(v.ViriradEvivOn);
    EXPECT_EQ(engine.argsOf("SetFractalRelType"), "0");

    // The weight reaches the engine on a click only, not when code sets it.
    engine.calls.clear();
    w.ucSlider4->setValue(3);
    EXPECT_TRUE(engine.calls.empty());
    emit w.ucSlider4->Click();
    EXPECT_EQ(v.ECValue, 3);
    EXPECT_EQ(engine.argsOf("SetWW3Multiplier"), "3");
}

TEST_F(EngineWindows, WordWeightMultiplier) {
    auto& v = Module1::vars();
    v.WordWeightValue = 4;
    WordWeights& w = wordWeights();
    EXPECT_EQ(w.ucSlider1->Value(), 4);
    EXPECT_EQ(w.Label1->text(), "Ready");
    w.ucSlider1->setValue(0);  // the minimum is 1
    EXPECT_EQ(v.WordWeightValue, 1);
    EXPECT_EQ(engine.argsOf("SetWW3MultiplierB"), "1");
}

TEST_F(EngineWindows, BallModesExcludeEachOtherAndTheCountWaitsForTheBalls) {
    auto& v = Module1::vars();
    BallProps& w = ballProps();
    w.Check1->setChecked(true);
    w.Check2->setChecked(true);
    EXPECT_TRUE(v.BounceOn);
    EXPECT_FALSE(v.MooshooOn);
    EXPECT_FALSE(w.Check1->isChecked());
    w.Check7->setChecked(true);
    EXPECT_TRUE(v.BallSoundsOn);

    v.BallCount = 1;
    w.Option[4]->setChecked(true);
    EXPECT_EQ(v.BallCount, 1);
    v.BallsOn = true;
    w.Option[3]->setChecked(true);
    EXPECT_EQ(v.BallCount, 3);
}

}  // namespace

namespace {

using zvtest::focusList;

TEST_F(ScenesPanel, FocusingTheSceneListLoadsNoScene) {
    write("Scenes/Night.scn", "BG=a.jpg;TP=t.jpg;TF=3;");
    write("Scenes/Day.scn", "BG=a.jpg;");
    auto& v = Module1::vars();
    v.StartupDone = true;
    v.CurrentSceneName = "Night";
    SceneManager& w = sceneManager();
    focusList(w, w.List1);
    ASSERT_TRUE(w.List1->hasFocus());
    EXPECT_EQ(v.CurrentSceneName, "Night");
    // A key that moves the choice is a click.
    QTest::keyClick(w.List1, Qt::Key_Down);
    EXPECT_EQ(v.CurrentSceneName, zv::fromQt(w.List1->currentItem()->text()));
    EXPECT_EQ(v.SelectedSceneIndex, w.List1->currentRow());
}

TEST_F(PersonalityChooser, FocusingTheListKeepsTheNoteBeingEdited) {
    write("Personalities/Ada.mem", "x\r\n");
    write("Personalities/Ada.not", "Ada's note");
    write("Personalities/Bea.mem", "y\r\n");
    Module1::vars().PersonalityName = "Bea";
    LoadPersonality& w = loadPersonality();
    w.Text1->setPlainText("Bea is half writ");
    focusList(w, w.List1);
    ASSERT_TRUE(w.List1->hasFocus());
    EXPECT_EQ(w.Text1->toPlainText(), "Bea is half writ");
    EXPECT_EQ(Module1::vars().PersonalityNote, "Bea is half writ");
}

TEST_F(MindTuningList, FocusingTheProfileListKeepsTheNote) {
    write("Data/A.mtd", "Profile=A:01,\r\nANoteBegin--note A--ANoteEnd\r\n");
    MindEd& w = mindEd();
    w.Text1->setPlainText("mine");
    focusList(w, w.List2);
    ASSERT_TRUE(w.List2->hasFocus());
    EXPECT_EQ(w.Text1->toPlainText(), "mine");
    w.Image4_Click();  // nothing chosen: nothing deleted
    EXPECT_TRUE(std::filesystem::exists(dataRoot / "Data/A.mtd"));
}

}  // namespace
