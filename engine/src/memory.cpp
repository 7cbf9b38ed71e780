#include "memory.h"

#include <limits>

#include "core.h"
#include "person_switch.h"
#include "zv/numbers.h"
#include "zv/text.h"

namespace zv {
namespace {

MemoryState& state() {
    static MemoryState memoryState;
    return memoryState;
}

void resetMemory() { state() = MemoryState{}; }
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

void removeEarlierCopy(std::string& text, const std::string& sentence) {
    replaceExact(text, std::string(kCrLf) + sentence + std::string(kCrLf), "");
}

bool mentionsSpeaker(std::string_view line) {
    return contains(line, " me ") || contains(line, "my") || contains(line, " me?") ||
           contains(line, " me.") || contains(line, "I");
}

bool mentionsListener(std::string_view line) { return contains(line, "you"); }

EntriesLoadedHook gEntriesLoadedHook = nullptr;

void entriesLoaded() {
    if (gEntriesLoadedHook) gEntriesLoadedHook();
}

}  // namespace

void setEntriesLoadedHook(EntriesLoadedHook hook) { gEntriesLoadedHook = hook; }

MemoryState& memory() { return state(); }

std::string memoryFileTrailer() {
    return std::string(kBlankLine) + std::string(kMemoryMarker) + "\r\n\r\n\r\n";
}

void loadMemory(std::string_view text) {
    MemoryState& m = state();
    m.text.assign(text);
    m.entries.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) m.entries.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    entriesLoaded();
}

void loadMemoryDirect(std::string_view text) { state().text = replaceAll(text, "\r\r", "\r\n"); }

std::string memoryFileText() {
    normaliseBlankLines(state().text);
    return state().text + memoryFileTrailer();
}

std::size_t memoryFileLength() {
    std::string copy = state().text;
    normaliseBlankLines(copy);
    return copy.size() + memoryFileTrailer().size();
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
    const std::size_t marker = fileText.find(kMemoryMarker);
    if (marker == std::string_view::npos) return;
    // The memory's last separator half belongs to the trailer.
    const std::string text = marker < 3 ? std::string() : std::string(fileText.substr(0, marker - 2));
    state().text = text;
    state().entries.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\r', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        replaceExact(line, "\n", "");
        if (line.size() >= kShortestReadEntry) state().entries.push_back(std::move(line));
        pumpMessages();
        start = end + 1;
    }
    entriesLoaded();
}

void storeInMemory(const std::string& sentence) {
    MemoryState& m = state();
    if (sentence.size() >= kShortestStoredSentence) {
        if (m.type == "Long") {
            removeEarlierCopy(m.text, sentence);
            m.text = sentence + std::string(kBlankLine) + m.text;
        } else if (m.type == "Short") {
            removeEarlierCopy(m.text, sentence);
            m.text += sentence;
            m.text += kBlankLine;
        }
    }
    m.outLog += sentence;
    m.outLog += kCrLf;
}

void learnInMessage(const std::string& inMessage) {
    const MemoryState& m = state();
    const bool aboutSpeaker = mentionsSpeaker(inMessage);
    const bool aboutListener = mentionsListener(inMessage);
    if (!m.learningOn || m.replyDecided) return;
    if (m.learningMeYouExclude && aboutSpeaker) return;
    // Questions are worth keeping only when they are about one of the two speakers.
    if (contains(inMessage, "?") && !aboutSpeaker && !aboutListener) return;
    if (inMessage.empty()) return;
    std::string sentence = inMessage;
    switchPersonCased(sentence);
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
    state().text = replaceAll(state().text, crLf + chosen + oldMark + crLf, crLf + chosen + newMark + crLf);
}

}  // namespace zv
