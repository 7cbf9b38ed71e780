/*
 * Turns the sequencer's rows into one playlist record and back, and finds which rows and stored
 * playlists name a profile. A record runs by column, not by row, and the writer and the readers
 * must agree on that order or stored playlists load into the wrong cells. The values are joined
 * without escaping, so storeProblem has to pass before a playlistBody is stored. Row numbers in
 * results and messages start at 1, while the arrays start at 0.
 */
#include "sequencer/playlists.h"

#include <algorithm>

#include "controls/number_box.h"
#include "controls/storable_text.h"
#include "program/profile_records.h"
#include "program/settings_file.h"
#include "zv/numbers.h"
#include "zv/text.h"

namespace zv::sequencer {

std::string playlistBody(std::string_view name, const SequencerState& s) {
    std::string body = std::string(name) + ":";
    // Row 1's three values land in fields 0, 20 and 40, and the loop choice in field 60.
    for (const Row& row : s.rows) body += row.profile + ",";
    for (const Row& row : s.rows) body += row.turns + ",";
    for (const Row& row : s.rows) body += row.scene + ",";
    body += s.loop ? "1," : "0,";
    return body;
}

std::string storeProblem(std::string_view name, const SequencerState& s) {
    std::string problem = recordBreakProblem(name, "playlist name", records::kNameMarks, kPlaylistFile);
    // The test for an empty problem ends the search, so the first bad field in row order is the
    // one reported, after the name itself.
    for (int r = 1; r <= kRowCount && problem.empty(); ++r) {
        const Row& row = s.rows[static_cast<std::size_t>(r - 1)];
        const std::string where = " of row " + std::to_string(r);
        for (const auto& [field, what] : {std::pair{&row.profile, "profile"}, {&row.turns, "turn count"}, {&row.scene, "scene"}}) {
            if (records::isStorableField(*field)) continue;
            problem = recordBreakProblem(*field, what + where, records::kFieldMarks, kPlaylistFile);
            break;
        }
    }
    return problem;
}

std::optional<std::array<std::string, kFieldCount>> readPlaylist(std::string_view fileText, std::string_view name) {
    auto fields = records::fieldsOf(fileText, name, kFieldCount);
    if (!fields) return std::nullopt;
    std::array<std::string, kFieldCount> out;
    for (int i = 0; i < kFieldCount; ++i) out[static_cast<std::size_t>(i)] = std::move((*fields)[static_cast<std::size_t>(i)]);
    return out;
}

std::optional<bool> loopChoice(std::string_view field) {
    // Text that is no number counts as End. A number such as 2 gives nullopt instead, which lets
    // the caller keep its present choice.
    const std::optional<double> n = numberValue(field);
    if (!n || *n == 0) return false;
    if (*n == 1) return true;
    return std::nullopt;
}

namespace {
std::string rowsText(const std::vector<int>& rows) {
    std::vector<std::string> numbers;
    for (int r : rows) numbers.push_back(std::to_string(r));
    return (rows.size() == 1 ? "row " : "rows ") + listedInWords(numbers);
}

std::string inQuotes(std::string_view name) { return "\"" + std::string(name) + "\""; }
}  // namespace

ProfileUse profileUse(const SequencerState& s, std::string_view playlistFileText, std::string_view profile) {
    ProfileUse use;
    for (int r = 1; r <= kRowCount; ++r)
        if (records::sameName(s.rows[static_cast<std::size_t>(r - 1)].profile, profile)) use.rows.push_back(r);
    for (const std::string& name : records::namesOnce(records::listedNames(playlistFileText))) {
        const auto fields = readPlaylist(playlistFileText, name);
        if (!fields) continue;
        // The first 20 fields are the profiles. Stopping at the first match lists a playlist once
        // even when several of its rows name the profile.
        for (int r = 0; r < kRowCount; ++r) {
            if (!records::sameName((*fields)[static_cast<std::size_t>(r)], profile)) continue;
            use.playlists.push_back(name);
            break;
        }
    }
    return use;
}

std::string profileUseText(const ProfileUse& use) {
    std::vector<std::string> parts;
    if (!use.rows.empty()) parts.push_back(rowsText(use.rows) + " of the Awareness Sequencer");
    if (!use.playlists.empty()) {
        std::vector<std::string> names;
        for (const std::string& name : use.playlists) names.push_back(inQuotes(name));
        parts.push_back((use.playlists.size() == 1 ? "the playlist " : "the playlists ") + listedInWords(names));
    }
    return listedInWords(parts);
}

std::vector<int> rowsWithoutProfile(const SequencerState& s, const std::vector<std::string>& offered) {
    std::vector<int> rows;
    for (int r = 1; r <= kRowCount; ++r) {
        const std::string& profile = s.rows[static_cast<std::size_t>(r - 1)].profile;
        // An empty profile marks the end of a playlist, not a missing profile, so it is passed
        // over.
        if (!profile.empty() && !records::findName(offered, profile)) rows.push_back(r);
    }
    return rows;
}

std::string missingProfilesMessage(std::string_view playlist, const SequencerState& s, const std::vector<int>& rows) {
    if (rows.empty()) return {};
    // Each profile once, with the rows that name it.
    std::vector<std::pair<std::string, std::vector<int>>> byProfile;
    for (int r : rows) {
        const std::string& profile = s.rows[static_cast<std::size_t>(r - 1)].profile;
        // Searching in order keeps the profiles in the order and spelling of their first row: rows
        // 2 and 5 naming one profile and row 3 another give two entries, with rows 2 and 5, then
        // row 3.
        auto it = std::find_if(byProfile.begin(), byProfile.end(),
                               [&profile](const auto& entry) { return records::sameName(entry.first, profile); });
        if (it == byProfile.end()) byProfile.push_back({profile, {r}});
        else it->second.push_back(r);
    }
    std::vector<std::string> parts;
    for (const auto& [profile, profileRows] : byProfile) parts.push_back(inQuotes(profile) + " (" + rowsText(profileRows) + ")");
    return "The playlist " + inQuotes(playlist) + " names awareness profiles that are not among the awareness profiles: " +
           listedInWords(parts) + ". Those rows go on with the awareness as it is until a profile of that name is saved again.";
}

TurnCellEntry turnCellEntry(int row, std::string_view text) {
    // An emptied cell is accepted, with empty text as its count; a refused text is told apart by a
    // count of nullopt.
    if (text.empty()) return {std::string(), {}};
    // 32767 is the largest int16_t, the type in which turnCount gives the count to the sequencer.
    const BoxNumber read = readNumberBox(text, NumberBox{"turn count of row " + std::to_string(row), true, 0, 32767});
    if (!read.number) return {std::nullopt, read.refusal};
    return {formatText("%.0f", *read.number), {}};
}

}  // namespace zv::sequencer
