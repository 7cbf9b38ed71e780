#include "table_parse.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

#include "core.h"
#include "memory.h"
#include "personality_files.h"
#include "related_words.h"
#include "statement_search.h"
#include "word_index.h"
#include "word_split.h"
#include "zv/files.h"
#include "zv/letters.h"
#include "zv/numbers.h"
#include "zv/text.h"

namespace zv {
namespace {

constexpr std::string_view kAnyThenOpenNot = "*[!";
constexpr std::string_view kCloseThenAny = "]*";

PairParseState& state() {
    static PairParseState& parse = lasting<PairParseState>();
    return parse;
}

// A stop request leaves the parse running until it reaches its next sentence; only then may another
// start, so two parses never work on the same state.
std::atomic<bool> gRunning{false};
std::atomic<bool> gStopRequested{false};
std::atomic<int32_t> gLeftToGo{0};

void resetPairParse() {
    state() = PairParseState{};
    gRunning = false;
    gStopRequested = false;
    gLeftToGo = 0;
}
ZV_REGISTER_RESET(resetPairParse);

// The table file's lines have always ended in CR CR LF (written through a text-mode stream).
constexpr std::string_view kTableLineEnd = "\r\r\n";
constexpr std::size_t kSentenceWordSlots = 1001;

void removeCharacters(std::string& text, std::string_view characters) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        if (characters.find(c) == std::string_view::npos) kept += c;
    }
    text.swap(kept);
}

void replaceUntilGone(std::string& text, std::string_view find, std::string_view replacement) {
    while (contains(text, find)) text = replaceAll(text, find, replacement);
}

void removeTrailingLineBreaks(std::string& text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
}

// Trimmed, and no blank before another blank or before , . ? !
std::string tidySentence(std::string_view sentence) {
    const std::string trimmed = trimSpaces(sentence);
    std::string tidy;
    tidy.reserve(trimmed.size());
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        if (trimmed[i] == ' ' && i + 1 < trimmed.size()) {
            const char next = trimmed[i + 1];
            if (next == ' ' || next == ',' || next == '.' || next == '?' || next == '!') continue;
        }
        tidy += trimmed[i];
    }
    return tidy;
}

bool isSkipWord(const std::vector<std::string>& skipWords, std::string_view word) {
    for (const std::string& pattern : skipWords) {
        if (pattern.empty()) break;
        if (isLike(word, pattern)) return true;
    }
    return false;
}

// Every sentence of the work text, in the order the backwards walk visits them.
std::vector<std::string> walkedSentences(const std::string& workText) {
    std::vector<std::string> sentences;
    double cursor = static_cast<double>(workText.size());
    for (;;) {
        std::string sentence = entryAtCursor(workText, cursor);
        if (sentence.empty()) return sentences;
        sentences.push_back(std::move(sentence));
    }
}

// The words of a sentence as the parse pairs them.
std::vector<std::string> sentenceWords(std::string_view sentence) {
    std::string lowered = lowerCase(sentence);
    removeCharacters(lowered, ".");
    WordList list(kSentenceWordSlots);
    splitWordsForTable(lowered, list);
    return list.words();
}

// The parse's rules, read once per pair of words. `Plain` answers each from indexes built for the
// parse, `Straight` reads the texts as the rules say; Straight is kept for texts whose words could
// make the two readings differ (words holding a line break, "%", "{", "|", "=" or white space
// other than the blank, where a key could straddle two pair lines or two relation records).
class StraightPairs {
public:
    StraightPairs(PairParseState& s, const std::vector<std::string>& sentences) : s_(s), sentences_(sentences) {}
    using Word = std::string;
    std::vector<Word> handles(const std::vector<std::string>& words) { return words; }
    bool skipped(const std::string& word) { return isSkipWord(s_.skipWords, word); }
    bool recorded(const std::string& a, const std::string& b) {
        return contains(s_.pairText, a + "-" + b + "-") || contains(s_.pairText, b + "-" + a + "-");
    }
    int32_t together(const std::string& a, const std::string& b) {
        int32_t count = 0;
        for (const std::string& sentence : sentences_) {
            if (contains(sentence, a) && contains(sentence, b)) ++count;
        }
        return count;
    }
    void record(const std::string& a, const std::string& b, int32_t count) {
        s_.pairText += a + "-" + b + "- " + plainNumberText(count) + "\r\n";
        addParsedRelation(s_.result, a + "=" + b);
    }
    void finish() {}

private:
    PairParseState& s_;
    const std::vector<std::string>& sentences_;
};

