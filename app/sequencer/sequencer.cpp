#include "sequencer/sequencer.h"

#include "program/profile_records.h"
#include "program/settings_file.h"

namespace zv::sequencer {

SequencerState& sequencerState() {
    static SequencerState state;
    return state;
}

void resetSequencerForTests() { sequencerState() = {}; }

int16_t turnCount(const std::string& text) { return int16Value(text).value_or(0); }

std::string missingProfileMessage(int row, std::string_view profile) {
    return "Row " + std::to_string(row) + " of the Awareness Sequencer names the awareness profile \"" +
           std::string(profile) + "\", which is not among the awareness profiles (it may have been deleted). The row "
           "goes on with the awareness as it is.";
}

namespace {
// Past the last row the row number rests here instead of rising without end.
constexpr int32_t kPastLastRow = kRowCount + 1;

// Applies row r's profile; one that is not there is told, once a name until the next switch-on.
void applyRowProfile(SequencerState& s, SequencerServices& services, int r) {
    const std::string& profile = s.rowAt(r).profile;
    if (services.applyProfile(profile)) return;
    for (const std::string& told : s.toldMissing)
        if (records::sameName(told, profile)) return;
    s.toldMissing.push_back(profile);
    services.tell(missingProfileMessage(r, profile));
}

void beginRow(SequencerState& s, SequencerServices& services, int r) {
    Row& row = s.rowAt(r);
    applyRowProfile(s, services, r);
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
    s.toldMissing.clear();
    applyRowProfile(s, services, 1);
    s.turnsDone = 0;
    s.on = true;
    return std::nullopt;
}

void switchOff(SequencerState& s) { s.on = false; }

void clearRows(SequencerState& s) { s.rows = {}; }

}  // namespace zv::sequencer
