// The window that changes one spelling correction, opened from the spelling corrections window
// with the chosen pair in its boxes.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "platform/form.h"

class EditSpellingCorrectionWindow : public zv::Form {
    Q_OBJECT
public:
    EditSpellingCorrectionWindow();
    QLineEdit* misspellingBox;
    QLineEdit* correctionBox;
    QPushButton* saveButton;

    // Opens a pair as its list rows hold it.
    void openPair(const std::string& wrongRow, const std::string& rightRow);
    void onSaveClicked();

private:
    // The pair as opened: a save replaces every copy of it.
    std::string openedWrong_, openedRight_;
};
EditSpellingCorrectionWindow& editSpellingCorrectionWindow();
