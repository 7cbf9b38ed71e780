// What the rest of the program knows of the 3D views: which view starts next, whether one has
// started, the engine objects every 3D window shares, and the render loop that keeps the visible
// 3D windows drawing.
#pragma once

#include <array>
#include <string>

#include "3d/engine/engine3d.h"

// The five viewports the engine set-up binds, in the order it binds them.
enum class ViewRole {
    Dream,  // "Zuvaland3D", the dream view's picture
    News,   // "News3D", the news reader's avatar panel
    Face,   // "Zuva3D", the talking head window's picture
    Full,   // "Full3D", the full-screen chat window
    Room,   // "Zuva3DB", the 3D room window
};
inline constexpr int kViewRoleCount = 5;
// The engine name of the role's viewport ("Zuva3D").
const char* viewportName(ViewRole role);

// The view load3DScene() starts: the 3D room, the talking head (from the menu, or beside the news
// window, which it widens) or the dream view. None before any was asked for; it starts as Head does.
enum class StartingView { None, Room, Head, HeadBesideNews, Dream };

struct ThreeDState {
    bool renderLoopOn = false;
    StartingView viewToStart = StartingView::None;
    bool viewStarted = false;  // the talking head, the news avatar or the dream view has started
    bool engineReady = false;  // the 3D engine objects exist
    bool faceLoaded = false;   // the talking head is built (once a run)
    bool faceBuilding = false; // the talking head's build is queued or under way
    bool faceLipSync = false;  // the talking head's mouth follows speech

    // Made by the engine set-up; 0 while there is none. A window that goes takes its viewport
    // with it, and the next draw binds a new one to the window loaded in its place.
    std::array<zv::three_d::ViewportId, kViewRoleCount> viewports{};
    std::array<zv::three_d::LightId, 3> lights{};  // "light", "light2", "light3"
    zv::three_d::MaterialId hairMaterial = 0;      // "hair1", the talking head's hair
    zv::three_d::MaterialId userHairMaterial = 0;  // "mat2", the user's avatar's hair in the room
    zv::three_d::TextureId dreamBackground = 0;    // the picture behind the dream text

    zv::three_d::ViewportId viewport(ViewRole role) const { return viewports[static_cast<int>(role)]; }
};
ThreeDState& threeDState();

namespace zv::three_d {
// The role's window is going: its viewport is released first.
void releaseViewport(Engine3D& engine, ThreeDState& state, ViewRole role);
}  // namespace zv::three_d
