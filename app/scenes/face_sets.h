// The face's frame sets: the character's talking and smiling mouths, its blink and eyebrows, and the
// user figure's mouth and blink. Each set is composed once per scene load into its list, position p
// holding the set's frame F(p) drawn over its frame 01; the speech and the face animation then only
// show positions of these lists.
#pragma once

#include <array>
#include <string_view>

#include "scenes/frame_sets.h"
#include "scenes/image_list.h"
#include "scenes/scene_boxes.h"
#include "speech/face_animation.h"
#include "speech/speech_state.h"

namespace zv {

// F(p) of the talking mouths, positions 1 to 22 (one per viseme); also the user's mouth.
inline constexpr std::array<int, 22> kTalkingMouthFrames = {1, 5, 5, 4, 4, 3, 3, 7, 7, 5, 7,
                                                             4, 4, 7, 6, 2, 7, 3, 2, 2, 3, 1};
// Positions 23 to 44 (the visemes smiling) and 45 to 52 (the smile growing), from the smiling set.
inline constexpr std::array<int, 30> kSmilingMouthFrames = {8,  12, 12, 13, 11, 10, 10, 14, 14, 14,
                                                             14, 11, 11, 14, 13, 9,  14, 10, 9,  9,
                                                             10, 8,  1,  2,  3,  4,  5,  6,  7,  8};
inline constexpr int kFirstSmilingPosition = 23;
// Positions 1 to 5 of a blink list, the character's and the user's.
inline constexpr std::array<int, 5> kBlinkFrames = {1, 1, 2, 3, 4};
// Positions 6 to 15 of the character's blink list, from the eyebrow set.
inline constexpr std::array<int, 10> kEyebrowFrames = {1, 2, 3, 4, 5, 6, 7, 8, 9, 9};
inline constexpr int kFirstEyebrowPosition = 6;

// The keys the lists' position 1 carries.
inline constexpr const char* kCharacterMouthKey = "ZMT";
inline constexpr const char* kCharacterBlinkKey = "ZBL";
inline constexpr const char* kUserMouthKey = "UMT";
inline constexpr const char* kUserBlinkKey = "UBL";

struct FaceLists {
    ImageList characterMouths;  // 1 to 52
    ImageList characterBlinks;  // 1 to 15
    ImageList userMouths;       // 1 to 22
    ImageList userBlinks;       // 1 to 5
};

// What the face sets of one load work with: the scene text, the load's frames, the main window's
// boxes, the scratch list the composing goes through, and the face animation's values and timers
// that a new scene puts back.
struct FaceSetLoad {
    std::string_view text;
    FrameSetLoad& frames;
    SceneBoxes& boxes;
    ImageList& scratch;
    FaceLists& lists;
    speech::FaceState& face;
    speech::FaceTimers& timers;
};

// "ZM=" (talking, frames 01 to 07, box at "ZMx=", "ZMy=") and "ZS=" (smiling, frames 01 to 14,
// taking the talking frames' size). Whatever the scene holds, the character stops smiling.
void loadCharacterMouths(const FaceSetLoad& load);
// "ZB=" (blink, frames 01 to 04, box at "ZBx=", "ZBy=") and "ZBr=" (eyebrows, frames 01 to 09,
// taking the blink frames' size). The eyebrows come down and rest; their chance timer runs only
// for a scene with "ZBr=".
void loadCharacterBlinks(const FaceSetLoad& load);
// "UM=" (frames 01 to 07, box at "UMx=", "UMy=") and "UB=" (frames 01 to 04, box at "UBx=",
// "UBy="). True when the scene has a user mouth ("UM=").
bool loadUserSets(const FaceSetLoad& load);

}  // namespace zv
