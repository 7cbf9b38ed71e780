// Counting this process's threads, for tests that check that the engine's threads have ended.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <filesystem>

namespace zvtest {

// Threads of this process, as the system counts them.
inline std::size_t threadCount() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// The count once it has come down to `expected`, or as it stands after five seconds: a joined
// thread can stay listed for a moment while the kernel finishes its exit, where a thread still
// running stays listed far longer.
inline std::size_t threadsAfterSettling(std::size_t expected) {
    std::size_t now = threadCount();
    for (int i = 0; i < 5000 && now > expected; ++i) {
        usleep(1000);
        now = threadCount();
    }
    return now;
}

// Threads a sanitizer starts for itself when the process makes its first thread: a count taken
// before that may grow by this much without any engine thread left.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
inline constexpr std::size_t kSanitizerThreads = 1;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
inline constexpr std::size_t kSanitizerThreads = 1;
#else
inline constexpr std::size_t kSanitizerThreads = 0;
#endif
#else
inline constexpr std::size_t kSanitizerThreads = 0;
#endif

}  // namespace zvtest
