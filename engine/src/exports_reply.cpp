// Exports of the reply path: delivering a line, reading the reply, watching and stopping a turn,
// callback mode, and the results of the last statement search.
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

#include "core.h"
#include "debug_trace.h"
#include "engine_values.h"
#include "memory.h"
#include "picture_fetch.h"
#include "reply_history.h"
#include "reply_turn.h"
#include "statement_scan.h"
#include "statement_search.h"
#include "table_parse.h"
#include "word_class.h"
#include "zv/numbers.h"

namespace {

constexpr std::size_t kReplyBufferText = ZV_REPLY_BUFFER_SIZE - 1;
constexpr std::size_t kNumberText = ZV_NUMBER_BUFFER_SIZE - 1;

// No lock around the waits: the workers being waited for need the engine lock to finish.
void endEngineThreads() {
    zv::endReplyWorkers();
    zv::stopPictureFetch();
    ZV_ENGINE_LOCK;
    zv::waitForStatementPreparation();
    zv::finishLineIndex();
    zv::endScanHelpers();
}

// The process exits on this thread. The exit never destroys engine state (core.h, lasting), so a
// host thread still inside an export reads what stands; but every engine thread ends first, as far
// as that can be done without waiting for a call that stands half done on this thread: a call into
// a host service from which exit() was called, or another thread's call that holds the engine lock.
void endEngineThreadsAtExit() {
    const char* service = zv::hostServiceInProgress();
    if (service || zv::onReplyWorkerThread()) {
        ZV_TRACE_BEFORE_THE_END(std::string("exit() was called from inside ") +
                                (service ? service : "the out-message callback") +
                                ": the engine ends its other threads and the process ends.");
    }
    zv::endReplyWorkersAtExit();
    zv::requestStop();
    zv::stopPairParse();
    zv::stopPictureFetch();
    zv::endScanHelpers();
    std::unique_lock lock(zv::engineMutex(), std::try_to_lock);
    if (!lock.owns_lock()) return;
    zv::waitForStatementPreparation();
    zv::finishLineIndex();
}

// True from the library's load until its exit handling or its unload has run, whichever comes
// first: the process's exit runs the exit handling (core.h, registerExitHandling), or, when the
// engine was never used, this object's destructor, before the library's own destructor below;
// dlclose runs that one first.
bool gLoaded = false;
void endEngineThreadsAtExitOnce() {
    if (std::exchange(gLoaded, false)) endEngineThreadsAtExit();
}
struct EndsAtExit {
    EndsAtExit() {
        gLoaded = true;
        zv::setExitHandling(&endEngineThreadsAtExitOnce);
    }
    ~EndsAtExit() { endEngineThreadsAtExitOnce(); }
} const gEndsAtExit;

// dlclose runs this before it destroys the library's objects: every engine thread ends while all it
// reads is still there, and none of them waits for the loader, which dlclose holds. After it no
// reply reaches the program's callback, and the state the engine keeps and the buffers loads keep
// for a next load are freed.
// An unload from the out-message callback, or from any host service the engine called during its
// own work (the pump, the message box, the trace), would return into code that is gone, and from
// the callback would have to wait for its own thread: nothing can make it work, so the process ends
// here, naming the cause in the host's trace, rather than somewhere inside the unload.
__attribute__((destructor)) void endEngineThreadsAtUnload() {
    if (!std::exchange(gLoaded, false)) return;
    const char* service = zv::hostServiceInProgress();
    if (zv::onReplyWorkerThread() && !service) {
        ZV_TRACE_BEFORE_THE_END("The engine library was unloaded from inside its out-message callback: the process ends.");
        std::abort();
    }
    if (service || zv::turnRunsOnThisThread()) {
        ZV_TRACE_BEFORE_THE_END(std::string("The engine library was unloaded from inside ") +
                                (service ? service : "the host's message pump") +
                                (zv::turnRunsOnThisThread() ? " during a turn" : " while an engine call was at work") +
                                ": the process ends.");
        std::abort();
    }
    endEngineThreads();
    zv::freeLoadBuffersForUnload();
    zv::freeLastingStateForUnload();
}

}  // namespace

// Takes the engine lock itself, after asking a running search to stop, so that a line delivered
// while another thread's turn runs ends that search instead of waiting for it.
ZV_EXPORT void DeliverMessage(const char* line) { zv::deliverMessage(zv::textIn(line)); }

ZV_EXPORT void GetFinalOutMessage(char* buffer) {
    ZV_ENGINE_LOCK;
    zv::copyOutLimited(buffer, zv::replyTurn().finalOutMessage, kReplyBufferText);
}

ZV_EXPORT void GetRawOutMessage(char* buffer) {
    ZV_ENGINE_LOCK;
    zv::copyOutLimited(buffer, zv::replyHistory().rawOutMessage, kReplyBufferText);
}

ZV_EXPORT void ClearFinalOutMessage(void) {
    ZV_ENGINE_LOCK;
    zv::replyTurn().finalOutMessage.clear();
}

ZV_EXPORT uint8_t IsJEMActive(void) { return zv::replyBusy() ? 1 : 0; }

ZV_EXPORT void ForceReturn(void) { zv::requestStop(); }

ZV_EXPORT void ShutdownEngine(void) { endEngineThreads(); }

ZV_EXPORT void SetCallBack(void) {
    ZV_ENGINE_LOCK;
    zv::engineValues().callbackMode = true;
}

ZV_EXPORT void SetOutMessageCallback(ZvOutMessageCallback callback) {
    ZV_ENGINE_LOCK;
    zv::engineValues().outMessageCallback = callback;
}

ZV_EXPORT uint8_t LastReplyWasDefault(void) {
    ZV_ENGINE_LOCK;
    return zv::replyTurn().defaultReplyFlag ? 1 : 0;
}

ZV_EXPORT uint8_t LastOutMessageWasNaughty(void) {
    ZV_ENGINE_LOCK;
    return zv::isNaughty(zv::replyTurn().finalOutMessage) ? 1 : 0;
}

ZV_EXPORT void GetLastRelevance(char* buffer) {
    ZV_ENGINE_LOCK;
    zv::copyOutLimited(buffer, zv::formatText("%f", zv::searchState().lastRelevanceScore), kNumberText);
}

ZV_EXPORT void GetRecNumber(char* buffer) {
    ZV_ENGINE_LOCK;
    zv::copyOutLimited(buffer, zv::formatText("%d", static_cast<int>(zv::searchState().candidateCount)), kNumberText);
}

ZV_EXPORT void GetStatementBuffer(char* buffer) {
    ZV_ENGINE_LOCK;
    zv::copyOut(buffer, zv::searchState().statementBuffer);
}
