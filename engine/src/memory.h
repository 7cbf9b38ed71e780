// The character's memory: one text of statements separated by a blank line (CR LF CR LF), the list
// of statements the scan reads, where learnt statements go, the learning switches, the usage
// counter a statement may carry (" #[N]#") and the memory file form with its closing marker line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "zv/memory_marker.h"

namespace zv {

// What follows the memory text in a memory file: CR LF CR LF, the marker, CR LF CR LF CR LF.
std::string memoryFileTrailer();  // 39 characters

// The memory text, counting its changes: what keeps facts about the text (the store's index of
// its lines) tells from the count whether the text changed behind it. Reads take it as a string;
// a change goes through assignment, append() or edit().
//
// A load's statements point into the memory text itself (shared()), so a memory is held once. While
// they share it, the bytes they point into never change: an append writes after them, in room the
// load kept (over the line breaks that end the text, which no statement holds), and any other
// change first gives the memory text a copy of its own.
class MemoryText {
public:
    MemoryText() = default;
    MemoryText(const MemoryText& other) : changes_(other.changes_) {
        if (!other.empty()) text_ = std::make_shared<std::string>(other.str());
    }
    MemoryText& operator=(const MemoryText& other) {
        if (this != &other) {
            *this = std::string(other.str());
            changes_ = other.changes_;
        }
        return *this;
    }
    MemoryText(MemoryText&&) noexcept = default;
    MemoryText& operator=(MemoryText&&) noexcept = default;

    MemoryText& operator=(std::string text);
    // A load: the text goes into the room the old one had when nothing else reads that, so that a
    // load of the same size needs no fresh memory. Room is kept for the lines a conversation adds,
    // so that the first of them does not move the whole text.
    MemoryText& operator=(std::string_view text);
    MemoryText& operator=(const char* text) { return *this = std::string_view(text); }

