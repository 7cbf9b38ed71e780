// The Options window: each control's handler writes its program value and tells the engine only
// where and when it should; loading shows the program's values; closing only hides it.
#include <QTest>

#include "personality/tuning_windows.h"
#include "platform/qttext.h"
#include "skins/chat_window.h"
#include "startup/main_interface.h"
#include "startup/options.h"
#include "windows_fixture.h"

namespace {

using zvtest::presenter;

// Tests here swap the font chooser and the processor count, which are shared by the whole class
// and outlive a window. They are put back after each test; one test installs a chooser that refers
// to a local variable, and leaving that in place would have later tests call into a variable that
// is gone.
class OptionsWindow : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        savedChooser = POptions::fontChooser();
        savedCount = POptions::processorCount();
    }
    void TearDown() override {
        POptions::fontChooser() = savedChooser;
        POptions::processorCount() = savedCount;
        WindowsTest::TearDown();
    }
    POptions& loaded(bool engineInUse) { return loadedWindow<POptions>(engineInUse); }
    POptions::FontChooser savedChooser;
    std::function<int16_t()> savedCount;
};

// Each case runs its own SetUp and TearDown to start from a fresh program. The framework's pair
// still runs around the whole loop, so both methods must bear being called twice in a row.
TEST_F(OptionsWindow, LearningBoxSwitchesTheEngineOnlyWhileItIsInUse) {
    struct Case {
        bool engineInUse;
        bool tick;
        const char* setting;
        const char* call;  // nullptr: no engine call
    } cases[] = {{true, true, "1", "LearningEnable"},
                 {true, false, "0", "LearningDisable"},
                 {false, true, "1", nullptr},
                 {false, false, "0", nullptr}};
    for (const Case& c : cases) {
        SetUp();
        POptions& w = loaded(c.engineInUse);
        // Setting a box to the state it already has raises no signal, so the box is first put in
        // the opposite state, and the calls this causes are thrown away.
        w.Check4->setChecked(!c.tick);  // start from the other state
        engine.calls.clear();
        w.Check4->setChecked(c.tick);
        EXPECT_EQ(Module1::vars().LearningSetting, c.setting);
        if (c.call) EXPECT_EQ(callNames(), std::vector<std::string>{c.call});
        else EXPECT_TRUE(engine.calls.empty());
        TearDown();
    }
}

// The handler runs on each change of the text and does not wait for the user to finish, so "Eve"
// reaches the engine as three names, each one letter longer.
TEST_F(OptionsWindow, TypingANameSendsEveryIntermediateText) {
    POptions& w = loaded(true);
    w.show();
    w.Text1->clear();
    w.Text2->clear();
    // Emptying the boxes can call the engine too, so the list is cleared after that and before the
    // typing.
    engine.calls.clear();
    QTest::keyClicks(w.Text1, "Eve");
    QTest::keyClicks(w.Text2, "Bo");
    std::vector<std::string> sent;
    for (const auto& c : engine.calls) sent.push_back(c.name + " " + c.args);
    EXPECT_EQ(sent, (std::vector<std::string>{"SetBotsName \"E\"", "SetBotsName \"Ev\"", "SetBotsName \"Eve\"",
                                              "SetUsersName \"B\"", "SetUsersName \"Bo\""}));
    EXPECT_EQ(Module1::vars().BotName, "Eve");
    EXPECT_EQ(Module1::vars().UserName, "Bo");

    // Before the engine is in use only the program's values change.
    Module1::vars().UseCPPEngine = false;
    engine.calls.clear();
    w.Text2->setText("Cy");
    EXPECT_EQ(Module1::vars().UserName, "Cy");
    EXPECT_TRUE(engine.calls.empty());
}

// The program's value follows the slider in both states; the flag decides only about the engine.
// The 40 set while the engine is not in use is therefore kept without being sent.
TEST_F(OptionsWindow, QuestionSliderTellsTheEngineOnlyWhileItIsInUseAndOnlyOnAChange) {
    POptions& w = loaded(false);
    w.ucSlider4->setValue(40);
    EXPECT_EQ(Module1::vars().QuestFreq, "40");
    EXPECT_FALSE(engine.called("ChangeQuestionFrequencyValue"));

    Module1::vars().UseCPPEngine = true;
    w.ucSlider4->setValue(55);
    EXPECT_EQ(engine.argsOf("ChangeQuestionFrequencyValue"), "55");
    w.ucSlider4->setValue(55);  // the same value raises no change
    // Still the one call made for 55: the earlier 40 was never sent, and the repeat raised
    // nothing.
    EXPECT_EQ(count("ChangeQuestionFrequencyValue"), 1);
    w.ucSlider4->setValue(300);  // kept within 0 to 99
    EXPECT_EQ(engine.argsOf("ChangeQuestionFrequencyValue"), "99");
    EXPECT_EQ(Module1::vars().QuestFreq, "99");
}

