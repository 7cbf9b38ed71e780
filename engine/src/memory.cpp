#include "memory.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "core.h"
#include "large_buffers.h"
#include "person_switch.h"
#include "statement_scan.h"
#include "zv/numbers.h"
#include "zv/text.h"

namespace zv {
namespace {

MemoryState& state() {
    static MemoryState& memoryState = lasting<MemoryState>();
    return memoryState;
}

void resetMemory() { state() = MemoryState{}; }

// What a memory text of this size is given: a sixteenth more for the lines a conversation adds.
std::size_t roomFor(std::size_t size) { return size + size / 16 + 4096; }

// A fresh, empty text with room for `room` characters.
// What a finished load's statements leave behind, kept for the next load to fill again: fresh
// memory costs a fault per page at its first touch, memory filled before costs none. Only the
// largest of each is kept, and only until the next turn or load, so that a memory loaded again
// (the program reloads a personality it edits) needs no fresh memory.
struct SpareLoadBuffers {
    std::mutex mutex;
    std::string text;
    std::vector<std::size_t> start;
    std::vector<std::size_t> length;
};

// Made at the first load and freed by the unload, before the library's objects go: the statements
// those hold give their buffers back after it, and at exit the holder is never freed. Once it is
// freed, a buffer given back is freed at once. Only the unload frees it, after every engine thread
// has ended, so nothing else looks at it then.
std::atomic<SpareLoadBuffers*> gSpares{nullptr};
std::atomic<bool> gSparesFreed{false};

SpareLoadBuffers& spare() {
    static SpareLoadBuffers* const buffers = [] {
        auto* made = new SpareLoadBuffers;
        gSpares.store(made);
        return made;
    }();
    return *buffers;
}

void keepLarger(std::string& kept, std::string&& text) {
    if (text.capacity() > kept.capacity()) kept.swap(text);
}

template <typename T>
void keepLarger(std::vector<T>& kept, std::vector<T>&& vector) {
    if (vector.capacity() > kept.capacity()) kept.swap(vector);
}

// A spare serves a load that needs at least half of it: a small memory does not keep a large one's.
bool fitsRoom(std::size_t capacity, std::size_t needed) { return capacity >= needed && capacity / 2 <= needed; }

// Dropped outside the lock: freeing tens of megabytes takes a while.
void dropSpareLoadBuffers() {
    SpareLoadBuffers& s = spare();
    SpareLoadBuffers dropped;
    {
        std::lock_guard lock(s.mutex);
        if (s.text.capacity() == 0 && s.start.capacity() == 0 && s.length.capacity() == 0) return;
        dropped.text.swap(s.text);
        dropped.start.swap(s.start);
        dropped.length.swap(s.length);
    }
}
// After every other reset: the statements those free give their buffers back.
const bool gDropsSparesLast = (registerFinalReset(&dropSpareLoadBuffers), true);

}  // namespace

// The spares outlive the library's objects, so an unload that kept them would leave a memory's
// worth of buffers behind every time.
void freeLoadBuffersForUnload() {
    gSparesFreed.store(true);
    delete gSpares.exchange(nullptr);
}

namespace {

// A text with room for `room` characters, empty; its buffer goes back to the spares when the last
// reader lets it go.
std::shared_ptr<std::string> freshText(std::size_t room) {
    std::string buffer;
    {
        SpareLoadBuffers& s = spare();
        std::lock_guard lock(s.mutex);
        if (fitsRoom(s.text.capacity(), room)) buffer.swap(s.text);
    }
    buffer.clear();
    if (buffer.capacity() < room) reserveLarge(buffer, room);
    return std::shared_ptr<std::string>(new std::string(std::move(buffer)), [](std::string* text) {
        if (!gSparesFreed.load()) {
            SpareLoadBuffers& s = spare();
            std::lock_guard lock(s.mutex);
            keepLarger(s.text, std::move(*text));
        }
        delete text;
    });
}

// Room for `count` places of statements, from the spares when they have it.
void takePlaces(std::vector<std::size_t>& places, std::vector<std::size_t>& spareRoom, std::size_t count) {
    {
        std::lock_guard lock(spare().mutex);
        if (fitsRoom(spareRoom.capacity(), count)) places.swap(spareRoom);
    }
    places.clear();
    if (places.capacity() < count) reserveLarge(places, count);
}
ZV_REGISTER_RESET(resetMemory);

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kBlankLine = "\r\n\r\n";
constexpr std::size_t kShortestStoredSentence = 4;  // shorter sentences only reach the log
constexpr std::size_t kShortestReadEntry = 3;       // shorter lines of a memory file are no entry

// The memory's blank lines as the memory file has them: CR CR and LF LF become CR LF CR LF.
void normaliseBlankLines(std::string& text) {
    replaceExact(text, "\r\r", "\r\n\r\n");
    replaceExact(text, "\n\n", "\r\n\r\n");
}

// Sign and leading decimal digits; no digits give 0. The engine writes negative counts itself once
// a count has wrapped, so a sign is read back too.
int16_t leadingInteger16(std::string_view digits) {
    std::size_t i = 0;
    bool negative = false;
    if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) negative = digits[i++] == '-';
    long long value = 0;
    constexpr long long kLimit = std::numeric_limits<int32_t>::max();
    for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i) {
        value = value * 10 + (digits[i] - '0');
        if (value > kLimit) value = kLimit;
    }
    return low16(static_cast<double>(negative ? -value : value));
}

