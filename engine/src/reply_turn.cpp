#include "reply_turn.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core.h"
#include "debug_trace.h"
#include "engine_values.h"
#include "memory.h"
#include "pronoun_fix.h"
#include "reply_history.h"
#include "reply_selection.h"
#include "word_weights.h"
#include "zv/text.h"

namespace zv {
namespace {

ReplyTurn& turnState() {
    static ReplyTurn& turn = lasting<ReplyTurn>();
    return turn;
}

// Touched from any thread without the engine lock (IsJEMActive, ForceReturn).
std::atomic<bool> gReplyBusy{false};
std::atomic<bool> gStopSearch{false};

// Callback mode: lines wait here for their worker. Each worker takes the oldest line, so turns run
// in the order the lines came, whichever worker thread gets the engine lock first; the replies
// reach the program's function in that order too. Every worker is joined: by the next line once it
// has ended, or by endReplyWorkers, so that none outlives the engine.
struct PendingLine {
    std::string line;
    uint64_t ticket = 0;
};

struct WorkerQueue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<PendingLine> lines;
    uint64_t nextTicket = 0;
    uint64_t nextDelivery = 0;
    int running = 0;  // workers started and not yet finished
    std::vector<std::thread> threads;
    std::vector<std::thread::id> ended;  // workers that have finished and wait to be joined
    bool closing = false;                // replies are no longer handed over

    // At library unload: whatever still runs is stopped and waited for.
    ~WorkerQueue() { endAll(); }

    void endAll();
    // The process exits on a worker's thread (exit() from inside the out-message callback): every
    // other worker ends and is joined, and the calling one is let go, as its thread is the exit's.
    void endAllButThisWorker();
    // Joins the workers that have finished (called without the mutex).
    void joinEnded();
};

WorkerQueue& workers() {
    static WorkerQueue& queue = lasting<WorkerQueue>();
    return queue;
}

void resetReplyTurn() {
    turnState() = ReplyTurn{};
    gReplyBusy = false;
    gStopSearch = false;
    WorkerQueue& q = workers();
    q.joinEnded();
    std::lock_guard lock(q.mutex);
    // Workers still running keep their tickets; a test waits for them before it resets.
    if (q.running == 0) {
        q.lines.clear();
        q.nextTicket = 0;
        q.nextDelivery = 0;
    }
}
ZV_REGISTER_RESET(resetReplyTurn);

bool endsSentence(char c) { return c == '.' || c == '?' || c == '!'; }

// The receiver owns the string and frees it; no function registered means nobody is called.
void sendOutMessage(ZvOutMessageCallback callback, const std::string& reply) {
    if (!callback) return;
    callback(makeOleString(reply));
}

// Hands the reply over once every earlier line's reply has been handed over.
void deliverInOrder(uint64_t ticket, ZvOutMessageCallback callback, const std::string& reply) {
    WorkerQueue& q = workers();
    bool closing = false;
    {
        std::unique_lock lock(q.mutex);
        q.changed.wait(lock, [&] { return q.closing || q.nextDelivery >= ticket; });
        closing = q.closing;
    }
    try {
        if (!closing) sendOutMessage(callback, reply);
    } catch (...) {
    }
    std::lock_guard lock(q.mutex);
    ++q.nextDelivery;
    q.changed.notify_all();
}

thread_local bool tlReplyWorker = false;
// A turn runs further up this thread's stack: a line delivered now came in through the program's
// message pump.
thread_local bool tlInTurn = false;

// The worker is not the program's window thread, so it never runs the program's message pump.
void replyThreadProc() {
    tlReplyWorker = true;
    WorkerQueue& q = workers();
    bool haveLine = false;
    PendingLine pending;
    std::string reply;
    ZvOutMessageCallback callback = nullptr;
    try {
        ZV_ENGINE_LOCK;
        {
            std::lock_guard lock(q.mutex);
            if (!q.lines.empty()) {
                pending = std::move(q.lines.front());
                q.lines.pop_front();
                haveLine = true;
            }
        }
        if (haveLine) {
            turnState().currentInMessage = pending.line;
            runReplyDriver();
            reply = turnState().finalOutMessage;
            callback = engineValues().outMessageCallback;
        }
    } catch (...) {
        // A failed turn must not take the program down; its end-of-turn reset has run and it
        // sends nothing, but later replies still go out.
        callback = nullptr;
    }
    // Without the engine lock, so the receiver may call back into the engine.
    if (haveLine) deliverInOrder(pending.ticket, callback, reply);
    std::lock_guard lock(q.mutex);
    --q.running;
    q.ended.push_back(std::this_thread::get_id());
    q.changed.notify_all();
}

void startReplyThread(std::string cleanedLine) {
    WorkerQueue& q = workers();
    q.joinEnded();
    std::lock_guard lock(q.mutex);
    if (q.closing) return;  // the engine is being shut down: the line is not answered
    q.lines.push_back(PendingLine{std::move(cleanedLine), q.nextTicket++});
    ++q.running;
    try {
        q.threads.emplace_back(replyThreadProc);
    } catch (...) {
        --q.running;
        q.lines.pop_back();
        --q.nextTicket;
        q.changed.notify_all();
    }
}

void WorkerQueue::joinEnded() {
    std::vector<std::thread> finished;
    {
        std::lock_guard lock(mutex);
        for (const std::thread::id id : ended) {
            const auto it = std::find_if(threads.begin(), threads.end(), [id](const std::thread& t) { return t.get_id() == id; });
            if (it == threads.end()) continue;
            finished.push_back(std::move(*it));
            threads.erase(it);
        }
        ended.clear();
    }
    for (std::thread& t : finished) t.join();
}

// Lines not yet taken are dropped (they hold the newest tickets), the running search is asked to
// stop, no further reply is handed over, and every worker is joined. A worker's own call (from the
// out-message callback) and a call from inside a turn cannot wait for the workers, which may wait
// for it: they only drop the lines and ask the search to stop.
void WorkerQueue::endAll() {
    // From inside a host service this thread may hold the engine lock the workers need.
    const bool mayWait = !tlReplyWorker && !tlInTurn && !hostServiceInProgress();
    std::vector<std::thread> joining;
    {
        std::lock_guard lock(mutex);
        nextTicket -= lines.size();
        lines.clear();
        if (mayWait) {
            closing = true;
            joining.swap(threads);
            ended.clear();
        }
        changed.notify_all();
    }
    gStopSearch = true;
    if (!mayWait) return;
    for (std::thread& t : joining) t.join();
    std::lock_guard lock(mutex);
    closing = false;
    changed.notify_all();
}

void WorkerQueue::endAllButThisWorker() {
    std::vector<std::thread> joining;
    {
        std::lock_guard lock(mutex);
        nextTicket -= lines.size();
        lines.clear();
        closing = true;  // for good: the process is ending
        for (std::thread& t : threads) {
            if (t.get_id() == std::this_thread::get_id()) {
                t.detach();
            } else {
                joining.push_back(std::move(t));
            }
        }
        threads.clear();
        ended.clear();
        changed.notify_all();
    }
    gStopSearch = true;
    for (std::thread& t : joining) t.join();
}

}  // namespace

