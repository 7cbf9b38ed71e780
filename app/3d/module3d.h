// The 3D windows as far as the rest of the program sees them: whether they are shown, and the
// blocking render loop.
#pragma once

#include <string>

#include "platform/form.h"

class TalkingHeadWindow : public zv::Form {
    Q_OBJECT
public:
    TalkingHeadWindow() : zv::Form("Main3d") {}
};

class DreamViewWindow : public zv::Form {
    Q_OBJECT
public:
    DreamViewWindow() : zv::Form("SubMind") {}
};

namespace Module3D {
struct ThreeDState {
    bool renderLoopOn = false;
    std::string viewToStart;      // the view Load3DScene starts: "zuva3d", "mainmenu", "news", "zuvaland"
    bool viewStarted = false;  // the talking head, the news avatar or the dream view has started
    bool engineReady = false;   // the 3D engine objects exist
};
ThreeDState& threeDState();
// Draws the visible 3D windows until RenderLoopOn is false.
void runRenderLoop();
}  // namespace Module3D

// Whether a 3D window is shown; a window that is not loaded is not shown (asking never loads it).
bool talkingHeadWindowVisible();
bool dreamViewWindowVisible();
