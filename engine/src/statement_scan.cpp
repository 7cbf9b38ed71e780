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
