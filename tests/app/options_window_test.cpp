// The Options window: each control's handler writes its program value and tells the engine only
// where and when it should; loading shows the program's values; closing only hides it.
#include <QLineEdit>
#include <QTest>

#include "chat/chat_window.h"
#include "shell/main_window.h"
#include "options/options_window.h"
#include "speech/voice_choice.h"
#include "personality/mind_tuning_window.h"
#include "platform/qttext.h"
#include "shell/settings_store.h"
#include "speech/synthesised_speech.h"
#include "windows_fixture.h"

namespace {

using zvtest::presenter;

// Drives the Options window through its real controls and checks what reaches the program state, a
// recorded list of engine calls and the messages shown. The window asks its fonts, colours and
// processor count through replaceable static functions, so a test can put its own answers there
// instead of opening dialogs. Those functions outlive a single test, which is why the fixture
// copies them before each test and puts them back after it. A test usually loads the window,
// clears the recorded calls that loading made, works a control and compares the calls left. The
// later tests follow the values further, into the chat boxes and the settings file.
class OptionsWindowTest : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        // The accessors return references to shared functions, so these are copies taken before a
        // test overwrites the originals. Without them a replaced dialog would go on answering in
        // the tests that follow.
        savedChooser = OptionsWindow::fontChooser();
        savedFontDialog = OptionsWindow::fontDialog();
        savedColorDialog = OptionsWindow::colorDialog();
        savedCount = OptionsWindow::processorCount();
    }
    void TearDown() override {
        OptionsWindow::fontChooser() = savedChooser;
        OptionsWindow::fontDialog() = savedFontDialog;
        OptionsWindow::colorDialog() = savedColorDialog;
        OptionsWindow::processorCount() = savedCount;
        WindowsTest::TearDown();
    }
    // Gives the window with the engine-in-use flag chosen by the caller. Handlers read that flag
    // again at each change, so a test may also flip it after loading.
    OptionsWindow& loaded(bool engineInUse) { return loadedWindow<OptionsWindow>(engineInUse); }
    // Answers with font and colour in one step, in place of both dialogs. An empty optional stands
    // for a cancel, as it does for the two single dialogs below.
    OptionsWindow::FontChooser savedChooser;
    std::function<std::optional<QFont>(const QFont&)> savedFontDialog;
    std::function<std::optional<QColor>(const QColor&)> savedColorDialog;
    std::function<int16_t()> savedCount;
};

// The program's setting follows the box in all four cases, while the engine is told in the two
// where it is in use.
TEST_F(OptionsWindowTest, LearningBoxSwitchesTheEngineOnlyWhileItIsInUse) {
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
        // Each case gets a fixture of its own, inside the one the framework has already set up.
        // SetUp and TearDown must therefore bear being run again within one test.
        SetUp();
        OptionsWindow& w = loaded(c.engineInUse);
        // Setting a check box to the state it already has raises no change, so the handler would
        // not run on the tick under test. The call this preparation may cause is cleared on the
        // next line.
        w.learningCheck->setChecked(!c.tick);  // start from the other state
        engine.calls.clear();
        w.learningCheck->setChecked(c.tick);
        EXPECT_EQ(zv::programState().learningSetting, c.setting);
        // Comparing the whole list also rules out a second or unrelated engine call.
        if (c.call) EXPECT_EQ(callNames(), std::vector<std::string>{c.call});
        else EXPECT_TRUE(engine.calls.empty());
        TearDown();
    }
}

// The handler sends the full text at each change, not the last key: "Eve" typed into an empty box
// gives three calls, "E", "Ev" and "Eve".
TEST_F(OptionsWindowTest, TypingANameSendsEveryIntermediateText) {
    OptionsWindow& w = loaded(true);
    w.show();
    w.characterNameBox->clear();
    w.userNameBox->clear();
    // Emptying the boxes is a text change too, so whatever it sent is dropped before the typing
    // starts.
    engine.calls.clear();
    QTest::keyClicks(w.characterNameBox, "Eve");
    QTest::keyClicks(w.userNameBox, "Bo");
    std::vector<std::string> sent;
    for (const auto& c : engine.calls) sent.push_back(c.name + " " + c.args);
    EXPECT_EQ(sent, (std::vector<std::string>{"SetBotsName \"E\"", "SetBotsName \"Ev\"", "SetBotsName \"Eve\"",
                                              "SetUsersName \"B\"", "SetUsersName \"Bo\""}));
    EXPECT_EQ(zv::programState().characterName, "Eve");
    EXPECT_EQ(zv::programState().userName, "Bo");

    // Before the engine is in use only the program's values change.
    zv::programState().engineInUse = false;
    engine.calls.clear();
    w.userNameBox->setText("Cy");
    EXPECT_EQ(zv::programState().userName, "Cy");
    EXPECT_TRUE(engine.calls.empty());
}

