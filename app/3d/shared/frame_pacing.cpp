/*
 * Works out when a view's next frame is due from its last draw, any pending change and a lively
 * spell that changes prolong. Callers report through changed() and drawn(), and drawn() clears the
 * pending change but not the spell.
 */
#include "3d/shared/frame_pacing.h"

#include <algorithm>

namespace zv::three_d {

void FramePacing::changed(ViewRole role, int64_t nowMs) {
    Pace& p = pace(role);
    p.pending = true;
    p.livelyUntil = std::max(p.livelyUntil, nowMs + kLivelyMs);
}

int64_t FramePacing::msUntilDue(ViewRole role, int64_t nowMs) const {
    const Pace& p = pace(role);
    if (!p.everDrawn) return 0;
    const int64_t since = nowMs - p.lastDrawn;
    int64_t interval = -1;
    if (p.pending || (animatesOnItsOwn(role) && nowMs < p.livelyUntil)) interval = kFrameCapMs;
    else if (animatesOnItsOwn(role)) interval = kIdleFrameMs;
    // -1 means no frame is due until a change comes; due() tests for exactly 0, so overdue frames
    // are clamped to 0 below.
    if (interval < 0) return -1;
    return std::max<int64_t>(0, interval - since);
}

bool FramePacing::due(ViewRole role, int64_t nowMs) const { return msUntilDue(role, nowMs) == 0; }

void FramePacing::drawn(ViewRole role, int64_t nowMs) {
    Pace& p = pace(role);
    p.everDrawn = true;
    p.lastDrawn = nowMs;
    p.pending = false;
}

}  // namespace zv::three_d