    const std::string& str() const { return text_ ? *text_ : emptyText(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    std::size_t size() const { return str().size(); }
    bool empty() const { return str().empty(); }
    const char* c_str() const { return str().c_str(); }
    // The text to change in place; counts as a change.
    std::string& edit() {
        ++changes_;
        return ownText();
    }
    // Adds to the end; counts as a change. Statements that share the text keep it shared.
    void append(std::string_view more);
    // Replaces the text from `from` on; counts as a change. While statements share the text, only
    // bytes no statement holds (line breaks after the last statement) may stand from `from` on.
    void replaceEnd(std::size_t from, std::string_view more);
    // Adds in front; counts as a change.
    void prepend(std::string_view more);
    // Replaces the first `count` bytes; counts as a change.
    void replaceFront(std::size_t count, std::string_view more);
    uint64_t changes() const { return changes_; }
    // The text for statements to point into; from now on writers leave its present bytes alone.
    std::shared_ptr<const std::string> shared();

    friend bool operator==(const MemoryText& a, std::string_view b) { return a.str() == b; }
    friend std::string operator+(const MemoryText& a, std::string_view b) { return a.str() + std::string(b); }
    friend std::string operator+(std::string_view a, const MemoryText& b) { return std::string(a) + b.str(); }
    friend std::ostream& operator<<(std::ostream& out, const MemoryText& t) { return out << t.str(); }

private:
    static const std::string& emptyText();
    bool sharedWithStatements() const { return text_ && text_.use_count() > 1; }
    // The text, a copy of its own first while statements share it.
    std::string& ownText();

    std::shared_ptr<std::string> text_;  // null: empty
    uint64_t changes_ = 0;
};

// The statements the scan reads, as places in one text: the loaded memory text, with the few
// statements that do not stand in it as one run (a line break removed from inside) added after it
// in a copy. The text is shared, read-only, with the scan's preparation. It is usually the memory
// text itself: a Short store may later write after the statements' end, but never while the
// preparation reads it, and never into the bytes a statement stands in.
struct StatementTexts {
    explicit StatementTexts(std::shared_ptr<const std::string> shared) : owner(std::move(shared)), text(*owner) {}
    StatementTexts(const StatementTexts&) = delete;
    StatementTexts& operator=(const StatementTexts&) = delete;
    // Leaves its places for the next load to fill.
    ~StatementTexts();
    std::shared_ptr<const std::string> owner;  // keeps `text` alive
    const std::string& text;
    std::vector<std::size_t> start;
    std::vector<std::size_t> length;
};

class StatementList {
public:
    StatementList() = default;
    explicit StatementList(std::shared_ptr<const StatementTexts> texts) : texts_(std::move(texts)) {}
    // A list of its own texts (tests, and handlers that set the list themselves).
    StatementList& operator=(const std::vector<std::string>& statements);

    std::size_t size() const { return texts_ ? texts_->start.size() : 0; }
    bool empty() const { return size() == 0; }
    std::string_view operator[](std::size_t i) const {
        return std::string_view(texts_->text).substr(texts_->start[i], texts_->length[i]);
    }
    // Shared with whatever prepared the same list; another list is another object.
    const std::shared_ptr<const StatementTexts>& texts() const { return texts_; }
    std::vector<std::string> copies() const;

    friend bool operator==(const StatementList& a, const std::vector<std::string>& b) { return a.copies() == b; }
    friend std::ostream& operator<<(std::ostream& out, const StatementList& list);

private:
    std::shared_ptr<const StatementTexts> texts_;
};

struct MemoryState {
    MemoryText text;                   // the memory text itself
    StatementList entries;             // the statements the scan reads; refilled only by loads
    std::string type;                  // "Long" (learn to the front), "Short" (to the end), else none
    bool learningOn = false;
    bool learningMeYouExclude = false;  // do not learn lines that mention the speaker
    bool replyDecided = false;          // set by the reply selection: this turn learns nothing
    double cursor = 0;                  // character position used by the backwards statement walk
    // The out-message log of this run: every sentence the store handles and every reply the search
    // chooses, each followed by CR LF. It lives here because the store writes it in the middle of
    // its work; the history exports and the search use it through this struct too.
    std::string outLog;
};

MemoryState& memory();

// Called after every load that refills the entries, so that the statement scan can prepare what it
// needs per statement once. Null: nothing is called.
using EntriesLoadedHook = void (*)();
void setEntriesLoadedHook(EntriesLoadedHook hook);

// Memory replaced by text; entries := every non-empty line (cut at every CR and LF).
void loadMemory(std::string_view text);
// Returns once the line index that a large load builds on a thread of its own is built. The caller
// holds the engine lock.
void finishLineIndex();
// At the library's unload: the buffers that loads leave for the next load are freed, and from now
// on none is kept.
void freeLoadBuffersForUnload();
// Memory replaced by text with CR CR pairs turned into CR LF; entries unchanged.
void loadMemoryDirect(std::string_view text);
// Normalises the memory's blank lines in place and gives the memory file text (memory + trailer).
std::string memoryFileText();
// memoryFileText() into `buffer` (memoryFileLength() + 1 bytes), ended by a zero.
void copyMemoryFileTextOut(char* buffer);
// The length memoryFileText() would give now (does not change the memory).
std::size_t memoryFileLength();
// The cursor truncated toward zero.
int32_t memoryPosition();

// "shrt" and "long" pick the type; a text holding neither picks "Short"; anything else is ignored.
void setMemoryType(std::string_view value);
// "shrt" / "long" for the current type, empty when none is set.
std::string memoryTypeCode();

// Takes in a memory file's text: the part before the marker line becomes the memory and its lines
// of three or more characters the entries. A text without the marker changes nothing.
void readMemoryText(std::string_view fileText);

// Stores a sentence of more than 3 characters by the memory type (an older copy between line
// breaks is removed first) and logs every sentence in outLog. The stored sentence is set off from
// the rest by exactly one blank line, whatever line breaks the memory began or ended with.
void storeInMemory(const std::string& sentence);

// The learning step of a turn on the turn's cleaned in-message.
void learnInMessage(const std::string& inMessage);

// The usage counter a statement ends in: the digits as written and their 16-bit value.
struct UsageCounter {
    std::string digits;
    int16_t count = 0;
};
std::optional<UsageCounter> readUsageCounter(std::string_view statement);
// For the random fallback: raises the chosen statement's counter in the memory (where it stands
// between line breaks) and strips the counter from `chosen`. No counter: nothing changes.
void bumpUsageCounter(std::string& chosen);

}  // namespace zv
