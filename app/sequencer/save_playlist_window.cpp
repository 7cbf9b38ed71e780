#include "sequencer/save_playlist_window.h"

#include "controls/save_as_window.h"
#include "program/data_files.h"
#include "program/profile_records.h"
#include "sequencer/playlists.h"
#include "sequencer/sequencer_window.h"

namespace {
namespace sq = zv::sequencer;
}  // namespace

SavePlaylistWindow& savePlaylistWindow() { return zv::form<SavePlaylistWindow>(); }

SavePlaylistWindow::SavePlaylistWindow()
    : zv::SaveAsWindow("SavePlaylistWindow", zv::recordSaveAsShape("playlist", {3015, 1485}, 2300, 1110)) {}

zv::SaveAsOutcome SavePlaylistWindow::saveUnder(const std::string& name) {
    const sq::SequencerState& s = sq::sequencerState();
    // An empty name could never be chosen in the list again.
    std::string problem = name.empty() ? "Please name the playlist." : sq::storeProblem(name, s);
    if (!problem.empty()) return {false, problem};
    // A closed sequencer window is loaded first: its list then holds the playlists stored before.
    SequencerWindow& sequencer = sequencerWindow();
    // A turn cell typed into while this window was open may hold a text that is no count.
    problem = sequencer.untakenTurnCount();
    if (!problem.empty()) return {false, problem};
    const zv::records::SavedAs saved = zv::records::saveAs(
        zv::dataPath(sq::kPlaylistFile), name,
        [](std::string_view text) { return zv::records::namesOnce(zv::records::listedNames(text)); },
        [&](const std::string& stored) { return sq::playlistBody(stored, s); },
        [](const std::string& existing) { return zv::askToReplace("playlist", existing); });
    if (!saved.name) return {false, saved.problem};
    zv::addRowOnce(sequencer.playlistList, *saved.name);
    return {true, {}};
}
