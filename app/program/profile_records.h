// The named records that the awareness profiles (Data\Profile.dat) and the sequencer's playlists
// (Data\Profile3.dat) share: one a line, "Profile=<name>:" then comma-ended fields, CR LF. A record
// starts a line: its key is the line's first text, its name runs to the line's first ":". A key
// that stands anywhere else (inside a field or a name) is text of that record, never one of its
// own. A record is found by its name, the first one in the file that is the same name (sameName);
// readers pass over every other line. Every write leaves the file without blank lines. Plain C++
// over file texts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::records {

inline constexpr std::string_view kKey = "Profile=";
inline constexpr std::string_view kCrLf = "\r\n";

// One record as it stands in a file's text: where its key starts (the start of its line), where
// its fields start (after the name's ":") and where its line ends (at its CR LF, or at the text's
// end on a last line without one).
struct Record {
    std::size_t key = 0;
    std::size_t fields = 0;
    std::size_t end = 0;
    std::string_view name;
};
// Every record of the text in file order, duplicates included: each line that starts with
// "Profile=" and holds a ":" after it. Any other line is no record.
std::vector<Record> recordsIn(std::string_view text);
// The first record whose name is the same name as name.
std::optional<Record> recordNamed(std::string_view text, std::string_view name);

// The names of every record in file order, duplicates included.
std::vector<std::string> listedNames(std::string_view text);

// Where the key of the first record of that name starts.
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

// The rules every list of named records keeps (the awareness profiles, the playlists, the mind
// profiles, the text library, the personalities): a name is typed with its blanks at both ends
// taken off, two names that differ only in letter case are one name (zv::equalsNoCase: every letter
// the files can store; a file name is looked up in any case, and a user reads them as one), and a
// list shows each name once. Letters the files cannot store are refused where the name is typed
// (zv::unstorableLetterProblem).
std::string cleanName(std::string_view typed);
bool sameName(std::string_view a, std::string_view b);
// The listed name that name is, if any.
std::optional<std::string> findName(const std::vector<std::string>& names, std::string_view name);
// names without repeats (the first of each kept, in order) and without hidden: only the first
// record of a name can be reached, and a working record is no profile of the user's.
std::vector<std::string> namesOnce(const std::vector<std::string>& names, std::string_view hidden = {});

// The lines of a text whose lines end in CR LF, without the empty ones, each ended by CR LF (a last
// line without its CR LF gets one). A lone CR or LF is no line end and stays where it is. Every
// write of a record file goes through it, so the file neither grows nor keeps an older one's gaps.
std::string withoutBlankLines(std::string_view text);

// The marks a record's field may not hold besides a line break: "," ends a field. A name may not
// hold ":" either, which ends it (a name is also a field of a playlist).
inline constexpr std::string_view kFieldMarks = ",";
inline constexpr std::string_view kNameMarks = ":,";
// A name the records can hold: none of kNameMarks and no line break of any kind (CR LF, or a CR or
// an LF alone, each of which shows the name as two in a list).
bool isStorableName(std::string_view name);
// A field the records can hold: none of kFieldMarks and no CR LF (a lone CR or LF, as a file
// read may hold one, stays inside its line and reads back as it was).
bool isStorableField(std::string_view field);

// The record file commands. A missing file reads as empty; a file that is there but cannot be
// read stops the command before anything is written, so its records are never lost.
enum class FileOutcome { Written, NotFound, Unreadable, NotWritten };

// The file's text: "" when it is missing, nullopt when it is there but cannot be read or holds no
// text of a record file (zv::readStoredText: junk).
std::optional<std::string> readFile(const std::string& path);
// Appends "Profile=" + body and CR LF to the file (creating it), on a line of its own.
FileOutcome append(const std::string& path, std::string_view body);
// Replaces the body of the chosen record; with no choice, or no such record, the file is written
// back as it was (a missing file is created empty).
FileOutcome saveOver(const std::string& path, const std::optional<std::string>& name, std::string_view body);
// Saves body as the record of existing (the name a list already holds, whose row stays) or, with
// none, as a new record at the end.
FileOutcome store(const std::string& path, const std::optional<std::string>& existing, std::string_view body);
// Removes the line of the record; a missing file or record writes nothing (NotFound).
FileOutcome remove(const std::string& path, std::string_view name);

// SAVE AS of a record under name. When the file offers the name already (offered: the names the
// list shows of a file text) the user is asked first, and a Yes stores over that record under the
// name it has; body makes the record's body for the name stored. The name stored, or nullopt when
// the user said No or the file could not be read or written (problem tells which).
struct SavedAs {
    std::optional<std::string> name;
    std::string problem;
};
SavedAs saveAs(const std::string& path, std::string_view name,
               const std::function<std::vector<std::string>(std::string_view)>& offered,
               const std::function<std::string(const std::string&)>& body,
               const std::function<bool(const std::string&)>& replaceAsked);

// DELETE on a list row: removes the record of name; the row goes when the file no longer offers the
// name (a file written before names were kept once may hold it again, and that record is the
// row's now) or when its record was already gone (NotFound, told with goneMessage).
struct RowRemoval {
    FileOutcome outcome;
    bool rowGoes = false;
};
RowRemoval removeRow(const std::string& path, std::string_view name);

// What to tell the user when the record or file of a row is gone: "The <what> <name> is no longer
// in <where>, so it was taken off the list."
std::string goneMessage(std::string_view what, std::string_view name, std::string_view where);

// What to tell the user of an outcome, naming the file at path and, for a write, why its folder
// refused it (fileNotWrittenMessage); "" for Written and NotFound.
std::string problemMessage(FileOutcome outcome, const std::string& path);

}  // namespace zv::records
