// The statement search: once a turn it scores the memory's statements against the in-message (the
// scan), walks the ranking past statements said recently, statements that repeat the user and
// statements an earlier run already said, and leaves the first survivor as the turn's reply.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "weighted_words.h"

namespace zv {

inline constexpr std::size_t kCandidateSlots = 100001;
inline constexpr int32_t kMaxCandidates = 99999;
inline constexpr std::size_t kRingSlots = 101;
// Ranks the statement buffer shows.
inline constexpr int32_t kStatementBufferRanks = 100;

struct SearchState {
    // The ranking of the last scan. Never cleared: ranks and slots the last scan did not write keep
    // what earlier searches left. "The text at rank n" is candidateTexts[candidateOrder[n]].
    std::vector<std::string> candidateTexts;
    std::vector<double> candidateScores;  // by rank, after the sort
    std::vector<int32_t> candidateOrder;  // by rank: the slot of the text
    int32_t candidateCount = 0;

    // Replies that survived the rejection, and every reply the search produced.
    std::array<std::string, kRingSlots> recentReplies;
    std::array<std::string, kRingSlots> recentRepliesB;
    int16_t recentReplyIndex = 0;
    int16_t recentReplyIndexB = 0;

    std::string statementBuffer;  // the first 100 ranks, each followed by CR LF CR LF
    double lastRelevanceScore = 0;
    std::string switchedInMessage;
    std::string lastSearchedInMessage;
    bool askQuestion = false;
    // Filled from the word-pair text for the scan when the word-weight matcher is chosen.
    WeightedWordRows pairRows;
};

SearchState& searchState();
// Makes the candidate arrays their full size (empty texts, zero scores) if they are not yet.
void ensureCandidateArrays();
// The text at rank n of the last ranking.
const std::string& candidateAtRank(int32_t rank);

// Ring slots compared and ring length: 5 while the memory holds at most 10,000 characters, else 100.
int ringLengthInForce();

// One search on the current in-message; leaves the reply in replyTurn().chosenReply (untouched for
// an empty in-message).
void searchStatements();

// The memory statement before the memory cursor's position, walking backwards one statement per
// call (the cursor moves to the statement's start). Empty before the first statement.
std::string entryAtMemoryCursor();
// The same walk over any text with its own cursor (word-table parser, threaded search).
std::string entryAtCursor(std::string_view text, double& cursor);

}  // namespace zv
