// The chat in the real windows on the offscreen platform: typing a line and pressing Enter in the
// main window and the detached chat window, the greeting, the rule and spelling editors, the chat
// log and the replace window; once through the real engine library.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "chat/chat_road.h"
#include "chat/chat_windows.h"
#include "chat/isay.h"
#include "chat_fakes.h"
#include "personality/tuning_windows.h"
#include "platform/engine.h"
#include "platform/form.h"
#include "platform/qttext.h"
#include "skins/chat_window.h"
#include "startup/main_interface.h"
#include "startup/main_menus.h"
#include "startup/module1.h"
#include "startup/options.h"
#include "../windows_fixture.h"
#include "zv/files.h"

namespace fs = std::filesystem;

namespace {

bool waitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

std::string boxText(const QPlainTextEdit* box) { return zv::fromQt(box->toPlainText()); }

class ChatWindows : public ::testing::Test {
protected:
    QTemporaryDir folder;
    chattest::ScriptedEngine engine;

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        Module1::resetVarsForTests();
        zv::chat::resetChatForTests();
        zvtest::presenter().shown.clear();
        zvtest::presenter().answers.clear();
        auto& v = Module1::vars();
        v.DataRoot = folder.path().toStdString() + "/";
        fs::create_directories(fs::path(v.DataRoot) / "Data");
        chattest::setChatDefaults(v);
        zv::setEngine(&engine);
    }
    void TearDown() override {
        zv::destroyAllFormsForTests();
        zv::setEngine(nullptr);
        ChatLog::saveFileChooser() = nullptr;
    }

    // The main window, shown, without its start-up greeting.
    MainInterface& shownMain() {
        MainInterface& main = mainInterface();
        main.Timer11->setEnabled(false);
        main.show();
        return main;
    }
    void typeAndEnter(QPlainTextEdit* box, const char* line) {
        QTest::keyClicks(box, line);
        QTest::keyClick(box, Qt::Key_Return);
    }
    std::string dataFile(const std::string& name) {
        std::string text;
        zv::readWholeFile((fs::path(Module1::vars().DataRoot) / "Data" / name).string(), text);
        return text;
    }
};

TEST_F(ChatWindows, ALineTypedIntoTheMainWindowIsAnsweredShownAndLogged) {
    MainInterface& main = shownMain();
    engine.replies = {"Sunny all day."};
    typeAndEnter(main.Text2, "how is the weather");
    ASSERT_TRUE(waitFor([&] { return boxText(main.Text1) == "Sunny all day."; }));
    EXPECT_EQ(engine.delivered, std::vector<std::string>{"how is the weather."});
    EXPECT_TRUE(main.Text2->toPlainText().isEmpty());
    EXPECT_EQ(boxText(chatLog().Text1), "Ann: how is the weather.\nZuva: Sunny all day.\n");
    EXPECT_FALSE(chatLog().isVisible());
    EXPECT_TRUE(main.Image6->pixmap().isNull());
    ASSERT_NE(zv::chat::mainChatControls(), nullptr);
    EXPECT_FALSE(zv::chat::mainChatControls()->ResponseTimeTimer->enabled());
    EXPECT_EQ(mindEd().Label1->text(), "12.34");
    EXPECT_EQ(Module1::vars().MemoryText, "Sunny all day.\r\n\r\n");
}

TEST_F(ChatWindows, ALineThroughTheRealEngineLibrary) {
    zv::setEngine(nullptr);
    std::string settings;
    ASSERT_TRUE(zv::readWholeFile(std::string(ZV_BUNDLED_DATA_DIR) + "/Zuva4Std/Data/Settings.dat", settings));
    const std::vector<std::string> statements = {"What kind of music do you like best?", "Cats are lovely animals.",
                                                 "The sea is deep and blue."};
    std::string memory;
    for (const std::string& s : statements) memory += s + "\r\n\r\n";
    zv::engine().LoadZuvaSettings(settings.c_str());
    zv::engine().LoadMemory(memory.c_str());

    MainInterface& main = shownMain();
    typeAndEnter(main.Text2, "I like music");
    ASSERT_TRUE(waitFor([&] { return !main.Text1->toPlainText().isEmpty(); }));
    const std::string reply = boxText(main.Text1);
    EXPECT_NE(std::find(statements.begin(), statements.end(), reply), statements.end()) << reply;
    EXPECT_EQ(boxText(chatLog().Text1), "Ann: I like music.\nZuva: " + reply + "\n");
    EXPECT_EQ(Module1::vars().LastRelevance.size(), 5u);
    zv::engine().LearningDisable();
}

