// Without skin pictures the tool windows show their painted labels as plain captions: every one
// must be readable where it stands, neither cut off by its own box nor covered by a neighbour.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <functional>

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
#include "shell/main_window.h"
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
#include "scenes/scenes_panel.h"
#include "sequencer/save_playlist_window.h"
#include "sequencer/sequencer_window.h"
#include "web/news_window.h"
#include "web/paintings.h"
#include "web/picture_window.h"
#include "web/read_text_window.h"
#include "web/word_picture_editor.h"
#include "platform/messagebox.h"
#include "windows_fixture.h"

namespace {

// Opens the program's windows through their accessor functions and checks what their labels, title
// bars and help messages say and whether it can be read. cutCaptions measures the labels of one
// shown window, and a table of accessors drives it over the tool windows; a smaller table does the
// same for titles. Message boxes are not looked at on screen: the tests read them from the list
// that zvtest::presenter() gathers. Geometry is measured after show() and a round of event
// processing.
class Captions : public zvtest::WindowsTest {};

// The captions of a shown window whose text needs more room than the caption has.
std::vector<std::string> cutCaptions(QWidget& window) {
    window.show();
    // Lets pending show and layout events run first, as widths and heights read before them could
    // still change.
    QApplication::processEvents();
    std::vector<std::string> cut;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        // isVisibleTo asks whether the label would show whenever the window does, so labels hidden
        // on their own or inside a hidden container are skipped. A label without text has nothing
        // to cut.
        if (!label->isVisibleTo(&window) || label->text().isEmpty()) continue;
        // A wrapping label can trade width for height, so it is asked how tall its text gets at
        // the present width. A label without wrapping is checked for width alone: a hint of 120
        // pixels in a box of 100 counts as cut.
        const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                            : label->sizeHint().width() <= label->width();
        if (!fits) cut.push_back(label->text().toStdString());
    }
    // Returning the texts rather than a flag makes a failed comparison print the captions that do
    // not fit.
    return cut;
}

TEST_F(Captions, EveryCaptionOfTheToolWindowsFitsItsPlace) {
    // The table holds functions, not references, so an accessor runs when the loop reaches its row
    // and not while the table is built. The return type must be spelled out: a lambda without it
    // would return the window by value, and a QWidget cannot be copied.
    const std::vector<std::pair<const char*, std::function<QWidget&()>>> windows = {
        {"OptionsWindow", []() -> QWidget& { return optionsWindow(); }},
        {"MindTuningWindow", []() -> QWidget& { return mindTuningWindow(); }},
        {"SaveMindProfileWindow", []() -> QWidget& { return saveMindProfileWindow(); }},
        {"AddOnDataWindow", []() -> QWidget& { return addOnDataWindow(); }},
        {"WordWeightsWindow", []() -> QWidget& { return wordWeightsWindow(); }},
        {"PersonalityAnalyzerWindow", []() -> QWidget& { return personalityAnalyzerWindow(); }},
        {"PersonalityChooser", []() -> QWidget& { return personalityChooser(); }},
        {"NewPersonalityWindow", []() -> QWidget& { return newPersonalityWindow(); }},
        {"RelatedWordsWindow", []() -> QWidget& { return relatedWordsWindow(); }},
        {"DefaultRepliesWindow", []() -> QWidget& { return defaultRepliesWindow(); }},
        {"RelationTypeWindow", []() -> QWidget& { return relationTypeWindow(); }},
        {"TrivialWordsWindow", []() -> QWidget& { return trivialWordsWindow(); }},
        {"ReplyRulesWindow", []() -> QWidget& { return replyRulesWindow(); }},
        {"EditReplyRuleWindow", []() -> QWidget& { return editReplyRuleWindow(); }},
        {"SpellingCorrectionsWindow", []() -> QWidget& { return spellingCorrectionsWindow(); }},
        {"EditSpellingCorrectionWindow", []() -> QWidget& { return editSpellingCorrectionWindow(); }},
        {"ChatLogWindow", []() -> QWidget& { return chatLogWindow(); }},
        {"ReplaceReplyWindow", []() -> QWidget& { return replaceReplyWindow(); }},
        {"MagicBallWindow", []() -> QWidget& { return magicBallWindow(); }},
        {"ScenesPanel", []() -> QWidget& { return scenesPanel(); }},
        {"ChatWindow", []() -> QWidget& { return chatWindow(); }},
        {"MainWindow", []() -> QWidget& { return mainWindow(); }},
        {"AwarenessWindow", []() -> QWidget& { return awarenessWindow(); }},
        {"SaveAwarenessProfileWindow", []() -> QWidget& { return saveAwarenessProfileWindow(); }},
        {"SequencerWindow", []() -> QWidget& { return sequencerWindow(); }},
        {"SavePlaylistWindow", []() -> QWidget& { return savePlaylistWindow(); }},
        {"NewsWindow", []() -> QWidget& { return newsWindow(); }},
        {"ReadTextWindow", []() -> QWidget& { return readTextWindow(); }},
        {"WordPictureEditor", []() -> QWidget& { return wordPictureEditor(); }},
        {"PictureWindow", []() -> QWidget& { return pictureWindow(); }},
        {"PaintingWindow", []() -> QWidget& { return paintingWindow(); }},
    };
    for (const auto& [name, window] : windows) {
        // Adds the row's name to a failure below, which would otherwise list captions without
        // saying whose they are.
        SCOPED_TRACE(name);
        EXPECT_EQ(cutCaptions(window()), std::vector<std::string>{});
    }
}

