// What the program lends the reply engine: its event pump (the engine drains the UI thread's
// events during long work) and its message boxes.
#pragma once

namespace zv {

// Hands the engine the pump and the message box (through the presenter in use).
void installEngineHostServices();
// Runs the UI thread's pending events.
void processPendingEvents();
// Runs the pending events, then sleeps until the next event comes, at most `maxMs`, and runs it:
// a waiting loop built on it uses no processor between events.
void waitForEvents(int maxMs);

}  // namespace zv
