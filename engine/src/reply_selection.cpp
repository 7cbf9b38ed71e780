#include "reply_selection.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <string_view>
#include <utility>
#include <vector>

#include "core.h"
#include "memory.h"
#include "person_switch.h"
#include "pronoun_fix.h"
#include "related_words.h"
#include "reply_history.h"
#include "reply_turn.h"
#include "statement_search.h"
#include "word_class.h"
#include "word_edges.h"
#include "zv/random.h"
#include "zv/text.h"

namespace zv {
namespace {

SelectionState& state() {
    static SelectionState& selection = lasting<SelectionState>();
    return selection;
}

uint32_t systemSeconds() { return static_cast<uint32_t>(std::time(nullptr)); }

SecondsClock gSecondsClock = nullptr;

void resetSelection() {
    state() = SelectionState{};
    gSecondsClock = nullptr;
}
ZV_REGISTER_RESET(resetSelection);

constexpr int kDieFaces = 11;  // a roll is 0..10

void rollTrait(int16_t value, int16_t& suppressed) {
    const int roll = randomPick(kDieFaces);
    suppressed = behaveSwitchAfterRoll(value, suppressed, roll);
}

enum class Source { Last, Before };

struct FollowUpRow {
    std::string_view test;
    Source source;
};

// A short answer of the user ("yes", "no.", "tell me") is taken as a comment on the character's
// own last reply (or the one before it), and that reply is searched on instead.
constexpr FollowUpRow kFollowUpRows[] = {
    {"they", Source::Last},       {"tell me", Source::Last},     {"yeah", Source::Last},
    {"you do", Source::Last},     {"don't know", Source::Before}, {"dont know", Source::Before},
    {"yes", Source::Last},        {"sure.", Source::Last},       {"fine", Source::Last},
    {"yep", Source::Last},        {"i agree", Source::Last},     {"right", Source::Last},
    {"maybe", Source::Last},      {"is true", Source::Last},     {"ok", Source::Last},
    {"i bet", Source::Last},      {"of course", Source::Last},   {"no.", Source::Before},
    {"not true", Source::Before}, {"not really", Source::Before}, {"disagree", Source::Before},
};
// Rows after these are tested in order further down, because two of them look at more than the
// lowered line.
constexpr FollowUpRow kLateFollowUpRows[] = {
    {" it.", Source::Last}, {"that", Source::Last}, {"this", Source::Last}, {" it ", Source::Last},
};
constexpr FollowUpRow kLastFollowUpRows[] = {
    {"what do you mean", Source::Last}, {"hope so", Source::Last}, {"sounds", Source::Last},
};

// The words of a line: its blank-separated pieces that hold a letter or a digit, as [begin, end).
using WordSpans = std::vector<std::pair<std::size_t, std::size_t>>;
WordSpans lineWords(std::string_view line) {
    WordSpans words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isWhiteSpace(line[at])) ++at;
        const std::size_t begin = at;
        while (at < line.size() && !isWhiteSpace(line[at])) ++at;
        if (holdsWordCharacter(line.substr(begin, at - begin))) words.emplace_back(begin, at);
    }
    return words;
}

// Marks the words of the line that the characters [begin, end) touch.
void markWords(const WordSpans& words, std::size_t begin, std::size_t end, std::vector<bool>& marked) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].first < end && begin < words[i].second) marked[i] = true;
    }
}

void markRow(std::string_view text, std::string_view row, const WordSpans& words, std::vector<bool>& marked) {
    forEachWholeWordPlace(text, row, [&](std::size_t at) { markWords(words, at, at + row.size(), marked); });
}

// The rows exist to catch a short answer to what the character just said ("ok.", "yes", "I agree",
// "maybe later", "tell me more"); on an ordinary line that merely holds "this", "that", "right" or
// "tell me" they would throw away what the user said. So the rows count only on a line of at most
// three words, or on one where the words the matching rows stand on are more than half of its
// words. `line` is the line as typed (the "It " row keeps its case), `lowered` the same in lower case.
bool isShortAnswer(std::string_view line, std::string_view lowered) {
    const WordSpans words = lineWords(lowered);
    std::vector<bool> marked(words.size(), false);
    const auto markRows = [&](const auto& rows) {
        for (const FollowUpRow& row : rows) markRow(lowered, row.test, words, marked);
    };
    markRows(kFollowUpRows);
    markRows(kLateFollowUpRows);
    markRows(kLastFollowUpRows);
    markRow(line, "It ", words, marked);
    // The pair row stands on every word from its "what" to its "thinking" ("what are you thinking").
    constexpr std::string_view what = "what", thinking = "thinking";
    std::size_t whatAt = std::string_view::npos, thinkingAt = std::string_view::npos;
    forEachWholeWordPlace(lowered, what, [&](std::size_t at) { whatAt = std::min(whatAt, at); });
    forEachWholeWordPlace(lowered, thinking, [&](std::size_t at) { thinkingAt = at; });
    if (whatAt != std::string_view::npos && thinkingAt != std::string_view::npos) {
        markWords(words, std::min(whatAt, thinkingAt), std::max(whatAt + what.size(), thinkingAt + thinking.size()),
                  marked);
    }
    const auto rowWords = static_cast<std::size_t>(std::count(marked.begin(), marked.end(), true));
    return rowWords > 0 && (words.size() <= 3 || rowWords * 2 > words.size());
}

}  // namespace

