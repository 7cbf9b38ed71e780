// Large, realistic personality texts for the benchmarks: a memory of varied statements (facts,
// feelings, questions, lines about "I" and "you", some with usage counters), a related-words table
// over the same vocabulary, a word-weight table and trivial-word lists. The same seed gives the same
// texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zvbench {

struct Personality {
    std::string memory;           // statements separated by CR LF CR LF
    std::string relatedWords;     // "%key{|word|word|" records
    std::string wordWeights;      // "CR LF key-partner weight" lines
    std::string trivialWords[3];  // one word per line, CR LF ends
    std::vector<std::string> userLines;  // lines a user might type
    // Lines on the memory's own topics with a skewed choice of words; one in four is a long line
    // of the commonest words, each of which stands in several percent of the statements.
    std::vector<std::string> mixedLines;
};

Personality generatePersonality(std::size_t statements, uint32_t seed = 20240601);

}  // namespace zvbench
