// The magic balls on the main window: its five ball buttons moved by the bounce, spiral and swarm
// steps (ball_motion.h, swarm.h) on timers of their own, and the spirals as the scene heartbeat
// starts them. Made on first use and never destroyed; with no main window loaded nothing moves.
//
// Timers: the motion was tuned on a platform whose timers, asked for 1 ms, fired every 10 to
// 16 ms. Each ball timer runs at its interval but never faster than kPlatformTimerMs, so a step
// moves a ball as far, and as often, as a user saw it.
#pragma once

#include <QRect>
#include <QSize>
#include <functional>
#include <optional>
#include <string>

#include "balls/ball_motion.h"
#include "platform/handed_in.h"
#include "program/ball_spirals.h"

namespace zv {

class PictureButton;

// What the balls need of the main window they fly over: its ball buttons (ball from 1), where its
// scene picture stands and its size. The shell, which knows the main window, makes them
// (shell/ball_stage_wiring.cpp); each gives nothing (null, no place, no size) while that window is
// not loaded.
inline constinit zv::HandedIn<PictureButton*(int ball)> mainWindowBallButton{"mainWindowBallButton"};
inline constinit zv::HandedIn<std::optional<QRect>()> mainWindowScenePicturePlace{"mainWindowScenePicturePlace"};
inline constinit zv::HandedIn<QSize()> mainWindowSize{"mainWindowSize"};

inline constexpr int kPlatformTimerMs = 16;

// The interval a ball timer asked for `ms` really runs at.
constexpr int ballTimerCadence(int ms) { return ms < kPlatformTimerMs ? kPlatformTimerMs : ms; }

// What the heartbeat asks of the balls.
BallSpirals& programBallSpirals();

// The bounce timer (its interval is the Refresh Rate) and the swarm timer.
bool bounceRunning();
void setBounceRunning(bool on);
void setBounceInterval(int ms);
bool swarmRunning();
void setSwarmRunning(bool on);
bool spiralRunning(int ball);  // balls count from 1

// Starts the swarm from the balls' swarm records and switches its timer on.
void startBallSwarm();

void showBall(int ball, bool shown);
bool ballShown(int ball);
// The ball's left and top edges at a random point of the scene picture (one pixel more each way,
// so a ball may stand partly beyond the right or bottom edge until the bounce brings it back).
void placeBallAtRandom(int ball);
// Swarm places for balls 1 to 3 anywhere in the main window's inner area.
void placeLeadBallsAtRandomInWindow();
balls::Field ballField();

// The ticks (tests call them directly).
void onBounceTick();
void onSwarmTick();
void onSpiralTick(int ball);

// Replaceable for tests: the uniform numbers of every ball draw, the millisecond clock of the
// swarm's pacing and the bounce sound (ball, sound name).
void setBallRandom(std::function<double()> random);
void setBallClock(std::function<uint32_t()> nowMs);
void setBallSound(std::function<void(int, const std::string&)> play);

// Every ball timer off and the program's random, clock and sound back (tests).
void resetBallStageForTests();

}  // namespace zv
