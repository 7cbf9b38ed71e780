// The window that changes one reply rule, opened from the reply rules window with the rule's
// phrases and answers in its boxes.
#pragma once

#include <QLineEdit>
#include <QPushButton>

#include "platform/form.h"

class EditReplyRuleWindow : public zv::Form {
    Q_OBJECT
public:
    EditReplyRuleWindow();
    // Top to bottom.
    QLineEdit* phraseBoxes[3];
    QLineEdit* answerBoxes[3];
    QPushButton* saveButton;

    void onSaveClicked();
    void emptyBoxes();
};
EditReplyRuleWindow& editReplyRuleWindow();
