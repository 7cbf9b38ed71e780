// A 3D view's opening as a list of short steps. The program runs them one at a time between the
// events it handles (a zero-time timer wakes the queue), so every window keeps redrawing while a
// view is built; tests and tools that want the whole opening at once run the list in one go.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zv::three_d {

struct OpeningStep {
    std::string name;  // the report's name when the step fails
    std::function<void()> run;
};
using OpeningStepList = std::vector<OpeningStep>;

// Every step of the list, in order, now.
void runOpeningSteps(const OpeningStepList& steps);

// Steps waiting to run, first in, first out. A step may put steps of its own before the rest
// (`addNext`): the room's build, known only once its opening step runs, comes before the steps
// queued after that opening. One step runs at a time: a step that waits in an event loop of its own
// (a message box) lets no other step run meanwhile.
class OpeningSteps {
public:
    // `wake` asks for runNext() soon (the program: a zero-time timer); called whenever steps are
    // waiting and none is running or about to run.
    explicit OpeningSteps(std::function<void()> wake);

    void add(OpeningStepList steps);
    void addNext(OpeningStepList steps);
    // Runs the first step waiting; the queue wakes itself again while more wait.
    void runNext();
    // Every step waiting, now (the queue's own order, steps added meanwhile included).
    void runAll();
    // Drops every step waiting (the program ends).
    void clear();

    bool idle() const { return steps_.empty() && !running_; }
    std::size_t waiting() const { return steps_.size(); }
    // The steps run so far.
    int stepsRun() const { return stepsRun_; }

private:
    void wakeIfWaiting();

    std::function<void()> wake_;
    std::deque<OpeningStep> steps_;
    bool running_ = false;
    bool woken_ = false;
    int stepsRun_ = 0;
};

}  // namespace zv::three_d
