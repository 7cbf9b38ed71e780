// What follows an engine reply: the trigger picture, the chat log, the list of replies the user
// may correct, and the corrections themselves.
#include <array>
#include <string_view>

#include "chat/chat_log.h"
#include "program/chat_text.h"
#include "chat/chat_turn.h"
#include "platform/engine.h"
#include "zv/text.h"

namespace zv::chat {
namespace {

constexpr std::array<std::string_view, 14> kRomanceWords{
    "cuddl", "love", "care", "together", "baby", "rose", "kiss", "hand", "massage", "neck", "romantic", "romance",
    "give you", " hug"};
constexpr std::array<std::string_view, 9> kSelfWords{"I ", " I ", " I.", "Me ", " me ", " me.", "My ", " my ", " me,"};
constexpr std::array<std::string_view, 19> kAdultWords{
    "cock", "pussy", "penis", "vagina", "cum", "fuck", "sex", "pump", "horny", "tits", "naughty", "dick", " anal",
    "orgasm", "nipple", "breast", " ass", "dildo", "clit"};

// A piece of text anywhere in the reply, letter case ignored; an empty piece is in every reply
// that is not empty.
bool inReply(std::string_view reply, std::string_view piece) {
    if (reply.empty()) return false;
    return piece.empty() || zv::findNoCase(reply, piece) != std::string::npos;
}

template <std::size_t N>
bool anyInReply(std::string_view reply, const std::array<std::string_view, N>& words) {
    for (std::string_view w : words)
        if (inReply(reply, w)) return true;
    return false;
}

// The engine export that rewrites the statement behind each line (oldest, middle, newest).
void replaceInEngine(zv::Engine& engine, int line, const std::string& text) {
    switch (line) {
        case 0: engine.ReplacePrevPrevPrevOutMessage(text.c_str()); break;
        case 1: engine.ReplacePrevPrevOutMessage(text.c_str()); break;
        case 2: engine.ReplacePrevOutMessage(text.c_str()); break;
        default: break;
    }
}

}  // namespace

void ChatTurn::updateTriggerPicture() {
    const SceneTriggers scene = screen_.sceneTriggers();
    if (scene.manualPictureOn) return;
    const std::string& reply = talk_.currentReply;
    bool hit = false;
    if (scene.altPictureAvailable && program_.triggerWordsOn) {
        hit = (scene.love && anyInReply(reply, kRomanceWords)) || (scene.ego && anyInReply(reply, kSelfWords)) ||
              (scene.libido && anyInReply(reply, kAdultWords));
        for (int i = 0; i < 10 && !hit; ++i) hit = scene.idea[i] && inReply(reply, program_.ideaTexts[i]);
    }
    const bool hasTriggerFrames = scene.triggerFrameCount > -1;
    if (hit) {
        if (hasTriggerFrames && program_.startupDone) screen_.openTriggerPicture();
        else screen_.showAltBackground(scene.altBackgroundPath);
        return;
    }
    if (hasTriggerFrames && program_.startupDone) screen_.closeTriggerPicture();
}

void ChatTurn::logReply(const std::string& shownText, zv::Speaker speaker) {
    if (shownText.empty()) return;  // nothing was shown, so nothing was said
    const std::string& name = speaker == zv::Speaker::User ? program_.userName : program_.characterName;
    appendReplyEntry(state_.chatLog, chatLogEntry(name, shownText));
    screen_.chatLogChanged();
}

void ChatTurn::recordReplaceLines() {
    using zv::ReplyMode;
    ReplyMode mode = program_.replyMode;
    // A drawn mode is the one this turn's rounds took.
    if (mode == ReplyMode::Random)
        mode = talk_.replyRounds == 1 ? ReplyMode::One : talk_.replyRounds == 2 ? ReplyMode::Two : ReplyMode::Unset;
    auto& lines = state_.replaceLines;
    if (mode == ReplyMode::One) lines = {lines[1], lines[2], talk_.currentReply};
    else if (mode == ReplyMode::Two) lines = {lines[1], talk_.secondReply, talk_.currentReply};
    else return;
    screen_.replaceLinesChanged();
}

void ChatTurn::replaceReply(int tickedLine, const std::string& replacement) {
    for (int i = 0; i < 3; ++i) {
        if (state_.replaceLines[i].empty() || tickedLine != i || replacement.empty()) continue;
        if (program_.engineInUse) replaceInEngine(services_.engine(), i, replacement);
        // The engine rewrote the statement the line came from; without a personality in it, the
        // oldest line is rewritten in the copy.
        if (!followEngineMemory() && i == 0) replaceMemoryEntries(personality_.memoryText, state_.replaceLines[0], replacement);
        screen_.showDone();
    }
    if (program_.talkativeOn) screen_.setIdleTalkTimer(true);
    screen_.closeReplaceWindow();
}

bool ChatTurn::deleteReply(int line) {
    if (line < 0 || line > 2 || state_.replaceLines[line].empty()) return false;
    if (program_.engineInUse) replaceInEngine(services_.engine(), line, "");
    followEngineMemory();
    screen_.closeReplaceWindow();
    screen_.showDone();
    if (program_.talkativeOn) screen_.setIdleTalkTimer(true);
    return true;
}

void ChatTurn::leaveReplaceWindow() {
    if (program_.talkativeOn) screen_.setIdleTalkTimer(true);
    screen_.closeReplaceWindow();
}

std::size_t replaceMemoryEntries(std::string& memoryText, const std::string& entry, const std::string& replacement) {
    std::vector<std::string> lines = splitCrLf(memoryText);
    std::size_t changed = 0;
    for (std::string& line : lines) {
        if (!zv::equalsNoCase(line, entry)) continue;
        line = replacement;
        ++changed;
    }
    if (changed) memoryText = joinCrLf(lines);
    return changed;
}

}  // namespace zv::chat