SelectionState& selectionState() { return state(); }

int16_t behaveSwitchAfterRoll(int16_t value, int16_t current, int roll) {
    if (value < 0) return current;
    if (value == 0) return 1;
    if (value == 1) return roll == 9 ? 0 : 1;
    if (value <= 9) return roll >= 10 - value ? 0 : 1;
    return 0;
}

void rollBehaveDice() {
    const EngineValues& v = engineValues();
    BehaveSwitches& s = state().suppress;
    rollTrait(v.horny, s.horny);
    rollTrait(v.ego, s.ego);
    rollTrait(v.love, s.love);
    for (int i = 0; i < kIdeaCount; ++i) {
        if (v.ideaTexts[i].size() > 1) rollTrait(v.ideaValues[i], s.ideas[i]);
    }
}

void topicRules() {
    std::string& in = replyTurn().currentInMessage;
    const ReplyHistory& history = replyHistory();
    const std::string line = in;
    const std::string s = lowerCase(in);
    bool follow = false;

    if (contains(s, "lets talk about")) {
        in = replaceAll(in, "Lets talk about", "");
        in = replaceAll(in, "lets talk about", "");
        follow = true;
    }
    if (contains(s, "talk about")) {
        in = replaceAll(in, "talk about", "");
        follow = true;
    }
    if (contains(s, "do you think") && contains(s, "?")) in = replaceAll(in, "do you think", "");
    if (history.rawOutMessage.empty()) return;

    const bool shortAnswer = isShortAnswer(line, s);
    const auto take = [&](Source source) {
        in = source == Source::Last ? history.rawOutMessage : history.prevRawOutMessage;
        follow = true;
    };
    // A row counts only as words of the line: "ok" is a short answer, "book" and "joke" are not, and
    // "yes" does not stand in "yesterday" nor "you do" in "how are you doing".
    if (shortAnswer) {
        for (const FollowUpRow& row : kFollowUpRows) {
            if (containsAsWords(s, row.test)) take(row.source);
        }
        if (containsAsWords(s, "what") && containsAsWords(s, "thinking")) take(Source::Last);
        for (const FollowUpRow& row : kLateFollowUpRows) {
            if (containsAsWords(s, row.test)) take(row.source);
        }
        // This row looks at the in-message as the rows above may have replaced it, with its case.
        if (containsAsWords(in, "It ")) take(Source::Last);
        for (const FollowUpRow& row : kLastFollowUpRows) {
            if (containsAsWords(s, row.test)) take(row.source);
        }
    }

    if (contains(s, "why?") || contains(s, "what?") || contains(s, "do you think?")) {
        take(Source::Last);
    } else if (follow && contains(s, "?")) {
        in = history.prevRawOutMessage;
    }
    if (follow) memory().replyDecided = true;
}

void takeRandomFallback() {
    ReplyTurn& turn = replyTurn();
    MemoryState& m = memory();
    reseedRandom(gSecondsClock ? gSecondsClock() : systemSeconds());
    std::string chosen;
    // An empty memory has no position to draw: nothing is chosen and no counter moves.
    if (!m.text.empty()) {
        // A single draw only reaches the first 32,768 characters; long memories need the wider pick.
        m.cursor = randomPosition(static_cast<int>(std::min<std::size_t>(m.text.size(), INT32_MAX)));
        chosen = entryAtMemoryCursor();
        bumpUsageCounter(chosen);
    }
    state().lastChosenReply = chosen;
    logFallbackInMessage(turn.currentInMessage);
    // The statement was stored from the character's side and is now spoken to the user.
    swapPronouns(chosen);
    switchPersonCased(chosen);
    finishSentence(chosen);
    turn.chosenReply = std::move(chosen);
}

void selectReply() {
    ReplyTurn& turn = replyTurn();
    memory().replyDecided = false;
    setInMessageFlags(turn.currentInMessage);
    rollBehaveDice();
    // Only a line that taught something is told so; any other line is answered as it stands.
    if (learnRelation(turn.currentInMessage)) {
        turn.chosenReply = "I understand now.";
        memory().replyDecided = true;
        return;
    }
    topicRules();
    if (!turn.chosenReply.empty()) {
        memory().replyDecided = true;
        return;
    }
    searchStatements();
    if (turn.chosenReply.empty() || turn.chosenReply == state().lastChosenReply) takeRandomFallback();
}

void setSecondsClockForTests(SecondsClock clock) { gSecondsClock = clock; }

}  // namespace zv
