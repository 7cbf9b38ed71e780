// The slider: value and range rules, thumb placement and snapping, the pointer's press, drag and
// release with the events in their order, self-sizing, the value tip; then the control itself on
// the offscreen platform, driven by synthetic mouse input, with a look at its pixels.
// Synthetic mouse input goes through the window system's path: grabs and window shapes apply.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "controls/slider.h"
#include "controls/slider_logic.h"
#include "controls_support.h"
#include "platform/colors.h"

namespace zv {
namespace {

// Records what the slider raises and asks for, in order.
class RecordingSink : public SliderSink {
public:
    std::vector<std::string> events;
    int paints = 0;
    int tipShows = 0;
    int tipCloses = 0;
    std::vector<std::pair<int, int>> resizes;
    std::function<void()> onValueChanged;
    // Must be set before the first value change, since raiseValueChanged reads the value through
    // it. It cannot be a constructor argument, because the logic itself is built from a reference
    // to this sink.
    SliderLogic* logic = nullptr;

    void sliderResize(int w, int h) override { resizes.emplace_back(w, h); }
    void sliderPaint() override { ++paints; }
    void sliderShowTip() override { ++tipShows; }
    void sliderCloseTip() override { ++tipCloses; }
    void raiseClicked() override { events.push_back("clicked"); }
    void raiseReachedMinimum() override { events.push_back("reachedMinimum"); }
    void raiseReachedMaximum() override { events.push_back("reachedMaximum"); }
    void raiseValueChanged() override {
        // Recorded before the hook runs, so an event caused by a handler that sets the value again
        // is listed after the one that caused it.
        events.push_back("valueChanged " + std::to_string(logic->value()));
        if (onValueChanged) onValueChanged();
    }
    void raisePressed(int16_t shift) override {
        events.push_back("pressed " + std::to_string(shift));
    }
    void raiseReleased(int16_t shift) override {
        events.push_back("released " + std::to_string(shift));
    }
};

using Events = std::vector<std::string>;

// A horizontal slider w pixels wide with the drawn 16 x 16 thumb and the given range.
struct Horizontal {
    // Declared before the logic, which is constructed with a reference to it; members are built in
    // the order of declaration.
    RecordingSink sink;
    SliderLogic logic{sink};
    // The thumb travels w - 16 pixels. At 96 wide with a range of 0 to 10 that is 80 pixels, or 8
    // a value, a scale many tests below count on.
    Horizontal(int w, int32_t min, int32_t max, int32_t value = 0) {
        sink.logic = &logic;
        SliderStored s;
        s.orientation = 0;
        s.min = min;
        s.max = max;
        s.value = value;
        logic.readProperties(s);
        logic.setSurfaceSize(w, 16);
        logic.layout();
        // Whatever the set-up caused is dropped, so a test sees only the events and paints of its
        // own calls. Requested resizes are kept.
        sink.events.clear();
        sink.paints = 0;
    }
};

// The new value is held in the range first and compared with the old one afterwards. Setting 99
// from 10 gives 10 again and raises nothing, while 99 from 0 ends at 10 and raises both events.
TEST(SliderValue, SettingRaisesValueChangedAndArrivalsOnlyOnARealChange) {
    struct Case {
        int32_t start;
        int32_t set;
        int32_t stored;
        Events events;
    };
    const std::vector<Case> cases = {
        {0, 10, 10, {"valueChanged 10", "reachedMaximum"}},
        {10, 0, 0, {"valueChanged 0", "reachedMinimum"}},
        {4, 4, 4, {}},
        {3, -5, 0, {"valueChanged 0", "reachedMinimum"}},
        {10, 99, 10, {}},
        {0, 99, 10, {"valueChanged 10", "reachedMaximum"}},
        {2, 7, 7, {"valueChanged 7"}},
    };
    for (const Case& c : cases) {
        Horizontal s(96, 0, 10, c.start);
        s.logic.setValue(c.set);
        EXPECT_EQ(s.logic.value(), c.stored) << c.start << " -> " << c.set;
        EXPECT_EQ(s.sink.events, c.events) << c.start << " -> " << c.set;
        // A real change costs one paint, even when it raises two events.
        EXPECT_EQ(s.sink.paints, c.events.empty() ? 0 : 1) << c.start << " -> " << c.set;
    }
}

TEST(SliderValue, ArrivalsFollowTheValueAValueChangedHandlerLeaves) {
    Horizontal s(96, 0, 10, 5);
    bool redirected = false;
    // This handler runs inside setValue(10), so its own setValue(5) is finished before the outer
    // call decides whether an end was reached. The outer call must therefore look at the current
    // value, 5, and not at the 10 it was given.
    s.sink.onValueChanged = [&] {
        if (!redirected) {
            redirected = true;
            s.logic.setValue(5);
        }
    };
    s.logic.setValue(10);
    // The handler moved the value back inside the range, so neither end is announced, not even
    // by the outer setter that began at the maximum.
    EXPECT_EQ(s.sink.events, (Events{"valueChanged 10", "valueChanged 5"}));
    EXPECT_EQ(s.logic.value(), 5);
}

// Storing a minimum moves the value to it even from inside the range: 6 drops to 0 although the
// minimum was 0 already. The range is maximum less minimum, so a minimum of 3 leaves 10 - 3 = 7.
TEST(SliderRange, SettingMinMovesTheValueThereEvenWhenMinIsUnchanged) {
    Horizontal s(96, 0, 10, 6);
    s.logic.storeMin(0);
    EXPECT_EQ(s.logic.value(), 0);
    EXPECT_EQ(s.sink.events, (Events{"valueChanged 0", "reachedMinimum"}));
    EXPECT_EQ(s.logic.range(), 10);

    s.sink.events.clear();
    s.logic.storeMin(3);
    EXPECT_EQ(s.logic.min(), 3);
    EXPECT_EQ(s.logic.value(), 3);
    EXPECT_EQ(s.logic.range(), 7);
    EXPECT_EQ(s.sink.events, (Events{"valueChanged 3", "reachedMinimum"}));
}

TEST(SliderRange, LoweringMaxBelowTheValueLeavesValueAndThumbUntilTheNextSet) {
    Horizontal s(96, 0, 10, 8);  // travel 80: 8 pixels a value
    const float thumbBefore = s.logic.thumbLeft();
    EXPECT_FLOAT_EQ(thumbBefore, 64.0f);
    s.logic.storeMax(4);
    EXPECT_EQ(s.logic.value(), 8);
    EXPECT_FLOAT_EQ(s.logic.thumbLeft(), thumbBefore);
    EXPECT_EQ(s.sink.paints, 0);
    EXPECT_TRUE(s.sink.events.empty());

    // The value asked for equals the current one, but it is held to the new maximum first, so 8
    // becomes 4 and counts as a change. Four values now share the 80 pixels of travel, which puts
    // the thumb at 80.
    s.logic.setValue(8);
    EXPECT_EQ(s.logic.value(), 4);
    EXPECT_EQ(s.sink.events, (Events{"valueChanged 4", "reachedMaximum"}));
    EXPECT_FLOAT_EQ(s.logic.thumbLeft(), 80.0f);
}

// The comparison is strict: with 0 to 10 stored, a maximum of 0 and a minimum of 10 are both
// refused, so an accepted range spans at least 1.
TEST(SliderRange, MinAndMaxAcceptOnlyValuesThatKeepMinBelowMax) {
    Horizontal s(96, 0, 10);
    EXPECT_FALSE(s.logic.maxAcceptable(0));
    EXPECT_FALSE(s.logic.maxAcceptable(-3));
    EXPECT_TRUE(s.logic.maxAcceptable(1));
    EXPECT_FALSE(s.logic.minAcceptable(10));
    EXPECT_FALSE(s.logic.minAcceptable(11));
    EXPECT_TRUE(s.logic.minAcceptable(9));
}

TEST(SliderRange, ARangeWiderThanThirtyTwoBitsStillPlacesAndReadsTheThumb) {
    // -2e9 to 2e9 spans more than a 32-bit number holds; 0 must still stand in the middle.
    for (bool stored : {true, false}) {
        // The wide range arrives by two ways: read as stored properties, or built up from 0 to 10
        // through the two store calls.
        Horizontal s(216, stored ? -2000000000 : 0, stored ? 2000000000 : 10);
        if (!stored) {
            s.logic.storeMax(2000000000);
            s.logic.storeMin(-2000000000);
        }
        EXPECT_EQ(s.logic.range(), 4000000000LL) << stored;
        // In the stored case the value is 0 already, and setting 0 again would change nothing.
        // Going through 1 makes the setter place the thumb anew.
        s.logic.setValue(1);
        s.logic.setValue(0);
        // The travel is 216 - 16 = 200 pixels, and 0 lies halfway along it.
        EXPECT_NEAR(s.logic.thumbLeft(), 100.0f, 0.01f) << stored;
        // The thumb covers 100 to 116, so 108 grips its middle and the press itself does not move
        // it.
        s.logic.press(1, 0, 108, 8);
        s.logic.move(1000, 8);
        EXPECT_EQ(s.logic.value(), 2000000000) << stored;
        s.logic.move(-1000, 8);
        EXPECT_EQ(s.logic.value(), -2000000000) << stored;
        s.logic.release(1, 0, 0, 8);
    }
}

TEST(SliderDrag, ThumbSnapsToWholeValuesRoundingHalvesToEven) {
    // 80 pixels wide, 16-pixel thumb, 0 to 8: 8 pixels a value.
    Horizontal s(80, 0, 8);
    s.logic.press(1, 0, 8, 8);  // on the thumb, held at its middle
    EXPECT_EQ(s.sink.events, (Events{"pressed 0"}));
    struct Step {
        float x;
        int32_t value;
        float thumb;
    };
    // Thumb left 4 -> 0.5 -> 0; 12 -> 1.5 -> 2; 20 -> 2.5 -> 2; 28 -> 3.5 -> 4.
    for (const Step& step : {Step{12, 0, 0}, Step{20, 2, 16}, Step{28, 2, 16}, Step{36, 4, 32}}) {
        s.logic.move(step.x, 8);
        EXPECT_EQ(s.logic.value(), step.value) << step.x;
        EXPECT_FLOAT_EQ(s.logic.thumbLeft(), step.thumb) << step.x;
    }
    // The moves to 12 and 28 round to the value already held, so they raise nothing.
    EXPECT_EQ(s.sink.events, (Events{"pressed 0", "valueChanged 2", "valueChanged 4"}));
}

TEST(SliderDrag, DraggingPastEitherEndHoldsTheThumbAtThatEnd) {
    // The travel of 200 pixels covers 200 values, one pixel each.
    Horizontal s(216, -100, 100, 0);
    // 0 stands in the middle of a -100 to 100 range: the thumb's centre at the track's middle.
    EXPECT_FLOAT_EQ(s.logic.thumbLeft() + 8, 108.0f);
    s.logic.press(1, 0, 108, 8);
    // The wanted left edge, -500 - 8, is held at 0 before it is turned into a value, so no
    // overshoot reaches the value. The way to 900 is held at 200 in the same manner.
    s.logic.move(-500, 8);
    EXPECT_EQ(s.logic.value(), -100);
    EXPECT_FLOAT_EQ(s.logic.thumbLeft(), 0.0f);
    s.logic.move(900, 8);
    EXPECT_EQ(s.logic.value(), 100);
    EXPECT_FLOAT_EQ(s.logic.thumbLeft(), 200.0f);
    EXPECT_EQ(s.sink.events,
              (Events{"pressed 0", "valueChanged -100", "reachedMinimum", "valueChanged 100",
                      "reachedMaximum"}));
}

// A press on the rail first brings the thumb's middle under the pointer: 64 - 8 = 56, which is
// value 7. That is why valueChanged comes before pressed. A release inside raises clicked before
// released, and a release outside leaves clicked out.
TEST(SliderPointer, EventsComeInTheirOrderForEachPressAndRelease) {
    struct Case {
        const char* what;
        bool enabled;
        int pressButton;
        float pressX;
        int releaseButton;
        float releaseX;
        Events events;
    };
    // 96 wide, 0 to 10: 8 pixels a value; the thumb starts at 0.
    const std::vector<Case> cases = {
        {"press on the rail, release inside", true, 1, 64, 1, 64,
         {"valueChanged 7", "pressed 2", "clicked", "released 2"}},
        {"press on the rail, release outside", true, 1, 64, 1, 200,
         {"valueChanged 7", "pressed 2", "released 2"}},
        {"press on the thumb, release inside", true, 1, 4, 1, 4,
         {"pressed 2", "clicked", "released 2"}},
        {"disabled: release inside clicks only", false, 1, 60, 1, 60, {"clicked"}},
        {"disabled: release outside raises nothing", false, 1, 60, 1, -1, {}},
        {"right press does nothing", true, 2, 60, 2, 60, {}},
        {"left release after a right press still clicks", true, 2, 60, 1, 60, {"clicked"}},
    };
    for (const Case& c : cases) {
        Horizontal s(96, 0, 10);
        // Disabling stops the press but not the click: a left release inside raises clicked even
        // though no drag began.
        s.logic.setEnabled(c.enabled);
        s.logic.press(c.pressButton, 2, c.pressX, 8);
        s.logic.release(c.releaseButton, 2, c.releaseX, 8);
        EXPECT_EQ(s.sink.events, c.events) << c.what;
        EXPECT_FALSE(s.logic.dragging()) << c.what;
        // The sink is asked to close the tip once per press and release, also when no tip was
        // shown.
        EXPECT_EQ(s.sink.tipCloses, 1) << c.what;
    }
}

// Any button's release ends the drag here, but the click belongs to the left one, so a right
// release gives released alone.
TEST(SliderPointer, ARightReleaseEndsALeftDragWithoutAClick) {
    Horizontal s(96, 0, 10);
    s.logic.press(1, 0, 4, 8);
    s.logic.press(2, 0, 40, 8);  // a second button does nothing
    s.logic.release(2, 0, 40, 8);
    EXPECT_FALSE(s.logic.dragging());
    s.logic.move(60, 8);  // the left button is still down, but the drag is over
    EXPECT_EQ(s.logic.value(), 0);
    EXPECT_EQ(s.sink.events, (Events{"pressed 0", "released 0"}));
}

// The enabled state matters when a press arrives, not during the drag. Gripped 4 pixels in, the
// thumb follows to 36 - 4 = 32, which is value 4, and the release still raises both events.
TEST(SliderPointer, DisablingDuringADragLetsTheDragFinish) {
    Horizontal s(96, 0, 10);
    s.logic.press(1, 0, 4, 8);
    s.logic.setEnabled(false);
    s.logic.move(36, 8);
    EXPECT_EQ(s.logic.value(), 4);
    s.logic.release(1, 0, 36, 8);
    EXPECT_EQ(s.sink.events, (Events{"pressed 0", "valueChanged 4", "clicked", "released 0"}));
}

TEST(SliderPointer, TheTipShowsAtThePressAndFollowsEveryValueOnlyWhenAllowed) {
    for (bool showTip : {true, false}) {
        Horizontal s(96, 0, 10);
        s.logic.setShowValueTip(showTip);
        s.logic.press(1, 0, 4, 8);
        s.logic.move(20, 8);  // value 2
        s.logic.move(21, 8);  // still 2: nothing drawn, nothing shown
        s.logic.move(36, 8);  // value 4
        // One show comes from the press and one from each of the two value changes. The press
        // lands on the thumb and changes no value, which is why there are just two paints.
        EXPECT_EQ(s.sink.tipShows, showTip ? 3 : 0);
        EXPECT_EQ(s.sink.paints, 2);
    }
}

// The travel is 16 - 16 = 0, so a position cannot be divided by it. The drag gives 0 held in the
// range instead: 0 for -5 to 5, and 2 for 2 to 5.
TEST(SliderPointer, ATrackWithoutTravelGivesZeroHeldInTheRange) {
    Horizontal s(16, -5, 5, 3);  // as wide as the thumb
    s.logic.press(1, 0, 8, 8);
    s.logic.move(12, 8);
    EXPECT_EQ(s.logic.value(), 0);
    EXPECT_FLOAT_EQ(s.logic.thumbLeft(), 0.0f);

    Horizontal t(16, 2, 5, 3);
    t.logic.press(1, 0, 8, 8);
    t.logic.move(12, 8);
    EXPECT_EQ(t.logic.value(), 2);
}

TEST(SliderVertical, MinSitsAtTheBottomAndTheTipStandsLeftOfTheThumb) {
    RecordingSink sink;
    SliderLogic logic(sink);
    sink.logic = &logic;
    // No properties are read here: the logic starts out vertical with a range of 0 to 10, which
    // again makes 8 pixels a value.
    logic.setSurfaceSize(16, 96);
    logic.layout();
    EXPECT_FLOAT_EQ(logic.thumbTop(), 80.0f);  // H - th for the minimum
    logic.setValue(10);
    EXPECT_FLOAT_EQ(logic.thumbTop(), 0.0f);
    logic.setValue(5);
    EXPECT_FLOAT_EQ(logic.thumbTop(), 40.0f);
    // Dragging up raises the value.
    logic.press(1, 0, 8, 48);
    // The press at 48 grips the thumb 8 pixels below its top at 40. Moving to 32 puts the top at
    // 24, and the value counts up from the bottom: (80 - 24) / 8 = 7.
    logic.move(8, 48 - 16);
    EXPECT_EQ(logic.value(), 7);

    // The arguments are the control's origin on the screen, then the label's width and height. The
    // tip is 4 wider and 3 higher than the label.
    const TipPlacement tip = logic.tipPlacement(300, 200, 20, 15);
    // Left of the thumb with a 2-pixel gap, centred on it (rounded down).
    EXPECT_EQ(tip, (TipPlacement{300 + 0 - 20 - 6, 200 + 24 + (16 - 15 - 4) / 2, 24, 18}));
    EXPECT_EQ(tip.x + tip.width, 300 - 2);
}

TEST(SliderTip, AHorizontalTipIsCentredOverTheThumbTwoPixelsAboveIt) {
    struct Case {
        int thumbValue;
        int lw;
        int lh;
        TipPlacement expected;
    };
    // 96 wide, 0 to 10: the thumb's left is 8 x value; the thumb is 16 x 16 at top 0.
    const std::vector<Case> cases = {
        {4, 20, 15, {1000 + 32 - 4, 500 - 15 - 5, 24, 18}},
        {4, 7, 15, {1000 + 32 + 2, 500 - 20, 11, 18}},   // (16 - 7 - 4) = 5 halves to 2
        {0, 31, 14, {1000 + 0 - 9, 500 - 19, 35, 17}},  // (16 - 31 - 4) = -19 halves to -9
    };
    for (const Case& c : cases) {
        Horizontal s(96, 0, 10, c.thumbValue);
        const TipPlacement tip = s.logic.tipPlacement(1000, 500, c.lw, c.lh);
        EXPECT_EQ(tip, c.expected) << c.thumbValue << " " << c.lw;
        // The label's height cancels out: the tip starts lh + 5 above the control and is lh + 3
        // high, so its bottom edge stays 2 pixels above.
        EXPECT_EQ(tip.y + tip.height, 500 - 2);
    }
}

// Along the track a picture rail adds 2 pixels at each end: 113 + 4 = 117, or 18 + 4 = 22 when
// vertical. Across it the larger picture counts, and the thumb is centred: (18 - 14) / 2 = 2, or
// (113 - 15) / 2 = 49. Without a usable rail picture the length stays, or becomes the thumb's if
// it was zero.
TEST(SliderLayout, SizesItselfFromItsPictures) {
    struct Case {
        const char* what;
        int32_t orientation;
        int32_t railStyle;
        bool rail;
        int startW, startH;
        int expectW, expectH;
        float thumbAcross;  // the thumb's top (horizontal) or left (vertical)
    };
    const std::vector<Case> cases = {
        {"picture rail 113x18, thumb 15x14", 0, 99, true, 50, 50, 117, 18, 2},
        {"picture rail style without a picture keeps the width", 0, 99, false, 90, 50, 90, 14, 0},
        {"picture rail style, zero width takes the thumb's", 0, 99, false, 0, 50, 15, 14, 0},
        {"edged rail ignores the rail picture", 0, 0, true, 90, 50, 90, 14, 0},
        {"vertical picture rail", 1, 99, true, 50, 50, 113, 22, 49},
        {"vertical, zero height takes the thumb's", 1, 4, false, 50, 0, 15, 14, 0},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        SliderLogic logic(sink);
        sink.logic = &logic;
        logic.setSurfaceSize(c.startW, c.startH);
        logic.loadThumbHolder(true, 15, 14);
        if (c.rail) logic.loadRailHolder(true, 113, 18);
        logic.setOrientation(c.orientation);
        logic.setRailStyle(c.railStyle);
        EXPECT_EQ(logic.surfaceWidth(), c.expectW) << c.what;
        EXPECT_EQ(logic.surfaceHeight(), c.expectH) << c.what;
        EXPECT_FLOAT_EQ(c.orientation == 0 ? logic.thumbTop() : logic.thumbLeft(), c.thumbAcross) << c.what;
        // Several setters run per case and may each ask for a size, so just the last request has
        // to match. Cases without a request are covered by the surface size above.
        if (!sink.resizes.empty()) {
            EXPECT_EQ(sink.resizes.back(), std::make_pair(c.expectW, c.expectH)) << c.what;
        }
    }
}

TEST(SliderLayout, PictureRailStandsTwoPixelsInAndEdgedRailSpansTheThumbsTravel) {
    RecordingSink sink;
    SliderLogic logic(sink);
    sink.logic = &logic;
    logic.loadThumbHolder(true, 15, 14);
    logic.loadRailHolder(true, 113, 18);
    logic.setRailStyle(99);
    logic.setOrientation(0);
    EXPECT_EQ(logic.railPictureX(), 2);
    EXPECT_EQ(logic.railPictureY(), 0);
    EXPECT_FLOAT_EQ(logic.thumbTop(), 2.0f);

    // The drawn rail: 4 pixels thick on the thumb's middle, 2 pixels past its centre at each end.
    RecordingSink sink2;
    SliderLogic edged(sink2);
    sink2.logic = &edged;
    edged.setSurfaceSize(100, 16);
    edged.setOrientation(0);
    // The four numbers are edges, not a size. The thumb's centre runs from 8 to 92, and 2 pixels
    // more at each end give 6 and 94; across, the middle 8 gives 6 to 10.
    EXPECT_EQ(edged.railRect(), (PixelRect{6, 6, 94, 10}));
    edged.setOrientation(1);
    edged.setSurfaceSize(16, 100);
    edged.layout();
    EXPECT_EQ(edged.railRect(), (PixelRect{6, 6, 10, 94}));
}

TEST(SliderStoredProperties, AreTakenAsReadWithoutEventsAndWrittenWithoutDefaults) {
    RecordingSink sink;
    SliderLogic logic(sink);
    sink.logic = &logic;
    SliderStored s;
    s.orientation = 0;
    s.min = 5;
    // With the minimum at 5 this gives a range of 2 - 5 = -3, which shows that reading applies
    // none of the setters' checks.
    s.max = 2;      // not checked
    s.value = 40;   // not clamped
    logic.readProperties(s);
    EXPECT_TRUE(sink.events.empty());
    EXPECT_EQ(logic.value(), 40);
    EXPECT_EQ(logic.range(), -3);
    // The next set clamps: below the minimum first, then above the maximum.
    logic.setValue(40);
    EXPECT_EQ(logic.value(), 2);
}

// ---------------------------------------------------------------------------------------------
// The control on the offscreen platform.

QImage railPicture() {
    // Both pictures are one flat colour, so a single pixel tells which of them was painted there.
    QImage rail(113, 18, QImage::Format_RGB32);
    rail.fill(QColor(10, 120, 10));
    return rail;
}

QImage thumbPicture() {
    QImage thumb(15, 14, QImage::Format_RGB32);
    thumb.fill(QColor(200, 30, 30));
    return thumb;
}

struct ShownSlider {
    QWidget host;
    // Owned by the host through Qt's parent link, so it is deleted with the host and needs no
    // delete here.
    Slider* slider;
    explicit ShownSlider(const PropertyBag& stored) {
        host.resize(400, 200);
        slider = new Slider(&host);
        slider->readProperties(stored);
        // Layout units are 15 to a pixel: this puts the slider at 100, 100 with 117 x 18 pixels,
        // the size its pictures lead to.
        slider->placeAt(1500, 1500, 1755, 270);
        host.show();
        // Mouse input needs the window on the screen first. A constructor cannot use the ASSERT
        // form, which returns from the function.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
};

TEST(SliderControl, SelfSizesFromItsPicturesKeepingLayoutUnitsExact) {
    Slider slider;
    // Names are given in lower case here and capitalised elsewhere; both spellings are read.
    slider.readProperties({{"orientation", 0}, {"railstyle", 99}, {"RailImage", railPicture()},
                           {"SliderImage", thumbPicture()}, {"Max", 100}});
    slider.placeAt(4590, 2070, 3000, 600);  // a size the pictures override
    EXPECT_EQ(slider.size(), QSize(117, 18));
    // The size set by the pictures is turned back into layout units, 117 x 15 = 1755 and 18 x 15 =
    // 270, while the left edge keeps the number it was given.
    EXPECT_DOUBLE_EQ(slider.hostWidth(), 1755.0);
    EXPECT_DOUBLE_EQ(slider.hostHeight(), 270.0);
    EXPECT_DOUBLE_EQ(slider.hostLeft(), 4590.0);
    EXPECT_EQ(slider.pos(), QPoint(306, 138));

    const QImage& s = slider.surface();
    ASSERT_EQ(s.size(), QSize(117, 18));
    // The rail picture covers x 2 to 114, so columns 1 and 116 lie just outside it.
    EXPECT_EQ(QColor(s.pixel(1, 0)), storedColor(kSysButtonFace));  // beside the rail: back colour
    EXPECT_EQ(QColor(s.pixel(116, 9)), storedColor(kSysButtonFace));
    EXPECT_EQ(QColor(s.pixel(60, 0)), QColor(10, 120, 10));          // rail at y 0
    // The thumb is 14 high and covers rows 2 to 15. Rows 1 and 16, checked next, must therefore
    // still show the rail.
    EXPECT_EQ(QColor(s.pixel(5, 2)), QColor(200, 30, 30));           // thumb at left 0, top 2
    EXPECT_EQ(QColor(s.pixel(5, 1)), QColor(10, 120, 10));
    EXPECT_EQ(QColor(s.pixel(5, 16)), QColor(10, 120, 10));
}

TEST(SliderControl, DrawnThumbIsARaisedBoxAndTheRailAnEdge) {
    Slider slider;
    slider.readProperties({{"Orientation", 0}, {"BackColor", 0x00FF00u}});
    // The 300 units asked for would be 20 pixels, but the thumb's height decides.
    slider.placeAt(0, 0, 100 * 15, 300);
    const QImage& s = slider.surface();
    ASSERT_EQ(s.size(), QSize(100, 16));  // height from the 16 x 16 thumb
    EXPECT_EQ(QColor(s.pixel(8, 8)), storedColor(kSysButtonFace));   // box inside
    EXPECT_EQ(QColor(s.pixel(0, 0)), storedColor(kSys3DLight));      // raised: light top left
    EXPECT_EQ(QColor(s.pixel(15, 15)), storedColor(kSys3DDarkShadow));
    EXPECT_EQ(QColor(s.pixel(1, 1)), storedColor(kSys3DHighlight));
    // The rail fills rows 6 to 9, and x 50 is well clear of the thumb, which ends at 15.
    EXPECT_EQ(QColor(s.pixel(50, 6)), storedColor(kSysButtonShadow));  // sunken rail, top
    EXPECT_EQ(QColor(s.pixel(50, 9)), storedColor(kSys3DHighlight));   // and bottom
    EXPECT_EQ(QColor(s.pixel(50, 2)), QColor(0, 0xFF, 0));             // back colour above it
}

// A new slider runs from 0 to 10, so a maximum of 0 and a minimum of 10 are both refused. Retry
// tests the same number again and so brings a second report; Ignore stores it.
TEST(SliderControl, MinimumAndMaximumSettersReportErrorThreeEightyAndStoreOnIgnore) {
    struct Case {
        bool max;
        std::deque<MessageResult> answers;
        size_t reports;
        bool stored;
        size_t ends;
    };
    const std::vector<Case> cases = {
        {true, {MessageResult::Ignore}, 1, true, 0},
        {true, {MessageResult::Retry, MessageResult::Ignore}, 2, true, 0},
        {false, {MessageResult::Ignore}, 1, true, 0},
        {false, {MessageResult::Abort}, 1, true, 1},
    };
    for (const Case& c : cases) {
        // The answers must be queued before the setter runs, because it asks for them in the
        // middle of its work.
        zvtest::RecordingPresenter& boxes = ctltest::freshPresenter(c.answers);
        Slider slider;
        QSignalSpy changes(&slider, &Slider::valueChanged);
        if (c.max)
            slider.setMaximum(0);
        else
            slider.setMinimum(10);
        // Fatal on a mismatch, since the first report is indexed next.
        ASSERT_EQ(boxes.shown.size(), c.reports);
        const std::string where = c.max ? "setMaximum" : "setMinimum";
        // Searching backwards from position 0 can match at the very start alone, so this tests how
        // the text begins.
        EXPECT_EQ(boxes.shown[0].text.rfind("Error 380\r\nInvalid property value\r\nLocation: ", 0), 0u);
        EXPECT_NE(boxes.shown[0].text.find("Location: QUELLISA.Slider." + where),
                  std::string::npos);
        EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::AbortRetryIgnore);
        // The end of the program is counted rather than carried out, so after Abort the setter
        // returns and the checks below still run.
        EXPECT_EQ(zvtest::programEnds(), int(c.ends));
        if (c.max) {
            EXPECT_EQ(slider.maximum(), 0);
        } else {
            EXPECT_EQ(slider.minimum(), 10);
            // Storing the minimum also moves the value there, from 0 to 10, which accounts for the
            // single change.
            EXPECT_EQ(slider.value(), 10);
            EXPECT_EQ(changes.count(), 1);
        }
    }
    // A new recorder, so the reports from the loop do not count against the accepted values.
    zvtest::RecordingPresenter& quiet = ctltest::freshPresenter();
    Slider fine;
    fine.setMaximum(1);
    fine.setMinimum(-4);
    EXPECT_TRUE(quiet.shown.empty());
    EXPECT_EQ(fine.minimum(), -4);
}

TEST(SliderControl, APressOnTheRailDragsWithTheTipAndReleasesWithClickedThenReleased) {
    ShownSlider shown({{"Orientation", 0}, {"RailStyle", 99}, {"RailImage", railPicture()},
                       {"SliderImage", thumbPicture()}, {"Max", 102}});
    Slider* slider = shown.slider;
    std::vector<std::string> order;
    QObject::connect(slider, &Slider::valueChanged, [&] { order.push_back("valueChanged"); });
    QObject::connect(slider, &Slider::reachedMaximum, [&] { order.push_back("reachedMaximum"); });
    QObject::connect(slider, &Slider::pressed, [&](short shift) {
        order.push_back("pressed " + std::to_string(shift));
    });
    QObject::connect(slider, &Slider::clicked, [&] { order.push_back("clicked"); });
    QObject::connect(slider, &Slider::released, [&](short shift) {
        order.push_back("released " + std::to_string(shift));
    });

    // Travel 102 pixels for 0 to 102: one value a pixel. The thumb's middle comes under x 60.
    QTest::mousePress(slider, Qt::LeftButton, Qt::ShiftModifier, QPoint(60, 9));
    // Half of the 15-pixel thumb is taken as 7. With 7.5 the left edge would be 52.5, which rounds
    // to the even 52.
    EXPECT_EQ(slider->value(), 53);  // left 60 - 7
    // The Shift key arrives as 1 in the pressed event.
    EXPECT_EQ(order, (std::vector<std::string>{"valueChanged", "pressed 1"}));
    SliderValueTip* tip = Slider::tipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->valueLabel->text(), QStringLiteral("53"));
    // The tip is a window of its own, placed in screen coordinates, so the slider's corner has to
    // be mapped first.
    const QPoint origin = slider->mapToGlobal(QPoint(0, 0));
    const int lw = tip->valueLabel->width();
    const int lh = tip->valueLabel->height();
    // The thumb's left edge is 53 and its top 2. The offsets are the ones the logic tests use:
    // centred over the thumb, with 2 pixels between the tip's bottom and the thumb's top.
    EXPECT_EQ(tip->geometry(), QRect(origin.x() + 53 + (15 - lw - 4) / 2, origin.y() + 2 - lh - 5,
                                     lw + 4, lh + 3));
    // The tip's frame: light top and left, dark bottom and right, pale blue inside.
    const QImage frame = tip->surface();
    EXPECT_EQ(QColor(frame.pixel(0, 0)), storedColor(kSys3DHighlight));
    EXPECT_EQ(QColor(frame.pixel(frame.width() - 1, 5)), storedColor(kSys3DDarkShadow));
    EXPECT_EQ(QColor(frame.pixel(1, frame.height() - 2)), QColor(192, 192, 255));
    // The thumb is painted at its new place.
    EXPECT_EQ(QColor(slider->surface().pixel(53 + 7, 9)), QColor(200, 30, 30));
    EXPECT_EQ(QColor(slider->surface().pixel(40, 9)), QColor(10, 120, 10));

