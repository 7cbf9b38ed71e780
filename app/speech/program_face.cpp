#include "speech/program_face.h"

#include "speech/synthesised_speech.h"

#include "3d/three_d_state.h"

namespace zv::speech {

namespace {

// No scene has prepared any pictures: nothing shows, and a frame has nowhere to go. The scene
// layer replaces this with the frame sets it loads.
class NoScenePictures final : public FacePictures {
public:
    bool mouthVisible(Face) override { return false; }
    void setMouthVisible(Face, bool) override {}
    void showMouthFrame(Face, int) override {}
    bool blinkVisible(Face) override { return false; }
    void showBlinkFrame(Face, int) override {}
};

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
    static NoScenePictures pictures;
    return pictures;
}

ThreeDViews& programThreeDViews() {
    static NoModelThreeDViews views;
    return views;
}

bool programMouthShapeSpeaking() { return programSpeech().modeSpeaking(); }

}  // namespace zv::speech