class PlainPairs {
public:
    // Empty when the texts hold something only the straight reading reads right.
    static std::unique_ptr<PlainPairs> make(PairParseState& s, const std::vector<std::string>& sentences) {
        for (const std::string& sentence : sentences) {
            if (sentence.find_first_of(kUnplain) != std::string::npos) return nullptr;
        }
        auto plain = std::unique_ptr<PlainPairs>(new PlainPairs(s, sentences));
        if (!plain->adoptPairText() || !plain->relations_.adopt(s.result)) return nullptr;
        return plain;
    }

    using Word = uint32_t;
    std::vector<Word> handles(const std::vector<std::string>& words) {
        std::vector<Word> ids;
        ids.reserve(words.size());
        for (const std::string& word : words) ids.push_back(wordId(word));
        return ids;
    }
    bool skipped(Word id) {
        Vocabulary::Entry& e = vocabulary_.entries[id];
        if (e.skip < 0) e.skip = isSkipWord(s_.skipWords, e.word) ? 1 : 0;
        return e.skip == 1;
    }
    // The pair text holds a + "-" + b + "-" exactly when a line pairs some word ending in a with b.
    bool recorded(Word a, Word b) const { return recordedOneWay(a, b) || recordedOneWay(b, a); }
    int32_t together(Word x, Word y) {
        const uint64_t key = pairKey(x, y);
        if (const auto it = together_.find(key); it != together_.end()) return it->second;
        countRow(x);
        const auto [it, added] = together_.emplace(key, 0);
        if (added) it->second = commonCount(sentencesHolding(x), sentencesHolding(y));
        return it->second;
    }
    void record(Word a, Word b, int32_t count) {
        const std::string& first = vocabulary_.entries[a].word;
        const std::string& second = vocabulary_.entries[b].word;
        s_.pairText += first;
        s_.pairText += '-';
        s_.pairText += second;
        s_.pairText += "- ";
        s_.pairText += plainNumberText(count);
        s_.pairText += "\r\n";
        addPair(a, b);
        relations_.addBothWays(first, second);
        relationsChanged_ = true;
    }
    void finish() {
        if (relationsChanged_) s_.result = relations_.text();
        relationsChanged_ = false;
    }

private:
    static constexpr std::string_view kUnplain{"\r\n%{|=\t\v\f", 9};

    PlainPairs(PairParseState& s, const std::vector<std::string>& sentences) : s_(s), sentences_(sentences) {
        for (const std::string& sentence : sentences) {
            sentenceStart_.push_back(sentenceTexts_.size());
            sentenceTexts_ += ' ';
            sentenceTexts_ += sentence;
            sentenceTexts_ += ' ';
        }
        sentenceStart_.push_back(sentenceTexts_.size());
        index_.build(sentenceTexts_, sentenceStart_);
        seen_.assign(sentences.size(), 0);
    }

