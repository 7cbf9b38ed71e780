// Creating a personality: its starter files byte for byte, the switch to it (the personality in
// use saved first, never under the new name), the names that are refused, and that a save asked
// for in the middle of a load writes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <optional>
#include <string>

#include "shell/chat_wiring.h"
#include "personality/default_replies_window.h"
#include "personality/mind_tuning_window.h"
#include "personality/new_personality_window.h"
#include "personality/personality_analyzer_window.h"
#include "personality/personality_chooser.h"
#include "personality/personality_files.h"
#include "personality/personality_state.h"
#include "platform/engine.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/settings_file.h"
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
        {"old", "There is already a personality called Old."},  // another letter case: told as it is spelt
        {"Taken", "There is already a personality called Taken."},
        {"../Escape", "The personality name \"../Escape\" holds \"/\", which parts the folders of a path"},
        {"a/b", "The personality name \"a/b\" holds \"/\""},
        {"a\\b", "The personality name \"a\\b\" holds \"\\\""},
        {"..", "The personality name \"..\" names a folder, not a file."},
        // A line break once got "cannot hold the characters \\ or /".
        {"a\nb", "The personality name \"a<line break>b\" holds a line break"},
        {"a\rb", "The personality name \"a<line break>b\" holds a line break"},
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
    // A name box left empty or holding blanks alone is told why nothing was made.
    for (const auto& [typed, told] : {std::pair<std::string, std::string>{"", "Please type a name for the new personality."},
                                      {"   ", "The name holds only blanks. Please type a name for the new personality."}}) {
        presenter().shown.clear();
        create(typed);
        EXPECT_TRUE(presenter().showed(told)) << "[" << typed << "]";
        EXPECT_FALSE(engine.called("LoadMemory"));
    }
}

// A name another personality has in another letter case is told in that personality's spelling,
// for letters beyond A to Z too.
TEST_F(NewPersonality, ATakenNameIsToldAsTheExistingPersonalitySpellsIt) {
    write("Personalities/\xC3\x89vian.mem", "x\r\n");  // "Évian" as the file system names it
    for (const char* typed : {"\xE9VIAN", "\xC9VIAN", "\xE9vian"}) {
        presenter().shown.clear();
        create(typed);
        EXPECT_TRUE(presenter().showed("There is already a personality called \xC9vian. Please choose another name.")) << typed;
        EXPECT_EQ(zv::programState().personalityName, "Old");
    }
}

// The name typed last stays in the box (after Cancel, or a name refused), but typing when the
// window shows again replaces it instead of landing inside it; after a personality is made, the
// box is empty.
TEST_F(NewPersonality, TypingIntoTheWindowShownAgainReplacesTheNameLeftInIt) {
    NewPersonalityWindow& w = window();
    w.show();
    w.nameBox->setText("Bb mega");
    w.nameBox->setCursorPosition(5);
    w.onCancelClicked();
    w.show();
    EXPECT_EQ(w.nameBox->text(), "Bb mega");
    QTest::keyClicks(w.nameBox, "Zo");
    QKeyEvent letter(QEvent::KeyPress, 0, Qt::NoModifier, zv::toQt("\xEB"));  // a key of no A to Z
    QApplication::sendEvent(w.nameBox, &letter);
    EXPECT_EQ(zv::fromQt(w.nameBox->text()), "Zo\xEB");
    w.onCreateClicked();
    EXPECT_EQ(zv::programState().personalityName, "Zo\xEB");
    w.show();
    EXPECT_TRUE(w.nameBox->text().isEmpty());
}

