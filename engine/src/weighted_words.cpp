/*
 * Turns a line of text into weighted partner words and scores statements by the partners they
 * contain. The line is cut into lower-cased keywords, and for each one the pair text is searched
 * for lines that begin with it, giving a row of partners with their weights. Two thin entry points
 * choose the pair text and say whether it is scrambled. A scorer built from the finished rows
 * merges them into one value per distinct partner, so later changes to the rows don't reach it.
 * Scoring then finds candidates by substring search and confirms each as a whole word before
 * adding its value.
 */
#include "weighted_words.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "personality_files.h"
#include "word_edges.h"
#include "word_split.h"
#include "word_weights.h"
#include "zv/numbers.h"
#include "zv/text.h"

namespace zv {
namespace {

constexpr std::size_t kLineWordSlots = 201;
constexpr std::size_t kMaxWeightedKeywordRows = 198;

bool isLoosePunctuation(const std::string& word) {
    return word == "?" || word == "." || word == "," || word == "!" || word == "-" || word == "\"";
}

// The content words of the line, lower-cased, at most 198.
std::vector<std::string> keywordsOf(std::string_view line) {
    WordList list(kLineWordSlots);
    splitContentWords(line, list, trivialWords(1) + trivialWords(2));
    std::vector<std::string> keywords;
    // The first empty entry ends the list. Skipped punctuation does not use up the keyword limit,
    // and a word that appears twice in the list is kept twice, giving two rows.
    for (std::size_t i = 0; !list[i].empty() && keywords.size() < kMaxWeightedKeywordRows; ++i) {
        if (!isLoosePunctuation(list[i])) keywords.push_back(lowerCase(list[i]));
    }
    return keywords;
}

// Reads the pair text as it is, or through the scrambling; the searches for the fixed separators
// are prepared once.
class PairTextReader {
public:
    // The separators are encoded with scrambled_, so that member has to be declared, and thus
    // initialised, before them.
    PairTextReader(std::string_view text, bool scrambled)
        : text_(text),
          scrambled_(scrambled),
          lineEnd_(encode("\r\n")),
          space_(encode(" ")) {}

    std::string encode(std::string_view plain) const {
        return scrambled_ ? scrambleText(plain) : std::string(plain);
    }
    std::string decode(std::string_view stored) const {
        return scrambled_ ? unscrambleText(stored) : std::string(stored);
    }

    // The partners of one keyword: lines "CR LF keyword-partner weight", in text order.
    void collect(const std::string& keyword, std::vector<WeightedWord>& partners) const {
        // The leading line break and the trailing hyphen anchor the match to a whole keyword:
        // "cat" does not match a line starting "tomcat-" or "cats-". A pair on the text's first
        // line is found only if a line break precedes it.
        const std::string key = encode("\r\n" + keyword + "-");
        // The searcher keeps iterators into key, so key must stay alive and unchanged while it is
        // used.
        const std::boyer_moore_horspool_searcher searcher(key.begin(), key.end());
        std::size_t from = 0;
        while (partners.size() < kMaxPartnersPerRow) {
            auto hit = std::search(text_.begin() + static_cast<std::ptrdiff_t>(from), text_.end(), searcher);
            if (hit == text_.end()) return;
            const std::size_t wordStart = static_cast<std::size_t>(hit - text_.begin()) + key.size();
            // For "CR LF cat-dog 12 CR LF" and keyword "cat", wordStart is at "d", the blank ends
            // "dog", and "12" runs up to this line end.
            std::size_t lineEnd = text_.find(lineEnd_, wordStart);
            if (lineEnd == std::string_view::npos) lineEnd = text_.size();
            // A line without its blank has no weight; nothing is taken from the lines after it.
            std::size_t wordEnd = text_.find(space_, wordStart);
            std::string_view weightText;
            if (wordEnd == std::string_view::npos || wordEnd > lineEnd) {
                wordEnd = lineEnd;
            } else {
                const std::size_t weightStart = wordEnd + space_.size();
                weightText = text_.substr(weightStart, lineEnd - weightStart);
            }
            WeightedWord partner;
            partner.word = decode(text_.substr(wordStart, wordEnd - wordStart));
            partner.weight = low16(valRounded(decode(weightText)));
            partners.push_back(std::move(partner));
            // The next line may start right where this partner does (an empty partner).
            from = wordStart;
        }
    }

private:
    // A view only: the pair text must outlive the reader.
    std::string_view text_;
    bool scrambled_;
    std::string lineEnd_;
    std::string space_;
};

}  // namespace

void collectWeightedWords(std::string_view line, std::string_view pairText, bool scrambled,
                          WeightedWordRows& rows) {
    if (pairText.empty()) return;
    rows.rows.clear();
    const PairTextReader reader(pairText, scrambled);
    for (std::string& keyword : keywordsOf(line)) {
        WeightedWordRow row;
        row.keyword = std::move(keyword);
        reader.collect(row.keyword, row.partners);
        rows.rows.push_back(std::move(row));
    }
}

void collectWW3Words(std::string_view line, WeightedWordRows& rows) {
    collectWeightedWords(line, wordWeights().ww3String, true, rows);
}

void collectDT3Words(std::string_view line, WeightedWordRows& rows) {
    collectWeightedWords(line, dataTexts().wordWeights, false, rows);
}

int32_t wordPairFactor(int16_t multiplier, std::size_t memoryLength) {
    // A memory under 25,000 characters would divide by 0; it takes the multiplier whole.
    const auto units = static_cast<int64_t>(memoryLength / 25000);
    // Multiplier 10 with 60,000 characters gives 10 / 2 = 5; multiplier 3 with 100,000 gives 3 / 4
    // = 0, and a factor of 0 leaves the scorer without partners.
    return static_cast<int32_t>(multiplier / std::max<int64_t>(units, 1));
}

WeightedWordScorer::WeightedWordScorer(const WeightedWordRows& rows, std::string_view trivialText,
                                       int32_t factor) {
    std::unordered_map<std::string, std::size_t> indexOf;
    std::vector<std::string> words;
    std::vector<int64_t> values;
    for (const WeightedWordRow& row : rows.rows) {
        for (const WeightedWord& partner : row.partners) {
            auto [it, inserted] = indexOf.emplace(partner.word, words.size());
            if (inserted) {
                words.push_back(partner.word);
                values.push_back(0);
            }
            // Widened before multiplying, so the product can't overflow 32 bits. With factor 2, a
            // partner weighted 3 in one row and 4 in another ends at 14.
            values[it->second] += static_cast<int64_t>(factor) * partner.weight;
        }
    }
    // Trivial words never count, nor does the empty word.
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Tested after summing, as weights of opposite sign can cancel out.
        if (values[i] == 0 || isTrivialWord(trivialText, words[i])) continue;
        partners_.push_back(std::move(words[i]));
        values_.push_back(values[i]);
    }
    // Built once partners_ is complete, because the indexes it reports are used for both partners_
    // and values_.
    finder_ = SubstringSet(partners_);
}

int64_t WeightedWordScorer::score(std::string_view lowered) {
    // The match list is a member reused between calls, so threads scoring at the same time need a
    // scorer each.
    found_.clear();
    finder_.findAll(lowered, found_);
    int64_t sum = 0;
    for (std::size_t index : found_) {
        if (containsAsWords(lowered, partners_[index])) sum += values_[index];
    }
    return sum;
}

}  // namespace zv