    bool adoptPairText() {
        const std::string_view text = s_.pairText;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find("\r\n", start);
            if (end == std::string_view::npos) return false;
            const std::string_view line = text.substr(start, end - start);
            const std::size_t first = line.find('-');
            const std::size_t second = first == std::string_view::npos ? first : line.find('-', first + 1);
            if (second == std::string_view::npos || line.find_first_of(kUnplain) != std::string_view::npos) return false;
            if (line.find_first_not_of("0123456789", second + 2) != std::string_view::npos || line.size() < second + 3 ||
                line[second + 1] != ' ') {
                return false;
            }
            addPair(wordId(std::string(line.substr(0, first))), wordId(std::string(line.substr(first + 1, second - first - 1))));
            start = end + 2;
        }
        return true;
    }

    void addPair(Word first, Word second) {
        std::optional<std::set<std::string, std::less<>>>& firsts = vocabulary_.entries[second].firstsReversed;
        if (!firsts) firsts.emplace();
        firsts->insert(vocabulary_.entries[first].reversed);
    }
    bool recordedOneWay(Word a, Word b) const {
        const std::optional<std::set<std::string, std::less<>>>& firsts = vocabulary_.entries[b].firstsReversed;
        if (!firsts) return false;
        const std::string_view reversed = vocabulary_.entries[a].reversed;
        const auto it = firsts->lower_bound(reversed);
        return it != firsts->end() && std::string_view(*it).substr(0, reversed.size()) == reversed;
    }

    uint32_t wordId(const std::string& word) {
        const auto [it, added] = vocabulary_.ids.emplace(word, static_cast<uint32_t>(vocabulary_.entries.size()));
        if (added) {
            Vocabulary::Entry& e = vocabulary_.entries.emplace_back();
            e.word = word;
            e.reversed.assign(word.rbegin(), word.rend());
        }
        return it->second;
    }
    // The sentences holding the word anywhere, ascending, worked out on first need.
    const std::vector<uint32_t>& sentencesHolding(uint32_t id) {
        std::optional<std::vector<uint32_t>>& holding = vocabulary_.entries[id].holding;
        if (holding) return *holding;
        holding.emplace();
        ++stamp_;
        index_.visitContaining(vocabulary_.entries[id].word, [&](uint32_t sentence) {
            if (seen_[sentence] == stamp_) return;
            seen_[sentence] = stamp_;
            holding->push_back(sentence);
        });
        std::sort(holding->begin(), holding->end());
        return *holding;
    }
    static uint64_t pairKey(Word x, Word y) { return x < y ? (uint64_t{x} << 32 | y) : (uint64_t{y} << 32 | x); }

    // Sentence counts come a row at a time: for a word x, every sentence holding x adds one to each
    // word that sentence holds, and the pairs of x with the words it shares a sentence with take
    // their counts from the row. Merging two words' sentence lists for every pair instead costs as
    // much as the commoner word's list, for each of its partners, which grows with the square of
    // the text for a word that stands in most sentences. Each row is counted once; all rows
    // together cost the sum, over the sentences, of the square of the words each holds.
    void countRow(Word x) {
        prepareRows();
        if (x >= rowCounted_.size() || rowCounted_[x]) return;
        rowCounted_[x] = true;
        for (const uint32_t sentence : sentencesHolding(x)) {
            s_.countingSteps += heldWords_[sentence].size();
            for (const Word y : heldWords_[sentence]) {
                if (rowCounts_[y]++ == 0) touched_.push_back(y);
            }
        }
        for (const Word y : partners_[x]) together_.emplace(pairKey(x, y), rowCounts_[y]);
        for (const Word y : touched_) rowCounts_[y] = 0;
        touched_.clear();
    }

    // The partners of each word (the words it shares a sentence with, as the walk pairs them) and,
    // per sentence, the partnered words it holds anywhere.
    void prepareRows() {
        if (rowsPrepared_) return;
        rowsPrepared_ = true;
        for (const std::string& sentence : sentences_) {
            std::vector<Word> words = handles(sentenceWords(tidySentence(sentence)));
            std::erase_if(words, [this](Word w) { return skipped(w); });
            if (words.size() < 2) continue;
            if (partners_.size() < vocabulary_.entries.size()) partners_.resize(vocabulary_.entries.size());
            for (std::size_t i = 0; i < words.size(); ++i) {
                for (std::size_t j = 0; j < words.size(); ++j) {
                    if (j != i) partners_[words[i]].push_back(words[j]);
                }
            }
        }
        const std::size_t wordCount = vocabulary_.entries.size();
        partners_.resize(wordCount);
        heldWords_.resize(sentences_.size());
        for (Word w = 0; w < partners_.size(); ++w) {
            std::vector<Word>& p = partners_[w];
            if (p.empty()) continue;
            std::sort(p.begin(), p.end());
            p.erase(std::unique(p.begin(), p.end()), p.end());
            for (const uint32_t sentence : sentencesHolding(w)) heldWords_[sentence].push_back(w);
        }
        rowCounted_.assign(wordCount, false);
        rowCounts_.assign(wordCount, 0);
    }

    int32_t commonCount(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        s_.countingSteps += a.size() + b.size();
        int32_t count = 0;
        for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
            if (a[i] < b[j]) {
                ++i;
            } else if (b[j] < a[i]) {
                ++j;
            } else {
                ++count;
                ++i;
                ++j;
            }
        }
        return count;
    }

    PairParseState& s_;
    const std::vector<std::string>& sentences_;
    std::string sentenceTexts_;
    std::vector<std::size_t> sentenceStart_;
    WordIndex index_;
    std::vector<uint32_t> seen_;
    uint32_t stamp_ = 0;
    // Every word the parse meets, numbered, with what the rules ask of it.
    struct Vocabulary {
        struct Entry {
            std::string word;
            std::string reversed;
            int8_t skip = -1;  // unknown until first asked
            std::optional<std::vector<uint32_t>> holding;  // sentences holding the word
            // The first words of the pairs whose second word this is, written backwards.
            std::optional<std::set<std::string, std::less<>>> firstsReversed;
        };
        std::unordered_map<std::string, uint32_t> ids;
        std::vector<Entry> entries;
    } vocabulary_;
    std::unordered_map<uint64_t, int32_t> together_;
    bool rowsPrepared_ = false;
    std::vector<std::vector<Word>> partners_;
    std::vector<std::vector<Word>> heldWords_;
    std::vector<bool> rowCounted_;
    std::vector<int32_t> rowCounts_;
    std::vector<Word> touched_;
    ParsedRelationLines relations_;
    bool relationsChanged_ = false;
};

