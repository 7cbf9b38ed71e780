// The statement search spread over worker threads: each slot searches its own share of the memory
// with tables of its own, the slots' best statements are compared once every slot has ended, and
// the winner becomes the turn's reply as the single-threaded search would leave it. The reply path
// does not use it; a caller divides the memory among the slots and runs it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "keyword_table.h"
#include "weighted_words.h"

namespace zv {

inline constexpr int32_t kMaxSearchSlots = 127;

struct ThreadedSearchState {
    int32_t searchThreadCount = 0;
    // Per slot: the memory text it searches (statements separated by a blank line), and the statement
    // and score it chose last. A slot that chooses nothing keeps its earlier entries.
    std::array<std::string, kMaxSearchSlots> slotMemoryTexts;
    std::array<std::string, kMaxSearchSlots> slotBestStatements;
    std::array<double, kMaxSearchSlots> slotBestScores{};
};

ThreadedSearchState& threadedSearch();

// Shares the memory's statements out in order among `slots` slots (0..127), one share each.
void divideMemoryAmongSlots(int32_t slots);

// Runs one search over every slot, each on a thread of its own, waits for all of them and leaves
// the winner in the turn's chosen reply. Runs on the caller's thread, which holds the engine lock.
void searchStatementsThreaded();

// One slot's candidate tables, local to one slot search.
struct SlotTables {
    std::vector<std::string> texts;
    std::vector<double> scores;  // by rank after the sort
    std::vector<int32_t> order;  // by rank: the index into texts
    KeywordTable keywords{kKeywordTableRows, kMatchRowCapacity};
    WeightedWordRows weighted;
    int32_t count() const { return static_cast<int32_t>(texts.size()); }
    const std::string& textAtRank(int32_t rank) const { return texts[static_cast<std::size_t>(order[static_cast<std::size_t>(rank)])]; }
};

// The second slot worker: one slot's search on the calling thread, with its own round rules,
// tracing the in-message's form. Writes the slot's best statement and score.
void findStatement(const std::string& inMessage, int32_t slot);

}  // namespace zv
