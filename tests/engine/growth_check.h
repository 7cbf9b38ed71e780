// Whether a cost grows in proportion to its input, measured so that neither a busy machine nor the
// runs before decide: the same work on an input and on one twice as long, each run in a child
// process of its own and timed by the processor time it used there, each figure the best of several
// runs.
//
// Why a child per run: within one process, each run inherits the heap the runs before it left. The
// allocator then hands the smaller run pages it has already touched while the larger one needs
// fresh pages, whose first touch costs more than the work on them; on a virtual machine that alone
// made a linear load of a megabyte take three and a half times as long as half of one. A child
// starts every run from the same heap, so both runs pay for their pages alike, in proportion.
#pragma once

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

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

// Times half and whole, each the best of its runs. The two take turns, so that a busy spell slows
// both rather than one of them; a pair that looks wrong after two rounds is measured on, up to
// twelve, before it counts. Returns {half, whole}, or nothing when a run's child failed.
template <typename Run>
std::optional<std::pair<Duration, Duration>> halfAndWhole(Run runHalf, Run runWhole) {
    Duration half = Duration::max();
    Duration whole = Duration::max();
    for (int round = 0; round < 12; ++round) {
        const std::optional<Duration> halfTime = inChild(runHalf);
        const std::optional<Duration> wholeTime = inChild(runWhole);
        if (!halfTime || !wholeTime) return std::nullopt;
        half = std::min(half, *halfTime);
        whole = std::min(whole, *wholeTime);
        if (round >= 1 && grewInProportion(half, whole)) break;
    }
    return std::make_pair(half, whole);
}

}  // namespace growthcheck