// The lines of the memory text that stand between two line breaks (the pieces between its CR LF
// pairs, but the first and the last), kept as counts per hash, so that the store tells without a
// pass over the whole memory that a learnt line has no earlier copy to remove. It follows the
// store's own additions; any other change of the text (counted by MemoryText) has it read the
// text again when next asked. A count shared by two lines, or one that reached its ceiling, only
// makes the store look through the text, as it would without the index.
class InnerLineIndex {
public:
    // Whether a line without line breaks may stand between two line breaks in the text.
    bool mayHold(const MemoryText& text, std::string_view line) {
        sync(text);
        const uint64_t h = hashOf(line);
        return counts_[first(h)] != 0 && counts_[second(h)] != 0;
    }
    // The text grew by `added` at its end (changes counted once, by the caller's edit).
    void appended(const MemoryText& text, std::size_t /*added*/) {
        if (!current(text, 1)) return forget();
        const std::string& t = text.str();
        const bool hadBreak = firstBreak_ != std::string::npos;
        // The old last line runs on into the added text.
        std::size_t start = hadBreak ? lastStart_ : 0;
        bool isFirst = !hadBreak;
        for (std::size_t at = findBreak(t, start); at != std::string::npos; at = findBreak(t, start)) {
            if (!isFirst) add(std::string_view(t).substr(start, at - start));
            if (isFirst && firstBreak_ == std::string::npos) firstBreak_ = at;
            isFirst = false;
            start = at + kCrLf.size();
        }
        lastStart_ = start;
        // A line that found the index too full leaves it to be read again.
        if (changesSeen_ != kNever) changesSeen_ = text.changes();
    }
    // The text grew by `added` at its front.
    void prepended(const MemoryText& text, std::size_t added) {
        if (!current(text, 1)) return forget();
        const std::string& t = text.str();
        const bool hadBreak = firstBreak_ != std::string::npos;
        // The added text runs on into the old first line, which ends at the old first break.
        const std::size_t end = hadBreak ? firstBreak_ + added : t.size();
        std::size_t start = 0;
        std::size_t newFirstBreak = std::string::npos;
        for (std::size_t at = findBreak(t, 0); at != std::string::npos && at < end; at = findBreak(t, start)) {
            if (start != 0) add(std::string_view(t).substr(start, at - start));
            if (newFirstBreak == std::string::npos) newFirstBreak = at;
            start = at + kCrLf.size();
        }
        if (hadBreak) {
            // The old first line, now after a break, ends at a break: it stands inside.
            if (start != 0) add(std::string_view(t).substr(start, end - start));
            lastStart_ += added;
            firstBreak_ = newFirstBreak == std::string::npos ? end : newFirstBreak;
        } else {
            lastStart_ = start;
            firstBreak_ = newFirstBreak;
        }
        // A line that found the index too full leaves it to be read again.
        if (changesSeen_ != kNever) changesSeen_ = text.changes();
    }
    // The text is about to lose its end from `from` on, line breaks after its last other byte: the
    // lines that end there leave the counts, and the line that runs up to `from` becomes the last.
    void cutEnd(const MemoryText& text, std::size_t from) {
        if (!current(text, 0)) return forget();
        const std::string& t = text.str();
        const std::size_t lastKept = lineStartBefore(t, from);
        for (std::size_t start = lastKept, at = findBreak(t, start); at != std::string::npos;
             start = at + kCrLf.size(), at = findBreak(t, start)) {
            if (start != 0) remove(std::string_view(t).substr(start, at - start));
        }
        lastStart_ = lastKept;
        if (firstBreak_ != std::string::npos && firstBreak_ >= lastKept) firstBreak_ = std::string::npos;
    }
    // The text is about to lose its first `count` bytes, line breaks before its first other byte:
    // the lines that start there leave the counts, and the rest reads as a text of its own.
    void cutFront(const MemoryText& text, std::size_t count) {
        if (count == 0) return;
        if (!current(text, 0)) return forget();
        const std::string& t = text.str();
        const std::size_t firstKept = lineStartBefore(t, count);
        std::size_t start = 0;
        for (std::size_t at = findBreak(t, 0); at != std::string::npos && start <= firstKept;
             start = at + kCrLf.size(), at = findBreak(t, start)) {
            if (start != 0) remove(std::string_view(t).substr(start, at - start));
        }
        const std::size_t next = findBreak(t, count);
        firstBreak_ = next == std::string::npos ? std::string::npos : next - count;
        lastStart_ = lastStart_ > firstKept ? lastStart_ - count : 0;
    }
    // Removes every copy of "CR LF line CR LF" (left to right, none overlapping), which joins the
    // lines on either side of each copy into one.
    void removeCopies(MemoryText& text, std::string_view copy) {
        if (!current(text, 0)) {
            replaceExact(text.edit(), copy, "");
            return forget();
        }
        // The counts bound the copies from above: when they allow one, the copy is looked for from
        // the end, where the lines a conversation repeats stand in a Short memory.
        const uint64_t h = hashOf(copy.substr(kCrLf.size(), copy.size() - 2 * kCrLf.size()));
        const bool atMostOne = std::min(counts_[first(h)], counts_[second(h)]) == 1;
        std::string& t = text.edit();
        std::vector<std::size_t> copies;
        if (atMostOne) {
            const std::size_t at = lastOccurrence(t, copy);
            if (at != std::string::npos) copies.push_back(at);
        } else {
            for (std::size_t at = t.find(copy); at != std::string::npos; at = t.find(copy, at + copy.size())) {
                copies.push_back(at);
            }
        }
        if (copies.empty()) {
            changesSeen_ = text.changes();
            return;
        }
        // The lines around each copy, and the copy's own line, go from the counts.
        std::size_t counted = std::string::npos;  // start of the last line taken off
        auto takeOff = [&](std::size_t start, std::size_t end) {
            if (start == counted || start == 0 || end >= t.size()) return;
            counted = start;
            remove(std::string_view(t).substr(start, end - start));
        };
        for (const std::size_t at : copies) {
            takeOff(lineStartBefore(t, at), at);
            takeOff(at + kCrLf.size(), at + copy.size() - kCrLf.size());
            const std::size_t after = at + copy.size();
            const std::size_t next = findBreak(t, after);
            takeOff(after, next == std::string::npos ? t.size() : next);
        }
        // Closed up in place: a new text of the memory's size would cost its every page afresh.
        std::vector<std::size_t> joins;
        std::size_t kept = copies.front();
        for (std::size_t c = 0; c < copies.size(); ++c) {
            joins.push_back(kept);
            const std::size_t from = copies[c] + copy.size();
            const std::size_t to = c + 1 < copies.size() ? copies[c + 1] : t.size();
            std::char_traits<char>::move(t.data() + kept, t.data() + from, to - from);
            kept += to - from;
        }
        t.resize(kept);
        // Each join makes one line of the two around it; lines joined twice count once. A join of a
        // lone CR with a lone LF makes a line break instead: the index reads the text again.
        std::size_t added = std::string::npos;
        for (const std::size_t join : joins) {
            if (join > 0 && join < t.size() && t[join - 1] == '\r' && t[join] == '\n') {
                changesSeen_ = kNever;
                return;
            }
            const std::size_t start = lineStartBefore(t, join);
            const std::size_t next = findBreak(t, join);
            const std::size_t end = next == std::string::npos ? t.size() : next;
            if (start == added || start == 0 || end >= t.size()) continue;
            added = start;
            add(std::string_view(t).substr(start, end - start));
        }
        firstBreak_ = findBreak(t, 0);
        const std::size_t lastBreak = t.rfind(kCrLf);
        lastStart_ = lastBreak == std::string::npos ? 0 : lastBreak + kCrLf.size();
        if (changesSeen_ != kNever) changesSeen_ = text.changes();
    }
    void forget() { changesSeen_ = kNever; }

private:
    static constexpr uint64_t kNever = UINT64_MAX;
    static std::size_t findBreak(std::string_view t, std::size_t from) { return t.find(kCrLf, from); }
    // The last place the text holds `sought` (which it holds at most once), looked for in windows
    // from the end that double each time: the cost follows the distance from the end.
    static std::size_t lastOccurrence(std::string_view t, std::string_view sought) {
        if (sought.size() > t.size()) return std::string::npos;
        std::size_t window = std::max<std::size_t>(4096, 4 * sought.size());
        std::size_t searchedFrom = t.size();  // no occurrence starts at or after this
        for (;;) {
            const std::size_t from = window >= t.size() ? 0 : t.size() - window;
            const std::size_t end = std::min(t.size(), searchedFrom + sought.size() - 1);
            const std::string_view part = t.substr(from, end - from);
            std::size_t last = std::string::npos;
            for (std::size_t at = findExact(part, sought); at != std::string::npos; at = findExact(part, sought, at + 1)) last = at;
            if (last != std::string::npos) return from + last;
            if (from == 0) return std::string::npos;
            searchedFrom = from;
            window *= 2;
        }
    }
    static uint64_t hashOf(std::string_view line) {
        uint64_t h = std::hash<std::string_view>{}(line);
        return h ^ (h >> 29) * 0x9E3779B97F4A7C15ull;
    }
    std::size_t first(uint64_t h) const { return h & mask_; }
    std::size_t second(uint64_t h) const { return (h >> 32) & mask_; }
    // True when the text changed only by the caller's own edit since the index last saw it.
    bool current(const MemoryText& text, uint64_t ownChanges) const {
        return changesSeen_ != kNever && text.changes() == changesSeen_ + ownChanges;
    }
    // Where the line holding position `at` starts (just after the CR LF before it, or 0).
    static std::size_t lineStartBefore(const std::string& t, std::size_t at) {
        if (at < kCrLf.size()) return 0;
        const std::size_t before = t.rfind(kCrLf, at - kCrLf.size());
        return before == std::string::npos ? 0 : before + kCrLf.size();
    }
    void remove(std::string_view line) {
        if (lines_ > 0) --lines_;
        const uint64_t h = hashOf(line);
        for (std::size_t slot : {first(h), second(h)}) {
            if (counts_[slot] != UINT8_MAX && counts_[slot] != 0) --counts_[slot];
        }
    }
    void add(std::string_view line) {
        if (++lines_ * 4 > counts_.size()) {
            // Too full to answer well: read the text again with room for more (see sync).
            changesSeen_ = kNever;
            return;
        }
        const uint64_t h = hashOf(line);
        for (std::size_t slot : {first(h), second(h)}) {
            if (counts_[slot] != UINT8_MAX) ++counts_[slot];
        }
    }
    void sync(const MemoryText& text) {
        if (changesSeen_ != kNever && text.changes() == changesSeen_) return;
        build(text.str(), text.changes());
    }

public:
    // Reads the lines of a text whose change count is `changes`. Reads nothing but `t`, so it may
    // run beside the load of a text that nothing changes meanwhile.
    void build(std::string_view t, uint64_t changes) {
        // Eight slots a line, and room for the memory to double before it is read again.
        std::size_t breaks = 0;
        for (std::size_t at = findBreak(t, 0); at != std::string::npos; at = findBreak(t, at + kCrLf.size())) ++breaks;
        std::size_t size = 1024;
        while (size < 8 * (breaks + 1)) size *= 2;
        if (counts_.size() != size) {
            std::vector<uint8_t> fresh;
            reserveLarge(fresh, size);
            fresh.resize(size, 0);
            counts_.swap(fresh);
        } else {
            std::fill(counts_.begin(), counts_.end(), uint8_t{0});
        }
        mask_ = size - 1;
        lines_ = 0;
        firstBreak_ = findBreak(t, 0);
        std::size_t start = 0;
        bool isFirst = true;
        for (std::size_t at = firstBreak_; at != std::string::npos; at = findBreak(t, start)) {
            if (!isFirst) add(t.substr(start, at - start));
            isFirst = false;
            start = at + kCrLf.size();
        }
        lastStart_ = start;
        changesSeen_ = changes;
    }

private:
    std::vector<uint8_t> counts_ = std::vector<uint8_t>(1024, 0);
    std::size_t mask_ = 1023;
    std::size_t lines_ = 0;
    std::size_t firstBreak_ = std::string::npos;  // the first CR LF of the text
    std::size_t lastStart_ = 0;                   // where the last line starts
    uint64_t changesSeen_ = kNever;
};

