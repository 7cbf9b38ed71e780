#include "chat/chat_turn.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "chat/chat_log.h"
#include "chat/chat_text.h"
#include "chat/pronoun_switch.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "zv/numbers.h"
#include "zv/text.h"

namespace zv::chat {
namespace {

constexpr const char* kDriver = "CPPEngine";
constexpr const char* kRules = "Module1";
constexpr const char* kMainWindow = "MainInterface";

// How the road of each input box differs from the main window's.
struct RoadKind {
    bool checksOptionsWindow;  // a key with the Options window open only shows a message
    bool correctsSpelling;     // the send step corrects the line and records LastInput
    bool changeMeansTyping;    // a change of the box marks the user as typing
};

RoadKind roadOf(InputBox box) {
    switch (box) {
        case InputBox::Main: return {true, true, true};
        case InputBox::Chat: return {true, true, false};
        case InputBox::Fullscreen: return {true, false, true};
        case InputBox::Room3D: return {false, false, false};
    }
    return {true, true, true};
}

// Engine flags answer 1 for yes; any other byte is no.
bool yes(uint8_t flag) { return flag == 1; }

}  // namespace

ChatTurn::ChatTurn(Module1Vars& vars, ChatServices& services, ChatScreen& screen)
    : v_(vars), services_(services), screen_(screen) {}

void ChatTurn::step(const char* module, const char* procedure, const std::function<void()>& statement) {
    zv::guarded(module, procedure, statement);
}

std::size_t ChatTurn::pick(std::size_t count) {
    if (count == 0) return 0;
    const auto slot = static_cast<std::size_t>(services_.randomUnit() * static_cast<double>(count));
    return std::min(slot, count - 1);
}

std::string ChatTurn::engineReply(void (zv::Engine::*copy)(char*)) {
    std::vector<char> buffer(kReplyBufferSize, '\0');
    (services_.engine().*copy)(buffer.data());
    buffer.back() = '\0';
    return std::string(buffer.data());
}

std::string ChatTurn::switchedPerson(const std::string& text) {
    // The switch writes over the text and may lengthen it: every word can at most triple with the
    // blanks the switch puts around it, so four times the text leaves room to spare.
    const std::string line = text + std::string(10, ' ');
    std::vector<char> buffer(line.size() * 4 + 64, '\0');
    std::memcpy(buffer.data(), line.data(), line.size());
    services_.engine().SwitchYouMe(buffer.data());
    buffer.back() = '\0';
    return std::string(buffer.data());
}

bool ChatTurn::takePendingReply() {
    if (v_.PendingReply.empty()) return false;
    v_.OutMessage = v_.PendingReply;
    v_.PendingReply.clear();
    return true;
}

// ---- The turn driver ----

void ChatTurn::CPPEngineStart(const std::string& line) {
    step(kDriver, "CPPEngineStart", [&] {
        if (v_.Room3DStarted) screen_.roomMoment(RoomMoment::TurnBegins);
    });
    step(kDriver, "CPPEngineStart", [&] {
        const int32_t learning = zv::valRounded(v_.LearningSetting);
        if (v_.InputFromUser && learning == 1) services_.engine().LearningEnable();
        if (learning == 0 || !v_.InputFromUser) services_.engine().LearningDisable();
    });

    // The rules read the user's typed line. Idle talk feeds the character's own line, so they stay
    // out of it (a farewell would otherwise repeat at every idle comment); the sequencer still
    // counts the turn.
    bool answered = false;
    const bool typed = v_.InputFromUser;
    auto rule = [&](const char* name, void (ChatTurn::*r)()) {
        if (answered) return;
        step(r == &ChatTurn::IDontKnowThatWord ? kDriver : kRules, name, [&] { (this->*r)(); });
        answered = takePendingReply();
    };
    if (typed) rule("ISayUSay2", &ChatTurn::ISayUSay2);
    if (!answered) step(kDriver, "CPPEngineStart", [&] { screen_.checkSequenceTurn(); });
    if (typed) {
        rule("MyNameIs", &ChatTurn::MyNameIs);
        rule("Hellos", &ChatTurn::Hellos);
        rule("ByeBye", &ChatTurn::ByeBye);
        rule("HowAreYous", &ChatTurn::HowAreYous);
        rule("MyNameIs", &ChatTurn::MyNameIs);
        rule("WhatIsMyName", &ChatTurn::WhatIsMyName);
        rule("IDontKnowThatWord", &ChatTurn::IDontKnowThatWord);
    }

    if (!answered) {
        step(kRules, "XMeansY", [&] { XMeansY(line); });
        step(kDriver, "DeliverAndRespond", [&] { DeliverAndRespond(line); });
        step(kRules, "CheckNudy", [&] { CheckNudy(); });
        step(kDriver, "CPPEngineStart", [&] { screen_.wordImageShow(v_.OutMessage); });
        step(kRules, "ChatLogPublish", [&] { ChatLogPublish(); });
        step(kRules, "PopulateReplaceMem", [&] { PopulateReplaceMem(); });
    }
    v_.ReplyReady = true;
    step(kDriver, "WrapItUp", [&] { WrapItUp(); });
    step(kDriver, "CPPEngineStart", [&] { screen_.dreamLandMovement(); });
}

void ChatTurn::DeliverAndRespond(const std::string& line) {
    zv::Engine& engine = services_.engine();
    std::string mode = v_.ReplyMode;
    if (mode == "R") {
        const double x = services_.randomUnit();
        mode = static_cast<int>(2 * x + 1) == 1 ? "1" : "2";
    }
    if (mode == "1") {
        v_.ReplyRounds = 1;
        engine.DeliverMessage(line.c_str());
        v_.OutMessage = engineReply(&zv::Engine::GetFinalOutMessage);
        screen_.setResponseTimer(false);
        v_.ReplyReady = true;
        v_.ResponseSeconds = 0;
    } else if (mode == "2") {
        v_.ReplyRounds = 2;
        engine.DeliverMessage(line.c_str());
        const std::string first = engineReply(&zv::Engine::GetFinalOutMessage);
        if (yes(engine.LastReplyWasDefault())) {
            v_.OutMessage = first;
        } else {
            v_.ResponseSeconds = 0;  // the second exchange has the whole time limit of its own
            engine.DeliverMessage(first.c_str());
            const std::string second = engineReply(&zv::Engine::GetFinalOutMessage);
            if (yes(engine.LastReplyWasDefault())) {
                v_.OutMessage = first;
            } else {
                v_.SecondReply = second;
                v_.OutMessage = first + " " + second;
                screen_.setResponseTimer(false);
                v_.ReplyReady = true;
                v_.ResponseSeconds = 0;
            }
        }
    }
    v_.LastEngineReply = v_.OutMessage;
}

void ChatTurn::WrapItUp() {
    step(kDriver, "WrapItUp", [&] {
        if (v_.Room3DStarted) screen_.roomMoment(RoomMoment::TurnEnds);
    });
    while (!v_.ReplyReady) services_.pumpMessages();
    v_.ReplyReady = false;
    step(kDriver, "WrapItUp", [&] { screen_.showThinking(false); });
    step(kDriver, "WrapItUp", [&] { screen_.roomMoment(RoomMoment::ReplyStarts); });
    step(kMainWindow, "SpeakOutMessage", [&] { SpeakOutMessage(); });
    step(kDriver, "WrapItUp", [&] { screen_.roomMoment(RoomMoment::ReplyShown); });
    step(kDriver, "WrapItUp", [&] { screen_.sequenceLoadScene(); });
    v_.MemoryText += v_.OutMessage + kCrLf + kCrLf;
    v_.PreviousReply = v_.LastEngineReply;
    v_.UserTyped = false;
    v_.IdleSecondsSinceReply = 0;
    if (!v_.FullscreenOn) step(kDriver, "GetLastRel", [&] { GetLastRel(); });
    step(kDriver, "WrapItUp", [&] { screen_.unlockInputBoxes(); });
}

void ChatTurn::GetLastRel() {
    // The engine writes the number with six decimals and no length limit; a double never needs
    // more than about 320 characters that way.
    std::vector<char> buffer(512, '\0');
    services_.engine().GetLastRelevance(buffer.data());
    buffer.back() = '\0';
    v_.LastRelevance = std::string(buffer.data()).substr(0, 5);
    screen_.showRelevance(v_.LastRelevance);
}

void ChatTurn::SpeakOutMessage() {
    if (v_.SelfTalkMode) v_.CurrentSpeaker = v_.CurrentSpeaker == "User" ? "Zuva" : "User";
    else if (v_.AutoTalkMode) v_.CurrentSpeaker = "Zuva";
    // Without a voice the reply is text only; a line that is the user's turns its persons about.
    if (v_.CurrentSpeaker == "User") {
        ChangeYourForMyEtc(v_.OutMessage, v_.MobyText);
        FormatOutMessage(v_.OutMessage);
    }
    screen_.showReply(v_.OutMessage);
    screen_.unlockInputBoxes();
}

// ---- The input road ----

void ChatTurn::Text2_KeyUp(InputBox box, int keyCode) {
    const bool optionsOpen = roadOf(box).checksOptionsWindow && screen_.optionsVisible();
    if (optionsOpen) services_.messageBox(kCloseOptionsMessage);
    if (keyCode != kEnterKey || optionsOpen) return;
    services_.engine().ForceReturn();
    v_.UserTyped = true;
    if (box == InputBox::Room3D) v_.InMessage = screen_.inputText(box);
    screen_.setResponseTimer(true);
    screen_.setSendTimer(box, true);
}

void ChatTurn::Text2_Change(InputBox box, bool boxEmpty) {
    if (box == InputBox::Room3D) return;
    if (!roadOf(box).changeMeansTyping) {
        if (!boxEmpty) v_.IdleSeconds = 0;
        return;
    }
    v_.IdleSeconds = 0;
    v_.UserInterrupted = !boxEmpty;
}

void ChatTurn::Timer25_Timer(InputBox box) {
    int& ticks = state_.sendTicks[static_cast<int>(box)];
    if (ticks == 0) {
        screen_.showThinking(true);
        ticks = 1;
        return;
    }
    ticks = 0;
    screen_.setSendTimer(box, false);
    if (v_.UseCPPEngine) sendStep(box);
}

std::string cleanEndOfLine(std::string line) {
    if (line.empty() || (line.back() != '.' && line.back() != '?' && line.back() != '!')) line += '.';
    zv::replaceExact(line, ",.", ".");
    zv::replaceExact(line, ".,", ".");
    if (line.starts_with(' ')) line.erase(0, 1);
    zv::replaceExact(line, "./", ".");
    zv::replaceExact(line, "/.", ".");
    return line;
}

void ChatTurn::sendStep(InputBox box) {
    // Each statement stands alone: one that fails is passed over without a report.
    const RoadKind road = roadOf(box);
    zv::quietly([&] { screen_.waitForBlink(); });
    std::string line;
    zv::quietly([&] {
        line = withoutChar(withoutChar(screen_.inputText(box), '\n'), '\r');
        if (line.size() <= 1) line = v_.PreviousReply;
    });
    zv::quietly([&] {
        v_.InMessage = line;
        if (!road.correctsSpelling) return;
        SpellCheckInMessage();
        v_.LastInput = v_.InMessage;
    });
    zv::quietly([&] { v_.InMessage = cleanEndOfLine(v_.InMessage); });
    zv::quietly([&] {
        if (v_.AutoTalkMode) screen_.setIdleTalkTimer(true);
    });
    zv::quietly([&] {
        if (!v_.ChatWithUserVoice && !v_.SelfTalkMode) return;
        v_.CurrentSpeaker = "Zuva";
        screen_.speakInMessageUser();
    });
    zv::quietly([&] {
        state_.chatLog += chatLogEntry(v_.UserName, v_.InMessage);
        screen_.chatLogChanged();
    });
    v_.CurrentSpeaker = v_.AutoTalkMode ? "User" : "Zuva";
    v_.AwaitingAnswer = false;
    v_.InputFromUser = true;
    zv::quietly([&] { screen_.clearInput(box); });
    zv::quietly([&] { CPPEngineStart(v_.InMessage); });
    zv::quietly([&] { screen_.setResponseTimer(false); });
    v_.ResponseSeconds = 0;
}

void ChatTurn::ResponseTimeTimer_Timer() {
    zv::Engine& engine = services_.engine();
    v_.ResponseSeconds = static_cast<int16_t>(v_.ResponseSeconds + 1);
    if (v_.ResponseSeconds >= v_.MessageDelay) {
        engine.ForceReturn();
        v_.ResponseSeconds = 0;
    }
    if (!yes(engine.IsJEMActive()) && v_.ReplyMode == "1" && v_.ResponseSeconds > 1 && v_.ReturnImmediately) {
        engine.ForceReturn();
        v_.ResponseSeconds = 0;
        screen_.setResponseTimer(false);
        v_.ReplyReady = true;
    }
}

// ---- Idle talk and the greeting ----

void ChatTurn::Timer3_Timer() {
    zv::Engine& engine = services_.engine();
    if (yes(engine.LastReplyWasDefault()) && !v_.SelfTalkMode) return;
    if (screen_.readingNews() || v_.AwaitingAnswer || screen_.speechBusy() || screen_.optionsVisible() ||
        v_.UserTyped)
        return;
    const bool visibleBoxHasText = screen_.chatWindowVisible() ? !screen_.inputText(InputBox::Chat).empty()
                                                               : !screen_.inputText(InputBox::Main).empty();
    if (visibleBoxHasText || !screen_.inputText(InputBox::Fullscreen).empty()) return;

    ++v_.IdleSeconds;
    ++v_.IdleSecondsSinceReply;
    const int32_t secs = zv::valRounded(v_.SecsBetweenComments);
    if (!(v_.IdleSeconds > secs && v_.IdleSecondsSinceReply > secs)) return;

    std::string line;
    if (v_.ReplyRounds == 0 || v_.ReplyRounds == 1) line = switchedPerson(v_.OutMessage);
    else if (v_.ReplyRounds == 2) line = switchedPerson(v_.SecondReply.empty() ? v_.OutMessage : v_.SecondReply);
    if (zv::findNoCase(v_.OutMessage, "your turn.") != std::string::npos) {
        screen_.setIdleTalkTimer(false);
        return;
    }
    v_.UserInterrupted = false;
    v_.InputFromUser = false;
    screen_.setResponseTimer(true);
    state_.IdleTalkLine = line;
    screen_.setIdleSendTimer(true);
}

void ChatTurn::Timer26_Timer() {
    int& ticks = state_.idleSendTicks;
    if (ticks == 0) screen_.showThinking(true);
    ++ticks;
    if (ticks != 1) return;  // a tick that arrives while the turn runs sends nothing
    if (!state_.IdleTalkLine.empty()) CPPEngineStart(state_.IdleTalkLine);
    screen_.setIdleSendTimer(false);
    ticks = 0;
}

void ChatTurn::Timer11_Timer() {
    if (!screen_.mainWindowVisible()) return;
    if (state_.SetFocusTimer1 == 4) {
        if (v_.UserName == "User") {
            v_.PendingReply = kFirstTimeQuestion;
            v_.AwaitingAnswer = true;
        } else {
            Greets();
        }
        v_.OutMessage = v_.PendingReply;
        v_.PreviousReply = v_.PendingReply;
        SpeakOutMessage();
        v_.PendingReply.clear();
        screen_.resetSpeech();
        if (!v_.StartupDone) {
            screen_.playIntroSound();
            v_.StartupDone = true;
            screen_.unlockInputBoxes();
        }
        screen_.stopGreetingTimer();
    }
    screen_.focusInputBox();
    ++state_.SetFocusTimer1;
}

void ChatTurn::Image7_Click() {
    const bool pause = !v_.AutoTalkButtonOn;
    screen_.showIdleTalkPaused(pause);
    if (v_.AutoTalkMode) screen_.setIdleTalkTimer(!pause);
    v_.AutoTalkButtonOn = pause;
}

void ChatTurn::Image5_Click() {
    if (v_.AutoTalkMode) screen_.setIdleTalkTimer(false);
    v_.UserInterrupted = true;
    screen_.openReplaceWindow();
}

}  // namespace zv::chat
