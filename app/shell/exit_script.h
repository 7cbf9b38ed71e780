// The farewell and the exit script that the first close request starts: a 600 ms timer whose
// ticks show status texts, save the personality and the settings, and unload every window.
#pragma once

#include <string>
#include <vector>

namespace zv {

inline constexpr int kFarewellCount = 6;
// Row 1 to 6 of the farewell table around the user's name.
std::string farewellLine(int row, const std::string& userName);
// The row for a random number in [0, 1): 1 to 6 with equal chance.
int farewellRow(double unitRandom);

enum class ExitAction {
    MainStatus,       // text into the main window's input box
    ChatStatus,       // text into the detached chat window's input box
    SavePersonality,
    SaveAvatars,      // the avatars' appearance file, once the room was built
    SaveSettings,
    StopSounds,
    UnloadAllWindows,
};

struct ExitStep {
    ExitAction action;
    std::string text;  // for the two status actions
};

// The steps of exit-script tick number `tick` (1-based), in order; none for ticks 1, 2, 5 and 10
// on.
std::vector<ExitStep> exitScriptTick(int tick);

// The saves of the script not among `made` (the saves already made, or begun and broken off), in
// the script's order. A close request that ends the program while the script runs, or Abort in an
// error report, makes them first, so the user's last words and settings are never lost.
std::vector<ExitAction> savesStillPending(const std::vector<ExitAction>& made);

}  // namespace zv
