// The chat turn: from a typed line (or the character's own idle talk) to a shaped reply. It reads
// the settings from the program state and the personality's texts, and keeps its own tables,
// counters and the conversation in ChatState. Plain C++: it reaches the engine and the windows
// only through ChatServices and ChatScreen, so a whole turn runs in tests without a window.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "chat/chat_services.h"
#include "platform/handed_in.h"
#include "program/conversation.h"
#include "chat/reply_rules.h"
#include "chat/spelling.h"
#include "personality/personality_state.h"
#include "program/program_state.h"

namespace zv::chat {

// The reply buffers the engine fills hold 799 characters and the terminating zero.
inline constexpr std::size_t kReplyBufferSize = 800;

inline constexpr const char* kCloseOptionsMessage = "Please close the Options Windows to continue.";

struct ChatState {
    ReplyRuleTable replyRules;
    SpellTable spelling;
    std::string chatLog;                       // the log's whole text
    std::array<std::string, 3> replaceLines;  // oldest, middle, newest engine reply
    std::string idleTalkLine;
    int sendTicks[4] = {};  // the send timer's tick count of each input box
    // A line Return took out of a box. One typed before her greeting has no reply of hers to stand
    // for, however short it is.
    struct EnteredLine {
        std::string text;
        bool beforeGreeting = false;
    };
    // Lines Return took out of each box, oldest first, each waiting for a send step of its own.
    std::deque<EnteredLine> enteredLines[4];
    // Typed lines Return took whose own turn has not ended: waiting, or being answered. The program
    // counts as answering a typed line while there is one, whatever other turn ends meanwhile.
    int typedLinesOpen = 0;
    int idleSendTicks = 0;
    int greetingTicks = 0;
    std::string dictionaryText;  // Data\Mobypos.txt, the part-of-speech list the persons are switched by
    Conversation conversation;
};

class ChatTurn {
public:
    ChatTurn(ProgramState& program, PersonalityTexts& personality, ChatServices& services, ChatScreen& screen);

    ChatState& state() { return state_; }
    Conversation& conversation() { return state_.conversation; }

    // The turn driver.
    void runTurn(const std::string& line);
    void askEngine(const std::string& line);
    void finishTurn();
    void showLastRelevance();
    void askAboutUnknownWord();

    // Showing the reply (the text part of speaking it): chooses the speaker and, when the user's
    // voice has the line, turns its persons about.
    // Shows and speaks the current reply (the screen's speech does the work).
    void speakReply(const ReplyShown& onShown = {});
    // Swaps first and second person of a reply in place, with the word classes of the dictionary.
    void switchReplyPersons(std::string& text) const;

    // The conversation rules, in the order the driver asks them.
    void answerByReplyRules();
    void learnUserName();
    void answerHello();
    void answerGoodbye();
    void answerHowAreYouOrThanks();
    void answerNameQuestion();
    void greetByTimeOfDay();
    // Learns "X=Y" and "X relates to Y" into the related-words text.
    void learnRelatedWords(const std::string& line);
    // Opens or closes the scene's trigger picture after an engine reply.
    void updateTriggerPicture();
    // Appends a reply's entry, as it was shown and under the name of whose line it was.
    void logReply(const std::string& shownText, zv::Speaker speaker);
    void recordReplaceLines();
    void correctInputSpelling();

    // The input steps of every input box.
    // Return went down in the box, which gives its whole text up at once as the line: the line
    // waits for a send step of its own and the box is free for the next. False when the line may
    // not go yet (the Options window is open; the screen says so) and stays in the box.
    bool onLineEntered(InputBox box, const std::string& line);
    void onInputChanged(InputBox box, bool boxEmpty);
    void onSendTick(InputBox box);
    void onResponseTimeTick();

    // Idle talk, the greeting and the chat panel's pictures.
    void onIdleTalkTick();
    void onIdleSendTick();
    void onGreetingTick();
    void onIdleTalkPauseClicked();
    void onReplaceClicked();

    // The replace window. line: 0 oldest, 1 middle, 2 newest; -1 none ticked.
    void replaceReply(int tickedLine, const std::string& replacement);
    // false when the line is empty (nothing happens, the window stays open).
    bool deleteReply(int line);
    void leaveReplaceWindow();

private:
    void sendStep(InputBox box, const ChatState::EnteredLine& entered);
    void sendLine(InputBox box, const ChatState::EnteredLine& entered);
    // The lines that waited (for a turn's reply, for her greeting) go on, each to a send step of
    // its own.
    void sendWaitingLines();
    // Runs a turn counted among those whose reply is not shown yet, until it is shown or the turn
    // ends; no line's turn starts meanwhile.
    void runCounted(const std::function<void()>& turn);
    void replyShown(bool* beforeReply);
    // Runs one statement of a method under the program's error report, which names the method.
    void step(const char* method, const std::function<void()>& statement);
    bool takePendingReply();
    std::string engineReply(void (zv::Engine::*copy)(char*));
    std::string switchedPerson(const std::string& text);
    std::size_t pick(std::size_t count);
    // The program's copy of the memory is to become the engine's, which has learnt from the turn or
    // been corrected (it is taken when next read); false while no personality is in the engine, and
    // the copy is left as it is.
    bool followEngineMemory();

    ProgramState& program_;
    PersonalityTexts& personality_;
    ChatServices& services_;
    ChatScreen& screen_;
    ChatState state_;
    Conversation& talk_ = state_.conversation;  // the conversation, kept in state_
    int turnsBeforeReply_ = 0;         // turns running whose reply is not shown yet
    bool* turnBeforeReply_ = nullptr;  // the innermost of them: true until its reply is shown
};

// The line as the send step cleans it: line breaks out, an end mark added, doubled marks mended.
std::string cleanEndOfLine(std::string line);
// The input box's text as one line: the line end Enter leaves (and any other at either end) goes,
// and each run of line breaks inside a pasted text becomes one space, so its words stay apart.
std::string withLinesJoined(std::string_view text);
// Replaces every whole CR LF line of the memory text equal to `entry` (letter case ignored) by
// `replacement`; other lines, even those holding the entry's text, stay as they are.
std::size_t replaceMemoryEntries(std::string& memoryText, const std::string& entry, const std::string& replacement);

// The program's one chat turn, over the program's windows and engine; the shell makes it.
inline constinit zv::HandedIn<ChatTurn&()> chatTurn{"chatTurn"};

}  // namespace zv::chat
