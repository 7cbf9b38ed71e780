// Every box of every window the program makes, found from Qt's widget tree of each window (so a
// box added later is walked too), typed into as a user types: a number erased, "-100", "1e5",
// "12abc", a huge number, a pasted line break and each mark the program's files part their
// records and fields with. No key ever turns a box into a text the user did not type unless the
// user is told why, quoting what was typed; and the settings file, where the boxes kept at every
// change end up, keeps one line a setting whatever was pasted, never a pasted line break made
// blanks (a name or an idea once came back so after a restart).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <functional>
#include <set>

#include "3d/dressing/color_picker_window.h"
#include "3d/fullscreen/fullscreen_window.h"
#include "3d/head/face_editor_window.h"
#include "3d/shared/three_d_state.h"
#include "awareness/awareness_window.h"
#include "awareness/save_awareness_profile_window.h"
#include "balls/magic_ball_window.h"
#include "chat/chat_log_window.h"
#include "chat/chat_window.h"
#include "chat/edit_reply_rule_window.h"
#include "chat/edit_spelling_correction_window.h"
#include "chat/replace_reply_window.h"
#include "chat/reply_rules_window.h"
#include "chat/spelling_corrections_window.h"
#include "controls/storable_text.h"
#include "options/options_window.h"
#include "personality/add_on_data_window.h"
#include "personality/default_replies_window.h"
#include "personality/mind_tuning_window.h"
#include "personality/new_personality_window.h"
#include "personality/personality_analyzer_window.h"
#include "personality/personality_chooser.h"
#include "personality/related_words_window.h"
#include "personality/relation_type_window.h"
#include "personality/save_mind_profile_window.h"
#include "personality/trivial_words_window.h"
#include "personality/word_weights_window.h"
#include "platform/qttext.h"
#include "shell/settings_store.h"
#include "scenes/scene_properties_window.h"
#include "scenes/scenes_panel.h"
#include "sequencer/save_playlist_window.h"
#include "sequencer/sequencer_window.h"
#include "shell/intro_window.h"
#include "shell/main_menu.h"
#include "shell/main_window.h"
#include "shell/menu_windows.h"
#include "web/news_window.h"
#include "web/quick_peek_window.h"
#include "web/read_text_window.h"
#include "web/word_picture_editor.h"
#include "support/crlf_lines.h"
#include "boxes/every_window.h"
#include "windows_fixture.h"

namespace {

using zvtest::presenter;
using zvtest::boxes::boxText;
using zvtest::boxes::everyWindow;
using zvtest::boxes::typableBoxes;

class EveryBox : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        threeDState() = ThreeDState{};
    }
    void TearDown() override {
        threeDState() = ThreeDState{};
        WindowsTest::TearDown();
    }
};

// What the user types: key by key, or pasted whole (a line break comes only by a paste).
struct OddInput {
    const char* name;
    QString typed;
    bool pasted = false;
};

std::vector<OddInput> oddInputs() {
    std::vector<OddInput> inputs = {
        {"erased", "7\b"},       {"-100", "-100"}, {"1e5", "1e5"},
        {"12abc", "12abc"},       {"huge", "99999999999999999999"},
        {"line break", "zq\r\nzq7", true}, {"lone line feed", "zq\nzq7", true},
    };
    for (const char* mark : {"#", "%", "$", "|", "{", "}", ",", ":", "=", ";", "\""})
        inputs.push_back({mark, QString("a") + mark + "b"});
    return inputs;
}

// The box emptied as a user empties it, then the input typed or pasted; after each step the box
// shows what was typed so far, or the user was told why not, quoting it. Empty when that holds.
std::string faultOf(QWidget* box, const OddInput& input) {
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
    } else {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
    }
    presenter().shown.clear();
    QString expected;
    const auto check = [&]() -> std::string {
        QApplication::processEvents();
        const QString shown = boxText(box);
        // A multi-line box shows a CR LF as one line break.
        QString wanted = expected;
        if (!qobject_cast<QLineEdit*>(box)) wanted.replace("\r\n", "\n");
        if (shown == wanted) return {};
        const std::string quoted = zv::quotedAsTyped(expected);
        for (const auto& message : presenter().shown)
            if (message.text.find(quoted) != std::string::npos) return {};
        return "typed " + zv::fromQt(expected) + ", the box shows \"" + zv::fromQt(shown) + "\"" +
               (presenter().shown.empty() ? " and nothing was said" : ", and was told: " + presenter().shown.back().text);
    };
    if (input.pasted) {
        expected = input.typed;
        if (auto* line = qobject_cast<QLineEdit*>(box)) line->insert(input.typed);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->insertPlainText(input.typed);
        else qobject_cast<QTextEdit*>(box)->insertPlainText(input.typed);
        return check();
    }
    for (const QChar c : input.typed) {
        if (c == u'\b') {
            QTest::keyClick(box, Qt::Key_Backspace);
            expected.chop(1);
        } else {
            QTest::keyClicks(box, QString(c));
            expected += c;
        }
        if (std::string fault = check(); !fault.empty()) return fault;
    }
    return {};
}

