// The magic balls' state: the choices of the Magic Ball window and where the user last clicked
// the main window, which the lead ball heads for.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zv {

struct MagicBalls {
    bool on = false;      // the balls are shown and moving
    bool bounce = false;  // their mode: bounce ...
    bool swarm = false;   // ... or swarm
    bool soundsOn = false;
    std::array<std::string, 5> soundNames;  // each ball's sound, a file of Sounds\MagicBall less ".wav"
    int count = 0;
    int16_t leadTargetX = 0, leadTargetY = 0;
};

MagicBalls& magicBalls();

}  // namespace zv
