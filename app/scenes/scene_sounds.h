// The scene's three sounds as the scene loader takes them from the scene file, for the heartbeat
// that plays them. Names are files under the data folder's "Sounds" folder, with their extension.
#pragma once

#include <cstdint>
#include <string>

#include "platform/handed_in.h"

namespace zv {

struct SceneSounds {
    std::string sound1, sound2, sound3;  // empty: the scene has no such sound
    // How rarely the heartbeat plays each sound; a scene without the key keeps the previous one.
    int16_t sound1Rarity = 0, sound2Rarity = 0, sound3Rarity = 0;
    bool sound1Loop = false;          // "Sound1Loop=True", any letter case
    bool sound1PauseForTalk = false;  // "Sound1PauseForTalk=True", any letter case
    int16_t sound1LoopDelay = 0;      // seconds between repeats of sound 1; 0 with the loop: endless
};

SceneSounds& sceneSounds();

// Belonging to the heartbeat, which starts the endless loop of sound 1: stops that loop, and puts
// its own state back for a new scene (no repeat counted, the loop not started).
inline constinit zv::HandedIn<void()> stopBackgroundLoop{"stopBackgroundLoop"};
inline constinit zv::HandedIn<void()> resetSoundPlayForNewScene{"resetSoundPlayForNewScene"};

}  // namespace zv
