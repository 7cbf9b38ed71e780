// Where the conversation stands: the lines of the turn in progress, the replies before it, and
// the counters of idle talk and of the wait for the engine. The chat turn writes it; speaking reads
// the reply and its speaker, so it sits below both.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "program/speaker.h"

namespace zv::chat {

// Told, the moment a reply is shown, what it was shown as and whose line it is ("Zuva" or "User").
// Its speech comes after and lets events run, so the next typed line may run a whole turn inside
// it: what a turn keeps of its own reply it takes here.
using ReplyShown = std::function<void(const std::string& text, zv::Speaker speaker)>;

struct Conversation {
    std::string currentReply;
    std::string currentInput;
    std::string pendingReply;     // a reply the rules have chosen, shown instead of the engine's
    zv::Speaker currentSpeaker = zv::Speaker::Nobody;  // whose voice has the next line
    std::string lastInput;        // the typed line after spelling corrections, before its end mark
    std::string previousReply;    // the last engine reply, or the start-up greeting
    std::string lastEngineReply;  // currentReply as the last engine exchange left it
    std::string secondReply;      // reply mode "2": the second exchange's reply
    std::string lastRelevance;    // five characters, as shown
    std::string shownReply;       // what showing the last reply put in the reply box ("" when nothing)
    int replyRounds = 0;          // engine exchanges used for the last engine reply
    bool answeringTypedLine = false;
    bool awaitingAnswer = false;  // the character has asked and waits
    bool inputFromUser = false;   // the current line was typed (not idle talk)
    bool lineRepeatsReply = false;  // Enter on an empty box sent her previous reply as the line
    bool replyReady = false;
    bool userInterrupted = false;  // the user is typing, clicking or choosing a personality
    bool idleTalkPaused = false;   // idle talk paused by hand
    int idleSeconds = 0;
    int idleSecondsSinceReply = 0;
    int16_t replyWaitSeconds = 0;
};

}  // namespace zv::chat
