/*
 * Answers speech's questions from the main animation's state and passes its orders on to the
 * animation and the sound player. It keeps no copy of their state, so each answer holds only for
 * the moment of the call.
 */
#include "scenes/scene_talking.h"

#include <utility>

namespace zv {

// The state, animation and sound player are kept as references and must outlive this object.
SceneTalking::SceneTalking(const MainAnimationState& state, MainAnimation& animation, SceneSoundPlayer& sounds,
                           std::function<bool()> userMouthPresent)
    : state_(state), animation_(animation), sounds_(sounds), userMouthPresent_(std::move(userMouthPresent)) {}

SceneTalking::TalkPosition SceneTalking::talkPosition() {
    switch (state_.talkAt) {
        case CycleSide::Start: return TalkPosition::Start;
        case CycleSide::End: return TalkPosition::End;
        case CycleSide::None: break;
    }
    // CycleSide::None lands here: the character may talk at any frame.
    return TalkPosition::Anywhere;
}

bool SceneTalking::pausesForTalk() { return state_.mouthsPause; }
int SceneTalking::animationFrame() { return state_.frame; }
int SceneTalking::animationFrameCount() { return state_.frameCount; }
bool SceneTalking::animationStepping() { return animation_.stepping(); }

void SceneTalking::setAnimationRunning(bool running) {
    if (running) animation_.start();
    else animation_.stop();
}

void SceneTalking::stopAnimationPause() { animation_.stopPause(); }
// An empty function counts as no user mouth; calling it unchecked would throw
// std::bad_function_call.
bool SceneTalking::userMouthPresent() { return userMouthPresent_ && userMouthPresent_(); }
bool SceneTalking::soundPausesForTalk() { return sounds_.pausesForTalk(); }
void SceneTalking::pauseSoundForTalk() { sounds_.pauseForTalk(); }
void SceneTalking::resumeSoundAfterTalk() { sounds_.resumeAfterTalk(); }

}  // namespace zv
