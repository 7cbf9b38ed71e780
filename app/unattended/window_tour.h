// The tool windows opened one after another as a user opens them: the talking head with its editor
// first, before any other window is framed, then the main menu's items, the Mind Tuning window's
// buttons, the Awareness window's Sequencer button, the 3D room with both dressing rooms (the room
// clicked between the two), the head again last and two tool windows from its menu. Each window is
// measured once its frame has settled ("[place] Options at 10,20 520x420" on standard output) and
// every window shown is judged after each opening: whole on the screen, off the main window's Menu
// row, the dressing rooms over neither each other nor the avatar each dresses and both in front of
// the room, the head off its editor, each where the screen has room (faults on standard error,
// "[place] FAULT ..."). The unattended run's --tour-windows drives it.
#pragma once

#include <functional>

namespace zv {

// `done` runs once the tour is over.
void startWindowTour(std::function<void()> done);

}  // namespace zv
