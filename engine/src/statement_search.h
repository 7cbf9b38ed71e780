// The statement search: once a turn it scores the memory's statements against the in-message (the
// scan), walks the ranking past statements said recently, statements that repeat the user and
// statements an earlier run already said, and leaves the first survivor as the turn's reply.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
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
// The statement buffer of a search that found nothing: every rank an empty entry.
std::string emptyStatementBuffer();

// Where a candidate slot's text stands when the slot holds a statement number instead of a copy.
class CandidateSource {
public:
    virtual ~CandidateSource() = default;
    virtual std::string_view statement(uint32_t number) const = 0;
    // Says that statement(number) is read soon: first where its place is kept, then its text (its
    // first and last characters), so that a walk over many ranks does not wait for each in turn.
    virtual void prefetchPlace(uint32_t) const {}
    virtual void prefetchText(uint32_t) const {}
};

struct SearchState {
    // The ranking of the last scan: kCandidateSlots ranks and slots once the first search has made
    // them. Never cleared: ranks and slots the last scan did not write keep what earlier searches
    // left. "The text at rank n" is the text of slot candidateOrder[n]; read it with
    // candidateAtRank, which copies a slot's text only when it is first read.
    // The vectors hold only as many slots as searches have written (most memories give far fewer
    // candidates than kCandidateSlots); a rank or slot beyond them holds what a fresh one holds: an
    // empty text, score 0, slot 0, no statement.
    bool candidateArraysMade = false;
    std::vector<std::string> candidateTexts;
    std::vector<double> candidateScores;  // by rank, once ranked (candidateScoreAtRank)
    std::vector<int32_t> candidateOrder;  // by rank: the slot of the text
    int32_t candidateCount = 0;
    // Per slot: the statement of candidateSource it holds, or -1 when candidateTexts has the text.
    std::vector<int32_t> candidateStatement;
    std::shared_ptr<const CandidateSource> candidateSource;
    int32_t slotsNamingStatements = 0;  // no slot at or beyond this names a statement
    // Ranks [0, rankedUpTo) are in their final order; the rest of [0, candidateCount) is ranked
    // when first read (highest score first, equal scores in the order of the walk).
    int32_t rankedUpTo = 0;

    // Replies that survived the rejection, and every reply the search produced.
    std::array<std::string, kRingSlots> recentReplies;
    std::array<std::string, kRingSlots> recentRepliesB;
    int16_t recentReplyIndex = 0;
    int16_t recentReplyIndexB = 0;

    // The first 100 ranks, each followed by CR LF CR LF, as many whole ones as GetStatementBuffer's
    // stated buffer holds; empty past the count, so all empty before the first search.
    std::string statementBuffer = emptyStatementBuffer();
    double lastRelevanceScore = 0;
    std::string switchedInMessage;
    std::string lastSearchedInMessage;
    bool askQuestion = false;
    // The question dice's generator: one sequence for the turns of every thread. Each thread's own
    // generator starts at 1, and after the turn's three trait dice its next roll is 0, so the first
    // turn on any thread (and so every callback-mode turn) would prefer a question whatever the
    // frequency.
    uint32_t questionDice = 1;
    // Filled from the word-pair text for the scan when the word-weight matcher is chosen.
    WeightedWordRows pairRows;
};

SearchState& searchState();
// Makes the candidate arrays (empty texts, zero scores) if they are not yet.
void ensureCandidateArrays();
// The text and score at rank n of the last ranking.
const std::string& candidateAtRank(int32_t rank);
double candidateScoreAtRank(int32_t rank);
// The text of a candidate slot, whatever rank names it.
const std::string& candidateTextInSlot(int32_t slot);
// The scan's candidates: the walk fills slots and scores in walk order; the ranking follows on
// demand. Slots may name statements of a source that stays alive while they do.
void useCandidateSource(std::shared_ptr<const CandidateSource> source);
void setCandidateStatement(int32_t slot, uint32_t statement);
void setCandidateText(int32_t slot, std::string_view text);
// Puts the candidate of `slot` at `rank` of the ranking with its score.
void setCandidateRank(int32_t rank, int32_t slot, double score);
// The candidates [0, candidateCount) sit in walk order; rank them as they are read.
void rankCandidatesOnDemand();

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
