// Every tool window, loaded as the program loads it, at its default size and at the smallest and
// largest sizes it allows: no control reaches past the window (or the frame it sits in), and
// every caption, check box, button and box shows its text whole.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <functional>
#include <string>
#include <vector>

#include "awareness/awareness_window.h"
#include "awareness/save_awareness_profile_window.h"
#include "balls/magic_ball_window.h"
#include "chat/chat_log_window.h"
#include "chat/chat_window.h"
#include "chat/edit_reply_rule_window.h"
#include "chat/edit_spelling_correction_window.h"
#include "chat/replace_done_window.h"
#include "chat/replace_reply_window.h"
#include "chat/reply_rules_window.h"
#include "chat/spelling_corrections_window.h"
#include "options/options_window.h"
#include "personality/add_on_data_window.h"
#include "personality/default_replies_window.h"
#include "personality/mind_tuning_window.h"
#include "personality/new_personality_window.h"
#include "personality/personality_analyzer_window.h"
#include "personality/personality_chooser.h"
#include "personality/related_words_window.h"
#include "personality/relation_picture_window.h"
#include "personality/relation_type_window.h"
#include "personality/save_mind_profile_window.h"
#include "personality/trivial_words_window.h"
#include "personality/word_weights_window.h"
#include "scenes/scene_properties_window.h"
#include "scenes/scenes_panel.h"
#include "sequencer/save_playlist_window.h"
#include "sequencer/sequencer_window.h"
#include "shell/intro_window.h"
#include "web/news_window.h"
#include "web/quick_peek_window.h"
#include "web/read_text_window.h"
#include "web/word_picture_editor.h"
#include "windows_fixture.h"

namespace {

// Names a widget for a failure message: class, object name, the first 40 characters of its text
// and its geometry, which for a child counts from its parent's corner. Only labels, buttons and
// combo boxes show text; other kinds leave it out.
std::string describe(const QWidget* w) {
    std::string text = w->metaObject()->className();
    if (!w->objectName().isEmpty()) text += " " + w->objectName().toStdString();
    QString shown;
    if (auto* label = qobject_cast<const QLabel*>(w)) shown = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(w)) shown = button->text();
    else if (auto* combo = qobject_cast<const QComboBox*>(w)) shown = combo->currentText();
    if (!shown.isEmpty()) text += " \"" + shown.left(40).toStdString() + "\"";
    const QRect r = w->geometry();
    return text + " at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// Controls whose inner parts Qt lays out itself are checked as one piece.
bool laysOutItsOwnParts(const QWidget* w) {
    // These are still checked themselves, but collectProblems does not go into their children,
    // such as scroll bars or the line edit of an editable combo box. A control placed inside a
    // scroll area is therefore not checked either.
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w);
}

bool hasPicture(const QLabel* label) {
    return !label->pixmap().isNull() || label->movie() || !label->picture().isNull();
}

// Glyphs taller than the place are cut at the top or the bottom.
bool tooLow(const QWidget* w, const QString& text, int height) {
    // Measures the ink of this very text, not the line height of the font, so a place lower than a
    // full line passes as long as the letters drawn fit. Equal heights pass.
    return w->fontMetrics().tightBoundingRect(text).height() > height;
}

std::string needs(int width, int has) { return "needs " + std::to_string(width) + " wide, has " + std::to_string(has); }

