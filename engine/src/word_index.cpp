#include "word_index.h"

#include <cstring>
#include <type_traits>

#include "large_buffers.h"

namespace zv {
namespace {

// Words are short; a plain loop beats a library call here.
bool sameBytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

uint64_t hashBytes(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    while (n >= 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        h = (h ^ v) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
        p += 8;
        n -= 8;
    }
    uint64_t tail = 0;
    for (std::size_t i = 0; i < n; ++i) tail |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    h = (h ^ tail) * 0x94D049BB133111EBull;
    return h ^ (h >> 29);
}

}  // namespace

void WordIndex::build(const std::string& loweredTexts, const std::vector<std::size_t>& loweredStart) {
    const std::size_t texts = loweredStart.empty() ? 0 : loweredStart.size() - 1;
    buildFrom(loweredTexts, texts, [&](std::size_t i) { return std::pair{loweredStart[i], loweredStart[i + 1]}; },
              NoMarks{});
}

void WordIndex::build(const std::string& loweredTexts, const std::vector<std::size_t>& start,
                      const std::vector<std::size_t>& length, std::size_t extra) {
    buildFrom(loweredTexts, start.size(),
              [&](std::size_t i) { return std::pair{start[i], start[i] + length[i] + extra}; },
              NoMarks{});
}

void WordIndex::buildForStatements(const std::string& loweredTexts, std::string_view written,
                                   const std::vector<std::size_t>& start, const std::vector<std::size_t>& length) {
    // The lowered statement i stands one character on from the written one, between two blanks.
    auto place = [written](std::size_t begin, std::size_t end, std::size_t rangeBegin, std::size_t rangeEnd) {
        const bool atStart = begin <= rangeBegin + 1;
        const bool atEnd = end + 1 >= rangeEnd;
        auto capital = [&](std::size_t i) { return written[i - 1] >= 'A' && written[i - 1] <= 'Z'; };
        const bool firstCapital = begin < end && capital(begin);
        for (std::size_t i = begin + 1; i < end; ++i) {
            if (capital(i)) return kCapital;
        }
        if (firstCapital && !atStart) return kCapital;
        if (atStart) {
            if (firstCapital) return atEnd ? kAloneCapitalised : kAtStartCapitalised;
            return atEnd ? kAlone : kAtStart;
        }
        return atEnd ? kAtEnd : kInside;
    };
    buildFrom(loweredTexts, start.size(),
              [&](std::size_t i) { return std::pair{start[i], start[i] + length[i] + 2}; }, place);
}

template <typename Range, typename Place>
void WordIndex::buildFrom(const std::string& loweredTexts, std::size_t statements, Range range, Place place) {
    built_ = false;
    // Marks take the top bits of a posting, so a marked index numbers fewer texts.
    const bool marked = !std::is_same_v<Place, NoMarks>;
    statementMask_ = marked ? kStatementBits : UINT32_MAX;
    tooMany_ = marked && statements > kMaxTexts;
    if (tooMany_) return;
    built_ = true;
    words_.clear();
    wordStart_.clear();
    wordLength_.clear();
    // While building, a word's start is where it first stands in the texts; its own copy follows.
    auto textWord = [&](uint32_t id) { return std::string_view(loweredTexts).substr(wordStart_[id], wordLength_[id]); };

    // Words are interned through an open-addressing table. A word of up to eight characters is its
    // own key, so most look-ups never touch the text.
    struct Slot {
        uint64_t key = 0;
        uint32_t length = 0;
        uint32_t word = 0;  // word number + 1; 0 is free
    };
    std::vector<Slot> slots(1u << 12);
    auto slotOf = [](uint64_t key, uint32_t length, std::size_t mask) {
        uint64_t h = key ^ (static_cast<uint64_t>(length) << 59);
        h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
        h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ull;
        return static_cast<std::size_t>(h ^ (h >> 33)) & mask;
    };
    auto grow = [&] {
        std::vector<Slot> bigger(slots.size() * 2);
        const std::size_t mask = bigger.size() - 1;
        for (const Slot& slot : slots) {
            if (slot.word == 0) continue;
            std::size_t at = slotOf(slot.key, slot.length, mask);
            while (bigger[at].word != 0) at = (at + 1) & mask;
            bigger[at] = slot;
        }
        slots.swap(bigger);
    };
    // Per word: the last statement it was counted for, where in statementWords, and in how many
    // statements it stands.
    std::vector<uint32_t> lastStatement;
    std::vector<uint32_t> lastEntry;
    std::vector<uint32_t> statementCount;
    auto intern = [&](std::size_t start, uint32_t length, uint64_t key) {
        const std::size_t mask = slots.size() - 1;
        std::size_t at = slotOf(key, length, mask);
        while (slots[at].word != 0) {
            const Slot& slot = slots[at];
            if (slot.key == key && slot.length == length &&
                (length <= 8 || sameBytes(textWord(slot.word - 1), std::string_view(loweredTexts.data() + start, length)))) {
                return slot.word - 1;
            }
            at = (at + 1) & mask;
        }
        const auto id = static_cast<uint32_t>(wordStart_.size());
        wordStart_.push_back(static_cast<uint32_t>(start));
        wordLength_.push_back(length);
        lastStatement.push_back(UINT32_MAX);
        lastEntry.push_back(0);
        statementCount.push_back(0);
        slots[at] = Slot{key, length, id + 1};
        if (wordStart_.size() * 2 > slots.size()) grow();
        return id;
    };

    // Each statement's distinct words, in statement order.
    std::vector<uint32_t> statementWords;
    reserveLarge(statementWords, loweredTexts.size() / 6);
    std::vector<uint8_t> statementMarks;  // each entry's marks, shifted down; marked indexes only
    if (marked) reserveLarge(statementMarks, loweredTexts.size() / 6);
    std::vector<uint32_t> statementWordsStart(statements + 1, 0);
    const char* text = loweredTexts.data();
    const std::size_t textSize = loweredTexts.size();
    for (std::size_t s = 0; s < statements; ++s) {
        statementWordsStart[s] = static_cast<uint32_t>(statementWords.size());
        const auto [rangeBegin, end] = range(s);
        std::size_t i = rangeBegin;
        while (i < end) {
            if (text[i] == ' ') {
                ++i;
                continue;
            }
            const std::size_t begin = i;
            while (i < end && text[i] != ' ') ++i;
            const auto length = static_cast<uint32_t>(i - begin);
            uint64_t key = 0;
            if (length > 8) {
                key = hashBytes(std::string_view(text + begin, length));
            } else if (begin + 8 <= textSize) {
                std::memcpy(&key, text + begin, 8);
                if (length < 8) key &= (uint64_t{1} << (8 * length)) - 1;
            } else {
                std::memcpy(&key, text + begin, length);
            }
            const uint32_t id = intern(begin, length, key);
            const auto mark = static_cast<uint8_t>(place(begin, i, rangeBegin, end) >> kMarkShift);
            if (lastStatement[id] == s) {
                if (marked) statementMarks[lastEntry[id]] |= mark;
                continue;
            }
            lastStatement[id] = static_cast<uint32_t>(s);
            lastEntry[id] = static_cast<uint32_t>(statementWords.size());
            ++statementCount[id];
            statementWords.push_back(id);
            if (marked) statementMarks.push_back(mark);
        }
    }
    statementWordsStart[statements] = static_cast<uint32_t>(statementWords.size());

    // The words' own copies, so that the texts may go.
    const auto words = static_cast<uint32_t>(wordStart_.size());
    std::size_t wordBytes = 0;
    for (uint32_t id = 0; id < words; ++id) wordBytes += wordLength_[id];
    words_.reserve(wordBytes);
    for (uint32_t id = 0; id < words; ++id) {
        const std::string_view w = textWord(id);
        wordStart_[id] = static_cast<uint32_t>(words_.size());
        words_ += w;
    }

    // Statements per word, ascending.
    postingStart_.assign(words + 1, 0);
    for (uint32_t id = 0; id < words; ++id) postingStart_[id + 1] = postingStart_[id] + statementCount[id];
    postings_.clear();
    reserveLarge(postings_, postingStart_[words]);
    postings_.resize(postingStart_[words]);
    std::vector<uint32_t> fill(postingStart_.begin(), postingStart_.end() - 1);
    for (std::size_t s = 0; s < statements; ++s) {
        for (uint32_t o = statementWordsStart[s]; o < statementWordsStart[s + 1]; ++o) {
            const uint32_t mark = marked ? static_cast<uint32_t>(statementMarks[o]) << kMarkShift : 0;
            postings_[fill[statementWords[o]]++] = static_cast<uint32_t>(s) | mark;
        }
    }

    // Words per three-character piece, each word once per bucket.
    std::vector<uint32_t> lastWord(kGramBuckets, UINT32_MAX);
    gramStart_.assign(kGramBuckets + 1, 0);
    auto eachBucket = [&](auto&& visit) {
        std::fill(lastWord.begin(), lastWord.end(), UINT32_MAX);
        for (uint32_t id = 0; id < words; ++id) {
            const std::string_view w = word(id);
            for (std::size_t i = 0; i + 3 <= w.size(); ++i) {
                const uint32_t bucket = gramBucket(w.data() + i);
                if (lastWord[bucket] == id) continue;
                lastWord[bucket] = id;
                visit(bucket, id);
            }
        }
    };
    eachBucket([&](uint32_t bucket, uint32_t) { ++gramStart_[bucket + 1]; });
    for (uint32_t b = 0; b < kGramBuckets; ++b) gramStart_[b + 1] += gramStart_[b];
    gramWords_.resize(gramStart_[kGramBuckets]);
    std::vector<uint32_t> gramFill(gramStart_.begin(), gramStart_.end() - 1);
    eachBucket([&](uint32_t bucket, uint32_t id) { gramWords_[gramFill[bucket]++] = id; });
}

}  // namespace zv
