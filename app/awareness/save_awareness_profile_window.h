// The small "Save Profile" window behind the Awareness window's SAVE AS: stores the current
// awareness as a new profile at the end of Data\Profile.dat and of the Awareness window's list.
#pragma once

#include "controls/save_as_window.h"

class SaveAwarenessProfileWindow : public zv::SaveAsWindow {
    Q_OBJECT
public:
    SaveAwarenessProfileWindow();

protected:
    zv::SaveAsOutcome saveUnder(const std::string& name) override;
};
SaveAwarenessProfileWindow& saveAwarenessProfileWindow();
