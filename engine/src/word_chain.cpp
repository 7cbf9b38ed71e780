#include "word_chain.h"

#include <algorithm>
#include <cmath>

#include "core.h"
#include "zv/numbers.h"
#include "zv/random.h"
#include "zv/text.h"

namespace zv {
namespace {

WordChainState& state() {
    static WordChainState& chain = lasting<WordChainState>();
    return chain;
}

void resetWordChain() { state() = WordChainState{}; }
ZV_REGISTER_RESET(resetWordChain);

constexpr int32_t kStartSlot = 0;
// A cycle of successions can keep a walk going for a long time; far beyond what any caller reads
// (800 characters) the walk stops, so it always ends and its text stays small.
constexpr std::size_t kWalkTextLimit = 64 * 1024;

// "£" is byte 0xA3 in Windows-1252.
constexpr std::string_view kDroppedCharacters = "!\xA3$%^&*()_+|}{?>/#\\=@\"";

std::string withoutDroppedCharacters(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        if (kDroppedCharacters.find(c) == std::string_view::npos) kept += c;
    }
    return kept;
}

std::vector<std::string> cutIntoPieces(const std::string& text) {
    std::vector<std::string> pieces;
    pieces.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '.')) + 1);
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        if (dot == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
}

void recordTransition(WordChainSlot& from, int32_t to) {
    from.total += 1;
    for (auto& [index, count] : from.successors) {
        if (index == to) {
            count += 1;
            return;
        }
    }
    from.successors.emplace_back(to, 1);
}

// The slot of a word: an earlier slot with the same word, or a new one. Empty and blank words
// take a new slot every time. -1 when the table has no room left.
int32_t slotForWord(WordChainState& s, const std::string& word) {
    if (!word.empty() && word != " ") {
        for (int32_t i = 1; i <= s.dictSize; ++i) {
            if (s.slots[static_cast<std::size_t>(i)].word == word) return i;
        }
    }
    if (s.dictSize + 1 >= kWordChainSlots) return -1;
    s.dictSize += 1;
    s.slots[static_cast<std::size_t>(s.dictSize)].word = word;
    return s.dictSize;
}

void addPieceWords(WordChainState& s) {
    int32_t previous = kStartSlot;
    for (const std::string& word : s.sentenceWords) {
        const int32_t current = slotForWord(s, word);
        if (current < 0) break;  // table full: the piece ends here
        recordTransition(s.slots[static_cast<std::size_t>(previous)], current);
        previous = current;
    }
    recordTransition(s.slots[static_cast<std::size_t>(previous)], s.maxWords);
}

// The successor a draw of r (0..1) picks: each entry in proportion to its count. A draw of exactly 1
// lies past every entry and takes the last one.
int32_t drawSuccessor(const WordChainSlot& slot, float r) {
    auto m = static_cast<int64_t>(floorValue(static_cast<double>(slot.total) * static_cast<double>(r) + 1.0));
    for (const auto& [index, count] : slot.successors) {
        m -= count;
        if (m <= 0) return index;
    }
    return slot.successors.back().first;
}

}  // namespace

WordChainState& wordChain() { return state(); }

std::vector<std::string> wordChainPieceWords(std::string_view piece, std::size_t maxWords) {
    // A blank that is not followed by another blank starts the next word and is not kept; every
    // other character, a blank before a blank too, belongs to the current word.
    std::vector<std::string> words(1);
    std::size_t from = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const bool startsWord = piece[i] == ' ' && (i + 1 == piece.size() || piece[i + 1] != ' ');
        if (!startsWord) continue;
        words.back().assign(piece.substr(from, i - from));
        if (words.size() >= maxWords) return words;
        words.emplace_back();
        from = i + 1;
    }
    words.back().assign(piece.substr(from));
    return words;
}

void wordChainLearn(std::string_view sentence) {
    WordChainState& s = state();
    s.maxWords = kWordChainEndSlot;
    s.slots[kStartSlot].word = " ";
    s.slots[kWordChainEndSlot].word = ".";
    s.sentence = std::string(sentence);
    if (s.sentence.empty()) return;

    std::string text = withoutDroppedCharacters(lowerCase(s.sentence));
    if (!text.empty() && text.back() == '.') {
        for (char& c : text) {
            if (c == '.') c = ' ';
        }
    }
    for (const std::string& piece : cutIntoPieces(text)) {
        s.sentenceWords = wordChainPieceWords(piece, kWordChainPieceWords);
        // The size test runs once per piece, so one long piece can pass the end symbol's slot.
        if (s.dictSize < s.maxWords - 1) addPieceWords(s);
    }
}

void wordChainGenerate() {
    std::string output;
    int32_t current = kStartSlot;
    for (;;) {
        // The host's handlers may learn or forget while the walk waits here; the table keeps its
        // size, so every index stays valid.
        pumpMessages();
        WordChainState& s = state();
        WordChainSlot& slot = s.slots[static_cast<std::size_t>(current)];
        const bool canContinue = !slot.successors.empty();
        const int32_t next = canContinue ? drawSuccessor(slot, randomUnit()) : current;
        if (slot.word == "i") slot.word = "I";
        output += slot.word;
        output += ' ';
        if (!canContinue || output.size() > kWalkTextLimit) break;
        current = next;
        if (current >= s.maxWords - 1 || current == 1) break;
    }
    state().outputText = trimSpaces(output);
}

void wordChainForget() {
    WordChainState& s = state();
    const std::string keptOutput = s.outputText;
    s = WordChainState{};
    s.outputText = keptOutput;
}

}  // namespace zv
