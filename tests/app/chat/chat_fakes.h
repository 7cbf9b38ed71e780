// Test doubles for a whole chat turn without windows: an engine that answers from a script and
// records every call, a clock and random source the test sets, and a screen that records what the
// turn shows and which timers it switches.
#pragma once

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../support/recorders.h"
#include "controls/keys_pressed_here.h"
#include "chat/chat_services.h"
#include "chat/chat_turn.h"
#include "platform/guard.h"
#include "speech/speaking.h"

namespace chattest {

using zv::chat::InputBox;

class ScriptedEngine : public zvtest::RecordingEngine {
public:
    std::deque<std::string> replies;          // GetFinalOutMessage answers, first in first out
    std::string fallbackReply = "Engine reply.";
    std::deque<uint8_t> defaultFlags;         // LastReplyWasDefault answers; 0 when none left
    uint8_t searchRunning = 0;                // IsJEMActive
    std::string relevance = "12.345678";
    std::vector<std::string> delivered;
    std::function<void()> duringSearch;       // runs inside DeliverMessage, as the engine's pump does
    // As the library does: a line delivered while another's search runs (from its pump) is not
    // answered, and the reply stays the last one.
    bool oneLineAtATime = false;
    std::vector<std::string> dropped;
    // SwitchYouMe: by default a visible mark, so tests see which text went through it.
    std::function<std::string(const std::string&)> switchPerson = [](const std::string& t) {
        std::string trimmed = t;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        return "switched(" + trimmed + ")";
    };

    void DeliverMessage(const char* line) override {
        RecordingEngine::DeliverMessage(line);
        if (oneLineAtATime && searching_) {
            dropped.push_back(line);
            replyStays_ = true;
            return;
        }
        delivered.push_back(line);
        searching_ = true;
        if (duringSearch) duringSearch();
        searching_ = false;
    }
    void GetFinalOutMessage(char* buffer) override {
        RecordingEngine::GetFinalOutMessage(buffer);
        std::string reply = fallbackReply;
        if (replyStays_) {
            reply = lastReply_;
            replyStays_ = false;
        } else if (!replies.empty()) {
            reply = replies.front();
            replies.pop_front();
        }
        lastReply_ = reply;
        std::memcpy(buffer, reply.c_str(), reply.size() + 1);
    }
    uint8_t LastReplyWasDefault() override {
        RecordingEngine::LastReplyWasDefault();
        if (defaultFlags.empty()) return 0;
        uint8_t f = defaultFlags.front();
        defaultFlags.pop_front();
        return f;
    }
    uint8_t IsJEMActive() override {
        RecordingEngine::IsJEMActive();
        return searchRunning;
    }
    void GetLastRelevance(char* buffer) override {
        RecordingEngine::GetLastRelevance(buffer);
        std::memcpy(buffer, relevance.c_str(), relevance.size() + 1);
    }
    void SwitchYouMe(char* buffer) override {
        const std::string out = switchPerson(buffer);
        RecordingEngine::SwitchYouMe(buffer);  // records, and empties the buffer
        std::memcpy(buffer, out.c_str(), out.size() + 1);
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const Call& c : calls) n += c.name == name;
        return n;
    }

private:
    bool searching_ = false;
    bool replyStays_ = false;
    std::string lastReply_;
};

class FakeServices : public zv::chat::ChatServices {
public:
    ScriptedEngine engineDouble;
    int seconds = 10 * 3600;                  // ten in the morning
    std::deque<double> randoms;               // answers in order; 0 when none left
    std::vector<std::string> messages;
    std::function<void()> onPump;
    int pumps = 0;

    zv::Engine& engine() override { return engineDouble; }
    int secondsSinceMidnight() override { return seconds; }
    double randomUnit() override {
        if (randoms.empty()) return 0;
        double r = randoms.front();
        randoms.pop_front();
        return r;
    }
    void messageBox(const std::string& text) override { messages.push_back(text); }
    void pumpMessages() override {
        ++pumps;
        if (onPump) onPump();
    }
};

class RecordingScreen : public zv::chat::ChatScreen {
public:
    std::map<InputBox, std::string> boxes;
    std::map<InputBox, bool> sendTimers;
    bool responseTimer = false, idleTalkTimer = false, idleSendTimer = false, greetingTimer = true;
    bool thinking = false, paused = false, replaceOpen = false, options = false;
    bool mainVisible = true, chatVisible = false, news = false, speaking = false;
    int doneShown = 0, introSounds = 0, logChanges = 0, sequenceSteps = 0, sceneLoads = 0, dreamSteps = 0;
    int relatedWordsChanges = 0;
    std::vector<std::string> shownReplies, relevances, enteredNames, wordImages, events;
    zv::chat::SceneTriggers scene;
    zv::chat::ChatTurn* turn = nullptr;  // when set, clearing a box runs its change handler as Qt does
    zv::ProgramState* program = nullptr;

