// The program's 2D face and 3D views as the face animation sees them: the face is the scene's
// (the main window's boxes and the face lists of the scene loaded last), the 3D views are the 3D
// layer's. Declared here so the speech can ask for them; the shell, which knows the scenes and the
// 3D views, makes them (shell/program_face.cpp).
#pragma once

#include "platform/handed_in.h"
#include "speech/face_pictures.h"
#include "speech/three_d_views.h"

namespace zv::speech {

inline constinit zv::HandedIn<FacePictures&()> programFacePictures{"programFacePictures"};
inline constinit zv::HandedIn<ThreeDViews&()> programThreeDViews{"programThreeDViews"};
// Whether the mouth-shape speech interface is speaking.
inline constinit zv::HandedIn<bool()> programMouthShapeSpeaking{"programMouthShapeSpeaking"};

}  // namespace zv::speech
