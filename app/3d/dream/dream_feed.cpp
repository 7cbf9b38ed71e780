#include "3d/dream/dream_feed.h"

#include <array>

#include "program/chat_text.h"
#include "personality/word_weight_builder.h"
#include "zv/text.h"

namespace zv::dream {
namespace {

// A usage counter with a one-digit count: " #[n]#".
constexpr std::size_t kUsageCounterLength = 6;

// The first separator beginning at or after a position (from 1); 0 when there is none.
std::size_t separatorFrom(std::string_view memory, std::size_t position) {
    const std::size_t from = position == 0 ? 0 : position - 1;
    if (from > memory.size()) return 0;
    const std::size_t at = memory.find(kEntrySeparator, from);
    return at == std::string_view::npos ? 0 : at + 1;
}

}  // namespace

std::string nextMemoryEntry(std::string_view memory, std::size_t& cursor) {
    if (cursor <= 1) return {};
    const std::size_t length = memory.size();
    std::size_t s = separatorFrom(memory, cursor);
    if (s == 0 || s >= length) return {};
    // Over the separator and any further line breaks to the next entry's first character.
    for (;;) {
        if (s <= 1 || s + 1 >= length) return {};
        if (static_cast<unsigned char>(memory[s - 1]) >= 32) break;
        ++s;
    }
    // The entry around the character after it, read as the word-weight build's backward walk
    // reads an entry; the cursor ends on the entry's first character.
    std::size_t start = s + 1;
    wordweights::MemoryWalk walk(memory, start);
    std::string entry(walk.recordAround(start));
    if (!entry.empty()) cursor = start;
    return entry;
}

std::size_t restartCursor(std::string_view memory) {
    const std::size_t first = separatorFrom(memory, 1);
    const std::size_t a = first + 2;
    const std::size_t second = separatorFrom(memory, a);
    return second + 2;
}

std::string withoutUsageCounter(const std::string& entry) {
    if (entry.find("#[") == std::string::npos) return entry;
    if (entry.size() <= kUsageCounterLength) return {};
    return entry.substr(0, entry.size() - kUsageCounterLength);
}

std::string changeYouForUser(std::string_view text, std::string_view userName) {
    const std::string name(userName);
    std::string result = replaceAll(text, "yourself", name);
    result = replaceAll(result, "your", name + "'s");
    return replaceAll(result, "you", name);
}

std::string finalDreamFixes(std::string_view text) {
    static constexpr std::array<std::string_view, 6> kQuestionWords = {"why", "what", "when", "who", "where", "how "};
    std::string result(text);
    for (std::string_view word : kQuestionWords)
        if (findNoCase(result, word) != std::string::npos) replaceExact(result, ".", "?");
    if (contains(result, "I are")) result = replaceAll(result, "I are", "I am");
    return result;
}

void DreamFeed::onTurnEnded() {
    if (!host_.dreamViewVisible() || state_.busy) return;
    host_.setTimer(false);
    const std::string raw = engine_.rawReply();
    const std::string& memory = host_.memoryText();
    const std::size_t found = memory.find(raw);
    const std::size_t position = found == std::string::npos ? 0 : found + 1;
    state_.memoryCursor = position > kCursorLead ? position - kCursorLead : 1;
    engine_.forgetLearnt();
    host_.setTimer(true);
}

// The next entry of the walk; at the end it starts again near the start, once: a memory of fewer
// than four entries gives nothing even then, and the tick gives up.
bool DreamFeed::takeEntry(std::string& entry) {
    const std::string& memory = host_.memoryText();
    entry = nextMemoryEntry(memory, state_.memoryCursor);
    if (!entry.empty()) return true;
    state_.memoryCursor = restartCursor(memory);
    entry = nextMemoryEntry(memory, state_.memoryCursor);
    return !entry.empty();
}

void DreamFeed::onTick() {
    // The learner runs pending events while it makes a sentence; this tick may be one of them.
    if (state_.busy) return;
    std::string entry;
    // Without an entry nothing is taught and the tick is not counted, so a sentence still comes
    // at the 25th counted tick once the memory has entries.
    if (!takeEntry(entry)) return;
    engine_.teach(withoutUsageCounter(entry));
    if (state_.ticksSinceSentence == kTicksPerSentence) makeSentence();
    ++state_.ticksSinceSentence;
}

void DreamFeed::makeSentence() {
    state_.busy = true;
    struct NotBusy {
        DreamFeedState& state;
        ~NotBusy() { state.busy = false; }
    } notBusy{state_};
    host_.setSentenceBox(engine_.sentence());
    const std::string raw = host_.sentenceBox();
    if (raw.size() > 2) {
        std::string text = finalDreamFixes(changeYouForUser(raw, host_.userName()));
        chat::formatAsSentence(text);
        host_.setDreamText(text);
    }
    state_.ticksSinceSentence = 0;
    if (host_.dreamViewVisible()) host_.drawDreamFrame();
}

}  // namespace zv::dream
