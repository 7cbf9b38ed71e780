#include "core.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "debug_trace.h"
#include "zv/cp1252.h"

namespace zv {
namespace {

std::vector<ResetFn>& resetFunctions() {
    static std::vector<ResetFn> functions;
    return functions;
}

std::vector<ResetFn>& finalResetFunctions() {
    static std::vector<ResetFn> functions;
    return functions;
}

struct HostState {
    std::mutex mutex;
    ZvHostServices services{};
    std::chrono::steady_clock::time_point lastPump{};
};

HostState& host() {
    static HostState& state = lasting<HostState>();
    return state;
}

struct LastingObjects {
    std::mutex mutex;
    std::vector<std::pair<void*, void (*)(void*)>> objects;
};

LastingObjects& lastingObjects() {
    static LastingObjects* const objects = new LastingObjects;
    return *objects;
}

// Often enough that windows stay responsive, seldom enough that a long scan is not slowed.
constexpr auto kPumpInterval = std::chrono::milliseconds(5);

// Trivially destructible, as every thread_local of the library must be (docs/architecture.md).
thread_local const char* tlHostService = nullptr;

// Made at load, so that no thread has to make it while the process exits.
const bool gHostStateMade = (host(), true);

void resetHost() {
    std::lock_guard lock(host().mutex);
    host().services = ZvHostServices{};
    host().lastPump = {};
}
ZV_REGISTER_RESET(resetHost);

}  // namespace

void registerReset(ResetFn fn) { resetFunctions().push_back(fn); }
void registerFinalReset(ResetFn fn) { finalResetFunctions().push_back(fn); }

void resetEngineForTests() {
    ZV_ENGINE_LOCK;
    for (ResetFn fn : resetFunctions()) fn();
    for (ResetFn fn : finalResetFunctions()) fn();
}

void keepUntilUnload(void* object, void (*destroy)(void*)) {
    LastingObjects& lasting = lastingObjects();
    std::lock_guard lock(lasting.mutex);
    lasting.objects.emplace_back(object, destroy);
}

void freeLastingStateForUnload() {
    LastingObjects& lasting = lastingObjects();
    std::vector<std::pair<void*, void (*)(void*)>> objects;
    {
        std::lock_guard lock(lasting.mutex);
        objects.swap(lasting.objects);
    }
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) it->second(it->first);
    delete &lasting;
}

namespace {
void (*gExitHandling)() = nullptr;
void runExitHandling() {
    if (gExitHandling) gExitHandling();
}
}  // namespace

void setExitHandling(void (*handling)()) { gExitHandling = handling; }

void registerExitHandling() {
    static const bool registered = (std::atexit(runExitHandling) == 0);
    (void)registered;
}

std::recursive_mutex& engineMutex() {
    // In storage of its own, never destroyed and never freed: a thread may wait for it while the
    // process exits, and the unload's own teardown still takes it.
    alignas(std::recursive_mutex) static unsigned char storage[sizeof(std::recursive_mutex)];
    static std::recursive_mutex* const mutex = [] {
        auto* made = new (storage) std::recursive_mutex;
        registerExitHandling();
        return made;
    }();
    return *mutex;
}

const char* hostServiceInProgress() { return tlHostService; }

HostServiceCall::HostServiceCall(const char* service) : outer_(tlHostService) { tlHostService = service; }
HostServiceCall::~HostServiceCall() { tlHostService = outer_; }

bool refusedInsideHostService(const char* exportName) {
    const char* service = tlHostService;
    if (!service) return false;
    ZV_TRACE(std::string(exportName) + " was called from inside " + service +
             ", with the engine's own work half done around it: it is not carried out.");
    return true;
}

void pumpMessagesNow() {
    ZvHostServices services;
    {
        std::lock_guard lock(host().mutex);
        services = host().services;
        host().lastPump = std::chrono::steady_clock::now();
    }
    if (!services.pump) return;
    HostServiceCall call("the host's message pump");
    services.pump(services.context);
}

void pumpMessages() {
    {
        std::lock_guard lock(host().mutex);
        if (!host().services.pump) return;
        if (std::chrono::steady_clock::now() - host().lastPump < kPumpInterval) return;
    }
    pumpMessagesNow();
}

void showMessageBox(const std::string& text, const std::string& caption, uint32_t style) {
    ZvHostServices services;
    {
        std::lock_guard lock(host().mutex);
        services = host().services;
    }
    if (services.messageBox) {
        HostServiceCall call("the host's message box");
        services.messageBox(services.context, text.c_str(), caption.c_str(), style);
    } else {
        traceToHost(caption + ": " + text);
    }
}