TEST_F(ChatWindows, TheGreetingAsksTheNewUserForTheNameAndUnlocksTheBoxes) {
    auto& v = Module1::vars();
    v.UserName = "User";
    v.StartupDone = false;
    MainInterface& main = mainInterface();
    main.Text2->setReadOnly(true);
    main.show();
    ASSERT_TRUE(waitFor([&] { return v.StartupDone; }));
    EXPECT_EQ(boxText(main.Text1), zv::chat::kFirstTimeQuestion);
    EXPECT_FALSE(main.Text2->isReadOnly());
    EXPECT_FALSE(main.Timer11->enabled());
    engine.replies = {"unused"};
    typeAndEnter(main.Text2, "Mia");
    ASSERT_TRUE(waitFor([&] { return v.UserName == "Mia"; }));
    EXPECT_EQ(zv::fromQt(pOptions().Text2->text()), "Mia");
    EXPECT_TRUE(boxText(main.Text1).starts_with("Hi Mia."));
}

TEST_F(ChatWindows, WithTheOptionsWindowOpenKeysOnlyAskToCloseIt) {
    MainInterface& main = shownMain();
    pOptions().show();
    typeAndEnter(main.Text2, "a");
    QCoreApplication::processEvents();
    EXPECT_TRUE(zvtest::presenter().showed(zv::chat::kCloseOptionsMessage));
    EXPECT_FALSE(zv::chat::mainChatControls()->Timer25->enabled());
    EXPECT_TRUE(engine.delivered.empty());
    EXPECT_EQ(boxText(main.Text2), "a\n");
}

TEST_F(ChatWindows, TheDetachedChatWindowAnswersToo) {
    MainInterface& main = shownMain();
    ChatWindow& chat = chatWindow();
    chat.show();
    engine.replies = {"From the chat window."};
    typeAndEnter(chat.Text2, "news from afar");
    ASSERT_TRUE(waitFor([&] { return boxText(chat.Text1) == "From the chat window."; }))
        << boxText(chat.Text1) << "|" << boxText(chat.Text2) << "|" << engine.delivered.size() << "|"
        << zvtest::presenter().shown.size();
    EXPECT_EQ(engine.delivered, std::vector<std::string>{"news from afar."});
    EXPECT_EQ(boxText(main.Text1), "From the chat window.");
    EXPECT_TRUE(chat.Text2->toPlainText().isEmpty());
}

TEST_F(ChatWindows, RulesAddedInTheISayWindowAnswerAndCanBeEditedAndDeleted) {
    MainInterface& main = shownMain();
    ISay& isay = iSay();
    isay.show();
    isay.Image1_Click();
    EXPECT_TRUE(zvtest::presenter().showed(zv::chat::kNoPhraseMessage));
    isay.Text6->setText("weather");
    isay.Image1_Click();
    EXPECT_TRUE(zvtest::presenter().showed(zv::chat::kNoAnswerMessage));
    isay.Text3->setText("I love rain.");
    QTest::mouseClick(isay.Image1, Qt::LeftButton);
    EXPECT_EQ(dataFile("ISayYouSay.dat"), "\r\nweather#I love rain.\r\n\r\n");
    ASSERT_EQ(isay.List1->count(), 1);
    EXPECT_EQ(isay.List1->item(0)->text(), "weather");
    EXPECT_EQ(isay.List2->item(0)->text(), "I love rain.");
    EXPECT_TRUE(isay.Text6->text().isEmpty());

    typeAndEnter(main.Text2, "nice Weather today");
    ASSERT_TRUE(waitFor([&] { return boxText(main.Text1) == "I love rain."; }));
    EXPECT_TRUE(engine.delivered.empty());

    isay.List2->setCurrentRow(0);
    EXPECT_EQ(isay.List1->currentRow(), 0);
    isay.Image2_Click();
    ISayEdit& edit = iSayEdit();
    EXPECT_TRUE(edit.isVisible());
    EXPECT_EQ(edit.Text1->text(), "weather");
    EXPECT_EQ(edit.Text2->text(), "I love rain.");
    edit.Text4->setText("rain");
    edit.Text3->setText("Wet days are cosy.");
    edit.Command1->click();
    EXPECT_FALSE(edit.isVisible());
    EXPECT_NE(dataFile("ISayYouSay.dat").find("weather#rain#I love rain.%Wet days are cosy."), std::string::npos);
    EXPECT_EQ(isay.List1->item(0)->text(), "weather - rain");

    isay.List1->setCurrentRow(0);
    isay.Image3_Click();
    EXPECT_EQ(dataFile("ISayYouSay.dat").find('#'), std::string::npos);
    EXPECT_EQ(isay.List1->count(), 0);
}

