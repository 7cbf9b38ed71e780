#include "word_index.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <thread>
#include <type_traits>
#include <utility>

#include "large_buffers.h"

namespace zv {
namespace {

// How the index reads a text's bytes: which of them part words, and each word byte as the index
// keeps it. Texts handed over lowered are read as they stand.
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// The top bit of each of eight bytes that is c; the lowest mark is always true (marks above a true
// one may be false).
uint64_t marksOf(uint64_t bytes, unsigned char c) {
    const uint64_t x = bytes ^ (kOnes * c);
    return (x - kOnes) & ~x & kHighs;
}

struct AsStanding {
    static bool parts(char c) { return c == ' '; }
    static uint64_t parting8(uint64_t bytes) { return marksOf(bytes, ' '); }
    static char lower(char c) { return c; }
    static uint64_t lower8(uint64_t bytes) { return bytes; }
};

// Statements as written are read lowered, A to Z only, line breaks parting words like blanks, so
// that no lowered copy of a whole memory is ever made.
struct LoweringAsRead {
    static bool parts(char c) { return c == ' ' || c == '\r' || c == '\n'; }
    static uint64_t parting8(uint64_t bytes) { return marksOf(bytes, ' ') | marksOf(bytes, '\r') | marksOf(bytes, '\n'); }
    static char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
    // The top bit of each of eight bytes that is A to Z: a byte is a capital when its low seven bits
    // reach 'A' but not past 'Z' and its top bit is clear; the sums cannot carry into the next byte.
    static uint64_t capitals8(uint64_t bytes) {
        const uint64_t low = bytes & ~kHighs;
        const uint64_t fromA = low + kOnes * (0x80 - 'A');
        const uint64_t pastZ = low + kOnes * (0x80 - 'Z' - 1);
        return fromA & ~pastZ & ~bytes & kHighs;
    }
    static uint64_t lower8(uint64_t bytes) { return bytes | (capitals8(bytes) >> 2); }
};

// Where the word that starts at i ends: at the first byte that parts words, or at end. Eight bytes
// at a time, so a word of up to seven characters is one read.
template <typename Reading>
std::size_t wordEnd(const char* text, std::size_t textSize, std::size_t i, std::size_t end) {
    if constexpr (std::endian::native == std::endian::little) {
        while (i + 8 <= textSize) {
            uint64_t bytes;
            std::memcpy(&bytes, text + i, 8);
            const uint64_t parting = Reading::parting8(bytes);
            if (parting != 0) return std::min(end, i + static_cast<std::size_t>(__builtin_ctzll(parting)) / 8);
            i += 8;
            if (i >= end) return end;
        }
    }
    while (i < end && !Reading::parts(text[i])) ++i;
    return i;
}

// Whether the first character of text[begin, end) is A to Z, and whether any other is. A word of up
// to eight characters is one read.
std::pair<bool, bool> capitalsOf(std::string_view text, std::size_t begin, std::size_t end) {
    const std::size_t length = end - begin;
    if (std::endian::native == std::endian::little && length <= 8 && begin + 8 <= text.size()) {
        uint64_t bytes;
        std::memcpy(&bytes, text.data() + begin, 8);
        uint64_t marks = LoweringAsRead::capitals8(bytes);
        if (length < 8) marks &= (uint64_t{1} << (8 * length)) - 1;
        return {(marks & 0x80) != 0, (marks & ~uint64_t{0xFF}) != 0};
    }
    auto capital = [&](std::size_t i) { return text[i] >= 'A' && text[i] <= 'Z'; };
    bool other = false;
    for (std::size_t i = begin + 1; i < end && !other; ++i) other = capital(i);
    return {begin < end && capital(begin), other};
}

// Words are short; a plain loop beats a library call here.
template <typename Reading>
bool sameBytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Reading::lower(a[i]) != Reading::lower(b[i])) return false;
    }
    return true;
}

template <typename Reading>
uint64_t hashBytes(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    while (n >= 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        h = (h ^ Reading::lower8(v)) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
        p += 8;
        n -= 8;
    }
    uint64_t tail = 0;
    for (std::size_t i = 0; i < n; ++i) {
        tail |= static_cast<uint64_t>(static_cast<unsigned char>(Reading::lower(p[i]))) << (8 * i);
    }
    h = (h ^ tail) * 0x94D049BB133111EBull;
    return h ^ (h >> 29);
}

}  // namespace

