// Long work on a thread of its own, polled by the UI thread: the windows never wait for it. The work
// receives a stop token and checks it often; progress goes through the job's own atomic values.
// Plain C++: nothing of the work may touch a window or the program's state.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <stop_token>
#include <thread>

namespace zv {

class BackgroundJob {
public:
    BackgroundJob() = default;
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;
    // Asks the work to stop and waits for it.
    ~BackgroundJob();

    // Starts the work unless a job is already running or waits to be collected: then false and
    // nothing starts.
    bool start(std::function<void(std::stop_token)> work);
    // Started and not yet collected.
    bool busy() const { return started_; }
    // The work has returned (collect() then joins it).
    bool finished() const { return started_ && done_.load(); }
    void requestStop();
    bool stopRequested() const;
    // Joins finished work, so that the next start may run; false while the work still runs. A
    // failure the work threw is thrown again here, on the collecting thread (the handler guard's).
    bool collect();
    // Asks the work to stop, waits for it and collects it.
    void stopAndWait();

private:
    std::jthread thread_;
    std::atomic<bool> done_{false};
    std::exception_ptr failure_;
    bool started_ = false;
};

}  // namespace zv
