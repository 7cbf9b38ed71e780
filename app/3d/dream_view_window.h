// The dream view's 3D window.
#pragma once

#include "platform/form.h"

class DreamViewWindow : public zv::Form {
    Q_OBJECT
public:
    DreamViewWindow();
};

// Whether the window is shown; a window that is not loaded is not shown (asking never loads it).
bool dreamViewWindowVisible();
