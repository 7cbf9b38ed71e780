// Work that can wait for the user (the 3D views' renderer and textures, made ahead of their first
// openings) waits for a pause in the typing and clicking: each of its steps stops the windows for
// a moment, which a user in the middle of a line would meet.
#pragma once

#include <algorithm>
#include <cstdint>

namespace zv {

// When the user last pressed a key or a button or turned the wheel, and how long until a pause.
class UserPauses {
public:
    // A pause: this long without a key, a button or the wheel.
    static constexpr int64_t kPauseMs = 1000;

    void acted(int64_t nowMs) { lastActed_ = nowMs; }
    // 0 while the user pauses, else the milliseconds until the pause begins if nothing more comes.
    int64_t msUntilPause(int64_t nowMs) const {
        return lastActed_ < 0 ? 0 : std::max<int64_t>(0, lastActed_ + kPauseMs - nowMs);
    }

private:
    int64_t lastActed_ = -1;
};

// The program's: every window's keys, buttons and wheel, watched from the first call of either on.
void watchUserPauses();
int64_t msUntilUserPause();

}  // namespace zv
