/*
 * Finds a reply by scanning the memory text in shares, one per slot, and taking the statement with
 * the best score. divideMemoryAmongSlots has to fill the shares and set the slot count before
 * searchStatementsThreaded, which starts a thread per slot, joins them, picks the winner, rewrites
 * it and stores it as the chosen reply. Within a slot, SlotSearch repeats rounds: SlotScan fills
 * the slot's tables with scored candidates, then SlotSearch takes one not said lately, or goes on
 * to the next round and in the end to a default reply. The slots share one SearchRun and leave
 * their results under their own index in the threaded state. findStatement runs a single slot on
 * the caller's thread, with the Traced rules.
 */
#include "threaded_search.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>

#include "core.h"
#include "debug_trace.h"
#include "engine_values.h"
#include "memory.h"
#include "person_switch.h"
#include "personality_files.h"
#include "pronoun_fix.h"
#include "related_words.h"
#include "reply_history.h"
#include "reply_turn.h"
#include "reply_selection.h"
#include "statement_scan.h"
#include "statement_search.h"
#include "word_class.h"
#include "word_split.h"
#include "zv/numbers.h"
#include "zv/random.h"
#include "zv/text.h"

namespace zv {
namespace {

ThreadedSearchState& state() {
    static ThreadedSearchState& threaded = lasting<ThreadedSearchState>();
    return threaded;
}

// Assigns a fresh value into the same object, so references already taken from state() stay valid.
void resetThreadedSearch() { state() = ThreadedSearchState{}; }
ZV_REGISTER_RESET(resetThreadedSearch);

constexpr std::string_view kBlankLine = "\r\n\r\n";
// A memory of up to this many bytes counts as short, which sets both how many ring slots a
// candidate is compared with and where writing to the rings wraps.
constexpr std::size_t kShortMemory = 10000;
// Above this memory size a statement that also stands in the loaded log of earlier runs is
// rejected.
constexpr std::size_t kLongMemoryForEarlierRuns = 44444;
constexpr std::size_t kShortRingSlots = 20;
constexpr std::size_t kLongRingSlots = 100;
constexpr std::size_t kQuestionRingSlots = 30;
// The index at which storeInRing starts again at slot 0, for a short and for a longer memory.
constexpr int16_t kShortRingLength = 30;
constexpr int16_t kLongRingLength = 100;
constexpr double kForcedWordValue = 50;
// The slot tables hold at most as many candidates as the single search's.
constexpr int32_t kMaxSlotCandidates = kMaxCandidates;

enum class SlotWorker {
    Standard,  // the slot threads' search
    Traced,    // the second worker: traces the in-message's form, its own round rules and score
};

// What every slot of one search shares. The caller's thread fills it before the slots start and
// reads it after they have ended; during the search the slots only read it, except the values
// they may all set (atomics).
struct SearchRun {
    // The text that is scored. The filters and the choice of reply read the line as the user wrote
    // it instead.
    std::string switchedInMessage;
    InMessageForm in;  // read once per search from the person-switched in-message
    bool inMessageAsksAboutYou = false;
    int32_t minimumScore = 0;
    int32_t maximumScore = 0;
    // These two start from the engine values, but a Standard slot may raise them in mid-search.
    // Other slots see the change at their next scan, since a scan loads them once at its start.
    std::atomic<double> sameWordValue{0};
    std::atomic<double> relatedWordValue{0};
    std::atomic<bool> defaultReplyGiven{false};
    std::atomic<bool> spaceAppended{false};
    std::string trivialText;  // lists 1, 2 and 3 together
};

// Has to finish before a slot starts: it writes to the engine values and the search state, which
// the slots read without a lock.
void prepareRun(SearchRun& run) {
    EngineValues& v = engineValues();
    run.minimumScore = roundToInt(v.minimumRelevance);
    run.maximumScore = roundToInt(v.maximumRelevance);
    run.sameWordValue = roundToInt(v.sameWordValue);
    run.relatedWordValue = v.relatedWordValue;
    // The rounded value is written back into the engine values, where askForQuestion compares it
    // with its roll.
    v.questionFrequencyValue = roundToInt(v.questionFrequencyValue);
    run.switchedInMessage = replyTurn().currentInMessage;
    switchPerson(run.switchedInMessage);
    searchState().switchedInMessage = run.switchedInMessage;
    const std::string& s = run.switchedInMessage;
    run.in = inMessageForm(s);
    // The first test is case-sensitive, the second is not. Either one makes skipped() drop
    // questions that hold a you word.
    run.inMessageAsksAboutYou = contains(s, "you.") || contains(lowerCase(s), "do you ");
    for (int category = 1; category <= kTrivialCategoryCount; ++category) run.trivialText += trivialWords(category);
}

bool memoryIsShort() { return memory().text.size() <= kShortMemory; }

// The second text is a pattern, so characters such as * or [ in a stored reply act as wildcards
// and not as themselves.
bool likeIgnoringCase(const std::string& text, const std::string& pattern) {
    return isLike(lowerCase(text), lowerCase(pattern));
}

// The four characters that end one before the last character.
std::string endBeforeLast(std::string_view text) { return piece(text, static_cast<long long>(text.size()) - 5, 4); }

// ---------------------------------------------------------------------------------------------
// One slot's scan.

// The word-class tests share one finder whose search is not safe to run from two threads at once.
StatementFacts factsOf(const std::string& statement) {
    // One mutex for all slots: classifying goes one statement at a time, while scoring and
    // filtering still run side by side.
    static std::mutex classifying;
    std::lock_guard lock(classifying);
    return statementFacts(statement);
}

// The limits of one round. SlotSearch keeps a single ScanRound for the whole search, so each
// relaxation builds on the one before.
struct ScanRound {
    int32_t round = 0;
    double minimumScore = 0;
    double maximumScore = 0;
    bool question = false;  // the slot asks for a question
};

// Makes one pass over the slot's share and fills its tables. The texts stay in walk order; scores
// are held by rank, and order gives for each rank the index of its text.
class SlotScan {
public:
    SlotScan(SearchRun& run, int32_t slot, SlotWorker worker, SlotTables& tables)
        : run_(run), slot_(slot), worker_(worker), tables_(tables), values_(engineValues()) {}

