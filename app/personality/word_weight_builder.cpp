/*
 * Walks a memory text backwards, record by record, and writes pairs of the words that share a
 * record. pairLines drives it: MemoryWalk gives each record as a view into the memory text, which
 * must outlive it, splitRecordWords breaks the record up, and pairs decides which words count. The
 * walk ends at the first empty record, when the pair text is full, or at a stop; only the stop
 * gives nothing instead of text.
 */
#include "personality/word_weight_builder.h"

#include <algorithm>

#include "zv/letters.h"

namespace zv::wordweights {
namespace {

constexpr std::string_view kSeparator = "\r\n\r\n";

// The start (from 1) of the last separator lying wholly within the first `length` characters.
std::optional<std::size_t> lastSeparatorWithin(std::string_view text, std::size_t length) {
    length = std::min(length, text.size());
    if (length < kSeparator.size()) return std::nullopt;
    const std::size_t at = text.substr(0, length).rfind(kSeparator);
    if (at == std::string_view::npos) return std::nullopt;
    return at + 1;
}

bool isLowerLetter(char c) { return isSmallLetter(c); }

class WordSplitter {
public:
    std::vector<std::string> words;

    void store() {
        if (!word_.empty()) put(std::move(word_));
        word_.clear();
    }
    void storeAlone(char c) {
        store();
        put(std::string(1, c));
    }
    void append(char c) { word_ += c; }
    bool wordEmpty() const { return word_.empty(); }

private:
    void put(std::string w) {
        if (words.size() < kMaxRecordWords && !w.empty()) words.push_back(std::move(w));
    }
    std::string word_;
};

// The length test also drops the punctuation words. A line end inside a record is no blank, so
// "end." CR LF "Then" stays one word, and the CR test drops it whole.
bool pairs(const std::string& word) {
    return word.size() > 2 && word.find('\r') == std::string::npos && word.find('#') == std::string::npos;
}

}  // namespace

MemoryWalk::MemoryWalk(std::string_view memory) : MemoryWalk(memory, memory.size()) {}

MemoryWalk::MemoryWalk(std::string_view memory, std::size_t cursor) : memory_(memory), cursor_(cursor) {}

std::string_view MemoryWalk::previousRecord() {
    if (cursor_ <= 1) return {};
    std::optional<std::size_t> separator = lastSeparatorWithin(memory_, cursor_);
    if (!separator) return {};
    // Back over the separator and any further control characters to the previous record's last
    // visible character.
    std::size_t s = *separator;
    // For example, "ab", a blank line, "cd" and a blank line make 12 characters, with "cd" at 7
    // and 8. The last separator starts at 9, s steps back to 8, and recordAround(7) returns "cd"
    // with the cursor at 7. The next step returns "ab" with the cursor at 1, where the walk ends.
    for (;;) {
        if (s <= 1) return {};
        if (static_cast<unsigned char>(memory_[s - 1]) >= 32) break;
        --s;
    }
    cursor_ = s - 1;
    return recordAround(cursor_);
}

std::string_view MemoryWalk::recordAround(std::size_t& p) {
    const std::size_t from = p == 0 ? 0 : p - 1;
    const std::size_t found = from <= memory_.size() ? memory_.find(kSeparator, from) : std::string_view::npos;
    if (found == std::string_view::npos || found == 0) return {};
    const std::size_t end = found + 1;  // from 1
    std::optional<std::size_t> before = lastSeparatorWithin(memory_, p);
    const std::size_t start = before ? *before + kSeparator.size() : 1;
    // previousRecord passes cursor_ itself as p, so `from` and `before`, which need the old
    // position, must be worked out above this line.
    p = start;
    cursor_ = start;
    if (end <= start) return {};
    return memory_.substr(start - 1, end - start);
}

std::vector<std::string> splitRecordWords(std::string_view record) {
    WordSplitter split;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const char c = record[i];
        // The place after the end counts as a blank, so a closing "." becomes a word of its own,
        // while the one in "3.14" stays inside.
        const char next = i + 1 < record.size() ? record[i + 1] : ' ';
        switch (c) {
            case '!':
            case '"':
            case '(':
            case ')':
            case ',':
            case '?': split.storeAlone(c); break;
            case '\'':
                if (split.wordEmpty() || !isLowerLetter(next)) split.storeAlone(c);
                else split.append(c);
                break;
            case '.':
                if (next == ' ') split.storeAlone(c);
                else split.append(c);
                break;
            case ' ': split.store(); break;
            default: split.append(c);
        }
    }
    split.store();
    return std::move(split.words);
}

std::optional<std::string> pairLines(std::string_view memory, BuildProgress& progress, const std::stop_token& stop) {
    std::string text;
    std::size_t blockStart = 0;  // where the current block began in text
    std::size_t block = 0;
    MemoryWalk walk(memory);
    for (;;) {
        const std::string_view record = walk.previousRecord();
        if (record.empty()) break;
        progress.cursor = static_cast<int64_t>(walk.cursor());
        const std::vector<std::string> words = splitRecordWords(record);
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (stop.stop_requested()) return std::nullopt;
            for (std::size_t j = 0; j < words.size(); ++j) {
                if (text.size() - blockStart > kPairBlockCharacters) {
                    ++block;
                    blockStart = text.size();
                }
                // A block closes at just over 15000 characters, so 10000 blocks end the walk at
                // about 150 million; the text so far is returned as a full result.
                if (block >= kPairBlocks) return text;
                // i and j are places, not words, so a word that stands twice pairs with itself:
                // "cat cat" gives "cat-cat" two times.
                if (i != j && pairs(words[i]) && pairs(words[j])) {
                    text += words[i];
                    text += '-';
                    text += words[j];
                    text += "\r\n";
                }
            }
        }
    }
    return text;
}

std::string workFileText(std::string_view pairLines) { return std::string(pairLines) + "\r\n"; }

}  // namespace zv::wordweights