TEST_F(OptionsWindowTest, QuestionSliderTellsTheEngineOnlyWhileItIsInUseAndOnlyOnAChange) {
    OptionsWindow& w = loaded(false);
    // A move made before the engine is in use is kept in the program state alone. Setting the flag
    // afterwards does not send it by itself; the next change of value does.
    w.questionFrequencySlider->setValue(40);
    EXPECT_EQ(zv::programState().questionFrequency, "40");
    EXPECT_FALSE(engine.called("ChangeQuestionFrequencyValue"));

    zv::programState().engineInUse = true;
    w.questionFrequencySlider->setValue(55);
    EXPECT_EQ(engine.argsOf("ChangeQuestionFrequencyValue"), "55");
    w.questionFrequencySlider->setValue(55);  // the same value raises no change
    EXPECT_EQ(count("ChangeQuestionFrequencyValue"), 1);
    // The slider clamps 300 to its maximum of 99 before the handler sees it, so the engine and the
    // stored text both get 99.
    w.questionFrequencySlider->setValue(300);  // kept within 0 to 99
    EXPECT_EQ(engine.argsOf("ChangeQuestionFrequencyValue"), "99");
    EXPECT_EQ(zv::programState().questionFrequency, "99");
}

// The program state and the engine use different words for one choice: "Long" goes out as "long",
// but "Short" goes out as the four letters "shrt".
TEST_F(OptionsWindowTest, MemoryButtonsAndSuggestibleBox) {
    OptionsWindow& w = loaded(true);
    w.longMemoryOption->setChecked(true);
    EXPECT_EQ(zv::programState().memoryPriority, "Long");
    EXPECT_EQ(engine.argsOf("SetMemoryType"), "\"long\"");
    w.shortMemoryOption->setChecked(true);
    EXPECT_EQ(zv::programState().memoryPriority, "Short");
    EXPECT_EQ(engine.argsOf("SetMemoryType"), "\"shrt\"");

    // The suggestible switch reaches the engine whether or not it is in use yet.
    zv::programState().engineInUse = false;
    engine.calls.clear();
    // Ticking and then unticking gives one change each way, so both calls are expected in that
    // order.
    w.suggestibleCheck->setChecked(true);
    w.suggestibleCheck->setChecked(false);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"SuggestibleOn", "SuggestibleOff"}));
    EXPECT_FALSE(zv::programState().suggestibleOn);
}

// The seconds are in use as they are typed; what the box takes no number from (emptied, erased,
// letters) keeps the seconds in use before, and the close tells so and shows them again.
TEST_F(OptionsWindowTest, SecondsBetweenCommentsBox) {
    // The cases come from the shared table for number boxes, with the name of this setting put
    // into their messages, plus one for a negative number.
    OptionsWindow& w = loaded(true);
    std::vector<TypedBoxCase> cases = typedBoxCases("seconds between comments");
    // Negative seconds are no wait: refused, naming the range taken.
    cases.push_back({"-5", 7, "7", "The seconds between comments \"-5\" is out of range. Nothing was changed: type a whole number from 0 to 32767. It stays 7."});
    // The helper gets three functions: one to show the window and hand over the box, one to close
    // it, and one to read the value in use. The state holds the seconds as text, hence the
    // conversion to a number. Closing hides the window without destroying it, so the same
    // reference serves for every case.
    checkTypedNumberBox(
        [&] {
            w.show();
            return w.secondsBetweenCommentsBox;
        },
        [&] { w.unload(); }, [] { return std::stod(zv::programState().secondsBetweenComments); }, cases);
}

