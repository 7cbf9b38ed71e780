#include "personality/mind_profiles.h"

#include <algorithm>
#include <cctype>

#include "program/settings_file.h"

namespace zv {

namespace {
constexpr std::size_t kProfileFieldCount = 14;

std::string profileKey(std::string_view name) { return "Profile=" + std::string(name) + ":"; }
std::string noteBegin(std::string_view name) { return std::string(name) + "NoteBegin--"; }
std::string noteEnd(std::string_view name) { return "--" + std::string(name) + "NoteEnd"; }

// Where `what` first starts a line of the text (at its start or right after a line break): the
// profile line and the note block each start one, so a name, value or note that holds the same
// text elsewhere is never taken for them.
std::size_t findAtLineStart(std::string_view text, std::string_view what) {
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        if (at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r') return at;
    return std::string_view::npos;
}
}  // namespace

bool isDefaultMindProfile(std::string_view name) {
    std::string_view fixed = kDefaultMindProfile;
    if (name.size() != fixed.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(fixed[i])))
            return false;
    return true;
}

std::optional<std::vector<std::string>> mindProfileFields(std::string_view text, std::string_view name) {
    const std::string marker = profileKey(name);
    std::size_t at = findAtLineStart(text, marker);
    if (name.empty() || at == std::string_view::npos) return std::nullopt;
    at += marker.size();
    // The fields of the profile line only: a short line never takes the note's text for a value.
    const std::string_view line = text.substr(0, std::min(text.find("\r\n", at), text.size()));
    std::vector<std::string> fields;
    while (fields.size() < kProfileFieldCount) {
        std::size_t comma = line.find(',', at);
        if (comma == std::string_view::npos) break;
        fields.emplace_back(line.substr(at, comma - at));
        at = comma + 1;
    }
    return fields;
}

std::optional<bool> mindProfileFlag(std::string_view field) {
    if (field == "01") return true;
    if (field == "00") return false;
    return std::nullopt;
}

MindNote mindProfileNote(std::string_view text, std::string_view name) {
    MindNote note;
    const std::string begin = noteBegin(name);
    std::size_t start = findAtLineStart(text, begin);
    if (start == std::string_view::npos) return note;
    note.found = true;
    start += begin.size();
    std::size_t end = text.find(noteEnd(name), start);
    if (end == std::string_view::npos) return note;
    note.complete = true;
    note.text = std::string(text.substr(start, end - start));
    return note;
}

std::string mindProfileProblem(std::string_view text, std::string_view name) {
    const MindNote note = mindProfileNote(text, name);
    if (note.found && !note.complete) return "its note has no end";
    if (const auto fields = mindProfileFields(text, name)) {
        for (int field = 1; field < kFieldWordWeights && field <= static_cast<int>(fields->size()); ++field)
            if (!int16Value((*fields)[field - 1])) return "its value " + std::to_string(field) + " is not a number";
    }
    return {};
}

std::string mindProfileNumber(int value) {
    std::string digits = std::to_string(value);
    return value >= 0 && value <= 9 ? "0" + digits : digits;
}

std::string mindNoteProblem(std::string_view note, std::string_view name) {
    const std::string end = noteEnd(name);
    if (note.find(end) == std::string_view::npos) return {};
    return "The note holds \"" + end + "\", which marks where the note ends in Data\\" + std::string(name) +
           ".mtd, so the note would be cut short there. Nothing was stored: please write the note without it.";
}

std::string buildMindProfile(std::string_view name, const MindValues& v, std::string_view note) {
    std::string line = profileKey(name);
    auto add = [&](int value) { line += mindProfileNumber(value) + ","; };
    add(v.minimumRel);
    add(v.masterRel);
    add(v.sameWord);
    add(v.independence);
    for (int r : v.relVar) add(r);
    add(v.relatedWord);
    add(v.questFreq);
    add(v.sameWord);
    line += v.wordWeightsOn ? "01," : "00,";
    line += "Z1,\r\n";
    return line + noteBegin(name) + std::string(note) + noteEnd(name) + "\r\n\r\n";
}

std::optional<std::string> withoutMindProfile(std::string_view text, std::string_view name) {
    std::string rest(text);
    const std::size_t line = findAtLineStart(rest, profileKey(name));
    if (line == std::string::npos) return std::nullopt;
    const std::size_t lineEnd = rest.find("\r\n", line);
    rest.erase(line, lineEnd == std::string::npos ? std::string::npos : lineEnd + 2 - line);
    const std::size_t begin = findAtLineStart(rest, noteBegin(name));
    if (begin == std::string::npos) return std::nullopt;
    const std::string end = noteEnd(name);
    const std::size_t endAt = rest.find(end, begin);
    if (endAt == std::string::npos) return std::nullopt;
    std::size_t blockEnd = endAt + end.size();
    if (rest.compare(blockEnd, 2, "\r\n") == 0) blockEnd += 2;  // the note block's own line end
    rest.erase(begin, blockEnd - begin);
    // The line ends the file closed with go too: the new profile brings its own, and kept they would
    // stand as empty lines at the top of the file, more at every save.
    while (rest.ends_with("\r\n")) rest.resize(rest.size() - 2);
    if (!rest.empty()) rest += "\r\n";
    return rest;
}

}  // namespace zv
