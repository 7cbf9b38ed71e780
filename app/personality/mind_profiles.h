// Mind profiles: Data\<name>.mtd, a named snapshot of the engine tuning values with a note.
//
//   Profile=<name>:<12 values, each followed by ",">01,Z1,<CR LF>
//   <name>NoteBegin--<note>--<name>NoteEnd<CR LF>
//   <CR LF>
//
// Values of 9 or less are written with a leading zero. Readers find everything by its markers: the
// profile line and the note block by the text that starts their line, the note's end by the first
// end marker after its start (a note may not hold that marker).
// Plain C++: the tuning window moves the values between these functions, its sliders and the engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The profile that comes with the data folder; it is loaded but never written or deleted.
inline constexpr const char* kDefaultMindProfile = "Default-3.8";
// Whether a name is the shipped profile's. Letter case is ignored, so "default-3.8" cannot replace
// it on a file system that tells the two apart either.
bool isDefaultMindProfile(std::string_view name);

// Field numbers of the profile line (from 1): twelve values, the word-weights flag, "Z1".
enum MindField : int {
    kFieldMinimumRel = 1,
    kFieldMasterRel = 2,
    kFieldSameWord = 3,
    kFieldIndependence = 4,
    kFieldRelVar5 = 5,  // to kFieldRelVar5 + 4 for RelVar9
    kFieldRelatedWord = 10,
    kFieldQuestFreq = 11,
    kFieldSameWordAgain = 12,
    kFieldWordWeights = 13,
};

// The field texts after the first "Profile=<name>:" that starts a line, each up to its "," within
// that line; at most the fourteen fields of a profile line, fewer when a field has no "," after it.
// nullopt without such a line.
std::optional<std::vector<std::string>> mindProfileFields(std::string_view text, std::string_view name);

// The word-weights flag field: "01" on, "00" off, anything else no change.
std::optional<bool> mindProfileFlag(std::string_view field);

struct MindNote {
    bool found = false;     // a line starts with "<name>NoteBegin--"
    bool complete = false;  // ... and "--<name>NoteEnd" after it
    std::string text;       // between the two, when complete
};
MindNote mindProfileNote(std::string_view text, std::string_view name);

// Why a profile's file cannot be read as one ("" when it can): a note without its end marker, or a
// value that is no 16-bit whole number. A file without a profile line or a note is whole: its
// loading keeps the values and note that are there.
std::string mindProfileProblem(std::string_view text, std::string_view name);

// The values a profile stores, in field order (RelVar[0] to [4] are RelVar5 to RelVar9).
struct MindValues {
    int minimumRel = 0, masterRel = 0, sameWord = 0, independence = 0;
    int relVar[5] = {};
    int relatedWord = 0, questFreq = 0;
    bool wordWeightsOn = false;
};

// Why the note cannot be stored in the profile of that name, for the user: it holds the marker that
// ends the note, "--<name>NoteEnd". "" when it can.
std::string mindNoteProblem(std::string_view note, std::string_view name);

// A value as the profile writes it: "00", "07", "25", "120".
std::string mindProfileNumber(int value);
// The whole file: the profile line and the note block, each ended by CR LF, and the CR LF every
// write of the file ends with.
std::string buildMindProfile(std::string_view name, const MindValues& values, std::string_view note);

// The file text with the profile line of name (from "Profile=<name>:" through its CR LF) and its
// note block (with its CR LF) taken out, for saving over it: any other text the file holds, ended by
// one CR LF, without the line ends that closed the file; nullopt when the line or the note block
// is missing.
std::optional<std::string> withoutMindProfile(std::string_view text, std::string_view name);

}  // namespace zv
