// The word-pair text: "CR LF first-second count" lines counting how often a short word of the
// user's line met a short word of the character's previous reply, learnt once per turn; and the
// two word lists the program can ask for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct WordWeightsState {
    std::string ww3String;    // the word-pair text, as loaded and as learnt
    std::string ww3WordList;  // the last list of weighted partners
    std::string wwWordList;   // the last list of related words
};

WordWeightsState& wordWeights();

void loadWW3(std::string_view text);

// Learns the pairs of the turn: every content word of up to two characters at the start of the
// in-message with every such word at the start of the previous reply (trivial words left out).
// A known pair's two lines count one up; an unknown pair gets both lines with count 1.
void learnWordPairs(std::string_view inMessage, std::string_view previousReply);

// The character substitution of the stored pair text. Every character passes the table twice;
// carriage return, line feed, space and the letters are substituted, everything else passes.
std::string scrambleText(std::string_view text);
std::string unscrambleText(std::string_view text);

// ww3WordList := the partners with a weight above 0 of every keyword of the text, one per line.
void buildWW3WordList(std::string_view text);
// wwWordList := the related words and stem forms of every keyword of the text, one per line,
// from the related-words text (plus the personality's word-weight text when word weights are on).
void buildWWWordList(std::string_view text);

// The pieces of a text between ";" (the text after the last ";" counts when not empty).
std::vector<std::string> splitAtSemicolons(std::string_view text);

}  // namespace zv