// The line index of a large loaded memory is built beside the load, from the loaded text that the
// statements share (no writer changes those bytes), so that the first learnt line finds it ready
// instead of reading the whole memory inside the turn.
constexpr std::size_t kLineIndexBesideFrom = std::size_t{1} << 20;

struct LineIndexBeside {
    std::thread builder;
    std::unique_ptr<InnerLineIndex> built;  // written by the builder, read after it is joined
    void join() {
        if (builder.joinable()) builder.join();
    }
    ~LineIndexBeside() { join(); }
};

LineIndexBeside& lineIndexBeside() {
    static LineIndexBeside& beside = lasting<LineIndexBeside>();
    return beside;
}

InnerLineIndex& innerLines() {
    static InnerLineIndex& index = lasting<InnerLineIndex>();
    LineIndexBeside& beside = lineIndexBeside();
    if (beside.builder.joinable()) {
        beside.join();
        if (beside.built) index = std::move(*beside.built);
        beside.built.reset();
    }
    return index;
}

}  // namespace

// Under the engine lock: the built index is taken over as the turn that needs it would.
void finishLineIndex() { innerLines(); }

namespace {

void buildLineIndexBeside(std::shared_ptr<const std::string> owner, std::string_view text, uint64_t changes) {
    LineIndexBeside& beside = lineIndexBeside();
    beside.join();
    beside.built.reset();
    if (text.size() < kLineIndexBesideFrom) return;  // read when first needed, as it costs little
    try {
        beside.builder = std::thread([&beside, owner = std::move(owner), text, changes] {
            try {
                auto index = std::make_unique<InnerLineIndex>();
                index->build(text, changes);
                beside.built = std::move(index);
            } catch (...) {
                // Without it the index reads the memory when first needed.
            }
        });
    } catch (...) {
    }
}

void resetInnerLines() { innerLines() = InnerLineIndex{}; }
ZV_REGISTER_RESET(resetInnerLines);

// Drops every copy of the sentence that stands between two line breaks (with one line break on
// each side); the index answers at once for a sentence with no such copy.
void removeEarlierCopy(MemoryText& text, const std::string& sentence) {
    const bool oneLine = sentence.find_first_of("\r\n") == std::string::npos;
    if (oneLine && !innerLines().mayHold(text, sentence)) return;
    const std::string copy = std::string(kCrLf) + sentence + std::string(kCrLf);
    if (oneLine) {
        innerLines().removeCopies(text, copy);
    } else {
        replaceExact(text.edit(), copy, "");
        innerLines().forget();
    }
}

bool isLineBreakByte(char c) { return c == '\r' || c == '\n'; }

// A stored statement stands alone whatever the memory's last bytes are: a statement without a line
// end, a single line end or a lone CR would run on into it, and a run of blank lines (a loaded
// memory file leaves one) is closed up to a single line end when the program tidies the file's
// blank lines. So the line breaks after the last statement become the one blank line before it.
void storeAtEnd(MemoryText& text, const std::string& line) {
    const std::string& t = text.str();
    std::size_t kept = t.size();
    while (kept > 0 && isLineBreakByte(t[kept - 1])) --kept;
    const std::string added = kept == 0 ? line : std::string(kBlankLine) + line;
    innerLines().cutEnd(text, kept);
    text.replaceEnd(kept, added);
    innerLines().appended(text, added.size());
}

// The same at the front: the line ends already end the stored line, those before the first
// statement go.
void storeAtFront(MemoryText& text, const std::string& line) {
    const std::string& t = text.str();
    std::size_t cut = 0;
    while (cut < t.size() && isLineBreakByte(t[cut])) ++cut;
    innerLines().cutFront(text, cut);
    text.replaceFront(cut, line);
    innerLines().prepended(text, line.size());
}

bool mentionsSpeaker(std::string_view line) {
    return contains(line, " me ") || contains(line, "my") || contains(line, " me?") ||
           contains(line, " me.") || contains(line, "I");
}

bool mentionsListener(std::string_view line) { return contains(line, "you"); }

// Calls visit(start, length) for every run of characters between CRs and LFs that holds one, in
// order. Eight bytes at a time: most of a memory is text, and a word of it without a CR or LF is
// passed over whole.
template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    auto holds = [](uint64_t word, unsigned char c) {
        const uint64_t x = word ^ (kOnes * c);
        return (x - kOnes) & ~x & kHighs;
    };
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i < size;) {
        if (std::endian::native == std::endian::little && i + 8 <= size) {
            uint64_t word;
            std::memcpy(&word, data + i, sizeof word);
            const uint64_t breaks = holds(word, '\r') | holds(word, '\n');
            if (breaks == 0) {
                i += 8;
                continue;
            }
            // The lowest mark is always a true CR or LF (only marks above one can be false); the
            // bytes before it are not, so the walk goes straight to it.
            i += static_cast<std::size_t>(__builtin_ctzll(breaks)) / 8;
        } else if (data[i] != '\r' && data[i] != '\n') {
            ++i;
            continue;
        }
        if (i > start) visit(start, i - start);
        start = i + 1;
        ++i;
    }
    if (size > start) visit(start, size - start);
}

