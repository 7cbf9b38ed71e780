/*
 * Gathers the program's windows as callable entries, finds the boxes in a window that accept
 * typing, and reads their text. A caller runs an entry of everyWindow() to get a window, passes it
 * to typableBoxes(), then hands each box found to boxText(). Nothing is kept between calls. The
 * search and the reading cover the same three box classes, so a further class has to be added to
 * both.
 */
#include "boxes/every_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <initializer_list>

#include "3d/dressing/color_picker_window.h"
#include "3d/head/face_editor_window.h"
#include "awareness/save_awareness_profile_window.h"
#include "chat/edit_reply_rule_window.h"
#include "chat/edit_spelling_correction_window.h"
#include "chat/replace_reply_window.h"
#include "personality/default_replies_window.h"
#include "personality/personality_analyzer_window.h"
#include "personality/related_words_window.h"
#include "personality/relation_type_window.h"
#include "personality/save_mind_profile_window.h"
#include "personality/trivial_words_window.h"
#include "personality/word_weights_window.h"
#include "scenes/scene_properties_window.h"
#include "sequencer/save_playlist_window.h"
#include "sequencer/sequencer_window.h"
#include "shell/intro_window.h"
#include "shell/main_window.h"
#include "shell/menu_windows.h"
#include "web/quick_peek_window.h"
#include "web/word_picture_editor.h"

namespace zvtest::boxes {

// Building the list opens nothing: a window is fetched only when its entry is called.
std::vector<std::function<QWidget&()>> everyWindow() {
    std::vector<std::function<QWidget&()>> windows;
    // The index is captured by value, so entry 2 still asks for window 2 after the loop has ended.
    // The cast relies on the menu windows being numbered from 0 without gaps.
    for (int i = 0; i < kMenuWindowCount; ++i)
        windows.push_back([i]() -> QWidget& { return menuWindow(static_cast<MenuWindow>(i)); });
    // The list's type is spelled out because each lambda has a type of its own. The stated return
    // type keeps the result a reference; a deduced one would try to copy the widget.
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
    return windows;
}

std::vector<QWidget*> typableBoxes(QWidget& window) {
    std::vector<QWidget*> boxes;
    // Visibility is judged relative to the window, so the window itself need not be on screen,
    // while a box on a hidden page is left out. The caller passes readOnly because QWidget has no
    // such property.
    const auto typable = [&window](QWidget* box, bool readOnly) {
        return box->isVisibleTo(&window) && box->isEnabled() && !readOnly;
    };
    for (QLineEdit* box : window.findChildren<QLineEdit*>()) {
        // A choice list's box completes what is typed to one of its entries: what is applied is the
        // entry chosen, never the text.
        if (qobject_cast<QComboBox*>(box->parentWidget())) continue;
        if (typable(box, box->isReadOnly())) boxes.push_back(box);
    }
    // QPlainTextEdit and QTextEdit are unrelated classes, so each needs its own search and no box
    // is listed twice.
    for (QPlainTextEdit* box : window.findChildren<QPlainTextEdit*>())
        if (typable(box, box->isReadOnly())) boxes.push_back(box);
    for (QTextEdit* box : window.findChildren<QTextEdit*>())
        if (typable(box, box->isReadOnly())) boxes.push_back(box);
    return boxes;
}

// The box must be one of the three classes typableBoxes() returns, since the last cast is used
// without a check.
QString boxText(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) return plain->toPlainText();
    return qobject_cast<QTextEdit*>(box)->toPlainText();
}

}  // namespace zvtest::boxes