TEST_F(ChatWindows, AnEditSavedWithoutAnOpenRuleIsRefused) {
    std::ofstream(fs::path(Module1::vars().DataRoot) / "Data" / "ISayYouSay.dat", std::ios::binary) << "a#A\r\n";
    iSay();
    ISayEdit& edit = iSayEdit();
    edit.show();
    edit.Text1->setText("b");
    edit.Text2->setText("B");
    edit.Command1->click();
    EXPECT_EQ(zvtest::presenter().shown.size(), 1u);
    EXPECT_EQ(dataFile("ISayYouSay.dat"), "a#A\r\n");
    EXPECT_TRUE(edit.isVisible());
}

TEST_F(ChatWindows, TheSpellingWindowKeepsTheTableThatCorrectsTypedLines) {
    MainInterface& main = shownMain();
    Spellchecker& spell = spellchecker();
    spell.show();
    spell.Text1->setText("teh");
    spell.Image3_Click();
    EXPECT_TRUE(zvtest::presenter().showed(zv::chat::kSpellBoxesMessage));
    spell.Text2->setText("the");
    QTest::mouseClick(spell.Image3, Qt::LeftButton);
    EXPECT_EQ(dataFile("Spellchecker.dat"), "\r\nteh#the\r\n\r\n");
    ASSERT_EQ(spell.List1->count(), 1);
    EXPECT_EQ(spell.List1->item(0)->text(), "teh");

    engine.replies = {"Yes."};
    typeAndEnter(main.Text2, "teh end");
    ASSERT_TRUE(waitFor([&] { return !engine.delivered.empty(); }));
    EXPECT_EQ(engine.delivered[0], "the end.");

    spell.List1->setCurrentRow(0);
    spell.Image1_Click();
    SpellEdit& edit = spellEdit();
    EXPECT_EQ(edit.Text1->text(), "teh");
    edit.Text1->clear();
    edit.Command1->click();  // an empty misspelling would end the table: refused
    EXPECT_EQ(dataFile("Spellchecker.dat"), "\r\nteh#the\r\n\r\n");
    edit.Text1->setText("hte");
    edit.Command1->click();
    EXPECT_FALSE(edit.isVisible());
    EXPECT_EQ(spell.List1->item(0)->text(), "hte");

    spell.List2->setCurrentRow(0);
    spell.Image2_Click();
    EXPECT_EQ(spell.List1->count(), 0);
    EXPECT_EQ(dataFile("Spellchecker.dat").find('#'), std::string::npos);
}

