// When the 3D views draw: a still view once per change and never above the frame cap, the room at
// its idle cap while nothing moves and at the full cap for a while after input or speech, and a view
// that is not on screen not at all, drawn afresh when it is back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "3d/shared/frame_pacing.h"
#include "3d/head/view_start.h"
#include "head_fixtures.h"

using namespace zv::three_d;

namespace {

// Steps a clock a millisecond at a time over [from, to), drawing the view whenever it is due;
// `each` runs first at every step (the case's changes). The frames drawn.
int framesOver(FramePacing& pacing, ViewRole role, int64_t from, int64_t to,
               const std::function<void(int64_t)>& each = {}) {
    int frames = 0;
    for (int64_t t = from; t < to; ++t) {
        if (each) each(t);
        if (!pacing.due(role, t)) continue;
        pacing.drawn(role, t);
        ++frames;
    }
    return frames;
}

TEST(FramePacing, EachViewDrawsOncePerChangeAndNeverAboveItsCap) {
    struct Case {
        const char* what;
        ViewRole role;
        int64_t changeEveryMs;  // 0: nothing changes
        int64_t spanMs;
        int frames;
    };
    const Case cases[] = {
        {"a still head draws its first frame only", ViewRole::Face, 0, 2000, 1},
        {"a still dream view draws its first frame only", ViewRole::Dream, 0, 2000, 1},
        {"a mouth moving every millisecond draws every 16 ms", ViewRole::Face, 1, 1000, 63},
        {"a change every quarter second draws four frames", ViewRole::News, 250, 1000, 4},
        {"a new dream sentence every 5 s draws once each", ViewRole::Dream, 5000, 20000, 4},
        {"the room with nothing moving draws 10 frames a second", ViewRole::Room, 0, 2000, 20},
        {"the room moving every millisecond draws every 16 ms", ViewRole::Room, 1, 1000, 63},
    };
    for (const Case& c : cases) {
        FramePacing pacing;
        const auto change = [&](int64_t t) {
            if (c.changeEveryMs > 0 && t % c.changeEveryMs == 0) pacing.changed(c.role, t);
        };
        EXPECT_EQ(framesOver(pacing, c.role, 0, c.spanMs, change), c.frames) << c.what;
    }
}

TEST(FramePacing, TheRoomKeepsItsFullCapForASecondAfterInputThenIdles) {
    FramePacing pacing;
    pacing.changed(ViewRole::Room, 0);
    // 0, 16, ..., 992 while lively; then 1092, 1192, ..., 1992.
    EXPECT_EQ(framesOver(pacing, ViewRole::Room, 0, kLivelyMs), 63);
    EXPECT_EQ(framesOver(pacing, ViewRole::Room, kLivelyMs, 2000), 10);
    // Input in the room again: the next frame comes at the cap after the last (1992), not after
    // the idle wait.
    pacing.changed(ViewRole::Room, 2000);
    EXPECT_EQ(pacing.msUntilDue(ViewRole::Room, 2000), 8);
    EXPECT_EQ(pacing.msUntilDue(ViewRole::Face, 2000), 0);  // never drawn yet: due at once
}

TEST(FramePacing, AViewOffScreenIsDrawnAtOnceWhenItIsBack) {
    FramePacing pacing;
    pacing.drawn(ViewRole::Face, 0);
    EXPECT_EQ(pacing.msUntilDue(ViewRole::Face, 100), -1);  // still: only a change brings it back
    pacing.offScreen(ViewRole::Face);
    EXPECT_TRUE(pacing.due(ViewRole::Face, 5000));
    // A change comes within the cap of the last frame: it waits for the cap, not longer.
    pacing.drawn(ViewRole::Face, 5000);
    pacing.changed(ViewRole::Face, 5004);
    EXPECT_FALSE(pacing.due(ViewRole::Face, 5004));
    EXPECT_EQ(pacing.msUntilDue(ViewRole::Face, 5004), 12);
    EXPECT_TRUE(pacing.due(ViewRole::Face, 5016));
}

// ---- the frame pump's pass over the views

// Passes every 16 ms over [from, to); `each` runs before each pass.
void passesOver(zvtest::HeadRig& rig, FramePacing& pacing, int64_t from, int64_t to,
                const std::function<void(int64_t)>& each = {}) {
    for (int64_t t = from; t < to; t += kFrameCapMs) {
        if (each) each(t);
        pacedPass(rig.context, pacing, t);
    }
}

TEST(PacedPass, StillViewsDrawOnceAndTheRoomAtItsIdleCap) {
    zvtest::HeadRig rig;
    rig.start(StartingView::Head);
    for (ViewRole role : {ViewRole::Face, ViewRole::Dream, ViewRole::Room}) rig.windows.shown[role] = true;
    rig.engine.clearCalls();
    rig.windows.calls.clear();
    FramePacing pacing;
    passesOver(rig, pacing, 0, 2000);
    EXPECT_EQ(zvtest::presentsOf(rig.engine.calls(), rig.state.viewport(ViewRole::Face)), 1);
    EXPECT_EQ(std::count(rig.windows.calls.begin(), rig.windows.calls.end(), "drawDreamFrame"), 1);
    const auto roomFrames = std::count(rig.windows.calls.begin(), rig.windows.calls.end(), "drawRoomFrame");
    EXPECT_GE(roomFrames, 2000 / (kIdleFrameMs + kFrameCapMs));
    EXPECT_LE(roomFrames, 2000 / kIdleFrameMs + 1);
    // The news panel is not shown: never drawn.
    EXPECT_EQ(zvtest::presentsOf(rig.engine.calls(), rig.state.viewport(ViewRole::News)), 0);
}

TEST(PacedPass, AHiddenViewDrawsNothingWhateverChangesAndIsDrawnWhenShownAgain) {
    zvtest::HeadRig rig;
    rig.start(StartingView::Head);
    rig.windows.shown[ViewRole::Face] = true;
    FramePacing pacing;
    passesOver(rig, pacing, 0, 100);
    rig.windows.shown[ViewRole::Face] = false;
    rig.engine.clearCalls();
    passesOver(rig, pacing, 100, 1000, [&](int64_t t) { pacing.changed(ViewRole::Face, t); });
    EXPECT_EQ(zvtest::presentsOf(rig.engine.calls(), rig.state.viewport(ViewRole::Face)), 0);
    rig.windows.shown[ViewRole::Face] = true;
    passesOver(rig, pacing, 1000, 1500);
    EXPECT_EQ(zvtest::presentsOf(rig.engine.calls(), rig.state.viewport(ViewRole::Face)), 1);
}

// The pump rests until the soonest view the pass draws is due: never while one waits to be drawn,
// the room's idle wait while it shows, and until a change while only still views show.
TEST(PacedPass, TheNextPassIsDueWhenTheSoonestShownViewIs) {
    zvtest::HeadRig rig;
    rig.start(StartingView::Head);
    FramePacing pacing;
    EXPECT_EQ(msUntilNextPass(rig.context, pacing, 0), -1) << "no view on screen";
    rig.windows.shown[ViewRole::Face] = true;
    rig.windows.shown[ViewRole::Dream] = true;
    EXPECT_EQ(msUntilNextPass(rig.context, pacing, 0), 0) << "never drawn";
    pacedPass(rig.context, pacing, 0);
    EXPECT_EQ(msUntilNextPass(rig.context, pacing, 5), -1) << "still views wait for a change";
    pacing.changed(ViewRole::Dream, 5);
    EXPECT_EQ(msUntilNextPass(rig.context, pacing, 5), kFrameCapMs - 5);
    pacedPass(rig.context, pacing, 16);
    rig.windows.shown[ViewRole::Room] = true;
    pacedPass(rig.context, pacing, 32);
    EXPECT_EQ(msUntilNextPass(rig.context, pacing, 40), kIdleFrameMs - 8) << "the room idles at its own cap";
    // A change to a view that is not shown brings no pass.
    rig.windows.shown[ViewRole::Room] = false;
    pacing.changed(ViewRole::News, 40);
    EXPECT_EQ(msUntilNextPass(rig.context, pacing, 40), -1);
}

}  // namespace
