// Reading a scene file's text (Scenes\<name>.scn): "key=value;" entries, one a line as the program
// writes them or several on a line. A key (with its "=") is found by its first occurrence where an
// entry starts: at the text's start, or after a ";" or a line break with nothing but blanks between.
// Letters of a value (a personality named "xBG=nothing") are never taken for a key. A value runs to
// the next ";" after its key, or to the end of the text when no ";" follows. Everything between
// entries is ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// Where the first entry that starts with `entry` ("BG=", "LoveTrig=1") stands, at or after from,
// exact case; npos when there is none.
std::size_t findSceneEntry(std::string_view sceneText, std::string_view entry, std::size_t from = 0);
// The value of key ("BG="), untrimmed; nothing when no entry has the key.
std::optional<std::string> sceneValue(std::string_view sceneText, std::string_view key);
// Whether an entry starts with `entry` ("ZBr=", "LoveTrig=1"), exact case.
bool sceneHas(std::string_view sceneText, std::string_view entry);
// The same without regard to letter case (the two sound flags, "Sound1Loop=True").
bool sceneHasNoCase(std::string_view sceneText, std::string_view entry);

// Numbers: a value that is wholly a number (blanks around it allowed) converts; any other value,
// or one out of range, gives nothing, and the caller's variable keeps what it held. Whole numbers
// round to the nearest, halves to the even neighbour.
std::optional<int16_t> sceneWhole16(std::string_view value);
std::optional<double> sceneNumber(std::string_view value);
// The key's value as such a number, or nothing when the key is missing or the value no number.
std::optional<int16_t> sceneWhole16Of(std::string_view sceneText, std::string_view key);
std::optional<double> sceneNumberOf(std::string_view sceneText, std::string_view key);

// Whether the text can be a scene at all: it holds one of the format's keys and no two NUL bytes
// in a row (a picture or a truncated binary saved under a scene's name holds neither).
bool looksLikeScene(std::string_view sceneText);

// Every rewrite of a scene file: the text exactly as it stands, written whole through a temporary
// file, so a rewrite adds nothing the edit did not change (the file does not grow by a line end at
// each save). False when the file could not be written.
bool writeSceneText(const std::string& path, std::string_view sceneText);

// Whether a file name from a scene stays inside the folder it is joined to: sub-folders are fine;
// "..", a root, a drive or a NUL are not.
bool staysInFolder(std::string_view name);
// The path of a file a scene names inside one data folder ("Images", "Sounds"): the name may hold
// sub-folders, but never leaves the folder (no "..", no root, no drive). Empty when it would, or
// when there is no data folder.
std::string sceneMediaPath(std::string_view folder, std::string_view name);

}  // namespace zv
