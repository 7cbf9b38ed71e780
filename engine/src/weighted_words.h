// Weighted word rows: for each content word of a line, the partner words that a pair text lists
// after it ("CR LF word-partner count" lines), each with its count as a weight. The statement scan
// adds the weights of the partners a statement contains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "substring_set.h"

namespace zv {

// A row keeps at most this many partners.
inline constexpr std::size_t kMaxPartnersPerRow = 798;

struct WeightedWord {
    std::string word;
    int32_t weight = 0;  // a 16-bit value widened
};

struct WeightedWordRow {
    std::string keyword;  // lower case
    std::vector<WeightedWord> partners;
    // Cells used in the row: the keyword and its partners.
    int32_t count() const { return static_cast<int32_t>(1 + partners.size()); }
};

// The keyword rows in order; the end mark is implicit after the last row (at most 198 rows).
struct WeightedWordRows {
    std::vector<WeightedWordRow> rows;
};

// Fills rows from the line with the pairs of pairText. An empty pair text leaves rows untouched;
// otherwise rows are replaced. With `scrambled`, the pair text is read through the word-pair
// scrambling (searches are scrambled, pieces taken out are unscrambled).
void collectWeightedWords(std::string_view line, std::string_view pairText, bool scrambled,
                          WeightedWordRows& rows);
// From the word-pair text (scrambled form).
void collectWW3Words(std::string_view line, WeightedWordRows& rows);
// From the program's word-weight table (plain form).
void collectDT3Words(std::string_view line, WeightedWordRows& rows);

// The factor of the word-pair rows' weights: multiplier / (memory length / 25,000), both whole
// divisions; the divisor is at least 1, so memories under 25,000 characters take the multiplier.
int32_t wordPairFactor(int16_t multiplier, std::size_t memoryLength);

// The word-weight term of a statement's score, prepared once per scan: the sum, over every
// partner w of every row (each occurrence counts) that the lowered statement holds as a whole word
// (word_edges.h) and the trivial-word text does not contain, of factor x weight.
class WeightedWordScorer {
public:
    WeightedWordScorer(const WeightedWordRows& rows, std::string_view trivialText, int32_t factor);

    // lowered: lowerCase(" " + statement + " ").
    int64_t score(std::string_view lowered);
    bool empty() const { return values_.empty(); }

    // The distinct partners that count, each with what it adds, for a caller that finds the
    // statements holding each one itself.
    const std::vector<std::string>& partners() const { return partners_; }
    int64_t partnerValue(std::size_t partner) const { return values_[partner]; }

private:
    std::vector<std::string> partners_;
    std::vector<int64_t> values_;  // per distinct partner: factor x the sum of its weights
    SubstringSet finder_;
    SubstringSet::Matches found_;
};

}  // namespace zv
