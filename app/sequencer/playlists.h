// Sequencer playlists, Data\Profile3.dat: one record a line,
//
//   Profile=<name>:<20 profiles>,<20 turn counts>,<20 scenes>,<loop>,<CR LF>   (every field ends in ",")
//
// the loop field "1" for Loop and "0" for End. The record lookups, save over and delete are the
// shared record rules (program/profile_records.h). Also the turn cells' rule. Plain C++.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sequencer/sequencer.h"

namespace zv::sequencer {

inline constexpr const char* kPlaylistFile = "Data\\Profile3.dat";
inline constexpr int kFieldCount = 3 * kRowCount + 1;

// name, ":" and the 61 fields of the rows and the loop choice.
std::string playlistBody(std::string_view name, const SequencerState& s);
// Why the rows cannot be stored under name (a ":" or "," in the name, a "," in a profile or scene
// name); "" when they can.
std::string storeProblem(std::string_view name, const SequencerState& s);

// The 61 fields of the named playlist, read within its line; nullopt when there is none.
std::optional<std::array<std::string, kFieldCount>> readPlaylist(std::string_view fileText, std::string_view name);
// The loop field: 1 is Loop, 0 or no number End, any other number no change.
std::optional<bool> loopChoice(std::string_view field);

// Where an awareness profile (any letter case) is named: the sequencer's rows (numbered from 1) and
// the stored playlists with a row naming it (each once, in file order).
struct ProfileUse {
    std::vector<int> rows;
    std::vector<std::string> playlists;
    bool unused() const { return rows.empty() && playlists.empty(); }
};
ProfileUse profileUse(const SequencerState& s, std::string_view playlistFileText, std::string_view profile);
// The use in words, for the question before the profile is deleted (row 2 of the Awareness
// Sequencer and the playlist "Moods"); "" when unused.
std::string profileUseText(const ProfileUse& use);

// The rows (numbered from 1) whose profile is not among the offered awareness profiles.
std::vector<int> rowsWithoutProfile(const SequencerState& s, const std::vector<std::string>& offered);
// What LOAD tells of a playlist whose rows name profiles that are not there; "" when none.
std::string missingProfilesMessage(std::string_view playlist, const SequencerState& s, const std::vector<int>& rows);

// What a turn cell takes: a whole number of turns from 0 to 32767 (a fraction is refused, never
// rounded), or nothing (an emptied cell: an empty count, read as 0).
// Any other text is refused: it is no count, and no other number takes its place.
struct TurnCellEntry {
    std::optional<std::string> count;  // the row's count; nothing when the text is refused
    std::string refusal;               // why, quoting the text and naming the range taken
};
// row counts from 1; text is the cell's text as the rules quote it (zv::numberBoxText).
TurnCellEntry turnCellEntry(int row, std::string_view text);

}  // namespace zv::sequencer
