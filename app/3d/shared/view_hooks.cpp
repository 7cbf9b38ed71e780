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

}  // namespace zv::three_d
