#include "statement_scan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>
#include <unordered_map>
#include <numeric>
#include <optional>
#include <vector>

#include "core.h"
#include "engine_values.h"
#include "keyword_table.h"
#include "memory.h"
#include "personality_files.h"
#include "reply_history.h"
#include "reply_road.h"
#include "reply_selection.h"
#include "statement_search.h"
#include "subject.h"
#include "substring_set.h"
#include "weighted_words.h"
#include "word_class.h"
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
    std::vector<std::size_t> found_;
};

// The words of the lowered statements (runs of characters between blanks), each distinct word once
// with the statements it stands in. A text without a blank occurs in a statement exactly when it
// occurs inside one of the statement's words, so a turn finds the statements that contain any of
// its search words from the few words of the list that contain them, and scores only those.
class WordIndex {
public:
    // Statement i's lowered text is loweredTexts[loweredStart[i], loweredStart[i + 1]).
    void build(const std::string& loweredTexts, const std::vector<std::size_t>& loweredStart);

    // Calls visit(statement) for every statement whose lowered text contains the needle (a
    // statement may come more than once). False when the needle cannot be looked up by words
    // (empty, or holding a blank); nothing is visited then.
    template <typename Visit>
    bool visitContaining(std::string_view needle, Visit visit) const;

private:
    static constexpr uint32_t kGramBuckets = 1u << 16;
    static uint32_t gramBucket(const char* gram) {
        const uint32_t key = static_cast<uint32_t>(static_cast<unsigned char>(gram[0])) << 16 |
                             static_cast<uint32_t>(static_cast<unsigned char>(gram[1])) << 8 |
                             static_cast<unsigned char>(gram[2]);
        return (key * 2654435761u) >> 16;
    }
    std::string_view word(uint32_t id) const {
        return std::string_view(*texts_).substr(wordStart_[id], wordLength_[id]);
    }
    template <typename Visit>
    void visitWord(uint32_t id, Visit& visit) const {
        for (uint32_t p = postingStart_[id]; p < postingStart_[id + 1]; ++p) visit(postings_[p]);
    }

    const std::string* texts_ = nullptr;
    std::vector<uint32_t> wordStart_;   // into the lowered texts
    std::vector<uint32_t> wordLength_;
    std::vector<uint32_t> postingStart_;
    std::vector<uint32_t> postings_;    // statement numbers, ascending within a word
    std::vector<uint32_t> gramStart_;   // per bucket of three-character pieces: the words holding one
    std::vector<uint32_t> gramWords_;
};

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

