// Whether a cost grows in proportion to its input, measured so that a busy machine does not decide:
// the same work on an input and on one twice as long, each the best of several runs, with the
// allocator keeping the pages it was given (so a run measures the work, not the system handing out
// fresh pages for every large text, which on its own makes a large text cost more than twice as
// much as half of it).
#pragma once

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>

namespace growthcheck {

using Duration = std::chrono::steady_clock::duration;

// The processor time the calling thread has used. Runs are timed by it, not by the wall clock: a
// run that the test's neighbours kept from the processor would otherwise look many times slower.
inline Duration threadTimeNow() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::duration_cast<Duration>(std::chrono::seconds(now.tv_sec) +
                                                std::chrono::nanoseconds(now.tv_nsec));
}

// Doubling the input may make the time at most 2.75 times as long: linear work takes twice as long,
// work that grows with the square of the input four times, so a square term is caught once it is
// about a third of the time. A fixed 2 ms covers the clock's grain and the calls that take next to
// nothing either way.
inline bool grewInProportion(Duration half, Duration whole) {
    return 4 * whole <= 11 * half + std::chrono::milliseconds(8);
}

// For the life of the object, freed blocks stay with the allocator; the defaults come back after.
struct AllocatorKeepsPages {
    AllocatorKeepsPages() {
        mallopt(M_MMAP_THRESHOLD, 256 << 20);
        mallopt(M_TRIM_THRESHOLD, 512 << 20);
    }
    ~AllocatorKeepsPages() {
        mallopt(M_MMAP_THRESHOLD, 128 << 10);
        mallopt(M_TRIM_THRESHOLD, 128 << 10);
        malloc_trim(0);
    }
    AllocatorKeepsPages(const AllocatorKeepsPages&) = delete;
    AllocatorKeepsPages& operator=(const AllocatorKeepsPages&) = delete;
};

// Times half and whole, each the best of its runs. The two take turns, so that a busy spell slows
// both rather than one of them; a pair that looks wrong is measured on, up to twelve rounds, before
// it counts. Returns {half, whole}.
template <typename Run>
std::pair<Duration, Duration> halfAndWhole(Run runHalf, Run runWhole) {
    AllocatorKeepsPages keep;
    Duration half = Duration::max();
    Duration whole = Duration::max();
    for (int round = 0; round < 12; ++round) {
        half = std::min(half, Duration(runHalf()));
        whole = std::min(whole, Duration(runWhole()));
        if (round >= 2 && grewInProportion(half, whole)) break;
    }
    return {half, whole};
}

}  // namespace growthcheck