// A setting the start puts in the box is in use at once; one that is no number leaves the seconds
// in use and the box shows them.
TEST_F(OptionsWindowTest, TheSettingPutInTheSecondsBoxIsTakenOrReplacedByTheSecondsInUse) {
    OptionsWindow& w = loaded(true);
    w.secondsBetweenCommentsBox->setText("20");
    EXPECT_EQ(zv::programState().secondsBetweenComments, "20");
    // Text put in by code is put right at once: the box goes back to 20 without waiting for a
    // close, and no message is shown.
    w.secondsBetweenCommentsBox->setText("soon");
    EXPECT_EQ(zv::programState().secondsBetweenComments, "20");
    EXPECT_EQ(w.secondsBetweenCommentsBox->text(), "20");
    EXPECT_TRUE(presenter().shown.empty());
}

TEST_F(OptionsWindowTest, VoiceEntriesCountInterfaceFourModesFirst) {
    // The list holds the interface 4 modes first and the interface 5 voices after them. Modes are
    // numbered from 1 and voices from 0. With 2 modes, position 1 is mode 2 of interface 4,
    // position 2 is voice 0 of interface 5 and position 4 is voice 2. With no modes, position 0 is
    // already voice 0 of interface 5.
    struct Case {
        int position, modes;
        int16_t version, number;
    } cases[] = {{1, 2, 4, 2}, {2, 2, 5, 0}, {4, 2, 5, 2}, {0, 0, 5, 0}, {0, 2, 4, 1}};
    for (const Case& c : cases) {
        zv::VoiceChoice v = zv::voiceChoice(c.position, c.modes);
        EXPECT_EQ(v.version, c.version) << c.position << "/" << c.modes;
        EXPECT_EQ(v.number, c.number) << c.position << "/" << c.modes;
    }
    // Through the window: the modes come first, then the voices; only the character's choice
    // keeps a default copy.
    OptionsWindow& w = loaded(true);
    // The boxes are narrower than their prompts, which show from their start.
    EXPECT_EQ(w.characterVoiceChooser->currentText().toStdString(), "Set Zuva's Voice Here");
    EXPECT_EQ(w.characterVoiceChooser->lineEdit()->cursorPosition(), 0);
    EXPECT_EQ(w.userVoiceChooser->lineEdit()->cursorPosition(), 0);
    const int modes = zv::speech::programSpeech().modeCount();
    // The user's choice below takes index 1 and expects a mode there, so at least two modes are
    // needed. The assertion stops the test before the indexes lose their meaning.
    ASSERT_GT(modes, 1) << "no speech voice installed";
    ASSERT_EQ(w.characterVoiceChooser->count(), modes + int(zv::speech::programSpeech().voiceNames().size()));
    EXPECT_EQ(w.characterVoiceChooser->itemText(modes).toStdString(), zv::speech::programSpeech().voiceNames()[0]);
    w.characterVoiceChooser->setCurrentIndex(modes + 2);
    // A combo box emits activated for a choice by the user, not for setCurrentIndex, so the signal
    // is raised by hand to run the handler.
    emit w.characterVoiceChooser->activated(modes + 2);
    w.userVoiceChooser->setCurrentIndex(1);
    emit w.userVoiceChooser->activated(1);
    auto& v = zv::programState();
    EXPECT_EQ(v.characterVoice.speechInterface, 5);
    // Index modes + 2 less the modes leaves voice 2. The user's index 1 lies among the modes and
    // becomes mode 2, counted from 1.
    EXPECT_EQ(v.characterVoice.visemeVoicePosition, 2);
    EXPECT_EQ(v.defaultCharacterVoicePositionV5, "2");
    EXPECT_EQ(v.userVoice.speechInterface, 4);
    EXPECT_EQ(v.userVoice.mouthShapeMode, 2);
}

