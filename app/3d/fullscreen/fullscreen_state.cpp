/*
 * Hands every caller a reference to one function-local static object.
 */
#include "3d/fullscreen/fullscreen_state.h"

namespace zv::fullscreen {

FullscreenState& fullscreenState() {
    static FullscreenState state;
    return state;
}

}  // namespace zv::fullscreen
