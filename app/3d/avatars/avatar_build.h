// Building the two room avatars on the 3D engine, in the room build-up's order:
//   loadCharacterMaterials   (before the skeletons: they wear materials.shadow)
//   [the room makes both skeletons and stands them on the land]
//   loadGirl, loadBoy         (bodies bound to the skeletons, with their morph targets)
//   loadGirlHair, loadBoyHair (hair.h)
//   loadCharacterTextures     (the fixed garment pictures)
//   loadGirlClothes, loadBoyClothes (garments.h)
//   applyDefaultAppearance    (skin sets, hair colour, bra on; the appearance file will replace it)
// Models and pictures are read from the avatars' folder (avatarFile: the data folder's
// 3DMedia\Data). A model or picture that is missing leaves its part of the avatar
// without geometry or picture; the rest is still built.
#pragma once

#include "3d/avatars/avatar_state.h"
#include "3d/engine/prepared_files.h"

namespace zv::avatars {

// What the build reads of the avatars' files before the appearance file, in its order (bodies with
// their targets, hair, the fixed garment pictures, garments), to be read ahead of the room's first
// opening. The pictures the appearance file picks are read by the build itself.
three_d::PreparationList avatarFilesToPrepare();

// The eleven avatar materials with their fixed light values.
void loadCharacterMaterials(three_d::Engine3D& engine);
// The fixed garment pictures, the two jeans pictures combined with their alpha pictures.
void loadCharacterTextures(three_d::Engine3D& engine);

// The companion's body "CharA" (Zuva4.X) on girlSkeleton, her twelve morph targets and the look-at
// dummy 10 units above bone 64 of the skeleton; her posture becomes "Standing+Idling".
void loadGirl(three_d::Engine3D& engine, ObjectId girlSkeleton);
// The user's body "CharB" (Kestrum1.X) and eyes "CharBEyes" on boySkeleton, his six morph targets.
void loadBoy(three_d::Engine3D& engine, ObjectId boySkeleton);

// The companion's morph targets in the order that gives their indices (the appearance file reads
// indices 4, 7, 8 and 9 back).
inline constexpr const char* kGirlTargets[12] = {
    "CharARef",     "CharAAhh",      "CharAOoh",       "CharABlink",   "CharASorvela",   "CharASmile",
    "CharARightBrow", "CharABigTits", "CharABigButt", "CharAElfEars", "CharALookRight", "CharALookLeft"};
inline constexpr const char* kBoyTargets[6] = {"CharBRef",      "CharBAhh",   "CharBOoh",
                                               "CharBBigPenis", "CharBBlink", "CharBSmile"};
inline constexpr const char* kStandingIdling = "Standing+Idling";

// The weight of the companion's target at an index of kGirlTargets (the reference, index 0, and an
// index out of range answer 0): the appearance file reads the shapes back this way.
float girlMorphWeightAt(three_d::Engine3D& engine, int index);

// What the room does last in its build-up until the appearance file is read: the state a missing
// appearance file gives (bra on, opacities 100 on their materials, the hair colour applied again,
// the skin sets "Pellira" and "Brusk").
void applyDefaultAppearance(three_d::Engine3D& engine);

}  // namespace zv::avatars
