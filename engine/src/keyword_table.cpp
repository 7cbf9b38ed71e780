#include "keyword_table.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "core.h"
#include "debug_trace.h"
#include "personality_files.h"
#include "related_words.h"
#include "word_split.h"
#include "word_edges.h"
#include "zv/letters.h"
#include "zv/text.h"

namespace zv {

// ---------------------------------------------------------------------------------------------
// KeywordTable

KeywordTable::KeywordTable(std::size_t rows, std::size_t rowCapacity)
    : rows_(rows), rowCapacity_(rowCapacity) {}

const std::string& KeywordTable::cell(std::size_t row, std::size_t index) const {
    static const std::string& kEmpty = lasting<std::string>();
    if (row >= rows_.size() || index >= rows_[row].cells.size()) return kEmpty;
    return rows_[row].cells[index];
}

int32_t KeywordTable::count(std::size_t row) const { return row < rows_.size() ? rows_[row].count : 0; }

std::size_t KeywordTable::keywordRowCount() const {
    std::size_t r = 0;
    while (r < rows_.size() && !cell(r, 0).empty()) ++r;
    return r;
}

void KeywordTable::setCell(std::size_t row, std::size_t index, std::string_view text) {
    if (row >= rows_.size() || index >= rowCapacity_) return;
    std::vector<std::string>& cells = rows_[row].cells;
    if (index >= cells.size()) {
        if (text.empty()) return;  // reads empty already
        cells.resize(index + 1);
    }
    cells[index].assign(text);
}

void KeywordTable::setCount(std::size_t row, int32_t count) {
    if (row < rows_.size()) rows_[row].count = count;
}

void KeywordTable::clearRows(std::size_t rows, std::size_t cells) {
    for (std::size_t r = 0; r < rows && r < rows_.size(); ++r) {
        rows_[r].count = 0;
        for (std::size_t c = 0; c < cells && c < rows_[r].cells.size(); ++c) rows_[r].cells[c].clear();
    }
}

namespace {

KeywordTables& tables() {
    static KeywordTables& state = lasting<KeywordTables>();
    return state;
}

void resetKeywordTables() { tables() = KeywordTables{}; }
ZV_REGISTER_RESET(resetKeywordTables);

constexpr std::size_t kLineWordSlots = 201;

bool isLoosePunctuation(const std::string& word) {
    return word == "?" || word == "." || word == "," || word == "!" || word == "-" || word == "\"";
}

// How one of the four extractions differs from the others.
struct ExtractionRules {
    bool contentSplitter;  // the splitter drops trivial words itself
    bool trivialTest;      // drop words listed in trivial lists 1 and 2 (with their line end)
    bool stemForms;
    const char* traceSource;
};

constexpr ExtractionRules kMatchRules{false, true, true, "getmatchwordsmod"};
constexpr ExtractionRules kIntoRules{true, false, true, "getmatchwordsmod"};
constexpr ExtractionRules kLogicRules{false, false, false, "getmatchwordlogic"};

// Stem patterns, tried in order on the last word of a row.
struct StemRule {
    std::string_view pattern;
    std::size_t cut;
    bool undouble;  // a doubled last letter of the stem is dropped ("runn" -> "run")
    bool last;      // no further pattern is tried after this one matched
};
constexpr StemRule kStemRules[] = {
    {"*'s", 2, false, true},    {"*??ing", 3, true, false}, {"*???y", 1, true, false},
    {"*???iest", 4, true, false}, {"*??est", 3, true, false}, {"*???ed", 2, true, false},
    {"*??s", 1, false, true},   {"*???er", 2, true, false},
};

class Extraction {
public:
    Extraction(KeywordTable& table, std::string_view related, const ExtractionRules& rules)
        : table_(table), related_(related), rules_(rules) {}

    void run(std::string_view line) {
        fillKeywordRows(line);
        if (related_.empty()) return;
        readRecords();
    }

private:
    std::size_t capacity() const { return std::min(table_.rowCapacity(), kMatchRowCapacity); }
    bool rowFull() const { return static_cast<std::size_t>(table_.count(row_)) >= capacity(); }

