#include "statement_scan.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

#include "core.h"
#include "engine_values.h"
#include "keyword_table.h"
#include "large_buffers.h"
#include "memory.h"
#include "personality_files.h"
#include "reply_history.h"
#include "reply_turn.h"
#include "reply_selection.h"
#include "statement_search.h"
#include "subject.h"
#include "substring_set.h"
#include "weighted_words.h"
#include "word_class.h"
#include "word_edges.h"
#include "word_index.h"
#include "word_split.h"
#include "zv/text.h"

namespace zv {
namespace {

constexpr std::size_t kSearchWordSlots = 41;
// A score above this ends the scan at once with that statement on top.
constexpr double kDecisiveScore = 99999;
// A memory of more than this many characters gets a relaxed second walk before the stand-ins.
constexpr double kRelaxedWalkMemory = 500;
constexpr double kFirstStandInScore = 100.0;
constexpr double kSecondStandInScore = 99.0;
// How many statements that share no word with the line a walk under a minimum keeps in its stead:
// far more than the recent-reply rings can pass over.
constexpr int32_t kPlainCandidates = 1000;
constexpr std::size_t kPumpEvery = 32;

// 1-based position of the first occurrence, 0 when none.
std::size_t positionOf(std::string_view text, std::string_view part) {
    const std::size_t at = text.find(part);
    return at == std::string_view::npos ? 0 : at + 1;
}

// The position of the first occurrence of the last me-word found, testing in this order.
std::size_t meWordPosition(std::string_view text) {
    std::size_t position = 0;
    for (std::string_view word : {"I", " me ", " me.", " me?", "my", "My"}) {
        if (const std::size_t at = positionOf(text, word)) position = at;
    }
    return position;
}

std::string lowered(std::string_view statement) {
    std::string padded;
    padded.reserve(statement.size() + 2);
    padded += ' ';
    padded += statement;
    padded += ' ';
    return lowerCase(padded);
}

// Works out a statement's form and word classes in one pass over it: the naughty and romantic
// words, the you- and me-words, "?", "=" and "Do I" are all looked for at once.
class StatementClassifier {
public:
    StatementClassifier() {
        std::vector<std::string> members;
        for (std::string_view w : naughtyWords()) add(members, w, Kind::Naughty);
        for (std::string_view w : romanticWords()) add(members, w, Kind::Romantic);
        for (std::string_view w : {"you", "You"}) add(members, w, Kind::You);
        for (std::string_view w : {"I", " me ", " me.", " me?", "my", "My"}) add(members, w, Kind::Me);
        add(members, "?", Kind::Question);
        add(members, "=", Kind::Teaching);
        add(members, "Do I", Kind::DoI);
        finder_ = SubstringSet(members);
    }

    // Everything but the subject, which costs more and is worked out only where a score needs it.
    StatementFacts classify(std::string_view statement) {
        found_.clear();
        finder_.findAll(statement, found_);
        StatementFacts f;
        for (std::size_t member : found_) {
            switch (kinds_[member]) {
                case Kind::Naughty: f.naughty = true; break;
                case Kind::Romantic: f.romantic = true; break;
                case Kind::You: f.you = true; break;
                case Kind::Me: f.me = true; break;
                case Kind::Question: f.question = true; break;
                case Kind::Teaching: f.teaching = true; break;
                case Kind::DoI: f.doI = true; break;
            }
        }
        if (f.me && f.you) {
            f.youFirst = youBeforeMe(statement);
            f.meFirst = meBeforeYou(statement);
        }
        return f;
    }

private:
    enum class Kind : uint8_t { Naughty, Romantic, You, Me, Question, Teaching, DoI };
    void add(std::vector<std::string>& members, std::string_view word, Kind kind) {
        members.emplace_back(word);
        kinds_.push_back(kind);
    }
    std::vector<Kind> kinds_;
    SubstringSet finder_;
    SubstringSet::Matches found_;
};

// A statement's facts but the subject in nine bits: two bytes a statement instead of ten, and the
// index of the walk's table of filters.
constexpr std::size_t kFactCombinations = 1u << 9;
uint16_t packFacts(const StatementFacts& f) {
    return static_cast<uint16_t>(f.teaching | f.doI << 1 | f.me << 2 | f.you << 3 | f.youFirst << 4 | f.meFirst << 5 |
                                 f.question << 6 | f.naughty << 7 | f.romantic << 8);
}
StatementFacts unpackFacts(uint16_t bits) {
    StatementFacts f;
    f.teaching = bits & 1;
    f.doI = bits >> 1 & 1;
    f.me = bits >> 2 & 1;
    f.you = bits >> 3 & 1;
    f.youFirst = bits >> 4 & 1;
    f.meFirst = bits >> 5 & 1;
    f.question = bits >> 6 & 1;
    f.naughty = bits >> 7 & 1;
    f.romantic = bits >> 8 & 1;
    return f;
}

// Whether a statement has a subject: unknown until a score first needs it.
enum class SubjectState : int8_t { Unknown, Yes, No };

// The statement list as the scan last prepared it. The list changes only when memory is loaded,
// and every load prepares it again; a list replaced some other way is another list.
struct PreparedStatements final : CandidateSource {
    // The statements themselves, shared with the memory's list.
    std::shared_ptr<const StatementTexts> statements;
    std::vector<uint16_t> facts;  // all but the subject, packed (packFacts)
    std::vector<SubjectState> subject;
    WordIndex words;
    // The first statement that is empty, where every walk ends; size() when none is.
    std::size_t firstEmpty = 0;
    // Facts and word index are complete (a preparation that failed leaves this false).
    bool complete = false;

