/*
 * Treats a record file as one string: it finds records as offsets into the text, builds an edited
 * copy around those offsets, and writes the copy back whole. recordsIn is the only parser, and the
 * lookups and edits reach it through recordNamed, which takes the first match. The file commands
 * at the end read the file, edit its text and pass it to writeBack; a failed read returns before
 * that step. No text is kept between commands, so each one works on the file as it then stands.
 * Offsets are valid only for the text they were found in, not for an edited copy.
 */
#include "program/profile_records.h"

#include <algorithm>
#include <filesystem>

#include "program/data_files.h"
#include "zv/files.h"
#include "zv/letters.h"
#include "zv/text.h"

namespace zv::records {

std::string cleanName(std::string_view typed) { return trimBlanks(typed); }

// The lookups, the removal of repeats and the test for a remaining row all compare through here,
// so they agree on which names are one.
bool sameName(std::string_view a, std::string_view b) { return equalsNoCase(a, b); }

std::string withoutBlankLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(kCrLf, at);
        if (end == std::string_view::npos) end = text.size();
        // An empty line has its end where it starts. "a", CR LF, CR LF, "b" gives lines at 0, 3
        // and 5; the one at 3 is skipped, and "b" gains the CR LF it lacked.
        if (end > at) {
            out += text.substr(at, end - at);
            out += kCrLf;
        }
        at = end + kCrLf.size();
    }
    return out;
}

// Returns the spelling in the list, not the one asked for, so a caller can go on with the name as
// it is stored.
std::optional<std::string> findName(const std::vector<std::string>& names, std::string_view name) {
    for (const std::string& listed : names)
        if (sameName(listed, name)) return listed;
    return std::nullopt;
}

std::vector<std::string> namesOnce(const std::vector<std::string>& names, std::string_view hidden) {
    std::vector<std::string> once;
    for (const std::string& name : names) {
        // An empty hidden means that nothing is hidden; without that test a record with an empty
        // name would be dropped by default.
        if (!hidden.empty() && sameName(name, hidden)) continue;
        if (!findName(once, name)) once.push_back(name);
    }
    return once;
}

// Each name is a view into text, so the records must not outlive the string they were read from.
std::vector<Record> recordsIn(std::string_view text) {
    std::vector<Record> found;
    for (std::size_t line = 0; line < text.size();) {
        std::size_t end = text.find(kCrLf, line);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view whole = text.substr(line, end - line);
        // The search starts after the key, at 8, so the colon found ends the name. In
        // "Profile=Ann:5,7," it is at 11: the name is the 3 characters from 8 and the fields start
        // at 12. A line shorter than the key finds no colon, so the substr below stays in range.
        const std::size_t colon = whole.find(':', kKey.size());
        if (whole.starts_with(kKey) && colon != std::string_view::npos)
            found.push_back({line, line + colon + 1, end, whole.substr(kKey.size(), colon - kKey.size())});
        line = end + kCrLf.size();
    }
    return found;
}

std::optional<Record> recordNamed(std::string_view text, std::string_view name) {
    for (const Record& record : recordsIn(text))
        if (sameName(record.name, name)) return record;
    return std::nullopt;
}

std::vector<std::string> listedNames(std::string_view text) {
    std::vector<std::string> names;
    for (const Record& record : recordsIn(text)) names.emplace_back(record.name);
    return names;
}

std::optional<std::size_t> keyPosition(std::string_view text, std::string_view name) {
    const std::optional<Record> record = recordNamed(text, name);
    if (!record) return std::nullopt;
    return record->key;
}

std::optional<std::vector<std::string>> fieldsOf(std::string_view text, std::string_view name, int count) {
    const std::optional<Record> record = recordNamed(text, name);
    if (!record) return std::nullopt;
    std::size_t at = record->fields;
    std::vector<std::string> fields;
    for (int i = 0; i < count; ++i) {
        // After a last field without a comma, at is one past the record's end. Fields "5,7" with a
        // count of 3 give "5", "7" and an empty one.
        if (at >= record->end) {
            fields.emplace_back();
            continue;
        }
        std::size_t comma = text.find(',', at);
        // The search runs over the whole text, so a comma found past the end belongs to a later
        // line and must not stretch this field.
        if (comma == std::string_view::npos || comma > record->end) comma = record->end;
        fields.emplace_back(text.substr(at, comma - at));
        at = comma + 1;
    }
    return fields;
}

std::optional<std::string> withBodyReplaced(std::string_view text, std::string_view name, std::string_view body) {
    const std::optional<Record> record = recordNamed(text, name);
    if (!record) return std::nullopt;
    // Only the key is kept in front, so body must bring the name and its ":" itself, and may
    // thereby rename the record. The old line end follows from record->end.
    std::string out(text.substr(0, record->key + kKey.size()));
    out += body;
    out += text.substr(record->end);
    return out;
}

std::optional<std::string> withoutLine(std::string_view text, std::string_view name) {
    const std::optional<Record> record = recordNamed(text, name);
    if (!record) return std::nullopt;
    std::string out(text.substr(0, record->key));
    // On a last line without CR LF, end is the text's size; skipping two more characters would
    // make substr throw.
    if (record->end < text.size()) out += text.substr(record->end + kCrLf.size());
    return out;
}

