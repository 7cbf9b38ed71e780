// The three trivial-word lists (Data\TrivialWords.dat, TrivialWords2.dat, TrivialWords3.dat): one
// word a line, each line ended by CR LF, a blank line marking where the next word goes. The
// program keeps each list's text as the file holds it and its entries; the engine keeps copies of
// its own. Plain C++ apart from the list files' names.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct TrivialWordLists {
    std::array<std::string, 3> texts;                 // lists 1 to 3 at [0] to [2]
    std::array<std::vector<std::string>, 3> entries;  // the texts' entries
};
TrivialWordLists& trivialWordLists();

// The data-relative file of list n (1 to 3).
std::string trivialWordsFile(int list);

// The entries of a list text: one for each line that ends in CR LF; a text without any CR LF gives
// one empty entry. Text after the last CR LF is no entry.
std::vector<std::string> trivialWordEntries(std::string_view text);
// The word written at the first blank line (one is appended first when the text has none).
void addTrivialWord(std::string& text, std::string_view word);
// Every line that is exactly the word goes with its CR LF; then each pair of line ends in a row
// becomes one, so the blank line left behind closes up.
void removeTrivialWord(std::string& text, std::string_view word);

}  // namespace zv