    std::size_t size() const { return statements ? statements->start.size() : 0; }
    std::size_t length(std::size_t i) const { return statements->length[i]; }
    std::string_view statement(uint32_t number) const override { return text(number); }
    void prefetchPlace(uint32_t number) const override {
        if (number >= size()) return;
        __builtin_prefetch(&statements->start[number]);
        __builtin_prefetch(&statements->length[number]);
    }
    void prefetchText(uint32_t number) const override {
        if (number >= size() || statements->length[number] == 0) return;
        const char* at = statements->text.data() + statements->start[number];
        __builtin_prefetch(at);
        __builtin_prefetch(at + statements->length[number] - 1);
    }
    std::string_view text(std::size_t i) const {
        return std::string_view(statements->text).substr(statements->start[i], statements->length[i]);
    }
    bool hasSubjectAt(std::size_t i, std::string_view statement) {
        if (subject[i] == SubjectState::Unknown) subject[i] = hasSubject(statement) ? SubjectState::Yes : SubjectState::No;
        return subject[i] == SubjectState::Yes;
    }
    bool describes(const StatementList& entries) const { return entries.texts() == statements; }
};

void classifyRange(PreparedStatements& p, std::size_t from, std::size_t to) {
    StatementClassifier classifier;
    for (std::size_t i = from; i < to; ++i) p.facts[i] = packFacts(classifier.classify(p.text(i)));
}

// Threads that classify beside the one that lowers the text and builds the word index.
std::size_t classifyingThreads(std::size_t statements, bool beside) {
    if (!beside) return 0;
    const std::size_t cores = std::max<std::size_t>(2, std::thread::hardware_concurrency());
    return std::min<std::size_t>({cores - 1, 3, std::max<std::size_t>(1, statements / 10000)});
}

// Threads that build the word index, the preparing thread among them: the cores the classifying
// threads leave, so that both finish at about the same time.
std::size_t indexThreads(std::size_t statements, std::size_t classifying) {
    if (classifying == 0) return 1;
    const std::size_t cores = std::max<std::size_t>(2, std::thread::hardware_concurrency());
    const std::size_t free = cores > classifying ? cores - classifying : 1;
    return std::min<std::size_t>({free, 4, std::max<std::size_t>(1, statements / 20000)});
}

// The part of a preparation that reads only the statements: the word classes of each statement
// and the word index. A large memory classifies on threads of their own, each
// over a run of statements, beside the word index.
void completePreparation(PreparedStatements& p, bool beside) {
    const std::size_t count = p.size();
    p.facts.resize(count);
    p.subject.assign(count, SubjectState::Unknown);
    const std::size_t threads = classifyingThreads(count, beside);
    std::vector<std::thread> classifying;
    std::vector<std::exception_ptr> failures(threads);
    struct Join {
        std::vector<std::thread>& threads;
        ~Join() {
            for (std::thread& t : threads) {
                if (t.joinable()) t.join();
            }
        }
    } join{classifying};
    std::size_t classified = 0;  // statements before this are being classified by a thread
    for (std::size_t t = 0; t < threads; ++t) {
        const std::size_t from = count * t / threads;
        const std::size_t to = count * (t + 1) / threads;
        try {
            classifying.emplace_back([&p, &failures, t, from, to] {
                try {
                    classifyRange(p, from, to);
                } catch (...) {
                    failures[t] = std::current_exception();
                }
            });
            classified = to;
        } catch (...) {
            break;
        }
    }
    if (p.statements) {
        p.words.buildForStatements(p.statements->text, p.statements->start, p.statements->length,
                                   indexThreads(count, threads));
    }
    classifyRange(p, classified, count);
    p.firstEmpty = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (p.length(i) == 0) {
            p.firstEmpty = i;
            break;
        }
    }
    for (std::thread& t : classifying) t.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
    p.complete = true;
}

// Memories this large are prepared on a thread of their own, so a load returns as soon as the
// statements are copied; the next scan waits for the preparation if it is not done yet.
constexpr std::size_t kPrepareBesideFrom = 20000;

// Set by the preparing thread as its last step, so that a turn can wait for it while it runs the
// host's pump.
struct PreparationEnd {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
};

// Tests hold a large memory's preparation until they let it go.
std::function<void()>& preparationHoldForTests() {
    static std::function<void()>& hold = lasting<std::function<void()>>();
    return hold;
}

struct ScanModule {
    // Behind a pointer, shared with the candidate slots that name its statements.
    std::shared_ptr<PreparedStatements> prepared = std::make_shared<PreparedStatements>();
    std::thread preparing;
    std::shared_ptr<PreparationEnd> preparingEnd;
    // Counts preparations, so that a walk notices any load made while it ran (a new preparation
    // may well sit where the old one was).
    uint64_t generation = 0;
    bool usePrepared = true;
    // What the running scan's search words add to the statements that hold one, summed from the
    // word index's postings a block of statements at a time, as the walk reaches the block. Only
    // the postings are read, the block's sums stay in the cache, and a walk that ends early (at
    // the candidate limit) never reads the postings of the statements after it.
    static constexpr uint32_t kNoCheck = UINT32_MAX;
    static constexpr uint32_t kBlock = 4096;
    struct TermSums {
        double keywords = 0;           // the keyword words' related-word values and patterns
        uint32_t firstCheck = kNoCheck;  // the keyword words whose patterns the statement's text decides
        double sameWords = 0;
        int64_t inMessageWeights = 0;  // before the multiplier in force
        int64_t pairWeights = 0;
    };
    // A keyword word to test against a statement's own text, linked per statement. The tests wait
    // for the walk, so statements that the filters drop never pay for them.
    struct KeywordCheck {
        uint32_t word;
        uint32_t next;
    };
    enum class Term : uint8_t { Keyword, InMessageWeight, PairWeight, SameWhole, SameStart };
    // One word of a term, with the index words that hold it (cursors[firstCursor, endCursor)).
    struct Needle {
        Term term;
        uint32_t keyword = 0;      // the keyword word whose patterns are tested
        double value = 0;          // a keyword's related-word value, or a same word's value
        double wholeWordValue = 0;  // what a keyword's two patterns add
        double afterValue = 0;
        int64_t weight = 0;
        uint32_t firstCursor = 0;
        uint32_t endCursor = 0;
    };
    // What a keyword's patterns find in a statement: kWhole and kAfter, or kText where the
    // statement's own text must decide.
    static constexpr uint8_t kWhole = 1, kAfter = 2, kText = 4;
    // Where a word stands, as the postings mark it: inside a statement, at its start, at its end,
    // alone, at the start written with a capital, alone written with a capital.
    static constexpr std::size_t kPlaces = 6;
    // An index word's postings, read as far as the blocks summed so far, and what the keyword's
    // patterns find at each place.
    struct Cursor {
        const uint32_t* start;
        const uint32_t* at;
        const uint32_t* end;
        // The statement at `at`, kept here so that a block the word does not reach costs no read
        // of its postings; UINT32_MAX when they are all read.
        uint32_t next;
        std::array<uint8_t, kPlaces> patterns;
        void rewind() {
            at = start;
            next = at != end ? (*at & WordIndex::kStatementBits) : UINT32_MAX;
        }
        // The patterns where a posting's word stands, from its place marks.
        uint8_t found(uint32_t posting) const {
            if (posting & WordIndex::kCapital) return kText;
            uint8_t held = 0;
            if (posting & WordIndex::kInside) held |= patterns[0];
            if (posting & WordIndex::kAtStart) held |= patterns[1];
            if (posting & WordIndex::kAtEnd) held |= patterns[2];
            if (posting & WordIndex::kAlone) held |= patterns[3];
            if (posting & WordIndex::kAtStartCapitalised) held |= patterns[4];
            if (posting & WordIndex::kAloneCapitalised) held |= patterns[5];
            return held;
        }
    };
    // The sums of one block of statements, [begin, end). A block summed ahead of the walk on another
    // thread has its own, so this holds everything summing a block writes.
    struct BlockSums {
        uint32_t begin = 0;
        uint32_t end = 0;
        std::vector<TermSums> sums = std::vector<TermSums>(kBlock);
        std::vector<uint32_t> stamps = std::vector<uint32_t>(kBlock, 0);  // the needle that reached it last
        std::vector<uint8_t> patterns = std::vector<uint8_t>(kBlock, 0);  // of that needle, when a keyword
        std::array<uint64_t, kBlock / 64> touched{};  // the statements of the block with sums
        uint32_t stamp = 0;
        std::vector<KeywordCheck> checks;
        // When the block was summed ahead: the statements the walk visits (keepReachable), and
        // their sums in that order, so that the walk reads them straight through (another core
        // wrote them).
        std::array<uint64_t, kBlock / 64> reachable{};
        std::vector<TermSums> reachableSums;

        void clear() {
            for (std::size_t word = 0; word < touched.size(); ++word) {
                for (uint64_t bits = touched[word]; bits != 0; bits &= bits - 1) {
                    sums[word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits))] = TermSums{};
                }
                touched[word] = 0;
            }
            checks.clear();
        }
        // Stamps for the needles of one block, all above those of the blocks before (so a word's
        // start may look at the stamp of the whole word just before it).
        void reserveStamps(std::size_t count) {
            if (stamp > UINT32_MAX - count - 1) {
                std::fill(stamps.begin(), stamps.end(), 0);
                stamp = 0;
            }
        }
        void addKeyword(const Needle& n, TermSums& t, uint32_t slot, uint8_t found, bool first) {
            if (first) {
                t.keywords += n.value;
            } else {
                // Reached again through another index word: the patterns hold where either occurrence
                // makes them hold.
                const uint8_t before = patterns[slot];
                if (before & kText) return;
                if (!(found & kText)) {
                    const auto both = static_cast<uint8_t>(before | found);
                    t.keywords += patternValue(n, both) - patternValue(n, before);
                    patterns[slot] = both;
                    return;
                }
                t.keywords -= patternValue(n, before);
            }
            patterns[slot] = found;
            if (found & kText) {
                checks.push_back({n.keyword, t.firstCheck});
                t.firstCheck = static_cast<uint32_t>(checks.size() - 1);
            } else {
                t.keywords += patternValue(n, found);
            }
        }
        const TermSums* find(std::size_t statement) const {
            if (statement < begin || statement >= end) return nullptr;
            const std::size_t slot = statement - begin;
            if (!(touched[slot / 64] & (uint64_t{1} << (slot % 64)))) return nullptr;
            return &sums[slot];
        }
    };
    // The needles' cursors of one summing thread, and where they have read to.
    struct PostingCursors {
        std::vector<Cursor> list;
        uint32_t readTo = 0;
    };
    // What summing a block reads besides the postings: while set, the walk's table of facts
    // filters (a bit per combination of facts, set where they drop the statement) and the
    // statements' facts, and the postings of statements the table drops are passed over.
    struct Drops {
        const uint64_t* table = nullptr;
        const uint16_t* facts = nullptr;
    };
    static double patternValue(const Needle& n, uint8_t found) {
        return ((found & kWhole) ? n.wholeWordValue : 0.0) + ((found & kAfter) ? n.afterValue : 0.0);
    }

    std::vector<Needle> needles;
    PostingCursors cursors;
    BlockSums block;  // the block the walk summed itself last
    Drops drops;      // the walk sets it for its own sums
    bool blockLacksDropped = false;  // `block` was summed while `drops` passed statements over

    // Fresh sums for a scan: the caller adds the needles and their cursors.
    void startSums() {
        block.clear();
        needles.clear();
        cursors.list.clear();
        cursors.readTo = 0;
        block.begin = block.end = 0;
    }
    // Sums the terms of statements [begin, end), a block at most, from the postings the cursors
    // have not passed; a block before the last one summed starts the postings again.
    static void sumBlock(const std::vector<Needle>& needles, PostingCursors& cursors, const Drops& drops,
                         BlockSums& out, uint32_t begin, uint32_t end) {
        out.clear();
        if (begin < cursors.readTo) {
            for (Cursor& c : cursors.list) c.rewind();
        }
        cursors.readTo = end;
        out.begin = begin;
        out.end = end;
        out.reserveStamps(needles.size());
        for (const Needle& n : needles) {
            const uint32_t mine = ++out.stamp;
            switch (n.term) {
                case Term::Keyword: sumNeedle<Term::Keyword>(n, cursors, drops, out, mine); break;
                case Term::InMessageWeight: sumNeedle<Term::InMessageWeight>(n, cursors, drops, out, mine); break;
                case Term::PairWeight: sumNeedle<Term::PairWeight>(n, cursors, drops, out, mine); break;
                case Term::SameWhole: sumNeedle<Term::SameWhole>(n, cursors, drops, out, mine); break;
                case Term::SameStart: sumNeedle<Term::SameStart>(n, cursors, drops, out, mine); break;
            }
        }
    }
    void sumBlock(uint32_t begin, uint32_t end) {
        sumBlock(needles, cursors, drops, block, begin, end);
        blockLacksDropped = drops.table != nullptr;
    }
    // The first posting at or after statement `begin`: a block ahead of the one read last may lie
    // far on, so the steps double before a binary search.
    static const uint32_t* seek(const uint32_t* p, const uint32_t* end, uint32_t begin) {
        auto before = [begin](uint32_t posting) { return (posting & WordIndex::kStatementBits) < begin; };
        std::size_t step = 1;
        const uint32_t* low = p;
        while (static_cast<std::size_t>(end - low) > step && before(low[step])) {
            low += step;
            step *= 2;
        }
        const uint32_t* high = static_cast<std::size_t>(end - low) > step ? low + step : end;
        return std::partition_point(low, high, before);
    }
    // One needle's postings in the block, each statement once (a keyword's patterns from all).
    template <Term kTerm>
    static void sumNeedle(const Needle& n, PostingCursors& cursors, const Drops& drops, BlockSums& out,
                          uint32_t mine) {
        // A word's start counts only where the whole word, the needle before, did not.
        const uint32_t alsoTaken = kTerm == Term::SameStart ? mine - 1 : mine;
        const uint32_t begin = out.begin;
        const uint32_t end = out.end;
        for (uint32_t ci = n.firstCursor; ci < n.endCursor; ++ci) {
            Cursor& c = cursors.list[ci];
            if (c.next >= end) continue;
            const uint32_t* p = c.next < begin ? seek(c.at, c.end, begin) : c.at;
            for (; p != c.end; ++p) {
                const uint32_t statement = *p & WordIndex::kStatementBits;
                if (statement >= end) break;
                const uint32_t slot = statement - begin;
                if (drops.table && (drops.table[drops.facts[statement] / 64] >> (drops.facts[statement] % 64) & 1)) {
                    continue;
                }
                const bool first = out.stamps[slot] != mine;
                if constexpr (kTerm != Term::Keyword) {
                    if (!first || out.stamps[slot] == alsoTaken) continue;
                }
                out.stamps[slot] = mine;
                out.touched[slot / 64] |= uint64_t{1} << (slot % 64);
                TermSums& t = out.sums[slot];
                if constexpr (kTerm == Term::Keyword) {
                    out.addKeyword(n, t, slot, c.found(*p), first);
                } else if constexpr (kTerm == Term::InMessageWeight) {
                    t.inMessageWeights += n.weight;
                } else if constexpr (kTerm == Term::PairWeight) {
                    t.pairWeights += n.weight;
                } else {
                    t.sameWords += n.value;
                }
            }
            c.at = p;
            c.next = p != c.end ? (*p & WordIndex::kStatementBits) : UINT32_MAX;
        }
    }
    // The block holding the statement summed, unless it is.
    void sumBlockOf(std::size_t statement, std::size_t statements) {
        // A block a walk summed without the statements its filters drop does not serve a walk
        // that reads those statements (the relaxed walk, or one after the minimum failed).
        if (statement >= block.begin && statement < block.end && !blockLacksDropped) return;
        const auto begin = static_cast<uint32_t>(statement - statement % kBlock);
        sumBlock(begin, static_cast<uint32_t>(std::min<std::size_t>(statements, begin + kBlock)));
    }
    const TermSums* findSums(std::size_t statement) const { return block.find(statement); }

    void waitForPreparation() {
        if (preparing.joinable()) preparing.join();
    }
    // The first turn after a large load waits here on the host's thread: the host's windows stay
    // alive meanwhile. A callback worker never runs the pump.
    void waitForPreparationRunningThePump() {
        if (!preparing.joinable()) return;
        if (!onReplyWorkerThread() && preparingEnd) {
            const std::shared_ptr<PreparationEnd> end = preparingEnd;
            for (;;) {
                {
                    std::unique_lock lock(end->mutex);
                    if (end->ended.wait_for(lock, std::chrono::milliseconds(5), [&] { return end->done; })) break;
                }
                pumpMessages();
                // ShutdownEngine from the pump has waited for it already.
                if (!preparing.joinable()) return;
            }
        }
        waitForPreparation();
    }
    ScanModule() = default;
    ScanModule(ScanModule&&) = default;
    ScanModule& operator=(ScanModule&& other) {
        waitForPreparation();
        prepared = std::move(other.prepared);
        preparing = std::move(other.preparing);
        preparingEnd = std::move(other.preparingEnd);
        ++generation;  // a reset, too, leaves nothing a running walk prepared
        usePrepared = other.usePrepared;
        needles = std::move(other.needles);
        cursors = std::move(other.cursors);
        block = std::move(other.block);
        drops = Drops{};
        return *this;
    }
    ~ScanModule() { waitForPreparation(); }
};

