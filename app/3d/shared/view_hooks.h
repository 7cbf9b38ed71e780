// How the 3D views reach the window each one draws into. A window registers its hooks as it loads
// (the program's wiring registers those of the windows it owns), and the views' start, their frames
// and each view's close ask here, so no 3D window needs another one's header.
#pragma once

#include <functional>

#include "3d/engine/engine3d.h"
#include "3d/shared/three_d_state.h"

namespace zv::three_d {

// How one 3D window is reached. Every member may be empty: the window is not there.
struct ThreeDWindowHooks {
    std::function<RenderHost*()> host;  // the drawing area, loading the window hidden when need be
    std::function<bool()> shown;        // asking never loads the window
    std::function<bool()> hasFocus;     // the keyboard focus is in the drawing area
};
void registerThreeDWindow(ViewRole role, ThreeDWindowHooks hooks);
ThreeDWindowHooks& threeDWindowHooks(ViewRole role);
// The role's window is shown; false while none has registered.
bool threeDWindowShown(ViewRole role);

// The shared render loop has one rule for stopping: a 3D view that closes stops it only when no
// other view the loop draws (head, news panel, dream view, room) still shows, so closing one view
// never freezes another.
bool anotherLoopViewShown(ViewRole closing);
void stopRenderLoopUnlessAnotherViewShows(ThreeDState& state, ViewRole closing);

}  // namespace zv::three_d
