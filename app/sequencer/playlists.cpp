#include "sequencer/playlists.h"

#include "program/profile_records.h"
#include "program/settings_file.h"

namespace zv::sequencer {

std::string playlistBody(std::string_view name, const SequencerState& s) {
    std::string body = std::string(name) + ":";
    for (const Row& row : s.rows) body += row.profile + ",";
    for (const Row& row : s.rows) body += row.turns + ",";
    for (const Row& row : s.rows) body += row.scene + ",";
    body += s.loop ? "1," : "0,";
    return body;
}

std::string storeProblem(std::string_view name, const SequencerState& s) {
    if (!records::isStorableName(name))
        return "A playlist name cannot hold a comma or a colon. Please choose another name.";
    for (int r = 1; r <= kRowCount; ++r) {
        const Row& row = s.rows[static_cast<std::size_t>(r - 1)];
        if (!records::isStorableField(row.profile) || !records::isStorableField(row.scene) ||
            !records::isStorableField(row.turns))
            return "Row " + std::to_string(r) + " names a profile or scene with a comma, which a playlist cannot store.";
    }
    return {};
}

std::optional<std::array<std::string, kFieldCount>> readPlaylist(std::string_view fileText, std::string_view name) {
    auto fields = records::fieldsOf(fileText, name, kFieldCount);
    if (!fields) return std::nullopt;
    std::array<std::string, kFieldCount> out;
    for (int i = 0; i < kFieldCount; ++i) out[static_cast<std::size_t>(i)] = std::move((*fields)[static_cast<std::size_t>(i)]);
    return out;
}

std::optional<bool> loopChoice(std::string_view field) {
    const std::optional<double> n = numberValue(field);
    if (!n || *n == 0) return false;
    if (*n == 1) return true;
    return std::nullopt;
}

TurnCellEntry turnCellEntry(std::string_view text) {
    if (auto n = int16Value(text)) return {std::to_string(*n), std::nullopt};
    if (text.empty()) return {};
    return {"3", std::string("3")};
}

}  // namespace zv::sequencer
