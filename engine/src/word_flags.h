// Word-class codes of the part-of-speech word list for callers: one word with crude stemming of
// "-ed" and "-s" forms, and a report of the codes of every word of every memory statement.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// The codes of a word after stemming ("walked" finds "walk", "cats" finds "cat"); empty when the
// list has no line for it.
std::string mobyFlagsOf(std::string_view word);
// One line per memory statement, the last statement first: the codes of its words (each group
// followed by a blank), " # ", the statement as the character would say it, "%", CR LF.
std::string memoryWordFlagsReport();

}  // namespace zv
