// The small "Save Profile" window behind the sequencer's SAVE AS: stores the current rows and the
// Loop/End choice as a new playlist at the end of Data\Profile3.dat and of the sequencer's list.
#pragma once

#include <QLineEdit>

#include "platform/form.h"
#include "platform/picture_area.h"

class SavePlaylistWindow : public zv::Form {
    Q_OBJECT
public:
    SavePlaylistWindow();
    QLineEdit* playlistNameBox;
    zv::PictureArea* saveButton;
    void onSaveClicked();
};
SavePlaylistWindow& savePlaylistWindow();