namespace {

// The trace is called one thread at a time, and no lock of the engine's is held while it runs: the
// host may wait inside it for the engine lock, which a thread that traces may hold. A line made
// while another thread is inside the trace waits here, and that thread hands it over once its own
// call has returned; a line made inside the trace, on the thread that is in it, reaches it nested.
struct TraceTurns {
    std::mutex mutex;
    std::deque<std::function<void()>> waiting;
    bool busy = false;
    std::thread::id inside;  // the thread inside the trace while busy
};

TraceTurns& traceTurns() {
    static TraceTurns& turns = lasting<TraceTurns>();
    return turns;
}

// Made at load, so that no thread has to make it while the process exits.
const bool gTraceTurnsMade = (traceTurns(), true);

void callHostTrace(const std::string& line) {
    ZvHostServices services;
    {
        std::lock_guard lock(host().mutex);
        services = host().services;
    }
    if (!services.trace) return;
    HostServiceCall call("the host's trace");
    services.trace(services.context, line.c_str());
}

}  // namespace

void traceInTurn(std::function<void()> call, TraceWhenBusy whenBusy) {
    TraceTurns& turns = traceTurns();
    {
        std::unique_lock lock(turns.mutex);
        if (turns.busy && turns.inside == std::this_thread::get_id()) {
            lock.unlock();
            call();  // nested: this thread is the one inside the trace
            return;
        }
        if (turns.busy) {
            if (whenBusy == TraceWhenBusy::Wait) {
                turns.waiting.push_back(std::move(call));
                return;
            }
            // The line would be handed over only after the process has ended: it goes now,
            // beside the other thread's call.
            lock.unlock();
            call();
            return;
        }
        turns.busy = true;
        turns.inside = std::this_thread::get_id();
    }
    for (;;) {
        try {
            call();
        } catch (...) {
            // A sink that throws loses its line, not the lines waiting behind it.
        }
        std::lock_guard lock(turns.mutex);
        if (turns.waiting.empty()) {
            turns.busy = false;
            turns.inside = {};
            break;
        }
        call = std::move(turns.waiting.front());
        turns.waiting.pop_front();
    }
}

void traceToHost(const std::string& line, TraceWhenBusy whenBusy) {
    traceInTurn([line] { callHostTrace(line); }, whenBusy);
}

void postHostMessage(intptr_t window, uint32_t message, intptr_t wparam, intptr_t lparam) {
    ZvHostServices services;
    {
        std::lock_guard lock(host().mutex);
        services = host().services;
    }
    if (!services.postMessage) return;
    HostServiceCall call("the host's post function");
    services.postMessage(services.context, window, message, wparam, lparam);
}

void copyOut(char* buffer, std::string_view text) {
    if (!buffer) return;
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
}

void copyOutLimited(char* buffer, std::string_view text, std::size_t maxChars) {
    copyOut(buffer, text.substr(0, maxChars));
}

void copyOutWholeLines(char* buffer, std::string_view text, std::size_t bufferSize) {
    if (bufferSize == 0) return;
    if (text.size() < bufferSize) return copyOut(buffer, text);
    const std::string_view fits = text.substr(0, bufferSize - 1);
    const std::size_t lastLineFeed = fits.rfind('\n');
    copyOut(buffer, lastLineFeed == std::string_view::npos ? fits : fits.substr(0, lastLineFeed + 1));
}

std::string textIn(const char* text) { return text ? std::string(text) : std::string(); }

int16_t numberIn(const int16_t* value) { return value ? *value : 0; }

OleString makeOleString(std::string_view cp1252Text) {
    std::u16string wide = cp1252ToUtf16(cp1252Text);
    const uint32_t bytes = static_cast<uint32_t>(wide.size() * sizeof(char16_t));
    // Length word, the units, and the terminating 0 unit in one block.
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(uint32_t) + bytes + sizeof(char16_t)));
    if (!block) return nullptr;
    std::memcpy(block, &bytes, sizeof(bytes));
    auto* units = reinterpret_cast<char16_t*>(block + sizeof(uint32_t));
    std::memcpy(units, wide.data(), bytes);
    units[wide.size()] = u'\0';
    return units;
}

}  // namespace zv

ZV_EXPORT void SetHostServices(const ZvHostServices* services) {
    std::lock_guard lock(zv::host().mutex);
    zv::host().services = services ? *services : ZvHostServices{};
}

ZV_EXPORT void FreeOleString(OleString text) {
    if (!text) return;
    std::free(reinterpret_cast<unsigned char*>(text) - sizeof(uint32_t));
}
