// Fixed-table repairs of pronouns and grammar that complete the person switch.
//
// The tables match whole words only: a phrase counts where it is not glued to a letter, digit or
// apostrophe on a side where it begins or ends with one, so "hi." is never read as "I." and
// "some are" never as "me are".
#pragma once

#include <string>

namespace zv {

// Mends pronoun phrases a word-by-word switch gets wrong ("me and you" -> "you and I", a closing
// "I." -> "me.", ...). Each repair runs only when its phrase occurs exactly as written, and then
// replaces it in any letter case.
void repairPronounPhrases(std::string& text);

// Context-free exchange of first- and second-person words: contractions expanded, pronouns swapped,
// spacing tidied. No capital or full stop is added. At most the first 999 words survive.
void swapPronouns(std::string& text);

// Grammar repair of a finished reply: fixed word pairs ("I are" -> "I am", "you was" -> "you
// were", ...) and capitals after the first sentence ends. Returns the repaired text.
std::string fixGrammarPairs(std::string text);

}  // namespace zv