template <typename Pairs>
void recordSentencePairs(Pairs& pairs, std::string_view sentence, int16_t minCount) {
    const std::vector<typename Pairs::Word> words = pairs.handles(sentenceWords(sentence));
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto& a = words[i];
        if (pairs.skipped(a)) continue;
        for (std::size_t j = 0; j < words.size(); ++j) {
            if (j == i) continue;
            const auto& b = words[j];
            if (pairs.skipped(b)) continue;
            if (pairs.recorded(a, b)) continue;
            const int32_t together = pairs.together(a, b);
            if (together <= minCount) continue;
            pairs.record(a, b, together);
        }
    }
}

template <typename Pairs>
void walkSentences(Pairs& pairs, int16_t minCount) {
    PairParseState& s = state();
    struct Finish {
        Pairs& pairs;
        ~Finish() { pairs.finish(); }
    } finish{pairs};
    s.cursor = static_cast<double>(s.workText.size());
    for (;;) {
        gLeftToGo = static_cast<int32_t>(s.cursor);
        pumpMessages();
        if (gStopRequested) {
            gLeftToGo = 0;
            return;
        }
        const std::string sentence = entryAtCursor(s.workText, s.cursor);
        if (sentence.empty()) return;
        recordSentencePairs(pairs, tidySentence(sentence), minCount);
    }
}

