// The awareness sequencer: a playlist of up to twenty rows (an awareness profile, a turn count, a
// scene) played once it is switched on. Each chat turn that no I-say-you-say rule answered counts
// one turn of the current row; once the row's count is used up the next row begins: its profile is
// applied before the reply is chosen, and its scene is loaded after the reply. At the first row
// without a profile (or after row 20) the playlist loops back to row 1 on the next turn, or ends.
// The rows and the state live in memory only. Plain C++ over SequencerServices.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handed_in.h"

namespace zv::sequencer {

inline constexpr int kRowCount = 20;

// A row's values as text; an empty profile ends the playlist, an empty scene keeps the scene, and a
// turn count is read as a whole number each time it is compared (empty, or no number, is 0).
struct Row {
    std::string profile;
    std::string turns;
    std::string scene;
};

struct SequencerState {
    bool on = false;
    bool loop = false;          // at the end: true starts again at row 1, false stays
    int32_t row = 0;            // 1..20; 0 begins row 1 on the next turn; 21 once past the last row
    int32_t turnsDone = 0;      // turns counted in the current row
    std::string turnsLimit;     // the current row's count, copied when the row began
    bool scenePending = false;  // the current row's scene is loaded after this turn's reply
    std::array<Row, kRowCount> rows;
    // Profiles a row named that were not there, told once since the sequencer was switched on.
    std::vector<std::string> toldMissing;

    Row& rowAt(int r) { return rows[static_cast<std::size_t>(r - 1)]; }
};
SequencerState& sequencerState();
void resetSequencerForTests();

class SequencerServices {
public:
    virtual ~SequencerServices() = default;
    // Applies the awareness profile of that name; false (and nothing changed) when there is none.
    virtual bool applyProfile(const std::string& name) = 0;
    // Tells the user something in plain words.
    virtual void tell(const std::string& message) = 0;
    virtual std::string currentSceneName() = 0;
    // Makes name the current scene and loads it into the main window.
    virtual void loadScene(const std::string& name) = 0;
};
// The program's services: profiles applied through the Awareness window, scenes loaded by the
// program's scene loader. The shell, which knows both, makes them (shell/sequencer_wiring.cpp).
inline constinit zv::HandedIn<SequencerServices&()> programSequencerServices{"programSequencerServices"};

// A turn count as the sequencer reads it.
int16_t turnCount(const std::string& text);

// What the user is told when a row begins whose awareness profile is not there (once a name since
// the switch-on): the row goes on, counting its turns, with the awareness as it was.
std::string missingProfileMessage(int row, std::string_view profile);

// The step of a chat turn.
void countTurn(SequencerState& s, SequencerServices& services);
// The scene step after the turn's reply.
void loadPendingScene(SequencerState& s, SequencerServices& services);

// The messages of a refused start.
inline constexpr const char* kNoProfiles = "Add some profiles please!";
inline constexpr const char* kNotTimed = "One of the sequences is not properly timed!";
// Starts at row 1 and applies its profile; refused (the message returned, nothing changed) when row
// 1 has no profile or a count that is empty or 0.
std::optional<std::string> switchOn(SequencerState& s, SequencerServices& services);
void switchOff(SequencerState& s);
// Every row emptied; the state and the on switch stay.
void clearRows(SequencerState& s);

}  // namespace zv::sequencer
