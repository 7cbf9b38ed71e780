// The trigger picture's player: open and close requests against a list whose positions show their
// number, on simulated timers.
#include <gtest/gtest.h>

#include "scenes/trigger_picture.h"
#include "animation_fakes.h"

namespace zv {
namespace {

using zvtest::FakeSceneTimers;
using zvtest::RecordingBoxes;

constexpr int kTriggerStepMs = 100;

// The player works on the rig's own state, frames, boxes and timers by reference. They are
// declared ahead of it so that they exist when it is built and outlive it.
struct TriggerRig {
    // The list gets one position more than frameCount, so a rig of 3 runs through positions 1 to
    // 4.
    explicit TriggerRig(int frameCount) : frames(zvtest::positionList(frameCount + 1, kTriggerListKey)) {
        state.frameCount = frameCount;
        timers.setInterval(SceneTimer::TriggerPlayer, kTriggerStepMs);
        // The handler keeps the rig's address, so a rig must stay where it was made.
        timers.handlers[SceneTimer::TriggerPlayer] = [this] { trigger.onPlayerTick(); };
        trigger.resetForSceneLoad();
    }
    std::vector<int> shownAfter(void (TriggerPicture::*request)()) {
        boxes.shown.clear();
        (trigger.*request)();
        // Twenty steps are more than any run here needs, so the picture has come to rest, or shown
        // that it does not stop, before the positions are read.
        timers.advance(20 * kTriggerStepMs);
        return boxes.positions(SceneBox::Trigger);
    }
    bool running() { return timers.enabled(SceneTimer::TriggerPlayer); }

    TriggerPictureState state;
    ImageList frames;
    RecordingBoxes boxes;
    FakeSceneTimers timers;
    TriggerPicture trigger{state, frames, boxes, timers};
};

TEST(TriggerPicture, OpensThenClosesThenOpensAgainFromItsSecondPosition) {
    TriggerRig rig(3);
    EXPECT_EQ(rig.shownAfter(&TriggerPicture::requestOpen), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(rig.running());
    EXPECT_FALSE(rig.state.nextRunOpens);
    // Position 4 is already on show, so closing begins with 3. In the same way the next opening
    // begins with 2, while the first one after a load shows 1 as well.
    EXPECT_EQ(rig.shownAfter(&TriggerPicture::requestClose), (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(rig.running());
    EXPECT_TRUE(rig.state.nextRunOpens);
    EXPECT_EQ(rig.shownAfter(&TriggerPicture::requestOpen), (std::vector<int>{2, 3, 4}));
}

TEST(TriggerPicture, ARequestWithNothingToDoLeavesThePlayerOff) {
    TriggerRig rig(3);
    // Right after a load the picture rests closed: a close request shows nothing and costs no ticks.
    EXPECT_TRUE(rig.shownAfter(&TriggerPicture::requestClose).empty());
    EXPECT_FALSE(rig.running());
    // The close request before this left nothing waiting: the picture opens in full and is not
    // turned around.
    EXPECT_EQ(rig.shownAfter(&TriggerPicture::requestOpen), (std::vector<int>{1, 2, 3, 4}));
    // Resting open, a second open request does nothing either.
    EXPECT_TRUE(rig.shownAfter(&TriggerPicture::requestOpen).empty());
    EXPECT_FALSE(rig.running());
}

TEST(TriggerPicture, ARequestMidRunTurnsThePictureAroundWhereItStands) {
    TriggerRig rig(5);
    rig.trigger.requestOpen();
    rig.timers.advance(3 * kTriggerStepMs);  // positions 1, 2, 3
    rig.trigger.requestClose();
    rig.timers.advance(20 * kTriggerStepMs);
    // The turn does not show position 3 twice; the next tick already goes to 2.
    EXPECT_EQ(rig.boxes.positions(SceneBox::Trigger), (std::vector<int>{1, 2, 3, 2, 1}));
    rig.boxes.shown.clear();
    rig.trigger.requestOpen();
    // Two ticks from rest at 1 show 2 and 3, and the close request then leads back over 2 to 1.
    rig.timers.advance(2 * kTriggerStepMs);
    rig.trigger.requestClose();
    rig.timers.advance(20 * kTriggerStepMs);
    EXPECT_EQ(rig.boxes.positions(SceneBox::Trigger), (std::vector<int>{2, 3, 2, 1}));
}

TEST(TriggerPicture, WithoutAnIntervalRequestsShowNothing) {
    TriggerRig rig(3);
    rig.timers.setInterval(SceneTimer::TriggerPlayer, 0);
    EXPECT_TRUE(rig.shownAfter(&TriggerPicture::requestOpen).empty());
}

TEST(TriggerPicture, ASceneLoadStopsTheRunAndRestsItClosed) {
    TriggerRig rig(3);
    rig.trigger.requestOpen();
    rig.timers.advance(2 * kTriggerStepMs);
    rig.trigger.resetForSceneLoad();
    EXPECT_FALSE(rig.running());
    // Frame 0 lies before the first position, which is why an opening after a load begins with 1.
    EXPECT_EQ(rig.state.frame, 0);
    EXPECT_TRUE(rig.state.nextRunOpens);
}

TEST(TriggerPicture, ShowsEachFrameOverFrameOneWithTheMaskColourTransparent) {
    TriggerRig rig(1);
    QImage first(4, 4, QImage::Format_RGB32);
    first.fill(qRgb(0, 0, 255));
    QImage second(4, 4, QImage::Format_RGB32);
    second.fill(qRgb(255, 0, 0));
    // The left two columns get the mask colour and the right two stay red, so one picture tests
    // both cases.
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 4; ++y) second.setPixel(x, y, kMaskColour);
    rig.frames.clear();
    rig.frames.add(1, first, kTriggerListKey);
    rig.frames.add(2, second);
    rig.trigger.requestOpen();
    rig.timers.advance(10 * kTriggerStepMs);
    const QImage shown = rig.boxes.pictures[SceneBox::Trigger];
    ASSERT_EQ(shown.size(), QSize(4, 4));
    // The mask drops the alpha byte, so only the colours are compared.
    EXPECT_EQ(shown.pixel(0, 2) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFFu);  // frame 01 through the mask
    EXPECT_EQ(shown.pixel(3, 2) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFFu);
}

}  // namespace
}  // namespace zv
