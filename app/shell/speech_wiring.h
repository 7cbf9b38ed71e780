// The program's speech: its one Speaking over the espeak-ng engine, the main window's boxes, the
// scene's face and the 3D views, and the lip sync that the engine's events drive.
#pragma once

#include "speech/face_pictures.h"
#include "speech/lip_sync.h"
#include "speech/speaking.h"

namespace zv::speech {

Speaking& programSpeaking();
LipSync& programLipSync();
// The scene's main animation and first sound as the speaking steps see them.
TalkingScene& programTalkingScene();

// At start-up, once the settings are read: the default voices, and the mode interface prepared
// when the character speaks with it.
void prepareProgramVoices();

// Lets events run until the character's blink has ended: before a line is taken, so that the
// blink does not freeze half-closed while the turn runs. Gives up after a blink's length twice.
void waitForCharacterBlink();

}  // namespace zv::speech
