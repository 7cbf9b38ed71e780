// Personality files: Personalities\<name>.mem (memory), .dt2 (related words), .dt3 (word weights).
#pragma once

#include <optional>
#include <string>

#include "zv/files.h"

namespace Module1 {
// Fetches memory, related words and word weights from the engine and rewrites the files. With no
// personality in use (no name) there is nothing to save. A memory file that could not be read at
// load (PersonalityMemoryUnreadable) is kept as it is, and each save reports that.
void SavePersonality();
// Hands the personality named by PersonalityName to the engine; memoryText is its memory file.
void LoadPersonalitySub(std::string& memoryText);
// The memory file of a personality: read, missing (also for a name that can name no file), or
// there but not readable.
struct MemoryFile {
    zv::FileRead outcome = zv::FileRead::Missing;
    std::string text;
};
MemoryFile readMemoryFile(const std::string& name);
// The memory file of the personality about to be loaded, or nothing (the user is told) when it
// cannot be read: the caller then keeps the personality in use, so no save can overwrite the unread
// file with an empty memory. A memory read here may be saved over again, so the mark of an
// unreadable memory is lifted.
std::optional<std::string> readMemoryToLoad(const std::string& name);
// Reads Personalities\<name>.not into PersonalityNote, its line breaks removed, and shows it in the
// chooser's note box; a missing note changes nothing.
void LoadPersonalityNote(const std::string& name);
// Splits a trivial-word text (lines ended by CR LF) into trivial list 1, 2 or 3.
void ParseTriv(const std::string& text, int listNumber);
}  // namespace Module1

namespace zv {
// The memory file's text without its end-marker line.
std::string memoryWithoutEndMarker(const std::string& memoryFileText);
// Whether the memory fetched at save time may replace the file: a memory much shorter than the
// one loaded (more than 1000 characters less) is taken for a failed fetch and not written.
bool memoryWorthSaving(std::size_t fetchedLength, std::size_t lengthAtLoad);
}  // namespace zv
