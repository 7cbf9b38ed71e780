// The chat in the real windows on the offscreen platform: typing a line and pressing Enter in the
// main window and the detached chat window, the greeting, the rule and spelling editors, the chat
// log and the replace window; once through the real engine library.
#include <gtest/gtest.h>

#include <algorithm>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <functional>
#include <fstream>

#include "widget_mouse.h"
#include "../support/program_reset.h"
#include "../windows_fixture.h"
#include "chat/chat_log_window.h"
#include "chat/chat_window.h"
#include "shell/chat_wiring.h"
#include "chat/edit_reply_rule_window.h"
#include "chat/edit_spelling_correction_window.h"
#include "chat/replace_done_window.h"
#include "chat/replace_reply_window.h"
#include "chat/reply_rules_window.h"
#include "chat/spelling_corrections_window.h"
#include "chat_fakes.h"
#include "shell/main_window.h"
#include "shell/main_menu.h"
#include "options/options_window.h"
#include "personality/mind_tuning_window.h"
#include "personality/personality_analyzer_window.h"
#include "personality/personality_files.h"
#include "personality/personality_state.h"
#include "personality/related_words_window.h"
#include "platform/engine.h"
#include "platform/form.h"
#include "platform/qttext.h"
#include "speech/sound_channels.h"
#include "zv/files.h"
#include "zv/greetings.h"
#include "../support/wait_until.h"

namespace fs = std::filesystem;

namespace {

std::string boxText(const QPlainTextEdit* box) { return zv::fromQt(box->toPlainText()); }

class ChatWindows : public ::testing::Test {
protected:
    QTemporaryDir folder;
    chattest::ScriptedEngine engine;

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        zvtest::resetProgramForTests();
        zvtest::presenter().shown.clear();
        zvtest::presenter().answers.clear();
        auto& v = zv::programState();
        v.dataFolder = folder.path().toStdString() + "/";
        fs::create_directories(fs::path(v.dataFolder) / "Data");
        chattest::setChatDefaults(v, zv::chat::chatTurn().conversation());
        // Replies are shown without speaking here; speech has tests of its own.
        v.textOnly = true;
        zv::setEngine(&engine);
    }
    void TearDown() override {
        zv::destroyAllFormsForTests();
        zv::setEngine(nullptr);
        ChatLogWindow::saveFileChooser() = nullptr;
    }

    // The main window, shown, without its start-up greeting.
    MainWindow& shownMain() {
        MainWindow& main = mainWindow();
        main.greetingTimer->setEnabled(false);
        main.show();
        return main;
    }
    void typeAndEnter(QPlainTextEdit* box, const char* line) {
        QTest::keyClicks(box, line);
        QTest::keyClick(box, Qt::Key_Return);
    }
    std::string dataFile(const std::string& name) {
        std::string text;
        zv::readWholeFile((fs::path(zv::programState().dataFolder) / "Data" / name).string(), text);
        return text;
    }
};

TEST_F(ChatWindows, ALineTypedIntoTheMainWindowIsAnsweredShownAndLogged) {
    MainWindow& main = shownMain();
    engine.replies = {"Sunny all day."};
    typeAndEnter(main.inputBox, "how is the weather");
    ASSERT_TRUE(zvtest::waitUntil([&] { return boxText(main.repliesBox) == "Sunny all day."; }));
    EXPECT_EQ(engine.delivered, std::vector<std::string>{"how is the weather."});
    EXPECT_TRUE(main.inputBox->toPlainText().isEmpty());
    EXPECT_EQ(boxText(chatLogWindow().logBox), "Ann: how is the weather.\nZuva: Sunny all day.\n");
    EXPECT_FALSE(chatLogWindow().isVisible());
    EXPECT_TRUE(main.thinkingPicture->pixmap().isNull());
    ASSERT_NE(zv::chat::mainChatControls(), nullptr);
    EXPECT_FALSE(zv::chat::mainChatControls()->responseTimeTimer->enabled());
    EXPECT_EQ(mindTuningWindow().lastRelevanceLabel->text(), "12.34");
    EXPECT_EQ(zv::personalityTexts().memoryText, "Sunny all day.\r\n\r\n");
}

TEST_F(ChatWindows, ALineThroughTheRealEngineLibrary) {
    ASSERT_NO_FATAL_FAILURE(zvtest::useEngineWithBundledSettings());
    const std::vector<std::string> statements = {"What kind of music do you like best?", "Cats are lovely animals.",
                                                 "The sea is deep and blue."};
    std::string memory;
    for (const std::string& s : statements) memory += s + "\r\n\r\n";
    zv::engine().LoadMemory(memory.c_str());

    MainWindow& main = shownMain();
    typeAndEnter(main.inputBox, "I like music");
    ASSERT_TRUE(zvtest::waitUntil([&] { return !main.repliesBox->toPlainText().isEmpty(); }));
    const std::string reply = boxText(main.repliesBox);
    EXPECT_NE(std::find(statements.begin(), statements.end(), reply), statements.end()) << reply;
    EXPECT_EQ(boxText(chatLogWindow().logBox), "Ann: I like music.\nZuva: " + reply + "\n");
    EXPECT_EQ(zv::chat::chatTurn().conversation().lastRelevance.size(), 5u);
    zv::engine().LearningDisable();
}