void WordIndex::build(std::string_view loweredTexts, const std::vector<std::size_t>& loweredStart) {
    const std::size_t texts = loweredStart.empty() ? 0 : loweredStart.size() - 1;
    buildFrom<AsStanding>(loweredTexts, texts,
                          [&](std::size_t i) { return std::pair{loweredStart[i], loweredStart[i + 1]}; }, NoMarks{}, 1);
}

void WordIndex::build(std::string_view loweredTexts, const std::vector<std::size_t>& start,
                      const std::vector<std::size_t>& length, std::size_t extra) {
    buildFrom<AsStanding>(loweredTexts, start.size(),
                          [&](std::size_t i) { return std::pair{start[i], start[i] + length[i] + extra}; }, NoMarks{},
                          1);
}

void WordIndex::buildForStatements(std::string_view written, const std::vector<std::size_t>& start,
                                   const std::vector<std::size_t>& length, std::size_t threads) {
    auto place = [written](std::size_t begin, std::size_t end, std::size_t rangeBegin, std::size_t rangeEnd) {
        const bool atStart = begin == rangeBegin;
        const bool atEnd = end == rangeEnd;
        const auto [firstCapital, otherCapital] = capitalsOf(written, begin, end);
        if (otherCapital || (firstCapital && !atStart)) return kCapital;
        if (atStart) {
            if (firstCapital) return atEnd ? kAloneCapitalised : kAtStartCapitalised;
            return atEnd ? kAlone : kAtStart;
        }
        return atEnd ? kAtEnd : kInside;
    };
    buildFrom<LoweringAsRead>(written, start.size(), [&](std::size_t i) { return std::pair{start[i], start[i] + length[i]}; },
                              place, threads);
}

namespace {

// Distinct words interned through an open-addressing table. A word of up to eight characters is its
// own key, so most look-ups never touch the text. Words are numbered in the order they are first
// interned and named by where that first one stands in the text.
template <typename Reading>
class WordTable {
public:
    explicit WordTable(std::string_view text) : text_(text), slots_(1u << 12) {}

    static uint64_t keyOf(const char* text, std::size_t textSize, std::size_t begin, uint32_t length) {
        uint64_t key = 0;
        if (length > 8) {
            key = hashBytes<Reading>(std::string_view(text + begin, length));
        } else if (begin + 8 <= textSize) {
            std::memcpy(&key, text + begin, 8);
            if (length < 8) key &= (uint64_t{1} << (8 * length)) - 1;
        } else {
            std::memcpy(&key, text + begin, length);
        }
        return Reading::lower8(key);
    }

    // The word's number, and whether it is new.
    std::pair<uint32_t, bool> intern(std::size_t begin, uint32_t length, uint64_t key) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = slotOf(key, length, mask);
        while (slots_[at].word != 0) {
            const Slot& slot = slots_[at];
            if (slot.key == key && slot.length == length &&
                (length <= 8 || sameBytes<Reading>(word(slot.word - 1), std::string_view(text_.data() + begin, length)))) {
                return {slot.word - 1, false};
            }
            at = (at + 1) & mask;
        }
        const auto id = static_cast<uint32_t>(start.size());
        start.push_back(static_cast<uint32_t>(begin));
        length_.push_back(length);
        key_.push_back(key);
        slots_[at] = Slot{key, length, id + 1};
        if (start.size() * 2 > slots_.size()) grow();
        return {id, true};
    }

    uint32_t size() const { return static_cast<uint32_t>(start.size()); }
    uint32_t length(uint32_t id) const { return length_[id]; }
    uint64_t key(uint32_t id) const { return key_[id]; }
    // As it stands in the text, not yet read as the index keeps it.
    std::string_view word(uint32_t id) const { return std::string_view(text_).substr(start[id], length_[id]); }

    std::vector<uint32_t> start;  // where each word first stands in the text

private:
    struct Slot {
        uint64_t key = 0;
        uint32_t length = 0;
        uint32_t word = 0;  // word number + 1; 0 is free
    };
    static std::size_t slotOf(uint64_t key, uint32_t length, std::size_t mask) {
        uint64_t h = key ^ (static_cast<uint64_t>(length) << 59);
        h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
        h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ull;
        return static_cast<std::size_t>(h ^ (h >> 33)) & mask;
    }
    void grow() {
        std::vector<Slot> bigger(slots_.size() * 2);
        const std::size_t mask = bigger.size() - 1;
        for (const Slot& slot : slots_) {
            if (slot.word == 0) continue;
            std::size_t at = slotOf(slot.key, slot.length, mask);
            while (bigger[at].word != 0) at = (at + 1) & mask;
            bigger[at] = slot;
        }
        slots_.swap(bigger);
    }