// What tells, in one pass over a block's sums, the statements whose score can reach the minimum.
struct ReachBound {
    int32_t minimumScore = 0;
    // The word-weight term's factors in force: at most one is not 0.
    int64_t inMessageFactor = 0;
    int64_t pairFactor = 0;
    const double* checkBound = nullptr;  // per keyword word: the most its two patterns add
};

// The word-weight term with the given factors, from the raw sums of the in-message's partners and
// of the pair rows' partners.
double weightTermFrom(int64_t inMessageFactor, int64_t pairFactor, int64_t inMessageSum, int64_t pairSum) {
    // Most statements hold no partner: every factor gives nothing then.
    if (inMessageSum == 0 && pairSum == 0) return 0;
    return static_cast<double>(inMessageFactor != 0 ? inMessageFactor * inMessageSum : pairFactor * pairSum);
}

// The word-weight term's factors as the engine's values stand now, for a search with or without
// in-message rows and pair rows: at most one is not 0.
struct WeightFactors {
    int64_t inMessage = 0;
    int64_t pair = 0;
};
WeightFactors weightFactorsInForce(bool inMessageRows, bool pairRows) {
    const EngineValues& v = engineValues();
    WeightFactors factors;
    if (v.fractalRelType == 0) {
        if (inMessageRows && v.wordWeightsOn && !dataTexts().wordWeights.empty()) factors.inMessage = v.ww3MultiplierB;
    } else if (v.fractalRelType == 1 && pairRows) {
        factors.pair = wordPairFactor(v.ww3Multiplier, memory().text.size());
    }
    return factors;
}

// Whether the score stays under the minimum whatever the statement's text holds: every pattern test
// still to make counted as holding, the other terms only where they add. Such a statement can be
// passed over before its filters and its text are read. (Every value is a whole or half number, so
// the sums are exact; the margin only guards against a setting that is not.)
bool cannotReachMinimum(const ScanModule::TermSums& sums, const std::vector<ScanModule::KeywordCheck>& checks,
                        const ReachBound& bound) {
    double most = sums.keywords;
    for (uint32_t c = sums.firstCheck; c != ScanModule::kNoCheck; c = checks[c].next) {
        most += bound.checkBound[checks[c].word];
    }
    const double weights = weightTermFrom(bound.inMessageFactor, bound.pairFactor, sums.inMessageWeights, sums.pairWeights);
    // Whether the statement has a subject is not known yet: take whichever answer scores more.
    most = std::max(statementScore(most, sums.sameWords, weights, [] { return false; }),
                    statementScore(most, sums.sameWords, weights, [] { return true; }));
    constexpr double kMargin = 1e-6;
    return most <= kDecisiveScore && most + kMargin < bound.minimumScore;
}

using BlockBits = std::array<uint64_t, ScanModule::kBlock / 64>;

// The statements of the summed block from `from` on that the walk must visit: those holding a
// search word (and kept by the facts filters the sums read), before `end`, whose sums can reach
// the minimum.
void keepReachable(const ScanModule::BlockSums& block, const ReachBound& bound, std::size_t from, std::size_t end,
                   BlockBits& holding) {
    for (std::size_t word = 0; word < holding.size(); ++word) {
        uint64_t kept = 0;
        for (uint64_t bits = block.touched[word]; bits != 0; bits &= bits - 1) {
            const std::size_t slot = word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
            const std::size_t statement = block.begin + slot;
            if (statement < from || statement >= end || cannotReachMinimum(block.sums[slot], block.checks, bound)) continue;
            kept |= uint64_t{1} << (slot % 64);
        }
        holding[word] = kept;
    }
}

// Block sums kept between walks, so that summing ahead touches no fresh memory each turn. Only the
// walking thread (which holds the engine lock) takes and gives them.
std::vector<std::unique_ptr<ScanModule::BlockSums>>& spareBlockSums() {
    using Spares = std::vector<std::unique_ptr<ScanModule::BlockSums>>;
    static Spares& spare = lasting<Spares>();
    return spare;
}

class SumsAhead;

// Threads that sum blocks ahead of the walks: started by the first walk that wants them and kept
// for the next ones, since starting threads at every walk costs a turn more than waking them.
// endScanHelpers (the engine's shutdown) and the library's unload end and join them; a later walk
// starts them again.
class SumHelpers {
public:
    SumHelpers() = default;
    SumHelpers(const SumHelpers&) = delete;
    SumHelpers& operator=(const SumHelpers&) = delete;
    ~SumHelpers() { end(); }

    // Hands the walk's blocks to the helpers, starting threads until there are `count`.
    void offer(SumsAhead& job, std::size_t count) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            try {
                while (threads_.size() < count) threads_.emplace_back([this] { run(); });
            } catch (...) {
                // Fewer helpers only leave the walk more blocks to sum itself.
            }
            job_ = &job;
            ++jobNumber_;
        }
        wake_.notify_all();
    }
    // No helper joins the walk's blocks after this.
    void withdraw(const SumsAhead& job) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (job_ == &job) job_ = nullptr;
    }
    // Asks the helpers to leave the walk they help (after the block each sums) and joins them.
    void end();
    bool ending() const { return ending_.load(); }

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::thread> threads_;
    SumsAhead* job_ = nullptr;  // the walk to help, under the mutex
    uint64_t jobNumber_ = 0;
    std::atomic<bool> ending_{false};
};

