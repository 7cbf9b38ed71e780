// The relation-type chooser ("FractalMind"): the user picks one of the engine's relation types,
// sees its picture and edits its description. Choosing an entry hands the type to the engine.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <string>

#include "platform/form.h"
#include "platform/picture_area.h"

class RelationTypeWindow : public zv::Form {
    Q_OBJECT
public:
    RelationTypeWindow();
    QLabel* typePicture;           // the shown type's picture, stretched to its box
    QComboBox* typeChooser;        // the 63 entries under an editable text
    QPlainTextEdit* descriptionBox;
    zv::PictureArea* saveDescriptionButton;
    zv::PictureArea* showLargeButton;
    zv::PictureArea* closeButton;
    // The shown type's picture file (data-relative), which the large view shows.
    std::string shownPicture;

    void onTypeChosen(int index);
    void onSaveDescriptionClicked();
    void onShowLargeClicked();
    void onCloseClicked();

protected:
    void onLoad() override;
    void onUnload(bool& keepLoaded) override;

private:
    // Shows the picture of a type; a picture that does not load is reported.
    void showPicture(int number);
    void showDescription(int number);
};
RelationTypeWindow& relationTypeWindow();
