#include "reply_history.h"

#include "core.h"
#include "memory.h"
#include "person_switch.h"
#include "word_split.h"
#include "zv/text.h"

namespace zv {
namespace {

constexpr std::string_view kCrLf = "\r\n";

ReplyHistory& state() {
    static ReplyHistory& history = lasting<ReplyHistory>();
    return history;
}

void resetHistory() { state() = ReplyHistory{}; }
ZV_REGISTER_RESET(resetHistory);

// The in-message's words as the character would say them, the first one in lower case unless it is
// one of the two pronouns that keep their capital.
void fillContextList(const std::string& message, ContextWordList& list) {
    std::string switched = message;
    switchPerson(switched);
    WordList words(kContextListSlots);
    splitWords(switched, words);
    for (std::size_t i = 0; i < kContextListSlots && !words[i].empty(); ++i) list[i] = words[i];
    if (!list[0].empty() && list[0] != "I" && list[0] != "You") list[0] = lowerCase(list[0]);
}

std::string* recentStatement(int turnsBack) {
    switch (turnsBack) {
        case 1: return &state().prevOutMessage;
        case 2: return &state().prevPrevOutMessage;
        case 3: return &state().prevPrevPrevOutMessage;
        default: return nullptr;
    }
}

}  // namespace

ReplyHistory& replyHistory() { return state(); }

void rotateTurnHistory(const std::string& chosenReply, const std::string& inMessage) {
    ReplyHistory& h = state();
    h.prevPrevRawOutMessage = h.prevRawOutMessage;
    h.prevRawOutMessage = h.rawOutMessage;
    h.prevPrevInMessage = h.prevInMessage;
    h.prevInMessage = inMessage;
    h.rawOutMessage = chosenReply;
}

void recordSearchChoice(const std::string& statement) {
    ReplyHistory& h = state();
    h.prevPrevPrevOutMessage = h.prevPrevOutMessage;
    h.prevPrevOutMessage = h.prevOutMessage;
    h.prevOutMessage = statement;
    memory().outLog += statement;
    memory().outLog += kCrLf;
}

void logFallbackInMessage(const std::string& inMessage) {
    state().rawInLog += inMessage;
    state().rawInLog += kCrLf;
}

void updateContextWords(const std::string& currentInMessage) {
    ReplyHistory& h = state();
    for (ContextWordList& list : h.contextWords) list.fill(std::string());
    const std::string* messages[] = {&currentInMessage, &h.prevInMessage, &h.prevPrevInMessage};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!messages[i]->empty()) fillContextList(*messages[i], h.contextWords[i]);
    }
}

void replaceRecentStatement(int turnsBack, std::string_view correction) {
    const std::string* statement = recentStatement(turnsBack);
    if (!statement || statement->size() <= 1) return;
    const std::string crLf(kCrLf);
    memory().text = replaceAll(memory().text, crLf + *statement, crLf + std::string(correction));
}

void replaceMemorySentence(std::string_view oldText, std::string_view newText) {
    // A sentence longer than the memory cannot stand in it; the matcher for a megabyte of sought
    // text alone costs more than the export may take.
    if (oldText.size() > memory().text.size()) return;
    memory().text = replaceAll(memory().text, oldText, newText);
}

}  // namespace zv