// The keys of the settings file, in order: a value that broke its line would add one.
std::vector<std::string> settingsKeys(const std::string& text) {
    std::vector<std::string> keys;
    for (const std::string& line : zvtest::crlfLines(text)) keys.push_back(line.substr(0, line.find('=')));
    return keys;
}

TEST_F(EveryBox, NoKeyTurnsABoxIntoWhatWasNotTypedAndNoPasteBreaksASettingsLine) {
    write("Data/Settings.dat", "");
    zv::saveSettings();
    const std::vector<std::string> keysBefore = settingsKeys(read("Data/Settings.dat"));
    ASSERT_FALSE(keysBefore.empty());

    const std::vector<std::function<QWidget&()>> windows = everyWindow();
    std::set<QWidget*> walked;
    std::size_t boxes = 0;
    std::vector<std::string> faults;
    const std::vector<OddInput> inputs = oddInputs();
    const auto walk = [&](QWidget& window) {
        for (QWidget* box : typableBoxes(window)) {
            if (!walked.insert(box).second) continue;
            ++boxes;
            for (const OddInput& input : inputs) {
                std::string fault = faultOf(box, input);
                // A box kept at every change is in the program's values now: a paste it kept must
                // not have broken a line of the settings file.
                if (fault.empty() && input.pasted) {
                    zv::saveSettings();
                    const std::string saved = read("Data/Settings.dat");
                    if (settingsKeys(saved) != keysBefore) fault = "the settings file no longer keeps one line a setting";
                    // The settings writer turns a line break into blanks: kept so, the text would
                    // come back as what nobody typed.
                    else if (saved.find("zq zq7") != std::string::npos || saved.find("zq  zq7") != std::string::npos)
                        fault = "the settings file keeps the pasted text with its line break made blanks";
                }
                if (!fault.empty())
                    faults.push_back(zv::fromQt(window.objectName()) + " box " + zv::fromQt(box->metaObject()->className()) +
                                     " at " + std::to_string(box->mapTo(&window, QPoint(0, 0)).x()) + "," +
                                     std::to_string(box->mapTo(&window, QPoint(0, 0)).y()) + " (" + input.name + "): " + fault);
            }
        }
    };
    for (const auto& open : windows) {
        QWidget& window = open();
        window.show();
        QApplication::processEvents();
        walk(window);
        // Boxes on the other pages of a tabbed window are walked with their page in front.
        for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
            for (int page = 0; page < tabs->count(); ++page) {
                tabs->setCurrentIndex(page);
                QApplication::processEvents();
                walk(window);
            }
        }
    }
    EXPECT_GT(boxes, 60u);
    EXPECT_EQ(faults, std::vector<std::string>{});

    zv::destroyAllFormsForTests();
    zv::saveSettings();
    EXPECT_EQ(settingsKeys(read("Data/Settings.dat")), keysBefore);
}

