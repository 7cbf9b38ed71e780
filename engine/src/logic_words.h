// The logic-words answer to "what is ..." and "what are ..." questions: it names a word related to
// the thing asked about, from the related-words text or the personality's word-weight text, and
// adds a statement the search finds: "I know that cats relates to dogs, " + the statement.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

struct LogicWordsState {
    std::string relatedWord;  // the related word the last answer named
    std::string subjectLine;  // the cleaned question of the last answer
};

LogicWordsState& logicWords();

// Works on the turn's in-message (lower-cased, the question words removed) and leaves the answer
// in the turn's chosen reply. A line that asks no such question changes nothing but the logic
// tables, which are cleared.
void buildLogicAnswer();

// Rows 0..34 of both logic tables emptied.
void clearLogicTables();
// The row with the most words among rows 0..35 of the first table (the earlier row on a tie).
int16_t bestLogicRow();

}  // namespace zv