// The helpers as long as the library is loaded; a walk holds them too, so that a walk still running
// while the library goes (a reply worker at exit) keeps what it reads.
std::shared_ptr<SumHelpers>& sumHelpers() {
    struct Holder {
        std::shared_ptr<SumHelpers> helpers = std::make_shared<SumHelpers>();
        ~Holder() { helpers->end(); }
    };
    static Holder& holder = lasting<Holder>();
    return holder.helpers;
}

// Blocks summed ahead of the walk by the helpers. A block's sums and the pass over them read only
// the postings, the statements' facts and the settings the walk took (at its start, or at the pump
// that last changed them), so they need not wait for the walk. Helpers claim blocks in order and
// fill a ring of slots, at most a ring ahead of the walk; the walk takes the blocks in order and
// sums one itself when no helper has claimed it yet. Every helper has left before this goes.
class SumsAhead {
public:
    // Everything the helpers read, owned here: the program's handlers may load a memory or reset
    // the engine inside the pump while they run.
    struct Job {
        std::shared_ptr<const PreparedStatements> prepared;
        std::vector<ScanModule::Needle> needles;
        std::vector<ScanModule::Cursor> cursors;  // rewound
        std::array<uint64_t, kFactCombinations / 64> dropTable{};
        std::vector<double> checkBound;
        ReachBound bound;
        uint32_t statements = 0;
        uint32_t walkEnd = 0;  // statements from here on are never offered
    };

    SumsAhead(Job job, uint32_t firstBlock, std::size_t helpers)
        : job_(std::move(job)),
          blocks_((job_.statements + ScanModule::kBlock - 1) / ScanModule::kBlock),
          helpers_(sumHelpers()),
          next_(firstBlock),
          walkAt_(firstBlock),
          wanted_(helpers) {
        job_.bound.checkBound = job_.checkBound.data();
        own_.list = job_.cursors;
        std::vector<std::unique_ptr<ScanModule::BlockSums>>& spare = spareBlockSums();
        for (std::unique_ptr<ScanModule::BlockSums>& slot : slots_) {
            if (spare.empty()) {
                slot = std::make_unique<ScanModule::BlockSums>();
            } else {
                slot = std::move(spare.back());
                spare.pop_back();
            }
        }
        for (std::atomic<uint32_t>& held : held_) held.store(kNone, std::memory_order_relaxed);
        helpers_->offer(*this, helpers);
    }
    SumsAhead(const SumsAhead&) = delete;
    SumsAhead& operator=(const SumsAhead&) = delete;
    ~SumsAhead() {
        cancelled_.store(true);
        helpers_->withdraw(*this);
        wakeHelpers();
        {
            std::unique_lock<std::mutex> lock(mutex_);
            left_.wait(lock, [&] { return helping_ == 0; });
        }
        for (std::unique_ptr<ScanModule::BlockSums>& slot : slots_) spareBlockSums().push_back(std::move(slot));
    }

    // The block's sums, with the statements of it the walk visits; valid until the next call.
    // Blocks are taken in order. The walk waits for a helper's block without sleeping: a block
    // takes a fraction of a millisecond, less than waking a sleeping thread may.
    const ScanModule::BlockSums& take(uint32_t block) {
        ScanModule::BlockSums& slot = *slots_[block % kSlots];
        walkAt_.store(block);
        // Waking a thread costs the waker more than a block's sums may: sleeping helpers are woken
        // only once half the ring is free.
        if (sleeping_.load() > 0 && roomForHelpers()) wakeHelpers();
        uint32_t unclaimed = block;
        if (!next_.compare_exchange_strong(unclaimed, block + 1)) {
            const std::atomic<uint32_t>& held = held_[block % kSlots];
            for (unsigned spins = 0;; ++spins) {
                const uint32_t now = held.load(std::memory_order_acquire);
                if (now == block) return slot;
                if (now == (block | kFailed)) break;  // the walk sums it itself
                // While a helper sums this block, the walk sums one further on.
                if (!sumOneAhead() && spins >= 64) std::this_thread::yield();
            }
        }
        sum(block, own_, slot);
        return slot;
    }

    // A helper thread's part: false when the walk has helpers enough.
    bool join() {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (joined_ >= wanted_) return false;
        ++joined_;
        ++helping_;
        return true;
    }
    void help() {
        ScanModule::PostingCursors cursors;
        try {
            cursors.list = job_.cursors;
        } catch (...) {
            return;
        }
        for (uint32_t block = claim(); block != kNone; block = claim()) {
            uint32_t done = block;
            try {
                sum(block, cursors, *slots_[block % kSlots]);
            } catch (...) {
                done = block | kFailed;
            }
            held_[block % kSlots].store(done, std::memory_order_release);
        }
    }
    void leave() {
        // Under the mutex: once the walk sees no helper left, this may be gone.
        const std::lock_guard<std::mutex> lock(mutex_);
        --helping_;
        left_.notify_all();
    }
    void wakeHelpers() {
        { const std::lock_guard<std::mutex> lock(mutex_); }
        room_.notify_all();
    }

private:
    static constexpr uint32_t kSlots = 8;
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr uint32_t kFailed = 1u << 31;  // with the block: a helper could not sum it

    void sum(uint32_t block, ScanModule::PostingCursors& cursors, ScanModule::BlockSums& out) const {
        const uint32_t begin = block * ScanModule::kBlock;
        const uint32_t end = std::min(job_.statements, begin + ScanModule::kBlock);
        const ScanModule::Drops drops{job_.dropTable.data(), job_.prepared->facts.data()};
        ScanModule::sumBlock(job_.needles, cursors, drops, out, begin, end);
        keepReachable(out, job_.bound, begin, job_.walkEnd, out.reachable);
        out.reachableSums.clear();
        for (std::size_t word = 0; word < out.reachable.size(); ++word) {
            for (uint64_t bits = out.reachable[word]; bits != 0; bits &= bits - 1) {
                out.reachableSums.push_back(out.sums[word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits))]);
            }
        }
    }

    // Claims and sums the next block, if the ring has room for it; false when it has none.
    bool sumOneAhead() {
        uint32_t block = next_.load();
        if (block >= blocks_ || block >= walkAt_.load() + kSlots || !next_.compare_exchange_strong(block, block + 1)) {
            return false;
        }
        sum(block, own_, *slots_[block % kSlots]);
        held_[block % kSlots].store(block, std::memory_order_release);
        return true;
    }

    bool roomForHelpers() const { return next_.load() + kSlots / 2 <= walkAt_.load() + kSlots; }
    bool over() const { return cancelled_.load() || helpers_->ending(); }

    // The next block a helper may sum: unclaimed, and at most a ring ahead of the walk. Sleeps while
    // the ring is full; kNone once the walk ends, the helpers are ending or every block is claimed.
    uint32_t claim() {
        for (;;) {
            uint32_t block = next_.load();
            if (over() || block >= blocks_) return kNone;
            if (block < walkAt_.load() + kSlots) {
                if (next_.compare_exchange_weak(block, block + 1)) return block;
                continue;
            }
            std::unique_lock<std::mutex> lock(mutex_);
            sleeping_.fetch_add(1);
            room_.wait(lock, [&] { return over() || roomForHelpers(); });
            sleeping_.fetch_sub(1);
        }
    }

    Job job_;
    const uint32_t blocks_;
    const std::shared_ptr<SumHelpers> helpers_;
    ScanModule::PostingCursors own_;  // the walk's, for the blocks it sums itself
    std::array<std::unique_ptr<ScanModule::BlockSums>, kSlots> slots_;
    std::atomic<uint32_t> next_;    // the next block to claim
    std::atomic<uint32_t> walkAt_;  // the block the walk holds
    std::array<std::atomic<uint32_t>, kSlots> held_;  // the block each slot holds, once summed
    std::atomic<bool> cancelled_{false};
    std::atomic<int> sleeping_{0};  // helpers waiting for room in the ring
    std::mutex mutex_;
    std::condition_variable room_;
    std::condition_variable left_;
    // Under the mutex: the helpers the walk wants, those that joined it, those still in it.
    const std::size_t wanted_;
    std::size_t joined_ = 0;
    std::size_t helping_ = 0;
};

void SumHelpers::run() {
    uint64_t seen = 0;
    for (;;) {
        SumsAhead* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return ending_.load() || (job_ && jobNumber_ != seen); });
            if (ending_.load()) return;
            seen = jobNumber_;
            // Joined under this mutex, so that a walk that withdraws its job waits for this helper.
            if (!job_->join()) continue;
            job = job_;
        }
        job->help();
        job->leave();
    }
}

void SumHelpers::end() {
    std::vector<std::thread> ending;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ending_.store(true);
        ending.swap(threads_);
        if (job_) job_->wakeHelpers();
        job_ = nullptr;
    }
    wake_.notify_all();
    for (std::thread& thread : ending) thread.join();
    ending_.store(false);
}

void endScanHelpersNow() { sumHelpers()->end(); }

// Set by tests: how many helpers sum ahead, whatever the cores (below 0, as the cores allow).
std::atomic<int> gSumsAheadHelpersForTests{-1};

// Helpers that sum ahead of a walk over a large memory: the cores beside the walk's, a few.
std::size_t sumsAheadHelpers() {
    if (const int helpers = gSumsAheadHelpersForTests.load(); helpers >= 0) return static_cast<std::size_t>(helpers);
    const std::size_t cores = std::thread::hardware_concurrency();
    return cores > 1 ? std::min<std::size_t>(cores - 1, 3) : 0;
}
// A walk with fewer blocks ahead sums them itself: the helpers would not pay for their start.
constexpr uint32_t kSumAheadFromBlocks = 4;

