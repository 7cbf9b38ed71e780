#include "table_parse.h"

#include <atomic>
#include <map>

#include "core.h"
#include "memory.h"
#include "personality_files.h"
#include "related_words.h"
#include "statement_search.h"
#include "word_split.h"
#include "zv/files.h"
#include "zv/numbers.h"
#include "zv/text.h"

namespace zv {
namespace {

PairParseState& state() {
    static PairParseState parse;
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

int32_t sentencesWithBoth(const std::vector<std::string>& sentences, std::string_view a, std::string_view b) {
    int32_t count = 0;
    for (const std::string& sentence : sentences) {
        if (contains(sentence, a) && contains(sentence, b)) ++count;
    }
    return count;
}

void recordSentencePairs(std::string_view sentence, int16_t minCount, const std::vector<std::string>& allSentences) {
    PairParseState& s = state();
    std::string lowered = lowerCase(sentence);
    removeCharacters(lowered, ".");
    WordList list(kSentenceWordSlots);
    splitWordsForTable(lowered, list);
    const std::vector<std::string> words = list.words();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& a = words[i];
        if (isSkipWord(s.skipWords, a)) continue;
        for (std::size_t j = 0; j < words.size(); ++j) {
            if (j == i) continue;
            const std::string& b = words[j];
            if (isSkipWord(s.skipWords, b)) continue;
            const std::string key = a + "-" + b + "-";
            const std::string reverseKey = b + "-" + a + "-";
            if (contains(s.pairText, key) || contains(s.pairText, reverseKey)) continue;
            const int32_t together = sentencesWithBoth(allSentences, a, b);
            if (together <= minCount) continue;
            s.pairText += key + " " + plainNumberText(together) + "\r\n";
            addParsedRelation(s.result, a + "=" + b);
        }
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
        recordSentencePairs(tidySentence(sentence), minCount, allSentences);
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
    std::string table;
    for (const auto& [token, count] : counts) {
        std::string letters = token;
        removeCharacters(letters, "-");
        if (isLike(letters, "*[!a-z]*")) continue;
        table += token + " " + formatText("%lld", static_cast<long long>(count));
        table += kTableLineEnd;
    }
    return table;
}

bool writeTokenCountTable(const std::string& inPath, const std::string& outPath) {
    std::string words;
    if (!readWholeFile(inPath, words)) words.clear();
    if (outPath.empty()) return false;
    return writeFileAtomic(outPath, tokenCountTable(words));
}

PairParseState& pairParse() { return state(); }
bool pairParserRunning() { return gRunning; }
int32_t pairParserLeftToGo() { return gLeftToGo; }

std::string preparePairParseText(std::string_view memoryText) {
    const std::size_t marker = memoryText.find(kMemoryMarker);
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