// Only a comma or a whole line end breaks a field; a lone CR or LF read from the file is carried.
bool isStorableField(std::string_view field) {
    return field.find(',') == std::string_view::npos && field.find(kCrLf) == std::string_view::npos;
}

// A name is also one row of a list and one line of the user's view of it: no line break of any kind.
bool isStorableName(std::string_view name) { return name.find_first_of(":,\r\n") == std::string_view::npos; }

// What counts as unreadable depends on the file's name, through storedTextRules. A record file
// under a name not listed there as possibly empty could not be read again once its last record was
// removed.
std::optional<std::string> readFile(const std::string& path) {
    std::string text;
    if (readStoredText(path, text) == FileRead::Unreadable) return std::nullopt;
    return text;
}

namespace {
// Every write leaves the file without blank lines, those an older program left included.
FileOutcome writeBack(const std::string& path, const std::string& text) {
    // The first record of a data folder without its Data folder yet.
    std::error_code ignored;
    // A failure here needs no report of its own: without the folder the write below fails and
    // gives NotWritten.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return writeFileAtomic(path, withoutBlankLines(text)) ? FileOutcome::Written : FileOutcome::NotWritten;
}
}  // namespace

FileOutcome append(const std::string& path, std::string_view body) {
    std::optional<std::string> text = readFile(path);
    if (!text) return FileOutcome::Unreadable;
    // A record joined to a last line without its line end would be lost by the next save over
    // or delete of that line's record.
    if (!text->empty() && !text->ends_with(kCrLf)) *text += kCrLf;
    *text += kKey;
    *text += body;
    // The new line has no CR LF yet; withoutBlankLines adds it on the way out.
    return writeBack(path, *text);
}

// Written tells that the file was written, not that a record of that name was found.
FileOutcome saveOver(const std::string& path, const std::optional<std::string>& name, std::string_view body) {
    std::optional<std::string> text = readFile(path);
    if (!text) return FileOutcome::Unreadable;
    if (name) {
        if (auto replaced = withBodyReplaced(*text, *name, body)) *text = std::move(*replaced);
    }
    return writeBack(path, *text);
}

// A replaced record keeps its place in the file; only a new one goes to the end.
FileOutcome store(const std::string& path, const std::optional<std::string>& existing, std::string_view body) {
    if (!existing) return append(path, body);
    std::optional<std::string> text = readFile(path);
    if (!text) return FileOutcome::Unreadable;
    std::optional<std::string> replaced = withBodyReplaced(*text, *existing, body);
    // The row's record went from the file since it was listed: it is stored anew.
    if (!replaced) return append(path, body);
    return writeBack(path, *replaced);
}

FileOutcome remove(const std::string& path, std::string_view name) {
    std::optional<std::string> text = readFile(path);
    if (!text) return FileOutcome::Unreadable;
    std::optional<std::string> without = withoutLine(*text, name);
    if (!without) return FileOutcome::NotFound;
    return writeBack(path, *without);
}

SavedAs saveAs(const std::string& path, std::string_view name,
               const std::function<std::vector<std::string>(std::string_view)>& offered,
               const std::function<std::string(const std::string&)>& body,
               const std::function<bool(const std::string&)>& replaceAsked) {
    const std::optional<std::string> text = readFile(path);
    if (!text) return {std::nullopt, problemMessage(FileOutcome::Unreadable, path)};
    const std::optional<std::string> existing = findName(offered(*text), name);
    // A No returns with both name and problem empty, which is how the caller tells it from a
    // failure.
    if (existing && !replaceAsked(*existing)) return {};
    // If "ann" is typed and "Ann" is offered, body is built for "Ann", so the record keeps its
    // spelling.
    std::string stored = existing.value_or(std::string(name));
    const std::string problem = problemMessage(store(path, existing, body(stored)), path);
    if (!problem.empty()) return {std::nullopt, problem};
    return {std::move(stored), {}};
}

RowRemoval removeRow(const std::string& path, std::string_view name) {
    const FileOutcome outcome = remove(path, name);
    if (outcome == FileOutcome::NotFound) return {outcome, true};
    if (outcome != FileOutcome::Written) return {outcome, false};
    // The file is read again because remove takes out only the first match. With records "Ann" and
    // "ann", deleting either name leaves "ann", and the row stays.
    const std::vector<std::string> left = listedNames(readFile(path).value_or(std::string()));
    return {outcome, !findName(left, name)};
}

std::string goneMessage(std::string_view what, std::string_view name, std::string_view where) {
    return "The " + std::string(what) + " " + std::string(name) + " is no longer in " + std::string(where) +
           ", so it was taken off the list.";
}

std::string problemMessage(FileOutcome outcome, const std::string& path) {
    switch (outcome) {
    case FileOutcome::Unreadable:
        return fileNotReadMessage(path) + " It was left as it is.";
    case FileOutcome::NotWritten:
        return fileNotWrittenMessage(path) + " It keeps what it held before.";
    // saveAs takes an empty message as success, so a new kind of failure needs its own case above.
    default:
        return {};
    }
}

}  // namespace zv::records