EntriesLoadedHook gEntriesLoadedHook = nullptr;

void entriesLoaded() {
    if (gEntriesLoadedHook) gEntriesLoadedHook();
}

}  // namespace

const std::string& MemoryText::emptyText() {
    static const std::string& empty = lasting<std::string>();
    return empty;
}

std::string& MemoryText::ownText() {
    if (!text_) {
        text_ = std::make_shared<std::string>();
    } else if (sharedWithStatements()) {
        std::shared_ptr<std::string> copy = freshText(roomFor(text_->size()));
        copy->assign(*text_);
        text_ = std::move(copy);
    }
    return *text_;
}

MemoryText& MemoryText::operator=(std::string text) {
    ++changes_;
    if (!text_ || sharedWithStatements()) {
        text_ = std::make_shared<std::string>(std::move(text));
    } else {
        *text_ = std::move(text);
    }
    return *this;
}

MemoryText& MemoryText::operator=(std::string_view text) {
    const std::size_t room = roomFor(text.size());
    const bool keepRoom = text_ && !sharedWithStatements() && text_->capacity() >= text.size();
    if (keepRoom) {
        // Assigning from a view into the text itself is safe within its own room.
        text_->assign(text);
        if (text_->capacity() < room) text_->reserve(room);
    } else {
        std::shared_ptr<std::string> fresh = freshText(room);
        fresh->assign(text);
        text_ = std::move(fresh);
    }
    ++changes_;
    return *this;
}