// The program keeps "Long" and "Short", while the engine is given its own words in small letters,
// of four letters each: "long" and "shrt". The two spellings must not be mixed up.
TEST_F(OptionsWindow, MemoryButtonsAndSuggestibleBox) {
    POptions& w = loaded(true);
    w.Option4->setChecked(true);
    EXPECT_EQ(Module1::vars().MemoryPriority, "Long");
    EXPECT_EQ(engine.argsOf("SetMemoryType"), "\"long\"");
    w.Option3->setChecked(true);
    EXPECT_EQ(Module1::vars().MemoryPriority, "Short");
    EXPECT_EQ(engine.argsOf("SetMemoryType"), "\"shrt\"");

    // The suggestible switch reaches the engine whether or not it is in use yet.
    Module1::vars().UseCPPEngine = false;
    engine.calls.clear();
    w.Check8->setChecked(true);
    w.Check8->setChecked(false);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"SuggestibleOn", "SuggestibleOff"}));
    EXPECT_FALSE(Module1::vars().Suggestible);
}

// Each case gives the typed text, the text left in the box and the value stored. Halves go to the
// even neighbour, so 2.5 gives 2 and 3.5 gives 4. Text that is no number, or a number too large
// such as 40000, is replaced by 8 in the box as well, while an emptied box stays empty and just
// the value becomes 8.
TEST_F(OptionsWindow, SecondsBetweenCommentsBox) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* value;
    } cases[] = {{"12", "12", "12"}, {"0", "0", "0"},   {"-5", "-5", "-5"},  {"2.5", "2.5", "2"},
                 {"3.5", "3.5", "4"}, {"abc", "8", "8"}, {"40000", "8", "8"}, {"", "", "8"}};
    POptions& w = loaded(true);
    for (const Case& c : cases) {
        // Starting from 7 makes each typed text a real change, and shows that the 8 is a fixed
        // fallback and not the value that stood there before.
        w.Text3->setText("7");
        w.Text3->setText(c.typed);
        EXPECT_EQ(zv::fromQt(w.Text3->text()), c.shown) << c.typed;
        EXPECT_EQ(Module1::vars().SecsBetweenComments, c.value) << c.typed;
    }
    EXPECT_EQ(zv::numberBoxEntry("  ", 8).value, 8);
}

// Positions below the number of interface-4 modes belong to version 4 and are numbered from 1; the
// rest belong to version 5 and are numbered from 0. With two modes, position 1 is voice 2 of
// version 4, and position 4 is voice 4 - 2 = 2 of version 5.
TEST_F(OptionsWindow, VoiceEntriesCountInterfaceFourModesFirst) {
    struct Case {
        int position, modes;
        int16_t version, number;
    } cases[] = {{1, 2, 4, 2}, {2, 2, 5, 0}, {4, 2, 5, 2}, {0, 0, 5, 0}, {0, 2, 4, 1}};
    for (const Case& c : cases) {
        zv::VoiceChoice v = zv::voiceChoice(c.position, c.modes);
        EXPECT_EQ(v.version, c.version) << c.position << "/" << c.modes;
        EXPECT_EQ(v.number, c.number) << c.position << "/" << c.modes;
    }
    // Through the window: this platform lists no interface-4 modes, so every entry is a voice
    // position; only the character's choice keeps a default copy.
    POptions& w = loaded(true);
    // The lists may be empty on this machine, and positions 1 and 2 must exist before they can be
    // chosen.
    for (QComboBox* box : {w.Combo1, w.Combo2})
        while (box->count() < 3) box->addItem("voice");
    w.Combo1->setCurrentIndex(2);
    // Qt sends activated when the user chooses an entry and not when code sets the index, so the
    // signal is raised by hand.
    emit w.Combo1->activated(2);
    w.Combo2->setCurrentIndex(1);
    emit w.Combo2->activated(1);
    auto& v = Module1::vars();
    EXPECT_EQ(v.ZSapiVers, 5);
    EXPECT_EQ(v.ZSapi5Voice, 2);
    EXPECT_EQ(v.DefaultVoice5, "2");
    EXPECT_EQ(v.USapiVers, 5);
    EXPECT_EQ(v.USapi5Voice, 1);
}