// A row whose list text is empty counts as no selection: Edit opens nothing and Delete removes
// nothing, while a row beside it still works.
TEST_F(ChatWindows, ARowWithAnEmptyListTextCanBeNeitherEditedNorDeleted) {
    const fs::path data = fs::path(Module1::vars().DataRoot) / "Data";
    const std::string rules = "a#\r\n#c\r\nb#B\r\n";
    std::ofstream(data / "ISayYouSay.dat", std::ios::binary) << rules;
    ISay& isay = iSay();
    isay.ListISays();
    ASSERT_EQ(isay.List1->count(), 3);
    for (int row : {0, 1}) {  // the rule without a phrase text, then the one without answers
        SCOPED_TRACE(row);
        ASSERT_TRUE(isay.List1->item(row)->text().isEmpty() || isay.List2->item(row)->text().isEmpty());
        isay.List1->setCurrentRow(row);
        isay.Image2_Click();
        EXPECT_EQ(zv::formIfLoaded<ISayEdit>(), nullptr);
        EXPECT_TRUE(zv::chat::chatTurn().state().isay.ISayEditLine.empty());
        isay.Image3_Click();
        EXPECT_EQ(dataFile("ISayYouSay.dat"), rules);
    }
    isay.List1->setCurrentRow(2);
    isay.Image3_Click();
    EXPECT_EQ(dataFile("ISayYouSay.dat").find("b#B"), std::string::npos);

    const std::string pairs = "a#b\r\n#x\r\nc#\r\n";
    std::ofstream(data / "Spellchecker.dat", std::ios::binary) << pairs;
    Spellchecker& spell = spellchecker();
    spell.ListSpellCheker();
    ASSERT_EQ(spell.List1->count(), 3);
    for (int row : {1, 2}) {  // no misspelling, then no correction: neither opens for editing
        SCOPED_TRACE(row);
        spell.List1->setCurrentRow(row);
        spell.Image1_Click();
        EXPECT_EQ(zv::formIfLoaded<SpellEdit>(), nullptr);
    }
    spell.List1->setCurrentRow(1);
    spell.Image2_Click();
    EXPECT_EQ(dataFile("Spellchecker.dat"), pairs);
    spell.List1->setCurrentRow(2);  // its misspelling is there, so it can go
    spell.Image2_Click();
    EXPECT_EQ(dataFile("Spellchecker.dat").find("c#"), std::string::npos);
}

// What the next test needs of the rule window and of the spelling window.
struct PairedListsWindow {
    QWidget* window;
    QListWidget* lists[2];
    std::function<void()> edit, remove;
    std::function<bool()> editorLoaded;
};

// Tabbing into a list makes its first row current without choosing it: Edit and Delete then act on
// no rule and no pair. A key that moves the choice chooses the row in both lists.
TEST_F(ChatWindows, FocusingARuleOrSpellingListChoosesNothingToEditOrDelete) {
    struct Case {
        std::string file, text, keptLine, deletedLine;
        std::function<PairedListsWindow()> open;
    } cases[] = {
        {"ISayYouSay.dat", "a#A\r\nb#B\r\n", "a#A", "b#B",
         [] {
             ISay& w = iSay();
             return PairedListsWindow{&w, {w.List1, w.List2}, [&w] { w.Image2_Click(); },
                                      [&w] { w.Image3_Click(); }, [] { return zv::formIfLoaded<ISayEdit>() != nullptr; }};
         }},
        {"Spellchecker.dat", "teh#the\r\nhte#the\r\n", "teh#the", "hte#the",
         [] {
             Spellchecker& w = spellchecker();
             return PairedListsWindow{&w, {w.List1, w.List2}, [&w] { w.Image1_Click(); },
                                      [&w] { w.Image2_Click(); }, [] { return zv::formIfLoaded<SpellEdit>() != nullptr; }};
         }},
    };
    const fs::path data = fs::path(Module1::vars().DataRoot) / "Data";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(data / c.file, std::ios::binary) << c.text;
        const PairedListsWindow w = c.open();
        for (QListWidget* list : w.lists) {
            zvtest::focusList(*w.window, list);
            ASSERT_TRUE(list->hasFocus());
            ASSERT_EQ(list->currentRow(), 0);
            w.edit();
            EXPECT_FALSE(w.editorLoaded());
            w.remove();
            EXPECT_EQ(dataFile(c.file), c.text);
        }
        QTest::keyClick(w.lists[1], Qt::Key_Down);
        EXPECT_EQ(w.lists[0]->currentRow(), 1);
        w.remove();
        EXPECT_NE(dataFile(c.file).find(c.keptLine), std::string::npos);
        EXPECT_EQ(dataFile(c.file).find(c.deletedLine), std::string::npos);
    }
}

TEST_F(ChatWindows, TheChatLogSurvivesClosingAndIsSavedWithItsEdits) {
    MainInterface& main = shownMain();
    engine.replies = {"Hi there."};
    typeAndEnter(main.Text2, "the sky is blue");
    ASSERT_TRUE(waitFor([&] { return !boxText(main.Text1).empty(); }));
    ChatLog& log = chatLog();
    log.show();
    log.close();
    EXPECT_FALSE(log.isVisible());
    EXPECT_EQ(zv::formIfLoaded<ChatLog>(), &log);
    log.show();
    log.Text1->moveCursor(QTextCursor::End);
    log.Text1->insertPlainText("my note");

    const std::string path = (fs::path(folder.path().toStdString()) / "saved").string();
    ChatLog::saveFileChooser() = [] { return std::string(); };
    log.Picture1_Click();
    EXPECT_FALSE(fs::exists(path));
    ChatLog::saveFileChooser() = [&] { return path; };
    QTest::mouseClick(log.Picture1, Qt::LeftButton);
    std::string saved;
    ASSERT_TRUE(zv::readWholeFile(path, saved));
    EXPECT_EQ(saved, "Ann: the sky is blue.\r\nZuva: Hi there.\r\nmy note\r\n");
}

