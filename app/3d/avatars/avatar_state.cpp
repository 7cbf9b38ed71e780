/*
 * Holds the single avatar state, created at the first call and shared by reference, and builds the
 * avatars' file paths.
 */
#include "3d/avatars/avatar_state.h"

#include "program/data_files.h"

namespace zv::avatars {

AvatarState& avatarState() {
    static AvatarState state;
    return state;
}

void resetAvatarStateForTests() { avatarState() = {}; }

std::string avatarFile(std::string_view name) {
    return name.empty() ? std::string() : dataPath("3DMedia\\Data\\" + std::string(name));
}

}  // namespace zv::avatars