ScanModule& module() {
    static ScanModule& scan = lasting<ScanModule>();
    return scan;
}

void resetScan() {
    module() = ScanModule{};
    preparationHoldForTests() = nullptr;
    endScanHelpersNow();
    gSumsAheadHelpersForTests.store(-1);
}
ZV_REGISTER_RESET(resetScan);

void prepareLoadedStatements() { prepareStatementIndex(); }
const bool gPreparesAtLoad = (setEntriesLoadedHook(&prepareLoadedStatements), true);

// The preparation's threads leave the blocks they worked in (each run's words, the previous
// preparation) free in their allocator's arenas, which would keep them in the process's
// resident memory until something else is allocated there: they go back to the system.
void giveBackFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void prepareFrom(const StatementList& entries) {
    ScanModule& m = module();
    // An earlier preparation still reads what it prepares; it finishes first.
    m.waitForPreparation();
    auto p = std::make_shared<PreparedStatements>();
    p->statements = entries.texts();
    // The previous preparation goes on the preparing thread: freeing a large one takes a while.
    std::shared_ptr<PreparedStatements> previous = std::move(m.prepared);
    PreparedStatements& prepared = *p;
    m.prepared = std::move(p);
    ++m.generation;
    const bool large = prepared.size() >= kPrepareBesideFrom;
    if (large) {
        try {
            auto end = std::make_shared<PreparationEnd>();
            std::function<void()> hold = preparationHoldForTests();
            m.preparing = std::thread([&prepared, previous = std::move(previous), end, hold = std::move(hold)]() mutable {
                if (hold) hold();
                previous.reset();
                try {
                    completePreparation(prepared, true);
                } catch (...) {
                    prepared.complete = false;
                }
                giveBackFreedMemory();
                std::lock_guard lock(end->mutex);
                end->done = true;
                end->ended.notify_all();
            });
            m.preparingEnd = std::move(end);
            return;
        } catch (...) {
        }
    }
    previous.reset();
    try {
        completePreparation(prepared, large);
    } catch (...) {
        prepared.complete = false;
    }
}

// The same-word term: every word of the search text that the statement holds as a whole word
// counts whole, a word whose first five characters begin one of the statement's words (a shared
// stem) counts half; inside a longer word neither counts (word_edges.h). Trivial words count
// nothing.
class SameWordScorer {
public:
    struct Word {
        std::string whole;
        std::string start;  // the first five characters
    };

    SameWordScorer(const std::vector<std::string>& words, std::string_view trivialText, int32_t value)
        : value_(value) {
        // A word may come twice, or its start may be another word ("hello" in "hello helloworld"):
        // each distinct text is one member, and every word counts by the members it names.
        std::vector<std::string> members;
        std::unordered_map<std::string, std::size_t> memberOf;
        auto member = [&](const std::string& text) {
            const auto [it, added] = memberOf.emplace(text, members.size());
            if (added) members.push_back(text);
            return it->second;
        };
        for (const std::string& word : words) {
            if (isTrivialWord(trivialText, word)) continue;
            words_.push_back({word, leftChars(word, 5)});
            wholeMember_.push_back(member(word));
            startMember_.push_back(member(words_.back().start));
        }
        finder_ = SubstringSet(members);
        seen_.assign(members.size(), 0);
    }

    const std::vector<Word>& words() const { return words_; }
    double value() const { return value_; }

    double score(std::string_view loweredStatement) {
        if (words_.empty()) return 0;
        found_.clear();
        finder_.findAll(loweredStatement, found_);
        if (found_.empty()) return 0;
        ++stamp_;
        for (std::size_t member : found_) seen_[member] = stamp_;
        double sum = 0;
        for (std::size_t i = 0; i < words_.size(); ++i) {
            if (seen_[wholeMember_[i]] == stamp_ && containsAsWords(loweredStatement, words_[i].whole)) {
                sum += value_;
            } else if (seen_[startMember_[i]] == stamp_ && pieceEdges(loweredStatement, words_[i].start).startsWord) {
                sum += value_ / 2.0;
            }
        }
        return sum;
    }

private:
    double value_;
    std::vector<Word> words_;
    std::vector<std::size_t> wholeMember_;  // per word: its member, and the member of its start
    std::vector<std::size_t> startMember_;
    SubstringSet finder_;
    SubstringSet::Matches found_;
    std::vector<uint32_t> seen_;
    uint32_t stamp_ = 0;
};

// Everything a scan holds for the whole walk.
class Scan {
public:
    Scan(const std::string& text, const std::vector<std::string>& words, const ScanSettings& settings,
         bool prepared);
    void run();

private:
    enum class Outcome { Finished, Decided };
    Outcome walk();
    // The filters that read only the statement's facts and the engine's values (not the candidate
    // count, not the idea texts); the walk reads them from filterTable_.
    bool filteredByFacts(const StatementFacts& f) const;
    bool filteredByFactsTable(uint16_t facts) const { return filterTable_[facts / 64] >> (facts % 64) & 1; }
    bool filteredByCountOrIdeas(bool question, std::string_view t) const;
    // Takes again what the walk reads of the engine's values: the program's handlers change them
    // only inside the message pump, so the walk calls this at its start and after every pump.
    // True when the facts filters or the word-weight factors changed.
    bool refreshAfterPump();
    // What tells the statements whose sums can reach the minimum, with the settings in force.
    ReachBound reachBound() const;
    // Sums the blocks from `firstBlock` on ahead of the walk, where a large memory makes it pay.
    void sumAhead(std::optional<SumsAhead>& ahead, uint32_t firstBlock, std::size_t walkEnd) const;

    void standInLastStatements();
    void sumTermsFromPostings();
    bool walksOnlyStatementsWithSearchWords() const;
    bool filteredOrTaken(uint16_t facts, std::string_view t, std::size_t statement) const;
    // True when the score ends the scan.
    bool offer(std::size_t statement, std::string_view t, double value);
    double weightTerm(std::string_view loweredText);
    double weightTermOf(int64_t inMessageSum, int64_t pairSum) const;
    double preparedScore(std::size_t statement, std::string_view t, std::string_view loweredText);
    double scoreFromSums(std::size_t statement, std::string_view t, std::string_view loweredText,
                         const ScanModule::TermSums* sums, const std::vector<ScanModule::KeywordCheck>& checks);
    Outcome walkAll();
    Outcome walkStatementsWithSearchWords();
    double directScore(const StatementFacts& facts, std::string_view t, std::string_view loweredText);

    const ScanSettings& settings_;
    SearchState& search_;
    // Facts, lowered texts and word index come from the memory's preparation.
    bool prepared_;
    uint64_t generationAtStart_ = 0;
    InMessageForm in_;
    bool inMessageAsksAboutYou_ = false;
    std::string trivialText_;
    std::optional<KeywordScorer> keywords_;
    // The word-weight rows of the in-message and the pair rows of the search, each weight counted
    // once; the multiplier in force is applied per statement, because the program's handlers may
    // change it (or the matcher, or the word-weight switch) while the walk runs.
    std::optional<WeightedWordScorer> inMessageWeights_;
    std::optional<WeightedWordScorer> pairWeights_;
    std::optional<SameWordScorer> sameWords_;
    // Where a term's words cannot all be looked up in the word index, that term looks at every
    // statement itself.
    bool keywordsEverywhere_ = false;
    bool weightsEverywhere_ = false;
    bool sameWordsFromIndex_ = true;
    // Per keyword word: the most its two pattern tests add (ReachBound).
    std::vector<double> checkBound_;
    bool relaxed_ = false;
    // Set when no two statements reached the minimum: the walk then keeps, at score 0, the statements
    // that share nothing with the line, so that it is answered as a line that matches nothing is.
    bool plain_ = false;
    // The entry a strict walk took as its one candidate, so the relaxed walk does not take it twice.
    std::optional<std::size_t> strictCandidate_;

    // What the facts filters read, as refreshAfterPump() last found it, and the table made from it:
    // one bit per combination of facts, set where a filter drops the statement.
    struct FilterInputs {
        int16_t suppressHorny = 0, suppressEgo = 0, suppressLove = 0, horny = 0;
        bool libidoBehave = false, inNaughty = false, suggestible = false, relaxed = false;
        bool operator==(const FilterInputs&) const = default;
    };
    std::optional<FilterInputs> filterInputs_;
    std::array<uint64_t, kFactCombinations / 64> filterTable_{};
    bool ideasMayFilter_ = false;
    // The word-weight term's factors in force: at most one is not 0.
    int64_t inMessageFactor_ = 0;
    int64_t pairFactor_ = 0;
};

Scan::Scan(const std::string& text, const std::vector<std::string>& words, const ScanSettings& settings,
           bool prepared)
    : settings_(settings), search_(searchState()), prepared_(prepared), generationAtStart_(module().generation) {
    const EngineValues& v = engineValues();
    in_ = inMessageForm(search_.switchedInMessage);
    inMessageAsksAboutYou_ =
        contains(search_.switchedInMessage, "you.") || contains(lowerCase(search_.switchedInMessage), "do you ");
    for (int category = 1; category <= kTrivialCategoryCount; ++category) trivialText_ += trivialWords(category);

    WeightedWordRows inMessageRows;
    if (!dataTexts().wordWeights.empty() && v.wordWeightsOn) collectDT3Words(text, inMessageRows);
    // Each search fills its pair rows afresh; without the pair matcher they stay empty.
    search_.pairRows = WeightedWordRows{};
    if (v.fractalRelType == 0) {
        extractMatchWords(text);
    } else if (v.fractalRelType == 1) {
        collectWW3Words(text, search_.pairRows);
    }
    memory().cursor = static_cast<double>(memory().text.size());

    keywords_.emplace(matchWords(), trivialText_, settings.relatedWordValue);
    if (!inMessageRows.rows.empty()) inMessageWeights_.emplace(inMessageRows, trivialText_, 1);
    if (!search_.pairRows.rows.empty()) pairWeights_.emplace(search_.pairRows, trivialText_, 1);
    sameWords_.emplace(words, trivialText_, settings.sameWordValue);
    if (prepared_) sumTermsFromPostings();
}

