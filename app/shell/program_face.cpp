/*
 * Hands the speech code the face pictures, the 3D views and the question whether the speech is
 * speaking by mode, each wrapped in a function that fetches its object when called.
 */
#include "speech/program_face.h"

#include "speech/synthesised_speech.h"

#include "shell/three_d_views_wiring.h"
#include "scenes/frame_sets.h"
#include "scenes/scene_face_pictures.h"
#include "scenes/scene_loader.h"

namespace zv::speech {

[[maybe_unused]] const bool programFacePicturesHandedIn = programFacePictures.handIn([]() -> FacePictures& {
    // Made at the first call and kept; the current scene is not asked for again later.
    static SceneFacePictures pictures(programSceneBoxes(), currentScene().faces);
    return pictures;
});

[[maybe_unused]] const bool programThreeDViewsHandedIn = programThreeDViews.handIn([]() -> ThreeDViews& { return three_d::programSpeechViews(); });

[[maybe_unused]] const bool programMouthShapeSpeakingHandedIn = programMouthShapeSpeaking.handIn([]() -> bool { return programSpeech().modeSpeaking(); });

}  // namespace zv::speech
