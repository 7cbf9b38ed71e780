// Cutting a text into words, and joining switched words back into readable spacing.
//
// Every splitter shares one character scanner: "!", the double quote, "(", ")", ",", "?", a "." before
// a space and an apostrophe that is not followed by a lower-case letter each become a word of their
// own; a space ends a word; everything else (tabs and line breaks included) stays inside the word.
// The variants differ only in how they treat dots inside a word and which words they refuse.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// A fixed number of text slots filled by a splitter. After a split, slots 0..n-1 hold the words in
// text order and slot n is empty: the end mark, where every reader stops. A list of N slots takes at
// most N - 2 words; further words are dropped. Slots behind the end mark keep whatever they held.
class WordList {
public:
    // Fewer than two slots could not hold even the end mark of an empty text; such sizes get two.
    explicit WordList(std::size_t slots);

    std::size_t slotCount() const { return slots_.size(); }
    // A slot's text; an index beyond the list reads as the empty end mark.
    const std::string& operator[](std::size_t index) const;
    // Number of words before the end mark.
    std::size_t wordCount() const;
    // The words before the end mark, as a vector.
    std::vector<std::string> words() const;
    // Moves a slot's text out (the slot is left empty): for readers that keep a word as they go.
    std::string take(std::size_t index);
    // Empties every slot (for callers that reuse a list and read past the end mark).
    void clear();

private:
    friend class SplitWordCollector;
    std::vector<std::string> slots_;
};

// Every "." inside a word becomes ". " ("3.5" is stored as "3. 5"); "!" is never stored.
void splitWords(std::string_view text, WordList& list);
// Dots stay as they are (a lone "." is a word); "!" is never stored.
void splitWordsKeepDots(std::string_view text, WordList& list);
// Dots are removed; "!" and "?" are never stored.
void splitWordsForTable(std::string_view text, WordList& list);
// Dots are removed; "!" is never stored, nor any word that is a whole line of trivialWords
// (case-sensitive; a word that only stands inside a trivial one is kept). Callers pass the first
// trivial-word text followed directly by the second.
void splitContentWords(std::string_view text, WordList& list, std::string_view trivialWords);

// Repairs the spacing of words joined with single spaces: trims, keeps one space of a run, drops
// the space before ",", ".", "?" and "!", and removes the space just inside a pair of quotes (double
// quotes and apostrophes that are not inside a word like "don't" or "5'6").
void tidySpacing(std::string& text);

}  // namespace zv