// Through the engine itself, with a personality loaded: what she learnt from a line is in the
// program's copy of her memory after the turn, its accented capital kept, and her reply stands in it
// as often as in the engine's memory (it is not added again); the analyser shows the same.
TEST_F(ChatWindows, WhatSheLearntIsInTheProgramsCopyOfHerMemoryAndHerReplyIsNotAdded) {
    ASSERT_NO_FATAL_FAILURE(zvtest::useEngineWithBundledSettings());
    auto& v = zv::programState();
    v.personalityName = "Ada";
    fs::create_directories(fs::path(v.dataFolder) / "Personalities");
    std::ofstream(fs::path(v.dataFolder) / "Personalities" / "Ada.dt2", std::ios::binary) << "\r\n";
    zv::usePersonalityMemory("Cats are lovely animals.\r\n\r\nThe sea is deep and blue.\r\n\r\n"
                             "$MEMORY DISPATCH VERSION 3.07\r\n");
    ASSERT_TRUE(zv::personalityTexts().heldByEngine);

    MainWindow& main = shownMain();
    const std::string learnt = "\xC9mile plays the cello";
    for (const std::string& line : {learnt, std::string("The sea is very deep")}) {
        main.repliesBox->clear();
        main.inputBox->insertPlainText(zv::toQt(line));
        QTest::keyClick(main.inputBox, Qt::Key_Return);
        ASSERT_TRUE(zvtest::waitUntil([&] { return !main.repliesBox->toPlainText().isEmpty(); })) << line;
        const std::string reply = boxText(main.repliesBox);
        const std::string copy = zv::memoryCopy();
        const std::string engineMemory = zv::engineTextByLength(&zv::Engine::GetMemoryLength, &zv::Engine::GetMemoryString);
        const auto count = [](const std::string& text, const std::string& part) {
            std::size_t n = 0;
            for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
            return n;
        };
        EXPECT_NE(copy.find(learnt + "."), std::string::npos) << copy;
        EXPECT_EQ(count(copy, reply), count(engineMemory, reply)) << reply << "\n" << copy;
    }
    EXPECT_TRUE(personalityAnalyzerWindow().textBox->toPlainText().contains(zv::toQt(learnt + ".")));
    zv::engine().LearningDisable();
    zv::engine().LoadMemory("");
}

// A word taught with the mark a user ends a line with is the word itself, in the program's table
// and in the engine's: the next line about the taught word is answered with what the memory says
// of the word it was related to.
TEST_F(ChatWindows, AWordTaughtWithAnEndMarkIsUsedByTheNextLine) {
    ASSERT_NO_FATAL_FAILURE(zvtest::useEngineWithBundledSettings());
    const std::string boat = "A boat drifted across the lake.";
    const std::vector<std::string> statements = {"What kind of music do you like best?", "Cats are lovely animals.",
                                                 boat, "The sea is deep and blue."};
    std::string memory;
    for (const std::string& s : statements) memory += s + "\r\n\r\n";
    zv::engine().LoadMemory(memory.c_str());
    zv::engine().LoadDT2("");
    zv::personalityTexts().relatedWordsText.clear();

    MainWindow& main = shownMain();
    for (const char* taught : {"skiff = boat!", "COPSE = WOODS!"}) {
        main.repliesBox->clear();
        typeAndEnter(main.inputBox, taught);
        ASSERT_TRUE(zvtest::waitUntil([&] { return !main.repliesBox->toPlainText().isEmpty(); })) << taught;
        EXPECT_EQ(boxText(main.repliesBox), "I understand now.") << taught;
    }
    const std::string& related = zv::personalityTexts().relatedWordsText;
    EXPECT_NE(related.find("%skiff{|skiff|boat|\r\n"), std::string::npos) << related;
    EXPECT_NE(related.find("%boat{|boat|skiff|\r\n"), std::string::npos) << related;
    EXPECT_NE(related.find("%copse{|copse|woods|\r\n"), std::string::npos) << related;
    EXPECT_EQ(related.find('!'), std::string::npos) << related;

    main.repliesBox->clear();
    typeAndEnter(main.inputBox, "I rowed my skiff");
    ASSERT_TRUE(zvtest::waitUntil([&] { return !main.repliesBox->toPlainText().isEmpty(); }));
    EXPECT_EQ(boxText(main.repliesBox), boat);
    zv::engine().LearningDisable();
    zv::engine().LoadDT2("");
}

// Through the engine itself: a word that ends in an accented letter is taught, and the related-words
// editor, open meanwhile, shows the pair at once.
TEST_F(ChatWindows, AnAccentedWordIsTaughtAndTheOpenRelatedEditorShowsIt) {
    ASSERT_NO_FATAL_FAILURE(zvtest::useEngineWithBundledSettings());
    zv::engine().LoadMemory("What kind of music do you like best?\r\n\r\nCats are lovely animals.\r\n\r\n"
                            "A kettle whistled in the old kitchen.\r\n\r\nThe sea is deep and blue.\r\n\r\n");
    zv::engine().LoadDT2("");
    zv::personalityTexts().relatedWordsText.clear();
    RelatedWordsWindow& related = relatedWordsWindow();
    related.show();

    MainWindow& main = shownMain();
    // Typed as a keyboard with the letter gives it (the test's key clicks know ASCII only).
    main.inputBox->insertPlainText(QString::fromUtf8("caf\xC3\xA9=kettle"));
    QTest::keyClick(main.inputBox, Qt::Key_Return);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !main.repliesBox->toPlainText().isEmpty(); }));
    EXPECT_EQ(boxText(main.repliesBox), "I understand now.");
    EXPECT_NE(zv::personalityTexts().relatedWordsText.find("%caf\xE9{|caf\xE9|kettle|\r\n"), std::string::npos)
        << zv::personalityTexts().relatedWordsText;
    ASSERT_GE(related.wordsGrid->rowCount(), 2);
    EXPECT_EQ(related.wordsGrid->item(0, 0)->text(), QString::fromUtf8("caf\xC3\xA9"));

    // The engine learnt the pair too: a line about the one word finds the statement of the other.
    main.repliesBox->clear();
    main.inputBox->insertPlainText(QString::fromUtf8("I heard my caf\xC3\xA9"));
    QTest::keyClick(main.inputBox, Qt::Key_Return);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !main.repliesBox->toPlainText().isEmpty(); }));
    EXPECT_EQ(boxText(main.repliesBox), "A kettle whistled in the old kitchen.");
    zv::engine().LearningDisable();
    zv::engine().LoadDT2("");
}

