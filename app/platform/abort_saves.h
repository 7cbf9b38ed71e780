// What Abort in the error report saves before it ends the program: what the user keeps, as the
// exit would save it (her learning, the settings). Only the shell knows those saves; it hands them
// in. Until it has, Abort ends the program with nothing saved. A save broken off by that Abort is
// passed over, and a report raised while these saves are made ends nothing: Abort there passes over
// the failing step, so every other save is made before the program ends.
#pragma once

#include "platform/handed_in.h"

namespace zv {

inline constinit HandedIn<void()> savesBeforeAbort{"savesBeforeAbort"};

}  // namespace zv
