// Every box of every window the program makes, found from Qt's widget tree of each window (so a
// box added later is walked too), typed into as a user types: a number erased, "-100", "1e5",
// "12abc", a huge number, a pasted line break and each mark the program's files part their
// records and fields with. No key ever turns a box into a text the user did not type unless the
// user is told why, quoting what was typed; and the settings file, where the boxes kept at every
// change end up, keeps one line a setting whatever was pasted, never a pasted line break made
// blanks (a name or an idea once came back so after a restart).
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <functional>
#include <set>

#include "3d/dressing/color_picker_window.h"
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
#include "windows_fixture.h"

namespace {

using zvtest::presenter;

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

// The boxes a user can type into, in the window as it shows now.
std::vector<QWidget*> typableBoxes(QWidget& window) {
    std::vector<QWidget*> boxes;
    for (QLineEdit* box : window.findChildren<QLineEdit*>()) {
        // A choice list's box completes what is typed to one of its entries: what is applied is the
        // entry chosen, never the text.
        if (qobject_cast<QComboBox*>(box->parentWidget())) continue;
        if (box->isVisibleTo(&window) && box->isEnabled() && !box->isReadOnly()) boxes.push_back(box);
    }
    for (QPlainTextEdit* box : window.findChildren<QPlainTextEdit*>())
        if (box->isVisibleTo(&window) && box->isEnabled() && !box->isReadOnly()) boxes.push_back(box);
    for (QTextEdit* box : window.findChildren<QTextEdit*>())
        if (box->isVisibleTo(&window) && box->isEnabled() && !box->isReadOnly()) boxes.push_back(box);
    return boxes;
}

QString boxText(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) return plain->toPlainText();
    return qobject_cast<QTextEdit*>(box)->toPlainText();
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

    // Every window the menus open, and the windows those open in turn.
    std::vector<std::function<QWidget&()>> windows;
    for (int i = 0; i < kMenuWindowCount; ++i)
        windows.push_back([i]() -> QWidget& { return menuWindow(static_cast<MenuWindow>(i)); });
    for (const std::function<QWidget&()>& more : std::initializer_list<std::function<QWidget&()>>{
             [] () -> QWidget& { return mainWindow(); },
             [] () -> QWidget& { return saveMindProfileWindow(); },
             [] () -> QWidget& { return wordWeightsWindow(); },
             [] () -> QWidget& { return personalityAnalyzerWindow(); },
             [] () -> QWidget& { return relatedWordsWindow(); },
             [] () -> QWidget& { return defaultRepliesWindow(); },
             [] () -> QWidget& { return relationTypeWindow(); },
             [] () -> QWidget& { return trivialWordsWindow(); },
             [] () -> QWidget& { return editReplyRuleWindow(); },
             [] () -> QWidget& { return editSpellingCorrectionWindow(); },
             [] () -> QWidget& { return replaceReplyWindow(); },
             [] () -> QWidget& { return saveAwarenessProfileWindow(); },
             [] () -> QWidget& { return sequencerWindow(); },
             [] () -> QWidget& { return savePlaylistWindow(); },
             [] () -> QWidget& { return wordPictureEditor(); },
             [] () -> QWidget& { return quickPeekWindow(); },
             [] () -> QWidget& { return scenePropertiesWindow(); },
             [] () -> QWidget& { return introWindow(); },
             [] () -> QWidget& { return colorPickerWindow(); },
             [] () -> QWidget& { return faceEditorWindow(); },
         })
        windows.push_back(more);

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

}  // namespace
