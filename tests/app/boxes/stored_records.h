// The records of each kind of file the program's boxes end up in, as the program itself reads them
// back (its own reader, run afresh on the bytes on disk, as a restart would): what the walk of
// every box compares before and after a store. A file kind also names the texts its reader takes
// for a record's or a key's start and the marks it parts fields with: the odd inputs the walk types
// into a box that goes to such a file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zvtest::boxes {

// One record as the program reads it: its key (a name, a setting's key, a word) and its fields.
struct Record {
    std::string key;
    std::vector<std::string> fields;
    bool operator==(const Record&) const = default;
};
using Records = std::vector<Record>;

struct FileKind {
    std::string what;
    // Whether a data file (its path under the data folders, "/" between folders, as on disk) is
    // of this kind.
    std::function<bool(std::string_view path)> holds;
    // The file's records; a file that is not there reads as no record. For a kind whose files are
    // one record each (a profile of its own file), the record's key is the file's name.
    std::function<Records(std::string_view path, const std::string& bytes)> read;
    // Texts its reader takes for the start of a record or a key ("Profile=Zed:", "BG=").
    std::vector<std::string> keyTexts;
    // Whether its records' keys are names of which each is one record, whatever its letters'
    // case (profiles, playlists, personalities); a word list may hold a word twice.
    bool namesOnce = false;
};

// Every kind of file a box may be stored in.
const std::vector<FileKind>& fileKinds();
// The kind of a data file, if the walk knows it.
const FileKind* kindOf(std::string_view path);

}  // namespace zvtest::boxes