void WordIndex::build(const std::string& loweredTexts, const std::vector<std::size_t>& loweredStart) {
    texts_ = &loweredTexts;
    wordStart_.clear();
    wordLength_.clear();
    const std::size_t statements = loweredStart.empty() ? 0 : loweredStart.size() - 1;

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
    // Per word: the last statement it was counted for, and in how many statements it stands.
    std::vector<uint32_t> lastStatement;
    std::vector<uint32_t> statementCount;
    auto intern = [&](std::size_t start, uint32_t length, uint64_t key) {
        const std::size_t mask = slots.size() - 1;
        std::size_t at = slotOf(key, length, mask);
        while (slots[at].word != 0) {
            const Slot& slot = slots[at];
            if (slot.key == key && slot.length == length &&
                (length <= 8 || sameBytes(word(slot.word - 1), std::string_view(loweredTexts.data() + start, length)))) {
                return slot.word - 1;
            }
            at = (at + 1) & mask;
        }
        const auto id = static_cast<uint32_t>(wordStart_.size());
        wordStart_.push_back(static_cast<uint32_t>(start));
        wordLength_.push_back(length);
        lastStatement.push_back(UINT32_MAX);
        statementCount.push_back(0);
        slots[at] = Slot{key, length, id + 1};
        if (wordStart_.size() * 2 > slots.size()) grow();
        return id;
    };

    // Each statement's distinct words, in statement order.
    std::vector<uint32_t> statementWords;
    statementWords.reserve(loweredTexts.size() / 6);
    std::vector<uint32_t> statementWordsStart(statements + 1, 0);
    const char* text = loweredTexts.data();
    const std::size_t textSize = loweredTexts.size();
    for (std::size_t s = 0; s < statements; ++s) {
        statementWordsStart[s] = static_cast<uint32_t>(statementWords.size());
        std::size_t i = loweredStart[s];
        const std::size_t end = loweredStart[s + 1];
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
            if (lastStatement[id] == s) continue;
            lastStatement[id] = static_cast<uint32_t>(s);
            ++statementCount[id];
            statementWords.push_back(id);
        }
    }
    statementWordsStart[statements] = static_cast<uint32_t>(statementWords.size());

    // Statements per word, ascending.
    const auto words = static_cast<uint32_t>(wordStart_.size());
    postingStart_.assign(words + 1, 0);
    for (uint32_t id = 0; id < words; ++id) postingStart_[id + 1] = postingStart_[id] + statementCount[id];
    postings_.resize(postingStart_[words]);
    std::vector<uint32_t> fill(postingStart_.begin(), postingStart_.end() - 1);
    for (std::size_t s = 0; s < statements; ++s) {
        for (uint32_t o = statementWordsStart[s]; o < statementWordsStart[s + 1]; ++o) {
            postings_[fill[statementWords[o]]++] = static_cast<uint32_t>(s);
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

template <typename Visit>
bool WordIndex::visitContaining(std::string_view needle, Visit visit) const {
    if (needle.empty() || needle.find(' ') != std::string_view::npos) return false;
    if (!texts_) return true;
    const auto words = static_cast<uint32_t>(wordStart_.size());
    if (needle.size() < 3) {
        for (uint32_t id = 0; id < words; ++id) {
            if (word(id).find(needle) != std::string_view::npos) visitWord(id, visit);
        }
        return true;
    }
    // The piece of the needle that the fewest words hold narrows the words to look at.
    uint32_t best = gramBucket(needle.data());
    for (std::size_t i = 1; i + 3 <= needle.size(); ++i) {
        const uint32_t bucket = gramBucket(needle.data() + i);
        if (gramStart_[bucket + 1] - gramStart_[bucket] < gramStart_[best + 1] - gramStart_[best]) best = bucket;
    }
    for (uint32_t g = gramStart_[best]; g < gramStart_[best + 1]; ++g) {
        const uint32_t id = gramWords_[g];
        if (word(id).find(needle) != std::string_view::npos) visitWord(id, visit);
    }
    return true;
}

// Whether a statement has a subject: unknown until a score first needs it.
enum class SubjectState : int8_t { Unknown, Yes, No };

// The statement list as the scan last prepared it. The list changes only when memory is loaded,
// and every load prepares it again; the lengths notice a list replaced some other way.
struct PreparedStatements {
    std::vector<std::size_t> lengths;
    // " " + statement + " " for each statement, as written and lowered; both share `start`.
    std::string texts;
    std::string loweredTexts;
    std::vector<std::size_t> start;
    std::vector<StatementFacts> facts;  // all but the subject
    std::vector<SubjectState> subject;
    WordIndex words;
    // Facts and word index are complete (a preparation that failed leaves this false).
    bool complete = false;

    std::size_t size() const { return lengths.size(); }
    std::string_view text(std::size_t i) const { return std::string_view(texts).substr(start[i] + 1, lengths[i]); }
    std::string_view loweredText(std::size_t i) const {
        return std::string_view(loweredTexts).substr(start[i], start[i + 1] - start[i]);
    }
    bool hasSubjectAt(std::size_t i, std::string_view statement) {
        if (subject[i] == SubjectState::Unknown) subject[i] = hasSubject(statement) ? SubjectState::Yes : SubjectState::No;
        return subject[i] == SubjectState::Yes;
    }
    bool describes(const std::vector<std::string>& entries) const {
        if (entries.size() != size()) return false;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].size() != lengths[i]) return false;
        }
        return true;
    }
};

constexpr std::array<char, 256> kLowerBytes = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return table;
}();

void classifyAll(PreparedStatements& p) {
    StatementClassifier classifier;
    for (std::size_t i = 0; i < p.size(); ++i) p.facts[i] = classifier.classify(p.text(i));
}