// A window the user opened before her greeting (the program is slow to start) keeps the keyboard
// and stays in front: the greeting puts the keyboard into the chat's box only for when the main
// window is next active. With the main window active it takes the keyboard at once.
TEST_F(ChatWindows, TheGreetingLeavesTheKeyboardInAWindowTheUserOpenedBeforeIt) {
    auto& v = zv::programState();
    v.startupDone = false;
    MainWindow& main = shownMain();
    OptionsWindow& opened = optionsWindow();
    opened.show();
    opened.activateWindow();
    ASSERT_TRUE(zvtest::waitUntil([&] { return QApplication::activeWindow() == &opened; }));
    // The greeting timer's ticks, up to and past the greeting.
    for (int tick = 0; tick < 6; ++tick) {
        main.onGreetingTick();
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(v.startupDone);
    EXPECT_EQ(QApplication::activeWindow(), &opened);
    EXPECT_EQ(main.focusWidget(), main.inputBox);
    opened.close();
    main.activateWindow();
    ASSERT_TRUE(zvtest::waitUntil([&] { return QApplication::activeWindow() == &main; }));
    EXPECT_EQ(QApplication::focusWidget(), main.inputBox);
}

// The box takes keys all along (a line typed before the greeting waits for it).
TEST_F(ChatWindows, TheGreetingAsksTheNewUserForTheName) {
    auto& v = zv::programState();
    v.userName = "User";
    v.startupDone = false;
    MainWindow& main = mainWindow();
    main.show();
    EXPECT_FALSE(main.inputBox->isReadOnly());
    ASSERT_TRUE(zvtest::waitUntil([&] { return v.startupDone; }));
    EXPECT_EQ(boxText(main.repliesBox), zv::kFirstTalkQuestion);
    EXPECT_FALSE(main.greetingTimer->enabled());
    // The greeting sound was asked for on its channel (the data folder has no such file, so it is silent).
    EXPECT_EQ(zv::soundChannels().file(zv::kGreetingChannel), v.dataFolder + "Sounds/toodoo.wav");
    engine.replies = {"unused"};
    typeAndEnter(main.inputBox, "Mia");
    ASSERT_TRUE(zvtest::waitUntil([&] { return v.userName == "Mia"; }));
    EXPECT_EQ(zv::fromQt(optionsWindow().userNameBox->text()), "Mia");
    EXPECT_TRUE(boxText(main.repliesBox).starts_with("Hi Mia."));
}

TEST_F(ChatWindows, WithTheOptionsWindowOpenReturnOnlyAsksToCloseIt) {
    MainWindow& main = shownMain();
    optionsWindow().show();
    typeAndEnter(main.inputBox, "a");
    QCoreApplication::processEvents();
    EXPECT_TRUE(zvtest::presenter().showed(zv::chat::kCloseOptionsMessage));
    EXPECT_FALSE(zv::chat::mainChatControls()->sendTimer->enabled());
    EXPECT_TRUE(engine.delivered.empty());
    EXPECT_EQ(boxText(main.inputBox), "a");
}

TEST_F(ChatWindows, TheDetachedChatWindowAnswersToo) {
    MainWindow& main = shownMain();
    ChatWindow& chat = chatWindow();
    chat.show();
    engine.replies = {"From the chat window."};
    typeAndEnter(chat.inputBox, "news from afar");
    ASSERT_TRUE(zvtest::waitUntil([&] { return boxText(chat.repliesBox) == "From the chat window."; }))
        << boxText(chat.repliesBox) << "|" << boxText(chat.inputBox) << "|" << engine.delivered.size() << "|"
        << zvtest::presenter().shown.size();
    EXPECT_EQ(engine.delivered, std::vector<std::string>{"news from afar."});
    // Only the shown reply box gets the reply; closing the chat window brings it back.
    EXPECT_EQ(boxText(main.repliesBox), "");
    EXPECT_TRUE(chat.inputBox->toPlainText().isEmpty());
    chat.onCloseClicked();
    EXPECT_EQ(boxText(main.repliesBox), "From the chat window.");
}

TEST_F(ChatWindows, RulesAddedInTheReplyRulesWindowAnswerAndCanBeEditedAndDeleted) {
    MainWindow& main = shownMain();
    ReplyRulesWindow& rulesWindow = replyRulesWindow();
    rulesWindow.show();
    rulesWindow.onSaveClicked();
    EXPECT_TRUE(zvtest::presenter().showed(zv::chat::kNoPhraseMessage));
    rulesWindow.phraseBoxes[2]->setText("weather");
    rulesWindow.onSaveClicked();
    EXPECT_TRUE(zvtest::presenter().showed(zv::chat::kNoAnswerMessage));
    rulesWindow.answerBoxes[1]->setText("I love rain.");
    zvtest::clickOn(rulesWindow.saveButton);
    EXPECT_EQ(dataFile("ISayYouSay.dat"), "weather#I love rain.\r\n");
    ASSERT_EQ(rulesWindow.phraseList->count(), 1);
    EXPECT_EQ(rulesWindow.phraseList->item(0)->text(), "weather");
    EXPECT_EQ(rulesWindow.answerList->item(0)->text(), "I love rain.");
    EXPECT_TRUE(rulesWindow.phraseBoxes[2]->text().isEmpty());

    typeAndEnter(main.inputBox, "nice Weather today");
    ASSERT_TRUE(zvtest::waitUntil([&] { return boxText(main.repliesBox) == "I love rain."; }));
    EXPECT_TRUE(engine.delivered.empty());

    rulesWindow.answerList->setCurrentRow(0);
    EXPECT_EQ(rulesWindow.phraseList->currentRow(), 0);
    rulesWindow.onEditClicked();
    EditReplyRuleWindow& edit = editReplyRuleWindow();
    EXPECT_TRUE(edit.isVisible());
    EXPECT_EQ(edit.phraseBoxes[0]->text(), "weather");
    EXPECT_EQ(edit.answerBoxes[0]->text(), "I love rain.");
    edit.phraseBoxes[1]->setText("rain");
    edit.answerBoxes[1]->setText("Wet days are cosy.");
    edit.saveButton->click();
    EXPECT_FALSE(edit.isVisible());
    EXPECT_NE(dataFile("ISayYouSay.dat").find("weather#rain#I love rain.%Wet days are cosy."), std::string::npos);
    EXPECT_EQ(rulesWindow.phraseList->item(0)->text(), "weather - rain");

    rulesWindow.phraseList->setCurrentRow(0);
    rulesWindow.onDeleteClicked();
    EXPECT_EQ(dataFile("ISayYouSay.dat").find('#'), std::string::npos);
    EXPECT_EQ(rulesWindow.phraseList->count(), 0);
}

TEST_F(ChatWindows, AnEditSavedWithoutAnOpenRuleIsRefused) {
    std::ofstream(fs::path(zv::programState().dataFolder) / "Data" / "ISayYouSay.dat", std::ios::binary) << "a#A\r\n";
    replyRulesWindow();
    EditReplyRuleWindow& edit = editReplyRuleWindow();
    edit.show();
    edit.phraseBoxes[0]->setText("b");
    edit.answerBoxes[0]->setText("B");
    edit.saveButton->click();
    EXPECT_EQ(zvtest::presenter().shown.size(), 1u);
    EXPECT_EQ(dataFile("ISayYouSay.dat"), "a#A\r\n");
    EXPECT_TRUE(edit.isVisible());
}

// An edit whose rule was deleted in the list meanwhile is not told as saved: the user is asked,
// "No" keeps the window open with the edit, "Yes" adds it as a new rule. The same for a
// spelling correction.
TEST_F(ChatWindows, SavingAnEditWhoseRuleWasDeletedAsksToAddIt) {
    const fs::path rulesFile = fs::path(zv::programState().dataFolder) / "Data" / "ISayYouSay.dat";
    std::ofstream(rulesFile, std::ios::binary) << "rain#Wet.\r\nsun#Warm.\r\n";
    ReplyRulesWindow& rulesWindow = replyRulesWindow();
    rulesWindow.show();
    rulesWindow.phraseList->setCurrentRow(0);
    ASSERT_EQ(rulesWindow.phraseList->item(0)->text(), "rain");
    rulesWindow.onEditClicked();
    EditReplyRuleWindow& edit = editReplyRuleWindow();
    edit.answerBoxes[0]->setText("Wet and grey.");
    rulesWindow.phraseList->setCurrentRow(0);
    rulesWindow.onDeleteClicked();
    ASSERT_EQ(dataFile("ISayYouSay.dat"), "sun#Warm.\r\n");

    zvtest::presenter().answers = {zv::MessageResult::No};
    edit.saveButton->click();
    ASSERT_EQ(zvtest::presenter().shown.size(), 1u);
    EXPECT_EQ(zvtest::presenter().shown[0].text, zv::chat::kRuleGoneQuestion);
    EXPECT_EQ(zvtest::presenter().shown[0].buttons, zv::MessageButtons::YesNo);
    EXPECT_TRUE(edit.isVisible());
    EXPECT_EQ(edit.answerBoxes[0]->text(), "Wet and grey.");
    EXPECT_EQ(dataFile("ISayYouSay.dat"), "sun#Warm.\r\n");

    zvtest::presenter().answers = {zv::MessageResult::Yes};
    edit.saveButton->click();
    EXPECT_FALSE(edit.isVisible());
    EXPECT_EQ(dataFile("ISayYouSay.dat"), "sun#Warm.\r\nrain#Wet and grey.\r\n");
    ASSERT_EQ(rulesWindow.phraseList->count(), 2);
    EXPECT_EQ(rulesWindow.answerList->item(0)->text(), "Wet and grey.");

    zvtest::presenter().shown.clear();
    SpellingCorrectionsWindow& spell = spellingCorrectionsWindow();
    spell.show();
    spell.misspellingBox->setText("teh");
    spell.correctionBox->setText("the");
    spell.onSaveClicked();
    spell.misspellingList->setCurrentRow(0);
    spell.onEditClicked();
    EditSpellingCorrectionWindow& spellEdit = editSpellingCorrectionWindow();
    spellEdit.correctionBox->setText("thee");
    spell.misspellingList->setCurrentRow(0);
    spell.onDeleteClicked();
    ASSERT_EQ(spell.misspellingList->count(), 0);
    zvtest::presenter().answers = {zv::MessageResult::No};
    spellEdit.saveButton->click();
    EXPECT_TRUE(zvtest::presenter().showed(zv::chat::kSpellPairGoneQuestion));
    EXPECT_TRUE(spellEdit.isVisible());
    EXPECT_EQ(dataFile("Spellchecker.dat").find('#'), std::string::npos);
    zvtest::presenter().answers = {zv::MessageResult::Yes};
    spellEdit.saveButton->click();
    EXPECT_FALSE(spellEdit.isVisible());
    ASSERT_EQ(spell.misspellingList->count(), 1);
    EXPECT_EQ(spell.correctionList->item(0)->text(), "thee");
}

// The marks the rule and spelling files part their fields with are refused where they are typed,
// quoting the box and naming the mark; the boxes keep what was typed and the files stay as they were.
TEST_F(ChatWindows, TheFilesSeparatorsAreRefusedWhereTheyAreTyped) {
    const auto told = [](const std::string& quoted, const char* mark) {
        for (const auto& m : zvtest::presenter().shown)
            if (m.text.find("\"" + quoted + "\" holds \"" + mark + "\", which ") != std::string::npos) return true;
        return false;
    };
    ReplyRulesWindow& rulesWindow = replyRulesWindow();
    rulesWindow.show();
    const struct {
        const char* phrase;
        const char* answer;
        const char* quoted;
        const char* mark;
    } rules[] = {{"discount", "It is 50% off", "It is 50% off", "%"},
                 {"C# code", "Nice.", "C# code", "#"},
                 {"price", "It costs $5", "It costs $5", "$"}};
    for (const auto& [phrase, answer, quoted, mark] : rules) {
        zvtest::presenter().shown.clear();
        rulesWindow.phraseBoxes[0]->setText(phrase);
        rulesWindow.answerBoxes[0]->setText(answer);
        rulesWindow.onSaveClicked();
        EXPECT_TRUE(told(quoted, mark)) << phrase;
        EXPECT_EQ(rulesWindow.answerBoxes[0]->text(), answer);
        EXPECT_FALSE(fs::exists(fs::path(zv::programState().dataFolder) / "Data" / "ISayYouSay.dat")) << phrase;
    }
    rulesWindow.phraseBoxes[0]->setText("discount");
    rulesWindow.answerBoxes[0]->setText("It is 50 percent off");
    rulesWindow.onSaveClicked();
    rulesWindow.phraseList->setCurrentRow(0);
    rulesWindow.onEditClicked();
    EditReplyRuleWindow& edit = editReplyRuleWindow();
    edit.answerBoxes[0]->setText("It is 50% off");
    zvtest::presenter().shown.clear();
    edit.saveButton->click();
    EXPECT_TRUE(told("It is 50% off", "%"));
    EXPECT_TRUE(edit.isVisible());
    EXPECT_EQ(dataFile("ISayYouSay.dat"), "discount#It is 50 percent off\r\n");

    SpellingCorrectionsWindow& spell = spellingCorrectionsWindow();
    spell.show();
    spell.misspellingBox->setText("C#");
    spell.correctionBox->setText("C sharp");
    zvtest::presenter().shown.clear();
    spell.onSaveClicked();
    EXPECT_TRUE(told("C#", "#"));
    EXPECT_EQ(spell.misspellingBox->text(), "C#");
    EXPECT_FALSE(fs::exists(fs::path(zv::programState().dataFolder) / "Data" / "Spellchecker.dat"));
    // A correction may hold the mark: it reads back whole.
    spell.misspellingBox->setText("csharp");
    spell.correctionBox->setText("C#");
    spell.onSaveClicked();
    EXPECT_EQ(dataFile("Spellchecker.dat"), "\r\ncsharp#C#\r\n\r\n");
    ASSERT_EQ(spell.correctionList->count(), 1);
    EXPECT_EQ(spell.correctionList->item(0)->text(), "C#");
}

TEST_F(ChatWindows, TheSpellingWindowKeepsTheTableThatCorrectsTypedLines) {
    MainWindow& main = shownMain();
    SpellingCorrectionsWindow& spell = spellingCorrectionsWindow();
    spell.show();
    spell.misspellingBox->setText("teh");
    spell.onSaveClicked();
    EXPECT_TRUE(zvtest::presenter().showed(zv::chat::kSpellBoxesMessage));
    spell.correctionBox->setText("the");
    zvtest::clickOn(spell.saveButton);
    EXPECT_EQ(dataFile("Spellchecker.dat"), "\r\nteh#the\r\n\r\n");
    ASSERT_EQ(spell.misspellingList->count(), 1);
    EXPECT_EQ(spell.misspellingList->item(0)->text(), "teh");

    engine.replies = {"Yes."};
    typeAndEnter(main.inputBox, "teh end");
    ASSERT_TRUE(zvtest::waitUntil([&] { return !engine.delivered.empty(); }));
    EXPECT_EQ(engine.delivered[0], "the end.");

    spell.misspellingList->setCurrentRow(0);
    spell.onEditClicked();
    EditSpellingCorrectionWindow& edit = editSpellingCorrectionWindow();
    EXPECT_EQ(edit.misspellingBox->text(), "teh");
    edit.misspellingBox->clear();
    edit.saveButton->click();  // an empty misspelling would end the table: refused
    EXPECT_EQ(dataFile("Spellchecker.dat"), "\r\nteh#the\r\n\r\n");
    edit.misspellingBox->setText("hte");
    edit.saveButton->click();
    EXPECT_FALSE(edit.isVisible());
    EXPECT_EQ(spell.misspellingList->item(0)->text(), "hte");

    spell.correctionList->setCurrentRow(0);
    spell.onDeleteClicked();
    EXPECT_EQ(spell.misspellingList->count(), 0);
    EXPECT_EQ(dataFile("Spellchecker.dat").find('#'), std::string::npos);
}

// The two edit windows are pink behind their boxes; the boxes keep their own colour.
TEST_F(ChatWindows, TheEditWindowsArePinkButNotTheirBoxes) {
    const QColor pink(238, 196, 225);
    const std::vector<std::pair<QWidget*, QLineEdit*>> windows = {
        {&editReplyRuleWindow(), editReplyRuleWindow().phraseBoxes[0]},
        {&editSpellingCorrectionWindow(), editSpellingCorrectionWindow().misspellingBox},
    };
    for (const auto& [window, box] : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        window->show();
        QCoreApplication::processEvents();
        const QImage picture = window->grab().toImage();
        EXPECT_EQ(picture.pixelColor(4, picture.height() - 4), pink);
        EXPECT_NE(picture.pixelColor(box->geometry().center()), pink);
    }
}

// A row whose list text is empty counts as no selection: Edit opens nothing and Delete removes
// nothing, while a row beside it still works.
TEST_F(ChatWindows, ARowWithAnEmptyListTextCanBeNeitherEditedNorDeleted) {
    const fs::path data = fs::path(zv::programState().dataFolder) / "Data";
    const std::string rules = "a#\r\n#c\r\nb#B\r\n";
    std::ofstream(data / "ISayYouSay.dat", std::ios::binary) << rules;
    ReplyRulesWindow& rulesWindow = replyRulesWindow();
    rulesWindow.reloadRules();
    ASSERT_EQ(rulesWindow.phraseList->count(), 3);
    for (int row : {0, 1}) {  // the rule without a phrase text, then the one without answers
        SCOPED_TRACE(row);
        ASSERT_TRUE(rulesWindow.phraseList->item(row)->text().isEmpty() || rulesWindow.answerList->item(row)->text().isEmpty());
        rulesWindow.phraseList->setCurrentRow(row);
        rulesWindow.onEditClicked();
        EXPECT_EQ(zv::formIfLoaded<EditReplyRuleWindow>(), nullptr);
        EXPECT_TRUE(zv::chat::chatTurn().state().replyRules.editedRuleLine.empty());
        rulesWindow.onDeleteClicked();
        EXPECT_EQ(dataFile("ISayYouSay.dat"), rules);
    }
    rulesWindow.phraseList->setCurrentRow(2);
    rulesWindow.onDeleteClicked();
    EXPECT_EQ(dataFile("ISayYouSay.dat").find("b#B"), std::string::npos);

    const std::string pairs = "a#b\r\n#x\r\nc#\r\n";
    std::ofstream(data / "Spellchecker.dat", std::ios::binary) << pairs;
    SpellingCorrectionsWindow& spell = spellingCorrectionsWindow();
    spell.reloadCorrections();
    ASSERT_EQ(spell.misspellingList->count(), 3);
    for (int row : {1, 2}) {  // no misspelling, then no correction: neither opens for editing
        SCOPED_TRACE(row);
        spell.misspellingList->setCurrentRow(row);
        spell.onEditClicked();
        EXPECT_EQ(zv::formIfLoaded<EditSpellingCorrectionWindow>(), nullptr);
    }
    spell.misspellingList->setCurrentRow(1);
    spell.onDeleteClicked();
    EXPECT_EQ(dataFile("Spellchecker.dat"), pairs);
    spell.misspellingList->setCurrentRow(2);  // its misspelling is there, so it can go
    spell.onDeleteClicked();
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
             ReplyRulesWindow& w = replyRulesWindow();
             return PairedListsWindow{&w, {w.phraseList, w.answerList}, [&w] { w.onEditClicked(); },
                                      [&w] { w.onDeleteClicked(); }, [] { return zv::formIfLoaded<EditReplyRuleWindow>() != nullptr; }};
         }},
        {"Spellchecker.dat", "teh#the\r\nhte#the\r\n", "teh#the", "hte#the",
         [] {
             SpellingCorrectionsWindow& w = spellingCorrectionsWindow();
             return PairedListsWindow{&w, {w.misspellingList, w.correctionList}, [&w] { w.onEditClicked(); },
                                      [&w] { w.onDeleteClicked(); }, [] { return zv::formIfLoaded<EditSpellingCorrectionWindow>() != nullptr; }};
         }},
    };
    const fs::path data = fs::path(zv::programState().dataFolder) / "Data";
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
    MainWindow& main = shownMain();
    engine.replies = {"Hi there."};
    typeAndEnter(main.inputBox, "the sky is blue");
    ASSERT_TRUE(zvtest::waitUntil([&] { return !boxText(main.repliesBox).empty(); }));
    ChatLogWindow& log = chatLogWindow();
    log.show();
    log.close();
    EXPECT_FALSE(log.isVisible());
    EXPECT_EQ(zv::formIfLoaded<ChatLogWindow>(), &log);
    log.show();
    log.logBox->moveCursor(QTextCursor::End);
    log.logBox->insertPlainText("my note");

    const std::string path = (fs::path(folder.path().toStdString()) / "saved").string();
    // The dialog starts in the user's documents folder, where her own files are, not in the
    // program's folder (nor in the data folder).
    const std::string documents = (fs::path(folder.path().toStdString()) / "My Documents").string();
    zv::programState().usersDocumentsFolder = documents;
    std::vector<std::string> startedIn;
    ChatLogWindow::saveFileChooser() = [&](const std::string& start) {
        startedIn.push_back(start);
        return std::string();
    };
    log.onSaveClicked();
    EXPECT_FALSE(fs::exists(path));
    ChatLogWindow::saveFileChooser() = [&](const std::string& start) {
        startedIn.push_back(start);
        return path;
    };
    zvtest::clickOn(log.saveButton);
    EXPECT_EQ(startedIn, std::vector<std::string>(2, documents));
    std::string saved;
    ASSERT_TRUE(zv::readWholeFile(path, saved));
    EXPECT_EQ(saved, "Ann: the sky is blue.\r\nZuva: Hi there.\r\nmy note\r\n");
    // A folder that is not there is told in plain words, not by the error report.
    const std::string nowhere = (fs::path(folder.path().toStdString()) / "no folder" / "saved").string();
    ChatLogWindow::saveFileChooser() = [&](const std::string&) { return nowhere; };
    zvtest::presenter().shown.clear();
    log.onSaveClicked();
    ASSERT_EQ(zvtest::presenter().shown.size(), 1u);
    const std::string told = zvtest::presenter().shown.front().text;
    EXPECT_NE(told.find("does not exist. The chat log was not saved."), std::string::npos) << told;
    EXPECT_EQ(told.find("Location: QUELLISA."), std::string::npos) << told;
    EXPECT_FALSE(fs::exists(nowhere));
}

