// The small "Save Profile" window behind the mind tuning window's SAVE AS: names a new mind
// profile and writes the current tuning values into it.
#pragma once

#include "controls/save_as_window.h"

class SaveMindProfileWindow : public zv::SaveAsWindow {
    Q_OBJECT
public:
    SaveMindProfileWindow();

protected:
    void onLoad() override;
    zv::SaveAsOutcome saveUnder(const std::string& name) override;
};
SaveMindProfileWindow& saveMindProfileWindow();
