#include "chat/chat_turn.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "controls/keys_pressed_here.h"
#include "chat/chat_log.h"
#include "program/chat_text.h"
#include "chat/pronoun_switch.h"
#include "personality/personality_files.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "zv/greetings.h"
#include "zv/numbers.h"
#include "zv/text.h"

namespace zv::chat {
namespace {

// The name the error report gives the turn's steps.
constexpr const char* kReportName = "ChatTurn";

// How the input steps of each box differ from the main window's.
struct InputBoxTraits {
    bool checksOptionsWindow;  // a line may not go while the Options window is open
    bool correctsSpelling;     // the send step corrects the line and records it as the last input
    bool changeMeansTyping;    // a change of the box marks the user as typing
    const char* sendReportOwner;  // the send step reports a failing statement under this window; null: passed over
};

InputBoxTraits traitsOf(InputBox box) {
    switch (box) {
        case InputBox::Main: return {true, true, true, nullptr};
        case InputBox::Chat: return {true, true, false, "ChatWindow"};
        case InputBox::Fullscreen: return {true, false, true, nullptr};
        case InputBox::Room3D: return {false, false, false, nullptr};
    }
    return {true, true, true, nullptr};
}

constexpr InputBox kEveryInputBox[] = {InputBox::Main, InputBox::Chat, InputBox::Fullscreen, InputBox::Room3D};

// Engine flags answer 1 for yes; any other byte is no.
bool yes(uint8_t flag) { return flag == 1; }

}  // namespace

ChatTurn::ChatTurn(ProgramState& program, PersonalityTexts& personality, ChatServices& services, ChatScreen& screen)
    : program_(program), personality_(personality), services_(services), screen_(screen) {}

void ChatTurn::step(const char* method, const std::function<void()>& statement) {
    zv::guarded(kReportName, method, statement);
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
    return zv::engineSwitchYouMe(services_.engine(), text + std::string(10, ' '));
}

bool ChatTurn::takePendingReply() {
    if (talk_.pendingReply.empty()) return false;
    talk_.currentReply = talk_.pendingReply;
    talk_.pendingReply.clear();
    return true;
}

// ---- The turn driver ----

void ChatTurn::runTurn(const std::string& line) {
    step("runTurn", [&] {
        if (screen_.roomViewRunning()) screen_.roomMoment(RoomMoment::TurnBegins);
    });
    step("runTurn", [&] {
        const int32_t learning = zv::valRounded(program_.learningSetting);
        if (talk_.inputFromUser && learning == 1) services_.engine().LearningEnable();
        if (learning == 0 || !talk_.inputFromUser) services_.engine().LearningDisable();
    });

    // The rules read the user's typed line. Idle talk feeds the character's own line, so they stay
    // out of it (a farewell would otherwise repeat at every idle comment); the sequencer still
    // counts the turn.
    bool answered = false;
    const bool typed = talk_.inputFromUser;
    auto rule = [&](const char* name, void (ChatTurn::*r)()) {
        if (answered) return;
        step(name, [&] { (this->*r)(); });
        answered = takePendingReply();
    };
    if (typed) rule("answerByReplyRules", &ChatTurn::answerByReplyRules);
    if (!answered) step("runTurn", [&] { screen_.countSequencerTurn(); });
    if (typed) {
        rule("learnUserName", &ChatTurn::learnUserName);
        rule("answerHello", &ChatTurn::answerHello);
        rule("answerGoodbye", &ChatTurn::answerGoodbye);
        rule("answerHowAreYouOrThanks", &ChatTurn::answerHowAreYouOrThanks);
        rule("learnUserName", &ChatTurn::learnUserName);
        rule("answerNameQuestion", &ChatTurn::answerNameQuestion);
        rule("askAboutUnknownWord", &ChatTurn::askAboutUnknownWord);
    }

    if (!answered) {
        step("learnRelatedWords", [&] { learnRelatedWords(line); });
        step("askEngine", [&] { askEngine(line); });
        step("updateTriggerPicture", [&] { updateTriggerPicture(); });
        step("runTurn", [&] { screen_.showWordImage(talk_.currentReply); });
        step("recordReplaceLines", [&] { recordReplaceLines(); });
    }
    talk_.replyReady = true;
    step("finishTurn", [&] { finishTurn(); });
    step("runTurn", [&] { screen_.stepDreamPortal(); });
}

void ChatTurn::askEngine(const std::string& line) {
    zv::Engine& engine = services_.engine();
    zv::ReplyMode mode = program_.replyMode;
    if (mode == zv::ReplyMode::Random) {
        const double x = services_.randomUnit();
        mode = static_cast<int>(2 * x + 1) == 1 ? zv::ReplyMode::One : zv::ReplyMode::Two;
    }
    if (mode == zv::ReplyMode::One) {
        talk_.replyRounds = 1;
        engine.DeliverMessage(line.c_str());
        talk_.currentReply = engineReply(&zv::Engine::GetFinalOutMessage);
        screen_.setResponseTimer(false);
        talk_.replyReady = true;
        talk_.replyWaitSeconds = 0;
    } else if (mode == zv::ReplyMode::Two) {
        talk_.replyRounds = 2;
        engine.DeliverMessage(line.c_str());
        const std::string first = engineReply(&zv::Engine::GetFinalOutMessage);
        if (yes(engine.LastReplyWasDefault())) {
            talk_.currentReply = first;
        } else {
            talk_.replyWaitSeconds = 0;  // the second exchange has the whole time limit of its own
            engine.DeliverMessage(first.c_str());
            const std::string second = engineReply(&zv::Engine::GetFinalOutMessage);
            if (yes(engine.LastReplyWasDefault())) {
                talk_.currentReply = first;
            } else {
                talk_.secondReply = second;
                talk_.currentReply = first + " " + second;
                screen_.setResponseTimer(false);
                talk_.replyReady = true;
                talk_.replyWaitSeconds = 0;
            }
        }
    }
    talk_.lastEngineReply = talk_.currentReply;
}

void ChatTurn::finishTurn() {
    bool* const beforeReply = turnBeforeReply_;
    step("finishTurn", [&] {
        if (screen_.roomViewRunning()) screen_.roomMoment(RoomMoment::TurnEnds);
    });
    while (!talk_.replyReady) services_.pumpMessages();
    talk_.replyReady = false;
    step("finishTurn", [&] { screen_.showThinking(false); });
    step("finishTurn", [&] { screen_.roomMoment(RoomMoment::ReplyStarts); });
    // The speech lets events run, and a line typed meanwhile runs a whole turn of its own inside
    // it, which leaves its reply behind in the conversation: this turn keeps and logs its own, as
    // shown (speaking chooses whose line it is and may turn its persons about) and when shown, so
    // the log keeps the order in which lines and replies appeared.
    std::string reply = talk_.currentReply;
    const ReplyShown shown = [&](const std::string& text, zv::Speaker speaker) {
        reply = talk_.currentReply;
        // Every reply shown is logged, a rule's as the engine's: the log is the whole conversation.
        step("logReply", [&] { logReply(text, speaker); });
        // From here a line typed meanwhile may have its turn (inside this reply's speech).
        replyShown(beforeReply);
    };
    step("speakReply", [&] { speakReply(shown); });
    step("finishTurn", [&] { screen_.roomMoment(RoomMoment::ReplyShown); });
    step("finishTurn", [&] { screen_.loadSequencerScene(); });
    // What she knows now is the engine's memory: her reply came from it or from a rule, and the line
    // she learnt is in it. Without a personality in the engine, the copy gains the reply.
    step("finishTurn", [&] {
        if (!followEngineMemory()) personality_.memoryText += reply + kCrLf + kCrLf;
    });
    talk_.previousReply = talk_.lastEngineReply;
    talk_.idleSecondsSinceReply = 0;
    if (!screen_.fullscreenOn()) step("showLastRelevance", [&] { showLastRelevance(); });
}

bool ChatTurn::followEngineMemory() {
    return program_.engineInUse && zv::memoryCopyFollowsEngine(personality_);
}

void ChatTurn::showLastRelevance() {
    // The engine writes the number with six decimals and no length limit; a double never needs
    // more than about 320 characters that way.
    std::vector<char> buffer(512, '\0');
    services_.engine().GetLastRelevance(buffer.data());
    buffer.back() = '\0';
    talk_.lastRelevance = std::string(buffer.data()).substr(0, 5);
    screen_.showRelevance(talk_.lastRelevance);
}

void ChatTurn::speakReply(const ReplyShown& onShown) { screen_.speakReply(onShown); }

void ChatTurn::switchReplyPersons(std::string& text) const { switchPersons(text, state_.dictionaryText); }

// ---- The input steps ----

bool ChatTurn::onLineEntered(InputBox box, const std::string& line) {
    if (traitsOf(box).checksOptionsWindow && screen_.optionsVisible()) {
        screen_.refuseLine(box, kCloseOptionsMessage);
        return false;
    }
    // Before her greeting there is no reply of hers for an empty line to stand for: Return on a box
    // that holds nothing typed sends nothing.
    const bool beforeGreeting = !program_.startupDone;
    if (beforeGreeting && withLinesJoined(line).find_first_not_of(' ') == std::string::npos) return false;
    services_.engine().ForceReturn();
    ++state_.typedLinesOpen;
    talk_.answeringTypedLine = true;
    state_.enteredLines[static_cast<int>(box)].push_back({line, beforeGreeting});
    if (box == InputBox::Room3D) talk_.currentInput = line;
    screen_.setResponseTimer(true);
    screen_.setSendTimer(box, true);
    return true;
}

void ChatTurn::replyShown(bool* beforeReply) {
    if (!beforeReply || !*beforeReply) return;
    *beforeReply = false;
    if (--turnsBeforeReply_ > 0) return;
    sendWaitingLines();
}

void ChatTurn::sendWaitingLines() {
    for (InputBox box : kEveryInputBox)
        if (!state_.enteredLines[static_cast<int>(box)].empty()) screen_.setSendTimer(box, true);
}

void ChatTurn::runCounted(const std::function<void()>& turn) {
    bool beforeReply = true;
    ++turnsBeforeReply_;
    bool* const outer = std::exchange(turnBeforeReply_, &beforeReply);
    struct Done {
        ChatTurn& chat;
        bool* outer;
        bool& beforeReply;
        ~Done() {
            chat.turnBeforeReply_ = outer;
            chat.replyShown(&beforeReply);
        }
    } done{*this, outer, beforeReply};
    turn();
}

void ChatTurn::onInputChanged(InputBox box, bool boxEmpty) {
    if (box == InputBox::Room3D) return;
    // Typing full screen never marks the user as interrupting; only emptying the box clears it.
    if (box == InputBox::Fullscreen) {
        if (boxEmpty) talk_.userInterrupted = false;
        else talk_.idleSeconds = 0;
        return;
    }
    if (!traitsOf(box).changeMeansTyping) {
        if (!boxEmpty) talk_.idleSeconds = 0;
        return;
    }
    talk_.idleSeconds = 0;
    talk_.userInterrupted = !boxEmpty;
}

void ChatTurn::onSendTick(InputBox box) {
    int& ticks = state_.sendTicks[static_cast<int>(box)];
    if (ticks == 0) {
        screen_.showThinking(true);
        ticks = 1;
        return;
    }
    // The engine answers one line at a time: a line whose turn began while another turn waits for
    // its reply would get no answer of its own and never be learnt. It waits until that reply is
    // shown (replyShown starts its send timer again). A line typed before her greeting waits for it
    // likewise: it answers her question, and is taken as the user's name.
    std::deque<ChatState::EnteredLine>& waiting = state_.enteredLines[static_cast<int>(box)];
    if (turnsBeforeReply_ > 0 || !program_.startupDone || !program_.engineInUse || waiting.empty()) {
        screen_.setSendTimer(box, false);
        return;
    }
    ticks = 0;
    const ChatState::EnteredLine line = std::move(waiting.front());
    waiting.pop_front();
    // Each line Return took has a send step of its own, in the order typed: the timer runs on for
    // the next.
    screen_.setSendTimer(box, !waiting.empty());
    sendStep(box, line);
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

std::string withLinesJoined(std::string_view text) {
    auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    std::string line;
    for (std::size_t i = 0; i < text.size();) {
        if (!isBreak(text[i])) {
            line += text[i++];
            continue;
        }
        while (i < text.size() && isBreak(text[i])) ++i;
        if (!line.empty() && i < text.size()) line += ' ';
    }
    return line;
}

void ChatTurn::sendStep(InputBox box, const ChatState::EnteredLine& entered) {
    // The line is answered once its own turn has ended, however it ended; a turn that ends inside
    // it (her idle comment already on its way) or before it does not answer it.
    struct Answered {
        ChatState& state;
        ~Answered() { state.conversation.answeringTypedLine = --state.typedLinesOpen > 0; }
    } answered{state_};
    runCounted([&] { sendLine(box, entered); });
}

void ChatTurn::sendLine(InputBox box, const ChatState::EnteredLine& entered) {
    // Each statement stands alone: one that fails is passed over, or reported where the window
    // asks for it (Retry runs the statement again, Ignore goes on with the next).
    const InputBoxTraits traits = traitsOf(box);
    const auto statement = [&traits](const std::function<void()>& run) {
        if (traits.sendReportOwner) zv::guarded(traits.sendReportOwner, "onSendTick", run);
        else zv::quietly(run);
    };
    statement([&] { screen_.waitForBlink(); });
    std::string line;
    statement([&] {
        line = withLinesJoined(entered.text);
        talk_.lineRepeatsReply = line.size() <= 1 && !entered.beforeGreeting;
        if (talk_.lineRepeatsReply) line = talk_.previousReply;
    });
    statement([&] {
        talk_.currentInput = line;
        if (!traits.correctsSpelling) return;
        correctInputSpelling();
        talk_.lastInput = talk_.currentInput;
    });
    statement([&] { talk_.currentInput = cleanEndOfLine(talk_.currentInput); });
    statement([&] {
        if (program_.talkativeOn) screen_.setIdleTalkTimer(true);
    });
    statement([&] {
        if (!program_.userVoiceOn && !program_.selfTalkOn) return;
        talk_.currentSpeaker = zv::Speaker::Character;
        screen_.speakUserLine();
    });
    statement([&] {
        state_.chatLog += chatLogEntry(program_.userName, talk_.currentInput);
        screen_.chatLogChanged();
    });
    talk_.currentSpeaker = program_.talkativeOn ? zv::Speaker::User : zv::Speaker::Character;
    talk_.awaitingAnswer = false;
    talk_.inputFromUser = true;
    // The box gave its line up as Return went down: it holds only what was typed since, the next
    // line.
    statement([&] { runTurn(talk_.currentInput); });
    statement([&] { screen_.setResponseTimer(false); });
    talk_.replyWaitSeconds = 0;
}

void ChatTurn::onResponseTimeTick() {
    zv::Engine& engine = services_.engine();
    talk_.replyWaitSeconds = static_cast<int16_t>(talk_.replyWaitSeconds + 1);
    if (talk_.replyWaitSeconds >= program_.replyTimeLimitSeconds) {
        engine.ForceReturn();
        talk_.replyWaitSeconds = 0;
    }
    if (!yes(engine.IsJEMActive()) && program_.replyMode == zv::ReplyMode::One && talk_.replyWaitSeconds > 1 &&
        program_.replyAsSoonAsReady) {
        engine.ForceReturn();
        talk_.replyWaitSeconds = 0;
        screen_.setResponseTimer(false);
        talk_.replyReady = true;
    }
}

// ---- Idle talk and the greeting ----

void ChatTurn::onIdleTalkTick() {
    zv::Engine& engine = services_.engine();
    if (yes(engine.LastReplyWasDefault()) && !program_.selfTalkOn) return;
    if (screen_.readingNews() || talk_.awaitingAnswer || screen_.speechBusy() || screen_.optionsVisible() ||
        talk_.answeringTypedLine)
        return;
    const bool visibleBoxHasText = screen_.chatWindowVisible() ? !screen_.inputText(InputBox::Chat).empty()
                                                               : !screen_.inputText(InputBox::Main).empty();
    if (visibleBoxHasText || !screen_.inputText(InputBox::Fullscreen).empty()) return;

    ++talk_.idleSeconds;
    ++talk_.idleSecondsSinceReply;
    const int32_t secs = zv::valRounded(program_.secondsBetweenComments);
    if (!(talk_.idleSeconds > secs && talk_.idleSecondsSinceReply > secs)) return;

    std::string line;
    if (talk_.replyRounds == 0 || talk_.replyRounds == 1) line = switchedPerson(talk_.currentReply);
    else if (talk_.replyRounds == 2)
        line = switchedPerson(talk_.secondReply.empty() ? talk_.currentReply : talk_.secondReply);
    if (zv::findNoCase(talk_.currentReply, "your turn.") != std::string::npos) {
        screen_.setIdleTalkTimer(false);
        return;
    }
    talk_.userInterrupted = false;
    talk_.inputFromUser = false;
    screen_.setResponseTimer(true);
    state_.idleTalkLine = line;
    screen_.setIdleSendTimer(true);
}

void ChatTurn::onIdleSendTick() {
    int& ticks = state_.idleSendTicks;
    if (ticks == 0) screen_.showThinking(true);
    ++ticks;
    if (ticks != 1) return;  // a tick that arrives while the turn runs sends nothing
    if (!state_.idleTalkLine.empty()) runCounted([&] { runTurn(state_.idleTalkLine); });
    screen_.setIdleSendTimer(false);
    ticks = 0;
}

void ChatTurn::onGreetingTick() {
    // A close before the greeting: she says goodbye, never hello after it.
    if (!screen_.mainWindowVisible() || program_.shuttingDown) return;
    if (state_.greetingTicks == 4) {
        if (program_.userName == "User") {
            talk_.pendingReply = zv::kFirstTalkQuestion;
            talk_.awaitingAnswer = true;
        } else {
            greetByTimeOfDay();
        }
        talk_.currentReply = talk_.pendingReply;
        talk_.previousReply = talk_.pendingReply;
        // The greeting is a reply like any other: the log holds all she said, from her first line.
        speakReply([this](const std::string& text, zv::Speaker speaker) {
            step("logReply", [&] { logReply(text, speaker); });
        });
        talk_.pendingReply.clear();
        screen_.resetSpeech();
        if (!program_.startupDone) {
            screen_.playIntroSound();
            program_.startupDone = true;
            // What the user typed while she greeted her goes now, as typed.
            sendWaitingLines();
        }
        screen_.stopGreetingTimer();
    }
    screen_.focusInputBox();
    ++state_.greetingTicks;
}

void ChatTurn::onIdleTalkPauseClicked() {
    const bool pause = !talk_.idleTalkPaused;
    screen_.showIdleTalkPaused(pause);
    if (program_.talkativeOn) screen_.setIdleTalkTimer(!pause);
    talk_.idleTalkPaused = pause;
}

void ChatTurn::onReplaceClicked() {
    if (program_.talkativeOn) screen_.setIdleTalkTimer(false);
    talk_.userInterrupted = true;
    screen_.openReplaceWindow();
}

}  // namespace zv::chat
