#include "speech/face_animation.h"

#include <optional>
#include <utility>

#include "3d/shared/blink_weight.h"

namespace zv::speech {

namespace {

constexpr int kBlinkFirstFrame = 1;
constexpr int kBlinkTurnFrame = 6;       // the character's blink turns here without showing it
constexpr int kUsersBlinkTurnFrame = 5;   // the user's blink shows this one, then turns
constexpr int kRaisedBrowBlinkOffset = 10;
constexpr int kBrowDownFrame = 6;
constexpr int kBrowUpFrame = 11;
constexpr int kSmileNoneFrame = 45;
constexpr int kSmileFullFrame = 52;
constexpr int kBrowChanceOutOf = 10;
constexpr int kSmileChanceOutOf = 40;

}  // namespace

FaceAnimation::FaceAnimation(SpeechState& state, FacePictures& pictures, ThreeDViews& views, FaceTimers& timers,
                             Random random, SpeakingCheck controlSpeaking)
    : state_(state),
      pictures_(pictures),
      views_(views),
      timers_(timers),
      random_(std::move(random)),
      controlSpeaking_(std::move(controlSpeaking)) {}

int FaceAnimation::draw(int outOf) { return static_cast<int>(random_() * outOf) + 1; }

void FaceAnimation::onCharacterBlinkTick() {
    FaceState& f = face();
    if (f.blinkFrame == kBlinkTurnFrame) f.blinkRunningBack = true;
    if (f.blinkFrame == kBlinkFirstFrame) f.blinkRunningBack = false;
    if (f.blinkRunningBack) {
        --f.blinkFrame;
        showCharacterBlink();
    } else {
        showCharacterBlink();
        ++f.blinkFrame;
    }
    if (f.blinkFrame == kBlinkFirstFrame) timers_.setEnabled(FaceTimer::CharacterBlink, false);
}

void FaceAnimation::showCharacterBlink() {
    FaceState& f = face();
    // A hidden picture keeps its frame and level, but the count runs on so the blink still ends.
    if (pictures_.blinkVisible(Face::Character)) {
        pictures_.showBlinkFrame(Face::Character, f.blinkFrame + (f.browRaised ? kRaisedBrowBlinkOffset : 0));
        f.blinkLevel[0] = f.blinkFrame - 1;
    }
    if (views_.renderLoopOn() && views_.faceLoaded()) {
        // The running render loop draws the new weight in its next pass.
        // Frame 5 keeps the shut weight of frame 4, so the eyes stay shut across the turn.
        if (const std::optional<float> weight = three_d::blinkMorphWeight(f.blinkFrame))
            views_.setMorphWeight(MorphTarget::FaceBlink, *weight);
    }
}

void FaceAnimation::onUserBlinkTick() {
    FaceState& f = face();
    if (f.userBlinkFrame == kUsersBlinkTurnFrame) f.userBlinkRunningBack = true;
    if (f.userBlinkFrame == kBlinkFirstFrame) f.userBlinkRunningBack = false;
    // Before the first blink the frame is 0, so that blink only steps to 1 and ends.
    f.userBlinkFrame += f.userBlinkRunningBack ? -1 : 1;
    showUsersBlink();
    if (f.userBlinkFrame == kBlinkFirstFrame) timers_.setEnabled(FaceTimer::UserBlink, false);
}

void FaceAnimation::showUsersBlink() {
    FaceState& f = face();
    if (!pictures_.blinkVisible(Face::User)) return;
    pictures_.showBlinkFrame(Face::User, f.userBlinkFrame);
    f.blinkLevel[1] = f.userBlinkFrame - 1;
}

void FaceAnimation::onBrowChanceTick() {
    // Moving the brows mid-blink would fight the blink over the same picture.
    if (draw(kBrowChanceOutOf) == 1 && !timers_.enabled(FaceTimer::CharacterBlink))
        timers_.setEnabled(FaceTimer::BrowMove, true);
}

void FaceAnimation::onBrowMoveTick() {
    FaceState& f = face();
    if (!f.browSetLoaded) return;
    f.browFrame += f.browLowering ? -1 : 1;
    // Shown even while hidden, so the picture is right when it shows again.
    pictures_.showBlinkFrame(Face::Character, f.browFrame);
    if (f.browFrame == kBrowUpFrame && !f.browLowering) {
        f.browLowering = true;
        f.browRaised = true;
        timers_.setEnabled(FaceTimer::BrowMove, false);
    } else if (f.browFrame == kBrowDownFrame && f.browLowering) {
        f.browLowering = false;
        f.browRaised = false;
        timers_.setEnabled(FaceTimer::BrowMove, false);
    }
}

void FaceAnimation::onSmileChanceTick() {
    // The lip-sync owns the mouth while anything is spoken; a user line spoken with visemes does
    // not count, as the character's mouth is free then.
    if ((controlSpeaking_ && controlSpeaking_()) || state_.speakingNow) return;
    if (draw(kSmileChanceOutOf) == 1) timers_.setEnabled(FaceTimer::SmileMove, true);
}

void FaceAnimation::onSmileMoveTick() {
    FaceState& f = face();
    if (!f.smileSetLoaded) return;
    if (f.smileFrame == kSmileNoneFrame && !f.smileFading) f.smileOn = true;
    f.smileFrame += f.smileFading ? -1 : 1;
    pictures_.showMouthFrame(Face::Character, f.smileFrame);
    // Drawn on every tick, though only the full smile's tick uses it.
    const bool holdFullSmile = draw(2) == 1;
    if (f.smileFrame == kSmileFullFrame && !f.smileFading) {
        f.smileFading = true;
        f.smileOn = true;
        // A held smile fades when the next chance starts the timer again.
        if (holdFullSmile) timers_.setEnabled(FaceTimer::SmileMove, false);
    } else if (f.smileFrame == kSmileNoneFrame && f.smileFading) {
        f.smileFading = false;
        f.smileOn = false;
        timers_.setEnabled(FaceTimer::SmileMove, false);
    }
}

}  // namespace zv::speech
