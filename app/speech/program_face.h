// The program's 2D face and 3D views as the face animation sees them: the face is the scene's
// (the main window's boxes and the face lists of the scene loaded last), the 3D views are the 3D
// layer's. Declared here so the speech can ask for them; the shell, which knows the scenes and the
// 3D views, makes them (shell/program_face.cpp).
#pragma once

#include "speech/face_pictures.h"
#include "speech/three_d_views.h"

namespace zv::speech {

FacePictures& programFacePictures();
ThreeDViews& programThreeDViews();
// Whether the mouth-shape speech interface is speaking.
bool programMouthShapeSpeaking();

}  // namespace zv::speech
