#include "word_split.h"

#include <algorithm>

#include "core.h"
#include "personality_files.h"
#include "zv/letters.h"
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

// A small letter of any the files store, so "l'été" keeps its apostrophe as "don't" does.
bool isLowerLetter(char c) { return isSmallLetter(c); }
bool isDigitOrLowerLetter(char c) { return isLowerLetter(c) || (c >= '0' && c <= '9'); }

// The word with the dot rule applied, written into `out` (whose room is reused).
void applyDotRule(const std::string& word, DotRule rule, std::string& out) {
    out.clear();
    if (rule == DotRule::SpaceAfter) out.reserve(word.size() + static_cast<std::size_t>(std::count(word.begin(), word.end(), '.')));
    for (const char c : word) {
        if (c != '.') {
            out += c;
        } else if (rule == DotRule::SpaceAfter) {
            out += ". ";
        }
    }
}

bool isRefused(const std::string& word, const SplitRules& rules) {
    if (word.empty() || word == "!") return true;
    if (rules.refuseQuestionMark && word == "?") return true;
    return rules.trivialWords && isTrivialWord(*rules.trivialWords, word);
}

}  // namespace

// Collects words into a list under one variant's rules; the list stays well-formed however many
// words arrive.
class SplitWordCollector {
public:
    SplitWordCollector(WordList& list, const SplitRules& rules) : list_(list), rules_(rules) {}

    bool full() const { return count_ + 1 >= list_.slots_.size(); }

    // Stores the collected word (after the dot rule) unless the list is full or the word is
    // refused, and empties the buffer. The texts change places rather than being copied, so a
    // word of a megabyte costs no copy of itself.
    void store() {
        if (rules_.dots != DotRule::Keep && buffer_.find('.') != std::string::npos) {
            applyDotRule(buffer_, rules_.dots, ruled_);
            buffer_.swap(ruled_);
        }
        if (!full() && !isRefused(buffer_, rules_)) {
            list_.slots_[count_].swap(buffer_);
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
    void append(std::string_view run) { buffer_ += run; }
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
    std::string ruled_;  // room for the dot rule's result
    std::size_t count_ = 0;
};

WordList::WordList(std::size_t slots) : slots_(std::max<std::size_t>(slots, 2)) {}

const std::string& WordList::operator[](std::size_t index) const {
    static const std::string& endMark = lasting<std::string>();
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

std::string WordList::take(std::size_t index) {
    return index < slots_.size() ? std::move(slots_[index]) : std::string();
}

void WordList::clear() {
    for (std::string& slot : slots_) slot.clear();
}

namespace {

// Characters that end a word or may stand alone; a "." does only before a blank.
bool mayBreakWord(char c) {
    switch (c) {
        case '!': case '"': case '\'': case '.': case '(': case ')': case ',': case '?': case ' ':
            return true;
        default:
            return false;
    }
}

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
            // The ordinary characters up to the next one that may break the word go in at once.
            std::size_t end = i + 1;
            while (end < n && !mayBreakWord(text[end])) ++end;
            words.append(text.substr(i, end - i));
            i = end - 1;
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

// Keeps the last space of a run and drops a space that stands before a punctuation mark. In
// place: the text only loses characters, so each is written at or before where it was read.
void collapseSpaces(std::string& t) {
    const std::size_t n = t.size();
    std::size_t w = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char a = t[i];
        const char b = i + 1 < n ? t[i + 1] : '\0';
        if (a == ' ' && b == ' ') continue;
        if (isSpaceBeforeMark(a, b)) {
            t[w++] = b;
            ++i;
            continue;
        }
        t[w++] = a;
    }
    t.resize(w);
}

// Removes the space just inside each quote: after an opening mark and before a closing one.
// Double quotes and stand-alone apostrophes share one in-quote switch; an apostrophe between two
// lower-case letters or digits belongs to its word. Each character is looked at once, in a
// single pass and in place (what is written never runs ahead of what is read).
void tightenQuotes(std::string& t) {
    bool inQuote = false;
    const std::size_t n = t.size();
    std::size_t w = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = t[i];
        t[w++] = c;
        bool isQuoteMark = c == '"';
        if (c == '\'') {
            const bool atEdge = w == 1 || i + 1 == n;
            const bool insideWord = !atEdge && isDigitOrLowerLetter(t[w - 2]) && isDigitOrLowerLetter(t[i + 1]);
            isQuoteMark = !insideWord;
        }
        if (!isQuoteMark) continue;
        inQuote = !inQuote;
        if (inQuote) {
            if (i + 1 < n && t[i + 1] == ' ') ++i;
        } else if (w >= 2 && t[w - 2] == ' ') {
            t[w - 2] = t[w - 1];
            --w;
        }
    }
    t.resize(w);
}

void trimWhiteSpace(std::string& t) {
    std::size_t e = t.size();
    while (e > 0 && isWhiteSpace(t[e - 1])) --e;
    t.resize(e);
    std::size_t b = 0;
    while (b < t.size() && isWhiteSpace(t[b])) ++b;
    t.erase(0, b);
}

}  // namespace

void tidySpacing(std::string& text) {
    trimWhiteSpace(text);
    collapseSpaces(text);
    tightenQuotes(text);
}

}  // namespace zv
