// Creating a personality: its starter files byte for byte, the switch to it (the personality in
// use saved first, never under the new name), the names that are refused, and that a save asked
// for in the middle of a load writes nothing.
#include <gtest/gtest.h>

#include "shell/chat_wiring.h"
#include "personality/new_personality_window.h"
#include "personality/personality_chooser.h"
#include "personality/personality_files.h"
#include "personality/personality_state.h"
#include "platform/qttext.h"
#include "scenes/scene_loader.h"
#include "../windows_fixture.h"

namespace {

using zvtest::presenter;

const std::string kMarker = "$MEMORY DISPATCH VERSION 3.07";

class NewPersonality : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        auto& v = zv::programState();
        v.engineInUse = true;
        v.personalityName = "Old";
        write("Personalities/Old.mem", "Old memory.\r\n\r\n" + kMarker + "\r\n");
        write("Personalities/Old.dt2", "%old{|word|\r\n");
    }
    NewPersonalityWindow& window() { return loadedWindow<NewPersonalityWindow>(true); }
    void create(const std::string& name) {
        NewPersonalityWindow& w = window();
        w.nameBox->setText(zv::toQt(name));
        w.onCreateClicked();
    }
};

TEST_F(NewPersonality, CreatingWritesTheStarterFilesAndMakesThePersonalityTheOneInUse) {
    auto& v = zv::programState();
    v.talkativeOn = true;
    v.replyMode = zv::ReplyMode::Two;
    create("Nova");
    EXPECT_EQ(read("Personalities/Nova.mem"),
              "\r\n\r\nI love you.\r\n\r\nKiss.\r\n\r\nYou love me.\r\n\r\n\r\n\r\n\r\n\r\n" + kMarker +
                  "\r\n\r\n\r\n\r\n");
    EXPECT_EQ(read("Personalities/Nova.dt2"), "\r\n\r\n");
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "Personalities/Nova.not"));
    EXPECT_EQ(v.personalityName, "Nova");
    EXPECT_EQ(engine.argsOf("LoadDT2"), "\"\r\n\r\n\"");
    // The engine's memory: the three statements, the marker line gone.
    const std::string memory = engine.argsOf("LoadMemory");
    EXPECT_NE(memory.find("I love you.\r\n\r\nKiss.\r\n\r\nYou love me."), std::string::npos) << memory;
    EXPECT_EQ(memory.find(kMarker), std::string::npos);
    EXPECT_EQ(v.minimumRelevance, "5");
    EXPECT_EQ(v.maximumRelevance, "95");
    EXPECT_EQ(v.defaultReplies[0], "I am learning.");
    EXPECT_EQ(v.defaultReplies[9], "I understand now.");
    EXPECT_FALSE(v.talkativeOn);
    EXPECT_EQ(v.replyMode, zv::ReplyMode::One);
    EXPECT_EQ(zv::chat::chatTurn().conversation().currentSpeaker, zv::Speaker::Character);
    PersonalityChooser& chooser = personalityChooser();
    EXPECT_EQ(chooser.loadedPersonalityLabel->text(), "Nova");
    EXPECT_EQ(chooser.personalityList->findItems("Nova", Qt::MatchExactly).size(), 1);
    EXPECT_EQ(chooser.personalityList->findItems("Old", Qt::MatchExactly).size(), 1);
    EXPECT_TRUE(presenter().showed("You may now begin to train your personality."));
    EXPECT_FALSE(newPersonalityWindow().isVisible());
}

TEST_F(NewPersonality, ThePersonalityInUseIsSavedFirstAndNeverUnderTheNewName) {
    std::string old = "Old memory.\r\n\r\n" + kMarker + "\r\n";
    zv::loadPersonality(old);  // the engine now holds "Old"
    engine.outputs["GetMemoryString"] = "Old memory.\r\n\r\nLearnt today.\r\n\r\n" + kMarker + "\r\n\r\n\r\n";
    engine.outputs["GetDT2String"] = "%old{|word|new|\r\n";
    create("Nova");
    EXPECT_EQ(read("Personalities/Old.mem"), "Old memory.\r\n\r\nLearnt today.\r\n\r\n" + kMarker + "\r\n\r\n");
    EXPECT_EQ(read("Personalities/Old.dt2"), "%old{|word|new|\r\n\r\n");
    EXPECT_EQ(read("Personalities/Nova.mem").find("Learnt today."), std::string::npos);
    EXPECT_EQ(zv::programState().personalityName, "Nova");
}