// The title bars and the taskbar say what each window is, in plain words.
TEST_F(Captions, TheWindowsTitlesReadAsPlainWords) {
    const std::vector<std::pair<const char*, std::function<QWidget&()>>> windows = {
        {"Zuva 4", []() -> QWidget& { return mainWindow(); }},
        {"Mind Tuning", []() -> QWidget& { return mindTuningWindow(); }},
        {"Trivial Words", []() -> QWidget& { return trivialWordsWindow(); }},
        {"Spellchecker", []() -> QWidget& { return spellingCorrectionsWindow(); }},
    };
    // toStdString() makes this a comparison of contents; two bare char pointers would be compared
    // by address.
    for (const auto& [title, window] : windows) EXPECT_EQ(window().windowTitle().toStdString(), title);
    // A message box that names no caption of its own carries the main window's.
    zv::showMessage("Hello");
    // Stops the test if there is not exactly one message, since the next line indexes the list.
    ASSERT_EQ(zvtest::presenter().shown.size(), 1u);
    EXPECT_EQ(zvtest::presenter().shown[0].caption, mainWindow().windowTitle().toStdString());
}

// The help texts and tips send the user to the tuning window by the name its title bar shows.
TEST_F(Captions, HelpTextsNameTheTuningWindowAsItsTitleDoes) {
    // Calls the click handlers directly, so neither window has to be shown; their messages land in
    // the presenter's list, which is read just below.
    mindTuningWindow().lastRelevanceHelpButton->onClicked();
    addOnDataWindow().helpButton->onClicked();
    std::vector<std::string> texts;
    for (const auto& message : zvtest::presenter().shown) texts.push_back(message.text);
    for (QLabel* label : wordWeightsWindow().findChildren<QLabel*>()) texts.push_back(label->text().toStdString());
    // The name is taken from the live title bar, so renaming the window without changing the help
    // texts makes the count below fall short.
    const std::string title = mindTuningWindow().windowTitle().toStdString();
    int naming = 0;
    for (const std::string& text : texts) {
        EXPECT_EQ(text.find("Ruzo Duvir"), std::string::npos) << text;
        // Counts texts, not occurrences: one that names the window twice still adds 1.
        if (text.find(title) != std::string::npos) ++naming;
    }
    // The total covers help messages and labels together, so a new text that names the window, or
    // the loss of one, means changing this number.
    EXPECT_EQ(naming, 3);
}

TEST_F(Captions, TheBallCountChoicesAndTheirNumbersDoNotCoverEachOther) {
    MagicBallWindow& w = magicBallWindow();
    w.show();
    QApplication::processEvents();
    std::vector<std::pair<std::string, QRect>> places;
    // The options are used from index 1, so that i equals the number of balls. geometry() is
    // relative to a widget's parent, so the rectangles can be compared as long as options and
    // labels share one.
    for (int i = 1; i <= 5; ++i) places.push_back({"option " + std::to_string(i), w.ballCountOptions[i]->geometry()});
    int numbers = 0;
    for (QLabel* label : w.findChildren<QLabel*>()) {
        const QString text = label->text();
        // Picks out the labels that consist of a single digit from 1 to 5; longer captions such as
        // a heading stay out of both the count and the overlap check.
        if (text.size() == 1 && text[0] >= '1' && text[0] <= '5') {
            ++numbers;
            places.push_back({"number " + text.toStdString(), label->geometry()});
        }
    }
    // The comparison adds 1 for an option that carries its own text and 0 for a blank one. If an
    // option had both a caption and a digit label, the total would exceed 5.
    for (int i = 1; i <= 5; ++i) numbers += !w.ballCountOptions[i]->text().isEmpty();
    EXPECT_EQ(numbers, 5);  // each choice is numbered once, by its own caption or a label
    // Starting b after a compares a pair once and never a place with itself: five options and five
    // labels make 10 places and 45 pairs. Rectangles that merely touch do not intersect.
    for (size_t a = 0; a < places.size(); ++a)
        for (size_t b = a + 1; b < places.size(); ++b)
            EXPECT_FALSE(places[a].second.intersects(places[b].second)) << places[a].first << " and " << places[b].first;
}

}  // namespace