bool onReplyWorkerThread() { return tlReplyWorker; }
bool turnRunsOnThisThread() { return tlInTurn; }

ReplyTurn& replyTurn() { return turnState(); }

bool replyBusy() { return gReplyBusy.load(); }
bool stopRequested() { return gStopSearch.load(std::memory_order_relaxed); }
void requestStop() { gStopSearch = true; }

std::string cleanInMessage(std::string_view line) {
    // Line breaks go, in one pass.
    std::string t;
    t.reserve(line.size() + 1);
    for (const char c : line) {
        if (c != '\n' && c != '\r') t += c;
    }
    if (t.size() < 2) return t;
    if (!endsSentence(t.back())) t += '.';
    if (contains(t, ",.")) t = replaceAll(t, ",.", ".");
    if (contains(t, ".,")) t = replaceAll(t, ".,", ".");
    if (t.front() == ' ') t.erase(0, 1);
    if (contains(t, "./")) t = replaceAll(t, "./", ".");
    if (contains(t, "/.")) t = replaceAll(t, "/.", ".");
    return t;
}

void deliverMessage(std::string_view line) {
    // A line the program's message pump brings in while this thread's turn runs leaves that turn
    // and its search as they are, and is not answered.
    if (tlInTurn) {
        const char* service = hostServiceInProgress();
        ZV_TRACE(std::string("DeliverMessage was called from inside ") + (service ? service : "a turn") +
                 " during a turn: the line is not answered.");
        return;
    }
    // A new line ends a running search on another thread at once.
    requestStop();
    ZV_ENGINE_LOCK;
    if (replyBusy()) return;
    ReplyTurn& turn = turnState();
    gStopSearch = true;
    turn.defaultReplyFlag = false;
    std::string cleaned = cleanInMessage(line);
    if (engineValues().callbackMode) {
        gStopSearch = false;
        startReplyThread(std::move(cleaned));
        return;
    }
    turn.currentInMessage = std::move(cleaned);
    gStopSearch = false;
    runReplyDriver();
}

void runReplyDriver() {
    if (gReplyBusy.exchange(true)) return;
    ReplyTurn& turn = turnState();
    tlInTurn = true;
    struct EndOfTurn {
        ReplyTurn& turn;
        ~EndOfTurn() {
            turn.chosenReply.clear();
            gStopSearch = false;
            gReplyBusy = false;
            tlInTurn = false;
        }
    } endOfTurn{turn};

    learnWordPairs(turn.currentInMessage, replyHistory().rawOutMessage);
    selectReply();
    learnInMessage(turn.currentInMessage);
    turn.finalOutMessage = fixGrammarPairs(turn.chosenReply);
    rotateTurnHistory(turn.chosenReply, turn.currentInMessage);
    updateContextWords(turn.currentInMessage);
}

void endReplyWorkers() { workers().endAll(); }

void endReplyWorkersAtExit() {
    if (tlReplyWorker) {
        workers().endAllButThisWorker();
    } else {
        workers().endAll();
    }
}

bool waitForReplyWorkers(std::chrono::milliseconds timeout) {
    WorkerQueue& q = workers();
    std::unique_lock lock(q.mutex);
    return q.changed.wait_for(lock, timeout, [&] { return q.running == 0; });
}

}  // namespace zv