TEST_F(ChatWindows, TheReplaceWindowCorrectsARecentReply) {
    MainInterface& main = shownMain();
    engine.replies = {"One.", "Two.", "Three."};
    for (const char* line : {"first line", "second line", "third line"}) {
        typeAndEnter(main.Text2, line);
        ASSERT_TRUE(waitFor([&] { return main.Text2->toPlainText().isEmpty() && !Module1::vars().UserTyped; }));
    }
    QTest::mouseClick(main.Image5, Qt::LeftButton);
    MsgReplace& replace = msgReplace();
    ASSERT_TRUE(replace.isVisible());
    EXPECT_EQ(replace.Text6->text(), "One.");
    EXPECT_EQ(replace.Text7->text(), "Two.");
    EXPECT_EQ(replace.Text13->text(), "Three.");
    replace.Check4->setChecked(true);
    EXPECT_EQ(replace.Text8->text(), "Two.");
    replace.Check3->setChecked(true);
    EXPECT_FALSE(replace.Check4->isChecked());
    EXPECT_EQ(replace.Text8->text(), "One.");
    replace.Text8->setText("Uno.");
    engine.calls.clear();
    QTest::mouseClick(replace.Image2, Qt::LeftButton);
    EXPECT_EQ(engine.names(), std::vector<std::string>{"ReplacePrevPrevPrevOutMessage"});
    EXPECT_TRUE(Module1::vars().MemoryText.starts_with("Uno.\r\n\r\nTwo."));
    EXPECT_FALSE(replace.isVisible());
    EXPECT_TRUE(done().isVisible());
    done().Form_Click();
    EXPECT_FALSE(done().isVisible());
}

TEST_F(ChatWindows, TheTimeLimitReachesARunningSearchThroughTheEventPump) {
    MainInterface& main = shownMain();
    Module1::vars().MessageDelay = 1;
    QElapsedTimer searching;
    qint64 forcedAfter = -1;
    // A search that only ends when told to, draining the event queue as the engine does.
    engine.duringSearch = [&] {
        searching.start();
        const int before = engine.count("ForceReturn");
        waitFor([&] { return engine.count("ForceReturn") > before; }, 5000);
        forcedAfter = searching.elapsed();
    };
    engine.replies = {"Best so far."};
    typeAndEnter(main.Text2, "think about it");
    ASSERT_TRUE(waitFor([&] { return boxText(main.Text1) == "Best so far."; }, 8000));
    EXPECT_GE(forcedAfter, 800);
    EXPECT_LT(forcedAfter, 4000);
    EXPECT_FALSE(zv::chat::mainChatControls()->ResponseTimeTimer->enabled());
}

TEST_F(ChatWindows, IdleTalkSpeaksThroughTheTimers) {
    MainInterface& main = shownMain();
    auto& v = Module1::vars();
    v.AutoTalkMode = true;
    v.SecsBetweenComments = "0";
    v.OutMessage = "I like tea";
    v.ReplyRounds = 1;
    engine.replies = {"Tea is lovely."};
    main.Timer3->setEnabled(true);
    ASSERT_TRUE(waitFor([&] { return boxText(main.Text1) == "Tea is lovely."; }, 5000));
    EXPECT_EQ(engine.delivered, std::vector<std::string>{"switched(I like tea)"});
    EXPECT_TRUE(engine.called("LearningDisable"));
    EXPECT_FALSE(zv::chat::mainChatControls()->Timer26->enabled());
    main.Timer3->setEnabled(false);
}

