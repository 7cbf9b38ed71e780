// The avatars' garments: one actor each, bound to the avatar's skeleton, drawn while its switch is
// on (avatarState().wearing). Dressing never makes or destroys an actor: it switches, reshapes and
// recolours the actors built here.
#pragma once

#include "3d/avatars/avatar_state.h"
#include "3d/engine/prepared_files.h"

namespace zv::avatars {

// The companion's thirteen garments with their morph pairs, on girlSkeleton.
void loadGirlClothes(three_d::Engine3D& engine, ObjectId girlSkeleton);
// The user's seven garments, on boySkeleton.
void loadBoyClothes(three_d::Engine3D& engine, ObjectId boySkeleton);
// What loadGirlClothes and loadBoyClothes read, in their order.
three_d::PreparationList garmentFilesToPrepare();

// Morph target names of the garments that follow the body's shape.
inline constexpr const char* kBraBustTarget = "CharABra1Big";
inline constexpr const char* kSweaterBustTarget = "GirlSweaterMorph1";
inline constexpr const char* kJeansHipTarget = "GirlJeansMorph1";
inline constexpr const char* kSkirtHipTarget = "GirlskirtMorph1";
inline constexpr const char* kPantiesHipTarget = "GirlPanties1Morph1";
inline constexpr const char* kLongHairBustTarget = "CharALongHairBigTits";

// Body shapes, value 0 to 100 (weight value / 100, not clamped), recorded in avatarState().shapes.
// The bust reaches the body, the bra and the long hair, and the sweater when sweaterToo (the
// dressing room's slider: always; the appearance file: only when the sweater is worn).
void applyBustShape(three_d::Engine3D& engine, int value, bool sweaterToo);
// The hips reach the body, the jeans, the skirt and the panties.
void applyHipShape(three_d::Engine3D& engine, int value);
void applyFaceShape(three_d::Engine3D& engine, int value);
void applyElfEars(three_d::Engine3D& engine, int value);
// A sweater put on follows the current bust value.
void sweaterFollowsBust(three_d::Engine3D& engine);

}  // namespace zv::avatars