    void run(std::string text, const std::string& inMessage, const ScanRound& round);

private:
    bool skipped(const std::string& t, const StatementFacts& f, const std::string& inMessage, bool askQuestion) const;
    void append(const std::string& t, double value);
    void sort();

    SearchRun& run_;
    int32_t slot_;
    SlotWorker worker_;
    SlotTables& tables_;
    const EngineValues& values_;
};

void SlotScan::run(std::string text, const std::string& inMessage, const ScanRound& round) {
    // Candidates of an earlier round must not mix with this one's. The keywords and weighted words
    // are kept, because they are built in round 0 and used again in later rounds.
    tables_.texts.clear();
    tables_.scores.clear();
    tables_.order.clear();
    // Scored as the reply path's search scores, with the values the round has; that search drops
    // the full stops first.
    replaceExact(text, ".", "");
    simplifySearchText(text);
    if (worker_ == SlotWorker::Traced) {
        const InMessageForm& in = run_.in;
        ZV_TRACE("\nOMessageHasMe:" + plainNumberText(int32_t{in.me}));
        ZV_TRACE("\nOMessageHasYou:" + plainNumberText(int32_t{in.you}));
        ZV_TRACE("\nOMessageYouBeforeMe:" + plainNumberText(int32_t{in.youFirst}));
        ZV_TRACE("\nOMessageMeBeforeYou:" + plainNumberText(int32_t{in.meFirst}));
        ZV_TRACE("\nOMessageIsQ:" + plainNumberText(int32_t{in.question}));
    }
    // With nothing left to score the tables stay empty, so the slot finds no candidate in this
    // round.
    if (text.empty()) return;
    // The text is the same in every round and only the limits change, so the word tables are
    // worked out once. The relation type decides which of the two is filled.
    if (round.round == 0) {
        if (values_.fractalRelType == 0) extractMatchWordsInto(text, relatedWords().text, tables_.keywords);
        if (values_.fractalRelType == 1) collectWW3Words(text, tables_.weighted);
    }

    // The scorer gets the minimum cut to a whole number, while the test in the loop below uses the
    // fraction: a minimum of 16.67 is passed on as 16, but a statement scoring 16.5 is still
    // dropped.
    const ScanSettings settings{static_cast<int32_t>(round.minimumScore), roundToInt(run_.sameWordValue.load()),
                                run_.relatedWordValue.load()};
    TextScore score(text, searchWordsOf(text), tables_.keywords, tables_.weighted, settings);

    const std::string& memoryText = state().slotMemoryTexts[static_cast<std::size_t>(slot_)];
    const std::string& lastReply = replyHistory().rawOutMessage;
    // The walk starts at the end of the share and works backwards, so later statements are met
    // first.
    double cursor = static_cast<double>(memoryText.size());
    // The Traced worker runs on its caller's thread, so it has to look for a stop request and keep
    // messages moving. The slot threads do neither and walk their share without a break for it.
    const bool onEngineThread = worker_ == SlotWorker::Traced;
    for (;;) {
        if (onEngineThread) {
            if (stopRequested()) break;
            if (!onReplyWorkerThread()) pumpMessages();
        }
        const std::string t = entryAtCursor(memoryText, cursor);
        if (t.empty()) break;
        if (t == lastReply || isLike(t, "*=*")) continue;
        const StatementFacts facts = factsOf(t);
        if (skipped(t, facts, inMessage, round.question)) continue;
        const double value = score(t, facts.subject);
        // A negative score is dropped even if the round's minimum has itself fallen below zero.
        if (value < 0 || value < round.minimumScore) continue;
        if (worker_ == SlotWorker::Traced && value > round.maximumScore) {
            // A statement above the round's maximum ends the scan at once, on top, unsorted: the
            // earlier top drops out and the later candidates keep their places and scores.
            append(t, 0);
            // With scores 40, 60 and a maximum of 80, a new statement scoring 90 gives scores 90,
            // 60, 0 and order 2, 1, 2: rank 0 now names the new text and rank 1 is untouched.
            tables_.scores[0] = value;
            tables_.order[0] = tables_.count() - 1;
            return;
        }
        append(t, value);
        // The scan keeps the first candidates it meets, not the best of the share. A scope of 0 or
        // with a fraction never equals the count, so then just the fixed limit ends the scan
        // early.
        if (static_cast<double>(tables_.count()) == values_.scopeValue || tables_.count() >= kMaxSlotCandidates) break;
    }
    // Reached after a stop request too, so the candidates found so far are still ranked.
    sort();
}

// True when one of the rules rules the statement out. Here f describes the statement and in the
// person-switched in-message, while inMessage is the line as the user wrote it.
bool SlotScan::skipped(const std::string& t, const StatementFacts& f, const std::string& inMessage,
                       bool askQuestion) const {
    const InMessageForm& in = run_.in;
    const BehaveSwitches& suppress = selectionState().suppress;
    const bool inNaughty = wordClassFlags().inMessageNaughty;
    if (f.question && f.me && !f.you) return true;
    if (askQuestion && !f.question) return true;
    if (f.me && f.question && f.you && f.meFirst) return true;
    if (in.question && in.meFirst && f.youFirst) return true;
    if (in.you && !in.me && f.me) return true;
    if (in.question && f.question) return true;
    // When both words stand in the in-message, their order counts. If me comes first there, the
    // statement must have me first as well; if you comes first, a statement with me first is
    // dropped.
    if (in.you && in.me && ((in.youFirst && f.meFirst) || (in.meFirst && !f.meFirst))) return true;
    if (lowerCase(values_.botsName) == "zuva") {
        for (std::string_view w : {"my cock", "my penis", "your pussy", "your vagina", "your clit"}) {
            if (contains(t, w)) return true;
        }
        if (f.question) {
            for (std::string_view w : {"I want", "girl", "your boy", "wife", "your husband"}) {
                if (contains(t, w)) return true;
            }
            if (contains(lowerCase(t), "do i ")) return true;
        }
    }
    if (f.question && f.you && run_.inMessageAsksAboutYou) return true;
    if (suppress.ego == 1 && f.me) return true;
    if (values_.horny == 10 && inNaughty && !f.naughty) return true;
    if (suppress.love == 1 && f.romantic) return true;
    if (suppress.horny == 1 && f.naughty) return true;
    for (int i = 0; i < kIdeaCount; ++i) {
        const std::string& idea = values_.ideaTexts[static_cast<std::size_t>(i)];
        // Ideas shorter than two characters are passed over, so a single letter cannot suppress
        // nearly every statement.
        if (idea.size() > 1 && suppress.ideas[static_cast<std::size_t>(i)] == 1 && contains(t, idea)) return true;
    }
    if (values_.ideasOnly) {
        bool onIdea = false;
        // An empty idea does not count as a match, so with all ideas empty this switch drops every
        // statement.
        for (const std::string& idea : values_.ideaTexts) onIdea = onIdea || (!idea.empty() && contains(t, idea));
        if (!onIdea) return true;
    }
    // The behave switches of the settings.
    if (values_.libidoBehave && !inNaughty && f.naughty) return true;
    // The pattern asks for a last character other than a question mark, so the rule rests when the
    // user's line ends in one or is empty.
    if (values_.egoBehave && !hasMeWord(inMessage) && isLike(inMessage, "*[!?]") && f.me) return true;
    if (values_.loveBehave && !wordClassFlags().inMessageRomantic && f.romantic) return true;
    for (int i = 0; i < kIdeaCount; ++i) {
        const std::string& idea = values_.ideaTexts[static_cast<std::size_t>(i)];
        // An idea is held back until the user's own line mentions it.
        if (values_.ideaBehave[static_cast<std::size_t>(i)] && !contains(inMessage, idea) && contains(t, idea)) return true;
    }
    return false;
}

// The index is read before the text goes in, so the new entry in order points at that text.
void SlotScan::append(const std::string& t, double value) {
    tables_.order.push_back(tables_.count());
    tables_.texts.push_back(t);
    tables_.scores.push_back(value);
}

// Highest score first; equal scores keep the walk's order.
void SlotScan::sort() {
    // Ranks are sorted and the texts stay where they are. Scores 30, 50, 50 with order 0, 1, 2
    // become 50, 50, 30 with order 1, 2, 0.
    std::vector<std::size_t> ranks(tables_.scores.size());
    std::iota(ranks.begin(), ranks.end(), std::size_t{0});
    std::stable_sort(ranks.begin(), ranks.end(), [this](std::size_t a, std::size_t b) { return tables_.scores[a] > tables_.scores[b]; });
    std::vector<double> scores;
    std::vector<int32_t> order;
    for (std::size_t r : ranks) {
        scores.push_back(tables_.scores[r]);
        order.push_back(tables_.order[r]);
    }
    tables_.scores = std::move(scores);
    tables_.order = std::move(order);
}

// ---------------------------------------------------------------------------------------------
// One slot's rounds.

class SlotSearch {
public:
    // scan_ keeps a reference to this object's tables_, so a SlotSearch must not be copied or
    // moved: the copy's scan would fill the tables of the original.
    SlotSearch(SearchRun& run, std::string inMessage, int32_t slot, SlotWorker worker)
        : run_(run), m_(std::move(inMessage)), slot_(slot), worker_(worker), scan_(run, slot, worker, tables_) {}

