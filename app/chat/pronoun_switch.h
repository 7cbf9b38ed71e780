// Turning a reply of the character into the user's line: first and second person swap places
// ("I love you." -> "you love me."), decided token by token with fixed word tables, context words
// and, for "you", the part-of-speech list.
#pragma once

#include <string>
#include <string_view>

namespace zv::chat {

// The part-of-speech codes of a word in the list text (lines of word, 0xD7, codes, joined by
// CR LF), found without regard to case after a line break; the last such line wins. "" when none.
std::string partOfSpeechCodes(std::string_view listText, std::string_view word);

// Swaps first and second person of the text in place; tokens inside quotation marks keep theirs.
void switchPersons(std::string& text, std::string_view partOfSpeechList);
// Trims, drops doubled blanks and blanks before , . ? !, and pulls quotation marks to their words.
void removeUnwantedSpaces(std::string& text);
// Mends the one phrase the decision order gets wrong ("love I just" -> "love me just").
void mendMisswitchedPhrase(std::string& text);

}  // namespace zv::chat
