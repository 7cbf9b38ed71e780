// What the speech and the face animation share with the rest of the program: who is speaking, the
// speech brackets, and the face values that the mouth, blink, eyebrow and smile steps move. The
// full-screen chat reads the published mouth and blink values to pick its own pictures.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "program/speaker.h"

namespace zv::speech {

using Speaker = zv::Speaker;

// The two speech interfaces a speaker can use; settings and scene files store their numbers.
inline constexpr int kMouthShapeInterface = 4;  // modes, counted from 1; raises mouth shapes
inline constexpr int kVisemeInterface = 5;      // voices, counted from 0; raises visemes

// The blink, eyebrow and smile of the 2D face (frame numbers of the scene's sets).
struct FaceState {
    int blinkFrame = 1;               // the character's blink, 1 to 6
    bool blinkRunningBack = false;    // the blink has turned and runs back to 1
    int userBlinkFrame = 0;           // 0 before the user's first blink, then 1 to 5
    bool userBlinkRunningBack = false;
    std::array<int32_t, 2> blinkLevel{};  // 0: the character's blink frame - 1; 1: the user's
    int16_t browFrame = 5;            // 5 after a scene load, 6 (down) to 11 (up) once moved
    bool browLowering = false;        // the next eyebrow run lowers
    bool browRaised = false;          // the blink uses the raised-brow frames
    bool browSetLoaded = false;       // the scene's blink set has eyebrow frames
    int16_t smileFrame = 44;          // 44 after a scene load, then 45 (no smile) to 52 (full)
    bool smileFading = false;
    bool smileOn = false;             // the mouth rests on, and lip-syncs with, the smiling set
    bool smileSetLoaded = false;      // the scene has a smiling mouth set
};

struct SpeechState {
    bool speakingNow = false;         // a reply is being spoken
    bool voiceBusy = false;           // a speech of the viseme interface is being waited for
    int32_t currentVisemeFrame = 0;   // the latest viseme + 1, whoever spoke it
    int32_t mouthLevel = 0;           // the latest mouth level 1 to 6 of the mouth-shape interface
    int defaultVoicePosition = 0;     // the viseme interface's default voice, found at start-up
    FaceState face;
};

SpeechState& speechState();
// Back to the values at program start (tests).
void resetSpeechStateForTests();

}  // namespace zv::speech
