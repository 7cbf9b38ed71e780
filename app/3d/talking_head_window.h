// The talking head's 3D window.
#pragma once

#include "platform/form.h"

class TalkingHeadWindow : public zv::Form {
    Q_OBJECT
public:
    TalkingHeadWindow();
};

// Whether the window is shown; a window that is not loaded is not shown (asking never loads it).
bool talkingHeadWindowVisible();
