// The reply rules window: lists the user's rules ("when I say this, you say that"), adds new ones
// and deletes or opens the chosen one for editing. Every change rewrites the rule file whole and
// reloads the table from it.
#pragma once

#include <QLineEdit>
#include <QListWidget>

#include "platform/form.h"
#include "platform/picture_area.h"

class ReplyRulesWindow : public zv::Form {
    Q_OBJECT
public:
    ReplyRulesWindow();
    QListWidget* phraseList;  // the rules' phrases, sorted
    QListWidget* answerList;  // the answers of the rule in the same row
    // The new rule, top to bottom.
    QLineEdit* phraseBoxes[3];
    QLineEdit* answerBoxes[3];
    zv::PictureArea* saveButton;
    zv::PictureArea* editButton;
    zv::PictureArea* deleteButton;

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
