/*
 * Picks the avatars' animations and times the companion's small facial movements, working between
 * the engine and the shared room state. The per-frame calls change animation ranges directly: one
 * sends a finished talk back to idle, the next starts a talk for a waiting request. The timer
 * calls mostly raise flags and counts in the state; the smile and brow flags are turned into morph
 * weights by the face code, which also clears them. The blink is the exception, since its tick
 * sets the morph weight itself.
 */
#include "3d/room/avatar_behaviour.h"

#include <string>

#include "3d/room/skeletons.h"
#include "3d/shared/blink_weight.h"
#include "zv/text.h"

namespace zv::room {
namespace {

using Timer = RoomControls::Timer;

// A talk may start only from these two postures, so a reply never breaks into a walk or another
// pose.
bool standing(const std::string& posture) { return posture == kStandingTalking || posture == kStandingIdling; }

}  // namespace

bool AvatarBehaviour::nearTheEnd(three_d::ObjectId skeleton) {
    // The comparison is strict: in a range 100 frames long, frame 88 is still too early and
    // anything past it counts.
    return p_.engine.animationFrame(skeleton) > p_.engine.animationLength(skeleton) - 12;
}

void AvatarBehaviour::alternateIdle(three_d::ObjectId skeleton) {
    if (!nearTheEnd(skeleton)) return;
    const std::string current = p_.engine.currentAnimationName(skeleton);
    // Ranges whose name lacks this text, such as a walk, are left to run on. The search ignores
    // case, while the comparisons with the two idle names below are exact.
    if (zv::lowerCase(current).find("talkanim1-idle") == std::string::npos) return;
    // Random values below 0.5 give 1 and the rest give 2.
    int n = static_cast<int>(2 * p_.random() + 1);
    // Drawing the idle that is already playing earns one more draw, not a forced change, so a
    // repeat is still possible but falls from one in two to one in four.
    if ((n == 1 && current == kIdle1) || (n == 2 && current == kIdle2)) n = static_cast<int>(2 * p_.random() + 1);
    const std::string next(n == 1 ? kIdle1 : kIdle2);
    p_.engine.blendToAnimationRange(skeleton, p_.engine.animationRangeByName(skeleton, next), 1.0f);
    p_.engine.setAnimationSpeed(skeleton, kIdleSpeed);
}

void AvatarBehaviour::checkAnimations() {
    const RoomSkeletons s = p_.skeletons();
    alternateIdle(s.companion);
    alternateIdle(s.user);
    for (std::string_view talk : {kTalk1, kTalk2, kTalk3}) {
        if (!nearTheEnd(s.companion)) continue;
        if (p_.engine.currentAnimationRange(s.companion) != p_.engine.animationRangeByName(s.companion, std::string(talk)))
            continue;
        p_.engine.setAnimationSpeed(s.companion, kIdleSpeed);
        p_.engine.blendToAnimationRange(s.companion, p_.engine.animationRangeByName(s.companion, std::string(kIdle1)), 3.0f);
        p_.state.companionPosture = kStandingIdling;
    }
    // The user's avatar goes back to its idle after talking, as the companion does; otherwise it
    // would keep its talk gestures for the rest of the run.
    if (nearTheEnd(s.user) &&
        p_.engine.currentAnimationRange(s.user) == p_.engine.animationRangeByName(s.user, std::string(kTalk1))) {
        p_.engine.setAnimationSpeed(s.user, kIdleSpeed);
        p_.engine.blendToAnimationRange(s.user, p_.engine.animationRangeByName(s.user, std::string(kIdle1)), 3.0f);
        p_.state.userPosture = kStandingIdling;
    }
}

void AvatarBehaviour::talkAnimate() {
    const RoomSkeletons s = p_.skeletons();
    RoomState& st = p_.state;
    if (st.companionTalkRequest) {
        if (standing(st.companionPosture)) {
            // For example 0.5 * 3 truncates to 1, so n is 2 and the second talk range plays.
            const int n = static_cast<int>(p_.random() * 3) + 1;
            const std::string_view talk = n == 1 ? kTalk1 : n == 2 ? kTalk2 : kTalk3;
            p_.engine.blendToAnimationRange(s.companion, p_.engine.animationRangeByName(s.companion, std::string(talk)), 0.5f);
            p_.engine.setAnimationSpeed(s.companion, kTalkSpeed);
        }
        // Cleared even when the posture refused the talk, so a request made at a bad moment is
        // dropped and not played late.
        st.companionTalkRequest = false;
    }
    if (st.userTalkRequest) {
        if (standing(st.userPosture)) {
            p_.engine.blendToAnimationRange(s.user, p_.engine.animationRangeByName(s.user, std::string(kTalk1)), 0.5f);
            p_.engine.setAnimationSpeed(s.user, kTalkSpeed);
        }
        st.userTalkRequest = false;
    }
}

void AvatarBehaviour::onExpressionTick() {
    SmileRamp& smile = p_.state.smile;
    const int r1 = static_cast<int>(p_.random() * 1000);
    // r1 lies between 0 and 999, so 34 values in 1000 pass: at one tick each 100 ms a blink starts
    // about every three seconds.
    if (!p_.controls.timerOn(Timer::Blink) && r1 > 965) p_.controls.setTimer(Timer::Blink, true);
    const int r2 = static_cast<int>(p_.random() * 1000);
    // One draw serves both smile tests, with 14 chances in 1000. A smile is lowered only after the
    // ramp has marked it full.
    if (smile.full && r2 > 985) smile.lowering = true;
    if (!smile.active && r2 > 985) smile.active = true;
}

void AvatarBehaviour::onBlinkTick() {
    RoomState& st = p_.state;
    const auto setWeight = [&](int step) {
        if (!st.started) return;
        if (std::optional<float> w = three_d::blinkMorphWeight(step)) p_.engine.setMorphWeight(p_.companionBody(), "CharABlink", *w);
    };
    // From step 1 the ticks set weights for steps 1, 2, 3, 4, then turn at 5 and set 4, 3, 2, 1,
    // where the timer is switched off. That makes eight ticks, and step 5 itself is never shown.
    if (st.blinkStep == 5) st.blinkDirection = 0;
    if (st.blinkStep == 1) st.blinkDirection = 1;
    if (st.blinkDirection == 1) {
        setWeight(st.blinkStep);
        ++st.blinkStep;
    }
    if (st.blinkDirection == 0) {
        --st.blinkStep;
        setWeight(st.blinkStep);
    }
    if (st.blinkStep == 1) p_.controls.setTimer(Timer::Blink, false);
}

void AvatarBehaviour::onActivityTick() {
    BrowIdle& brow = p_.state.brow;
    if (!p_.state.started || !brow.counting) return;
    // The 15th tick raises the brow and already counts as the first held second, so lowering is
    // asked for on the 19th. The equality test below asks for it just once.
    if (brow.waitSeconds < 15) ++brow.waitSeconds;
    if (brow.waitSeconds == 15) {
        brow.raising = true;
        // Held at the top of its range rather than wrapping after nine quiet hours.
        if (brow.heldSeconds < INT16_MAX) ++brow.heldSeconds;
        if (brow.heldSeconds == 5) brow.lowering = true;
    }
}

}  // namespace zv::room
