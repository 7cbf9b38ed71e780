#include "word_weights.h"

#include <array>

#include "core.h"
#include "engine_values.h"
#include "keyword_table.h"
#include "personality_files.h"
#include "related_words.h"
#include "weighted_words.h"
#include "word_split.h"
#include "zv/numbers.h"

namespace zv {
namespace {

WordWeightsState& state() {
    static WordWeightsState& s = lasting<WordWeightsState>();
    return s;
}

void resetWordWeights() { state() = WordWeightsState{}; }
ZV_REGISTER_RESET(resetWordWeights);

// Room for the words of a line in word-pair learning.
constexpr std::size_t kPairWordSlots = 2001;
// Only words this short are paired.
constexpr std::size_t kMaxPairWordLength = 2;

// The substitution: letters rotate by 13 within their case, carriage return and line feed swap,
// the space stays. The table is its own inverse, so passing a text through it twice gives the
// text back: pair texts are kept in plain form, and the pairs the engine learns (which it writes
// plain) are read by the same reader as those it is given.
struct Substitution {
    std::array<unsigned char, 256> forward{};
    std::array<unsigned char, 256> inverse{};
    Substitution() {
        for (int c = 0; c < 256; ++c) forward[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
        for (int i = 0; i < 26; ++i) {
            forward[static_cast<std::size_t>('a' + i)] = static_cast<unsigned char>('a' + (i + 13) % 26);
            forward[static_cast<std::size_t>('A' + i)] = static_cast<unsigned char>('A' + (i + 13) % 26);
        }
        forward['\r'] = '\n';
        forward['\n'] = '\r';
        for (int c = 0; c < 256; ++c) inverse[forward[static_cast<std::size_t>(c)]] = static_cast<unsigned char>(c);
    }
};

const Substitution& substitution() {
    static const Substitution table;
    return table;
}

std::string passTwice(std::string_view text, const std::array<unsigned char, 256>& table) {
    std::string out(text);
    for (char& c : out) {
        auto once = table[static_cast<unsigned char>(c)];
        c = static_cast<char>(table[once]);
    }
    return out;
}

bool isPairWord(const std::string& word) { return !word.empty() && word.size() <= kMaxPairWordLength; }

// The count field of a pair line starts behind the line's blank and runs to its line end, or to
// the end of the text for the last line.
std::string_view countField(std::string_view text, std::size_t fieldStart) {
    std::size_t end = text.find("\r\n", fieldStart);
    if (end == std::string_view::npos) end = text.size();
    return text.substr(fieldStart, end - fieldStart);
}

// Every line `linePrefix` + count whose whole count field is `count` gets count + 1.
void countLinesUp(std::string& text, const std::string& linePrefix, int16_t count) {
    const std::string current = plainNumberText(static_cast<int32_t>(count));
    const std::string raised = plainNumberText(static_cast<int32_t>(count) + 1);
    const std::string line = linePrefix + current;
    std::size_t at = text.find(line);
    while (at != std::string::npos) {
        const std::size_t fieldEnd = at + line.size();
        const bool wholeField = fieldEnd == text.size() || text.compare(fieldEnd, 2, "\r\n") == 0;
        std::size_t resume = fieldEnd;
        if (wholeField) {
            text.replace(at + linePrefix.size(), current.size(), raised);
            resume = at + linePrefix.size() + raised.size();
        }
        at = text.find(line, resume);
    }
}

void learnPair(std::string& pairs, const std::string& a, const std::string& b) {
    const std::string forward = "\r\n" + a + "-" + b + " ";
    const std::size_t at = pairs.find(forward);
    if (at == std::string::npos) {
        pairs += forward + "1" + "\r\n" + b + "-" + a + " 1";
        return;
    }
    const int16_t count = low16(valRounded(countField(pairs, at + forward.size())));
    countLinesUp(pairs, forward, count);
    countLinesUp(pairs, "\r\n" + b + "-" + a + " ", count);
}

}  // namespace

WordWeightsState& wordWeights() { return state(); }

void loadWW3(std::string_view text) { state().ww3String.assign(text); }

void learnWordPairs(std::string_view inMessage, std::string_view previousReply) {
    if (inMessage.empty() || previousReply.empty()) return;
    const std::string contentTrivials = trivialWords(1) + trivialWords(2);
    WordList inWords(kPairWordSlots);
    WordList replyWords(kPairWordSlots);
    splitContentWords(inMessage, inWords, contentTrivials);
    splitContentWords(previousReply, replyWords, contentTrivials);
    const std::string allTrivials = contentTrivials + trivialWords(3);
    auto isTrivial = [&](const std::string& word) { return isTrivialWord(allTrivials, word); };

    std::string& pairs = state().ww3String;
    for (std::size_t i = 0; isPairWord(inWords[i]); ++i) {
        const std::string& a = inWords[i];
        for (std::size_t j = 0; isPairWord(replyWords[j]); ++j) {
            const std::string& b = replyWords[j];
            if (a == b || isTrivial(a) || isTrivial(b)) continue;
            learnPair(pairs, a, b);
        }
    }
}

std::string scrambleText(std::string_view text) { return passTwice(text, substitution().forward); }

std::string unscrambleText(std::string_view text) { return passTwice(text, substitution().inverse); }

void buildWW3WordList(std::string_view text) {
    WeightedWordRows rows;
    collectWW3Words(text, rows);
    std::string list;
    for (const WeightedWordRow& row : rows.rows) {
        for (const WeightedWord& partner : row.partners) {
            if (partner.weight > 0) list.append(partner.word).append("\r\n");
        }
    }
    state().ww3WordList = std::move(list);
}

void buildWWWordList(std::string_view text) {
    std::string source = relatedWords().text;
    const std::string& personalityWeights = dataTexts().personalityWordWeights;
    if (!personalityWeights.empty() && engineValues().wordWeightsOn) source += personalityWeights;

    KeywordTable table(kKeywordTableRows - 1, kMatchRowCapacity);
    extractMatchWordsInto(text, source, table);
    std::string list;
    for (std::size_t r = 0; r < table.rowCount() && !table.cell(r, 0).empty(); ++r) {
        for (int32_t c = 1; c < table.count(r); ++c) {
            list.append(table.cell(r, static_cast<std::size_t>(c))).append("\r\n");
        }
    }
    state().wwWordList = std::move(list);
}

std::vector<std::string> splitAtSemicolons(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(';'); at != std::string_view::npos; at = text.find(';', start)) {
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    if (start < text.size()) pieces.emplace_back(text.substr(start));
    return pieces;
}

}  // namespace zv
