#include "statement_scan.h"

#include <algorithm>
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

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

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

// The statement list as the scan last prepared it, with a copy of the texts so that a list
// changed behind the scan's back is noticed.
struct PreparedStatements {
    std::string texts;
    std::vector<std::size_t> textStart;  // one more than there are statements
    std::string loweredTexts;            // lowerCase(" " + statement + " ") for each
    std::vector<std::size_t> loweredStart;
    std::vector<StatementFacts> facts;

    std::size_t size() const { return facts.size(); }
    std::string_view text(std::size_t i) const {
        return std::string_view(texts).substr(textStart[i], textStart[i + 1] - textStart[i]);
    }
    std::string_view loweredText(std::size_t i) const {
        return std::string_view(loweredTexts).substr(loweredStart[i], loweredStart[i + 1] - loweredStart[i]);
    }
    bool describes(const std::vector<std::string>& entries) const {
        if (entries.size() != size()) return false;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (text(i) != entries[i]) return false;
        }
        return true;
    }
};

struct ScanModule {
    PreparedStatements prepared;
    bool usePrepared = true;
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
    PreparedStatements p;
    std::size_t total = 0;
    for (const std::string& e : entries) total += e.size();
    p.texts.reserve(total);
    p.loweredTexts.reserve(total + 2 * entries.size());
    p.textStart.reserve(entries.size() + 1);
    p.loweredStart.reserve(entries.size() + 1);
    p.facts.reserve(entries.size());
    for (const std::string& e : entries) {
        p.textStart.push_back(p.texts.size());
        p.texts += e;
        p.loweredStart.push_back(p.loweredTexts.size());
        p.loweredTexts += lowered(e);
        p.facts.push_back(statementFacts(e));
    }
    p.textStart.push_back(p.texts.size());
    p.loweredStart.push_back(p.loweredTexts.size());
    module().prepared = std::move(p);
}

// The in-message's form, read from the search text before it was simplified.
struct InMessageForm {
    bool me = false;
    bool you = false;
    bool youFirst = false;
    bool meFirst = false;
    bool question = false;
};

InMessageForm inMessageForm(std::string_view text) {
    return {hasMeWord(text), hasYouWord(text), youBeforeMe(text), meBeforeYou(text), hasQuestionMark(text)};
}

// The same-word term: every word of the search text that the statement contains counts whole, a
// word whose first five characters it contains counts half. Trivial words count nothing.
class SameWordScorer {
public:
    SameWordScorer(const std::vector<std::string>& words, std::string_view trivialText, int32_t value)
        : value_(value) {
        std::vector<std::string> members;
        for (const std::string& word : words) {
            if (contains(trivialText, word)) continue;
            Word w;
            w.whole = members.size();
            members.push_back(word);
            w.start = members.size();
            members.push_back(leftChars(word, 5));
            words_.push_back(w);
        }
        finder_ = SubstringSet(members);
        seen_.assign(members.size(), 0);
    }

    double score(std::string_view loweredStatement) {
        if (words_.empty()) return 0;
        found_.clear();
        finder_.findAll(loweredStatement, found_);
        if (found_.empty()) return 0;
        ++stamp_;
        for (std::size_t member : found_) seen_[member] = stamp_;
        double sum = 0;
        for (const Word& w : words_) {
            if (seen_[w.whole] == stamp_) sum += value_;
            else if (seen_[w.start] == stamp_) sum += value_ / 2.0;
        }
        return sum;
    }

private:
    struct Word {
        std::size_t whole = 0;
        std::size_t start = 0;
    };
    double value_;
    std::vector<Word> words_;
    SubstringSet finder_;
    std::vector<std::size_t> found_;
    std::vector<uint32_t> seen_;
    uint32_t stamp_ = 0;
};

