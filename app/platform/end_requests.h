// Requests from outside the program to end it: the signals a logout, a shutdown or a terminal
// sends (TERM, HUP, INT) and the desktop session's request to save before it ends.
#pragma once

#include <functional>

namespace zv {

// From now on each such request runs `end` on the user-interface thread, the first one only: a
// request that comes while `end` runs (a second signal during the saves) is passed over, so it
// cannot cut a save short. `end` is expected to end the program.
void endOnRequestsFromOutside(std::function<void()> end);

}  // namespace zv