    void run();

private:
    bool askForQuestion();
    void relaxRound(ScanRound& round, int32_t counter);
    void giveDefaultReply();
    bool takeNewOrUnsaidQuestionAnswer();
    bool takeUnsaidStatement(int32_t counter);
    void take(int32_t rank) {
        lastRank_ = rank;
        state().slotBestStatements[static_cast<std::size_t>(slot_)] = tables_.textAtRank(rank);
    }

    SearchRun& run_;
    std::string m_;
    int32_t slot_;
    SlotWorker worker_;
    SlotTables tables_;
    SlotScan scan_;
    // The rank looked at last, whether taken or rejected; run() reports its score. It is not set
    // back between rounds.
    int32_t lastRank_ = 0;
    bool maximumPassed99_ = false;
    // Compared across candidates and ring slots within the search.
    std::string candidateStart_, candidateEnd_, ringStart_, ringEnd_;
};

// The roll passes when it is not above the frequency: at 25, rolls 0 to 25 pass. A Standard slot
// also refuses to ask when the user's line has a question mark itself.
bool SlotSearch::askForQuestion() {
    const int r = randomInt() % 100;
    if (engineValues().questionFrequencyValue < r) return false;
    return worker_ == SlotWorker::Traced || !hasQuestionMark(m_);
}

void SlotSearch::relaxRound(ScanRound& round, int32_t counter) {
    if (counter < 1) return;
    if (worker_ == SlotWorker::Standard) {
        // Takes off a third of the starting minimum each time: 30 goes to 20, 10 and 0 in rounds 1
        // to 3.
        round.minimumScore -= run_.minimumScore / 3.0;
        return;
    }
    round.minimumScore -= 10;
    if (round.minimumScore < 0) round.minimumScore = 1;
    // The maximum climbs by 20 until it passes 99, returns to the configured value, then falls by
    // 20 a round, no lower than 5. From 70 it runs 90, 70 (110 was too high), 50, 30, 10.
    if (!maximumPassed99_) {
        round.maximumScore += 20;
        if (round.maximumScore > 99) {
            maximumPassed99_ = true;
            round.maximumScore = engineValues().maximumRelevance;
        }
    } else {
        round.maximumScore = std::max(5.0, round.maximumScore - 20);
    }
}

// Writes the statement but not the score. When the user's line holds no question mark and default
// replies are blocked, the slot keeps the statement it had before and no flag is set.
void SlotSearch::giveDefaultReply() {
    const EngineValues& v = engineValues();
    std::string& statement = state().slotBestStatements[static_cast<std::size_t>(slot_)];
    if (isLike(m_, "*[?]*")) {
        statement = v.defaultQuestionReplies[static_cast<std::size_t>(randomInt() % kDefaultQuestionReplyCount)];
    } else if (!v.defaultRepliesBlocked) {
        statement = v.defaultReplies[static_cast<std::size_t>(randomInt() % kDefaultReplyCount)];
    } else {
        return;
    }
    run_.defaultReplyGiven = true;
}

// A new question takes the best candidate; the same question again takes the best one not said in
// the last thirty replies.
bool SlotSearch::takeNewOrUnsaidQuestionAnswer() {
    if (m_ != searchState().lastSearchedInMessage) {
        if (tables_.count() == 0) return false;
        take(0);
        return true;
    }
    const auto& recent = searchState().recentReplies;
    for (int32_t n = 0; n < tables_.count(); ++n) {
        // Noted before the comparison, so a round that rejects all its candidates still leaves the
        // last one's rank behind.
        lastRank_ = n;
        const std::string& c = tables_.textAtRank(n);
        bool said = false;
        for (std::size_t j = 0; j < kQuestionRingSlots && !said; ++j) said = likeIgnoringCase(c, recent[j]);
        if (!said) {
            take(n);
            return true;
        }
    }
    return false;
}

bool SlotSearch::takeUnsaidStatement(int32_t counter) {
    // A one-word line gets a blank at its end, which stays in m_ for later rounds. The flag lets
    // applySlotEffects do the same to the turn's line once the slots have ended.
    if (!contains(m_, " ")) {
        m_ += ' ';
        run_.spaceAppended = true;
    }
    const SearchState& search = searchState();
    const std::string& earlierRuns = replyHistory().loadedRawOutLog;
    const std::size_t memoryLength = memory().text.size();
    const bool longMemoryType = memory().type == "Long";
    const std::size_t ringSlots = memoryIsShort() ? kShortRingSlots : kLongRingSlots;
    for (int32_t n = 0; n < tables_.count(); ++n) {
        lastRank_ = n;
        const std::string& c = tables_.textAtRank(n);
        bool rejected = false;
        for (std::size_t j = 0; j < ringSlots && !rejected; ++j) {
            const std::string& ringB = search.recentRepliesB[j];
            // A match with a recent reply in either ring rejects the candidate in every round; the
            // continue then ends the loop through its condition.
            if (likeIgnoringCase(c, ringB) || likeIgnoringCase(c, search.recentReplies[j])) {
                rejected = true;
                continue;
            }
            // The looser tests below stop after round 3, so rounds 4 and 5, which only the Traced
            // worker scans, reject nothing but recent replies. They are also left out for lines of
            // up to four characters.
            if (counter > 3 || m_.size() <= 4) continue;
            if (c.size() > 5) {
                candidateStart_ = leftChars(c, 4);
                candidateEnd_ = endBeforeLast(c);
            }
            if (ringB.size() > 5) {
                ringStart_ = leftChars(ringB, 4);
                ringEnd_ = endBeforeLast(ringB);
            }
            rejected = (!earlierRuns.empty() && memoryLength > kLongMemoryForEarlierRuns && contains(earlierRuns, c)) ||
                       equalsNoCase(c, m_) || (longMemoryType && equalsNoCase(candidateEnd_, endBeforeLast(m_))) ||
                       equalsNoCase(candidateStart_, ringStart_) || equalsNoCase(candidateEnd_, ringEnd_);
        }
        if (!rejected) {
            take(n);
            return true;
        }
    }
    return false;
}

void SlotSearch::run() {
    // Drawn once and kept for all rounds. The roll comes before the test for an empty line, and an
    // empty line leaves the slot's earlier statement and score in place.
    const bool question = askForQuestion();
    if (m_.empty()) return;
    const EngineValues& v = engineValues();
    ScanRound round;
    round.minimumScore = run_.minimumScore;
    round.maximumScore = run_.maximumScore;
    round.question = question;
    // Rounds count from 0, so a Traced slot scans at most six times and a Standard slot four.
    const int32_t lastScanRound = worker_ == SlotWorker::Traced ? 5 : 3;
    for (int32_t counter = 0;; ++counter) {
        round.round = counter;
        if (v.relaxedRetry) {
            relaxRound(round, counter);
            // The tables still hold the round before. From round 4 on, more than two candidates
            // there mean that the top one is taken although it was rejected as said, ahead of a
            // default reply.
            if (counter > 3 && tables_.count() > 2) {
                take(0);
                break;
            }
        }
        if (counter > lastScanRound) {
            giveDefaultReply();
            break;
        }
        // A Standard slot that wants a question and has none after two rounds raises both word
        // values. They belong to the shared run, so later scans of the other slots use them too.
        if (worker_ == SlotWorker::Standard && counter >= 2 && question) {
            run_.sameWordValue = kForcedWordValue;
            run_.relatedWordValue = kForcedWordValue;
        }
        // Scored on the person-switched line, as the reply path's search scores it; the filters
        // read the line as the user wrote it.
        scan_.run(run_.switchedInMessage, m_, round);
        if (isLike(m_, "*[?]*") ? takeNewOrUnsaidQuestionAnswer() : takeUnsaidStatement(counter)) break;
    }
    // lastRank_ may come from an earlier round with more candidates, so it is checked against the
    // last scan's count before it is used as an index. An empty last scan gives 0.
    const bool examined = lastRank_ < tables_.count();
    state().slotBestScores[static_cast<std::size_t>(slot_)] = examined ? tables_.scores[static_cast<std::size_t>(lastRank_)] : 0;
}

// The line is passed by value, so each thread changes its own copy. The run goes by pointer
// because its atomics cannot be copied, and it must outlive the thread.
void slotSearchThread(SearchRun* run, std::string inMessage, int32_t slot) {
    SlotSearch(*run, std::move(inMessage), slot, SlotWorker::Standard).run();
}

// What the slots changed of the engine's turn, applied once they have all ended.
void applySlotEffects(const SearchRun& run) {
    ReplyTurn& turn = replyTurn();
    // Several slots may have set the flag, but a single blank is added, and none if the line
    // already has one.
    if (run.spaceAppended && !contains(turn.currentInMessage, " ")) turn.currentInMessage += ' ';
    if (run.defaultReplyGiven) turn.defaultReplyFlag = true;
}

void storeInRing(std::array<std::string, kRingSlots>& ring, int16_t& index, const std::string& reply) {
    ring[static_cast<std::size_t>(index)] = reply;
    ++index;
    // With a short memory, index 29 is written and the next reply goes to slot 0. An index left
    // above the limit by a formerly longer memory also returns to 0 after one write.
    if (index >= (memoryIsShort() ? kShortRingLength : kLongRingLength)) index = 0;
}

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

// Cuts the memory at blank lines, strips line breaks left at either end and drops empty pieces.
// The last statement needs no blank line after it.
std::vector<std::string> memoryStatements() {
    std::vector<std::string> statements;
    const std::string& text = memory().text;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(kBlankLine, start);
        std::string statement = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (!statement.empty() && isLineBreak(statement.front())) statement.erase(0, 1);
        while (!statement.empty() && isLineBreak(statement.back())) statement.pop_back();
        if (!statement.empty()) statements.push_back(std::move(statement));
        if (end == std::string::npos) return statements;
        start = end + kBlankLine.size();
    }
}

}  // namespace

