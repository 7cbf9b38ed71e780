// Whether a cost grows in proportion to its input, measured so that neither a busy machine nor the
// runs before decide: the same work on an input and on one sixteen times as long, each run in a
// child process of its own and timed by the processor time it used there, each figure the best of
// several runs.
//
// Why a child per run: within one process, each run inherits the heap the runs before it left. The
// allocator then hands the smaller run pages it has already touched while the larger one needs
// fresh pages, whose first touch costs more than the work on them; on a virtual machine that alone
// made a linear load of a megabyte take three and a half times as long as half of one. A child
// readies its heap before the clock starts, so neither run pays for first touches.
//
// Why the bound is wide: on a busy virtual machine the same work takes up to five times the
// processor time it takes on an idle one, and a short run finds a quiet spell far more often than
// a long one, so linear work on inputs eight times apart measured up to thirty times as long. The
// check therefore catches work that grows with the square of the input, not a constant factor:
// sixteen times the input takes sixteen times as long when the work is linear and 256 times when
// it grows with the square; the bound of 96 leaves linear work six times its proportion. Small
// inputs (8 KB and 128 KB in the tests) keep within the processor's own cache, and a square term
// that makes a difference shows long before a megabyte.
#pragma once

#include <malloc.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

namespace growthcheck {

using Duration = std::chrono::nanoseconds;

// The processor time the calling thread has used. Runs are timed by it, not by the wall clock: a
// run that the test's neighbours kept from the processor would otherwise look many times slower.
inline Duration threadTimeNow() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::duration_cast<Duration>(std::chrono::seconds(now.tv_sec) +
                                                std::chrono::nanoseconds(now.tv_nsec));
}

inline constexpr int kSizeFactor = 16;

// The larger run may take at most 96 times as long as the smaller one, plus 0.2 ms for the calls
// that take next to nothing either way.
inline bool grewInProportion(Duration small, Duration large) {
    return large <= 6 * kSizeFactor * small + std::chrono::microseconds(200);
}

// Gives the heap room already touched for the run's blocks, all of them taken from the heap and
// none given back, so the run itself touches no fresh page: on a busy machine the first touch of a
// page costs anything from a few to a hundred microseconds, more than the work on it. The room (a
// few times what a megabyte's run takes) is asked for on 2 MiB pages, so readying it takes a few
// dozen touches where the system has such pages to give.
inline void readyHeapForRun() {
    constexpr std::size_t kRoom = std::size_t{32} << 20;
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    char* room = static_cast<char*>(malloc(kRoom));
    if (!room) return;
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(room) + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(room) + kRoom) & ~(kHugePage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    for (std::size_t at = 0; at < kRoom; at += 4096) room[at] = 1;
    free(room);
}

// Runs `run` in a child process and returns the duration it reports, or nothing when the child
// died or reported nothing. The child leaves with _exit, so nothing of the parent's is torn down
// twice. The caller must not have started threads that hold locks the run needs (a child has only
// the forking thread).
template <typename Run>
std::optional<Duration> inChild(Run& run) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        readyHeapForRun();
        const std::int64_t ticks = Duration(run()).count();
        const bool sent = write(pipeEnds[1], &ticks, sizeof ticks) == sizeof ticks;
        _exit(sent ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::int64_t ticks = 0;
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(sizeof ticks)) {
        const ssize_t n = read(pipeEnds[0], reinterpret_cast<char*>(&ticks) + got, sizeof ticks - got);
        if (n <= 0) break;
        got += n;
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const bool whole = got == static_cast<ssize_t>(sizeof ticks) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!whole) return std::nullopt;
    return Duration(ticks);
}

// Times the small and the large run, each the best of its runs. The two take turns, so that a busy
// spell slows both rather than one of them; a pair that looks wrong after two rounds is measured
// on, up to twelve, before it counts. Returns {small, large}, or nothing when a run's child failed.
template <typename Run>
std::optional<std::pair<Duration, Duration>> smallAndLarge(Run runSmall, Run runLarge) {
    Duration small = Duration::max();
    Duration large = Duration::max();
    for (int round = 0; round < 12; ++round) {
        const std::optional<Duration> smallTime = inChild(runSmall);
        const std::optional<Duration> largeTime = inChild(runLarge);
        if (!smallTime || !largeTime) return std::nullopt;
        small = std::min(small, *smallTime);
        large = std::min(large, *largeTime);
        if (round >= 1 && grewInProportion(small, large)) break;
    }
    return std::make_pair(small, large);
}

}  // namespace growthcheck
