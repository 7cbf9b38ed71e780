#include "3d/shared/view_hooks.h"

#include <array>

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
}

}  // namespace zv::three_d