// What of w's text does not fit its place, or an empty text.
std::string textProblem(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || hasPicture(label)) return {};
        if (label->wordWrap()) {
            // The width says nothing about wrapped text, so the label is asked how many pixel rows
            // it needs at its present width.
            const int needed = label->heightForWidth(label->width());
            return needed > label->height() ? "needs " + std::to_string(needed) + " rows" : std::string();
        }
        // The size hint counts the label's margins and copes with line breaks and rich text, which
        // a plain text width would not.
        const int width = label->sizeHint().width();
        if (width > label->width()) return needs(width, label->width());
        if (tooLow(label, label->text(), label->height())) return "too low for its text";
        return {};
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        // A box no wider than its tick box shows no caption: another label or the window's picture
        // names it.
        if (button->text().isEmpty() || (button->isCheckable() && button->width() <= 20)) return {};
        const int text = button->fontMetrics().horizontalAdvance(button->text());
        // A checkable button gives up 20 pixels beside its caption, any other 4: at 100 wide, a
        // check box has 80 for its text and a push button 96.
        const int room = button->isCheckable() ? button->width() - 20 : button->width() - 4;
        if (text > room) return needs(text, room);
        if (tooLow(button, button->text(), button->height())) return "too low for its text";
        return {};
    }
    if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        const QString text = combo->currentText();
        // An editable combo box draws its text in its inner line edit, so that width counts;
        // otherwise 28 pixels are held back, which leaves 92 of a box 120 wide. Only the current
        // entry is measured, not the rest of the list.
        const int room = combo->isEditable() ? combo->lineEdit()->width() - 4 : combo->width() - 28;
        const int needed = combo->fontMetrics().horizontalAdvance(text);
        if (needed > room) return needs(needed, room);
        if (tooLow(combo, text, combo->height() - 2)) return "too low for its text";
        return {};
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
        // Margins and frame take about three pixels a side.
        const int needed = edit->fontMetrics().horizontalAdvance(edit->text());
        if (needed > edit->width() - 6) return needs(needed, edit->width() - 6);
        // The font's full height is used here instead of the ink, so an empty box is checked as
        // well.
        if (edit->fontMetrics().height() > edit->height()) return "too low for its font";
    }
    return {};
}

// Walks the widget tree below parent and appends to problems. On the way down parent changes while
// window stays the top one, because visibility is asked relative to it; that lets the walk work on
// a window that is not shown.
void collectProblems(const QWidget* parent, const QWidget* window, std::vector<std::string>& problems) {
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // Skips what is not a widget (a layout, for one), child windows of their own, and controls
        // hidden within the window, such as the pages of a tab widget that are not in front.
        if (!child || child->isWindow() || !child->isVisibleTo(window)) continue;
        // A control placed wholly outside is out of sight on purpose; one that reaches across the
        // edge is cut.
        const QRect place = child->geometry();
        // In a parent 300 wide, a control at x 280 and 40 wide overlaps it without lying inside
        // and is reported; one at x 400 does not touch it and is passed over.
        if (place.intersects(parent->rect()) && !parent->rect().contains(place))
            problems.push_back(describe(child) + " reaches past " + describe(parent));
        if (std::string p = textProblem(child); !p.empty()) problems.push_back(describe(child) + " " + p);
        if (!laysOutItsOwnParts(child)) collectProblems(child, window, problems);
    }
}

// A row of the window table. load is a function so that building the table creates no window; each
// is loaded when its turn comes.
struct ToolWindow {
    const char* name;
    std::function<QWidget&()> load;
};

template <class W>
ToolWindow tool(const char* name) {
    // The return type has to be spelled out: without it the lambda would return the window by
    // value, and a QWidget cannot be copied.
    return {name, [] () -> QWidget& { return zv::form<W>(); }};
}

class WindowFitTest : public zvtest::WindowsTest {
protected:
    // The window at its default size, and at its smallest and largest when it may be resized.
    std::vector<std::string> problemsAtEverySize(QWidget& window) {
        std::vector<QSize> sizes = {window.size()};
        if (window.minimumSize() != window.maximumSize()) {
            sizes.push_back(window.minimumSize().expandedTo(QSize(1, 1)));
            // An unset maximum is 16777215 in Qt, far too large to show, so each side is capped by
            // itself: 16777215 by 400 becomes 1920 by 400.
            sizes.push_back(window.maximumSize().boundedTo(QSize(1920, 1440)));
        }
        std::vector<std::string> problems;
        for (const QSize& size : sizes) {
            window.resize(size);
            window.show();
            // Layouts and resize handlers act on events, so these must run before geometry is
            // read; otherwise the positions of the previous size could be measured.
            QApplication::processEvents();
            std::vector<std::string> here;
            collectProblems(&window, &window, here);
            for (const std::string& p : here)
                problems.push_back("at " + std::to_string(window.width()) + "x" + std::to_string(window.height()) +
                                   ": " + p);
        }
        window.hide();
        return problems;
    }
};

