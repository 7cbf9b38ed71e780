// The program's 3D engine lives as long as the program: the talking head, the room and the views
// are made over it and keep it to the end, so what they do after it was shut down as the program
// ends (a destructor, a frame or a blink whose timer fires at quit) still finds it, and does nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "3d/engine/engine_start.h"
#include "3d/shared/three_d_state.h"
#include "head_fixtures.h"

namespace {

using namespace zv::three_d;

// Starts the talking head over the program's engine, shuts the engine down and goes on using the
// head; 0 when all of that went through and the engine asked for afterwards is the same one, shut down.
int useTheHeadAfterTheShutDown() {
    zvtest::HeadDataFolder data;
    zvtest::RecordedWindows windows;
    windows.shown[ViewRole::Face] = true;
    ThreeDState state;
    state.viewToStart = StartingView::Head;
    Engine3D& engine = engine3D();
    FaceAvatar face(engine, data.folders());
    zvtest::RecordedSliders sliders(face);
    ThreeDContext context{engine, windows, state, face, sliders, {data.root(), {}, ""}};
    startThreeDView(context, [] {});
    if (!face.built() || !renderPass(context)) return 2;

    shutDownEngine3D();
    // The render loop's last pass, a blink, a hair colour and a turn, then the window's viewport released.
    renderPass(context);
    face.setMorphWeight("Face1Blink", 1);
    face.loadHairColor("red");
    face.setRotation({0, 20, 0});
    releaseViewport(engine, state, ViewRole::Face);
    if (&engine3D() != &engine) return 3;  // no second engine starts at the end
    if (engine3DStarted()) return 4;
    return 0;
}

TEST(ProgramEngine, WhatWasMadeOverItGoesOnUsingItAfterItsShutDown) {
    // In a process of its own, started afresh: the engine of this one stays up for the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(useTheHeadAfterTheShutDown()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