    std::string_view text_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> length_;
    std::vector<uint64_t> key_;
};

// The words of one run of statements [from, to), numbered within the run in the order they first
// stand in it: each statement's distinct words (with their marks, for a marked index) and in how
// many statements of the run each word stands.
template <typename Reading>
struct RunWords {
    explicit RunWords(std::string_view text) : words(text) {}
    std::size_t from = 0;
    std::size_t to = 0;
    WordTable<Reading> words;
    std::vector<uint32_t> statementCount;       // per word of the run
    // Each statement's distinct words, in statement order. They live beside the postings while those
    // are filled, so they take two bytes each while the run has at most 65,536 words (as runs of
    // everyday text do) and four only from the first word past that on.
    std::vector<uint16_t> narrowWords;
    std::vector<uint32_t> wideWords;
    bool wide = false;
    std::vector<uint8_t> statementMarks;        // each entry's marks, shifted down; marked indexes only
    std::vector<uint32_t> statementWordsStart;  // per statement of the run, and one past the last

    std::size_t entries() const { return wide ? wideWords.size() : narrowWords.size(); }
    void addEntry(uint32_t id) {
        if (!wide && id > UINT16_MAX) widen();
        if (wide) {
            wideWords.push_back(id);
        } else {
            narrowWords.push_back(static_cast<uint16_t>(id));
        }
    }
    void widen() {
        reserveLarge(wideWords, narrowWords.capacity());
        wideWords.assign(narrowWords.begin(), narrowWords.end());
        std::vector<uint16_t>().swap(narrowWords);
        wide = true;
    }
    std::vector<uint32_t> indexWord;            // per word of the run: its number in the index
};

// Runs of statements, one per thread, with as many text bytes in each as may be.
template <typename Range>
std::vector<std::pair<std::size_t, std::size_t>> statementRuns(std::size_t statements, std::size_t threads, Range range) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    if (statements == 0) return runs;
    const std::size_t first = range(0).first;
    const std::size_t bytes = range(statements - 1).second - first;
    std::size_t from = 0;
    for (std::size_t t = 1; t <= threads && from < statements; ++t) {
        std::size_t to = statements;
        if (t < threads) {
            const std::size_t endByte = first + bytes / threads * t;
            to = from + 1;
            while (to < statements && range(to).first < endByte) ++to;
        }
        runs.emplace_back(from, to);
        from = to;
    }
    return runs;
}

