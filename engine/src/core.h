// Engine-wide plumbing that every module uses: the reset registry (tests return the engine to its
// load state), the one engine lock, the host's message pump and message box, and the text-out copy.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "zvcore.h"

namespace zv {

// Each module keeps its state in a struct of its own and registers a function that resets it.
using ResetFn = void (*)();
void registerReset(ResetFn fn);
// Runs after every function registered with registerReset (for what those resets hand back).
void registerFinalReset(ResetFn fn);
// Test-only: every registered module state back to empty, zero or off, as at library load.
void resetEngineForTests();
struct ResetRegistrar {
    explicit ResetRegistrar(ResetFn fn) { registerReset(fn); }
};

// Engine state that the process's exit never destroys: while one thread exits (from inside the
// out-message callback, say) another may still be inside an export, and must not read freed state.
// The library's unload frees it, newest first, once every engine thread has ended
// (freeLastingStateForUnload). Made on first use, like a function's static object:
//   static Thing& thing = lasting<Thing>();
void keepUntilUnload(void* object, void (*destroy)(void*));
void freeLastingStateForUnload();
template <typename T, typename... Args>
T& lasting(Args&&... args) {
    T* made = new T(std::forward<Args>(args)...);
    keepUntilUnload(made, [](void* object) { delete static_cast<T*>(object); });
    return *made;
}

// What the library does when the process exits (exports_reply.cpp). It must run before any object
// the library made at load is destroyed, as engine threads may still read them: it is registered
// with atexit when the engine is first used (the engine lock's first use, a picture fetch's start),
// which is after every such object was made, so the exit runs it before their destructors.
void setExitHandling(void (*handling)());
void registerExitHandling();

// The one engine lock. Recursive, because the message pump can re-enter the engine on the same
// thread. ForceReturn and IsJEMActive do not take it.
std::recursive_mutex& engineMutex();

// Runs the host's pending events, at most every few milliseconds (by the clock).
void pumpMessages();
// Runs them now, regardless of the clock.
void pumpMessagesNow();
// Shows a modal message through the host, or hands it to the host's trace when the host lent no
// message box.
void showMessageBox(const std::string& text, const std::string& caption, uint32_t style);
// What a line does when another thread is inside the host's trace: it waits, and that thread hands
// it over when its call returns (no thread waits for another there); or, for the last line before
// the process ends, it goes to the trace at once, beside the other thread's call.
enum class TraceWhenBusy { Wait, GoBeside };
// Runs call (a call into the host's trace or the tests' sink) one thread at a time, without holding
// any lock of the engine's while it runs. On the thread that is inside the trace it runs at once,
// nested.
void traceInTurn(std::function<void()> call, TraceWhenBusy whenBusy = TraceWhenBusy::Wait);
// Hands a line to the host's trace; nothing when the host lent none. The engine writes nothing to
// standard output or standard error itself.
void traceToHost(const std::string& line, TraceWhenBusy whenBusy = TraceWhenBusy::Wait);
// Queues a message for a host window; dropped when the host gave no post function.
void postHostMessage(intptr_t window, uint32_t message, intptr_t wparam, intptr_t lparam);

// The host service this thread is inside, called by the engine further up the same stack ("the
// host's message pump", "the host's message box", ...); null when none. The engine's work stands
// half done around such a call, so what the host may call from inside is limited (zvcore.h).
const char* hostServiceInProgress();
// Marks a call out to a host service for its duration (nested calls keep the innermost name).
class HostServiceCall {
public:
    explicit HostServiceCall(const char* service);
    ~HostServiceCall();
    HostServiceCall(const HostServiceCall&) = delete;
    HostServiceCall& operator=(const HostServiceCall&) = delete;

private:
    const char* outer_;
};
// For the exports that run work of their own over the engine's shared walk state (the memory
// cursor, the candidate arrays): true when this call comes from inside a host service that the
// engine called during its own work. It is then not carried out, and the host's trace gets a line
// naming the export and the service.
bool refusedInsideHostService(const char* exportName);

// Text-out convention: copy text and a terminating zero into the caller's buffer (null: nothing).
void copyOut(char* buffer, std::string_view text);
// Copies at most maxChars characters and a terminating zero.
void copyOutLimited(char* buffer, std::string_view text, std::size_t maxChars);
// For exports without a length export, whose buffer size zvcore.h states: writes at most
// bufferSize bytes with the terminating zero. A longer text is cut after the last line feed that
// fits (at the size when none does), so no line arrives cut.
void copyOutWholeLines(char* buffer, std::string_view text, std::size_t bufferSize);
// Text-in convention: null reads as empty.
std::string textIn(const char* text);
// Number-in convention: null reads as 0.
int16_t numberIn(const int16_t* value);

// Callback-mode reply strings.
OleString makeOleString(std::string_view cp1252Text);

}  // namespace zv

#define ZV_CONCAT_INNER(a, b) a##b
#define ZV_CONCAT(a, b) ZV_CONCAT_INNER(a, b)
// Registers a module's reset function at load time.
#define ZV_REGISTER_RESET(fn) static ::zv::ResetRegistrar ZV_CONCAT(zvResetRegistrar_, __LINE__){fn}
// First statement of such an export: returns at once, traced, when the call comes from inside a
// host service (refusedInsideHostService).
#define ZV_REFUSED_INSIDE_HOST_SERVICES(name) \
    if (::zv::refusedInsideHostService(name)) return
// Takes the engine lock for the rest of the scope.
#define ZV_ENGINE_LOCK std::lock_guard<std::recursive_mutex> zvEngineLock(::zv::engineMutex())
// Every export is declared in zvcore.h; this marks its definition.
#define ZV_EXPORT extern "C" ZV_API
