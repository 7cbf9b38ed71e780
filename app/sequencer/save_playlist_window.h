// The small "Save Profile" window behind the sequencer's SAVE AS: stores the current rows and the
// Loop/End choice as a new playlist at the end of Data\Profile3.dat and of the sequencer's list.
#pragma once

#include "controls/save_as_window.h"

class SavePlaylistWindow : public zv::SaveAsWindow {
    Q_OBJECT
public:
    SavePlaylistWindow();

protected:
    zv::SaveAsOutcome saveUnder(const std::string& name) override;
};
SavePlaylistWindow& savePlaylistWindow();
