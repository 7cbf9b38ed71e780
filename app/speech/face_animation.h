// The face's idle life between (and partly during) replies: the character's blink, which the
// talking head's blink weight follows, the user figure's blink, the eyebrows going up and down, and
// the smile. Each runs as a small state machine on its own timer and ends by switching that timer
// off; the chance timers start the eyebrow and smile runs now and then. The values moved live in
// FaceState, where the lip-sync and the full-screen chat read them.
#pragma once

#include <functional>

#include "speech/face_pictures.h"
#include "speech/speech_state.h"
#include "speech/three_d_views.h"

namespace zv::speech {

enum class FaceTimer { CharacterBlink, UserBlink, BrowChance, BrowMove, SmileChance, SmileMove };

// The six timers the animation switches; the program's are Qt timers, tests record the calls.
class FaceTimers {
public:
    virtual ~FaceTimers() = default;
    virtual bool enabled(FaceTimer timer) = 0;
    virtual void setEnabled(FaceTimer timer, bool on) = 0;
};

class FaceAnimation {
public:
    // A uniform number in [0, 1).
    using Random = std::function<double()>;
    // Whether the mouth-shape speech interface is speaking now (it speaks the user's lines too).
    using SpeakingCheck = std::function<bool()>;

    FaceAnimation(SpeechState& state, FacePictures& pictures, ThreeDViews& views, FaceTimers& timers,
                  Random random, SpeakingCheck controlSpeaking);

    // The character's blink: shows a frame, then steps; runs 1 to 5, turns at 6 and ends back at 1.
    void onCharacterBlinkTick();
    // The user figure's blink: steps, then shows; runs 2 to 5, turns at 5 and ends at 1.
    void onUserBlinkTick();
    // One in ten: raises or lowers the eyebrows, unless the character is blinking.
    void onBrowChanceTick();
    void onBrowMoveTick();
    // One in forty while nothing is spoken: starts (or fades a held) smile.
    void onSmileChanceTick();
    void onSmileMoveTick();

private:
    FaceState& face() { return state_.face; }
    // A whole number from 1 to outOf.
    int draw(int outOf);
    void showCharacterBlink();
    void showUsersBlink();

    SpeechState& state_;
    FacePictures& pictures_;
    ThreeDViews& views_;
    FaceTimers& timers_;
    Random random_;
    SpeakingCheck controlSpeaking_;
};

}  // namespace zv::speech
