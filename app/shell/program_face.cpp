#include "speech/program_face.h"

#include "speech/synthesised_speech.h"

#include "shell/three_d_views_wiring.h"
#include "scenes/frame_sets.h"
#include "scenes/scene_face_pictures.h"
#include "scenes/scene_loader.h"

namespace zv::speech {

FacePictures& programFacePictures() {
    static SceneFacePictures pictures(programSceneBoxes(), currentScene().faces);
    return pictures;
}

ThreeDViews& programThreeDViews() { return three_d::programSpeechViews(); }

bool programMouthShapeSpeaking() { return programSpeech().modeSpeaking(); }

}  // namespace zv::speech