TEST_F(ChatWindows, TheReplaceWindowCorrectsARecentReply) {
    MainWindow& main = shownMain();
    engine.replies = {"One.", "Two.", "Three."};
    for (const char* line : {"first line", "second line", "third line"}) {
        typeAndEnter(main.inputBox, line);
        ASSERT_TRUE(zvtest::waitUntil([&] {
            return main.inputBox->toPlainText().isEmpty() && !zv::chat::chatTurn().conversation().answeringTypedLine;
        }));
    }
    zvtest::clickOn(main.replaceReplyPicture);
    ReplaceReplyWindow& replace = replaceReplyWindow();
    ASSERT_TRUE(replace.isVisible());
    EXPECT_EQ(replace.replyBoxes[0]->text(), "One.");
    EXPECT_EQ(replace.replyBoxes[1]->text(), "Two.");
    EXPECT_EQ(replace.replyBoxes[2]->text(), "Three.");
    replace.replyChecks[1]->setChecked(true);
    EXPECT_EQ(replace.replacementBox->text(), "Two.");
    replace.replyChecks[0]->setChecked(true);
    EXPECT_FALSE(replace.replyChecks[1]->isChecked());
    EXPECT_EQ(replace.replacementBox->text(), "One.");
    replace.replacementBox->setText("Uno.");
    engine.calls.clear();
    zvtest::clickOn(replace.applyButton);
    EXPECT_EQ(engine.names(), std::vector<std::string>{"ReplacePrevPrevPrevOutMessage"});
    EXPECT_TRUE(zv::personalityTexts().memoryText.starts_with("Uno.\r\n\r\nTwo."));
    EXPECT_FALSE(replace.isVisible());
    EXPECT_TRUE(replaceDoneWindow().isVisible());
    replaceDoneWindow().onClicked();
    EXPECT_FALSE(replaceDoneWindow().isVisible());
}

