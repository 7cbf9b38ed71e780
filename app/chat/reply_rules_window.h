// The editor windows of the user's rules: the I-say-you-say rules (ISay lists them and adds,
// opens and deletes rules; ISayEdit changes one) and the spelling corrections (Spellchecker lists
// and adds and deletes pairs; SpellEdit changes one). Every change rewrites the file whole and
// reloads the table from it; the tables themselves belong to the chat turn.
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <array>
#include <optional>
#include <string>

#include "platform/form.h"
#include "platform/picture_area.h"

class ReplyRulesWindow : public zv::Form {
    Q_OBJECT
public:
    ReplyRulesWindow();
    QListWidget* phraseList;  // the rules' phrases, sorted
    QListWidget* answerList;  // the answers of the rule in the same row
    QLineEdit* topPhraseBox;    // phrase boxes, top to bottom: Text1, Text4, Text6
    QLineEdit* middlePhraseBox;
    QLineEdit* bottomPhraseBox;
    QLineEdit* topAnswerBox;  // answer boxes, top to bottom: Text2, Text3, Text5
    QLineEdit* middleAnswerBox;
    QLineEdit* bottomAnswerBox;
    zv::PictureArea* saveButton;  // SAVE
    zv::PictureArea* editButton;  // Edit
    zv::PictureArea* deleteButton;  // Delete

    // Reads Data\ISayYouSay.dat into the rule table and both lists.
    void reloadRules();

    void onPhraseRowChosen();
    void onAnswerRowChosen();
    void onSaveClicked();
    void onEditClicked();
    void onDeleteClicked();

protected:
    void onLoad() override;

private:
    // The rule shown in the selected row; -1 when no row is selected or either list shows it empty.
    long selectedRule() const;
};
ReplyRulesWindow& replyRulesWindow();

class EditReplyRuleWindow : public zv::Form {
    Q_OBJECT
public:
    EditReplyRuleWindow();
    QLineEdit* topPhraseBox;  // phrases
    QLineEdit* middlePhraseBox;
    QLineEdit* bottomPhraseBox;
    QLineEdit* topAnswerBox;  // answers
    QLineEdit* middleAnswerBox;
    QLineEdit* bottomAnswerBox;
    QPushButton* saveButton;  // Save

    void onSaveClicked();
    void emptyBoxes();
};
EditReplyRuleWindow& editReplyRuleWindow();

class SpellingCorrectionsWindow : public zv::Form {
    Q_OBJECT
public:
    SpellingCorrectionsWindow();
    QListWidget* misspellingList;  // misspellings
    QListWidget* correctionList;  // corrections
    QLineEdit* misspellingBox;    // a new misspelling
    QLineEdit* correctionBox;    // its correction
    zv::PictureArea* editButton;  // Edit
    zv::PictureArea* deleteButton;  // Delete
    zv::PictureArea* saveButton;  // SAVE

    // Reads Data\Spellchecker.dat into the correction table and both lists.
    void reloadCorrections();

    void onMisspellingRowChosen();
    void onCorrectionRowChosen();
    void onEditClicked();
    void onDeleteClicked();
    void onSaveClicked();

protected:
    void onLoad() override;
};
SpellingCorrectionsWindow& spellingCorrectionsWindow();

class EditSpellingCorrectionWindow : public zv::Form {
    Q_OBJECT
public:
    EditSpellingCorrectionWindow();
    QLineEdit* misspellingBox;  // the misspelling being edited
    QLineEdit* correctionBox;  // its correction
    QLineEdit* openedMisspellingBox;  // the pair as opened, below the visible area
    QLineEdit* openedCorrectionBox;
    QPushButton* saveButton;  // Save

    // Opens a pair as its list rows hold it.
    void openPair(const std::string& wrongRow, const std::string& rightRow);
    void onSaveClicked();

private:
    std::string openedWrong_, openedRight_;
};
EditSpellingCorrectionWindow& editSpellingCorrectionWindow();

namespace zv::chat {
// Writes a rule or spelling file through a temporary file; a failure is reported as an error.
void writeTableFile(const std::string& relativePath, const std::string& content);
// The file's text, or nothing when there is no such file.
std::optional<std::string> readTableFile(const std::string& relativePath);
}  // namespace zv::chat
