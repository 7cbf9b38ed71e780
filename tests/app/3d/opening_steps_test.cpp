// A 3D view's opening as short steps: the queue that runs them one at a time between the program's
// events, and the views' start split into steps on the recording back-end, with what a user may do
// between two steps (ask for the head again, set the engine up through the full screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "3d/shared/opening_steps.h"
#include "head_fixtures.h"

using namespace zv::three_d;
using zvtest::HeadRig;

namespace {

int callsOf(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// A queue whose wakes are counted, as the program's zero-time timer would be armed.
struct WakeCountedQueue {
    int wakes = 0;
    std::vector<std::string> ran;
    OpeningSteps queue{[this] { ++wakes; }};
    OpeningStep step(const std::string& name) {
        return {name, [this, name] { ran.push_back(name); }};
    }
};

// Every step of the list through a queue, one at a time, `between` run before each.
void runOneByOne(OpeningStepList steps, const std::function<void(int)>& between) {
    OpeningSteps queue([] {});
    queue.add(std::move(steps));
    for (int done = 0; !queue.idle(); ++done) {
        between(done);
        queue.runNext();
    }
}

int lightsCalled(const RecordingEngine3D& engine, const std::string& name) {
    int lights = 0;
    for (const auto& [id, light] : engine.lights()) lights += light.name == name;
    return lights;
}

}  // namespace

// ---- the queue

TEST(OpeningSteps, RunsOneStepAWakeInOrderAndAStepsOwnStepsNext) {
    WakeCountedQueue q;
    q.queue.add({q.step("a"), {"b", [&q] {
                                   q.ran.push_back("b");
                                   q.queue.addNext({q.step("b1"), q.step("b2")});
                               }},
                 q.step("c")});
    // One wake for the steps waiting, not one a step.
    EXPECT_EQ(q.wakes, 1);
    q.queue.add({q.step("d")});
    EXPECT_EQ(q.wakes, 1);
    q.queue.runNext();
    EXPECT_EQ(q.ran, std::vector<std::string>{"a"});
    EXPECT_EQ(q.wakes, 2);  // woken again for the rest
    while (!q.queue.idle()) q.queue.runNext();
    EXPECT_EQ(q.ran, (std::vector<std::string>{"a", "b", "b1", "b2", "c", "d"}));
    EXPECT_EQ(q.queue.stepsRun(), 6);
    // Nothing waits: the last step woke nobody.
    EXPECT_EQ(q.wakes, 6);
}

// A step that shows a message box runs the events in a loop of its own, where the queue's timer
// may fire: the next step waits until this one has ended.
TEST(OpeningSteps, AStepWaitingInAnEventLoopOfItsOwnLetsNoOtherStepRun) {
    WakeCountedQueue q;
    q.queue.add({{"asks", [&q] {
                      q.ran.push_back("asks");
                      q.queue.runNext();
                      q.queue.runAll();
                      q.ran.push_back("answered");
                  }},
                 q.step("next")});
    q.queue.runNext();
    EXPECT_EQ(q.ran, (std::vector<std::string>{"asks", "answered"}));
    EXPECT_EQ(q.queue.waiting(), 1u);
    q.queue.runNext();
    EXPECT_EQ(q.ran, (std::vector<std::string>{"asks", "answered", "next"}));
}

TEST(OpeningSteps, StepsClearedNeverRunAndAFailedStepLetsTheNextRun) {
    WakeCountedQueue q;
    q.queue.add({q.step("a"), q.step("b")});
    q.queue.clear();
    q.queue.runAll();
    EXPECT_TRUE(q.ran.empty());
    EXPECT_TRUE(q.queue.idle());

    q.queue.add({{"fails", [] { throw std::runtime_error("no file"); }}, q.step("after")});
    EXPECT_THROW(q.queue.runNext(), std::runtime_error);
    EXPECT_FALSE(q.queue.idle());
    q.queue.runAll();
    EXPECT_EQ(q.ran, std::vector<std::string>{"after"});
}

// ---- the views' start in steps

// Between the steps of the head's first opening the head is neither loaded nor drawn, and its
// caption is not changed; the last step shows it built.
TEST(SteppedOpening, TheHeadShowsOnlyOnceItsLastStepHasRun) {
    HeadRig rig;
    rig.windows.shown[ViewRole::Face] = true;
    rig.state.viewToStart = StartingView::Head;
    rig.state.renderLoopOn = true;
    OpeningStepList steps = threeDViewOpeningSteps(rig.context, [&rig] { ++rig.loopsRun; });
    int stepsBeforeLoaded = 0;
    runOneByOne(std::move(steps), [&](int) {
        // The head counts as loaded in the very step that shows it loaded, and not before.
        EXPECT_EQ(rig.state.faceLoaded, callsOf(rig.windows.calls, "showFaceLoaded") == 1);
        if (rig.state.faceLoaded) return;
        ++stepsBeforeLoaded;
        EXPECT_FALSE(passDraws(rig.context, ViewRole::Face));
    });
    // The set-up's seven steps and the head's build before it.
    EXPECT_GE(stepsBeforeLoaded, 10);
    EXPECT_TRUE(rig.state.faceLoaded);
    EXPECT_FALSE(rig.state.faceBuilding);
    EXPECT_TRUE(passDraws(rig.context, ViewRole::Face));
    EXPECT_EQ(callsOf(rig.windows.calls, "showFaceLoaded"), 1);
    EXPECT_EQ(rig.loopsRun, 1);
}

// The same head whether it was built in steps or at once: the engine is asked the same things in
// the same order.
TEST(SteppedOpening, TheHeadBuiltInStepsIsTheHeadBuiltAtOnce) {
    HeadRig whole, stepped;
    whole.start(StartingView::Head);
    stepped.state.viewToStart = StartingView::Head;
    stepped.state.renderLoopOn = true;
    runOneByOne(threeDViewOpeningSteps(stepped.context, [&stepped] { ++stepped.loopsRun; }), [](int) {});
    // Each rig has a data folder of its own.
    const auto inAnyFolder = [](const std::vector<std::string>& calls, const std::string& folder) {
        std::vector<std::string> named;
        for (std::string call : calls) {
            for (std::size_t at = call.find(folder); at != std::string::npos; at = call.find(folder))
                call.replace(at, folder.size(), "<data>/");
            named.push_back(call);
        }
        return named;
    };
    EXPECT_EQ(inAnyFolder(stepped.engine.calls(), stepped.data.root()), inAnyFolder(whole.engine.calls(), whole.data.root()));
    EXPECT_EQ(stepped.windows.calls, whole.windows.calls);
}

// The head asked for again (its window closed and opened, or the news panel opened) before its
// build has run: one build, every opening's own end.
TEST(SteppedOpening, AHeadAskedForAgainWhileItIsBuiltIsBuiltOnce) {
    HeadRig rig;
    rig.state.renderLoopOn = true;
    rig.state.viewToStart = StartingView::Head;
    OpeningSteps queue([] {});
    queue.add(threeDViewOpeningSteps(rig.context, [&rig] { ++rig.loopsRun; }));
    queue.runNext();
    queue.runNext();
    rig.state.viewToStart = StartingView::HeadBesideNews;
    queue.add(threeDViewOpeningSteps(rig.context, [&rig] { ++rig.loopsRun; }));
    queue.runAll();
    EXPECT_TRUE(rig.state.faceLoaded);
    EXPECT_EQ(callsOf(rig.windows.calls, "showFaceLoaded"), 1);
    EXPECT_EQ(callsOf(rig.windows.calls, "widenNewsWindow"), 1);
    EXPECT_EQ(rig.loopsRun, 2);
    int faces = 0;
    for (const std::string& call : rig.engine.calls())
        faces += call.rfind("loadModel(", 0) == 0 && call.find("B1.tva") != std::string::npos;
    EXPECT_EQ(faces, 1);
    // And the engine was set up once.
    EXPECT_EQ(lightsCalled(rig.engine, "light"), 1);
}

// The full screen sets the engine up at once when it finds it not set up: the set-up steps an
// opening queued before then pass over what is done, so no light or material is made twice.
TEST(SteppedOpening, SetUpStepsPassOverAnEngineSetUpMeanwhile) {
    HeadRig rig;
    rig.state.viewToStart = StartingView::Dream;
    OpeningSteps queue([] {});
    queue.add(threeDViewOpeningSteps(rig.context, [] {}));
    queue.runNext();
    queue.runNext();
    setUpEngine(rig.context);
    ASSERT_TRUE(rig.state.engineReady);
    const std::size_t viewports = rig.engine.viewports().size();
    queue.runAll();
    EXPECT_EQ(lightsCalled(rig.engine, "light"), 1);
    int hairMaterials = 0;
    for (const auto& [id, material] : rig.engine.materials()) hairMaterials += material.name == "hair1";
    EXPECT_EQ(hairMaterials, 1);
    EXPECT_EQ(rig.engine.viewports().size(), viewports);
    EXPECT_NE(rig.state.dreamBackground, 0);
}
