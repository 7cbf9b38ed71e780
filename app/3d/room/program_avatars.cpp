/*
 * Passes the room's avatar calls on to the free functions of the avatars' code, with the companion
 * as the girl and the user as the boy. No avatar data is kept here: body and shadow ids are read
 * from the shared avatar state at each call, so they are only as complete as the loading done so
 * far.
 */
#include "3d/room/program_avatars.h"

#include "3d/avatars/appearance.h"
#include "3d/avatars/avatar_build.h"
#include "3d/avatars/avatar_drawing.h"
#include "3d/avatars/avatar_state.h"
#include "3d/avatars/garments.h"
#include "3d/avatars/hair.h"
#include "3d/room/skeletons.h"

namespace zv::room {

using namespace zv::avatars;

void ProgramAvatars::loadMaterials() { loadCharacterMaterials(engine_); }
// Room asks for this right after loadMaterials and makes a material of its own if the answer is 0.
three_d::MaterialId ProgramAvatars::shadowMaterial() { return avatarState().materials.shadow; }
void ProgramAvatars::loadBodies(const RoomSkeletons& s) {
    loadGirl(engine_, s.companion);
    loadBoy(engine_, s.user);
}
void ProgramAvatars::loadHair(const RoomSkeletons& s) {
    loadGirlHair(engine_, s.companion);
    // The user's hair wears the 3D views' plain material "mat2".
    loadBoyHair(engine_, s.user, state_.userHairMaterial);
}
void ProgramAvatars::loadTextures() { loadCharacterTextures(engine_); }
void ProgramAvatars::loadClothes(const RoomSkeletons& s) {
    loadGirlClothes(engine_, s.companion);
    loadBoyClothes(engine_, s.user);
}
void ProgramAvatars::loadAppearance() { loadAppearanceFile(engine_); }
// The qualified name is needed: inside the class the plain name finds this method, not the free
// function.
void ProgramAvatars::renderAvatars() { zv::avatars::renderAvatars(engine_); }
ObjectId ProgramAvatars::companionBody() { return avatarState().girlBody; }
ObjectId ProgramAvatars::userBody() { return avatarState().boyBody; }
ObjectId ProgramAvatars::companionModel(int sceneModel) {
    // The number is cast without a range check, so callers must pass a value of the enumeration.
    return companionObject(static_cast<speech::SceneModel>(sceneModel));
}
bool ProgramAvatars::companionWears(int garment) { return zv::avatars::companionWears(static_cast<speech::Garment>(garment)); }
int ProgramAvatars::companionHairType() { return zv::avatars::companionHairType(); }

three_d::PreparationList roomAvatarFilesToPrepare() {
    three_d::PreparationList list;
    // Skeletons lead the list and the appearance ends it, matching Room::buildSteps; a change of
    // loading order there belongs here too.
    for (const SkeletonModel* skeleton : {&companionSkeletonModel(), &userSkeletonModel()})
        list.model(avatarFile(skeleton->modelFile));
    list.add(avatarFilesToPrepare());
    list.add(appearanceFilesToPrepare());
    return list;
}

}  // namespace zv::room
