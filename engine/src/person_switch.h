// Turning a sentence from one speaker's view into the other's ("i love you" -> "you love me"), and
// the small finishing steps that give a sentence its capital and full stop.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// The part-of-speech word list: one "word" 0xD7 "codes" entry per line, lines joined by CR LF.
// Replaced whole by LoadDictionary; the file loader may append to it.
struct DictionaryState {
    std::string dictionaryString;
};
DictionaryState& dictionaryState();

// Code letters of a word in the dictionary (exact, case-sensitive), or "" when the word has no line.
// Only lines that follow a CR LF are found, and only codes that a CR LF ends are returned.
std::string dictionaryCodes(std::string_view word);

// Person switch of a lower-cased copy of the text, in place. Words inside quotes keep their person.
// At most the first 99 words survive.
void switchPerson(std::string& text);
// The same for text that keeps its capitals (a capital "I"); words inside quotes are switched too.
void switchPersonCased(std::string& text);
// The same over every word of the text, however long: the line the user typed is learnt whole.
void switchPersonCasedWhole(std::string& text);

// capitaliseFirst then ensureEndPeriod; an empty text stays empty.
void finishSentence(std::string& text);
// Upper-cases the first character when it is a letter a-z.
void capitaliseFirst(std::string& text);
// Trims the text and appends "." unless it ends with "." or contains "?"; an empty text stays empty.
void ensureEndPeriod(std::string& text);

// What the SwitchYouMe export does: switchPerson, capitaliseFirst, ensureEndPeriod.
std::string switchYouMe(std::string_view text);

}  // namespace zv