void MemoryText::append(std::string_view more) { replaceEnd(size(), more); }

void MemoryText::replaceEnd(std::size_t from, std::string_view more) {
    ++changes_;
    from = std::min(from, size());
    if (!text_ || !sharedWithStatements()) {
        std::string& text = ownText();
        text.resize(from);
        text.append(more);
        return;
    }
    if (text_->capacity() - from >= more.size()) {
        // Within its room the text does not move, and statements only read what stood before
        // `from`; the preparation's threads, which read the string itself, are done first.
        waitForStatementPreparation();
        text_->resize(from);
        text_->append(more);
        return;
    }
    std::shared_ptr<std::string> grown = freshText(roomFor(from + more.size()));
    grown->append(*text_, 0, from).append(more);
    text_ = std::move(grown);
}

void MemoryText::prepend(std::string_view more) { replaceFront(0, more); }

void MemoryText::replaceFront(std::size_t count, std::string_view more) {
    ++changes_;
    count = std::min(count, size());
    if (!text_ || !sharedWithStatements()) {
        ownText().replace(0, count, more.data(), more.size());
        return;
    }
    // One pass into a copy of its own, rather than a copy and then a move of the whole text.
    std::shared_ptr<std::string> grown = freshText(roomFor(text_->size() - count + more.size()));
    grown->append(more).append(*text_, count);
    text_ = std::move(grown);
}

