// Every window and view the program can open, opened one after another as a user opens them, so
// that a test watching the data folders sees every file they read: each item of the main menu but
// Help (taken from the menu itself, so an item added later is opened too), each item of the menu
// bar of every window an item opened (the head's, the room's, the dream view's; Help again left
// out), the windows that other windows' buttons open, and the full screen (its welcome's OK, then
// Esc). Each step goes to standard output ("[every window] open PRO"); what
// it opened is closed before the next, as a user closes it. The unattended run's
// --open-every-window drives it.
#pragma once

#include <functional>

namespace zv {

// `done` runs once every window has been opened and closed again.
void startEveryWindow(std::function<void()> done);

}  // namespace zv