// The self-talk box can be used only while "talkative" is ticked, and its tick can differ from
// selfTalkOn. The steps build on each other, so their order matters.
TEST_F(OptionsWindowTest, TalkativeAndSelfTalkBoxes) {
    auto& v = zv::programState();
    auto& talk = zv::chat::chatTurn().conversation();
    OptionsWindow& w = loaded(true);
    EXPECT_FALSE(w.selfTalkCheck->isEnabled());

    // Self talk on: ticking "talkative" turns the speaker about and stops the engine learning.
    v.selfTalkOn = true;
    talk.currentSpeaker = zv::Speaker::Character;
    w.talkativeCheck->setChecked(true);
    EXPECT_EQ(talk.currentSpeaker, zv::Speaker::User);
    EXPECT_TRUE(engine.called("LearningDisable"));
    EXPECT_TRUE(mainWindow().idleTalkTimer->enabled());
    EXPECT_TRUE(w.selfTalkCheck->isEnabled());

    w.selfTalkCheck->setChecked(true);
    // Unticking "talkative" ends self talk in the state, gives the turn back to the character and
    // stops the idle timer. The self-talk box is disabled but keeps its tick.
    w.talkativeCheck->setChecked(false);
    EXPECT_FALSE(v.selfTalkOn);
    EXPECT_FALSE(v.talkativeOn);
    EXPECT_EQ(talk.currentSpeaker, zv::Speaker::Character);
    EXPECT_FALSE(mainWindow().idleTalkTimer->enabled());
    EXPECT_FALSE(w.selfTalkCheck->isEnabled());
    EXPECT_TRUE(w.selfTalkCheck->isChecked());

    // Ticked again: the self-talk box comes back still ticked, with self talk off.
    w.talkativeCheck->setChecked(true);
    EXPECT_TRUE(w.selfTalkCheck->isEnabled());
    EXPECT_TRUE(w.selfTalkCheck->isChecked());
    EXPECT_FALSE(v.selfTalkOn);
    EXPECT_EQ(talk.currentSpeaker, zv::Speaker::User);

    // Self talk off again brings learning back only when it is switched on.
    engine.calls.clear();
    v.learningSetting = "1";
    // The box is still ticked although selfTalkOn is already false, so unticking it is a real
    // change and its handler runs.
    w.selfTalkCheck->setChecked(false);
    EXPECT_EQ(callNames(), std::vector<std::string>{"LearningEnable"});
}

// Two processors are refused and three are enough. After a refusal the box unticks itself, a
// message is shown and the engine is told to disable, never to enable.
TEST_F(OptionsWindowTest, MultiThreadingNeedsMoreThanTwoProcessors) {
    OptionsWindow& w = loaded(true);
    OptionsWindow::processorCount() = [] { return int16_t(2); };
    w.multiThreadingCheck->setChecked(true);
    EXPECT_FALSE(w.multiThreadingCheck->isChecked());
    EXPECT_TRUE(presenter().showed("Multi-threading only available in Quad cores."));
    EXPECT_FALSE(engine.called("MultiThreadEnable"));
    EXPECT_TRUE(engine.called("MultiThreadDisable"));

    engine.calls.clear();
    OptionsWindow::processorCount() = [] { return int16_t(3); };
    // The refusal left the box unticked, so this tick is a change again.
    w.multiThreadingCheck->setChecked(true);
    EXPECT_EQ(callNames(), std::vector<std::string>{"MultiThreadEnable"});
}

// The values must be in place before optionsWindow() loads the form, since loading copies them
// into the controls. It also passes the names, the question frequency and the memory type on to
// the engine.
TEST_F(OptionsWindowTest, LoadingShowsTheProgramValuesAndPassesThemOn) {
    auto& v = zv::programState();
    auto& texts = zv::personalityTexts();
    v.learningSetting = "1";
    v.talkativeOn = true;
    v.userVoiceOn = true;
    v.userName = "Sam";
    v.characterName = "Iris";
    v.secondsBetweenComments = "30";
    v.replyMode = zv::ReplyMode::Random;
    v.questionFrequency = "33";
    v.memoryPriority = "Long";
    texts.memoryText = std::string(4321, 'x');
    v.engineInUse = true;
    OptionsWindow& w = optionsWindow();
    EXPECT_TRUE(w.learningCheck->isChecked());
    EXPECT_TRUE(w.talkativeCheck->isChecked());
    EXPECT_TRUE(w.selfTalkCheck->isEnabled());
    EXPECT_TRUE(w.chatWithUserVoiceCheck->isChecked());
    EXPECT_EQ(zv::fromQt(w.userNameBox->text()), "Sam");
    EXPECT_EQ(zv::fromQt(w.characterNameBox->text()), "Iris");
    EXPECT_EQ(zv::fromQt(w.secondsBetweenCommentsBox->text()), "30");
    EXPECT_TRUE(w.randomRepliesOption->isChecked());
    EXPECT_EQ(w.questionFrequencySlider->value(), 33);
    EXPECT_TRUE(w.longMemoryOption->isChecked());
    // The 4321 characters show as 4, so the label counts in thousands and drops the rest. Dividing
    // by 1024 would give 4 as well, so this figure does not tell the two apart.
    EXPECT_EQ(w.memorySizeLabel->text(), "4");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(engine.argsOf("SetUsersName"), "\"Sam\"");
    EXPECT_EQ(engine.argsOf("SetBotsName"), "\"Iris\"");
    EXPECT_EQ(engine.argsOf("ChangeQuestionFrequencyValue"), "33");
    EXPECT_EQ(engine.argsOf("SetMemoryType"), "\"long\"");
    // The voice lists keep the boxes' own texts until the user chooses.
    EXPECT_EQ(w.characterVoiceChooser->currentText(), "Set Zuva's Voice Here");
    // A platform without voices says so at load; either way both lists hold the same entries.
    EXPECT_EQ(w.characterVoiceChooser->count(), w.userVoiceChooser->count());
    // Compares two truth values: the message must appear when the lists are empty and must not
    // appear when they hold entries.
    EXPECT_EQ(presenter().showed("No Speech Engines Found! Please Install SAPI4 or SAPI5 voices!"), w.characterVoiceChooser->count() == 0);
}

