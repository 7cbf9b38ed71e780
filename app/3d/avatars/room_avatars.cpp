/*
 * Passes the room's build and drawing calls on to the avatar functions, handing the companion's
 * skeleton to the girl's loaders and the user's to the boy's, and answers material and body ids
 * from the shared avatar state.
 */
#include "3d/avatars/room_avatars.h"

#include "3d/avatars/avatar_build.h"
#include "3d/avatars/avatar_drawing.h"
#include "3d/avatars/garments.h"
#include "3d/avatars/hair.h"
#include "3d/engine/engine_start.h"
#include "3d/three_d_state.h"

namespace zv::avatars {

void RoomAvatarBuild::loadMaterials() { loadCharacterMaterials(engine_); }

MaterialId RoomAvatarBuild::shadowMaterial() { return avatarState().materials.shadow; }

void RoomAvatarBuild::loadBodies(const room::RoomSkeletons& skeletons) {
    loadGirl(engine_, skeletons.companion);
    loadBoy(engine_, skeletons.user);
}

void RoomAvatarBuild::loadHair(const room::RoomSkeletons& skeletons) {
    loadGirlHair(engine_, skeletons.companion);
    // Without a callable the plain material is 0.
    loadBoyHair(engine_, skeletons.user, plainMaterial_ ? plainMaterial_() : 0);
}

void RoomAvatarBuild::loadTextures() { loadCharacterTextures(engine_); }

void RoomAvatarBuild::loadClothes(const room::RoomSkeletons& skeletons) {
    loadGirlClothes(engine_, skeletons.companion);
    loadBoyClothes(engine_, skeletons.user);
}

void RoomAvatarBuild::loadAppearance() { applyDefaultAppearance(engine_); }

// The qualified name reaches the free function; unqualified, the name would find this member
// instead.
void RoomAvatarBuild::renderAvatars() { avatars::renderAvatars(engine_); }

ObjectId RoomAvatarBuild::companionBody() { return avatarState().girlBody; }

ObjectId RoomAvatarBuild::userBody() { return avatarState().boyBody; }

room::RoomAvatars& programRoomAvatars() {
    // Created on the first call and kept; the material is looked up when the hair is loaded, not
    // here.
    static RoomAvatarBuild avatars(three_d::engine3D(), [] { return ::threeDState().userHairMaterial; });
    return avatars;
}

}  // namespace zv::avatars
