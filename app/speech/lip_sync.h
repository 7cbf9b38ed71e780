// The mouths follow the speech: each viseme or mouth shape the speech interfaces raise becomes a
// mouth picture on the 2D face, mouth weights on the live 3D avatars and one immediate frame of
// each visible 3D view. The end of a speech puts the mouths and the face avatar back to rest.
//
// A speech event must never break the speech, so every picture, weight or redraw that fails is
// skipped and the next one still runs; a question about the views that fails counts as "no".
#pragma once

#include "speech/face_pictures.h"
#include "speech/speech_state.h"
#include "speech/three_d_views.h"

namespace zv::speech {

class LipSync {
public:
    LipSync(SpeechState& state, FacePictures& pictures, ThreeDViews& views);

    // A viseme of the viseme interface, 0 (silence) to 21; other ids still show their frame
    // number and redraw, but move no weight.
    void onViseme(int visemeId, Speaker speaker);
    // A mouth shape of the mouth-shape interface, reduced to one of six mouth levels. Only the
    // speaking control publishes the level; its silent twin (publishesLevel false) does not.
    void onMouthShape(int jawOpening, int lipTension, Speaker speaker, bool publishesLevel);
    // The mouth-shape interface has finished a speech: both mouths and the face avatar rest.
    void onSpeakingDone();
    // The mouth-shape interface's audio has stopped.
    void onAudioStopped();

private:
    bool visible(View3D view);
    void setWeights(MorphTarget open, MorphTarget pucker, float openWeight, float puckerWeight);
    void redrawIfVisible(View3D view);
    void setFaceWeightsAndRedraw(View3D view, float openWeight, float puckerWeight);

    SpeechState& state_;
    FacePictures& pictures_;
    ThreeDViews& views_;
};

}  // namespace zv::speech