TEST_F(OptionsWindowTest, ClosingHidesUntilTheExit) {
    auto& v = zv::programState();
    OptionsWindow& w = loaded(true);
    // Set directly in the state, past the box and its handler; the idle timer is still expected to
    // run once the window is closed.
    v.talkativeOn = true;
    w.show();
    // False means the form refused to unload: it is hidden, and the same object stays registered.
    EXPECT_FALSE(w.unload());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(mainWindow().idleTalkTimer->enabled());
    EXPECT_EQ(zv::formIfLoaded<OptionsWindow>(), &w);

    v.shuttingDown = true;
    EXPECT_TRUE(w.unload());
    // The form is deleted through a posted event and no event loop runs here, so the event is
    // delivered by hand. After this line w refers to a destroyed window and must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(zv::formIfLoaded<OptionsWindow>(), nullptr);
}

TEST_F(OptionsWindowTest, ChatFontsGoToBothBoxesAndACancelChangesNothing) {
    OptionsWindow& w = loaded(true);
    MainWindow& main = mainWindow();
    ChatWindow& chat = chatWindow();
    const QFont before = main.repliesBox->font();
    OptionsWindow::fontChooser() = [](const QFont&, const QColor&) { return std::optional<OptionsWindow::FontChoice>(); };
    w.onCharacterFontClicked();
    EXPECT_EQ(main.repliesBox->font(), before);

    QFont seen;
    // The lambda keeps a reference to the local variable seen, so it must not be called after this
    // test body ends. TearDown puts the saved chooser back before another test starts.
    OptionsWindow::fontChooser() = [&seen](const QFont& initial, const QColor&) {
        seen = initial;
        QFont f("Serif");
        f.setPointSizeF(14);
        f.setItalic(true);
        f.setUnderline(true);
        return std::optional<OptionsWindow::FontChoice>(OptionsWindow::FontChoice{f, QColor(200, 10, 20)});
    };
    w.onCharacterFontClicked();
    // One choice has to reach the replies box of both the main window and the chat window, colour
    // included.
    for (QPlainTextEdit* box : {main.repliesBox, chat.repliesBox}) {
        EXPECT_EQ(box->font().family(), "Serif");
        EXPECT_EQ(box->font().pointSizeF(), 14);
        EXPECT_TRUE(box->font().italic());
        EXPECT_TRUE(box->font().underline());
        EXPECT_EQ(box->palette().color(QPalette::Text), QColor(200, 10, 20));
    }
    EXPECT_FALSE(seen.underline());  // clear at its first use
    // The user's button shares the dialog: its underline starts as last confirmed.
    w.onUserFontClicked();
    EXPECT_TRUE(seen.underline());
    EXPECT_EQ(chat.inputBox->font().family(), "Serif");
}

