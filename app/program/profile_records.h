// The named records that the awareness profiles (Data\Profile.dat) and the sequencer's playlists
// (Data\Profile3.dat) share: one a line, "Profile=<name>:" then comma-ended fields, CR LF. A record
// is found by its whole key, the first one in the file; readers pass over everything else (blank
// lines gather at the end, since every rewrite adds one CR LF). Plain C++ over file texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::records {

inline constexpr std::string_view kKey = "Profile=";
inline constexpr std::string_view kCrLf = "\r\n";

// The names of every record in file order, duplicates included: each "Profile=" up to the next
// ":". A "Profile=" without a ":" after it ends the list.
std::vector<std::string> listedNames(std::string_view text);

// Where the first "Profile=<name>:" starts.
std::optional<std::size_t> keyPosition(std::string_view text, std::string_view name);

// The comma-ended fields after the key of name, read within the record's line; a record that
// ends early gives empty fields for the ones it lacks. nullopt when the name has no record.
std::optional<std::vector<std::string>> fieldsOf(std::string_view text, std::string_view name, int count);

// The text with the record's body (from its name to its line end, or to the text's end on a last
// line without one) replaced by body; nullopt when there is no such record.
std::optional<std::string> withBodyReplaced(std::string_view text, std::string_view name, std::string_view body);
// The text without the record's line (its key through the CR LF after it, or to the text's end);
// nullopt as above.
std::optional<std::string> withoutLine(std::string_view text, std::string_view name);

// A name the records can hold: no ":" (it would end the name early) and no "," or CR LF (a name
// is also a field of a playlist).
bool isStorableName(std::string_view name);
// A field the records can hold: no "," and no CR LF.
bool isStorableField(std::string_view field);

// The record file commands. A missing file reads as empty; a file that is there but cannot be
// read stops the command before anything is written, so its records are never lost.
enum class FileOutcome { Written, NotFound, Unreadable, NotWritten };

// The file's text: "" when it is missing, nullopt when it is there but cannot be read.
std::optional<std::string> readFile(const std::string& path);
// Appends "Profile=" + body and CR LF to the file (creating it), on a line of its own.
FileOutcome append(const std::string& path, std::string_view body);
// Replaces the body of the chosen record; with no choice, or no such record, the file is written
// back as it was, followed by CR LF (a missing file is created holding that CR LF).
FileOutcome saveOver(const std::string& path, const std::optional<std::string>& name, std::string_view body);
// Removes the line of the record; a missing file or record writes nothing (NotFound).
FileOutcome remove(const std::string& path, std::string_view name);

// What to tell the user of an outcome, naming the file ("Data\Profile.dat"); "" for Written and
// NotFound.
std::string problemMessage(FileOutcome outcome, std::string_view fileName);

}  // namespace zv::records
