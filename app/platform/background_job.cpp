/*
 * Runs one piece of work at a time on its own thread; once it returns or throws, collect() or
 * stopAndWait() joins it and frees the job for another start().
 */
#include "platform/background_job.h"

#include <utility>

namespace zv {

BackgroundJob::~BackgroundJob() { stopAndWait(); }

bool BackgroundJob::start(std::function<void(std::stop_token)> work) {
    if (started_) return false;
    done_ = false;
    failure_ = nullptr;
    started_ = true;
    thread_ = std::jthread([this, work = std::move(work)](std::stop_token stop) {
        try {
            work(stop);
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it is kept for
            // collect().
            failure_ = std::current_exception();
        }
        done_ = true;
    });
    return true;
}

void BackgroundJob::requestStop() {
    if (started_) thread_.request_stop();
}

bool BackgroundJob::stopRequested() const { return started_ && thread_.get_stop_token().stop_requested(); }

bool BackgroundJob::collect() {
    if (!finished()) return false;
    thread_.join();
    started_ = false;
    // started_ is already false and the exchange empties failure_, so start() works again even
    // after this throws.
    if (std::exception_ptr failure = std::exchange(failure_, nullptr)) std::rethrow_exception(failure);
    return true;
}

void BackgroundJob::stopAndWait() {
    if (!started_) return;
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
    started_ = false;
    failure_ = nullptr;  // a job stopped on purpose has nothing left to tell
}

}  // namespace zv
