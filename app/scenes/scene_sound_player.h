// The scene's three sounds as the heartbeat plays them: sound 1 as an endless background loop, as a
// sound repeated after a pause of some seconds, or now and then by chance; sounds 2 and 3 by chance.
// Scene sounds play on the named sound channels 0 to 2; the background loop plays on a free mixer
// channel of its own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "scenes/scene_animation_state.h"
#include "scenes/scene_sounds.h"
#include "scenes/scene_timers.h"
#include "speech/sound_channels.h"

namespace zv {

// The endless background loop of sound 1. The program's plays the file on a free mixer channel for
// ever (platform/sound.h); tests record it.
class BackgroundLoop {
public:
    virtual ~BackgroundLoop() = default;
    // Stops any loop first; a file that does not play leaves nothing playing.
    virtual void start(const std::string& path) = 0;
    virtual void stop() = 0;
};

class SceneSoundPlayer {
public:
    using Random = std::function<double()>;

    SceneSoundPlayer(const SceneSounds& sounds, SoundPlayState& state, SoundChannels& channels, BackgroundLoop& loop,
                     SceneTimers& timers, Random random);

    // The heartbeat's sound step, run only while scene sounds are on; sound 2 is left to the sensor
    // board while that is on.
    void onHeartbeat(bool sensorOn);
    // The repeat timer's tick: sound 1 once more after its pause.
    void onRepeatTick(bool soundsOn);
    // Sound 2 by the sensor board's chance of one in four.
    void playSound2ByChance();

    // The scenes panel's sound switch was unticked: the loop stops, and starts again with the switch.
    void soundsSwitchedOff();
    // Speech: sound 1 loops and pauses while the character talks.
    bool pausesForTalk() const { return sounds_.sound1Loop && sounds_.sound1PauseForTalk; }
    void pauseForTalk();
    void resumeAfterTalk();

    void stopBackgroundLoop();
    // Before a scene loads: no repeat counted, and the new scene's loop not started yet.
    void resetForSceneLoad();

private:
    // Int(u * rarity * 3): 0 or 1 start sound 1, 1 starts sounds 2 and 3.
    int roll(int rarity);
    const std::string& name(int sound) const;
    int rarity(int sound) const;
    void playSceneSound(int sound);
    void sound1Step();

    const SceneSounds& sounds_;
    SoundPlayState& state_;
    SoundChannels& channels_;
    BackgroundLoop& loop_;
    SceneTimers& timers_;
    Random random_;
};

}  // namespace zv
