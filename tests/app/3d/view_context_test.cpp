// A 3D window works on the engine and the 3D state it is made with (the shell hands in the
// program's own): binding, releasing and stopping the frames happen there, never on the program's.
// A window made through zv::form with arguments uses them only when that call makes it.
#include <gtest/gtest.h>

#include <memory>

#include "3d/dream/dream_view_window.h"
#include "3d/engine/engine_start.h"
#include "3d/engine/recording_engine.h"
#include "3d/shared/three_d_state.h"
#include "3d/shared/view_context.h"
#include "3d/shared/view_hooks.h"
#include "platform/form.h"
#include "../windows_fixture.h"

namespace {

using zv::three_d::Engine3D;
using zv::three_d::RecordingEngine3D;
using zv::three_d::ViewContext;

class MadeWithCount final : public zv::Form {
public:
    explicit MadeWithCount(int count) : zv::Form("MadeWithCount"), count(count) {}
    int count;
};

TEST(FormMadeWithArguments, OnlyTheCallThatMakesTheWindowHandsItsArgumentsOn) {
    MadeWithCount& first = zv::form<MadeWithCount>(7);
    MadeWithCount& again = zv::form<MadeWithCount>(9);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.count, 7);
    EXPECT_EQ(zv::formIfLoaded<MadeWithCount>(), &first);

    ASSERT_TRUE(first.unload());
    EXPECT_EQ(zv::formIfLoaded<MadeWithCount>(), nullptr);
    EXPECT_EQ(zv::form<MadeWithCount>(9).count, 9);  // unloaded: the next call makes a new one
    zv::destroyAllFormsForTests();
}

class DreamWindowOwnContext : public zvtest::WindowsTest {
protected:
    RecordingEngine3D ownEngine;
    ThreeDState ownState;
    bool ownEngineRunning = true;
    bool newsPanelOpen = false;
    zv::three_d::ThreeDWindowHooks savedFaceHooks;
    zv::three_d::ThreeDWindowHooks savedRoomHooks;

    void SetUp() override {
        WindowsTest::SetUp();
        savedFaceHooks = zv::three_d::threeDWindowHooks(ViewRole::Face);
        savedRoomHooks = zv::three_d::threeDWindowHooks(ViewRole::Room);
        threeDState().renderLoopOn = true;
    }
    void TearDown() override {
        zv::three_d::registerThreeDWindow(ViewRole::Face, savedFaceHooks);
        zv::three_d::registerThreeDWindow(ViewRole::Room, savedRoomHooks);
        threeDState().renderLoopOn = false;
        WindowsTest::TearDown();
    }
    DreamViewWindow& madeWithOwnContext() {
        return zv::form<DreamViewWindow>(ViewContext([this]() -> Engine3D& { return ownEngine; },
                                                     [this] { return ownEngineRunning; }, ownState),
                                         [this] { return newsPanelOpen; });
    }
};

// Closing the dream view stops the frames unless the talking head or the room (asked through their
// hooks) or the news panel (asked through what the window was made with) still shows; the window
// stays loaded either way.
TEST_F(DreamWindowOwnContext, ClosingStopsTheFramesOfItsOwnStateUnlessAnotherViewStillShows) {
    struct Case {
        const char* name;
        bool headShown;
        bool roomShown;
        bool newsPanelOpen;
        bool framesGoOn;
    };
    const Case cases[] = {
        {"nothing else shows", false, false, false, false},
        {"the head shows", true, false, false, true},
        {"the room shows", false, true, false, true},
        {"the news panel is open", false, false, true, true},
        {"all show", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool headShown = c.headShown;
        const bool roomShown = c.roomShown;
        zv::three_d::registerThreeDWindow(ViewRole::Face, {{}, [headShown] { return headShown; }, {}});
        zv::three_d::registerThreeDWindow(ViewRole::Room, {{}, [roomShown] { return roomShown; }, {}});
        newsPanelOpen = c.newsPanelOpen;
        ownState.renderLoopOn = true;

        DreamViewWindow& window = madeWithOwnContext();
        window.show();
        window.close();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(zv::formIfLoaded<DreamViewWindow>(), &window);
        EXPECT_EQ(ownState.renderLoopOn, c.framesGoOn);
        EXPECT_TRUE(threeDState().renderLoopOn);  // the program's state is not the window's
    }
}

// The window's viewport goes with it, on its own engine, and only while that engine runs (the
// program's engine is shut down as the program quits, before the windows go).
TEST_F(DreamWindowOwnContext, GoingReleasesItsViewportOnItsOwnEngineWhileThatEngineRuns) {
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "engine running" : "engine shut down");
        ownEngineRunning = running;
        DreamViewWindow& window = madeWithOwnContext();
        const zv::three_d::ViewportId viewport = ownEngine.createViewport(window.renderHost(), "Zuvaland3D");
        ASSERT_NE(viewport, 0);
        ownState.viewports[static_cast<int>(ViewRole::Dream)] = viewport;
        const bool programEngineBefore = zv::three_d::engine3DStarted();

        zv::destroyAllFormsForTests();

        EXPECT_EQ(ownState.viewport(ViewRole::Dream), running ? 0 : viewport);
        EXPECT_EQ(ownEngine.viewport(viewport) == nullptr, running);
        EXPECT_EQ(zv::three_d::engine3DStarted(), programEngineBefore);  // never started for it
        ownState = ThreeDState{};
    }
}

}  // namespace
