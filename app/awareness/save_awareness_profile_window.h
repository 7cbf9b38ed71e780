// The small "Save Profile" window behind the Awareness window's SAVE AS: stores the current
// awareness as a new profile at the end of Data\Profile.dat and of the Awareness window's list.
#pragma once

#include <QLineEdit>

#include "platform/form.h"
#include "platform/picture_area.h"

class SaveAwarenessProfileWindow : public zv::Form {
    Q_OBJECT
public:
    SaveAwarenessProfileWindow();
    QLineEdit* profileNameBox;
    zv::PictureArea* saveButton;
    void onSaveClicked();
};
SaveAwarenessProfileWindow& saveAwarenessProfileWindow();