    std::vector<std::string> contentWords(std::string_view line) const {
        const std::string joined = joinMultiWordTerms(line, related_);
        const std::string trivials = trivialWords(1) + trivialWords(2);
        WordList list(kLineWordSlots);
        if (rules_.contentSplitter) {
            splitContentWords(joined, list, trivials);
        } else {
            splitWords(joined, list);
        }
        std::vector<std::string> words = list.words();
        if (!words.empty() && words[0] != "I" && words[0] != "You") words[0] = lowerCase(words[0]);
        std::vector<std::string> kept;
        for (std::string& word : words) {
            if (isLoosePunctuation(word)) continue;
            if (rules_.trivialTest && isTrivialWord(trivials, word)) continue;
            kept.push_back(std::move(word));
        }
        return kept;
    }

    void fillKeywordRows(std::string_view line) {
        std::vector<std::string> words = contentWords(line);
        for (std::size_t h = 0;; ++h) {
            std::string word = h < words.size() ? words[h] : std::string();
            replaceAllStable(word, "-", " ");
            table_.setCell(h, 0, lowerCase(word));
            table_.setCount(h, 1);
            if (word.empty()) return;
            if (h + 1 == kMaxKeywordRows) {
                table_.setCell(kMaxKeywordRows, 0, "");
                return;
            }
        }
    }

    static std::string recordStart(const std::string& key) { return "%" + key + "{"; }

    // Each keyword row takes the words of every record of its keyword, in text order; a keyword
    // without a record takes those of its first added word (normally its first stem form). The
    // search start only moves forward within a row, so every record is read once.
    void readRecords() {
        row_ = 0;
        std::size_t from = 0;
        for (;;) {
            if (rowFull()) {
                ++row_;
                from = 0;
            }
            if (row_ >= table_.rowCount() || table_.cell(row_, 0).empty()) return;
            std::string key = table_.cell(row_, 0);
            if (rules_.stemForms) addStemForms();
            std::size_t at = related_.find(recordStart(key), from);
            if (at == std::string_view::npos && !table_.cell(row_, 1).empty()) {
                key = table_.cell(row_, 1);
                at = related_.find(recordStart(key), from);
            }
            if (at == std::string_view::npos) {
                ++row_;
                from = 0;
                continue;
            }
            readRecord(key, at);
            if (related_.find(recordStart(key), at + 1) != std::string_view::npos) {
                from = at + 1;
            } else {
                ++row_;
                from = 0;
            }
        }
    }

    void readRecord(const std::string& key, std::size_t at) {
        const std::size_t lineEnd = related_.find("\r\n", at);
        if (lineEnd == std::string_view::npos) return;
        std::size_t pos = at + key.size() + 3;
        while (pos < lineEnd) {
            // A word that misses its closing bar ends with the line.
            std::size_t bar = related_.find('|', pos);
            if (bar == std::string_view::npos || bar > lineEnd) bar = lineEnd;
            std::string word(related_.substr(pos, bar - pos));
            pos = bar + 1;
            if (rowFull()) {
                // The rest of the record is cut; the trace says so for whoever watches.
                debugTrace(rules_.traceSource, __LINE__, "\nMATCHWORDS OVERFLOW!!");
                return;
            }
            appendWord(std::move(word));
            if (rules_.stemForms) addStemForms();
        }
    }

    void appendWord(std::string word) {
        std::erase(word, '\'');
        if (rowFull()) return;
        const int32_t count = table_.count(row_);
        table_.setCell(row_, static_cast<std::size_t>(count), lowerCase(word));
        table_.setCount(row_, count + 1);
    }

    void undoubleAndAppend(std::string stem) {
        const std::size_t n = stem.size();
        if (n >= 2 && stem[n - 1] == stem[n - 2]) stem.pop_back();
        appendWord(std::move(stem));
    }

