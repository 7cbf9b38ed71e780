// Stand-ins for the scene animations' part of a scene load and for the heartbeat's background
// loop, until the animations define them: no animation loads, nothing plays, no trigger picture.
#include "scenes/scene_sections.h"
#include "scenes/scene_sounds.h"

namespace zv {

void resetTriggerPictureForNewScene() {}
void loadTriggerPictureSection(const SceneSection&) {}
int triggerFrameCount() { return -1; }

void resetMiscAnimationsForNewScene() {}
void loadMiscAnimationSections(const SceneSection&) {}

void resetMainAnimationForNewScene() {}
void loadMainAnimationSection(const SceneSection&) {}

void stopBackgroundLoop() {}
void resetSoundPlayForNewScene() {}

}  // namespace zv
