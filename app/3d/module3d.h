// The 3D windows as far as the rest of the program sees them: whether they are shown, and the
// blocking render loop.
#pragma once

#include "platform/form.h"

class Main3d : public zv::Form {
    Q_OBJECT
public:
    Main3d() : zv::Form("Main3d") {}
};

class SubMind : public zv::Form {
    Q_OBJECT
public:
    SubMind() : zv::Form("SubMind") {}
};

namespace Module3D {
struct Vars {
    bool RenderLoopOn = false;
};
Vars& vars();
// Draws the visible 3D windows until RenderLoopOn is false.
void RenderLoop();
}  // namespace Module3D

// Whether a 3D window is shown; a window that is not loaded is not shown (asking never loads it).
bool main3dVisible();
bool subMindVisible();