// The part of a preparation that reads only the prepared copy of the statements: the word classes
// of each statement and the word index. A large memory classifies on a thread of its own beside it.
void completePreparation(PreparedStatements& p, bool classifyBeside) {
    std::thread classifying;
    std::exception_ptr classifyFailure;
    if (classifyBeside) {
        try {
            classifying = std::thread([&] {
                try {
                    classifyAll(p);
                } catch (...) {
                    classifyFailure = std::current_exception();
                }
            });
        } catch (...) {
        }
    }
    struct Join {
        std::thread& thread;
        ~Join() {
            if (thread.joinable()) thread.join();
        }
    } join{classifying};
    p.loweredTexts = p.texts;
    for (char& c : p.loweredTexts) c = kLowerBytes[static_cast<unsigned char>(c)];
    p.words.build(p.loweredTexts, p.start);
    if (classifying.joinable()) {
        classifying.join();
        if (classifyFailure) std::rethrow_exception(classifyFailure);
    } else {
        classifyAll(p);
    }
    p.complete = true;
}

// Memories this large are prepared on a thread of their own, so a load returns as soon as the
// statements are copied; the next scan waits for the preparation if it is not done yet.
constexpr std::size_t kPrepareBesideFrom = 20000;

struct ScanModule {
    // Behind a pointer, so that the word index's view of the lowered texts stays put.
    std::unique_ptr<PreparedStatements> prepared = std::make_unique<PreparedStatements>();
    std::thread preparing;
    // Counts preparations, so that a walk notices any load made while it ran (a new preparation
    // may well sit where the old one was).
    uint64_t generation = 0;
    bool usePrepared = true;
    // Per statement, for the running scan: which terms' words it holds, and its same-word term.
    std::vector<uint8_t> termWords;
    std::vector<double> sameWordTerm;
    std::vector<uint32_t> visited;
    uint32_t visitStamp = 0;

    void waitForPreparation() {
        if (preparing.joinable()) preparing.join();
    }
    ScanModule() = default;
    ScanModule(ScanModule&&) = default;
    ScanModule& operator=(ScanModule&& other) {
        waitForPreparation();
        prepared = std::move(other.prepared);
        preparing = std::move(other.preparing);
        ++generation;  // a reset, too, leaves nothing a running walk prepared
        usePrepared = other.usePrepared;
        termWords = std::move(other.termWords);
        sameWordTerm = std::move(other.sameWordTerm);
        visited = std::move(other.visited);
        visitStamp = other.visitStamp;
        return *this;
    }
    ~ScanModule() { waitForPreparation(); }
};

ScanModule& module() {
    static ScanModule scan;
    return scan;
}

void resetScan() { module() = ScanModule{}; }
ZV_REGISTER_RESET(resetScan);

void prepareLoadedStatements() { prepareStatementIndex(); }
const bool gPreparesAtLoad = (setEntriesLoadedHook(&prepareLoadedStatements), true);

void prepareFrom(const std::vector<std::string>& entries) {
    ScanModule& m = module();
    // An earlier preparation still reads its own copy; it finishes before that copy goes.
    m.waitForPreparation();
    auto p = std::make_unique<PreparedStatements>();
    const std::size_t count = entries.size();
    std::size_t total = 0;
    for (const std::string& e : entries) total += e.size();
    p->lengths.reserve(count);
    p->start.reserve(count + 1);
    p->texts.reserve(total + 2 * count);
    for (const std::string& e : entries) {
        p->lengths.push_back(e.size());
        p->start.push_back(p->texts.size());
        p->texts += ' ';
        p->texts += e;
        p->texts += ' ';
    }
    p->start.push_back(p->texts.size());
    p->facts.resize(count);
    p->subject.assign(count, SubjectState::Unknown);

    PreparedStatements& prepared = *p;
    m.prepared = std::move(p);
    ++m.generation;
    const bool large = count >= kPrepareBesideFrom;
    if (large) {
        try {
            m.preparing = std::thread([&prepared] {
                try {
                    completePreparation(prepared, true);
                } catch (...) {
                    prepared.complete = false;
                }
            });
            return;
        } catch (...) {
        }
    }
    try {
        completePreparation(prepared, large);
    } catch (...) {
        prepared.complete = false;
    }
}