TEST_F(ChatWindows, TheTimeLimitReachesARunningSearchThroughTheEventPump) {
    MainWindow& main = shownMain();
    zv::programState().replyTimeLimitSeconds = 1;
    QElapsedTimer sinceReturn;
    qint64 forcedAfter = -1;
    bool forced = false;
    // A search that only ends when told to, draining the event queue as the engine does.
    engine.duringSearch = [&] {
        const int before = engine.count("ForceReturn");
        forced = zvtest::waitUntil([&] { return engine.count("ForceReturn") > before; }, 60000);
        forcedAfter = sinceReturn.elapsed();
    };
    engine.replies = {"Best so far."};
    // Counted from the Return that starts the limit's timer: on a busy machine the search itself may
    // start a good part of that second later.
    sinceReturn.start();
    typeAndEnter(main.inputBox, "think about it");
    ASSERT_TRUE(zvtest::waitUntil([&] { return boxText(main.repliesBox) == "Best so far."; }, 90000));
    EXPECT_TRUE(forced);
    EXPECT_GE(forcedAfter, 800);  // the limit's second, not at once (a busy machine only makes it later)
    EXPECT_FALSE(zv::chat::mainChatControls()->responseTimeTimer->enabled());
}

TEST_F(ChatWindows, IdleTalkSpeaksThroughTheTimers) {
    MainWindow& main = shownMain();
    auto& v = zv::programState();
    auto& talk = zv::chat::chatTurn().conversation();
    v.talkativeOn = true;
    v.secondsBetweenComments = "0";
    talk.currentReply = "I like tea";
    talk.replyRounds = 1;
    engine.replies = {"Tea is lovely."};
    main.idleTalkTimer->setEnabled(true);
    ASSERT_TRUE(zvtest::waitUntil([&] { return boxText(main.repliesBox) == "Tea is lovely."; }, 5000));
    EXPECT_EQ(engine.delivered, std::vector<std::string>{"switched(I like tea)"});
    EXPECT_TRUE(engine.called("LearningDisable"));
    EXPECT_FALSE(zv::chat::mainChatControls()->idleSendTimer->enabled());
    main.idleTalkTimer->setEnabled(false);
}

