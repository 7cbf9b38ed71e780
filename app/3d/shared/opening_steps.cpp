#include "3d/shared/opening_steps.h"

#include <utility>

namespace zv::three_d {

void runOpeningSteps(const OpeningStepList& steps) {
    for (const OpeningStep& step : steps)
        if (step.run) step.run();
}

OpeningSteps::OpeningSteps(std::function<void()> wake) : wake_(std::move(wake)) {}

void OpeningSteps::add(OpeningStepList steps) {
    for (OpeningStep& step : steps) steps_.push_back(std::move(step));
    wakeIfWaiting();
}

void OpeningSteps::addNext(OpeningStepList steps) {
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) steps_.push_front(std::move(*step));
    wakeIfWaiting();
}

void OpeningSteps::runNext() {
    woken_ = false;
    if (running_ || steps_.empty()) return;
    OpeningStep step = std::move(steps_.front());
    steps_.pop_front();
    running_ = true;
    // The flag is lowered however the step ends, or no step would run again.
    struct Lowered {
        bool& flag;
        ~Lowered() { flag = false; }
    } lowered{running_};
    ++stepsRun_;
    if (step.run) step.run();
    running_ = false;
    wakeIfWaiting();
}

void OpeningSteps::runAll() {
    while (!steps_.empty() && !running_) runNext();
}

// A wake still on its way finds nothing to run; the next steps added wake the queue anew.
void OpeningSteps::clear() {
    steps_.clear();
    woken_ = false;
}

void OpeningSteps::wakeIfWaiting() {
    if (running_ || woken_ || steps_.empty() || !wake_) return;
    woken_ = true;
    wake_();
}

}  // namespace zv::three_d
