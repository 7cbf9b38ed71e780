// The tool windows opened one after another as a user opens them, with the pointer and the keys
// through the X server (unattended/x_user.h): the head with its editor first, every item of the main
// menu's list, the Mind Tuning window's buttons, the Awareness window's Sequencer button, the two
// Edit windows, the 3D room over the detached chat with both dressing rooms from the room's menu, the
// head again last with two tool windows from its menu; the main window's chat panel (far each way),
// the main window, the scenes panel (over the Menu button) and News (to the screen's right edge,
// then widened for its 3D panel) dragged. Each
// window is measured once its frame has settled ("[place] Options at 10,20 520x420" on standard
// output) and every window shown is judged after each step by what the server shows: whole on the
// screen, off the main window's Menu row, the window just opened in front of the program's others,
// the chat panel's box in the main window's shape after each drag,
// the main window's buttons in sight after a click into it beside the panel, the detached chat's box
// in sight after a click into the main window with the room open, the room in front of its dressing
// rooms with its Menu in sight after a click into it, the Edit windows in the middle of
// the screen, the dressing rooms over neither each other nor the avatar each dresses, the head off
// its editor, each where the screen has room (faults on standard error, "[place] FAULT ..."). The
// unattended run's --tour-windows drives it; without an X server and its test extension it reports
// a fault.
#pragma once

#include <cstdint>
#include <functional>

namespace zv {

// `done` runs once the tour is over.
void startWindowTour(std::function<void()> done);
// Every window of the main menu's list (but the full screen and Help) opened by the pointer from the
// Menu in an order drawn from `seed` (printed first, "[place] the menu's windows in the order of seed
// ..."), each left open as the next opens and judged as the tour judges a window just opened; the
// unattended run's --tour-orders SEED drives it.
void startWindowOrder(uint32_t seed, std::function<void()> done);

}  // namespace zv