std::shared_ptr<const std::string> MemoryText::shared() {
    if (!text_) text_ = std::make_shared<std::string>();
    return text_;
}

void setEntriesLoadedHook(EntriesLoadedHook hook) { gEntriesLoadedHook = hook; }

MemoryState& memory() { return state(); }

std::string memoryFileTrailer() {
    return std::string(kBlankLine) + std::string(kMemoryMarker) + "\r\n\r\n\r\n";
}

void loadMemory(std::string_view text) {
    MemoryState& m = state();
    m.text = text;
    auto list = std::make_shared<StatementTexts>(m.text.shared());
    // Every line between line breaks that holds something; counted first, so that the places are
    // written once into room of their size.
    std::size_t lines = 0;
    forEachLine(list->text, [&](std::size_t, std::size_t) { ++lines; });
    takePlaces(list->start, spare().start, lines);
    takePlaces(list->length, spare().length, lines);
    forEachLine(list->text, [&](std::size_t start, std::size_t length) {
        list->start.push_back(start);
        list->length.push_back(length);
    });
    buildLineIndexBeside(list->owner, *list->owner, m.text.changes());
    m.entries = StatementList(std::move(list));
    entriesLoaded();
}

StatementList& StatementList::operator=(const std::vector<std::string>& statements) {
    auto text = std::make_shared<std::string>();
    std::vector<std::size_t> start;
    std::vector<std::size_t> length;
    for (const std::string& statement : statements) {
        start.push_back(text->size());
        length.push_back(statement.size());
        *text += statement;
        *text += '\n';
    }
    auto list = std::make_shared<StatementTexts>(std::move(text));
    list->start = std::move(start);
    list->length = std::move(length);
    texts_ = std::move(list);
    return *this;
}