    // The slider holds the mouse from the press on, so moves outside it still arrive. The wanted
    // left edge 200 - 7 = 193 is held at the travel's end, 102.
    QTest::mouseMove(slider, QPoint(200, 9));  // past the end, outside the control
    EXPECT_EQ(slider->value(), 102);
    EXPECT_EQ(tip->valueLabel->text(), QStringLiteral("102"));
    QTest::mouseMove(slider, QPoint(-40, 9));
    EXPECT_EQ(slider->value(), 0);
    QTest::mouseMove(slider, QPoint(30, 9));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(30, 9));
    EXPECT_EQ(slider->value(), 23);
    // The moves have added events of their own, so just the last two entries are compared.
    EXPECT_EQ(order.back(), "released 0");
    EXPECT_EQ(order[order.size() - 2], "clicked");
    // The tip is gone after the release, so the pointer taken above must not be used from here on.
    EXPECT_EQ(Slider::tipWindow(), nullptr);
}

TEST(SliderControl, NegativeValuesShowWithAMinusSignAndNoTipWhenSwitchedOff) {
    ShownSlider shown({{"Orientation", 0}, {"Min", -100}, {"Max", 100}});
    // This replaces the size given in the set-up: 216 pixels leave a travel of 200 for 200 values,
    // one a pixel.
    shown.slider->placeAt(0, 0, 216 * 15, 240);
    // The thumb starts at 100 for value 0, so x 10 is on the rail. Its left edge goes to 10 - 8 =
    // 2, which is -100 + 2 = -98.
    QTest::mousePress(shown.slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    ASSERT_NE(Slider::tipWindow(), nullptr);
    EXPECT_EQ(Slider::tipWindow()->valueLabel->text(), QStringLiteral("-98"));
    QTest::mouseRelease(shown.slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));

    shown.slider->setShowValueTip(false);
    QTest::mousePress(shown.slider, Qt::LeftButton, Qt::NoModifier, QPoint(150, 8));
    EXPECT_EQ(Slider::tipWindow(), nullptr);
    // The value still follows the press without a tip: 150 - 8 = 142, less 100, is 42.
    EXPECT_EQ(shown.slider->value(), 42);
    QTest::mouseRelease(shown.slider, Qt::LeftButton, Qt::NoModifier, QPoint(150, 8));
}

TEST(SliderControl, StoredPropertiesRoundTripWithoutDefaults) {
    Slider slider;
    // The back colour comes last here but first in the written bag: the order of writing is fixed
    // and does not follow the order of reading.
    slider.readProperties({{"orientation", 0}, {"min", 1}, {"max", 20}, {"value", 7},
                           {"backcolor", 12898787u}});
    const PropertyBag bag = slider.writeProperties();
    std::vector<std::string> names;
    for (const auto& [name, value] : bag.entries()) names.push_back(name.toStdString());
    // An exact match also proves that properties left at their defaults, such as the rail style,
    // are not written.
    EXPECT_EQ(names, (std::vector<std::string>{"BackColor", "Orientation", "Min", "Max", "Value"}));
    Slider copy;
    // Reading into a new slider shows that the written names and values are enough to restore the
    // state.
    copy.readProperties(bag);
    EXPECT_EQ(copy.value(), 7);
    EXPECT_EQ(copy.minimum(), 1);
    EXPECT_EQ(copy.backColor(), 12898787u);
    EXPECT_EQ(copy.orientation(), 0);
}

}  // namespace
}  // namespace zv
