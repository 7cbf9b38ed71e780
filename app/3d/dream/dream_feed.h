// The character's dreaming: at the end of every chat turn (while the dream view is shown) a cursor
// is put a little before the engine's last raw reply in the memory text and the engine's
// word-chain learner is emptied; then a 200 ms timer walks the memory forward one entry a tick,
// teaching each entry to the learner, and every 25th tick asks the learner for a sentence, which
// becomes the dream text (the user's name for "you", question marks, capital and full stop) drawn
// in the dream view. Plain C++ over two small interfaces, so the rules run in tests without the
// engine or a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv::dream {

// The memory text's entries are separated by CR LF CR LF.
inline constexpr std::string_view kEntrySeparator = "\r\n\r\n";
// The timer's interval, and the ticks from one sentence to the next.
inline constexpr int kDreamTickMs = 200;
inline constexpr int32_t kTicksPerSentence = 25;
// The cursor is put this many characters before the raw reply.
inline constexpr std::size_t kCursorLead = 50;

// The memory walk forward: the entry after the one at the cursor (positions from 1), "" when there
// is none (cursor at 1 or before, or no separator after it). The cursor moves to the first
// character of the entry returned; "" leaves it where it was. An entry is returned only when a
// separator follows it.
std::string nextMemoryEntry(std::string_view memory, std::size_t& cursor);
// Where the walk starts again after reaching the end: two characters into the second separator
// (2 when the text has fewer than two), so the fourth entry comes next.
std::size_t restartCursor(std::string_view memory);
// An entry as the learner is taught it: one that holds "#[" loses its last six characters (a usage
// counter " #[n]#"); one shorter than that is taught as nothing.
std::string withoutUsageCounter(const std::string& entry);

// "yourself", "your" and "you" (any case, inside words too) become the user's name, the name
// followed by "'s", and the name.
std::string changeYouForUser(std::string_view text, std::string_view userName);
// Every "." becomes "?" when the text holds a question word (why, what, when, who, where, or "how "
// with its space; any case); "I are" in any case becomes "I am" when the text holds "I are" as
// written.
std::string finalDreamFixes(std::string_view text);

// The engine's side: its last raw reply and its word-chain learner.
class DreamEngine {
public:
    virtual ~DreamEngine() = default;
    virtual std::string rawReply() = 0;           // the statement the last turn chose
    virtual void forgetLearnt() = 0;              // empties the learner
    virtual void teach(const std::string& text) = 0;
    virtual std::string sentence() = 0;           // may run pending events while it walks
};

// The program's side: the dream window, the timer, the memory and the user's name.
class DreamHost {
public:
    virtual ~DreamHost() = default;
    virtual bool dreamViewVisible() = 0;
    virtual void setTimer(bool on) = 0;  // switching it on starts its interval again
    virtual const std::string& memoryText() = 0;
    virtual std::string userName() = 0;
    // The dream window's sentence box: the learner's sentence before its fixes is put there and
    // read back (the wrap may have emptied it).
    virtual void setSentenceBox(const std::string& text) = 0;
    virtual std::string sentenceBox() = 0;
    // The latest dream sentence, after its fixes; and one dream frame.
    virtual void setDreamText(const std::string& text) = 0;
    virtual std::string dreamText() = 0;
    virtual void drawDreamFrame() = 0;
};

struct DreamFeedState {
    std::size_t memoryCursor = 0;  // a position in the memory text, from 1
    int32_t ticksSinceSentence = 0;
    bool busy = false;             // from asking the learner until its sentence is drawn
    bool learntSinceForget = false;
};

class DreamFeed {
public:
    DreamFeed(DreamEngine& engine, DreamHost& host) : engine_(engine), host_(host) {}

    // The end of a chat turn: nothing unless the dream view is shown and no sentence is being
    // made; else the cursor goes near the raw reply, the learner is emptied and the timer starts
    // again.
    void onTurnEnded();
    // One timer tick. A tick that comes while a sentence is being made (the learner runs pending
    // events) returns at once.
    void onTick();

    DreamFeedState& state() { return state_; }

private:
    bool takeEntry(std::string& entry);
    void makeSentence();

    DreamEngine& engine_;
    DreamHost& host_;
    DreamFeedState state_;
};

}  // namespace zv::dream