StatementTexts::~StatementTexts() {
    if (gSparesFreed.load()) return;
    SpareLoadBuffers& s = spare();
    std::lock_guard lock(s.mutex);
    keepLarger(s.start, std::move(start));
    keepLarger(s.length, std::move(length));
}

std::vector<std::string> StatementList::copies() const {
    std::vector<std::string> all;
    all.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) all.emplace_back((*this)[i]);
    return all;
}

std::ostream& operator<<(std::ostream& out, const StatementList& list) {
    out << "{";
    for (std::size_t i = 0; i < list.size(); ++i) out << (i ? ", \"" : "\"") << list[i] << "\"";
    return out << "}";
}

void loadMemoryDirect(std::string_view text) { state().text = replaceAll(text, "\r\r", "\r\n"); }

namespace {

// The memory in the form its file keeps (doubled line breaks made blank lines), without its trailer.
const std::string& normalisedMemory() {
    MemoryText& text = state().text;
    if (holdsDoubledLineBreak(text.str())) normaliseBlankLines(text.edit());
    return text.str();
}

}  // namespace

std::string memoryFileText() { return normalisedMemory() + memoryFileTrailer(); }

void copyMemoryFileTextOut(char* buffer) {
    const std::string& text = normalisedMemory();
    if (!buffer) return;
    // Straight into the caller's buffer: the memory may be tens of megabytes.
    std::memcpy(buffer, text.data(), text.size());
    copyOut(buffer + text.size(), memoryFileTrailer());
}

std::size_t memoryFileLength() {
    // What normaliseBlankLines adds, counted in one pass without a copy of the memory: each CR CR
    // pair (left to right) becomes CR LF CR LF, and then each LF LF pair of that result (left to
    // right, none overlapping) becomes CR LF CR LF; both add two characters.
    const std::string& text = state().text.str();
    if (!holdsDoubledLineBreak(text)) return text.size() + memoryFileTrailer().size();
    std::size_t added = 0;
    bool lineFeedOpen = false;  // the last character of the first step's result is an unpaired LF
    auto follow = [&](char c) {
        if (c != '\n') {
            lineFeedOpen = false;
        } else if (lineFeedOpen) {
            added += 2;
            lineFeedOpen = false;
        } else {
            lineFeedOpen = true;
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\r') {
            added += 2;
            for (const char c : kBlankLine) follow(c);
            ++i;
        } else {
            follow(text[i]);
        }
    }
    return text.size() + added + memoryFileTrailer().size();
}

int32_t memoryPosition() {
    const double cursor = state().cursor;
    if (!(cursor > std::numeric_limits<int32_t>::min() && cursor < std::numeric_limits<int32_t>::max())) {
        return cursor > 0 ? std::numeric_limits<int32_t>::max() : 0;
    }
    return static_cast<int32_t>(cursor);  // truncates toward zero
}

void setMemoryType(std::string_view value) {
    if (value == "shrt") {
        state().type = "Short";
    } else if (value == "long") {
        state().type = "Long";
    } else if (!contains(value, "long") && !contains(value, "shrt")) {
        state().type = "Short";
    }
}

std::string memoryTypeCode() {
    if (state().type == "Short") return "shrt";
    if (state().type == "Long") return "long";
    return "";
}

