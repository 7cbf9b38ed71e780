// Keyword tables: one row per content word of a line, holding the word (lower case) and the words
// the related-words text lists for it, plus stem forms where the table wants them. The statement
// scan scores memory statements by the words of MatchWords; the logic-words answer builds its two
// tables the same way, without stem forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "substring_set.h"

namespace zv {

// Keyword rows 0..197 at most; the end mark then stands in row 198.
inline constexpr std::size_t kMaxKeywordRows = 198;
// A row of MatchWords (and of the word-list worker's table) takes at most 200 cells.
inline constexpr std::size_t kMatchRowCapacity = 200;
// The logic tables' rows are 41 cells wide and may be filled to the end.
inline constexpr std::size_t kLogicRowCapacity = 41;
inline constexpr std::size_t kKeywordTableRows = 201;

// Rows of text cells with one count per row. Cell 0 of a row is its keyword; cells 1..count-1 the
// words added for it. The first row whose cell 0 is empty is the end mark. Cells beyond a row's
// count and rows beyond the end mark keep what earlier fills left (storage grows on demand; a cell
// that was never written reads empty).
class KeywordTable {
public:
    // rowCapacity: the cells a row has; the extractions fill at most 200 of them.
    KeywordTable(std::size_t rows, std::size_t rowCapacity);

    std::size_t rowCount() const { return rows_.size(); }
    std::size_t rowCapacity() const { return rowCapacity_; }

    const std::string& cell(std::size_t row, std::size_t index) const;
    int32_t count(std::size_t row) const;
    // Number of keyword rows before the end mark.
    std::size_t keywordRowCount() const;

    // Writes are ignored outside the table (row beyond the rows, index at or beyond the capacity).
    void setCell(std::size_t row, std::size_t index, std::string_view text);
    void setCount(std::size_t row, int32_t count);
    // Count 0 and empty cells 0..cells-1 for rows 0..rows-1.
    void clearRows(std::size_t rows, std::size_t cells);

private:
    struct Row {
        std::vector<std::string> cells;
        int32_t count = 0;
    };
    std::vector<Row> rows_;
    std::size_t rowCapacity_;
};

struct KeywordTables {
    KeywordTable matchWords{kKeywordTableRows, kMatchRowCapacity};
    KeywordTable logicWordsA{kKeywordTableRows, kLogicRowCapacity};
    KeywordTable logicWordsB{kKeywordTableRows, kLogicRowCapacity};
    // The related-words text the last engine-table extraction read.
    std::string relatedWordsWork;
};

KeywordTables& keywordTables();
KeywordTable& matchWords();

// Fills MatchWords from the line: content words (trivial words of lists 1 and 2 and punctuation
// dropped), each with its stem forms and the related words of the related-words text (and their
// stem forms). Reads the related-words text afresh at every call. A record too long for its row
// is cut with a "MATCHWORDS OVERFLOW!!" trace line.
void extractMatchWords(std::string_view line);
// The same into the caller's table from the given related-words text, with the content-word
// splitter (no further trivial test). The table should have at least 199 rows.
void extractMatchWordsInto(std::string_view line, std::string_view relatedSource,
                           KeywordTable& table);
// The logic tables: keywords and related words only, no stem forms. LogicWordsA reads the
// related-words text, LogicWordsB the personality's word-weight text.
void extractLogicWords(std::string_view line);
void extractLogicWordsDT3(std::string_view line);

// A multi-word key of the related-words text ("%'ice cream'{") that stands in the line as a whole
// word gets its spaces replaced by "-", so the splitter keeps it together. Adds a blank in front of
// the line and trims the result; an empty related-words text leaves the line as it is.
std::string joinMultiWordTerms(std::string_view line, std::string_view relatedText);
// Replaces the first occurrence of `find` until a pass changes nothing. A replacement that would
// let the text grow forever (it holds `find` and differs from it) is applied once per occurrence.
void replaceAllStable(std::string& text, std::string_view find, std::string_view replacement);

// The keyword terms of a statement's score, prepared once per scan from a keyword table so that
// each statement costs one pass over its text. For every word w in cells 2..count-1 of every
// keyword row (each occurrence in the table counts) that begins a word of the lowered statement P
// (no letter right before it, see word_edges.h; inside a longer word it counts nothing):
//   + relatedWordValue when the trivial-word text does not contain w,
//   + 100 when w stands in the statement with no letter (zv::isLetter) on either side,
//   + 2 x length of w when it stands with no letter right before it
// (case-sensitive: a capitalised occurrence earns nothing from the patterns, and a letter of
// either case next to w makes it part of a longer word).
class KeywordScorer {
public:
    KeywordScorer(const KeywordTable& table, std::string_view trivialText, double relatedWordValue);

    // statement: the statement as stored; lowered: lowerCase(" " + statement + " ").
    double score(std::string_view statement, std::string_view lowered);
    bool empty() const { return words_.empty(); }

    // The distinct words, for a caller that finds the statements holding each one itself.
    std::size_t wordCount() const { return words_.size(); }
    const std::string& wordText(std::size_t word) const { return words_[word].text; }
    // What one word adds to a statement in whose lowered text it begins a word: its related-word value,
    // and what its two patterns add, which depend on the statement as written.
    double hitValue(std::size_t word) const { return words_[word].hitValue; }
    double patternScore(std::size_t word, std::string_view statement) const;
    // What each pattern adds where it holds.
    double wholeWordValue(std::size_t word) const { return 100.0 * words_[word].occurrences; }
    double afterNonLetterValue(std::size_t word) const {
        return 2.0 * static_cast<double>(words_[word].text.size()) * words_[word].occurrences;
    }
    // Whether the two patterns hold in a statement where the word occurs only inside `part`, a run
    // of characters in lower case with a blank before it (or the statement's start) and after it
    // (or the statement's end): answered from the part alone. Empty for a word with pattern
    // characters, whose patterns need the whole statement.
    struct PatternsHeld {
        bool wholeWord = false;
        bool afterNonLetter = false;
    };
    std::optional<PatternsHeld> patternsInPart(std::size_t word, std::string_view part, bool blankBefore,
                                               bool blankAfter) const;

private:
    struct Word {
        std::string text;
        std::string wholeWordPattern;  // "*" + no letter + w + no letter + "*"
        std::string afterPattern;      // "*" + no letter + w + "*"
        bool plain = true;             // no pattern character: the patterns reduce to searches
        double hitValue = 0;           // relatedWordValue x occurrences, or 0 when trivial
        int32_t occurrences = 0;
    };
    std::vector<Word> words_;
    SubstringSet finder_;
    SubstringSet::Matches found_;
    mutable std::string partScratch_;  // the part between its blanks, kept for its room
};

}  // namespace zv