void runPairParse(std::string_view memoryText, std::string_view skipWords, int16_t minCount) {
    PairParseState& s = state();
    s.workText = preparePairParseText(memoryText);
    // Only this parse's skip words apply, never those of an earlier, longer list.
    s.skipWords.assign(s.skipWords.size(), std::string());
    splitLineList(skipWords, s.skipWords);
    if (s.workText.empty()) return;

    const std::vector<std::string> allSentences = walkedSentences(s.workText);
    if (std::unique_ptr<PlainPairs> plain = PlainPairs::make(s, allSentences)) {
        walkSentences(*plain, minCount);
    } else {
        StraightPairs straight(s, allSentences);
        walkSentences(straight, minCount);
    }
}

}  // namespace

std::string tokenCountTable(std::string_view wordFileText) {
    std::map<std::string, int64_t> counts;
    std::size_t i = 0;
    while (i < wordFileText.size()) {
        while (i < wordFileText.size() && isWhiteSpace(wordFileText[i])) ++i;
        const std::size_t start = i;
        while (i < wordFileText.size() && !isWhiteSpace(wordFileText[i])) ++i;
        if (i > start) counts[std::string(wordFileText.substr(start, i - start))] += 1;
    }
    constexpr std::string_view notSmallLetter = kJoinedText<kAnyThenOpenNot, kSmallLetterMembers, kCloseThenAny>;
    std::string table;
    for (const auto& [token, count] : counts) {
        std::string letters = token;
        removeCharacters(letters, "-");
        if (isLike(letters, notSmallLetter)) continue;
        table += token + " " + formatText("%lld", static_cast<long long>(count));
        table += kTableLineEnd;
    }
    return table;
}

bool writeTokenCountTable(const std::string& inPath, const std::string& outPath) {
    std::string words;
    if (!readTextFile(inPath, words)) words.clear();
    if (outPath.empty()) return false;
    return writeFileAtomic(outPath, tokenCountTable(words));
}

PairParseState& pairParse() { return state(); }
bool pairParserRunning() { return gRunning; }
int32_t pairParserLeftToGo() { return gLeftToGo; }

std::string preparePairParseText(std::string_view memoryText) {
    const std::size_t marker = memoryMarkerLine(memoryText);
    if (marker == std::string_view::npos) return {};
    std::string text(memoryText.substr(0, marker >= 2 ? marker - 2 : 0));
    if (text.empty()) return text;

    text = replaceAll(text, "\r\n\r\n\r\n", "\r\n\r\n");
    text = replaceAll(text, " \r\n\r\n", "\r\n\r\n");
    removeTrailingLineBreaks(text);
    if (text.empty()) return text;  // nothing but line breaks
    text += "\r\r";

    removeCharacters(text, "[]0123456789:;,");
    text = replaceAll(text, "\r\n", " ");
    text = replaceAll(text, ". ", ".\r\n\r\n");
    text = replaceAll(text, "! ", "!\r\n\r\n");
    text = replaceAll(text, "? ", "?\r\n\r\n");
    removeCharacters(text, "\"");

    replaceUntilGone(text, "  ", " ");
    replaceUntilGone(text, "\r\n ", "\r\n");
    text = replaceAll(text, "\r\n.", "\r\n");
    text = replaceAll(text, "\r\n\r\n\r\n", "\r\n\r\n");
    text = replaceAll(text, "--", " ");
    removeCharacters(text, "-");
    return text;
}

bool startPairParse(std::string_view memoryText, std::string_view skipWords, int16_t minCount) {
    bool idle = false;
    if (!gRunning.compare_exchange_strong(idle, true)) {
        showMessageBox("DT3 Parser already active. " + plainNumberText(gLeftToGo.load()) + " left to go.", "Error",
                       ZV_MB_ICONERROR);
        return false;
    }
    struct EndOfRun {
        ~EndOfRun() { gRunning = false; }
    } endOfRun;
    gStopRequested = false;
    ZV_ENGINE_LOCK;
    runPairParse(memoryText, skipWords, minCount);
    return true;
}

void stopPairParse() {
    if (gRunning) gStopRequested = true;
}

}  // namespace zv
