// The word-chain learner: which word follows which in the sentences it is given, with counts, and
// new sentences made by a random walk that picks each next word in proportion to those counts. The
// dream view feeds it and reads it; nothing else in the engine uses it, and nothing is saved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

// Slot 0 is the start symbol; the end symbol stands at kWordChainEndSlot once anything was learnt.
inline constexpr int32_t kWordChainSlots = 10001;
inline constexpr int32_t kWordChainEndSlot = 3000;
// A piece keeps at most this many words; the rest of a longer piece is not learnt.
inline constexpr int32_t kWordChainPieceWords = 9999;
// The dream view reads the sentence into an 800-character buffer.
inline constexpr std::size_t kWordChainOutputChars = 799;

struct WordChainSlot {
    std::string word;
    int64_t total = 0;  // transitions recorded from this word
    // Successor slot and count, in the order first seen.
    std::vector<std::pair<int32_t, int64_t>> successors;
};

struct WordChainState {
    std::vector<WordChainSlot> slots = std::vector<WordChainSlot>(kWordChainSlots);
    int32_t maxWords = 0;  // index of the end symbol; 0 until something was learnt
    int32_t dictSize = 0;  // learnt words occupy slots 1..dictSize
    std::string sentence;
    std::vector<std::string> sentenceWords;  // the piece being learnt
    std::string outputText;                 // the last generated sentence
};

WordChainState& wordChain();

// Learns the word successions of a sentence (lower-cased, most punctuation dropped, cut into
// pieces at full stops).
void wordChainLearn(std::string_view sentence);
// Makes a sentence by walking the successions from the start symbol; leaves it in outputText.
// Pumps the host's messages at every step.
void wordChainGenerate();
// Forgets everything learnt; the last generated sentence stays.
void wordChainForget();

// The words of one piece: a space followed by a non-space (or ending the piece) starts a new word;
// every other character, a space before a space included, belongs to the current word. At most
// maxWords words: the rest of the piece is not read.
std::vector<std::string> wordChainPieceWords(std::string_view piece, std::size_t maxWords = SIZE_MAX);

}  // namespace zv
