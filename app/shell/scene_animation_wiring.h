// The program's scene animation: one state and its frame lists, the Qt timers (the heartbeat every
// 100 ms, the players and pauses), the players over the main window's boxes, the scene as speech
// sees it and the news picture's drag. Timers and players are made on first use and never destroyed.
#pragma once

#include "scenes/heartbeat.h"
#include "scenes/main_animation.h"
#include "scenes/misc_animation.h"
#include "scenes/news_placement.h"
#include "scenes/scene_animation_state.h"
#include "scenes/scene_sound_player.h"
#include "scenes/scene_timers.h"
#include "scenes/trigger_picture.h"
#include "speech/face_pictures.h"

class MainWindow;

namespace zv {

SceneAnimationState& sceneAnimationState();
SceneAnimationLists& sceneAnimationLists();
SceneTimers& sceneTimers();
TriggerPicture& programTriggerPicture();
// The trigger picture's frames; -1 while the scene has no trigger picture.
int triggerFrameCount();
MiscAnimation& programMiscAnimation();
MainAnimation& programMainAnimation();
SceneSoundPlayer& programSceneSoundPlayer();
Heartbeat& programHeartbeat();
speech::TalkingScene& programSceneTalking();

// The main window's news picture takes its drag, and its heartbeat starts beating.
void attachSceneAnimation(MainWindow& main);

// The chat's trigger words in a scene without a trigger picture: the scene picture shows the
// alternate picture, as the loader scaled it.
void showAlternateBackground();
// The options window's sensor-board switch.
void setSensorBoardOn(bool on);

// Back to the values at program start, every timer off (tests).
void resetSceneAnimationForTests();

}  // namespace zv
