#include "sequencer/sequencer.h"

#include "program/settings_file.h"

namespace zv::sequencer {

SequencerState& sequencerState() {
    static SequencerState state;
    return state;
}

void resetSequencerForTests() { sequencerState() = {}; }

int16_t turnCount(const std::string& text) { return int16Value(text).value_or(0); }

namespace {
// Past the last row the row number rests here instead of rising without end.
constexpr int32_t kPastLastRow = kRowCount + 1;

void beginRow(SequencerState& s, SequencerServices& services, int r) {
    Row& row = s.rowAt(r);
    services.applyProfile(row.profile);
    if (!row.scene.empty()) s.scenePending = true;
    s.turnsLimit = row.turns;
}
}  // namespace

void countTurn(SequencerState& s, SequencerServices& services) {
    if (!s.on) return;
    if (s.turnsDone < turnCount(s.turnsLimit) && s.row != 0) {
        ++s.turnsDone;
        return;
    }
    if (s.row < kPastLastRow) ++s.row;
    s.turnsDone = 0;
    if (s.row >= 1 && s.row <= kRowCount && !s.rowAt(s.row).profile.empty()) {
        beginRow(s, services, s.row);
        return;
    }
    if (s.loop) s.row = 0;
}

void loadPendingScene(SequencerState& s, SequencerServices& services) {
    if (!s.on || !s.scenePending) return;
    const int r = s.row;
    if (r >= 1 && r <= kRowCount) {
        // Every row alike: a scene is loaded when it is set and is not the one shown (exact case).
        const std::string& scene = s.rowAt(r).scene;
        if (!scene.empty() && scene != services.currentSceneName()) services.loadScene(scene);
    }
    s.scenePending = false;
}

std::optional<std::string> switchOn(SequencerState& s, SequencerServices& services) {
    Row& first = s.rowAt(1);
    if (first.profile.empty()) return std::string(kNoProfiles);
    if (first.turns.empty() || turnCount(first.turns) == 0) return std::string(kNotTimed);
    s.turnsLimit = first.turns;
    s.row = 1;
    services.applyProfile(first.profile);
    s.turnsDone = 0;
    s.on = true;
    return std::nullopt;
}

void switchOff(SequencerState& s) { s.on = false; }

void clearRows(SequencerState& s) { s.rows = {}; }

}  // namespace zv::sequencer
