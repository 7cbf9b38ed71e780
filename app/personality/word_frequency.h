// The personality analyser's rules, apart from its window: the count of the distinct words of a
// text, the table drawn from it, its two sorts, and the part-of-speech flags of its words as the
// word list gives them. Plain C++; the long steps take a stop token and report how far they are.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zv::wordcount {

struct WordRow {
    std::string word;  // spelled as at its first occurrence
    int64_t count = 0;
};
using WordTable = std::vector<WordRow>;

// How far a long step is, in hundredths, for the window's progress bar.
using Percent = std::atomic<int>;

// The text with every end marker line of the memory format taken out (the line ends around it
// stay); a statement holding the marker's letters is shown as it is.
std::string withoutMemoryMarker(std::string_view memory);

// The distinct words of a text, in the order of their first occurrence. A word is a run of
// "0"-"9", "A"-"Z", "a"-"z" and "'"; a line feed neither ends nor extends it, any other character
// ends it. Words that differ only in letter case are one row. Nothing when stopped.
std::optional<WordTable> countWords(std::string_view text, Percent& percent, const std::stop_token& stop);

// The table as the analyser shows it: a header, a rule of "=", then one row a word (row number,
// word, count, length, in fixed columns), each line ending in CR LF. Nothing when stopped.
std::optional<std::string> tableText(const WordTable& table, Percent& percent, const std::stop_token& stop);

// Most frequent, or longest, first; rows with equal keys keep their order.
void sortByFrequency(WordTable& table);
void sortByLength(WordTable& table);

// The part-of-speech flags of words, from a word list of one entry a line: the word, the byte
// 0xD7 ("x" sign in Windows-1252) and its code letters, lines ending in CR LF. An entry is found
// only after a CR LF, so the list's first line never is; the last entry of a word counts.
class WordFlags {
public:
    explicit WordFlags(std::string_view wordList);
    // The word's flags, "" when it has none. Words of more than two characters ending in "ed" are
    // looked up as the form the list holds (the word, the stem with "e", the bare stem), and then
    // a word ending in "s" as its singular (the stem, the word, the stem less one more letter with
    // "ss"); a word with no such form has no flags. Letter case counts.
    std::string flagsOf(std::string_view word) const;

private:
    std::optional<std::string> formOf(std::initializer_list<std::string> forms) const;
    std::unordered_map<std::string, std::string> flags_;
};

// The word-flag file's text: "word^flags" CR LF for each row in table order, then one CR LF more.
// Nothing when stopped; `rowsDone` counts the rows looked up.
std::optional<std::string> wordFlagText(const WordTable& table, const WordFlags& flags, std::atomic<int64_t>& rowsDone,
                                        const std::stop_token& stop);

}  // namespace zv::wordcount