// The same-word term: every word of the search text that the statement contains counts whole, a
// word whose first five characters it contains counts half. Trivial words count nothing.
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
            if (contains(trivialText, word)) continue;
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
            if (seen_[wholeMember_[i]] == stamp_) sum += value_;
            else if (seen_[startMember_[i]] == stamp_) sum += value_ / 2.0;
        }
        return sum;
    }

private:
    double value_;
    std::vector<Word> words_;
    std::vector<std::size_t> wholeMember_;  // per word: its member, and the member of its start
    std::vector<std::size_t> startMember_;
    SubstringSet finder_;
    std::vector<std::size_t> found_;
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
    bool filteredOut(const StatementFacts& f, std::string_view t) const;
    void standInLastStatements();
    void sortCandidates();
    void findStatementsWithSearchWords(const std::vector<const WeightedWordRows*>& weightRows);
    double weightTerm(std::string_view loweredText);
    double preparedScore(std::size_t statement, std::string_view t, std::string_view loweredText);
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
    static constexpr uint8_t kKeywordTerm = 1;
    static constexpr uint8_t kWeightTerm = 2;
    // Where a term's words cannot all be looked up in the word index, that term looks at every
    // statement itself.
    bool keywordsEverywhere_ = false;
    bool weightsEverywhere_ = false;
    bool sameWordsFromIndex_ = true;
    bool relaxed_ = false;
    // The entry a strict walk took as its one candidate, so the relaxed walk does not take it twice.
    std::optional<std::size_t> strictCandidate_;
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
    std::vector<const WeightedWordRows*> weightRows;
    if (!inMessageRows.rows.empty()) {
        weightRows.push_back(&inMessageRows);
        inMessageWeights_.emplace(inMessageRows, trivialText_, 1);
    }
    if (!search_.pairRows.rows.empty()) {
        weightRows.push_back(&search_.pairRows);
        pairWeights_.emplace(search_.pairRows, trivialText_, 1);
    }
    sameWords_.emplace(words, trivialText_, settings.sameWordValue);
    if (prepared_) findStatementsWithSearchWords(weightRows);
}

// The word-weight term with the matcher, switch and multipliers in force now.
double Scan::weightTerm(std::string_view loweredText) {
    const EngineValues& v = engineValues();
    if (v.fractalRelType == 0) {
        if (!inMessageWeights_ || !v.wordWeightsOn || dataTexts().wordWeights.empty()) return 0;
        return static_cast<double>(static_cast<int64_t>(v.ww3MultiplierB) * inMessageWeights_->score(loweredText));
    }
    if (v.fractalRelType == 1 && pairWeights_) {
        const int64_t factor = wordPairFactor(v.ww3Multiplier, memory().text.size());
        return static_cast<double>(factor * pairWeights_->score(loweredText));
    }
    return 0;
}