// Everything a scan holds for the whole walk.
class Scan {
public:
    Scan(const std::string& text, const std::vector<std::string>& words, const ScanSettings& settings);
    void run();

private:
    enum class Outcome { Finished, Decided };
    Outcome walk();
    bool filteredOut(const StatementFacts& f, std::string_view t) const;
    double score(const StatementFacts& f, std::string_view t, std::string_view lowered);
    void standInLastStatements();
    void sortCandidates();

    const ScanSettings& settings_;
    SearchState& search_;
    InMessageForm in_;
    bool inMessageAsksAboutYou_ = false;
    std::string trivialText_;
    std::optional<KeywordScorer> keywords_;
    std::optional<WeightedWordScorer> weights_;
    std::optional<SameWordScorer> sameWords_;
    bool relaxed_ = false;
    // The entry a strict walk took as its one candidate, so the relaxed walk does not take it twice.
    std::optional<std::size_t> strictCandidate_;
};

Scan::Scan(const std::string& text, const std::vector<std::string>& words, const ScanSettings& settings)
    : settings_(settings), search_(searchState()) {
    const EngineValues& v = engineValues();
    in_ = inMessageForm(search_.switchedInMessage);
    inMessageAsksAboutYou_ =
        contains(search_.switchedInMessage, "you.") || contains(lowerCase(search_.switchedInMessage), "do you ");
    for (int category = 1; category <= kTrivialCategoryCount; ++category) trivialText_ += trivialWords(category);

    WeightedWordRows inMessageRows;
    const bool wordWeightsOn = !dataTexts().wordWeights.empty() && v.wordWeightsOn;
    if (wordWeightsOn) collectDT3Words(text, inMessageRows);
    if (v.fractalRelType == 0) {
        extractMatchWords(text);
    } else if (v.fractalRelType == 1) {
        search_.pairRows = WeightedWordRows{};
        collectWW3Words(text, search_.pairRows);
    }
    memory().cursor = static_cast<double>(memory().text.size());

    keywords_.emplace(matchWords(), trivialText_, settings.relatedWordValue);
    if (v.fractalRelType == 0 && wordWeightsOn) {
        weights_.emplace(inMessageRows, trivialText_, v.ww3MultiplierB);
    } else if (v.fractalRelType == 1) {
        weights_.emplace(search_.pairRows, trivialText_, wordPairFactor(v.ww3Multiplier, memory().text.size()));
    }
    sameWords_.emplace(words, trivialText_, settings.sameWordValue);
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

double Scan::score(const StatementFacts& f, std::string_view t, std::string_view loweredText) {
    double sum = keywords_->score(t, loweredText);
    // A statement about nothing in particular is scored on its keywords alone.
    if (!f.subject) return sum;
    if (weights_) sum += static_cast<double>(weights_->score(loweredText));
    sum += sameWords_->score(loweredText);
    return sum;
}

Scan::Outcome Scan::walk() {
    const bool usePrepared = module().usePrepared;
    const bool mayPump = !onReplyWorkerThread();
    std::size_t index = 0;
    std::string loweredCopy;
    for (;;) {
        if (stopRequested()) return Outcome::Finished;
        if (relaxed_ && search_.candidateCount >= 2) return Outcome::Finished;
        if (mayPump) pumpMessages();
        // Looked up afresh at every step: the program's handlers run inside the pump.
        const std::vector<std::string>& entries = memory().entries;
        const PreparedStatements& prepared = module().prepared;
        // The last statement of the list is never scanned.
        if (index + 2 > entries.size()) return Outcome::Finished;
        if (usePrepared && prepared.size() != entries.size()) return Outcome::Finished;
        const std::size_t current = index++;
        const std::string& t = entries[current];
        if (t.empty()) return Outcome::Finished;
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

        const double value = score(facts, t, loweredText);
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
    if (m.usePrepared && !m.prepared.describes(memory().entries)) prepareStatementIndex();
    Scan scan(searchText, words, settings);
    scan.run();
}

}  // namespace zv