    void addStemForms() {
        const int32_t count = table_.count(row_);
        const std::string word = table_.cell(row_, static_cast<std::size_t>(count > 0 ? count - 1 : 0));
        table_.setCell(row_, static_cast<std::size_t>(count), "");
        for (const StemRule& rule : kStemRules) {
            if (!isLike(word, rule.pattern)) continue;
            std::string stem = word.substr(0, word.size() - rule.cut);
            if (rule.undouble) {
                undoubleAndAppend(std::move(stem));
            } else {
                appendWord(std::move(stem));
            }
            if (rule.last) return;
        }
    }

    KeywordTable& table_;
    std::string_view related_;
    const ExtractionRules& rules_;
    std::size_t row_ = 0;
};

// The pattern elements that take one character that is no letter (no small letter).
constexpr std::string_view kOpenNot = "[!";
constexpr std::string_view kClose = "]";
constexpr std::string_view notLetter() { return kJoinedText<kOpenNot, kLetterMembers, kClose>; }
constexpr std::string_view notSmallLetter() { return kJoinedText<kOpenNot, kSmallLetterMembers, kClose>; }

bool hasPatternCharacter(std::string_view word) {
    return word.find_first_of("*?#[") != std::string_view::npos;
}

// How a word stands in a text: after at least one character that is no letter, and so followed by
// a character that is no letter: the plain-text reading of the patterns notLetter() is part of,
// "*" + notLetter() + word + "*" and "*" + notLetter() + word + notLetter() + "*". A capital letter is a letter too, so "cat" does not stand
// whole in "Scat". One pass over the text answers both.
struct WordEdges {
    bool afterNonLetter = false;
    bool wholeWord = false;
};

WordEdges wordEdges(std::string_view text, std::string_view word) {
    WordEdges edges;
    if (word.empty() || text.size() < word.size() + 1) return edges;
    const char first = word.front();
    const std::string_view rest = word.substr(1);
    const std::size_t last = text.size() - word.size();
    for (std::size_t at = 1; at <= last; ++at) {
        if (text[at] != first || isEdgeLetter(text[at - 1])) continue;
        if (text.compare(at + 1, rest.size(), rest) != 0) continue;
        edges.afterNonLetter = true;
        const std::size_t after = at + word.size();
        if (after < text.size() && !isEdgeLetter(text[after])) {
            edges.wholeWord = true;
            break;
        }
    }
    return edges;
}

}  // namespace

KeywordTables& keywordTables() { return tables(); }
KeywordTable& matchWords() { return tables().matchWords; }

void extractMatchWords(std::string_view line) {
    tables().relatedWordsWork = relatedWords().text;
    Extraction(tables().matchWords, tables().relatedWordsWork, kMatchRules).run(line);
}

void extractMatchWordsInto(std::string_view line, std::string_view relatedSource, KeywordTable& table) {
    Extraction(table, relatedSource, kIntoRules).run(line);
}

void extractLogicWords(std::string_view line) {
    tables().relatedWordsWork = relatedWords().text;
    Extraction(tables().logicWordsA, tables().relatedWordsWork, kLogicRules).run(line);
}

void extractLogicWordsDT3(std::string_view line) {
    tables().relatedWordsWork = dataTexts().personalityWordWeights;
    Extraction(tables().logicWordsB, tables().relatedWordsWork, kLogicRules).run(line);
}

std::string joinMultiWordTerms(std::string_view line, std::string_view relatedText) {
    if (relatedText.empty()) return std::string(line);
    std::string joined = " " + std::string(line);
    for (std::size_t at = relatedText.find("%'"); at != std::string_view::npos;
         at = relatedText.find("%'", at + 1)) {
        const std::size_t termStart = at + 2;
        const std::size_t brace = relatedText.find('{', termStart);
        if (brace == std::string_view::npos) break;
        if (brace - termStart < 2) continue;  // no term between the apostrophes
        const std::string term(relatedText.substr(termStart, brace - termStart - 1));
        if (!isLike(joined, std::string("*").append(notSmallLetter()).append(term).append(notSmallLetter()).append("*"))) continue;
        std::string hyphenated = term;
        std::replace(hyphenated.begin(), hyphenated.end(), ' ', '-');
        replaceAllStable(joined, term, hyphenated);
    }
    return trimSpaces(joined);
}

void replaceAllStable(std::string& text, std::string_view find, std::string_view replacement) {
    if (find.empty() || find == replacement) return;
    if (replacement.find(find) != std::string_view::npos) {
        replaceExact(text, find, replacement);
        return;
    }
    // Every pass replaces the first occurrence again from the start, so a replacement may join
    // with its neighbours into a new occurrence. The callers' replacements each remove a
    // character the sought text needs, which ends the passes; the bound ends any other use.
    std::size_t passesLeft = text.size() + 1;
    for (std::size_t at = text.find(find); at != std::string::npos && passesLeft > 0;
         at = text.find(find), --passesLeft) {
        text.replace(at, find.size(), replacement);
    }
}

// ---------------------------------------------------------------------------------------------
// KeywordScorer

KeywordScorer::KeywordScorer(const KeywordTable& table, std::string_view trivialText,
                             double relatedWordValue) {
    std::unordered_map<std::string, std::size_t> indexOf;
    const std::size_t rows = table.keywordRowCount();
    for (std::size_t r = 0; r < rows; ++r) {
        for (int32_t c = 2; c < table.count(r); ++c) {
            const std::string& text = table.cell(r, static_cast<std::size_t>(c));
            auto [it, inserted] = indexOf.emplace(text, words_.size());
            if (inserted) {
                Word word;
                word.text = text;
                word.plain = !text.empty() && !hasPatternCharacter(text);
                if (!word.plain) {
                    word.wholeWordPattern = std::string("*").append(notLetter()).append(text).append(notLetter()).append("*");
                    word.afterPattern = std::string("*").append(notLetter()).append(text).append("*");
                }
                words_.push_back(std::move(word));
            }
            ++words_[it->second].occurrences;
        }
    }
    std::vector<std::string> texts;
    texts.reserve(words_.size());
    for (Word& word : words_) {
        const bool trivial = isTrivialWord(trivialText, word.text);
        word.hitValue = trivial ? 0.0 : relatedWordValue * word.occurrences;
        texts.push_back(word.text);
    }
    finder_ = SubstringSet(texts);
}

double KeywordScorer::patternScore(std::size_t index, std::string_view statement) const {
    const Word& word = words_[index];
    double sum = 0;
    WordEdges edges;
    if (word.plain) {
        edges = wordEdges(statement, word.text);
    } else {
        edges.wholeWord = isLike(statement, word.wholeWordPattern);
        edges.afterNonLetter = isLike(statement, word.afterPattern);
    }
    if (edges.wholeWord) sum += 100.0 * word.occurrences;
    if (edges.afterNonLetter) sum += 2.0 * static_cast<double>(word.text.size()) * word.occurrences;
    return sum;
}

std::optional<KeywordScorer::PatternsHeld> KeywordScorer::patternsInPart(std::size_t index, std::string_view part,
                                                                           bool blankBefore, bool blankAfter) const {
    const Word& word = words_[index];
    if (!word.plain) return std::nullopt;
    std::string& between = partScratch_;
    between.clear();
    if (blankBefore) between += ' ';
    between += part;
    if (blankAfter) between += ' ';
    const WordEdges edges = wordEdges(between, word.text);
    return PatternsHeld{edges.wholeWord, edges.afterNonLetter};
}

double KeywordScorer::score(std::string_view statement, std::string_view lowered) {
    found_.clear();
    finder_.findAll(lowered, found_);
    double sum = 0;
    for (std::size_t index : found_) {
        // Only a word that begins one of the statement's words counts: a related word or stem
        // inside a longer word ("art" in "party") says nothing about the statement's topic.
        if (!pieceEdges(lowered, words_[index].text).startsWord) continue;
        sum += words_[index].hitValue + patternScore(index, statement);
    }
    return sum;
}

}  // namespace zv
