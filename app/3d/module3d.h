// The 3D windows as far as the rest of the program sees them: whether they are shown, and the
// blocking render loop.
#pragma once

#include <string>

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
    std::string Scene3DMode;      // the view Load3DScene starts: "zuva3d", "mainmenu", "news", "zuvaland"
    bool Scene3DStarted = false;  // the talking head, the news avatar or the dream view has started
    bool Engine3DReady = false;   // the 3D engine objects exist
};
Vars& vars();
// Draws the visible 3D windows until RenderLoopOn is false.
void RenderLoop();
}  // namespace Module3D

// Whether a 3D window is shown; a window that is not loaded is not shown (asking never loads it).
bool main3dVisible();
bool subMindVisible();
