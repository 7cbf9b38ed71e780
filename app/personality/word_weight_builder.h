// The word-weight table builder's own rules, apart from any window: the walk through the memory
// text from its last record to its first, the split of a record into words, and the pair lines
// of the words that stand in one record, which the engine counts into the personality's table.
// Plain C++; positions are counted from 1, as the walk's cursor is shown to the user.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace zv::wordweights {

// A record keeps at most this many words; later words of the record are dropped.
inline constexpr std::size_t kMaxRecordWords = 199;
// The pair text grows in blocks of a little over this many characters ...
inline constexpr std::size_t kPairBlockCharacters = 15000;
// ... and the walk stops once it would need more blocks than these.
inline constexpr std::size_t kPairBlocks = 10000;

// Steps backwards through a memory text, one record (the text between two blank lines, CR LF
// CR LF) a step. Text after the last blank line belongs to no record.
class MemoryWalk {
public:
    // The cursor starts at the text's length, so the first step gives the last record.
    explicit MemoryWalk(std::string_view memory);
    MemoryWalk(std::string_view memory, std::size_t cursor);
    // The record before the one at the cursor, or "" when there is none; the cursor moves to the
    // start of the record returned.
    std::string_view previousRecord();
    // The record around position p: p and the cursor both move to its start. "" (and nothing
    // moves) when no blank line follows p, or the text begins with one.
    std::string_view recordAround(std::size_t& p);
    std::size_t cursor() const { return cursor_; }

private:
    std::string_view memory_;
    std::size_t cursor_;
};

// The words of one record: blanks separate words; "!", '"', "(", ")", ",", "?" are words of
// their own, and so are "'" unless a lower-case letter follows it inside a word (don't), and "."
// before a blank or the record's end. Everything else stays inside its word.
std::vector<std::string> splitRecordWords(std::string_view record);

// Where a build stands, for the window to show while it runs.
struct BuildProgress {
    std::atomic<int64_t> cursor{0};  // the start of the record being paired
};

// The pair lines of the whole memory text, walked from its last record to its first: every
// ordered pair of two different word places of one record whose words are longer than two
// characters and hold neither CR nor "#", as "first-second" CR LF. The walk stops early once the
// pair text fills its blocks. Nothing when stopped.
std::optional<std::string> pairLines(std::string_view memory, BuildProgress& progress, const std::stop_token& stop);

// The work file's text: the pair lines and one CR LF more.
std::string workFileText(std::string_view pairLines);

}  // namespace zv::wordweights
