/*
 * Keeps the one state that all 3D views share, and ties a view's role to its engine viewport and
 * that viewport's name.
 */
#include "3d/shared/three_d_state.h"

ThreeDState& threeDState() {
    static ThreeDState v;
    return v;
}

namespace zv::three_d {

void releaseViewport(Engine3D& engine, ThreeDState& state, ViewRole role) {
    ViewportId& viewport = state.viewports[static_cast<int>(role)];
    if (viewport != 0) engine.destroyViewport(viewport);
    // Zeroed so that a second release does nothing.
    viewport = 0;
}

}  // namespace zv::three_d

const char* viewportName(ViewRole role) {
    switch (role) {
        case ViewRole::Dream: return "Zuvaland3D";
        case ViewRole::News: return "News3D";
        case ViewRole::Face: return "Zuva3D";
        case ViewRole::Full: return "Full3D";
        case ViewRole::Room: return "Zuva3DB";
    }
    return "";
}
