// The user's spelling corrections: Data\Spellchecker.dat holds one pair a line, the misspelling,
// "#", the correction, CR LF. Every word of a typed line that equals a misspelling, letter case
// ignored, becomes its correction.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::chat {

inline constexpr std::size_t kSpellPairLimit = 5001;

struct SpellPair {
    std::string wrong;  // without CR and LF: what the correction pass compares
    std::string right;
    std::string wrongLowered;
    std::string wrongRow;  // without CR: the list row and the text the editors look for
    std::string rightRow;
};

struct SpellTable {
    std::vector<SpellPair> pairs;  // in file order
    std::string tableText;  // the whole table text the editors change and write
};

// Fills the pairs from the file's text; nullopt (no file) empties the pairs and keeps the text.
// Stops cleanly after kSpellPairLimit pairs.
void loadSpellTable(SpellTable& table, const std::optional<std::string>& fileText);

// The line with every word that is a misspelling corrected, in table order; the line is always
// rebuilt from its tokens (single blanks, no blank before . ? !, trimmed).
std::string correctSpelling(const SpellTable& table, std::string_view line);

// What a write puts into the file: CR LF, the table text, CR LF.
std::string spellFileText(const std::string& tableText);

inline constexpr const char* kSpellBoxesMessage =
    "Both textboxes must be filled. One with the incorrect spelling and one with the correct spelling.";
inline constexpr const char* kSpellSeparatorMessage =
    "A misspelling cannot hold the mark #: the spelling file uses it to part the misspelling from its "
    "correction. Please leave it out.";
inline constexpr const char* kSpellPairGoneQuestion =
    "The correction you are editing is no longer in the list: it was deleted while you edited it. "
    "Do you want to add your changes as a new correction?";

// Table text edits; the caller writes the file and reloads. A refused edit changes nothing.
// A misspelling holding "#" would be read back cut at it; a correction may hold one.
enum class SpellRefusal { None, EmptyBox, HoldsSeparator };
SpellRefusal spellPairRefusal(const std::string& wrong, const std::string& right);
SpellRefusal addSpellPair(SpellTable& table, const std::string& wrong, const std::string& right);
// What the user is told of a refusal; null for None.
const char* refusalMessage(SpellRefusal refusal);
// Removes every copy of the pair shown in list row `row`.
bool deleteSpellPair(SpellTable& table, std::size_t row);
// Replaces every copy of the pair as opened by the edited pair. Refused as an addition would be
// (spellPairRefusal tells why), and when no copy of the opened pair is left (deleted meanwhile): the
// caller may offer to add it instead.
enum class SpellEdit { Stored, Refused, PairGone };
SpellEdit storeEditedSpellPair(SpellTable& table, const std::string& openedWrong, const std::string& openedRight,
                               const std::string& wrong, const std::string& right);

}  // namespace zv::chat
