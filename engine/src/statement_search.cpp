#include "statement_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <string_view>

#include "core.h"
#include "engine_values.h"
#include "memory.h"
#include "person_switch.h"
#include "reply_history.h"
#include "reply_turn.h"
#include "statement_scan.h"
#include "zv/numbers.h"
#include "zv/random.h"
#include "zv/text.h"

namespace zv {
namespace {

constexpr std::string_view kBlankLine = "\r\n\r\n";
constexpr std::size_t kSmallMemory = 10000;
constexpr int kSmallRing = 5;
constexpr int kLargeRing = 100;
constexpr int kQuestionRingSlots = 6;
// A question skips the log of earlier runs unless the memory is larger than this.
constexpr std::size_t kQuestionLogMemory = 44000;

SearchState& state() {
    static SearchState& search = lasting<SearchState>();
    return search;
}

void resetSearch() { state() = SearchState{}; }
ZV_REGISTER_RESET(resetSearch);

bool hasPatternCharacter(std::string_view text) { return text.find_first_of("*?#[") != std::string_view::npos; }

// A ring slot taken as a pattern, prepared once per search: most slots hold plain text, for which
// the pattern test is a comparison.
struct RingPattern {
    std::string lowered;
    bool plain = true;
    // The characters before the first pattern character, which every matching text starts with:
    // most candidates fail there without the pattern being read.
    std::string_view literalStart;

