// A random walk through the 3D views, opened and closed in any order as a user might: the head, the
// room, the dream view, full screen and back with Esc, the dressing rooms and the world editor.
// The unattended run's --walk drives it. After every step the render loop must be running while
// a view it draws shows; every few steps, and at the end, she answers a line and every open view
// must change its picture meanwhile. Each step goes to standard output ("[walk] 12 open room"),
// each fault to standard error ("[walk] FAULT ..."); the end tells how many of the views open at
// the checks were judged ("[walk] judged 7 of 8 views"), and under three quarters is a fault.
#pragma once

#include <cstdint>
#include <functional>

namespace zv {

// Starts the walk of `steps` steps drawn from `seed`; `done` runs once it is over.
void startViewWalk(uint32_t seed, int steps, std::function<void()> done);

// Enter pressed in the main window and released in the 3D room's typed box (as when Enter chooses
// the room from the menu or closes a message box over it) must send nothing; then "Ann" typed in
// the room with Enter pressed and released there is sent. Faults go to standard error
// ("[stray enter] FAULT ..."), the reply to standard output ("< reply"); `done` runs once it is over.
void startStrayEnter(std::function<void()> done);

}  // namespace zv