// The font buttons show the font dialog, then the colour dialog: a cancelled font dialog changes
// nothing, and a cancelled colour dialog keeps the font chosen with OK and the colour in use (it
// once dropped the font too).
TEST_F(OptionsWindowTest, OkOnTheFontThenCancelOnTheColourKeepsTheChosenFont) {
    // fontChooser is left alone here, so its own sequence of font dialog, then colour dialog, is
    // what runs.
    OptionsWindow& w = loaded(true);
    MainWindow& main = mainWindow();
    ChatWindow& chat = chatWindow();
    const QColor colorBefore = main.repliesBox->palette().color(QPalette::Text);
    // Counts the colour dialogs opened: still 0 after a cancelled font dialog, and 1 after a
    // confirmed one.
    int colorAsked = 0;
    OptionsWindow::colorDialog() = [&colorAsked](const QColor&) {
        ++colorAsked;
        return std::optional<QColor>();
    };
    OptionsWindow::fontDialog() = [](const QFont&) { return std::optional<QFont>(); };
    const QFont before = main.repliesBox->font();
    w.onCharacterFontClicked();
    EXPECT_EQ(main.repliesBox->font(), before);
    EXPECT_EQ(colorAsked, 0);

    OptionsWindow::fontDialog() = [](const QFont&) {
        QFont f("Serif");
        f.setPointSizeF(15);
        f.setBold(true);
        return std::optional<QFont>(f);
    };
    w.onCharacterFontClicked();
    EXPECT_EQ(colorAsked, 1);
    for (QPlainTextEdit* box : {main.repliesBox, chat.repliesBox}) {
        EXPECT_EQ(box->font().family(), "Serif");
        EXPECT_EQ(box->font().pointSizeF(), 15);
        EXPECT_TRUE(box->font().bold());
        EXPECT_EQ(box->palette().color(QPalette::Text), colorBefore);
    }
    // Stops the test when no font was stored, because the next line dereferences it.
    ASSERT_TRUE(zv::programState().characterFont);
    EXPECT_EQ(zv::programState().characterFont->name, "Serif");
}

TEST_F(OptionsWindowTest, TheChosenChatFontsAndTheMultiThreadingBoxAreSavedOnceTheWindowsAreGone) {
    // Starts from an empty file, so the lines found later were written by saveSettings.
    write("Data/Settings.dat", "");
    OptionsWindow& w = loaded(true);
    // Called for its effect: the main window is loaded before the font is chosen.
    mainWindow();
    OptionsWindow::fontChooser() = [](const QFont&, const QColor&) {
        QFont f("Serif");
        f.setPointSizeF(13.5);
        f.setBold(true);
        return std::optional<OptionsWindow::FontChoice>(OptionsWindow::FontChoice{f, QColor(0, 0, 255)});
    };
    w.onCharacterFontClicked();
    OptionsWindow::processorCount() = [] { return int16_t(4); };
    w.multiThreadingCheck->setChecked(true);
    // With the windows gone, saving has to take its values from the program state. The check after
    // the save makes sure that saving did not load a window again.
    zv::destroyAllFormsForTests();
    zv::saveSettings();
    EXPECT_TRUE(zv::loadedForms().empty());
    const std::string saved = read("Data/Settings.dat");
    // Pins the order of the font lines, their CR LF ends and the fraction in 13.5. The colour is
    // one number with blue in the highest of its three bytes: pure blue is 255 * 65536 = 16711680.
    EXPECT_NE(saved.find("ZuvaFont=Serif\r\nZuvaFontSize=13.5\r\nZuvaFontBold=True\r\nZuvaFontItalic=False\r\nZuvaFontColor=16711680\r\n"),
              std::string::npos);
    EXPECT_EQ(saved.find("MultiThreaded=False"), std::string::npos);
}

TEST_F(OptionsWindowTest, AMultiThreadingBoxTheProcessorCannotKeepIsSavedUnticked) {
    write("Data/Settings.dat", "");
    OptionsWindow& w = loaded(true);
    OptionsWindow::processorCount() = [] { return int16_t(2); };
    w.multiThreadingCheck->setChecked(true);
    zv::destroyAllFormsForTests();
    zv::saveSettings();
    // The line ends on both sides make this match a whole line, not part of a longer key or value.
    EXPECT_NE(read("Data/Settings.dat").find("\r\nMultiThreaded=False\r\n"), std::string::npos);
}

TEST_F(OptionsWindowTest, HelpAndPluginButtons) {
    OptionsWindow& w = loaded(true);
    w.onSuggestibleHelpClicked();
    EXPECT_TRUE(presenter().showed(
        "This feature will make Zuva ask questions like \"Am I a nice girlfriend?\" It lets you shape her "
        "thinking a little more. Good for started personalities. If she is pretty advanced its good to turn "
        "it off."));
    w.onMindTuningClicked();
    // formIfLoaded returns null instead of loading the form, so a result here shows that the click
    // itself opened the window.
    ASSERT_NE(zv::formIfLoaded<MindTuningWindow>(), nullptr);
    EXPECT_TRUE(zv::formIfLoaded<MindTuningWindow>()->isVisible());
}

}  // namespace