// The word-weight term with the matcher, switch and multipliers in force now, from the raw sums of
// the in-message's partners and of the pair rows' partners.
double Scan::weightTermOf(int64_t inMessageSum, int64_t pairSum) const {
    return weightTermFrom(inMessageFactor_, pairFactor_, inMessageSum, pairSum);
}

bool Scan::refreshAfterPump() {
    const EngineValues& v = engineValues();
    const WeightFactors factors = weightFactorsInForce(inMessageWeights_.has_value(), pairWeights_.has_value());
    const int64_t inMessageFactor = factors.inMessage;
    const int64_t pairFactor = factors.pair;
    const bool factorsChanged = inMessageFactor != inMessageFactor_ || pairFactor != pairFactor_;
    inMessageFactor_ = inMessageFactor;
    pairFactor_ = pairFactor;
    const BehaveSwitches& suppress = selectionState().suppress;
    ideasMayFilter_ = v.ideasOnly;
    for (int i = 0; i < kIdeaCount; ++i) ideasMayFilter_ |= v.ideaTexts[i].size() > 1 && suppress.ideas[i] == 1;
    const FilterInputs inputs{suppress.horny, suppress.ego, suppress.love, v.horny,
                              v.libidoBehave, wordClassFlags().inMessageNaughty, v.suggestible, relaxed_};
    if (filterInputs_ == inputs) return factorsChanged;
    filterInputs_ = inputs;
    filterTable_.fill(0);
    for (std::size_t facts = 0; facts < kFactCombinations; ++facts) {
        if (filteredByFacts(unpackFacts(static_cast<uint16_t>(facts)))) filterTable_[facts / 64] |= uint64_t{1} << (facts % 64);
    }
    return true;
}

ReachBound Scan::reachBound() const {
    return {settings_.minimumScore, inMessageFactor_, pairFactor_, checkBound_.data()};
}

void Scan::sumAhead(std::optional<SumsAhead>& ahead, uint32_t firstBlock, std::size_t walkEnd) const {
    const ScanModule& m = module();
    const std::size_t helpers = sumsAheadHelpers();
    const auto statements = static_cast<uint32_t>(m.prepared->size());
    const uint32_t blocks = (statements + ScanModule::kBlock - 1) / ScanModule::kBlock;
    if (helpers == 0 || blocks < firstBlock + kSumAheadFromBlocks) return;
    SumsAhead::Job job;
    job.prepared = m.prepared;
    job.needles = m.needles;
    job.cursors = m.cursors.list;
    for (ScanModule::Cursor& c : job.cursors) c.rewind();
    job.dropTable = filterTable_;
    job.checkBound = checkBound_;
    job.bound = reachBound();
    job.statements = statements;
    job.walkEnd = static_cast<uint32_t>(walkEnd);
    ahead.emplace(std::move(job), firstBlock, helpers);
}

// The same, working the sums out from the statement's lowered text.
double Scan::weightTerm(std::string_view loweredText) {
    const EngineValues& v = engineValues();
    const int64_t inMessageSum = v.fractalRelType == 0 && inMessageWeights_ ? inMessageWeights_->score(loweredText) : 0;
    const int64_t pairSum = v.fractalRelType == 1 && pairWeights_ ? pairWeights_->score(loweredText) : 0;
    return weightTermOf(inMessageSum, pairSum);
}

// Every term adds something only to statements that contain one of its words, so each word's
// postings in the word index give the statements it reaches and what it adds there; the sums are
// made a block at a time as the walk goes. Only the keyword term's two pattern tests may look at
// a statement's own text: they depend on its letter case and on what stands around the word, and
// where the word stands between blanks in lower case, the index word answers them.
void Scan::sumTermsFromPostings() {
    ScanModule& m = module();
    const WordIndex& index = m.prepared->words;
    m.startSums();
    using Term = ScanModule::Term;
    // Adds a needle with the index words that hold it where it counts: a whole word where the
    // needle must stand whole (a same word, a word-weight partner), the start of a word where it
    // must begin one (a keyword word, a same word's start). An index word is a run between blanks,
    // so how a needle stands in the statement is how it stands in the index word. False when the
    // index cannot look the needle up.
    auto addNeedle = [&](std::string_view text, ScanModule::Needle needle) {
        needle.firstCursor = static_cast<uint32_t>(m.cursors.list.size());
        const bool whole = needle.term != Term::Keyword && needle.term != Term::SameStart;
        const bool indexed = index.eachWordContaining(text, [&](uint32_t id, std::string_view word) {
            const PieceEdges edges = pieceEdges(word, text);
            if (!(whole ? edges.wholeWord : edges.startsWord)) return;
            std::array<uint8_t, ScanModule::kPlaces> patterns{};
            if (needle.term == Term::Keyword) {
                // The index word as the statement writes it at the start with a capital letter.
                std::string capitalised(word);
                capitalised[0] = upperChar(capitalised[0]);
                for (std::size_t place = 0; place < patterns.size(); ++place) {
                    const bool blankBefore = place == 0 || place == 2;
                    const bool blankAfter = place == 0 || place == 1 || place == 4;
                    const auto held = keywords_->patternsInPart(needle.keyword, place >= 4 ? capitalised : word,
                                                                blankBefore, blankAfter);
                    if (!held) {
                        patterns[place] = ScanModule::kText;
                    } else {
                        patterns[place] = static_cast<uint8_t>((held->wholeWord ? ScanModule::kWhole : 0) |
                                                               (held->afterNonLetter ? ScanModule::kAfter : 0));
                    }
                }
            }
            ScanModule::Cursor cursor{index.postingsBegin(id), index.postingsBegin(id), index.postingsEnd(id), 0, patterns};
            cursor.rewind();
            m.cursors.list.push_back(cursor);
        });
        needle.endCursor = static_cast<uint32_t>(m.cursors.list.size());
        m.needles.push_back(needle);
        return indexed;
    };
    // A term whose words cannot all be looked up scores every statement itself; its needles go.
    auto dropFrom = [&](std::size_t needles) {
        if (needles < m.needles.size()) m.cursors.list.resize(m.needles[needles].firstCursor);
        m.needles.resize(needles);
    };

    checkBound_.clear();
    for (std::size_t w = 0; w < keywords_->wordCount(); ++w) {
        checkBound_.push_back(keywords_->wholeWordValue(w) + keywords_->afterNonLetterValue(w));
    }
    std::size_t termStart = m.needles.size();
    for (std::size_t w = 0; w < keywords_->wordCount() && !keywordsEverywhere_; ++w) {
        ScanModule::Needle needle{Term::Keyword};
        needle.keyword = static_cast<uint32_t>(w);
        needle.value = keywords_->hitValue(w);
        needle.wholeWordValue = keywords_->wholeWordValue(w);
        needle.afterValue = keywords_->afterNonLetterValue(w);
        keywordsEverywhere_ = !addNeedle(keywords_->wordText(w), needle);
    }
    if (keywordsEverywhere_) dropFrom(termStart);
    termStart = m.needles.size();
    const std::pair<std::optional<WeightedWordScorer>*, Term> weightSets[] = {
        {&inMessageWeights_, Term::InMessageWeight}, {&pairWeights_, Term::PairWeight}};
    for (const auto& [scorer, term] : weightSets) {
        if (!*scorer) continue;
        const std::vector<std::string>& partners = (*scorer)->partners();
        for (std::size_t w = 0; w < partners.size() && !weightsEverywhere_; ++w) {
            ScanModule::Needle needle{term};
            needle.weight = (*scorer)->partnerValue(w);
            weightsEverywhere_ = !addNeedle(partners[w], needle);
        }
    }
    if (weightsEverywhere_) dropFrom(termStart);
    // A word counts whole where the statement holds it, and half where it holds only its start.
    termStart = m.needles.size();
    const double whole = sameWords_->value();
    for (const SameWordScorer::Word& w : sameWords_->words()) {
        ScanModule::Needle wholeNeedle{Term::SameWhole};
        wholeNeedle.value = whole;
        ScanModule::Needle startNeedle{Term::SameStart};
        startNeedle.value = whole / 2.0;
        const bool wholeIndexed = addNeedle(w.whole, wholeNeedle);
        const bool startIndexed = addNeedle(w.start, startNeedle);
        if (!wholeIndexed || !startIndexed) {
            sameWordsFromIndex_ = false;
            dropFrom(termStart);
            break;
        }
    }
}

// A statement holding none of the search words scores 0, which a minimum above 0 turns away, so
// the walk need not visit it.
bool Scan::walksOnlyStatementsWithSearchWords() const {
    return prepared_ && settings_.minimumScore > 0 && !keywordsEverywhere_ && !weightsEverywhere_ &&
           sameWordsFromIndex_;
}