void readMemoryText(std::string_view fileText) {
    const std::size_t marker = memoryMarkerLine(fileText);
    if (marker == std::string_view::npos) return;
    // The memory's last separator half belongs to the trailer.
    state().text = marker < 3 ? std::string_view() : fileText.substr(0, marker - 2);
    // Held here: the host's pump, run below, may load another memory meanwhile.
    const std::shared_ptr<const std::string> loaded = state().text.shared();
    const uint64_t loadedChanges = state().text.changes();
    const std::string& text = *loaded;
    // A statement is a piece between CRs without its line feeds; nearly always the feeds lead the
    // piece, and the statement stands in the text as it is.
    std::vector<std::size_t> starts;
    std::vector<std::size_t> lengths;
    std::string joined;  // statements with a line feed inside, added after the text in a copy
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\r', start);
        if (end == std::string::npos) end = text.size();
        std::size_t from = start;
        while (from < end && text[from] == '\n') ++from;
        const std::string_view rest = std::string_view(text).substr(from, end - from);
        if (rest.find('\n') == std::string_view::npos) {
            if (rest.size() >= kShortestReadEntry) {
                starts.push_back(from);
                lengths.push_back(rest.size());
            }
        } else {
            std::string line(rest);
            replaceExact(line, "\n", "");
            if (line.size() >= kShortestReadEntry) {
                starts.push_back(text.size() + 1 + joined.size());
                lengths.push_back(line.size());
                joined += line;
                joined += '\n';
            }
        }
        pumpMessages();
        start = end + 1;
    }
    std::shared_ptr<const std::string> statementText = loaded;
    if (!joined.empty()) {
        auto copy = std::make_shared<std::string>();
        copy->reserve(text.size() + 1 + joined.size());
        copy->append(text).append(1, '\n').append(joined);
        statementText = std::move(copy);
    }
    auto list = std::make_shared<StatementTexts>(std::move(statementText));
    list->start = std::move(starts);
    list->length = std::move(lengths);
    buildLineIndexBeside(loaded, *loaded, loadedChanges);
    state().entries = StatementList(std::move(list));
    entriesLoaded();
}

void storeInMemory(const std::string& sentence) {
    MemoryState& m = state();
    if (sentence.size() >= kShortestStoredSentence) {
        const std::string line = sentence + std::string(kBlankLine);
        if (m.type == "Long") {
            removeEarlierCopy(m.text, sentence);
            storeAtFront(m.text, line);
        } else if (m.type == "Short") {
            removeEarlierCopy(m.text, sentence);
            storeAtEnd(m.text, line);
        }
    }
    m.outLog += sentence;
    m.outLog += kCrLf;
}

void learnInMessage(const std::string& inMessage) {
    // A turn: the memory is in use, and what the previous load left for the next goes.
    dropSpareLoadBuffers();
    const MemoryState& m = state();
    const bool aboutSpeaker = mentionsSpeaker(inMessage);
    const bool aboutListener = mentionsListener(inMessage);
    if (!m.learningOn || m.replyDecided) return;
    if (m.learningMeYouExclude && aboutSpeaker) return;
    // Questions are worth keeping only when they are about one of the two speakers.
    if (contains(inMessage, "?") && !aboutSpeaker && !aboutListener) return;
    if (inMessage.empty()) return;
    std::string sentence = inMessage;
    switchPersonCasedWhole(sentence);
    finishSentence(sentence);
    storeInMemory(sentence);
}

std::optional<UsageCounter> readUsageCounter(std::string_view statement) {
    const std::size_t open = statement.find("#[");
    if (open == std::string_view::npos || open == 0) return std::nullopt;
    const std::size_t close = statement.find("]#");
    const long long closeAt = close == std::string_view::npos ? -1 : static_cast<long long>(close);
    UsageCounter counter;
    counter.digits = piece(statement, static_cast<long long>(open) + 2, closeAt - static_cast<long long>(open) - 2);
    counter.count = leadingInteger16(counter.digits);
    return counter;
}

void bumpUsageCounter(std::string& chosen) {
    const std::optional<UsageCounter> counter = readUsageCounter(chosen);
    if (!counter) return;
    const auto raised = static_cast<int16_t>(static_cast<uint16_t>(counter->count) + 1u);
    const std::string oldMark = " #[" + counter->digits + "]#";
    const std::string newMark = " #[" + formatText("%d", static_cast<int>(raised)) + "]#";
    chosen = replaceAll(chosen, oldMark, "");
    const std::string crLf(kCrLf);
    state().text = replaceAll(state().text.str(), crLf + chosen + oldMark + crLf, crLf + chosen + newMark + crLf);
}

}  // namespace zv
