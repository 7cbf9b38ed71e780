// A call that must end by itself (a time limit, a cancel, a stalled peer given up on) is watched
// while it runs: if it has not ended after a generous while, the test program stops with a message,
// so that a fault is a failed test rather than a hung one. The limit is tens of times what the call
// takes on a slow machine under load: it says that the call ends, not how fast.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace zvtest {

class MustEndWithin {
public:
    MustEndWithin(std::chrono::seconds limit, std::string what) : what_(std::move(what)) {
        watcher_ = std::thread([this, limit] {
            std::unique_lock lock(mutex_);
            if (!ended_.wait_for(lock, limit, [this] { return done_; })) {
                std::fprintf(stderr, "Did not end within %lld s: %s\n", static_cast<long long>(limit.count()),
                             what_.c_str());
                std::fflush(stderr);
                std::abort();
            }
        });
    }
    ~MustEndWithin() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        watcher_.join();
    }
    MustEndWithin(const MustEndWithin&) = delete;
    MustEndWithin& operator=(const MustEndWithin&) = delete;

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread watcher_;
};

// Runs call under a MustEndWithin and gives back what it returns.
template <typename Call>
auto endsWithin(std::chrono::seconds limit, std::string what, Call call) {
    MustEndWithin watch(limit, std::move(what));
    return call();
}

}  // namespace zvtest
