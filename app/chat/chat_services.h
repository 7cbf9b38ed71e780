// What the chat turn needs from the rest of the program, as two small interfaces, so that a whole
// turn runs in tests without a window: ChatServices (engine, clock, random numbers, message boxes,
// event pump) and ChatScreen (the windows and timers the turn touches, and its neighbours).
#pragma once

#include <string>

#include "program/conversation.h"

namespace zv {
class Engine;
}

namespace zv::chat {

class ChatServices {
public:
    virtual ~ChatServices() = default;
    virtual zv::Engine& engine() = 0;
    // The time of day in whole seconds, 0 to 86399.
    virtual int secondsSinceMidnight() = 0;
    // A uniform random number, 0 <= x < 1.
    virtual double randomUnit() = 0;
    // A message box with an OK button.
    virtual void messageBox(const std::string& text) = 0;
    // Lets pending window events and timers run.
    virtual void pumpMessages() = 0;
};

// The windows that take typed lines. Each runs the same input steps; the table in chat_turn.cpp
// holds their differences.
enum class InputBox { Main, Chat, Fullscreen, Room3D };

// What a scene says about its trigger picture, and the scenes panel's switches.
struct SceneTriggers {
    bool manualPictureOn = false;      // the scenes panel's own picture switch is ticked
    bool altPictureAvailable = false;  // the scene has an alternate background or a trigger picture
    bool love = false, ego = false, libido = false;
    bool idea[10] = {};
    int triggerFrameCount = -1;  // -1: no trigger picture
    std::string altBackgroundPath;
};

// Moments of a turn the 3D room's character follows.
enum class RoomMoment { TurnBegins, TurnEnds, ReplyStarts, ReplyShown };

class ChatScreen {
public:
    virtual ~ChatScreen() = default;

    // Input boxes.
    virtual std::string inputText(InputBox box) = 0;
    // The line Return ended in `box` may not go: `text` says why, in front of the window that has
    // the keyboard, while the keys go on into the box (nothing the user types meanwhile is lost).
    virtual void refuseLine(InputBox box, const std::string& text) = 0;
    virtual void focusInputBox() = 0;

    // Windows.
    virtual bool mainWindowVisible() = 0;
    virtual bool chatWindowVisible() = 0;
    virtual bool optionsVisible() = 0;
    virtual bool fullscreenOn() { return false; }

    // Timers: the send step of a box, the response-time limit, idle talk, the idle-talk send and
    // the start-up greeting.
    virtual void setSendTimer(InputBox box, bool on) = 0;
    virtual void setResponseTimer(bool on) = 0;
    virtual void setIdleTalkTimer(bool on) = 0;
    virtual void setIdleSendTimer(bool on) = 0;
    virtual void stopGreetingTimer() = 0;

    // Showing.
    virtual void showThinking(bool on) = 0;
    virtual void showIdleTalkPaused(bool paused) = 0;
    virtual void showRelevance(const std::string& relevance) = 0;
    virtual void chatLogChanged() = 0;
    virtual void replaceLinesChanged() = 0;
    // A line taught a pair: the related words changed.
    virtual void relatedWordsChanged() {}
    // Opens the replace window with nothing ticked and an empty replacement line.
    virtual void openReplaceWindow() = 0;
    virtual void closeReplaceWindow() = 0;
    virtual void showDone() = 0;
    // The name the user gave goes into the Options window's name box (which hands it on).
    virtual void userNameEntered(const std::string& name) = 0;

    // Speech and sound. speakReply shows and speaks the conversation's current reply; onShown hears
    // what was shown, when it is shown.
    virtual void speakReply(const ReplyShown& onShown) = 0;
    virtual void waitForBlink() {}
    virtual void speakUserLine() {}
    virtual bool speechBusy() { return false; }
    virtual void resetSpeech() {}
    virtual void playIntroSound() {}

    // Neighbours.
    virtual void countSequencerTurn() {}
    virtual void loadSequencerScene() {}
    virtual void showWordImage(const std::string& reply) { (void)reply; }
    virtual void stepDreamPortal() {}
    virtual bool readingNews() { return false; }
    virtual SceneTriggers sceneTriggers() { return {}; }
    virtual void openTriggerPicture() {}
    virtual void closeTriggerPicture() {}
    virtual void showAltBackground(const std::string& path) { (void)path; }
    // Whether the 3D room runs; its character also follows the start and end of each turn.
    virtual bool roomViewRunning() { return false; }
    virtual void roomMoment(RoomMoment moment) { (void)moment; }
};

}  // namespace zv::chat
