// What the room frame and the speech-time redraw draw of the avatars.
#pragma once

#include "3d/avatars/avatar_state.h"
#include "speech/speech_redraws.h"

namespace zv::avatars {

// Both bodies, the user's eyes, the always-worn garments, the garments switched on and each
// avatar's hair of its type, in the room frame's order (after the skeletons, which the room draws).
void renderAvatars(three_d::Engine3D& engine);

// The engine object behind a companion model of the speech-time redraw (0 for the face view's
// models and for the skeleton, which the room owns), whether a garment is worn, and her hair type.
ObjectId companionObject(speech::SceneModel model);
bool companionWears(speech::Garment garment);
int companionHairType();

}  // namespace zv::avatars