    explicit RingPattern(const std::string& slot) : lowered(lowerCase(slot)), plain(!hasPatternCharacter(lowered)) {
        literalStart = std::string_view(lowered).substr(0, lowered.find_first_of("*?#["));
    }
    RingPattern(const RingPattern&) = delete;
    RingPattern& operator=(const RingPattern&) = delete;
    bool matches(const std::string& loweredText) const {
        if (plain) return loweredText == lowered;
        return loweredText.starts_with(literalStart) && isLike(loweredText, lowered);
    }
    // The same for a text not yet lowered: a plain slot compares it letter case aside, and only a
    // pattern needs the lowered text, made once into `loweredText` when it is first needed.
    bool matches(std::string_view text, std::optional<std::string>& loweredText) const {
        if (plain) return text.size() == lowered.size() && equalsNoCase(text, lowered);
        if (!loweredText) loweredText = lowerCase(text);
        return matches(*loweredText);
    }
};

std::deque<RingPattern> ringPatterns(const std::array<std::string, kRingSlots>& ring, int slots) {
    std::deque<RingPattern> patterns;
    for (int j = 0; j < slots; ++j) patterns.emplace_back(ring[j]);
    return patterns;
}

// The four characters that end one before the text's last character.
std::string endPiece(std::string_view text) { return piece(text, static_cast<long long>(text.size()) - 5, 4); }

std::string_view candidateViewAtRank(int32_t rank);
void readCandidatesAhead(int32_t rank);

// Four characters lowered as equalsNoCase compares them, in one number; a text of another length
// gets a key no four characters give.
constexpr uint64_t kNoKey = uint64_t{1} << 32;
uint64_t pieceKey(std::string_view four) {
    if (four.size() != 4) return kNoKey;
    uint64_t key = 0;
    for (char c : four) key = key << 8 | static_cast<unsigned char>(lowerChar(c));
    return key;
}

// The ring's starts and ends as keys, to tell at once whether a candidate's start or end is one of
// them.
class PieceKeys {
public:
    void add(std::string_view four) { keys_.push_back(pieceKey(four)); }
    void seal() {
        std::sort(keys_.begin(), keys_.end());
        keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
    }
    bool holds(std::string_view four) const {
        const uint64_t key = pieceKey(four);
        return key != kNoKey && std::binary_search(keys_.begin(), keys_.end(), key);
    }

private:
    std::vector<uint64_t> keys_;
};

// Candidates said recently, repeating the user, or said in an earlier run are passed over. Returns
// the surviving rank, or -1.
int32_t rejectStatements(const std::string& searchText, const std::string& inMessage) {
    SearchState& s = state();
    const std::string& loadedLog = replyHistory().loadedRawOutLog;
    const bool checkLog = !loadedLog.empty() && !memory().text.empty();
    const int slots = ringLengthInForce();
    const std::deque<RingPattern> ringB = ringPatterns(s.recentRepliesB, slots);
    const std::deque<RingPattern> ring = ringPatterns(s.recentReplies, slots);
    const bool compareEnds = inMessage.size() > 4;
    const std::string inMessageEnd = endPiece(inMessage);
    // Each slot's start and end, taken once per search; a slot too short for them leaves those
    // of the slot compared before it (of this candidate or the one before) in force.
    std::vector<std::string> slotStarts(static_cast<std::size_t>(slots)), slotEnds(static_cast<std::size_t>(slots));
    for (int j = 0; j < slots; ++j) {
        const std::string& slotB = s.recentRepliesB[j];
        if (slotB.size() <= 5) continue;
        slotStarts[j] = leftChars(slotB, 4);
        slotEnds[j] = endPiece(slotB);
    }
    // These carry over between candidates and slots within one search.
    std::string candidateStart, candidateEnd;
    const std::string* ringStart = nullptr;
    const std::string* ringEnd = nullptr;
    const std::string none;

    // When the first slot of the ring holds more than five characters, every slot's start and end
    // comparison reads the start and end of a slot of the ring (its own, or the last long one
    // before it), never one carried over from the candidate before: a candidate is then passed over
    // exactly when it is in the log, matches a slot, repeats the user, or has the start or the end
    // of a long slot. Most candidates of a conversation fail there, so the slots' patterns are
    // read for the few that do not.
    const bool startsAndEndsOfTheRing = compareEnds && slots > 0 && s.recentRepliesB[0].size() > 5;
    PieceKeys ringStarts, ringEnds;
    if (startsAndEndsOfTheRing) {
        for (int j = 0; j < slots; ++j) {
            if (s.recentRepliesB[j].size() <= 5) continue;
            ringStarts.add(slotStarts[j]);
            ringEnds.add(slotEnds[j]);
        }
        ringStarts.seal();
        ringEnds.seal();
    }
    for (int32_t n = 0; n < s.candidateCount; ++n) {
        const std::string_view c = candidateViewAtRank(n);
        readCandidatesAhead(n);
        const bool inLog = checkLog && contains(loadedLog, c);
        if (startsAndEndsOfTheRing) {
            std::optional<std::string> lowered;
            auto matchesSlot = [&](int j) { return ringB[j].matches(c, lowered) || ring[j].matches(c, lowered); };
            // Slot 0 decides whether the candidate's start and end are taken, as the loop below does.
            if (inLog || matchesSlot(0)) continue;
            if (c.size() > 5) {
                candidateStart = leftChars(c, 4);
                candidateEnd = endPiece(c);
            }
            if (equalsNoCase(searchText, c) || equalsNoCase(candidateEnd, inMessageEnd)) continue;
            if (ringStarts.holds(candidateStart) || ringEnds.holds(candidateEnd)) continue;
            bool matched = false;
            for (int j = 1; j < slots && !matched; ++j) matched = matchesSlot(j);
            if (!matched) return n;
            continue;
        }
        const std::string lowered = lowerCase(c);
        bool rejected = false;
        bool endsTaken = false;
        bool repeatsUser = false;
        for (int j = 0; j < slots && !rejected; ++j) {
            if (inLog || ringB[j].matches(lowered) || ring[j].matches(lowered)) {
                rejected = true;
                break;
            }
            if (!compareEnds) continue;
            if (!endsTaken) {
                endsTaken = true;
                if (c.size() > 5) {
                    candidateStart = leftChars(c, 4);
                    candidateEnd = endPiece(c);
                }
                repeatsUser = equalsNoCase(searchText, c) || equalsNoCase(candidateEnd, inMessageEnd);
            }
            if (s.recentRepliesB[j].size() > 5) {
                ringStart = &slotStarts[j];
                ringEnd = &slotEnds[j];
            }
            rejected = repeatsUser || equalsNoCase(candidateStart, ringStart ? *ringStart : none) ||
                       equalsNoCase(candidateEnd, ringEnd ? *ringEnd : none);
        }
        if (!rejected) return n;
    }
    return -1;
}

// The ring slots a question is compared with. Six slots hold the whole small ring. In the large one
// every slot in force counts, as for a statement: with only the six newest, a question whose best
// answer was given seven or more turns earlier got the same answer again within one conversation.
std::deque<RingPattern> questionRingPatterns(const SearchState& s) {
    return ringPatterns(s.recentReplies, std::max(ringLengthInForce(), kQuestionRingSlots));
}

int32_t rejectForQuestion() {
    SearchState& s = state();
    const std::string& loadedLog = replyHistory().loadedRawOutLog;
    const bool checkLog = !loadedLog.empty() && memory().text.size() > kQuestionLogMemory;
    const std::deque<RingPattern> ring = questionRingPatterns(s);
    for (int32_t n = 0; n < s.candidateCount; ++n) {
        const std::string_view c = candidateViewAtRank(n);
        readCandidatesAhead(n);
        if (checkLog && contains(loadedLog, c)) continue;
        const std::string lowered = lowerCase(c);
        const bool recent = std::any_of(ring.begin(), ring.end(), [&](const RingPattern& p) { return p.matches(lowered); });
        if (!recent) return n;
    }
    return -1;
}

void storeInRing(std::array<std::string, kRingSlots>& ring, int16_t& index, const std::string& reply) {
    if (index < 0 || static_cast<std::size_t>(index) >= kRingSlots) index = 0;
    ring[index] = reply;
    ++index;
    if (index >= ringLengthInForce()) index = 0;
}

// Ranks at or past the candidate count hold what earlier searches left there: they give empty
// entries, so a reader sees where this search's candidates end. The export has no length export,
// so the text ends at the last whole entry that fits its stated buffer: a reader splitting on the
// blank lines never meets a cut statement.
void buildStatementBuffer() {
    std::string& buffer = state().statementBuffer;
    buffer.clear();
    const int32_t candidates = std::clamp(state().candidateCount, 0, kStatementBufferRanks);
    constexpr std::size_t kRoom = ZV_STATEMENT_BUFFER_SIZE - 1;
    for (int32_t rank = 0; rank < kStatementBufferRanks; ++rank) {
        const std::string_view text = rank < candidates ? std::string_view(candidateAtRank(rank)) : std::string_view();
        if (buffer.size() + text.size() + kBlankLine.size() > kRoom) break;
        buffer += text;
        buffer += kBlankLine;
    }
}

void decideOnQuestion(const std::string& inMessage) {
    EngineValues& v = engineValues();
    SearchState& s = state();
    v.questionFrequencyValue = roundToInt(v.questionFrequencyValue);
    const int roll = randomIntFrom(s.questionDice) % 100;
    s.askQuestion = v.questionFrequencyValue >= roll && !contains(inMessage, "?");
    if (contains(inMessage, "ask") && (contains(inMessage, "question") || contains(inMessage, "something"))) {
        s.askQuestion = true;
    }
}

}  // namespace

std::string emptyStatementBuffer() {
    std::string buffer;
    for (int32_t rank = 0; rank < kStatementBufferRanks; ++rank) buffer += kBlankLine;
    return buffer;
}

SearchState& searchState() { return state(); }

void ensureCandidateArrays() {
    SearchState& s = state();
    if (s.candidateArraysMade) return;
    s.candidateTexts.clear();
    s.candidateScores.clear();
    s.candidateOrder.clear();
    s.candidateStatement.clear();
    s.slotsNamingStatements = 0;
    s.rankedUpTo = std::numeric_limits<int32_t>::max();
    s.candidateArraysMade = true;
}

namespace {

// Grows a candidate array to hold `index`, new entries holding what a fresh array holds. Growth is
// geometric (resize past the capacity doubles it), so a scan's slot-by-slot writes cost amortised O(1).
template <typename T>
void holdIndex(std::vector<T>& array, int32_t index, const T& fresh) {
    const auto needed = static_cast<std::size_t>(index) + 1;
    if (array.size() < needed) array.resize(needed, fresh);
}

void holdSlot(SearchState& s, int32_t slot) {
    holdIndex(s.candidateStatement, slot, -1);
    // Ranking reads scores and slots up to the candidate count, which follows the slots written.
    holdIndex(s.candidateScores, slot, 0.0);
    holdIndex(s.candidateOrder, slot, 0);
}

bool insideCandidateSlots(int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < kCandidateSlots;
}

}  // namespace

void useCandidateSource(std::shared_ptr<const CandidateSource> source) {
    SearchState& s = state();
    if (source == s.candidateSource) return;
    // Slots the last searches left keep their texts once the statements they name are gone.
    for (int32_t slot = 0; slot < s.slotsNamingStatements; ++slot) candidateTextInSlot(slot);
    s.slotsNamingStatements = 0;
    s.candidateSource = std::move(source);
}

void setCandidateStatement(int32_t slot, uint32_t statement) {
    SearchState& s = state();
    holdSlot(s, slot);
    s.candidateStatement[slot] = static_cast<int32_t>(statement);
    s.slotsNamingStatements = std::max(s.slotsNamingStatements, slot + 1);
}

void setCandidateText(int32_t slot, std::string_view text) {
    SearchState& s = state();
    holdSlot(s, slot);
    holdIndex(s.candidateTexts, slot, std::string());
    s.candidateTexts[slot].assign(text);
    s.candidateStatement[slot] = -1;
}

void setCandidateRank(int32_t rank, int32_t slot, double score) {
    SearchState& s = state();
    holdSlot(s, rank);
    s.candidateScores[rank] = score;
    s.candidateOrder[rank] = slot;
}

void rankCandidatesOnDemand() { state().rankedUpTo = 0; }

namespace {

// The fewest ranks put in order at a time: the statement buffer reads a hundred.
constexpr int32_t kFirstRanks = 128;

// A score as a number whose order is the ranking's: a higher score a smaller number, 0 and -0 one.
uint64_t rankKey(double score) {
    if (score == 0) score = 0;
    uint64_t bits;
    std::memcpy(&bits, &score, sizeof bits);
    const uint64_t ascending = (bits >> 63) ? ~bits : bits | (uint64_t{1} << 63);
    return ~ascending;
}

// Ranks the whole ranking at once: a stable sort of the candidates, still in walk order, by their
// scores' keys, a byte at a time (bytes that all keys share are skipped). False, with nothing
// changed, when the candidates are not in walk order or a score is not a number.
bool rankAllInWalkOrder(SearchState& s, int32_t count) {
    const auto n = static_cast<std::size_t>(count);
    // Kept from turn to turn: fresh pages cost more than the sort on this machine.
    static std::vector<uint64_t>& keys = lasting<std::vector<uint64_t>>();
    static std::vector<uint32_t>& order = lasting<std::vector<uint32_t>>();
    static std::vector<uint32_t>& other = lasting<std::vector<uint32_t>>();
    static std::vector<double>& scores = lasting<std::vector<double>>();
    static std::vector<int32_t>& slots = lasting<std::vector<int32_t>>();
    keys.resize(n);
    for (std::size_t r = 0; r < n; ++r) {
        if (std::isnan(s.candidateScores[r]) || (r > 0 && s.candidateOrder[r] <= s.candidateOrder[r - 1])) return false;
        keys[r] = rankKey(s.candidateScores[r]);
    }
    order.resize(n);
    other.resize(n);
    for (std::size_t r = 0; r < n; ++r) order[r] = static_cast<uint32_t>(r);
    for (int shift = 0; shift < 64; shift += 8) {
        std::array<std::size_t, 257> start{};
        for (uint64_t key : keys) ++start[(key >> shift & 0xFF) + 1];
        if (std::find(start.begin(), start.end(), n) != start.end()) continue;  // one byte value: no change
        for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
        for (std::size_t i = 0; i < n; ++i) other[start[keys[order[i]] >> shift & 0xFF]++] = order[i];
        order.swap(other);
    }
    scores.resize(n);
    slots.resize(n);
    for (std::size_t r = 0; r < n; ++r) {
        scores[r] = s.candidateScores[order[r]];
        slots[r] = s.candidateOrder[order[r]];
    }
    std::copy(scores.begin(), scores.end(), s.candidateScores.begin());
    std::copy(slots.begin(), slots.end(), s.candidateOrder.begin());
    return true;
}

// Puts ranks up to `rank` in their final order: highest score first, equal scores in walk order
// (the slot numbers follow the walk). Each step orders at least twice the ranks before, so reading
// the whole ranking costs about one sort. The ranks to order are found in one pass that keeps the
// best of them in a small heap, and moved to the front in place.
void rankThrough(int32_t rank) {
    SearchState& s = state();
    const int32_t count = std::min<int32_t>(s.candidateCount, static_cast<int32_t>(s.candidateScores.size()));
    if (rank < s.rankedUpTo || rank >= count) return;
    const int32_t from = s.rankedUpTo;
    // The first read of a large ranking orders it whole: as cheap as finding its best ranks, and
    // the rejection walk of a long conversation often reads it to the end.
    if (from == 0 && count > kFirstRanks && rankAllInWalkOrder(s, count)) {
        s.rankedUpTo = count;
        return;
    }
    const int32_t upTo = std::min(count, std::max({rank + 1, from * 2, kFirstRanks}));
    using Entry = std::pair<double, int32_t>;
    const auto before = [](const Entry& a, const Entry& b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    };
    auto entry = [&](int32_t r) { return Entry{s.candidateScores[r], s.candidateOrder[r]}; };
    int32_t front = count;
    if (upTo < count) {
        // The worst of the best upTo - from on top.
        std::vector<Entry> best;
        best.reserve(static_cast<std::size_t>(upTo - from));
        for (int32_t r = from; r < count; ++r) {
            const Entry e = entry(r);
            if (best.size() < best.capacity()) {
                best.push_back(e);
                std::push_heap(best.begin(), best.end(), before);
            } else if (before(e, best.front())) {
                std::pop_heap(best.begin(), best.end(), before);
                best.back() = e;
                std::push_heap(best.begin(), best.end(), before);
            }
        }
        const Entry last = best.front();
        front = from;
        for (int32_t r = from; r < count; ++r) {
            if (before(last, entry(r))) continue;
            std::swap(s.candidateScores[front], s.candidateScores[r]);
            std::swap(s.candidateOrder[front], s.candidateOrder[r]);
            ++front;
        }
    }
    std::vector<Entry> ordered;
    ordered.reserve(static_cast<std::size_t>(front - from));
    for (int32_t r = from; r < front; ++r) ordered.push_back(entry(r));
    std::sort(ordered.begin(), ordered.end(), before);
    for (int32_t r = from; r < front; ++r) {
        s.candidateScores[r] = ordered[static_cast<std::size_t>(r - from)].first;
        s.candidateOrder[r] = ordered[static_cast<std::size_t>(r - from)].second;
    }
    s.rankedUpTo = upTo;
}

}  // namespace

const std::string& candidateTextInSlot(int32_t slot) {
    static const std::string& kNone = lasting<std::string>();
    SearchState& s = state();
    if (!s.candidateArraysMade || !insideCandidateSlots(slot)) return kNone;
    const bool namesStatement = static_cast<std::size_t>(slot) < s.candidateStatement.size() && s.candidateStatement[slot] >= 0;
    if (!namesStatement) {
        return static_cast<std::size_t>(slot) < s.candidateTexts.size() ? s.candidateTexts[slot] : kNone;
    }
    holdIndex(s.candidateTexts, slot, std::string());
    std::string& text = s.candidateTexts[slot];
    if (s.candidateSource) text.assign(s.candidateSource->statement(static_cast<uint32_t>(s.candidateStatement[slot])));
    s.candidateStatement[slot] = -1;
    return text;
}

namespace {

// The text at a rank without copying it into its slot (the rejection walk reads thousands).
std::string_view candidateViewAtRank(int32_t rank) {
    const SearchState& s = state();
    if (!s.candidateArraysMade || !insideCandidateSlots(rank)) return {};
    rankThrough(rank);
    const auto r = static_cast<std::size_t>(rank);
    const int32_t slot = r < s.candidateOrder.size() ? s.candidateOrder[r] : 0;
    const auto at = static_cast<std::size_t>(slot);
    if (at < s.candidateStatement.size() && s.candidateStatement[at] >= 0 && s.candidateSource) {
        return s.candidateSource->statement(static_cast<uint32_t>(s.candidateStatement[at]));
    }
    return candidateTextInSlot(slot);
}

// The places and texts of the ranks a little after `rank`, asked for ahead of the walk over the
// ranking: in a large memory each candidate's place and text are reads far apart, and waiting for
// each in turn cost most of a long rejection walk.
void readCandidatesAhead(int32_t rank) {
    constexpr int32_t kTextsAhead = 16;
    constexpr int32_t kPlacesAhead = 32;
    const SearchState& s = state();
    if (!s.candidateSource) return;
    auto statementAt = [&](int32_t r) -> int32_t {
        // Only ranks already in their order: reading one must not rank it.
        if (r >= s.candidateCount || r >= s.rankedUpTo || static_cast<std::size_t>(r) >= s.candidateOrder.size()) return -1;
        const auto slot = static_cast<std::size_t>(s.candidateOrder[static_cast<std::size_t>(r)]);
        return slot < s.candidateStatement.size() ? s.candidateStatement[slot] : -1;
    };
    if (const int32_t number = statementAt(rank + kPlacesAhead); number >= 0) {
        s.candidateSource->prefetchPlace(static_cast<uint32_t>(number));
    }
    if (const int32_t number = statementAt(rank + kTextsAhead); number >= 0) {
        s.candidateSource->prefetchText(static_cast<uint32_t>(number));
    }
}

}  // namespace

const std::string& candidateAtRank(int32_t rank) {
    static const std::string& kNone = lasting<std::string>();
    const SearchState& s = state();
    if (!s.candidateArraysMade || !insideCandidateSlots(rank)) return kNone;
    rankThrough(rank);
    const auto r = static_cast<std::size_t>(rank);
    return candidateTextInSlot(r < s.candidateOrder.size() ? s.candidateOrder[r] : 0);
}

double candidateScoreAtRank(int32_t rank) {
    const SearchState& s = state();
    if (!s.candidateArraysMade || !insideCandidateSlots(rank)) return 0;
    rankThrough(rank);
    const auto r = static_cast<std::size_t>(rank);
    return r < s.candidateScores.size() ? s.candidateScores[r] : 0;
}

int ringLengthInForce() { return memory().text.size() <= kSmallMemory ? kSmallRing : kLargeRing; }

void searchStatements() {
    ensureCandidateArrays();
    SearchState& s = state();
    const EngineValues& v = engineValues();
    std::string& inMessage = replyTurn().currentInMessage;
    std::string& chosen = replyTurn().chosenReply;

    ScanSettings settings;
    settings.minimumScore = roundToInt(v.minimumRelevance);
    settings.sameWordValue = roundToInt(v.sameWordValue);
    settings.relatedWordValue = v.relatedWordValue;
    decideOnQuestion(inMessage);
    if (inMessage.empty()) return;

    std::string searchText = inMessage;
    switchPerson(searchText);
    s.switchedInMessage = searchText;
    scanStatements(searchText, settings);
    buildStatementBuffer();

    int32_t rank = -1;
    if (contains(inMessage, "?")) {
        rank = rejectForQuestion();
    } else {
        if (!contains(inMessage, " ")) inMessage += ' ';
        rank = rejectStatements(searchText, inMessage);
    }
    if (rank >= 0) {
        chosen = candidateAtRank(rank);
        storeInRing(s.recentReplies, s.recentReplyIndex, chosen);
    } else {
        rank = 0;
        chosen = candidateAtRank(0);
        if (chosen.size() <= 1) {
            chosen = inMessage;
            switchPersonCased(chosen);
        }
    }
    storeInRing(s.recentRepliesB, s.recentReplyIndexB, chosen);
    s.lastSearchedInMessage = inMessage;
    s.lastRelevanceScore = candidateScoreAtRank(rank);
    recordSearchChoice(chosen);
    if (const auto counter = readUsageCounter(chosen)) chosen = replaceAll(chosen, " #[" + counter->digits + "]#", "");
    s.askQuestion = false;
}

std::string entryAtMemoryCursor() {
    MemoryState& m = memory();
    return entryAtCursor(m.text, m.cursor);
}

std::string entryAtCursor(std::string_view text, double& cursor) {
    if (!(cursor > 1)) return {};
    const long long limit = std::min<long long>(static_cast<long long>(std::min(cursor, 4.0e18)),
                                                static_cast<long long>(text.size()));
    // 1-based position of the last separator lying wholly within the first `limit` characters.
    long long p = inStrRev(text, kBlankLine, static_cast<int>(std::min<long long>(limit, std::numeric_limits<int>::max())));
    if (p == 0) return {};
    for (;;) {
        if (p - 1 <= 0) return {};
        if (static_cast<unsigned char>(text[p - 1]) >= 32) break;
        --p;
    }
    const long long last = p - 1;  // 0-based: the last printable character of the statement
    const std::size_t next = text.find(kBlankLine, static_cast<std::size_t>(last - 1));
    const long long x = next == std::string::npos ? 0 : static_cast<long long>(next) + 1;
    if (x <= 1) return {};
    const int before = inStrRev(text, kBlankLine, static_cast<int>(last));
    const long long start = before == 0 ? 1 : before + 4;
    cursor = static_cast<double>(start);
    return piece(text, start - 1, x - start);
}

}  // namespace zv
