#include "scenes/scene_sound_player.h"

#include <cmath>
#include <utility>

#include "program/data_files.h"

namespace zv {

namespace {
constexpr int kSensorSoundChanceOutOf = 4;
}

SceneSoundPlayer::SceneSoundPlayer(SceneSoundsState& state, SoundChannels& channels, BackgroundLoop& loop, SceneTimers& timers,
                         Random random)
    : state_(state), channels_(channels), loop_(loop), timers_(timers), random_(std::move(random)) {}

int SceneSoundPlayer::roll(int rarity) { return static_cast<int>(std::floor(random_() * rarity * 3)); }

void SceneSoundPlayer::playSceneSound(int sound) {
    channels_.loadSceneSound(sound, state_.names[sound - 1]);
    channels_.play(sound - 1);
}

void SceneSoundPlayer::onHeartbeat(bool sensorOn) {
    if (!state_.names[0].empty()) sound1Step();
    if (!state_.names[1].empty() && !sensorOn) {
        if (roll(state_.rarities[1]) == 1 && channels_.isSoundDone(1)) playSceneSound(2);
    }
    if (!state_.names[2].empty()) {
        if (roll(state_.rarities[2]) == 1 && channels_.isSoundDone(2)) playSceneSound(3);
    }
}

void SceneSoundPlayer::sound1Step() {
    if (state_.sound1RepeatDelay == 0 && state_.sound1Loops) {
        // Once a scene: a loop that was stopped, or whose file does not play, is not tried again.
        if (state_.backgroundLoopStarted) return;
        // The name cannot lead out of the sound folder: dataPath refuses such a path.
        const std::string path = dataPath("Sounds\\" + state_.names[0]);
        if (!path.empty()) loop_.start(path);
        state_.backgroundLoopStarted = true;
        return;
    }
    if (state_.sound1RepeatDelay != 0) {
        if (channels_.isSoundDone(0)) timers_.setEnabled(SceneTimer::SoundRepeat, true);
        return;
    }
    const int r = roll(state_.rarities[0]);
    if ((r == 0 || r == 1) && channels_.isSoundDone(0)) playSceneSound(1);
}

void SceneSoundPlayer::onRepeatTick(bool soundsOn) {
    if (state_.sound1RepeatCount < state_.sound1RepeatDelay) {
        ++state_.sound1RepeatCount;
        return;
    }
    state_.sound1RepeatCount = 0;
    // The switch may have gone off while the pause ran, or before a reply restarted the timer.
    if (soundsOn && !state_.names[0].empty()) playSceneSound(1);
    timers_.setEnabled(SceneTimer::SoundRepeat, false);
}

void SceneSoundPlayer::playSound2ByChance() {
    if (state_.names[1].empty()) return;
    const int r = static_cast<int>(std::floor(random_() * kSensorSoundChanceOutOf)) + 1;
    if (r == 1 && channels_.isSoundDone(1)) playSceneSound(2);
}

void SceneSoundPlayer::soundsSwitchedOff() {
    loop_.stop();
    state_.backgroundLoopStarted = false;
}

void SceneSoundPlayer::pauseForTalk() {
    loop_.stop();
    timers_.setEnabled(SceneTimer::SoundRepeat, false);
}

void SceneSoundPlayer::resumeAfterTalk() {
    state_.sound1RepeatCount = 0;
    timers_.setEnabled(SceneTimer::SoundRepeat, true);
}

void SceneSoundPlayer::resetForSceneLoad() {
    channels_.stop(-1);
    loop_.stop();
    state_.sound1RepeatCount = 0;
    state_.names = {};
    state_.sound1RepeatDelay = 0;
    state_.sound1Loops = false;
    state_.backgroundLoopStarted = false;
}

}  // namespace zv
