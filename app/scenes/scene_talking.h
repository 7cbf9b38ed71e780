// The scene as speech sees it: where the main animation must stand before the character talks,
// whether it pauses for talk at all, its frame and its player, and the first sound's pause while
// the character talks.
#pragma once

#include <functional>

#include "scenes/main_animation.h"
#include "scenes/scene_sound_player.h"
#include "speech/face_pictures.h"

namespace zv {

class SceneTalking final : public speech::TalkingScene {
public:
    // userMouthPresent: whether the scene loaded a mouth set for the user figure.
    SceneTalking(const MainAnimationState& state, MainAnimation& animation, SceneSoundPlayer& sounds,
                 std::function<bool()> userMouthPresent);

    TalkPosition talkPosition() override;
    bool pausesForTalk() override;
    int animationFrame() override;
    int animationFrameCount() override;
    bool animationStepping() override;
    void setAnimationRunning(bool running) override;
    void stopAnimationPause() override;
    bool userMouthPresent() override;
    bool soundPausesForTalk() override;
    void pauseSoundForTalk() override;
    void resumeSoundAfterTalk() override;

private:
    const MainAnimationState& state_;
    MainAnimation& animation_;
    SceneSoundPlayer& sounds_;
    std::function<bool()> userMouthPresent_;
};

}  // namespace zv