TEST_F(ChatWindows, ThePausePictureShowsWhileIdleTalkIsHeld) {
    MainWindow& main = shownMain();
    zv::programState().talkativeOn = true;
    main.idleTalkTimer->setEnabled(true);
    zvtest::clickOn(main.idleTalkPausePicture);
    EXPECT_FALSE(main.idleTalkPausePicture->pixmap().isNull());
    EXPECT_FALSE(main.idleTalkTimer->enabled());
    zvtest::clickOn(main.idleTalkPausePicture);
    EXPECT_TRUE(main.idleTalkPausePicture->pixmap().isNull());
    EXPECT_TRUE(main.idleTalkTimer->enabled());
}

// Without a skin the chat panel's buttons are plain captions: each must be where a click reaches
// it, clear of the text boxes and of each other.
TEST_F(ChatWindows, TheMainPanelsReplaceAndPauseButtonsCanBeSeenAndClicked) {
    MainWindow& main = shownMain();
    QCoreApplication::processEvents();
    const std::vector<std::pair<const char*, zv::PictureArea*>> buttons = {{"R", main.replaceReplyPicture}, {"pause", main.idleTalkPausePicture}};
    for (const auto& [name, button] : buttons) {
        SCOPED_TRACE(name);
        const QRect place = button->geometry();
        EXPECT_FALSE(button->text().isEmpty());
        EXPECT_TRUE(main.chatPanel->rect().contains(place));
        EXPECT_FALSE(place.intersects(main.repliesBox->geometry()));
        EXPECT_FALSE(place.intersects(main.inputBox->geometry()));
        EXPECT_FALSE(place.intersects(main.thinkingPicture->geometry()));
        EXPECT_EQ(main.chatPanel->childAt(place.center()), button);
    }
    EXPECT_FALSE(main.replaceReplyPicture->geometry().intersects(main.idleTalkPausePicture->geometry()));

    zvtest::clickOn(main.chatPanel->childAt(main.idleTalkPausePicture->geometry().center()));
    EXPECT_TRUE(zv::chat::chatTurn().conversation().idleTalkPaused);
    zvtest::clickOn(main.chatPanel->childAt(main.idleTalkPausePicture->geometry().center()));
    EXPECT_FALSE(zv::chat::chatTurn().conversation().idleTalkPaused);
    EXPECT_FALSE(main.idleTalkPausePicture->text().isEmpty());  // resumed, the button shows its caption again

    zvtest::clickOn(main.chatPanel->childAt(main.replaceReplyPicture->geometry().center()));
    EXPECT_TRUE(replaceReplyWindow().isVisible());
}

