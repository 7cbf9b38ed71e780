// When each 3D view draws. A view draws when something in it changed, never more often than its
// frame cap; the room, whose avatars breathe and idle on their own, also draws at a modest idle cap
// while nothing moves in it, and at the full cap for a while after input in its window or speech.
// A view that is not on screen (hidden or minimised) draws nothing and is drawn afresh as soon as
// it is back. Plain rules over a millisecond clock the caller reads, so tests step the time.
#pragma once

#include <array>
#include <cstdint>

#include "3d/shared/three_d_state.h"

namespace zv::three_d {

// The frame cap of every view: about 60 frames a second.
inline constexpr int64_t kFrameCapMs = 16;
// The room's cap while nothing moves in it: 10 frames a second keep the idle poses moving, and on
// the software renderer the room at its window's size then takes about two thirds of a processor.
inline constexpr int64_t kIdleFrameMs = 100;
// Input or speech keeps the room at its full cap this long after the last of it.
inline constexpr int64_t kLivelyMs = 1000;

// The room moves by itself (idle animations, blinks, the camera's follow); the head, the news
// panel and the dream view change only when something changes them.
constexpr bool animatesOnItsOwn(ViewRole role) { return role == ViewRole::Room; }

class FramePacing {
public:
    // Something in the view changed (a weight, its text, its size, input in its window): it draws
    // at its next chance, and the room keeps its full cap for a while.
    void changed(ViewRole role, int64_t nowMs);
    // The view is not on screen: nothing draws, and it draws at once when it is back.
    void offScreen(ViewRole role) { pace(role).pending = true; }
    // The view should draw now.
    bool due(ViewRole role, int64_t nowMs) const;
    // The time until the view would be due with nothing changing (0 when it is due now; -1 when
    // only a change brings it back).
    int64_t msUntilDue(ViewRole role, int64_t nowMs) const;
    void drawn(ViewRole role, int64_t nowMs);
    // A change waits to be drawn.
    bool pending(ViewRole role) const { return pace(role).pending; }

private:
    struct Pace {
        bool everDrawn = false;
        int64_t lastDrawn = 0;
        bool pending = true;  // a view that never drew draws at its first chance
        int64_t livelyUntil = 0;
    };
    Pace& pace(ViewRole role) { return paces_[static_cast<int>(role)]; }
    const Pace& pace(ViewRole role) const { return paces_[static_cast<int>(role)]; }

    std::array<Pace, kViewRoleCount> paces_{};
};

}  // namespace zv::three_d
