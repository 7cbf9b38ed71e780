#include "program/profile_records.h"

#include <algorithm>
#include <filesystem>

#include "program/data_files.h"
#include "zv/files.h"
#include "zv/letters.h"
#include "zv/text.h"

namespace zv::records {

std::string cleanName(std::string_view typed) { return trimBlanks(typed); }

bool sameName(std::string_view a, std::string_view b) { return equalsNoCase(a, b); }

std::string withoutBlankLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(kCrLf, at);
        if (end == std::string_view::npos) end = text.size();
        if (end > at) {
            out += text.substr(at, end - at);
            out += kCrLf;
        }
        at = end + kCrLf.size();
    }
    return out;
}

std::optional<std::string> findName(const std::vector<std::string>& names, std::string_view name) {
    for (const std::string& listed : names)
        if (sameName(listed, name)) return listed;
    return std::nullopt;
}

std::vector<std::string> namesOnce(const std::vector<std::string>& names, std::string_view hidden) {
    std::vector<std::string> once;
    for (const std::string& name : names) {
        if (!hidden.empty() && sameName(name, hidden)) continue;
        if (!findName(once, name)) once.push_back(name);
    }
    return once;
}

std::vector<std::string> listedNames(std::string_view text) {
    std::vector<std::string> names;
    std::size_t at = 0;
    for (;;) {
        const std::size_t key = text.find(kKey, at);
        if (key == std::string_view::npos) break;
        const std::size_t start = key + kKey.size();
        const std::size_t colon = text.find(':', start);
        if (colon == std::string_view::npos) break;
        names.emplace_back(text.substr(start, colon - start));
        at = colon;
    }
    return names;
}

std::optional<std::size_t> keyPosition(std::string_view text, std::string_view name) {
    for (std::size_t at = text.find(kKey); at != std::string_view::npos; at = text.find(kKey, at + 1)) {
        const std::size_t start = at + kKey.size();
        if (start + name.size() < text.size() && text[start + name.size()] == ':' &&
            sameName(text.substr(start, name.size()), name))
            return at;
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> fieldsOf(std::string_view text, std::string_view name, int count) {
    const auto key = keyPosition(text, name);
    if (!key) return std::nullopt;
    std::size_t at = *key + kKey.size() + name.size() + 1;
    std::size_t lineEnd = text.find(kCrLf, at);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::vector<std::string> fields;
    for (int i = 0; i < count; ++i) {
        if (at >= lineEnd) {
            fields.emplace_back();
            continue;
        }
        std::size_t comma = text.find(',', at);
        if (comma == std::string_view::npos || comma > lineEnd) comma = lineEnd;
        fields.emplace_back(text.substr(at, comma - at));
        at = comma + 1;
    }
    return fields;
}

namespace {
// Where the record's line ends: its CR LF, or the end of a last line edited without one, which
// must not keep the record from being saved over or deleted.
std::size_t lineEndAfter(std::string_view text, std::size_t from) {
    const std::size_t end = text.find(kCrLf, from);
    return end == std::string_view::npos ? text.size() : end;
}
}  // namespace

std::optional<std::string> withBodyReplaced(std::string_view text, std::string_view name, std::string_view body) {
    const auto key = keyPosition(text, name);
    if (!key) return std::nullopt;
    const std::size_t start = *key + kKey.size();
    std::string out(text.substr(0, start));
    out += body;
    out += text.substr(lineEndAfter(text, start));
    return out;
}

std::optional<std::string> withoutLine(std::string_view text, std::string_view name) {
    const auto key = keyPosition(text, name);
    if (!key) return std::nullopt;
    const std::size_t end = lineEndAfter(text, *key + kKey.size());
    std::string out(text.substr(0, *key));
    if (end < text.size()) out += text.substr(end + kCrLf.size());
    return out;
}

// Only a comma or a whole line end breaks a record; a lone CR or LF read from the file is carried.
bool isStorableField(std::string_view field) {
    return field.find(',') == std::string_view::npos && field.find(kCrLf) == std::string_view::npos;
}

bool isStorableName(std::string_view name) { return isStorableField(name) && name.find(':') == std::string_view::npos; }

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
    return writeBack(path, *text);
}

FileOutcome saveOver(const std::string& path, const std::optional<std::string>& name, std::string_view body) {
    std::optional<std::string> text = readFile(path);
    if (!text) return FileOutcome::Unreadable;
    if (name) {
        if (auto replaced = withBodyReplaced(*text, *name, body)) *text = std::move(*replaced);
    }
    return writeBack(path, *text);
}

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
    if (existing && !replaceAsked(*existing)) return {};
    std::string stored = existing.value_or(std::string(name));
    const std::string problem = problemMessage(store(path, existing, body(stored)), path);
    if (!problem.empty()) return {std::nullopt, problem};
    return {std::move(stored), {}};
}

RowRemoval removeRow(const std::string& path, std::string_view name) {
    const FileOutcome outcome = remove(path, name);
    if (outcome == FileOutcome::NotFound) return {outcome, true};
    if (outcome != FileOutcome::Written) return {outcome, false};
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
    default:
        return {};
    }
}

}  // namespace zv::records