// The self-talk box can be used only while "talkative" is ticked. Its tick and SelfTalkMode are
// separate things: unticking "talkative" ends the mode but leaves the tick, so the tick must not
// be read as the state of the mode.
TEST_F(OptionsWindow, TalkativeAndSelfTalkBoxes) {
    auto& v = Module1::vars();
    POptions& w = loaded(true);
    EXPECT_FALSE(w.Check6->isEnabled());

    // Self talk on: ticking "talkative" turns the speaker about and stops the engine learning.
    v.SelfTalkMode = true;
    v.CurrentSpeaker = "Zuva";
    w.Check5->setChecked(true);
    EXPECT_EQ(v.CurrentSpeaker, "User");
    EXPECT_TRUE(engine.called("LearningDisable"));
    EXPECT_TRUE(mainInterface().Timer3->enabled());
    EXPECT_TRUE(w.Check6->isEnabled());

    w.Check6->setChecked(true);
    w.Check5->setChecked(false);
    EXPECT_FALSE(v.SelfTalkMode);
    EXPECT_FALSE(v.AutoTalkMode);
    EXPECT_EQ(v.CurrentSpeaker, "Zuva");
    EXPECT_FALSE(mainInterface().Timer3->enabled());
    EXPECT_FALSE(w.Check6->isEnabled());
    EXPECT_TRUE(w.Check6->isChecked());

    // Ticked again: the self-talk box comes back still ticked, with self talk off.
    w.Check5->setChecked(true);
    EXPECT_TRUE(w.Check6->isEnabled());
    EXPECT_TRUE(w.Check6->isChecked());
    EXPECT_FALSE(v.SelfTalkMode);
    EXPECT_EQ(v.CurrentSpeaker, "User");

    // Self talk off again brings learning back only when it is switched on.
    engine.calls.clear();
    // With learning switched on in the settings, ending self talk has to send LearningEnable,
    // undoing the LearningDisable from the start of the test.
    v.LearningSetting = "1";
    w.Check6->setChecked(false);
    EXPECT_EQ(callNames(), std::vector<std::string>{"LearningEnable"});
}

// With two processors the tick is taken back and the engine is told to switch multi-threading off.
// Three are enough for the tick to stay and for the enabling call to be the only one.
TEST_F(OptionsWindow, MultiThreadingNeedsMoreThanTwoProcessors) {
    POptions& w = loaded(true);
    POptions::processorCount() = [] { return int16_t(2); };
    w.Check7->setChecked(true);
    EXPECT_FALSE(w.Check7->isChecked());
    EXPECT_TRUE(presenter().showed("Multi-threading only available in Quad cores."));
    EXPECT_FALSE(engine.called("MultiThreadEnable"));
    EXPECT_TRUE(engine.called("MultiThreadDisable"));

    engine.calls.clear();
    POptions::processorCount() = [] { return int16_t(3); };
    w.Check7->setChecked(true);
    EXPECT_EQ(callNames(), std::vector<std::string>{"MultiThreadEnable"});
}

