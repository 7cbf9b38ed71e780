// The 2D face that speech and the face animation move, over the scene's boxes and the face lists
// the scene loader composed: showing frame n of a mouth or blink puts the list's picture n, drawn
// over the list's keyed first picture, into the box. A frame the list does not hold leaves the box's
// picture as it is.
#pragma once

#include "scenes/face_sets.h"
#include "scenes/scene_boxes.h"
#include "speech/face_pictures.h"

namespace zv {

class SceneFacePictures final : public speech::FacePictures {
public:
    SceneFacePictures(SceneBoxes& boxes, const FaceLists& lists) : boxes_(boxes), lists_(lists) {}

    bool mouthVisible(speech::Face face) override;
    void setMouthVisible(speech::Face face, bool visible) override;
    void showMouthFrame(speech::Face face, int frame) override;
    bool blinkVisible(speech::Face face) override;
    void showBlinkFrame(speech::Face face, int frame) override;

private:
    void show(SceneBox box, const ImageList& list, const char* key, int frame);

    SceneBoxes& boxes_;
    const FaceLists& lists_;
};

}  // namespace zv