// Runs work(i) for i in [0, count), each but the first on a thread of its own (the first on the
// calling thread, and any whose thread cannot start), and passes on the first failure.
template <typename Work>
void runBeside(std::size_t count, Work work) {
    if (count == 0) return;
    std::vector<std::thread> threads;
    std::vector<std::exception_ptr> failures(count);
    auto guarded = [&](std::size_t i) {
        try {
            work(i);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    std::vector<std::size_t> here{0};
    for (std::size_t i = 1; i < count; ++i) {
        try {
            threads.emplace_back(guarded, i);
        } catch (...) {
            here.push_back(i);
        }
    }
    for (const std::size_t i : here) guarded(i);
    for (std::thread& t : threads) t.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

}  // namespace

template <typename Reading, typename Range, typename Place>
void WordIndex::buildFrom(std::string_view texts, std::size_t statements, Range range, Place place,
                          std::size_t threads) {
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
    const char* text = texts.data();
    const std::size_t textSize = texts.size();

    // Each run of statements is read on a thread of its own, its words numbered within the run.
    auto readRun = [&](RunWords<Reading>& run) {
        std::vector<uint32_t> lastStatement;  // per word: the last statement it was counted for
        std::vector<uint32_t> lastEntry;      // and where among the entries
        // A word and the byte that parts it from the next take two bytes at least, so this is room
        // for every entry: the tables never move while they are filled (which would hold both the
        // old and the new room at once), and the room no entry uses is never touched.
        const std::size_t mostEntries = (range(run.to - 1).second - range(run.from).first + (run.to - run.from)) / 2 + 1;
        reserveLarge(run.narrowWords, mostEntries);
        if (marked) reserveLarge(run.statementMarks, mostEntries);
        run.statementWordsStart.assign(run.to - run.from + 1, 0);
        for (std::size_t s = run.from; s < run.to; ++s) {
            run.statementWordsStart[s - run.from] = static_cast<uint32_t>(run.entries());
            const auto [rangeBegin, end] = range(s);
            std::size_t i = rangeBegin;
            while (i < end) {
                if (Reading::parts(text[i])) {
                    ++i;
                    continue;
                }
                const std::size_t begin = i;
                i = wordEnd<Reading>(text, textSize, i, end);
                const auto length = static_cast<uint32_t>(i - begin);
                const auto [id, isNew] =
                    run.words.intern(begin, length, WordTable<Reading>::keyOf(text, textSize, begin, length));
                if (isNew) {
                    lastStatement.push_back(UINT32_MAX);
                    lastEntry.push_back(0);
                    run.statementCount.push_back(0);
                }
                const auto mark = static_cast<uint8_t>(place(begin, i, rangeBegin, end) >> kMarkShift);
                if (lastStatement[id] == s) {
                    if (marked) run.statementMarks[lastEntry[id]] |= mark;
                    continue;
                }
                lastStatement[id] = static_cast<uint32_t>(s);
                lastEntry[id] = static_cast<uint32_t>(run.entries());
                ++run.statementCount[id];
                run.addEntry(id);
                if (marked) run.statementMarks.push_back(mark);
            }
        }
        run.statementWordsStart.back() = static_cast<uint32_t>(run.entries());
    };
    std::vector<RunWords<Reading>> runs;
    for (const auto& [from, to] : statementRuns(statements, std::max<std::size_t>(1, threads), range)) {
        runs.emplace_back(texts);
        runs.back().from = from;
        runs.back().to = to;
    }
    runBeside(runs.size(), [&](std::size_t r) { readRun(runs[r]); });

    // The index numbers its words in the order they first stand in the texts: the runs' words, run
    // after run, each run's in its own order.
    WordTable<Reading> indexWords(texts);
    std::vector<uint32_t> statementCount;
    for (RunWords<Reading>& run : runs) {
        run.indexWord.resize(run.words.size());
        for (uint32_t id = 0; id < run.words.size(); ++id) {
            const auto [word, isNew] = indexWords.intern(run.words.start[id], run.words.length(id), run.words.key(id));
            if (isNew) {
                wordLength_.push_back(run.words.length(id));
                statementCount.push_back(0);
            }
            run.indexWord[id] = word;
            statementCount[word] += run.statementCount[id];
        }
    }
    const auto words = indexWords.size();

    // The words' own copies, so that the texts may go.
    std::size_t wordBytes = 0;
    for (uint32_t id = 0; id < words; ++id) wordBytes += wordLength_[id];
    words_.reserve(wordBytes);
    wordStart_.resize(words);
    for (uint32_t id = 0; id < words; ++id) {
        wordStart_[id] = static_cast<uint32_t>(words_.size());
        for (const char c : indexWords.word(id)) words_ += Reading::lower(c);
    }

    // Statements per word, ascending: each run fills its own stretch of each word's postings.
    postingStart_.assign(words + 1, 0);
    for (uint32_t id = 0; id < words; ++id) postingStart_[id + 1] = postingStart_[id] + statementCount[id];
    postings_.clear();
    reserveLarge(postings_, postingStart_[words]);
    postings_.resize(postingStart_[words]);
    std::vector<std::vector<uint32_t>> runFill(runs.size());
    std::vector<uint32_t> next(postingStart_.begin(), postingStart_.end() - 1);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        runFill[r].resize(runs[r].words.size());
        for (uint32_t id = 0; id < runs[r].words.size(); ++id) {
            uint32_t& at = next[runs[r].indexWord[id]];
            runFill[r][id] = at;
            at += runs[r].statementCount[id];
        }
    }
    runBeside(runs.size(), [&](std::size_t r) {
        RunWords<Reading>& run = runs[r];
        std::vector<uint32_t>& fill = runFill[r];
        auto fillFrom = [&](const auto& entries) {
            for (std::size_t s = run.from; s < run.to; ++s) {
                const std::size_t local = s - run.from;
                for (uint32_t o = run.statementWordsStart[local]; o < run.statementWordsStart[local + 1]; ++o) {
                    const uint32_t mark = marked ? static_cast<uint32_t>(run.statementMarks[o]) << kMarkShift : 0;
                    postings_[fill[entries[o]]++] = static_cast<uint32_t>(s) | mark;
                }
            }
        };
        if (run.wide) {
            fillFrom(run.wideWords);
        } else {
            fillFrom(run.narrowWords);
        }
        // Each run's entries go as soon as its postings are written, not when the slowest run's are.
        run = RunWords<Reading>(texts);
    });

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