// The values are set before pOptions() first creates the window, since the load copies them into
// the controls. As the engine is in use, the names, the question frequency and the memory type are
// passed on to it as well.
TEST_F(OptionsWindow, LoadingShowsTheProgramValuesAndPassesThemOn) {
    auto& v = Module1::vars();
    v.LearningSetting = "1";
    v.AutoTalkMode = true;
    v.ChatWithUserVoice = true;
    v.UserName = "Sam";
    v.BotName = "Iris";
    v.SecsBetweenComments = "30";
    v.ReplyMode = "R";
    v.QuestFreq = "33";
    v.MemoryPriority = "Long";
    v.MemoryText = std::string(4321, 'x');
    v.UseCPPEngine = true;
    POptions& w = pOptions();
    EXPECT_TRUE(w.Check4->isChecked());
    EXPECT_TRUE(w.Check5->isChecked());
    EXPECT_TRUE(w.Check6->isEnabled());
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_EQ(zv::fromQt(w.Text2->text()), "Sam");
    EXPECT_EQ(zv::fromQt(w.Text1->text()), "Iris");
    EXPECT_EQ(zv::fromQt(w.Text3->text()), "30");
    EXPECT_TRUE(w.Option5->isChecked());
    EXPECT_EQ(w.ucSlider4->Value(), 33);
    EXPECT_TRUE(w.Option4->isChecked());
    // The label shows the size of the memory text as a whole number: 4321 characters come out as
    // 4.
    EXPECT_EQ(w.Label1->text(), "4");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(engine.argsOf("SetUsersName"), "\"Sam\"");
    EXPECT_EQ(engine.argsOf("SetBotsName"), "\"Iris\"");
    EXPECT_EQ(engine.argsOf("ChangeQuestionFrequencyValue"), "33");
    EXPECT_EQ(engine.argsOf("SetMemoryType"), "\"long\"");
    // The voice lists keep the boxes' own texts until the user chooses.
    EXPECT_EQ(w.Combo1->currentText(), "Set Zuva's Voice Here");
    // A platform without voices says so at load; either way both lists hold the same entries.
    EXPECT_EQ(w.Combo1->count(), w.Combo2->count());
    // Compares two truths instead of expecting one: the message must appear exactly when the list
    // is empty, so the test holds on machines with voices and without.
    EXPECT_EQ(presenter().showed("No Speech Engines Found! Please Install SAPI4 or SAPI5 voices!"), w.Combo1->count() == 0);
}

TEST_F(OptionsWindow, ClosingHidesUntilTheExit) {
    auto& v = Module1::vars();
    POptions& w = loaded(true);
    v.AutoTalkMode = true;
    w.show();
    EXPECT_FALSE(w.unload());
    EXPECT_FALSE(w.isVisible());
    // Closing the window does not end the talkative mode: the timer behind it is running
    // afterwards.
    EXPECT_TRUE(mainInterface().Timer3->enabled());
    EXPECT_EQ(zv::formIfLoaded<POptions>(), &w);

    v.ShuttingDown = true;
    EXPECT_TRUE(w.unload());
    // The window is deleted later through a posted event, and no event loop runs here to deliver
    // it. Without this line the window would still be found below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(zv::formIfLoaded<POptions>(), nullptr);
}

TEST_F(OptionsWindow, ChatFontsGoToBothBoxesAndACancelChangesNothing) {
    POptions& w = loaded(true);
    MainInterface& main = mainInterface();
    ChatWindow& chat = chatWindow();
    const QFont before = main.Text1->font();
    // An empty result stands for a cancelled dialog.
    POptions::fontChooser() = [](const QFont&, const QColor&) { return std::optional<POptions::FontChoice>(); };
    w.Command1_Click();
    EXPECT_EQ(main.Text1->font(), before);

    QFont seen;
    POptions::fontChooser() = [&seen](const QFont& initial, const QColor&) {
        seen = initial;
        QFont f("Serif");
        f.setPointSizeF(14);
        f.setItalic(true);
        f.setUnderline(true);
        return std::optional<POptions::FontChoice>(POptions::FontChoice{f, QColor(200, 10, 20)});
    };
    w.Command1_Click();
    for (QPlainTextEdit* box : {main.Text1, chat.Text1}) {
        EXPECT_EQ(box->font().family(), "Serif");
        EXPECT_EQ(box->font().pointSizeF(), 14);
        EXPECT_TRUE(box->font().italic());
        EXPECT_TRUE(box->font().underline());
        EXPECT_EQ(box->palette().color(QPalette::Text), QColor(200, 10, 20));
    }
    EXPECT_FALSE(seen.underline());  // clear at its first use
    // The user's button shares the dialog: its underline starts as last confirmed.
    w.Command2_Click();
    EXPECT_TRUE(seen.underline());
    // The first button had set the two chat boxes; this one sets the box the user types in.
    EXPECT_EQ(chat.Text2->font().family(), "Serif");
}

TEST_F(OptionsWindow, HelpAndPluginButtons) {
    POptions& w = loaded(true);
    w.Picture22_Click();
    EXPECT_TRUE(presenter().showed(
        "This feature will make Zuva ask questions like \"Am I a nice girlfriend?\" It lets you shape her "
        "thinking a little more. Good for started personalities. If she is pretty advanced its good to turn "
        "it off."));
    w.Picture2_Click();
    // Stops the test if the window was not created, because the next line uses the pointer.
    ASSERT_NE(zv::formIfLoaded<MindEd>(), nullptr);
    EXPECT_TRUE(zv::formIfLoaded<MindEd>()->isVisible());
}

}  // namespace
