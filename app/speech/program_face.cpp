#include "speech/program_face.h"

#include "speech/synthesised_speech.h"

#include "3d/three_d_state.h"
#include "scenes/frame_sets.h"
#include "scenes/scene_face_pictures.h"
#include "scenes/scene_loader.h"

namespace zv::speech {

namespace {

// Only the render loop's switch exists so far; no view is built and no model loaded. The 3D layer
// replaces this with its views and avatars.
class NoModelThreeDViews final : public ThreeDViews {
public:
    bool renderLoopOn() override { return threeDState().renderLoopOn; }
    bool faceLipSyncOn() override { return false; }
    bool faceLoaded() override { return false; }
    bool roomStarted() override { return false; }
    bool viewVisible(View3D) override { return false; }
    void setMorphWeight(MorphTarget, float) override {}
    void redraw(View3D) override {}
    void drawRoomFrame() override {}
};

}  // namespace

FacePictures& programFacePictures() {
    static SceneFacePictures pictures(programSceneBoxes(), currentScene().faces);
    return pictures;
}

ThreeDViews& programThreeDViews() {
    static NoModelThreeDViews views;
    return views;
}

bool programMouthShapeSpeaking() { return programSpeech().modeSpeaking(); }

}  // namespace zv::speech
