// Small text steps of the chat turn: sentence look (capital, full stop), cutting a line into word
// tokens, the text between two words, adding a related-word pair, and the line-break tidying the
// rule and spelling files share. Texts are Windows-1252 bytes; every step is plain C++.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zv::chat {

inline constexpr const char* kCrLf = "\r\n";

// Upper-cases the first character (Windows-1252 letters too); the rest is untouched.
void capitalise(std::string& text);
// Trims blanks at both ends and appends "." unless the text then ends in "." or holds a "?".
// An empty text is left alone (a text of blanks only becomes ".").
void addFullStop(std::string& text);
// capitalise, then addFullStop; an empty text is left alone.
void formatAsSentence(std::string& text);

// The part of text after the first startWord (from the start when it is empty or missing) up to
// the next endWord (to the end when it is empty or missing), without blanks at either end.
// Case-sensitive.
std::string wordsBetween(std::string_view startWord, std::string_view endWord, std::string_view text);

// Token arrays as the callers size them: an array with upper bound U keeps at most U - 1 tokens.
inline constexpr std::size_t kWordTokenBound = 100;
// No bound: every token is kept.
inline constexpr std::size_t kEveryToken = static_cast<std::size_t>(-1);
// Cuts a line into tokens: blanks separate words; "!", '"', "(", ")", "," and "?" are tokens of
// their own; a full stop before a blank (or at the end) is one; an apostrophe stays inside a word
// only before a lower-case letter. Keeps at most upperBound - 1 tokens; later ones are dropped.
std::vector<std::string> splitIntoTokens(std::string_view text, std::size_t upperBound);

// Adds `related` to the record of `word` in the related-words text ("%word{|a|b|" CR LF), or a new
// record opening with the word itself ("%word{|word|related|") when the word has none, as the
// engine writes a taught record. A record that is not ended by CR LF runs to the end of the text.
void addRelatedWord(std::string& relatedWordsText, std::string word, std::string related);

// Learns a pair of related words that the line teaches ("forest=woods", "love relates to heart"),
// both ways, into the related-words text. Questions teach nothing.
void teachRelatedWords(std::string& relatedWordsText, const std::string& line);

// CR CR -> CR, then LF LF -> LF, then CR LF CR LF -> CR LF, each one left-to-right pass.
void tidyLineBreaks(std::string& text);

// Removes every occurrence of c.
std::string withoutChar(std::string_view text, char c);

// Splits on CR LF; a text that ends in CR LF gives a last empty piece.
std::vector<std::string> splitCrLf(std::string_view text);
std::string joinCrLf(const std::vector<std::string>& lines);

}  // namespace zv::chat