TEST_F(WindowFitTest, EveryControlOfEveryToolWindowFitsAtEverySizeTheWindowAllows) {
    zv::programState().engineInUse = false;
    // Only windows with a row here are checked, so a new tool window needs one.
    const std::vector<ToolWindow> windows = {
        tool<OptionsWindow>("Options"),
        tool<IntroWindow>("Intro"),
        tool<SequencerWindow>("Sequencer"),
        tool<SavePlaylistWindow>("Save playlist"),
        tool<AwarenessWindow>("Awareness"),
        tool<SaveAwarenessProfileWindow>("Save awareness profile"),
        tool<ReadTextWindow>("Read text"),
        tool<QuickPeekWindow>("Quick peek"),
        tool<NewsWindow>("News"),
        tool<WordPictureEditor>("Word-picture editor"),
        tool<ScenePropertiesWindow>("Scene properties"),
        tool<ScenesPanel>("Scenes panel"),
        tool<ChatLogWindow>("Chat log"),
        tool<EditReplyRuleWindow>("Edit reply rule"),
        tool<SpellingCorrectionsWindow>("Spelling corrections"),
        tool<EditSpellingCorrectionWindow>("Edit spelling correction"),
        tool<ReplaceReplyWindow>("Replace reply"),
        tool<ReplaceDoneWindow>("Replace done"),
        tool<ReplyRulesWindow>("Reply rules"),
        tool<RelationPictureWindow>("Relation picture"),
        tool<NewPersonalityWindow>("New personality"),
        tool<SaveMindProfileWindow>("Save mind profile"),
        tool<PersonalityAnalyzerWindow>("Personality analyzer"),
        tool<AddOnDataWindow>("Add-on data"),
        tool<RelatedWordsWindow>("Related words"),
        tool<MindTuningWindow>("Mind tuning"),
        tool<TrivialWordsWindow>("Trivial words"),
        tool<WordWeightsWindow>("Word weights"),
        tool<RelationTypeWindow>("Relation type"),
        tool<DefaultRepliesWindow>("Default replies"),
        tool<PersonalityChooser>("Personality chooser"),
        tool<MagicBallWindow>("Magic ball"),
    };
    for (const ToolWindow& w : windows) {
        SCOPED_TRACE(w.name);
        // ADD_FAILURE does not end the test, so one run lists the problems of all the windows in
        // the table, and the trace tells which window each belongs to.
        for (const std::string& problem : problemsAtEverySize(w.load())) ADD_FAILURE() << problem;
    }
}

// A scene cell shows the name a scene pick puts in it: the bundled scenes' names are shown whole.
TEST_F(WindowFitTest, TheSequencersSceneCellsShowTheBundledScenesNamesWhole) {
    zv::programState().engineInUse = false;
    // The window is neither shown nor resized here; collectProblems judges it at the size it was
    // loaded with.
    SequencerWindow& sequencer = zv::form<SequencerWindow>();
    for (const char* name : {"Zuva-Universe", "Zuva-Evening"}) {
        SCOPED_TRACE(name);
        // Each cell gets the name, as cells may differ in width; textProblem then compares the
        // name's width with the cell's width less 6.
        for (QLineEdit* cell : sequencer.sceneCells) cell->setText(name);
        std::vector<std::string> problems;
        collectProblems(&sequencer, &sequencer, problems);
        for (const std::string& problem : problems) ADD_FAILURE() << problem;
    }
}

}  // namespace
