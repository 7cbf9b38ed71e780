// Text and pattern helpers shared by the engine and the desktop program. Texts are 8-bit
// Windows-1252 bytes; comparisons are by byte code and case-sensitive unless a name says otherwise.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Wildcard test with "*", "?", "#", "[list]" and "[!list]". With fold set, both sides are compared
// upper-cased. Never reads past the pattern (an unclosed "[" matches nothing) and runs in
// polynomial time on any pattern.
bool likeMatch(std::string_view text, std::string_view pattern, bool fold);
// The engine's pattern test: likeMatch without folding.
bool isLike(std::string_view text, std::string_view pattern);
// How many times this thread's pattern tests have set a pattern element against a character: the
// work a test bounds, where a clock would depend on the machine.
std::size_t likeMatchSteps();

// 1-based position of the last occurrence of s lying wholly within the first `start` characters of
// t (start -1: all of t); 0 when none. An empty s gives n + 1.
int inStrRev(std::string_view t, std::string_view s, int start = -1);

// Case-insensitive replace-all, in one pass over t; the replacement keeps its own case. An r shorter than s takes part
// in the next match (the search resumes at its start, so runs collapse: "aaaa", "aa" -> "a" gives
// "a"); any other r is passed over, so each occurrence is replaced once and the call always ends.
// An empty s changes nothing.
std::string replaceAll(std::string_view t, std::string_view s, std::string_view r);
// Case-sensitive replace-all in place; the scan goes on behind each inserted r. Empty s: no change.
void replaceExact(std::string& t, std::string_view s, std::string_view r);

// Trimmed text between the first `after` and the next `before` (1-based rules of the stored files).
std::string textBetween(std::string_view after, std::string_view before, std::string_view t);

// The one case rule of words and names: every letter Windows-1252 holds in two cases goes to its
// small form (A-Z, the accented capitals, S/Z with caron, OE, Y with diaeresis); every other byte is
// kept. A taught word, a keyword, a counted word and a name the user gives all fold by it.
std::string lowerCase(std::string_view t);
char lowerChar(char c);
// Its mirror: every small letter that has a capital in the code page is raised to it (a-z, the
// accented small letters, s/z with caron, oe, y with diaeresis); every other byte is kept.
std::string upperCase(std::string_view t);
char upperChar(char c);
bool isWhiteSpace(char c);  // blank, tab, LF, VT, FF, CR
// The text holds a letter (zv::isLetter: every letter Windows-1252 stores) or a digit.
bool holdsWordCharacter(std::string_view t);
std::string trimSpaces(std::string_view t);
// Only the blank (code 32) is trimmed at both ends: a tab or a line break at an end stays.
std::string trimBlanks(std::string_view t);
int firstCharCode(std::string_view t);  // 0..255; 0 for empty
// A text written as lines with one line end after the last (CR LF, or LF alone), without that line
// end: what the text was before it was written so. Other line ends stay.
std::string withoutLastLineEnd(std::string t);
// Puts `text` in `held` in a buffer of its own size. Plain assignment keeps held's old buffer when
// the new text fits in it: a text kept for long (the reply shown) would hold a megabytes-long text
// read aloud before it as spare room, for as long as shorter replies follow.
void replaceText(std::string& held, std::string_view text);
// Items as a message lists them: "a", "a and b", "a, b and c".
std::string listedInWords(const std::vector<std::string>& items);

// Clamped substring helpers: a negative position or count counts as 0, the piece ends at the end.
std::string piece(std::string_view t, long long pos, long long count);
std::string leftChars(std::string_view t, long long count);
std::string rightChars(std::string_view t, long long count);

// `part` occurs in `text` (case-sensitive); linear in both.
bool contains(std::string_view text, std::string_view part);

// Equality and search without regard to letter case (lowerChar's rule), 0-based; npos when not found. The searches
// take time linear in the text and the sought text, whatever they hold.
bool equalsNoCase(std::string_view a, std::string_view b);
std::size_t findNoCase(std::string_view t, std::string_view s, std::size_t from = 0);
// Case-sensitive search, 0-based; npos when not found.
std::size_t findExact(std::string_view t, std::string_view s, std::size_t from = 0);
// Whether the text holds a CR CR or an LF LF: the doubled line breaks a memory text is cleared of
// before it is stored. One quick pass over a text that holds a line break every few dozen bytes.
bool holdsDoubledLineBreak(std::string_view text);

}  // namespace zv
