/*
 * Turns heartbeats and timer ticks into sound starts, using the settings in SceneSounds. For a
 * repeated sound 1 the work is split: the heartbeat switches the SoundRepeat timer on, and
 * onRepeatTick counts, plays and switches it off again. The repeat count and the loop's started
 * flag live in the SoundPlayState handed in, so resetForSceneLoad has to clear them before a new
 * scene's heartbeats.
 */
#include "scenes/scene_sound_player.h"

#include <cmath>
#include <utility>

#include "scenes/scene_file.h"

namespace zv {

namespace {
constexpr int kSensorSoundChanceOutOf = 4;
}

SceneSoundPlayer::SceneSoundPlayer(const SceneSounds& sounds, SoundPlayState& state, SoundChannels& channels,
                                   BackgroundLoop& loop, SceneTimers& timers, Random random)
    : sounds_(sounds), state_(state), channels_(channels), loop_(loop), timers_(timers), random_(std::move(random)) {}

const std::string& SceneSoundPlayer::name(int sound) const {
    return sound == 1 ? sounds_.sound1 : sound == 2 ? sounds_.sound2 : sounds_.sound3;
}

int SceneSoundPlayer::rarity(int sound) const {
    return sound == 1 ? sounds_.sound1Rarity : sound == 2 ? sounds_.sound2Rarity : sounds_.sound3Rarity;
}

// With u from 0 up to but not including 1, rarity 5 gives 0 to 14: sounds 2 and 3 start on one
// roll in 15, sound 1 on two. Rarity 0 always gives 0, so sounds 2 and 3 never start by it.
int SceneSoundPlayer::roll(int rarity) { return static_cast<int>(std::floor(random_() * rarity * 3)); }

void SceneSoundPlayer::playSceneSound(int sound) {
    // A name that would lead out of the sound folder plays nothing.
    if (sceneMediaPath("Sounds", name(sound)).empty()) return;
    channels_.loadSceneSound(sound, name(sound));
    channels_.play(sound - 1);
}

void SceneSoundPlayer::onHeartbeat(bool sensorOn) {
    if (!name(1).empty()) sound1Step();
    if (!name(2).empty() && !sensorOn) {
        if (roll(rarity(2)) == 1 && channels_.isSoundDone(1)) playSceneSound(2);
    }
    if (!name(3).empty()) {
        if (roll(rarity(3)) == 1 && channels_.isSoundDone(2)) playSceneSound(3);
    }
}

void SceneSoundPlayer::sound1Step() {
    if (sounds_.sound1LoopDelay == 0 && sounds_.sound1Loop) {
        // Once a scene: a loop that was stopped, or whose file does not play, is not tried again.
        if (state_.backgroundLoopStarted) return;
        // A name that would lead out of the sound folder gives no path.
        const std::string path = sceneMediaPath("Sounds", sounds_.sound1);
        if (!path.empty()) loop_.start(path);
        state_.backgroundLoopStarted = true;
        return;
    }
    if (sounds_.sound1LoopDelay != 0) {
        // The pause is counted from the end of the sound, as the timer goes on only once channel 0
        // is done.
        if (channels_.isSoundDone(0)) timers_.setEnabled(SceneTimer::SoundRepeat, true);
        return;
    }
    const int r = roll(sounds_.sound1Rarity);
    if ((r == 0 || r == 1) && channels_.isSoundDone(0)) playSceneSound(1);
}

void SceneSoundPlayer::onRepeatTick(bool soundsOn) {
    // With a delay of 3, three ticks only count and the fourth plays.
    if (state_.sound1RepeatCount < sounds_.sound1LoopDelay) {
        ++state_.sound1RepeatCount;
        return;
    }
    state_.sound1RepeatCount = 0;
    // The switch may have gone off while the pause ran, or before a reply restarted the timer.
    if (soundsOn && !sounds_.sound1.empty()) playSceneSound(1);
    timers_.setEnabled(SceneTimer::SoundRepeat, false);
}

void SceneSoundPlayer::playSound2ByChance() {
    if (sounds_.sound2.empty()) return;
    // Gives 1 to 4; 1 comes up when the random number is below 0.25.
    const int r = static_cast<int>(std::floor(random_() * kSensorSoundChanceOutOf)) + 1;
    if (r == 1 && channels_.isSoundDone(1)) playSceneSound(2);
}

void SceneSoundPlayer::soundsSwitchedOff() {
    loop_.stop();
    // Without this, sound1Step would take the loop as already started and stay silent when the
    // switch is ticked again.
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

void SceneSoundPlayer::stopBackgroundLoop() { loop_.stop(); }

// Resets the bookkeeping only; a loop still playing is ended by stopBackgroundLoop.
void SceneSoundPlayer::resetForSceneLoad() {
    state_.sound1RepeatCount = 0;
    state_.backgroundLoopStarted = false;
}

}  // namespace zv