// Default replies the user set are replaced only when the user says so, before anything is made:
// Yes takes the learner's replies, No keeps the user's (a long one and an accented one whole), Cancel
// makes no personality at all. Replies that were a new personality's already are not asked about.
TEST_F(NewPersonality, DefaultRepliesOfTheUsersOwnAreReplacedOnlyWhenTheUserSaysSo) {
    const std::string asked = "Replace the default replies you set";
    const std::string longReply(10000, 'r');
    struct Case {
        const char* name;
        zv::MessageResult answer;
        bool made;
        bool learnerReplies;
    } cases[] = {
        {"Nova", zv::MessageResult::Yes, true, true},
        {"Vera", zv::MessageResult::No, true, false},
        {"Zena", zv::MessageResult::Cancel, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& v = zv::programState();
        v.personalityName = "Old";
        v.defaultReplies[3] = "Fancy that!";
        v.defaultReplies[4] = longReply;
        v.defaultReplies[5] = "C'est l'\xE9t\xE9.";
        presenter().shown.clear();
        presenter().answers = {c.answer};
        create(c.name);
        ASSERT_FALSE(presenter().shown.empty());
        EXPECT_NE(presenter().shown.front().text.find(asked), std::string::npos) << presenter().shown.front().text;
        EXPECT_EQ(presenter().shown.front().buttons, zv::MessageButtons::YesNoCancel);
        EXPECT_EQ(std::filesystem::exists(dataRoot / ("Personalities/" + std::string(c.name) + ".mem")), c.made);
        EXPECT_EQ(v.personalityName, c.made ? c.name : "Old");
        EXPECT_EQ(v.defaultReplies[3], c.learnerReplies ? "That is very interesting." : "Fancy that!");
        EXPECT_EQ(v.defaultReplies[4], c.learnerReplies ? "Can you teach me more about that?" : longReply);
        EXPECT_EQ(v.defaultReplies[5], c.learnerReplies ? "Can you explain?" : "C'est l'\xE9t\xE9.");
        EXPECT_EQ(presenter().showed("You may now begin to train your personality."), c.made);
    }
    // Once the learner's replies are in use there is nothing to ask.
    presenter().answers = {zv::MessageResult::Yes};
    create("Ines");
    ASSERT_EQ(zv::programState().personalityName, "Ines");
    presenter().shown.clear();
    create("Juno");
    ASSERT_EQ(zv::programState().personalityName, "Juno");
    for (const zv::MessageRequest& shown : presenter().shown) EXPECT_EQ(shown.text.find(asked), std::string::npos);
}

// The replies the program comes with are not the user's: a first New Personality on a fresh
// install asks nothing. One reply typed over them is.
TEST_F(NewPersonality, TheRepliesTheProgramComesWithAreReplacedWithoutAsking) {
    const std::string asked = "Replace the default replies you set";
    const std::string bundled = zv::bundledSettingsText();
    auto& v = zv::programState();
    for (int i = 0; i < 10; ++i) {
        const std::optional<std::string> reply = zv::settingsValue(bundled, "DefaultReply" + std::to_string(i + 1) + "=");
        ASSERT_TRUE(reply && !reply->empty()) << i;
        v.defaultReplies[i] = *reply;
    }
    presenter().shown.clear();
    create("Nova");
    ASSERT_EQ(v.personalityName, "Nova");
    for (const zv::MessageRequest& shown : presenter().shown) EXPECT_EQ(shown.text.find(asked), std::string::npos);
    EXPECT_EQ(v.defaultReplies[0], "I am learning.");

    v.defaultReplies[7] = "Mine.";
    presenter().shown.clear();
    presenter().answers = {zv::MessageResult::No};
    create("Vera");
    ASSERT_FALSE(presenter().shown.empty());
    EXPECT_NE(presenter().shown.front().text.find(asked), std::string::npos);
    EXPECT_EQ(v.defaultReplies[7], "Mine.");
}

// After New Personality every window that shows the personality shows the new one: the analyser
// open during the switch, and opened afresh after it; an open Default Replies window shows the
// replies in use.
TEST_F(NewPersonality, TheWindowsShowingThePersonalityShowTheNewOne) {
    zv::personalityTexts().memoryText = "Old talks of apples.\r\n\r\n" + kMarker + "\r\n";
    auto& v = zv::programState();
    v.defaultReplies[0] = "Mine.";
    DefaultRepliesWindow& replies = defaultRepliesWindow();
    replies.show();
    ASSERT_EQ(replies.replyBoxes[0]->text(), "Mine.");
    PersonalityAnalyzerWindow& opened = personalityAnalyzerWindow();
    opened.show();
    ASSERT_TRUE(opened.textBox->toPlainText().contains("apples"));
    presenter().answers = {zv::MessageResult::Yes};
    create("Nova");
    ASSERT_EQ(v.personalityName, "Nova");
    EXPECT_TRUE(opened.textBox->toPlainText().contains("You love me."));
    EXPECT_FALSE(opened.textBox->toPlainText().contains("apples"));
    EXPECT_EQ(replies.replyBoxes[0]->text(), "I am learning.");
    zv::destroyAllFormsForTests();
    EXPECT_TRUE(personalityAnalyzerWindow().textBox->toPlainText().contains("You love me."));
}

// The new personality is the one in use everywhere at once, the Default Replies and Mind Tuning
// windows closed or open: the engine answers with the learner's replies and the starting relevance.
// Having no word weights of its own, it goes on with those in force, in the engine and in the
// program's copy, and the close writes them as its own; the personality before keeps its file.
TEST_F(NewPersonality, TheEngineAndEveryWindowTakeTheNewPersonalitysRepliesAndRelevanceAndTheWordWeightsInForceStay) {
    for (const bool windowsOpen : {false, true}) {
        SCOPED_TRACE(windowsOpen ? "the windows open" : "the windows closed");
        zv::destroyAllFormsForTests();
        auto& v = zv::programState();
        v.personalityName = "Old";
        write("Personalities/Old.dt3", "apple-pear 3\r\n");
        std::string old = read("Personalities/Old.mem");
        zv::usePersonalityMemory(old);
        ASSERT_EQ(zv::personalityTexts().wordWeightsText, "apple-pear 3\r\n");
        for (int i = 0; i < 10; ++i) v.defaultReplies[i] = "Mine " + std::to_string(i + 1) + ".";
        v.minimumRelevance = "40";
        v.maximumRelevance = "60";
        DefaultRepliesWindow* replies = nullptr;
        MindTuningWindow* mind = nullptr;
        if (windowsOpen) {
            replies = &defaultRepliesWindow();
            replies->show();
            mind = &mindTuningWindow();
            ASSERT_EQ(mind->minimumRelevanceSlider->value(), 40);
        }
        engine.calls.clear();
        presenter().answers = {zv::MessageResult::Yes};
        const std::string name = windowsOpen ? "Vera" : "Nova";
        create(name);
        ASSERT_EQ(v.personalityName, name);
        EXPECT_EQ(engine.argsOf("SetDefaultReply1"), "\"I am learning.\"");
        EXPECT_EQ(engine.argsOf("SetDefaultReply4"), "\"That is very interesting.\"");
        EXPECT_EQ(engine.argsOf("SetDefaultReply10"), "\"I understand now.\"");
        EXPECT_EQ(engine.argsOf("ChangeMinimumRelevance"), "5");
        EXPECT_EQ(engine.argsOf("ChangeMaximumRelevance"), "95");
        EXPECT_FALSE(engine.called("LoadDT3"));
        EXPECT_EQ(zv::personalityTexts().wordWeightsText, "apple-pear 3\r\n");
        if (windowsOpen) {
            EXPECT_EQ(replies->replyBoxes[0]->text(), "I am learning.");
            EXPECT_EQ(mind->minimumRelevanceSlider->value(), 5);
            EXPECT_EQ(mind->maximumRelevanceSlider->value(), 95);
        }
        engine.outputs["GetMemoryString"] = "Kiss.\r\n\r\n" + kMarker + "\r\n\r\n\r\n";
        zv::savePersonalityAtExit();
        // Every personality file ends in a line end of its own after the text.
        EXPECT_EQ(read("Personalities/" + name + ".dt3"), "apple-pear 3\r\n\r\n");
        EXPECT_NE(read("Personalities/Old.dt3").find("apple-pear 3"), std::string::npos);  // Old keeps its own
    }
}

// Read back from the running engine: after New Personality it holds the new one's memory and the
// learner's replies, which stay in use as the chooser loads each personality; each brings its own
// word weights, or goes on with those in force, which its save makes its own.
TEST_F(NewPersonality, TheRunningEngineHoldsThePersonalityInUse) {
    ASSERT_NO_FATAL_FAILURE(zvtest::useEngineWithBundledSettings());
    auto& v = zv::programState();
    write("Personalities/Old.dt3", "apple-pear 3\r\n");
    write("Personalities/Bare.mem", "Bare speaks.\r\n\r\n" + kMarker + "\r\n");
    write("Personalities/Bare.dt2", "\r\n");
    std::string old = read("Personalities/Old.mem");
    zv::usePersonalityMemory(old);
    const auto engineMemory = [] { return zv::engineTextByLength(&zv::Engine::GetMemoryLength, &zv::Engine::GetMemoryString); };
    // The user's own replies, typed into the Default Replies window, which is closed again.
    DefaultRepliesWindow& typed = defaultRepliesWindow();
    for (int i = 0; i < 10; ++i) typed.replyBoxes[i]->setText(zv::toQt("Mine " + std::to_string(i + 1) + "."));
    ASSERT_TRUE(typed.unload());
    using Getter = void (zv::Engine::*)(char*);
    const Getter replies[10] = {&zv::Engine::GetDefaultReply1, &zv::Engine::GetDefaultReply2, &zv::Engine::GetDefaultReply3,
                                &zv::Engine::GetDefaultReply4, &zv::Engine::GetDefaultReply5, &zv::Engine::GetDefaultReply6,
                                &zv::Engine::GetDefaultReply7, &zv::Engine::GetDefaultReply8, &zv::Engine::GetDefaultReply9,
                                &zv::Engine::GetDefaultReply10};
    ASSERT_EQ(zv::engineTextFixed(replies[0]), "Mine 1.");

    presenter().answers = {zv::MessageResult::Yes};
    create("Nova");
    ASSERT_EQ(v.personalityName, "Nova");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(zv::engineTextFixed(replies[i]), v.defaultReplies[i]) << i;
    EXPECT_EQ(zv::engineTextFixed(replies[0]), "I am learning.");
    EXPECT_NE(engineMemory().find("You love me."), std::string::npos);
    EXPECT_EQ(engineMemory().find("Old memory."), std::string::npos);
    EXPECT_EQ(zv::personalityTexts().memoryText.find("Old memory."), std::string::npos);

    // Nova went on with Old's word weights, and the chooser saves it before loading Old; Bare has
    // none of its own and goes on with Old's.
    PersonalityChooser& chooser = personalityChooser();
    for (const char* name : {"Old", "Bare", "Nova"}) {
        SCOPED_TRACE(name);
        chooser.listPersonalities();
        chooser.personalityList->setCurrentItem(chooser.personalityList->findItems(name, Qt::MatchExactly).front());
        presenter().answers = {zv::MessageResult::Yes};
        chooser.onLoadPersonalityClicked();
        ASSERT_EQ(v.personalityName, name);
        const std::string& weights = zv::personalityTexts().wordWeightsText;
        EXPECT_TRUE(weights.starts_with("apple-pear 3\r\n")) << weights;
        EXPECT_EQ(zv::engineTextFixed(replies[0]), "I am learning.");
    }
    EXPECT_TRUE(read("Personalities/Bare.dt3").starts_with("apple-pear 3\r\n"));
    EXPECT_TRUE(read("Personalities/Nova.dt3").starts_with("apple-pear 3\r\n"));
    zv::engine().LoadMemory("");
    zv::engine().LoadDT2("");
    zv::engine().LoadDT3("");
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