TEST_F(ChatWindows, ThePausePictureShowsWhileIdleTalkIsHeld) {
    MainInterface& main = shownMain();
    Module1::vars().AutoTalkMode = true;
    main.Timer3->setEnabled(true);
    QTest::mouseClick(main.Image7, Qt::LeftButton);
    EXPECT_FALSE(main.Image7->pixmap().isNull());
    EXPECT_FALSE(main.Timer3->enabled());
    QTest::mouseClick(main.Image7, Qt::LeftButton);
    EXPECT_TRUE(main.Image7->pixmap().isNull());
    EXPECT_TRUE(main.Timer3->enabled());
}

// Without a skin the chat panel's buttons are plain captions: each must be where a click reaches
// it, clear of the text boxes and of each other.
TEST_F(ChatWindows, TheMainPanelsReplaceAndPauseButtonsCanBeSeenAndClicked) {
    MainInterface& main = shownMain();
    QCoreApplication::processEvents();
    const std::vector<std::pair<const char*, zv::PictureArea*>> buttons = {{"R", main.Image5}, {"pause", main.Image7}};
    for (const auto& [name, button] : buttons) {
        SCOPED_TRACE(name);
        const QRect place = button->geometry();
        EXPECT_FALSE(button->text().isEmpty());
        EXPECT_TRUE(main.Picture2->rect().contains(place));
        EXPECT_FALSE(place.intersects(main.Text1->geometry()));
        EXPECT_FALSE(place.intersects(main.Text2->geometry()));
        EXPECT_FALSE(place.intersects(main.Image6->geometry()));
        EXPECT_EQ(main.Picture2->childAt(place.center()), button);
    }
    EXPECT_FALSE(main.Image5->geometry().intersects(main.Image7->geometry()));

    QTest::mouseClick(main.Picture2->childAt(main.Image7->geometry().center()), Qt::LeftButton);
    EXPECT_TRUE(Module1::vars().AutoTalkButtonOn);
    QTest::mouseClick(main.Picture2->childAt(main.Image7->geometry().center()), Qt::LeftButton);
    EXPECT_FALSE(Module1::vars().AutoTalkButtonOn);
    EXPECT_FALSE(main.Image7->text().isEmpty());  // resumed, the button shows its caption again

    QTest::mouseClick(main.Picture2->childAt(main.Image5->geometry().center()), Qt::LeftButton);
    EXPECT_TRUE(msgReplace().isVisible());
}

// A message box closed with Enter takes the key's press; its release then reaches the input box.
// That release is no line of the user's.
TEST_F(ChatWindows, AnEnterWhosePressTheBoxNeverSawSendsNothing) {
    MainInterface& main = shownMain();
    auto& v = Module1::vars();
    v.PreviousReply = "An earlier reply.";
    engine.replies = {"Answered."};
    QTest::keyRelease(main.Text2, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(v.UserTyped);
    EXPECT_FALSE(zv::chat::mainChatControls()->Timer25->enabled());
    EXPECT_TRUE(engine.delivered.empty());

    QTest::keyClick(main.Text2, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !engine.delivered.empty(); }));
    EXPECT_EQ(engine.delivered, std::vector<std::string>{"An earlier reply."});
}

TEST_F(ChatWindows, WithTheOptionsWindowOpenClosingTheMessageWithEnterAsksNoMore) {
    MainInterface& main = shownMain();
    pOptions().show();
    QTest::keyRelease(main.Text2, Qt::Key_Return);  // the press closed the message box before
    QCoreApplication::processEvents();
    EXPECT_TRUE(zvtest::presenter().shown.empty());
    QTest::keyClick(main.Text2, Qt::Key_B);
    EXPECT_EQ(zvtest::presenter().shown.size(), 1u);
    EXPECT_TRUE(zvtest::presenter().showed(zv::chat::kCloseOptionsMessage));
}

TEST_F(ChatWindows, TheChatLogOpensAtItsNewestEntry) {
    MainInterface& main = shownMain();
    engine.replies = {};
    for (int i = 1; i <= 30; ++i) engine.replies.push_back("Reply number " + std::to_string(i) + ".");
    for (int i = 1; i <= 30; ++i) {
        typeAndEnter(main.Text2, "line");
        ASSERT_TRUE(waitFor([&] { return boxText(main.Text1) == "Reply number " + std::to_string(i) + "."; }));
    }
    ASSERT_FALSE(chatLog().isVisible());
    mainMenus().runItem("Chat Log");
    QCoreApplication::processEvents();
    QScrollBar* bar = chatLog().Text1->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

}  // namespace
