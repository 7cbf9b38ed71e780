// The program's 2D face and 3D views as the face animation sees them. Until the scene layer and
// the 3D layer provide the real ones, these stand in and move nothing.
#pragma once

#include "speech/face_pictures.h"
#include "speech/three_d_views.h"

namespace zv::speech {

FacePictures& programFacePictures();
ThreeDViews& programThreeDViews();
// Whether the mouth-shape speech interface is speaking.
bool programMouthShapeSpeaking();

}  // namespace zv::speech
