// Hair: three actors per avatar (1 long, 2 bobbed, 3 curly), all bound to the avatar's skeleton;
// the frame draws the one of the avatar's hair type. One texture per avatar, combined from a
// colour picture and the style's alpha map, is on all three.
#pragma once

#include <string>

#include "3d/avatars/avatar_state.h"
#include "3d/engine/prepared_files.h"

namespace zv::avatars {

// The companion's three hair actors (the long one with its bust target) and the first texture:
// long and blond.
void loadGirlHair(three_d::Engine3D& engine, ObjectId girlSkeleton);
// The user's three; plainMaterial is the engine start-up's plain material ("mat2").
void loadBoyHair(three_d::Engine3D& engine, ObjectId boySkeleton, MaterialId plainMaterial);
// What loadGirlHair and loadBoyHair read, in their order.
three_d::PreparationList hairFilesToPrepare();
// What changeGirlHair and changeBoyHair read for these colour words with these hair types.
three_d::PreparationList hairLookFilesToPrepare(int girlType, const std::string& girlColor, int boyType,
                                                const std::string& boyColor);

// Stores the colour word in lower case; for a word of the avatar's table rebuilds the hair texture
// for the current hair type and puts it on all three actors. Any other word changes nothing else.
void changeGirlHair(three_d::Engine3D& engine, const std::string& color);
void changeBoyHair(three_d::Engine3D& engine, const std::string& color);

}  // namespace zv::avatars