TEST_F(NewPersonality, NamesThatAreTakenOrNoPlainFileNamesAreRefused) {
    write("Personalities/Taken.dt3", "kept-weights 3\r\n");
    const std::pair<std::string, const char*> cases[] = {
        {"old", "There is already a personality called old."},  // another letter case
        {"Taken", "There is already a personality called Taken."},
        {"../Escape", "cannot hold the characters"},
        {"a/b", "cannot hold the characters"},
        {"..", "cannot hold the characters"},
        // Names whose files (and the files written beside them while saving) no file system can name.
        {std::string(300, 'n'), "That name is too long"},
        {std::string(241, 'n'), "That name is too long"},
        {std::string(130, '\xE9'), "That name is too long"},  // 260 bytes as the file is named
    };
    for (const auto& [name, message] : cases) {
        presenter().shown.clear();
        create(name);
        EXPECT_TRUE(presenter().showed(message) || shownText(message)) << name;
        EXPECT_EQ(zv::programState().personalityName, "Old") << name;
        EXPECT_FALSE(engine.called("LoadMemory")) << name;
    }
    EXPECT_EQ(read("Personalities/Old.mem"), "Old memory.\r\n\r\n" + kMarker + "\r\n");
    EXPECT_EQ(read("Personalities/Taken.dt3"), "kept-weights 3\r\n");
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "Escape.mem"));
    presenter().shown.clear();
    create("");
    EXPECT_TRUE(presenter().shown.empty());
    EXPECT_FALSE(engine.called("LoadMemory"));
}

TEST_F(NewPersonality, TheLongestNameThatFitsIsCreatedAndSaved) {
    const std::string name(240, 'n');
    create(name);
    EXPECT_EQ(zv::programState().personalityName, name);
    EXPECT_EQ(read("Personalities/" + name + ".dt2"), "\r\n\r\n");
    presenter().shown.clear();
    engine.outputs["GetMemoryString"] = "Learnt.\r\n\r\n" + kMarker + "\r\n\r\n\r\n";
    zv::savePersonality();
    EXPECT_TRUE(presenter().shown.empty()) << presenter().shown.front().text;
    EXPECT_EQ(read("Personalities/" + name + ".mem"), "Learnt.\r\n\r\n" + kMarker + "\r\n\r\n");
}

TEST_F(NewPersonality, CancelOnlyHidesAndTheNameStays) {
    NewPersonalityWindow& w = window();
    w.show();
    w.nameBox->setText("Later");
    w.onCancelClicked();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(window().nameBox->text(), "Later");
    EXPECT_TRUE(engine.calls.empty());
}

// A presenter that runs a save while its box is up, as an autosave tick would.
class SavingPresenter : public zv::MessagePresenter {
public:
    zv::MessageResult present(const zv::MessageRequest& request) override {
        zv::savePersonality();
        return zvtest::presenter().present(request);
    }
};

TEST_F(NewPersonality, ASaveDuringALoadWritesNothing) {
    write("Personalities/Next.mem", "Next memory.\r\n\r\n" + kMarker + "\r\n");  // no .dt2: the load tells so
    std::string old = "Old memory.\r\n\r\n" + kMarker + "\r\n";
    zv::loadPersonality(old);
    engine.outputs["GetMemoryString"] = "Old memory.\r\n\r\n" + kMarker + "\r\n";
    SavingPresenter saving;
    zv::setMessagePresenter(&saving);
    zv::programState().personalityName = "Next";
    std::string next = read("Personalities/Next.mem");
    zv::loadPersonality(next);
    zv::setMessagePresenter(&zvtest::presenter());
    EXPECT_TRUE(presenter().showed("Personaltie's DT2 File is missing!"));
    EXPECT_EQ(read("Personalities/Next.mem"), "Next memory.\r\n\r\n" + kMarker + "\r\n");
    EXPECT_FALSE(engine.called("GetMemoryString"));
}

using PersonalitySwitch = NewPersonality;

TEST_F(PersonalitySwitch, ASceneNamingAnotherPersonalitySavesTheOneInUseFirst) {
    auto& v = zv::programState();
    write("Personalities/Bea.mem", "Bea memory.\r\n\r\n" + kMarker + "\r\n");
    write("Personalities/Bea.dt2", "\r\n");
    write("Scenes/Day.scn", "Associated=Bea;\r\n");
    write("Scenes/Night.scn", "Associated=Old;\r\n");
    // At start no personality has reached the engine: there is nothing to save under the old name.
    v.currentSceneName = "Day";
    zv::loadScene();
    EXPECT_EQ(v.personalityName, "Bea");
    EXPECT_FALSE(engine.called("GetMemoryString"));
    EXPECT_EQ(read("Personalities/Old.mem"), "Old memory.\r\n\r\n" + kMarker + "\r\n");

    engine.outputs["GetMemoryString"] = "Bea memory.\r\n\r\nLearnt.\r\n\r\n" + kMarker + "\r\n";
    engine.outputs["GetDT2String"] = "%bea{|learnt|\r\n";
    v.currentSceneName = "Night";
    zv::loadScene();
    EXPECT_EQ(v.personalityName, "Old");
    EXPECT_EQ(read("Personalities/Bea.mem"), "Bea memory.\r\n\r\nLearnt.\r\n\r\n" + kMarker + "\r\n\r\n");
    EXPECT_EQ(read("Personalities/Old.mem"), "Old memory.\r\n\r\n" + kMarker + "\r\n");
}

}  // namespace
