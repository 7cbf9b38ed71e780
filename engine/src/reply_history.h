// What the engine remembers of the last turns: the last replies and in-messages, the statements the
// last three searches chose (so the user can correct them), the in-message log of turns that ended
// in the random fallback, the out-message log of an earlier run, and word lists of the recent
// in-messages.
//
// The out-message log of this run lives with the memory (memory().outLog), because the memory store
// writes it in the middle of its work.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

inline constexpr std::size_t kContextListCount = 6;
inline constexpr std::size_t kContextListSlots = 36;

// One context word list: words in slots 0..n-1, the empty end mark in slot n.
using ContextWordList = std::array<std::string, kContextListSlots>;

struct ReplyHistory {
    // The chosen reply (before grammar repair) of the last, second-last and third-last turn.
    std::string rawOutMessage;
    std::string prevRawOutMessage;
    std::string prevPrevRawOutMessage;
    // The in-message as it stood at the end of the last and the second-last turn.
    std::string prevInMessage;
    std::string prevPrevInMessage;
    // The statements the last three searches chose, exactly as they stand in the memory (usage
    // counter included); the correction exports work on these.
    std::string prevOutMessage;
    std::string prevPrevOutMessage;
    std::string prevPrevPrevOutMessage;
    // In-message of every turn that ended in the random fallback, each followed by CR LF.
    std::string rawInLog;
    // The out-message log of an earlier run, handed back by the program at start-up.
    std::string loadedRawOutLog;
    // Words of the current, previous and second-previous in-message (persons switched), then three
    // lists for the replies, which stay empty.
    std::array<ContextWordList, kContextListCount> contextWords;
};

ReplyHistory& replyHistory();

// End of a turn's work: shifts the reply and in-message history by one turn.
void rotateTurnHistory(const std::string& chosenReply, const std::string& inMessage);

// A search chose `statement` (as it stands in the memory): it becomes the newest of the three
// recent statements and is added to the out-message log.
void recordSearchChoice(const std::string& statement);

// A turn ended in the random fallback: its in-message goes to the in-message log.
void logFallbackInMessage(const std::string& inMessage);

// Rebuilds the context word lists from the current in-message and the two history in-messages.
void updateContextWords(const std::string& currentInMessage);

// The user's correction of one of the last three chosen statements (1: the last, 3: the
// third-last): every memory line that begins with the statement gets the correction instead.
// Statements of one character or none are left alone.
void replaceRecentStatement(int turnsBack, std::string_view correction);

// Replaces a text everywhere in the memory (without regard to case).
void replaceMemorySentence(std::string_view oldText, std::string_view newText);

}  // namespace zv