// A message box closed with Enter takes the key's press; its release then reaches the input box.
// That release is no line of the user's.
TEST_F(ChatWindows, AnEnterWhosePressTheBoxNeverSawSendsNothing) {
    MainWindow& main = shownMain();
    auto& talk = zv::chat::chatTurn().conversation();
    talk.previousReply = "An earlier reply.";
    engine.replies = {"Answered."};
    QTest::keyRelease(main.inputBox, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(talk.answeringTypedLine);
    EXPECT_FALSE(zv::chat::mainChatControls()->sendTimer->enabled());
    EXPECT_TRUE(engine.delivered.empty());

    QTest::keyClick(main.inputBox, Qt::Key_Return);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !engine.delivered.empty(); }));
    EXPECT_EQ(engine.delivered, std::vector<std::string>{"An earlier reply."});
}

TEST_F(ChatWindows, WithTheOptionsWindowOpenOnlyAReturnPressedInTheBoxAsks) {
    MainWindow& main = shownMain();
    optionsWindow().show();
    QTest::keyRelease(main.inputBox, Qt::Key_Return);  // the press closed a message box before
    QCoreApplication::processEvents();
    EXPECT_TRUE(zvtest::presenter().shown.empty());
    QTest::keyClick(main.inputBox, Qt::Key_B);  // types on, asks nothing
    EXPECT_TRUE(zvtest::presenter().shown.empty());
    QTest::keyClick(main.inputBox, Qt::Key_Return);
    EXPECT_EQ(zvtest::presenter().shown.size(), 1u);
    EXPECT_TRUE(zvtest::presenter().showed(zv::chat::kCloseOptionsMessage));
    EXPECT_EQ(boxText(main.inputBox), "b");
}

