// The spelling corrections window: lists the user's pairs of misspelling and correction, adds new
// ones and deletes or opens the chosen one for editing. Every change rewrites the spelling file
// whole and reloads the table from it.
#pragma once

#include <QLineEdit>
#include <QListWidget>

#include "platform/form.h"
#include "platform/picture_area.h"

class SpellingCorrectionsWindow : public zv::Form {
    Q_OBJECT
public:
    SpellingCorrectionsWindow();
    QListWidget* misspellingList;
    QListWidget* correctionList;  // the correction of the misspelling in the same row
    QLineEdit* misspellingBox;  // a new pair
    QLineEdit* correctionBox;
    zv::PictureArea* editButton;
    zv::PictureArea* deleteButton;
    zv::PictureArea* saveButton;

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
