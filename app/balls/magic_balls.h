// The magic balls' state: the Magic Ball window's choices (none of them saved; every run starts
// from the values below) and what the motion keeps between ticks: each ball's heading and spiral,
// and the swarm's records with the lead ball's target, which a click on the main window sets.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "balls/ball_motion.h"
#include "balls/swarm.h"

namespace zv {

struct MagicBalls {
    bool on = false;      // the balls are shown and moving
    bool bounce = false;  // their mode: bounce ...
    bool swarm = false;   // ... or swarm
    bool soundsOn = false;
    bool randomSpirals = false;  // bouncing balls now and then spiral
    std::array<std::string, 5> soundNames;  // each ball's sound, a file of Sounds\MagicBall less ".wav"
    int count = 0;

    int16_t speedX = 1, speedY = 1;              // 1 to 50
    int extraUpLeft = 0, extraDownRight = 0;     // 1 to 50 once the window has loaded
    int bounceIntervalMs = 1;                    // the "Refresh Rate", 1 to 1000
    double retargetChance = 0;                      // 0.001 to 0.099 once the window has loaded
    bool swarmFollowLeader = false, tribeOn = false, loyaltyOn = false;

    std::array<balls::Heading, 5> headings;  // places are the ball buttons' own
    std::array<balls::Spiral, 5> spirals = firstSpirals();
    balls::SwarmMembers swarmMembers;  // [0] leads; its target is where the main window was clicked
    balls::SwarmPacer swarmPacer;

    static std::array<balls::Spiral, 5> firstSpirals() {
        std::array<balls::Spiral, 5> s;
        s[0].angle = 30;  // the lead ball's spirals start a little turned
        return s;
    }
};

MagicBalls& magicBalls();

}  // namespace zv