    std::vector<std::pair<InputBox, std::string>> refusals;
    std::string inputText(InputBox box) override { return boxes[box]; }
    void refuseLine(InputBox box, const std::string& text) override { refusals.emplace_back(box, text); }
    // The box emptied as the program empties it; its change step runs as Qt runs it.
    void clearInput(InputBox box) {
        boxes[box].clear();
        if (turn) turn->onInputChanged(box, true);
    }
    void focusInputBox() override { events.push_back(chatVisible ? "focus chat" : "focus main"); }
    bool mainWindowVisible() override { return mainVisible; }
    bool chatWindowVisible() override { return chatVisible; }
    bool optionsVisible() override { return options; }
    void setSendTimer(InputBox box, bool on) override { sendTimers[box] = on; }
    void setResponseTimer(bool on) override { responseTimer = on; }
    void setIdleTalkTimer(bool on) override { idleTalkTimer = on; }
    void setIdleSendTimer(bool on) override { idleSendTimer = on; }
    void stopGreetingTimer() override { greetingTimer = false; }
    void showThinking(bool on) override { thinking = on; }
    void showReply(const std::string& text) {
        shownReplies.push_back(text);
        events.push_back("show " + text);
    }
    void showIdleTalkPaused(bool p) override { paused = p; }
    void showRelevance(const std::string& r) override { relevances.push_back(r); }
    void chatLogChanged() override { ++logChanges; }
    void replaceLinesChanged() override {}
    void relatedWordsChanged() override { ++relatedWordsChanges; }
    void openReplaceWindow() override { replaceOpen = true; }
    void closeReplaceWindow() override { replaceOpen = false; }
    void showDone() override { ++doneShown; }
    void userNameEntered(const std::string& name) override { enteredNames.push_back(name); }
    bool speechBusy() override { return speaking; }
    void playIntroSound() override { ++introSounds; }
    bool userLineFails = false;  // speaking the user's line raises an error
    void speakUserLine() override {
        events.push_back("speak user line");
        if (userLineFails) ZV_RAISE(5, "Invalid procedure call or argument");
    }
    // Replies are shown as the program shows them without speech.
    void speakReply(const zv::chat::ReplyShown& onShown) override {
        zv::chat::Conversation& talk = turn->conversation();
        talk.shownReply.clear();
        zv::speech::chooseSpeaker(talk.currentSpeaker, program->selfTalkOn, program->talkativeOn);
        zv::speech::showWithoutSpeech(
            talk.currentReply, talk.currentSpeaker, [this](std::string& text) { turn->switchReplyPersons(text); },
            [this, &talk, &onShown](const std::string& text) {
                talk.shownReply = text;
                showReply(text);
                if (onShown) onShown(text, talk.currentSpeaker);
            });
    }
    void countSequencerTurn() override {
        ++sequenceSteps;
        events.push_back("sequencer");
    }
    void loadSequencerScene() override { ++sceneLoads; }
    void showWordImage(const std::string& reply) override { wordImages.push_back(reply); }
    void stepDreamPortal() override { ++dreamSteps; }
    bool readingNews() override { return news; }
    zv::chat::SceneTriggers sceneTriggers() override { return scene; }
    void openTriggerPicture() override { events.push_back("open trigger"); }
    void closeTriggerPicture() override { events.push_back("close trigger"); }
    void showAltBackground(const std::string& path) override { events.push_back("alt background " + path); }
    bool roomViewRunning() override { return roomRunning; }
    void roomMoment(zv::chat::RoomMoment moment) override { roomMoments.push_back(moment); }
    bool roomRunning = false;
    std::vector<zv::chat::RoomMoment> roomMoments;
};

// The program values after start-up that the chat tests assume: Ann talks with Zuva through the
// engine, one exchange a reply, learning on, a five-second time limit, the greeting done.
inline void setChatDefaults(zv::ProgramState& program, zv::chat::Conversation& talk) {
    program.engineInUse = true;
    program.userName = "Ann";
    program.characterName = "Zuva";
    program.replyMode = zv::ReplyMode::One;
    program.learningSetting = "1";
    program.replyTimeLimitSeconds = 5;
    program.startupDone = true;
    talk.currentSpeaker = zv::Speaker::Character;
}

// A turn over fresh program values and personality texts, as the program has them after start-up.
struct TurnRig {
    zv::ProgramState program;
    zv::PersonalityTexts personality;
    FakeServices services;
    RecordingScreen screen;
    zv::chat::ChatTurn turn{program, personality, services, screen};
    zv::chat::Conversation& talk = turn.conversation();

    TurnRig() {
        setChatDefaults(program, talk);
        screen.turn = &turn;
        screen.program = &program;
    }
    ScriptedEngine& engine() { return services.engineDouble; }

    // Types the line into the box and presses Return, which takes the box's text as the line as it
    // goes down (the box is emptied, unless the line may not go); the send timer ticks twice.
    void type(const std::string& line, InputBox box = InputBox::Main) {
        enter(line, box);
        turn.onSendTick(box);
        turn.onSendTick(box);
    }
    // The line typed and Return pressed, without a tick of the send timer.
    bool enter(const std::string& line, InputBox box = InputBox::Main) {
        screen.boxes[box] = line;
        const bool goes = turn.onLineEntered(box, line);
        if (goes) screen.clearInput(box);
        return goes;
    }
    std::string lastShown() const { return screen.shownReplies.empty() ? std::string() : screen.shownReplies.back(); }
    // No box holds a line Return took that has not gone yet.
    bool enteredLinesAllSent() {
        for (const auto& lines : turn.state().enteredLines)
            if (!lines.empty()) return false;
        return true;
    }
};

}  // namespace chattest
