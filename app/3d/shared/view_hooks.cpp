#include "3d/shared/view_hooks.h"

#include <array>

#include "platform/freed_memory.h"

namespace zv::three_d {

ThreeDWindowHooks& threeDWindowHooks(ViewRole role) {
    static std::array<ThreeDWindowHooks, kViewRoleCount> hooks;
    return hooks[static_cast<int>(role)];
}

void registerThreeDWindow(ViewRole role, ThreeDWindowHooks hooks) { threeDWindowHooks(role) = std::move(hooks); }

bool threeDWindowShown(ViewRole role) {
    const ThreeDWindowHooks& hooks = threeDWindowHooks(role);
    return hooks.shown && hooks.shown();
}

bool anotherLoopViewShown(ViewRole closing) {
    for (ViewRole role : {ViewRole::Face, ViewRole::News, ViewRole::Dream, ViewRole::Room})
        if (role != closing && threeDWindowShown(role)) return true;
    return false;
}

void stopRenderLoopUnlessAnotherViewShows(ThreeDState& state, ViewRole closing) {
    if (!anotherLoopViewShown(closing)) state.renderLoopOn = false;
    // The software renderer's frame buffers, freed as each frame ends, are kept by the allocator
    // (the engine's start asks it to); once a view closes they go back to the system.
    releaseFreedMemory();
}

}  // namespace zv::three_d
