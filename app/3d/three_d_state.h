// What the rest of the program knows of the 3D views: which view starts next, whether one has
// started, and the blocking render loop that keeps the visible 3D windows drawing.
#pragma once

#include <string>

struct ThreeDState {
    bool renderLoopOn = false;
    std::string viewToStart;  // the view load3DScene() starts: "zuva3d", "mainmenu", "news", "zuvaland"
    bool viewStarted = false;  // the talking head, the news avatar or the dream view has started
    bool engineReady = false;  // the 3D engine objects exist
};
ThreeDState& threeDState();
// Draws the visible 3D windows until renderLoopOn is false.
void runRenderLoop();
