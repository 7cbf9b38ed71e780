// A 3D view's opening as the program runs it: its steps run one at a time with the program's events.
#pragma once

#include "shell/three_d_views_wiring.h"
#include "support/wait_until.h"

namespace zvtest {

// Runs the program's events until no opening step waits (false when some still wait after a long
// while, which only ends a wait that would hang).
inline bool finishOpenings() {
    return waitUntil([] { return zv::three_d::programOpeningSteps().idle(); }, 30000);
}

}  // namespace zvtest