// A window's close may refuse what one of its boxes holds (a number it does not take, a Turns cell
// that is no count), or tell what it ended (a mode that runs only while the window is open). The
// user may be typing in the chat by then: what the close says stands in front of the chat without
// taking the keyboard, a notice nobody waits for, so no key she types presses its OK or is lost.
// She may close the window while the chat keeps the keyboard, or click its close button, which
// gives the window the keyboard until it goes: what the close says then gives the keyboard back to
// the chat. Every box of every window is left holding each input a close may refuse, and each check
// box is ticked, and the window is closed both ways; each message the close raises and where the
// keyboard is once the window has gone are judged.
TEST_F(EveryBox, WhatAWindowsCloseSaysLeavesTheKeyboardInTheChat) {
    write("Data/Settings.dat", "");
    MainWindow& main = mainWindow();
    main.greetingTimer->setEnabled(false);
    main.show();
    std::vector<OddInput> inputs;
    for (const OddInput& input : oddInputs())
        for (const char* refused : {"erased", "-100", "12abc", "line break"})
            if (std::string(input.name) == refused) inputs.push_back(input);
    // The window the user types her lines in and its box: the detached chat while it shows (a window
    // of the menu's detaches it), else the main window.
    const auto chatNow = [&main]() -> std::pair<QWidget*, QPlainTextEdit*> {
        if (auto* chat = zv::formIfLoaded<ChatWindow>(); chat && chat->isVisible()) return {chat, chat->inputBox};
        return {&main, main.inputBox};
    };
    std::size_t closes = 0, told = 0;
    std::vector<std::string> faults;
    // Opens the window on `page`, lets `prepare` leave something in it (false: nothing left to
    // prepare), then closes it with the user typing in the chat, each way, and judges what the close
    // says and where the keyboard is once the window has gone.
    const auto closeAfter = [&](const std::function<QWidget&()>& open, int page,
                                const std::function<bool(QWidget&, std::string&)>& prepare) {
        for (const bool byItsCloseButton : {false, true}) {
            QWidget& window = open();
            window.show();
            for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) tabs->setCurrentIndex(std::min(page, tabs->count() - 1));
            QApplication::processEvents();
            window.activateWindow();
            std::string where = zv::fromQt(window.objectName()) + " page " + std::to_string(page) + ", ";
            if (!prepare(window, where)) return false;
            where += byItsCloseButton ? ", closed by its close button" : ", closed with the keyboard in the chat";
            // The user is typing in the chat as the window goes.
            const auto [chat, box] = chatNow();
            chat->activateWindow();
            box->setFocus();
            QApplication::processEvents();
            // A click on its close button gives it the keyboard.
            if (byItsCloseButton) {
                window.activateWindow();
                QApplication::processEvents();
            }
            presenter().shown.clear();
            const QWidget* closed = &window;
            window.close();
            ++closes;
            for (const zv::MessageRequest& message : presenter().shown) {
                ++told;
                if (message.buttons != zv::MessageButtons::Ok) faults.push_back(where + ": the close asks \"" + message.text + "\"");
                else if (message.waits) faults.push_back(where + ": \"" + message.text + "\" takes the keyboard");
                else if (!message.over || message.over == closed)
                    faults.push_back(where + ": \"" + message.text + "\" stands in front of no window that stays");
                else if (message.over != chat)
                    faults.push_back(where + ": \"" + message.text + "\" stands in front of " + zv::fromQt(message.over->objectName()) +
                                     ", not the chat the user types in");
            }
            QApplication::processEvents();
            // A close that says nothing leaves the keyboard to the window manager, which hands it on
            // as the window goes (none runs here).
            if (!presenter().shown.empty() && chat != closed && QApplication::focusWidget() != box)
                faults.push_back(where + ": the keyboard is not back in the chat but in " +
                                 (QApplication::focusWidget() ? zv::fromQt(QApplication::focusWidget()->window()->objectName()) : "no window"));
        }
        return true;
    };
    for (const std::function<QWidget&()>& open : everyWindow()) {
        QWidget& first = open();
        // Closing these ends the program; the full screen's first words are its OK, which goes on
        // into the full screen, and the keyboard with it.
        if (&first == &main || qobject_cast<IntroWindow*>(&first) || qobject_cast<FullscreenInfoWindow*>(&first)) continue;
        int pages = 1;
        for (QTabWidget* tabs : first.findChildren<QTabWidget*>()) pages = std::max(pages, tabs->count());
        for (int page = 0; page < pages; ++page) {
            for (std::size_t index = 0;; ++index) {
                bool more = true;
                for (const OddInput& input : inputs) {
                    more = closeAfter(open, page, [&](QWidget& window, std::string& where) {
                        const std::vector<QWidget*> boxes = typableBoxes(window);
                        if (index >= boxes.size()) return false;
                        where += "box " + std::to_string(index) + " (" + input.name + ")";
                        faultOf(boxes[index], input);
                        return true;
                    });
                    if (!more) break;
                }
                if (!more) break;
            }
            for (std::size_t index = 0;; ++index) {
                const bool more = closeAfter(open, page, [&](QWidget& window, std::string& where) {
                    std::vector<QCheckBox*> checks;
                    for (QCheckBox* check : window.findChildren<QCheckBox*>())
                        if (check->isVisibleTo(&window) && check->isEnabled()) checks.push_back(check);
                    if (index >= checks.size()) return false;
                    where += "check box \"" + zv::fromQt(checks[index]->text()) + "\" ticked";
                    checks[index]->click();
                    return true;
                });
                if (!more) break;
            }
        }
    }
    EXPECT_GT(closes, 200u);
    EXPECT_GT(told, 0u);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