// Each term adds something only for statements that contain one of its words, so the word index
// names the statements each term has to look at; the same-word term is summed from it directly.
void Scan::findStatementsWithSearchWords(const std::vector<const WeightedWordRows*>& weightRows) {
    ScanModule& m = module();
    const WordIndex& index = m.prepared->words;
    const std::size_t statements = m.prepared->size();
    m.termWords.assign(statements, 0);
    m.sameWordTerm.assign(statements, 0.0);
    if (m.visited.size() != statements) {
        m.visited.assign(statements, 0);
        m.visitStamp = 0;
    }
    // Two fresh marks per search word: statements holding the word, and those holding its start.
    auto nextStamps = [&] {
        if (m.visitStamp > UINT32_MAX - 2) {
            std::fill(m.visited.begin(), m.visited.end(), 0);
            m.visitStamp = 0;
        }
        m.visitStamp += 2;
        return std::pair<uint32_t, uint32_t>{m.visitStamp - 1, m.visitStamp};
    };
    auto markAll = [&](std::string_view needle, uint8_t term) {
        return index.visitContaining(needle, [&](uint32_t s) { m.termWords[s] |= term; });
    };

    const KeywordTable& table = matchWords();
    const std::size_t rows = table.keywordRowCount();
    for (std::size_t r = 0; r < rows && !keywordsEverywhere_; ++r) {
        for (int32_t c = 2; c < table.count(r); ++c) {
            if (!markAll(table.cell(r, static_cast<std::size_t>(c)), kKeywordTerm)) {
                keywordsEverywhere_ = true;
                break;
            }
        }
    }
    for (const WeightedWordRows* rows : weightRows) {
        for (const WeightedWordRow& row : rows->rows) {
            for (const WeightedWord& partner : row.partners) {
                if (!weightsEverywhere_ && !markAll(partner.word, kWeightTerm)) weightsEverywhere_ = true;
            }
        }
    }
    const double whole = sameWords_->value();
    for (const SameWordScorer::Word& w : sameWords_->words()) {
        const auto [wholeStamp, startStamp] = nextStamps();
        const bool wholeIndexed = index.visitContaining(w.whole, [&](uint32_t s) {
            if (m.visited[s] == wholeStamp) return;
            m.visited[s] = wholeStamp;
            m.sameWordTerm[s] += whole;
        });
        const bool startIndexed = index.visitContaining(w.start, [&](uint32_t s) {
            if (m.visited[s] == wholeStamp || m.visited[s] == startStamp) return;
            m.visited[s] = startStamp;
            m.sameWordTerm[s] += whole / 2.0;
        });
        if (!wholeIndexed || !startIndexed) {
            sameWordsFromIndex_ = false;
            break;
        }
    }
}

bool Scan::filteredOut(const StatementFacts& f, std::string_view t) const {
    const EngineValues& v = engineValues();
    const BehaveSwitches& suppress = selectionState().suppress;
    const bool inNaughty = wordClassFlags().inMessageNaughty;
    if (suppress.horny == 1 && f.naughty) return true;
    if (v.libidoBehave && !inNaughty && f.naughty) return true;
    if (!v.suggestible && f.question && f.me && !f.you) return true;
    if (relaxed_) return false;
    if (search_.askQuestion && !f.question && search_.candidateCount > 2) return true;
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
    if (suppress.love == 1 && f.romantic) return true;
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
    if (statement >= m.termWords.size()) return 0;
    const uint8_t terms = m.termWords[statement];
    double keywordTerms = 0;
    if (keywordsEverywhere_ || (terms & kKeywordTerm)) keywordTerms = keywords_->score(t, loweredText);
    double otherTerms = sameWordsFromIndex_ ? m.sameWordTerm[statement] : sameWords_->score(loweredText);
    if (weightsEverywhere_ || (terms & kWeightTerm)) otherTerms += weightTerm(loweredText);
    if (otherTerms == 0 || !m.prepared->hasSubjectAt(statement, t)) return keywordTerms;
    return keywordTerms + otherTerms;
}

// The same score with every term worked out from the statement's text.
double Scan::directScore(const StatementFacts& facts, std::string_view t, std::string_view loweredText) {
    double sum = keywords_->score(t, loweredText);
    if (!facts.subject) return sum;
    sum += weightTerm(loweredText);
    return sum + sameWords_->score(loweredText);
}

