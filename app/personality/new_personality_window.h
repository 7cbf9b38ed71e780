// The new-personality window ("New Personality"): creates a personality under a name the user
// types, with a starter memory and an empty related-words table, saves the personality in use
// first, and makes the new one the personality in use. A name that is empty, no plain file name, or
// that a personality already has (in any letter case; told in its own spelling) is refused, with
// the reason: nothing is ever overwritten. Default replies of the user's own that the new
// personality's replace are told.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <string>

#include "platform/form.h"
#include "platform/picture_area.h"

// The memory a new personality starts with: three statements and the memory's end marker.
std::string starterMemoryText();

class NewPersonalityWindow : public zv::Form {
    Q_OBJECT
public:
    NewPersonalityWindow();
    QPlainTextEdit* helpBox;
    QLineEdit* nameBox;
    zv::PictureArea* cancelButton;
    zv::PictureArea* createButton;

    void onCancelClicked();
    void onCreateClicked();

protected:
    void onUnload(bool& keepLoaded) override;
    void showEvent(QShowEvent* event) override;
};
NewPersonalityWindow& newPersonalityWindow();
