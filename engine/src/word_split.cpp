#include "word_split.h"

#include <algorithm>

#include "zv/text.h"

namespace zv {

namespace {

enum class DotRule { SpaceAfter, Keep, Remove };

struct SplitRules {
    DotRule dots;
    bool refuseQuestionMark;
    // Null: no trivial-word test.
    const std::string_view* trivialWords;
};

bool isLowerLetter(char c) { return c >= 'a' && c <= 'z'; }
bool isDigitOrLowerLetter(char c) { return isLowerLetter(c) || (c >= '0' && c <= '9'); }

void applyDotRule(std::string& word, DotRule rule) {
    if (rule == DotRule::Keep || word.find('.') == std::string::npos) return;
    std::string out;
    out.reserve(word.size() * 2);
    for (char c : word) {
        if (c != '.') {
            out += c;
        } else if (rule == DotRule::SpaceAfter) {
            out += ". ";
        }
    }
    word = std::move(out);
}

bool isRefused(const std::string& word, const SplitRules& rules) {
    if (word.empty() || word == "!") return true;
    if (rules.refuseQuestionMark && word == "?") return true;
    return rules.trivialWords && rules.trivialWords->find(word) != std::string_view::npos;
}

}  // namespace

// Collects words into a list under one variant's rules; the list stays well-formed however many
// words arrive.
class SplitWordCollector {
public:
    SplitWordCollector(WordList& list, const SplitRules& rules) : list_(list), rules_(rules) {}

    bool full() const { return count_ + 1 >= list_.slots_.size(); }

    // Stores the collected word (after the dot rule) unless the list is full or the word is
    // refused, and empties the buffer.
    void store() {
        applyDotRule(buffer_, rules_.dots);
        if (!full() && !isRefused(buffer_, rules_)) {
            list_.slots_[count_].assign(buffer_);
            ++count_;
        }
        buffer_.clear();
    }

    void storeAlone(char c) {
        store();
        buffer_.assign(1, c);
        store();
    }

    void append(char c) { buffer_ += c; }
    bool bufferEmpty() const { return buffer_.empty(); }

    // The end mark overwrites the last stored word of a list that filled up, so at most N - 2
    // words remain.
    void finish() {
        store();
        std::size_t mark = full() ? count_ - 1 : count_;
        list_.slots_[mark].clear();
    }

private:
    WordList& list_;
    const SplitRules& rules_;
    std::string buffer_;
    std::size_t count_ = 0;
};

WordList::WordList(std::size_t slots) : slots_(std::max<std::size_t>(slots, 2)) {}

const std::string& WordList::operator[](std::size_t index) const {
    static const std::string endMark;
    return index < slots_.size() ? slots_[index] : endMark;
}

std::size_t WordList::wordCount() const {
    std::size_t n = 0;
    while (n < slots_.size() && !slots_[n].empty()) ++n;
    return n;
}

std::vector<std::string> WordList::words() const {
    return std::vector<std::string>(slots_.begin(), slots_.begin() + wordCount());
}

void WordList::clear() {
    for (std::string& slot : slots_) slot.clear();
}

namespace {

void scanWords(std::string_view text, WordList& list, const SplitRules& rules) {
    SplitWordCollector words(list, rules);
    const std::size_t n = text.size();
    // Once the list is full nothing more can be stored, so the rest of a huge text is not read.
    for (std::size_t i = 0; i < n && !words.full(); ++i) {
        const char c = text[i];
        const char next = i + 1 < n ? text[i + 1] : ' ';
        if (c == '!' || c == '"') {
            words.storeAlone(c);
        } else if (c == '\'' && words.bufferEmpty()) {
            words.append(c);
            words.store();
        } else if (c == '\'' && !isLowerLetter(next)) {
            words.storeAlone(c);
        } else if (c == '.' && next == ' ') {
            words.storeAlone(c);
        } else if (c == '(' || c == ')' || c == ',' || c == '?') {
            words.storeAlone(c);
        } else if (c == ' ') {
            words.store();
        } else {
            words.append(c);
        }
    }
    words.finish();
}

}  // namespace

void splitWords(std::string_view text, WordList& list) {
    scanWords(text, list, SplitRules{DotRule::SpaceAfter, false, nullptr});
}

void splitWordsKeepDots(std::string_view text, WordList& list) {
    scanWords(text, list, SplitRules{DotRule::Keep, false, nullptr});
}

void splitWordsForTable(std::string_view text, WordList& list) {
    scanWords(text, list, SplitRules{DotRule::Remove, true, nullptr});
}

void splitContentWords(std::string_view text, WordList& list, std::string_view trivialWords) {
    scanWords(text, list, SplitRules{DotRule::Remove, false, &trivialWords});
}

namespace {

bool isSpaceBeforeMark(char a, char b) {
    return a == ' ' && (b == ',' || b == '.' || b == '?' || b == '!');
}

// Keeps the last space of a run and drops a space that stands before a punctuation mark.
std::string collapseSpaces(const std::string& t) {
    std::string out;
    out.reserve(t.size());
    const std::size_t n = t.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char a = t[i];
        const char b = i + 1 < n ? t[i + 1] : '\0';
        if (a == ' ' && b == ' ') continue;
        if (isSpaceBeforeMark(a, b)) {
            out += b;
            ++i;
            continue;
        }
        out += a;
    }
    return out;
}

// Removes the space just inside each quote: after an opening mark and before a closing one.
// Double quotes and stand-alone apostrophes share one in-quote switch; an apostrophe between two
// lower-case letters or digits belongs to its word. Each character is looked at once, in a
// single pass, so even long texts are cheap.
std::string tightenQuotes(const std::string& t) {
    std::string out;
    out.reserve(t.size());
    bool inQuote = false;
    const std::size_t n = t.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = t[i];
        out += c;
        bool isQuoteMark = c == '"';
        if (c == '\'') {
            const bool atEdge = out.size() == 1 || i + 1 == n;
            const bool insideWord = !atEdge && isDigitOrLowerLetter(out[out.size() - 2]) &&
                                    isDigitOrLowerLetter(t[i + 1]);
            isQuoteMark = !insideWord;
        }
        if (!isQuoteMark) continue;
        inQuote = !inQuote;
        if (inQuote) {
            if (i + 1 < n && t[i + 1] == ' ') ++i;
        } else if (out.size() >= 2 && out[out.size() - 2] == ' ') {
            out.erase(out.size() - 2, 1);
        }
    }
    return out;
}

}  // namespace

void tidySpacing(std::string& text) {
    text = tightenQuotes(collapseSpaces(trimSpaces(text)));
}

}  // namespace zv
