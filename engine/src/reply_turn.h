// One turn of the engine: a delivered line is cleaned and answered, at once on the caller's thread
// or, in callback mode, on a worker thread that hands the reply to the program's function.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace zv {

struct ReplyTurn {
    // The cleaned line of the current turn; the follow-up rules may replace it during the turn.
    std::string currentInMessage;
    // The reply chosen during the turn, before grammar repair; empty again after every turn.
    std::string chosenReply;
    // The last turn's reply after grammar repair.
    std::string finalOutMessage;
    // Cleared by every delivered line; nothing on the path sets it.
    bool defaultReplyFlag = false;
};

ReplyTurn& replyTurn();

// The two flags the program may touch from any thread at any time; they take no lock.
bool replyBusy();
bool stopRequested();
void requestStop();

// The cleaning of a delivered line: line breaks removed, a full stop added when the line does not
// end in ".", "?" or "!", and a few punctuation slips mended. Lines of 0 or 1 characters stay.
std::string cleanInMessage(std::string_view line);

// DeliverMessage: a new line first ends any running statement search. A line that arrives while a
// turn runs on this thread (through the program's message pump) leaves that turn intact and is not
// answered. Otherwise the line is cleaned and its turn runs now, or on a worker thread in callback
// mode. Takes the engine lock itself.
void deliverMessage(std::string_view line);

// One turn's work on the current in-message (the caller holds the engine lock).
void runReplyDriver();

// True on a callback-mode worker thread, which must not run the program's message pump.
bool onReplyWorkerThread();
// True while a turn runs further up this thread's stack (a call from the program's message pump).
bool turnRunsOnThisThread();

// Ends callback mode's workers: lines not yet taken are dropped, the running search is asked to
// stop, no further reply reaches the program's function, and every worker is joined before this
// returns (except on a worker or inside a turn, where it only asks). Later lines start new workers.
// The caller does not hold the engine lock.
void endReplyWorkers();

// The process exits on this thread: as endReplyWorkers, but on a callback-mode worker (exit() from
// inside the out-message callback) every other worker ends and is joined, and this one is let go,
// as its thread is the exit's; no reply is handed over any more.
void endReplyWorkersAtExit();

// Waits until no callback-mode worker is running or queued; false when the time ran out.
bool waitForReplyWorkers(std::chrono::milliseconds timeout);

}  // namespace zv
