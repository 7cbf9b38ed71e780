/*
 * Turns speech's calls about a face into calls on the scene's boxes: the face picks the box and,
 * for a frame, also the list and key, and one shared step fetches and sets the picture. No
 * visibility is kept here; it is asked of the boxes each time.
 */
#include "scenes/scene_face_pictures.h"

namespace zv {

namespace {

SceneBox mouthBox(speech::Face face) {
    return face == speech::Face::Character ? SceneBox::CharacterMouth : SceneBox::UserMouth;
}

SceneBox blinkBox(speech::Face face) {
    return face == speech::Face::Character ? SceneBox::CharacterBlink : SceneBox::UserBlink;
}

}  // namespace

bool SceneFacePictures::mouthVisible(speech::Face face) { return boxes_.visible(mouthBox(face)); }

void SceneFacePictures::setMouthVisible(speech::Face face, bool visible) { boxes_.setVisible(mouthBox(face), visible); }

// Makes no visibility call, so showing or hiding the mouth is left to setMouthVisible.
void SceneFacePictures::showMouthFrame(speech::Face face, int frame) {
    if (face == speech::Face::Character) show(SceneBox::CharacterMouth, lists_.characterMouths, kCharacterMouthKey, frame);
    else show(SceneBox::UserMouth, lists_.userMouths, kUserMouthKey, frame);
}

bool SceneFacePictures::blinkVisible(speech::Face face) { return boxes_.visible(blinkBox(face)); }

void SceneFacePictures::showBlinkFrame(speech::Face face, int frame) {
    if (face == speech::Face::Character) show(SceneBox::CharacterBlink, lists_.characterBlinks, kCharacterBlinkKey, frame);
    else show(SceneBox::UserBlink, lists_.userBlinks, kUserBlinkKey, frame);
}

// The frame number serves as the list position unchanged, with no offset added.
void SceneFacePictures::show(SceneBox box, const ImageList& list, const char* key, int frame) {
    if (std::optional<QImage> picture = list.overlay(key, frame)) boxes_.setPicture(box, *picture);
}

}  // namespace zv