TEST_F(ChatWindows, TheChatLogOpensAtItsNewestEntry) {
    MainWindow& main = shownMain();
    engine.replies = {};
    for (int i = 1; i <= 30; ++i) engine.replies.push_back("Reply number " + std::to_string(i) + ".");
    for (int i = 1; i <= 30; ++i) {
        typeAndEnter(main.inputBox, "line");
        ASSERT_TRUE(zvtest::waitUntil([&] { return boxText(main.repliesBox) == "Reply number " + std::to_string(i) + "."; }));
    }
    ASSERT_FALSE(chatLogWindow().isVisible());
    mainMenu().runItem("Chat Log");
    QCoreApplication::processEvents();
    QScrollBar* bar = chatLogWindow().logBox->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

}  // namespace

TEST_F(ChatWindows, TheToolWindowsOpenInTheMiddleOfTheScreenAndLongRepliesShowTheirStart) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QPoint middle = screen->availableGeometry().center();
    const std::vector<zv::Form*> windows = {&chatLogWindow(), &replaceReplyWindow(), &replaceDoneWindow(),
                                            &replyRulesWindow(), &spellingCorrectionsWindow()};
    // Each opens in the middle, or, where one opened before has its title bar there, stepped down and
    // right from the middle until it stands off every title bar.
    std::vector<QRect> open;
    for (zv::Form* window : windows) {
        window->show();
        QCoreApplication::processEvents();
        const QRect frame = window->frameGeometry();
        const QPoint off = frame.center() - middle;
        const int steps = (off.x() + 16) / 32;
        EXPECT_LE((off - QPoint(steps, steps) * 32).manhattanLength(), 2) << window->reportName();
        const auto onTitleOf = [&frame](const QRect& other) {
            return std::abs(other.top() - frame.top()) < 32 && other.left() <= frame.right() && frame.left() <= other.right();
        };
        EXPECT_TRUE(std::none_of(open.begin(), open.end(), onTitleOf)) << window->reportName() << " on a title bar";
        if (steps > 0) {
            const QRect oneStepLess = frame.translated(-32, -32);
            EXPECT_TRUE(std::any_of(open.begin(), open.end(), [&](const QRect& other) {
                return std::abs(other.top() - oneStepLess.top()) < 32 && other.left() <= oneStepLess.right() &&
                       oneStepLess.left() <= other.right();
            })) << window->reportName() << " stepped further than a title bar asks";
        }
        open.push_back(frame);
    }

    auto& lines = zv::chat::chatTurn().state().replaceLines;
    lines[0] = std::string(300, 'x') + " the end";
    replaceReplyWindow().refresh();
    EXPECT_EQ(replaceReplyWindow().replyBoxes[0]->cursorPosition(), 0);
}

// The chat has a window of its own at the start, and keeps it when the talking head closes, only
// on a screen more than 1000 pixels high.
TEST(ChatWindowPlace, TheChatStandsApartOnlyOnAScreenMoreThan1000PixelsHigh) {
    const std::pair<int, bool> cases[] = {{0, false}, {768, false}, {999, false}, {1000, false}, {1001, true}, {1440, true}};
    for (const auto& [height, apart] : cases) EXPECT_EQ(chatStandsApartOnScreen(height), apart) << height;
}

// Each editor's Edit opens its edit window in the middle of the screen, over the editor, wherever
// the main window stands (not beside the main window, which put it against the screen's edge).
TEST_F(ChatWindows, TheEditWindowsOpenInTheMiddleOfTheScreen) {
    std::ofstream(fs::path(zv::programState().dataFolder) / "Data" / "ISayYouSay.dat", std::ios::binary) << "rain#Wet.\r\n";
    std::ofstream(fs::path(zv::programState().dataFolder) / "Data" / "Spellchecker.dat", std::ios::binary) << "\r\nteh#the\r\n";
    MainWindow& main = shownMain();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    main.move(screen.topLeft());
    ReplyRulesWindow& rules = replyRulesWindow();
    SpellingCorrectionsWindow& spelling = spellingCorrectionsWindow();
    struct Case {
        const char* what;
        zv::Form& editor;
        std::function<void()> edit;
        std::function<zv::Form*()> editWindow;
    };
    const Case cases[] = {
        {"I Say You Say", rules, [&] { rules.phraseList->setCurrentRow(0); rules.onEditClicked(); },
         [] { return zv::formIfLoaded<EditReplyRuleWindow>(); }},
        {"SpellChecker", spelling, [&] { spelling.misspellingList->setCurrentRow(0); spelling.onEditClicked(); },
         [] { return zv::formIfLoaded<EditSpellingCorrectionWindow>(); }},
    };
    for (const Case& c : cases) {
        c.editor.show();
        c.edit();
        zv::Form* edit = c.editWindow();
        ASSERT_TRUE(edit && edit->isVisible()) << c.what;
        QCoreApplication::processEvents();
        const QRect frame = edit->frameGeometry();
        EXPECT_LE((frame.center() - screen.center()).manhattanLength(), 2)
            << c.what << ": " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        edit->close();
        c.editor.close();
    }
}