ThreadedSearchState& threadedSearch() { return state(); }

void divideMemoryAmongSlots(int32_t slots) {
    ThreadedSearchState& s = state();
    s.searchThreadCount = std::clamp(slots, int32_t{0}, kMaxSearchSlots);
    // Clears all shares, also those past the new count, so nothing of an earlier, larger division
    // remains.
    for (std::string& text : s.slotMemoryTexts) text.clear();
    if (s.searchThreadCount == 0) return;
    const std::vector<std::string> statements = memoryStatements();
    const auto count = static_cast<std::size_t>(s.searchThreadCount);
    // Five statements over two slots give shares 0, 0, 0, 1, 1. With two statements and four
    // slots, shares 0 and 2 get one each and the others stay empty.
    for (std::size_t i = 0; i < statements.size(); ++i) {
        // Statement i goes to share i * slots / statements, so the shares keep the memory's order.
        const std::size_t slot = i * count / statements.size();
        s.slotMemoryTexts[slot] += statements[i];
        // Closes every statement with the separator, which keeps neighbours apart when the share
        // is walked.
        s.slotMemoryTexts[slot] += kBlankLine;
    }
}

void searchStatementsThreaded() {
    SearchRun run;
    prepareRun(run);
    ThreadedSearchState& s = state();
    const int32_t slots = std::clamp(s.searchThreadCount, int32_t{0}, kMaxSearchSlots);
    const std::string inMessage = replyTurn().currentInMessage;
    std::vector<std::thread> threads;
    // Reserved up front so that the vector need not grow while threads are already running: an
    // exception that destroyed a thread not yet joined would end the program.
    threads.reserve(static_cast<std::size_t>(slots));
    for (int32_t slot = 0; slot < slots; ++slot) {
        try {
            threads.emplace_back(slotSearchThread, &run, inMessage, slot);
        } catch (const std::system_error&) {
            // A slot whose thread cannot start keeps its earlier entries.
        }
    }
    // The run lives on this function's stack and the slots' results are read below, so all threads
    // must have ended first.
    for (std::thread& thread : threads) thread.join();
    applySlotEffects(run);

    // The best score wins; a tie is broken at random. Without slots, slot 0's entries stand.
    const auto compared = static_cast<std::size_t>(std::max(slots, int32_t{1}));
    double best = s.slotBestScores[0];
    for (std::size_t slot = 1; slot < compared; ++slot) best = std::max(best, s.slotBestScores[slot]);
    std::vector<std::size_t> tied;
    for (std::size_t slot = 0; slot < compared; ++slot) {
        // Exact comparison is enough here, because best is a copy of one of these scores; at least
        // one slot is therefore in the list.
        if (s.slotBestScores[slot] == best) tied.push_back(slot);
    }
    const std::size_t winner = tied[static_cast<std::size_t>(randomPick(static_cast<int>(tied.size())))];
    SearchState& search = searchState();
    search.lastRelevanceScore = s.slotBestScores[winner];
    // Records the statement as it stands in the memory, before the reply is rewritten below.
    recordSearchChoice(s.slotBestStatements[winner]);

    std::string reply = s.slotBestStatements[winner];
    swapPronouns(reply);
    switchPersonCased(reply);
    finishSentence(reply);
    replyTurn().chosenReply = reply;
    // Read after applySlotEffects, so it includes a blank added there. The next search compares
    // its line with this to tell a repeated question from a new one.
    search.lastSearchedInMessage = replyTurn().currentInMessage;
    storeInRing(search.recentReplies, search.recentReplyIndex, reply);
    storeInRing(search.recentRepliesB, search.recentReplyIndexB, reply);
}

// Searches the share of one slot on the calling thread and leaves statement and score in that
// slot's entries. It chooses no winner and does not touch the chosen reply or the rings. A slot
// number out of range does nothing.
void findStatement(const std::string& inMessage, int32_t slot) {
    if (slot < 0 || slot >= kMaxSearchSlots) return;
    SearchRun run;
    prepareRun(run);
    SlotSearch(run, inMessage, slot, SlotWorker::Traced).run();
    applySlotEffects(run);
}

}  // namespace zv
