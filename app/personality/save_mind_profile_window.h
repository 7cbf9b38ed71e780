// The small "Save Profile" window behind the mind tuning window's SAVE AS: names a new mind
// profile and writes the current tuning values into it.
#pragma once

#include <QLineEdit>

#include "platform/form.h"
#include "platform/picture_area.h"

class SaveMindProfileWindow : public zv::Form {
    Q_OBJECT
public:
    SaveMindProfileWindow();
    QLineEdit* profileNameBox;
    zv::PictureArea* saveButton;
    void onSaveClicked();

protected:
    void onLoad() override;
};
SaveMindProfileWindow& saveMindProfileWindow();
