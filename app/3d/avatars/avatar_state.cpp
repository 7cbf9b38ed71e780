#include "3d/avatars/avatar_state.h"

namespace zv::avatars {

AvatarState& avatarState() {
    static AvatarState state;
    return state;
}

void resetAvatarStateForTests() { avatarState() = {}; }

}  // namespace zv::avatars