bool Scan::filteredByFacts(const StatementFacts& f) const {
    const EngineValues& v = engineValues();
    const BehaveSwitches& suppress = selectionState().suppress;
    const bool inNaughty = wordClassFlags().inMessageNaughty;
    if (f.teaching) return true;
    if (suppress.horny == 1 && f.naughty) return true;
    if (v.libidoBehave && !inNaughty && f.naughty) return true;
    if (!v.suggestible && f.question && f.me && !f.you) return true;
    if (relaxed_) return false;
    if (f.me && f.question && f.you && f.meFirst) return true;
    if (f.doI && f.question) return true;
    if (in_.question && in_.meFirst && f.youFirst) return true;
    if (in_.you && !in_.me && f.me) return true;
    // A question is not answered with a question.
    if (in_.question && f.question) return true;
    if (in_.you && in_.me && ((in_.youFirst && f.meFirst) || (in_.meFirst && !f.meFirst))) return true;
    if (f.question && f.you && inMessageAsksAboutYou_) return true;
    if (suppress.ego == 1 && f.me) return true;
    if (v.horny == 10 && inNaughty && !f.naughty) return true;
    return suppress.love == 1 && f.romantic;
}

bool Scan::filteredByCountOrIdeas(bool question, std::string_view t) const {
    if (relaxed_) return false;
    if (search_.askQuestion && !question && search_.candidateCount > 2) return true;
    if (!ideasMayFilter_) return false;
    const EngineValues& v = engineValues();
    const BehaveSwitches& suppress = selectionState().suppress;
    for (int i = 0; i < kIdeaCount; ++i) {
        const std::string& idea = v.ideaTexts[i];
        if (idea.size() > 1 && suppress.ideas[i] == 1 && contains(t, idea)) return true;
    }
    if (v.ideasOnly) {
        const bool onIdea = std::any_of(v.ideaTexts.begin(), v.ideaTexts.end(),
                                        [&](const std::string& idea) { return !idea.empty() && contains(t, idea); });
        if (!onIdea) return true;
    }
    return false;
}

// Keyword terms, and the word-weight and same-word terms when the statement has a subject: a
// statement about nothing in particular is scored on its keywords alone. The subject is asked for
// only when those terms add something.
double Scan::preparedScore(std::size_t statement, std::string_view t, std::string_view loweredText) {
    ScanModule& m = module();
    m.sumBlockOf(statement, m.prepared->size());
    return scoreFromSums(statement, t, loweredText, m.findSums(statement), m.block.checks);
}

double Scan::scoreFromSums(std::size_t statement, std::string_view t, std::string_view loweredText,
                           const ScanModule::TermSums* sums, const std::vector<ScanModule::KeywordCheck>& checks) {
    ScanModule& m = module();
    double keywordTerms = 0;
    if (keywordsEverywhere_) {
        keywordTerms = keywords_->score(t, loweredText);
    } else if (sums) {
        keywordTerms = sums->keywords;
        for (uint32_t c = sums->firstCheck; c != ScanModule::kNoCheck; c = checks[c].next) {
            keywordTerms += keywords_->patternScore(checks[c].word, t);
        }
    }
    const double sameWordTerm = sameWordsFromIndex_ ? (sums ? sums->sameWords : 0) : sameWords_->score(loweredText);
    double weights = 0;
    if (weightsEverywhere_) {
        weights = weightTerm(loweredText);
    } else if (sums) {
        weights = weightTermOf(sums->inMessageWeights, sums->pairWeights);
    }
    return statementScore(keywordTerms, sameWordTerm, weights, [&] { return m.prepared->hasSubjectAt(statement, t); });
}

// The same score with every term worked out from the statement's text.
double Scan::directScore(const StatementFacts& facts, std::string_view t, std::string_view loweredText) {
    return statementScore(keywords_->score(t, loweredText), sameWords_->score(loweredText), weightTerm(loweredText),
                          [&] { return facts.subject; });
}

bool Scan::filteredOrTaken(uint16_t facts, std::string_view t, std::size_t statement) const {
    if (filteredByFactsTable(facts) || filteredByCountOrIdeas(facts & (1u << 6), t)) return true;
    return relaxed_ && strictCandidate_ == statement;
}

bool Scan::offer(std::size_t statement, std::string_view t, double value) {
    if (value < 0) return false;
    const int32_t n = search_.candidateCount;
    auto keep = [&] {
        if (prepared_) {
            setCandidateStatement(n, static_cast<uint32_t>(statement));
        } else {
            setCandidateText(n, t);
        }
    };
    if (value > kDecisiveScore) {
        keep();
        setCandidateRank(0, n, value);
        ++search_.candidateCount;
        return true;
    }
    // Once the minimum has failed, only the statements that share nothing with the line stand in.
    if (plain_ ? value != 0 : value < settings_.minimumScore) return false;
    keep();
    setCandidateRank(n, n, value);
    ++search_.candidateCount;
    if (!relaxed_ && !plain_) strictCandidate_ = statement;
    return false;
}

Scan::Outcome Scan::walk() {
    return !plain_ && walksOnlyStatementsWithSearchWords() ? walkStatementsWithSearchWords() : walkAll();
}

Scan::Outcome Scan::walkAll() {
    const bool usePrepared = prepared_;
    const bool mayPump = !onReplyWorkerThread();
    std::size_t index = 0;
    std::string loweredCopy;
    // Read afresh at every step: the program's handlers run inside the pump.
    const StatementList& entries = memory().entries;
    refreshAfterPump();
    for (;;) {
        if (stopRequested()) return Outcome::Finished;
        if (relaxed_ && search_.candidateCount >= 2) return Outcome::Finished;
        if (plain_ && search_.candidateCount >= kPlainCandidates) return Outcome::Finished;
        // The pump itself runs the program's events only every few milliseconds; asking it every
        // few dozen statements keeps its lock out of the walk's cost.
        if (mayPump && index % kPumpEvery == 0) {
            pumpMessages();
            refreshAfterPump();
        }
        // The last statement of the list is never scanned.
        if (index + 2 > entries.size()) return Outcome::Finished;
        // A memory loaded from inside the pump ends the walk: what it prepared fits no longer.
        if (usePrepared && (module().generation != generationAtStart_ || module().prepared->size() != entries.size())) {
            return Outcome::Finished;
        }
        const std::size_t current = index++;
        const std::string_view t = entries[current];
        if (t.empty()) return Outcome::Finished;
        PreparedStatements& prepared = *module().prepared;
        StatementFacts facts;
        uint16_t factBits = 0;
        std::string_view loweredText;
        if (usePrepared) {
            factBits = prepared.facts[current];
            // Only a term that looks at every statement itself reads the lowered text.
            if (keywordsEverywhere_ || weightsEverywhere_ || !sameWordsFromIndex_) {
                loweredCopy = lowered(t);
                loweredText = loweredCopy;
            }
        } else {
            facts = statementFacts(t);
            factBits = packFacts(facts);
            loweredCopy = lowered(t);
            loweredText = loweredCopy;
        }
        if (filteredOrTaken(factBits, t, current)) continue;
        const double value =
            usePrepared ? preparedScore(current, t, loweredText) : directScore(facts, t, loweredText);
        if (offer(current, t, value)) return Outcome::Decided;
        if (search_.candidateCount >= kMaxCandidates) return Outcome::Finished;
    }
}

// The same walk over the statements that hold a search word, in memory order: the others score 0
// and cannot reach the minimum. It ends where the full walk would: at the first empty statement,
// before the last one, at the candidate limit or when a load replaced what was prepared.
Scan::Outcome Scan::walkStatementsWithSearchWords() {
    ScanModule& m = module();
    const std::size_t firstEmpty = m.prepared->firstEmpty;
    const std::size_t count = m.prepared->size();
    const bool mayPump = !onReplyWorkerThread();
    const StatementList& entries = memory().entries;
    // The first pump comes before the first statement, as in the full walk, so that what the
    // program's handlers change there counts for every statement.
    std::size_t step = 0;
    if (mayPump) {
        ++step;
        pumpMessages();
        if (m.generation != generationAtStart_) return Outcome::Finished;
    }
    refreshAfterPump();
    // The sums pass over the statements the facts filters drop; only this walk's sums do.
    struct SumsOfKeptStatements {
        ScanModule& m;
        ~SumsOfKeptStatements() { m.drops = {}; }
    } keptOnly{m};
    m.drops = {filterTable_.data(), m.prepared->facts.data()};
    // Statements from here on, or the last one, are never offered.
    const std::size_t end = std::min(firstEmpty, count - 1);
    // Declared after keptOnly, so its helpers are joined before anything they read goes.
    std::optional<SumsAhead> ahead;
    sumAhead(ahead, 0, end);
    BlockBits holding;
    for (std::size_t begin = 0; begin < count; begin += ScanModule::kBlock) {
        if (begin > firstEmpty || begin + 2 > count) return Outcome::Finished;
        const auto blockNumber = static_cast<uint32_t>(begin / ScanModule::kBlock);
        const ScanModule::BlockSums* block = &m.block;
        // The sums of the statements visited, in order, while the block is one summed ahead.
        const ScanModule::TermSums* reachableSums = nullptr;
        // Most statements a long line of common words reaches are dropped by the facts filters or
        // cannot reach the minimum: they are passed over here, in one pass over the block's sums.
        if (ahead) {
            block = &ahead->take(blockNumber);
            holding = block->reachable;
            reachableSums = block->reachableSums.data();
        } else {
            m.sumBlock(static_cast<uint32_t>(begin), static_cast<uint32_t>(std::min(count, begin + ScanModule::kBlock)));
            keepReachable(m.block, reachBound(), begin, end, holding);
        }
        for (std::size_t word = 0; word < holding.size(); ++word) {
            while (holding[word] != 0) {
                const uint64_t bit = holding[word] & (~holding[word] + 1);
                holding[word] ^= bit;
                const std::size_t current = begin + word * 64 + static_cast<std::size_t>(__builtin_ctzll(bit));
                const ScanModule::TermSums* sums = reachableSums ? reachableSums++ : nullptr;
                if (stopRequested()) return Outcome::Finished;
                if (relaxed_ && search_.candidateCount >= 2) return Outcome::Finished;
                if (mayPump && step++ % kPumpEvery == 0) {
                    pumpMessages();
                    if (m.generation != generationAtStart_) return Outcome::Finished;
                    // Settings the handlers changed count from this statement on: the blocks
                    // summed with the settings before are summed again.
                    if (refreshAfterPump()) {
                        ahead.reset();
                        m.sumBlock(static_cast<uint32_t>(begin),
                                   static_cast<uint32_t>(std::min(count, begin + ScanModule::kBlock)));
                        block = &m.block;
                        reachableSums = nullptr;
                        sums = nullptr;
                        keepReachable(m.block, reachBound(), current, end, holding);
                        sumAhead(ahead, blockNumber + 1, end);
                        if (!(holding[word] & bit)) continue;
                        holding[word] ^= bit;
                    }
                }
                if (current + 2 > entries.size() || current > firstEmpty) return Outcome::Finished;
                if (m.generation != generationAtStart_ || m.prepared->size() != entries.size()) return Outcome::Finished;
                const std::string_view t = entries[current];
                if (t.empty()) return Outcome::Finished;
                const uint16_t facts = m.prepared->facts[current];
                if (!sums) sums = block->find(current);
                if (filteredOrTaken(facts, t, current)) continue;
                // Every term here is summed from the postings: no lowered text needed.
                if (offer(current, t, scoreFromSums(current, t, {}, sums, block->checks))) return Outcome::Decided;
                if (search_.candidateCount >= kMaxCandidates) return Outcome::Finished;
            }
        }
    }
    return Outcome::Finished;
}