Scan::Outcome Scan::walk() {
    const bool usePrepared = prepared_;
    const bool mayPump = !onReplyWorkerThread();
    std::size_t index = 0;
    std::string loweredCopy;
    for (;;) {
        if (stopRequested()) return Outcome::Finished;
        if (relaxed_ && search_.candidateCount >= 2) return Outcome::Finished;
        // The pump itself runs the program's events only every few milliseconds; asking it every
        // few dozen statements keeps its lock out of the walk's cost.
        if (mayPump && index % kPumpEvery == 0) pumpMessages();
        // Looked up afresh at every step: the program's handlers run inside the pump.
        const std::vector<std::string>& entries = memory().entries;
        // The last statement of the list is never scanned.
        if (index + 2 > entries.size()) return Outcome::Finished;
        // A memory loaded from inside the pump ends the walk: what it prepared fits no longer.
        if (usePrepared && (module().generation != generationAtStart_ || module().prepared->size() != entries.size())) {
            return Outcome::Finished;
        }
        const std::size_t current = index++;
        const std::string& t = entries[current];
        if (t.empty()) return Outcome::Finished;
        PreparedStatements& prepared = *module().prepared;
        StatementFacts facts;
        std::string_view loweredText;
        if (usePrepared) {
            facts = prepared.facts[current];
            loweredText = prepared.loweredText(current);
        } else {
            facts = statementFacts(t);
            loweredCopy = lowered(t);
            loweredText = loweredCopy;
        }
        if (facts.teaching) continue;
        if (filteredOut(facts, t)) continue;
        if (relaxed_ && strictCandidate_ == current) continue;

        const double value =
            usePrepared ? preparedScore(current, t, loweredText) : directScore(facts, t, loweredText);
        if (value < 0) continue;
        const int32_t n = search_.candidateCount;
        if (value > kDecisiveScore) {
            search_.candidateTexts[n] = t;
            search_.candidateScores[0] = value;
            search_.candidateOrder[0] = n;
            ++search_.candidateCount;
            return Outcome::Decided;
        }
        if (value >= settings_.minimumScore) {
            search_.candidateTexts[n] = t;
            search_.candidateScores[n] = value;
            search_.candidateOrder[n] = n;
            ++search_.candidateCount;
            if (!relaxed_) strictCandidate_ = current;
            if (search_.candidateCount >= kMaxCandidates) return Outcome::Finished;
        }
    }
}

void Scan::standInLastStatements() {
    memory().cursor = static_cast<double>(memory().text.size());
    search_.candidateTexts[0] = entryAtMemoryCursor();
    search_.candidateScores[0] = kFirstStandInScore;
    search_.candidateOrder[0] = 0;
    search_.candidateTexts[1] = entryAtMemoryCursor();
    search_.candidateScores[1] = kSecondStandInScore;
    search_.candidateOrder[1] = 1;
}

// Highest score first; equal scores keep the order in which the walk found them.
void Scan::sortCandidates() {
    const auto count = static_cast<std::size_t>(search_.candidateCount);
    std::vector<std::size_t> ranks(count);
    std::iota(ranks.begin(), ranks.end(), std::size_t{0});
    std::stable_sort(ranks.begin(), ranks.end(), [&](std::size_t a, std::size_t b) {
        return search_.candidateScores[a] > search_.candidateScores[b];
    });
    std::vector<double> scores(count);
    std::vector<int32_t> order(count);
    for (std::size_t r = 0; r < count; ++r) {
        scores[r] = search_.candidateScores[ranks[r]];
        order[r] = search_.candidateOrder[ranks[r]];
    }
    std::copy(scores.begin(), scores.end(), search_.candidateScores.begin());
    std::copy(order.begin(), order.end(), search_.candidateOrder.begin());
}

void Scan::run() {
    for (;;) {
        if (walk() == Outcome::Decided) return;
        if (search_.candidateCount >= 2) {
            sortCandidates();
            return;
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

void scanStatements(std::string searchText, const ScanSettings& settings) {
    ensureCandidateArrays();
    SearchState& search = searchState();
    replaceExact(searchText, ".", "");
    search.candidateCount = 0;
    search.switchedInMessage = searchText;
    simplifySearchText(searchText);

    WordList list(kSearchWordSlots);
    splitWords(searchText, list);
    std::vector<std::string> words = list.words();
    if (!words.empty() && words[0] != "I" && words[0] != "You") words[0] = lowerCase(words[0]);
    if (searchText.empty()) return;

    ScanModule& m = module();
    bool prepared = m.usePrepared;
    if (prepared) {
        if (!m.prepared->describes(memory().entries)) prepareStatementIndex();
        m.waitForPreparation();
        // A preparation that could not finish leaves this scan to work everything out itself.
        prepared = m.prepared->complete;
    }
    Scan scan(searchText, words, settings, prepared);
    scan.run();
}

InMessageForm inMessageForm(std::string_view text) {
    return {hasMeWord(text), hasYouWord(text), youBeforeMe(text), meBeforeYou(text), hasQuestionMark(text)};
}

}  // namespace zv
