/*
 * Holds the fixed texts and the order of the program's shutdown as plain functions without state,
 * so the same input gives the same answer. A caller picks a farewell by turning a random number
 * into a row and the row into a line. It then asks for the steps of each tick and carries them out
 * itself, since nothing here saves or closes anything. The list of pending saves is worked out
 * from the same tick table, so a save added to a tick up to 9 has to be known to that function
 * too.
 */
#include "shell/exit_script.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {
struct Farewell {
    const char* before;
    const char* after;
};
constexpr Farewell kFarewells[kFarewellCount] = {
    {"I will miss you ", ". Come back soon."},
    {"I will miss you ", ". Come back to me."},
    {"I will be waiting for you ", ". Bye bye."},
    {"Don't forget what we talked about ", ". See ya later."},
    {"I can't wait to talk again ", ". I love you."},
    {"I enjoyed our time together ", ". Don't forget about me, ok?"},
};
}  // namespace

std::string farewellLine(int row, const std::string& userName) {
    // A row outside 1 to 6 falls back to the first farewell, which keeps the index row - 1 within
    // the table.
    if (row < 1 || row > kFarewellCount) row = 1;
    const Farewell& f = kFarewells[row - 1];
    return f.before + userName + f.after;
}

int farewellRow(double unitRandom) {
    // For example 0.5 gives floor(3.0) + 1 = row 4, and 0.99 gives floor(5.94) + 1 = row 6. An
    // input of exactly 1 would give 7, which the next line brings back to 6.
    int row = static_cast<int>(std::floor(unitRandom * kFarewellCount)) + 1;
    return row < 1 ? 1 : (row > kFarewellCount ? kFarewellCount : row);
}

std::vector<ExitStep> exitScriptTick(int tick) {
    using A = ExitAction;
    switch (tick) {
        case 3:
            return {{A::ChatStatus, "Optimizing Memory..."}, {A::MainStatus, "Optimizing Memory..."}};
        case 4:
            return {{A::MainStatus, "Qualifying AI Potentiators..."},
                    {A::ChatStatus, "Qualifying AI Potentiators..."}};
        case 6:
            return {{A::MainStatus, "Saving Memory..."},
                    {A::ChatStatus, "Saving Memory..."},
                    {A::SavePersonality, {}}};
        case 7:
            // SaveSettings stands twice in this tick and once more in tick 8. Code that collects
            // the saves has to expect repeats.
            return {{A::MainStatus, "Saving Settings..."},
                    {A::SaveAvatars, {}},
                    {A::SaveSettings, {}},
                    {A::ChatStatus, "Saving Settings..."},
                    {A::SaveSettings, {}}};
        case 8:
            return {{A::MainStatus, "Goodbye..."}, {A::SaveSettings, {}}, {A::ChatStatus, "Goodbye..."}};
        case 9:
            return {{A::StopSounds, {}}, {A::UnloadAllWindows, {}}};
        default:
            return {};
    }
}

// Walks the script and keeps each kind of save once, at its first place. With SavePersonality in
// `made` the answer is SaveAvatars, then SaveSettings; with nothing made it is all three. One
// SaveSettings in `made` counts for its three places in the script.
std::vector<ExitAction> savesStillPending(const std::vector<ExitAction>& made) {
    std::vector<ExitAction> pending;
    // The bound is the script's last tick with steps. A save placed in a later tick would be left
    // out unless this number grows with it.
    for (int tick = 1; tick <= 9; ++tick)
        for (const ExitStep& step : exitScriptTick(tick)) {
            const bool save = step.action == ExitAction::SavePersonality || step.action == ExitAction::SaveAvatars ||
                              step.action == ExitAction::SaveSettings;
            if (!save || std::find(made.begin(), made.end(), step.action) != made.end() ||
                std::find(pending.begin(), pending.end(), step.action) != pending.end())
                continue;
            pending.push_back(step.action);
        }
    return pending;
}

}  // namespace zv