void Scan::standInLastStatements() {
    memory().cursor = static_cast<double>(memory().text.size());
    setCandidateText(0, entryAtMemoryCursor());
    setCandidateRank(0, 0, kFirstStandInScore);
    setCandidateText(1, entryAtMemoryCursor());
    setCandidateRank(1, 1, kSecondStandInScore);
}

void Scan::run() {
    for (;;) {
        if (walk() == Outcome::Decided) return;
        if (search_.candidateCount >= 2) {
            // Highest score first, equal scores in walk order; ranked as far as the search reads.
            rankCandidatesOnDemand();
            return;
        }
        // Under a minimum, a line whose statements only brush it (one broad word in common) is
        // answered as one that matches nothing: by the first statements, in memory order, that
        // share none of its words. A statement that reached the minimum still ranks first.
        if (!plain_ && !relaxed_ && settings_.minimumScore > 0 && !stopRequested()) {
            plain_ = true;
            continue;
        }
        // A larger memory gets one more walk from the first statement with the exchange rules
        // relaxed; a stop request or a second short walk leaves the last two statements.
        if (!relaxed_ && memory().cursor > kRelaxedWalkMemory && !stopRequested()) {
            relaxed_ = true;
            continue;
        }
        standInLastStatements();
        return;
    }
}

}  // namespace

// The terms of the scan, with every term worked out from the statement's own text.
struct TextScore::Terms {
    std::string trivialText;
    std::optional<KeywordScorer> keywords;
    std::optional<WeightedWordScorer> inMessageWeights;
    std::optional<WeightedWordScorer> pairWeights;
    std::optional<SameWordScorer> sameWords;
    WeightFactors factors;
};

TextScore::TextScore(std::string_view searchText, const std::vector<std::string>& words, const KeywordTable& keywords,
                     const WeightedWordRows& pairRows, const ScanSettings& settings)
    : terms_(std::make_unique<Terms>()) {
    Terms& t = *terms_;
    for (int category = 1; category <= kTrivialCategoryCount; ++category) t.trivialText += trivialWords(category);
    WeightedWordRows inMessageRows;
    if (!dataTexts().wordWeights.empty() && engineValues().wordWeightsOn) collectDT3Words(searchText, inMessageRows);
    t.keywords.emplace(keywords, t.trivialText, settings.relatedWordValue);
    if (!inMessageRows.rows.empty()) t.inMessageWeights.emplace(inMessageRows, t.trivialText, 1);
    if (!pairRows.rows.empty()) t.pairWeights.emplace(pairRows, t.trivialText, 1);
    t.sameWords.emplace(words, t.trivialText, settings.sameWordValue);
    t.factors = weightFactorsInForce(t.inMessageWeights.has_value(), t.pairWeights.has_value());
}

TextScore::~TextScore() = default;

double TextScore::operator()(std::string_view statement, bool hasSubject) {
    Terms& t = *terms_;
    const std::string loweredText = lowered(statement);
    const int64_t inMessageSum = t.factors.inMessage != 0 ? t.inMessageWeights->score(loweredText) : 0;
    const int64_t pairSum = t.factors.pair != 0 ? t.pairWeights->score(loweredText) : 0;
    return statementScore(t.keywords->score(statement, loweredText), t.sameWords->score(loweredText),
                          weightTermFrom(t.factors.inMessage, t.factors.pair, inMessageSum, pairSum),
                          [hasSubject] { return hasSubject; });
}

bool hasYouWord(std::string_view text) { return contains(text, "you") || contains(text, "You"); }

bool hasMeWord(std::string_view text) {
    return contains(text, " me ") || contains(text, "My") || contains(text, "my") || contains(text, " me?") ||
           contains(text, " me.") || contains(text, "I");
}

bool hasQuestionMark(std::string_view text) { return contains(text, "?"); }

bool meBeforeYou(std::string_view text) {
    const std::size_t you = positionOf(text, "you");
    if (you == 0 || !hasMeWord(text)) return false;
    return meWordPosition(text) < you;
}

bool youBeforeMe(std::string_view text) {
    if (!hasYouWord(text) || !hasMeWord(text)) return false;
    const std::size_t capital = positionOf(text, "You");
    const std::size_t you = capital != 0 ? capital : positionOf(text, "you");
    return you < meWordPosition(text);
}

void simplifySearchText(std::string& text) {
    // "x is not y" is about y: everything up to the negation and the character after it goes.
    const std::pair<std::string_view, std::size_t> negations[] = {{"is not", 7}, {"isn't", 6}, {"isnt", 5}};
    for (const auto& [negation, cutLength] : negations) {
        const std::size_t at = text.find(negation);
        if (at == std::string::npos) continue;
        const std::string cut = leftChars(text, static_cast<long long>(at + cutLength));
        text = replaceAll(text, cut, "");
    }
    if ((contains(text, "don't") || contains(text, "dont") || contains(text, "not")) && contains(text, "talk")) {
        text = replyHistory().prevInMessage;
    }
    text = replaceAll(text, "you know.", "");
}

StatementFacts statementFacts(std::string_view statement) {
    StatementFacts f;
    f.teaching = contains(statement, "=");
    f.doI = contains(statement, "Do I");
    f.me = hasMeWord(statement);
    f.you = hasYouWord(statement);
    f.youFirst = youBeforeMe(statement);
    f.meFirst = meBeforeYou(statement);
    f.question = hasQuestionMark(statement);
    f.naughty = isNaughty(statement);
    f.romantic = isRomantic(statement);
    f.subject = hasSubject(statement);
    return f;
}

void prepareStatementIndex() { prepareFrom(memory().entries); }

void waitForStatementPreparation() { module().waitForPreparation(); }

void setScanUsesPreparedIndexForTests(bool prepared) { module().usePrepared = prepared; }

void holdStatementPreparationForTests(std::function<void()> hold) { preparationHoldForTests() = std::move(hold); }

void setScanSumsAheadForTests(int helpers) { gSumsAheadHelpersForTests.store(helpers); }

void endScanHelpers() { endScanHelpersNow(); }

std::vector<std::string> searchWordsOf(std::string_view searchText) {
    WordList list(kSearchWordSlots);
    splitWords(searchText, list);
    std::vector<std::string> words = list.words();
    if (!words.empty() && words[0] != "I" && words[0] != "You") words[0] = lowerCase(words[0]);
    return words;
}

void scanStatements(std::string searchText, const ScanSettings& settings) {
    ensureCandidateArrays();
    SearchState& search = searchState();
    replaceExact(searchText, ".", "");
    search.candidateCount = 0;
    search.rankedUpTo = std::numeric_limits<int32_t>::max();
    search.switchedInMessage = searchText;
    simplifySearchText(searchText);

    std::vector<std::string> words = searchWordsOf(searchText);
    if (searchText.empty()) return;

    ScanModule& m = module();
    bool prepared = m.usePrepared;
    if (prepared) {
        if (!m.prepared->describes(memory().entries)) prepareStatementIndex();
        m.waitForPreparationRunningThePump();
        // A preparation that could not finish leaves this scan to work everything out itself.
        prepared = m.prepared->complete;
    }
    if (prepared) useCandidateSource(m.prepared);
    Scan scan(searchText, words, settings, prepared);
    scan.run();
}

InMessageForm inMessageForm(std::string_view text) {
    return {hasMeWord(text), hasYouWord(text), youBeforeMe(text), meBeforeYou(text), hasQuestionMark(text)};
}

}  // namespace zv
