// What the scene's moving parts keep between ticks: the scene sounds, the trigger picture, the misc
// and extra animations, the main animation and the sensor board's timing. The scene loader fills
// the settings once per scene, already as numbers and choices, so a tick never reads scene text;
// what a scene leaves out keeps the previous scene's value unless a reset says otherwise.
#pragma once

#include "scenes/image_list.h"
#include "scenes/scene_boxes.h"

namespace zv {

// Where in a cycle something happens ("Start" or "End" in the scene file); None for any other text.
enum class CycleSide { None, Start, End };

// How the scene's sounds (scene_sounds.h) are being played.
struct SoundPlayState {
    int sound1RepeatCount = 0;  // seconds counted by the repeat timer
    bool backgroundLoopStarted = false;
};

struct TriggerPictureState {
    int frameCount = -1;  // frames after frame 01, at most those loaded; -1: the scene has none
    int frame = 0;        // the position shown last; 0: none yet
    bool nextRunOpens = true;
};

enum class MiscLoopMode { PingPong, Loop, Still };

struct MiscAnimationState {
    // From the scene.
    int rarity = 0;
    int delaySeconds = 0;
    int delayAfterFrame = -1;  // loop mode pauses after this frame; -1: never
    MiscLoopMode mode = MiscLoopMode::PingPong;
    CycleSide pauseAt = CycleSide::None;
    int frameCount = 0;  // at most the frames loaded
    int extraFrameCount = 0;
    int extraRarity = 0;
    CycleSide extraAt = CycleSide::None;
    // Moving.
    int frame = 1;
    bool falling = false;
    int delayCount = 0;
    int extraFrame = 0;          // 0: no extra animation runs
    bool extraPending = false;   // survives scene loads
    int shownFrame = 0;          // the position last shown on the misc box, of either list
};

enum class MainLoopMode { Still, Loop, PingPong };

struct MainAnimationState {
    // From the scene.
    bool loaded = false;  // the scene has a main animation
    int frameCount = 0;   // at most the frames loaded
    int delaySeconds = 0;
    CycleSide pauseAt = CycleSide::None;
    int rarity = 0;
    int speedRarity = 0;
    int speedMinMs = 0;
    int speedMaxMs = 0;
    CycleSide talkAt = CycleSide::None;
    MainLoopMode mode = MainLoopMode::Still;
    bool mouthsPause = true;         // the mouths hide while it plays and speech waits for it
    double thrustSpeedFactor = 1.0;  // the sensor board's interval factor
    // Moving.
    int frame = 0;
    bool falling = false;
    int delayCount = 0;
};

struct SensorBoardState {
    bool on = false;          // the options window's hidden sensor-board switch
    int periodMs = 0;         // between the two hits before the last one
    long long lastHitMs = -1;
};

struct SceneAnimationState {
    SoundPlayState sounds;
    TriggerPictureState trigger;
    MiscAnimationState misc;
    MainAnimationState main;
    SensorBoardState sensor;
};

// The frame sets the animations show, each as the loader composed it: position 1 keyed, holding
// frame 01, and frame n at position n + 1.
struct SceneAnimationLists {
    ImageList trigger;  // key "TRG"
    ImageList misc;     // key "MSC"
    ImageList extra;    // key "MSC"
    ImageList main;     // key "MSC"
};

inline constexpr const char* kTriggerListKey = "TRG";
inline constexpr const char* kAnimationListKey = "MSC";

// Shows position `position` of `list` drawn over its keyed picture in `box`; false, and the box
// keeps its picture, when the list has no such position.
bool showListPosition(const ImageList& list, const char* key, int position, SceneBoxes& boxes, SceneBox box);

}  // namespace zv
