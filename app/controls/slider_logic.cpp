/*
 * Holds the slider's rules without a window: it converts between a value and the thumb's position,
 * and decides the sizes, the painting and the events. Setting a value places the thumb from it;
 * dragging goes the other way, from pointer to thumb to value, and then snaps the thumb to that
 * value's exact position. Both paths end in setValue, which clamps, draws and raises the change
 * events. The range is a stored copy of maximum minus minimum, so code that changes a limit must
 * renew it. Every effect outside goes through the sink, whose handlers may call back in.
 */
#include "controls/slider_logic.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
constexpr int kPressButtonLeft = 1;
}  // namespace

// For example, 2.5 gives 2 and 3.5 gives 4.
double roundHalfEven(double v) {
    // The default floating-point rounding mode sends exact halves to the even neighbour.
    return std::nearbyint(v);
}

// Rounds first, then divides dropping the half: 7 gives 3 and -3 gives -1.
int halved(double v) { return int(roundHalfEven(v)) / 2; }

// The sink must not be called from here: Slider builds this object before its colour and images,
// so a paint would read members not yet constructed.
SliderLogic::SliderLogic(SliderSink& sink) : sink_(sink) { resetToDefaults(); }

void SliderLogic::resetToDefaults() {
    enabled_ = true;
    orientation_ = int32_t(SliderOrientation::Vertical);
    railStyle_ = 0;
    showValueTip_ = true;
    min_ = 0;
    max_ = 10;
    value_ = 0;
    range_ = 10;
    lastValue_ = value_;
    resetThumb();
}

void SliderLogic::readProperties(const SliderStored& stored) {
    enabled_ = stored.enabled;
    orientation_ = stored.orientation;
    railStyle_ = stored.railStyle;
    showValueTip_ = stored.showValueTip;
    min_ = stored.min;
    max_ = stored.max;
    value_ = stored.value;
    // Widened to 64 bits because the difference of two 32-bit limits can overflow: -2147483648 to
    // 2147483647 spans 4294967295.
    range_ = int64_t(max_) - int64_t(min_);
    // Marks the loaded value as already reported, so loading raises no valueChanged.
    lastValue_ = value_;
    placeThumbAt(value_);
}

SliderStored SliderLogic::storedProperties() const {
    SliderStored s;
    s.enabled = enabled_;
    s.orientation = orientation_;
    s.railStyle = railStyle_;
    s.showValueTip = showValueTip_;
    s.min = min_;
    s.max = max_;
    s.value = value_;
    return s;
}

void SliderLogic::storeMax(int32_t v) {
    max_ = v;
    range_ = int64_t(max_) - int64_t(min_);
}

void SliderLogic::storeMin(int32_t v) {
    // Set first because setValue clamps against it. The value moves even if it was already within
    // the limits: with a value of 7, a new minimum of 3 makes it 3.
    min_ = v;
    // The value follows the new minimum before the range is brought up to date, so the thumb of
    // that step is placed with the old range.
    setValue(v);
    range_ = int64_t(max_) - int64_t(min_);
}

void SliderLogic::setValue(int32_t v) {
    if (v < min_) v = min_;
    if (v > max_) v = max_;
    value_ = v;
    // An unchanged value ends here without drawing or events.
    if (value_ == lastValue_) return;
    // During a drag the thumb has already been placed by valueFromThumb.
    if (!dragging_) placeThumbAt(value_);
    draw();
    // Updated before the event, so a handler that sets the same value again returns early instead
    // of recursing.
    lastValue_ = value_;
    sink_.raiseValueChanged();
    // A valueChanged handler may have set the value again; the arrivals follow what it left.
    if (value_ == max_) sink_.raiseReachedMaximum();
    if (value_ == min_) sink_.raiseReachedMinimum();
}

void SliderLogic::setOrientation(int32_t o) {
    orientation_ = o;
    resetThumb();
    layout();
}

void SliderLogic::setRailStyle(int32_t s) {
    railStyle_ = s;
    layout();
}

void SliderLogic::loadThumbHolder(bool present, int width, int height) {
    // Without a picture the earlier width and height stay in force.
    hasThumbPicture_ = present;
    if (present) {
        thumbWidth_ = width;
        thumbHeight_ = height;
    }
}

void SliderLogic::loadRailHolder(bool present, int width, int height) {
    hasRailPicture_ = present;
    if (present) {
        railWidth_ = width;
        railHeight_ = height;
    }
}

void SliderLogic::setThumbPicture(bool present, int width, int height) {
    loadThumbHolder(present, width, height);
    layout();
}

void SliderLogic::setRailPicture(bool present, int width, int height) {
    loadRailHolder(present, width, height);
    layout();
}

void SliderLogic::setSurfaceSize(int width, int height) {
    surfaceWidth_ = width;
    surfaceHeight_ = height;
}

std::optional<double> SliderLogic::positionOf(int32_t v) const {
    // A range of 0 (only stored properties can give one) has no position for any value.
    if (range_ == 0) return std::nullopt;
    const double along = double(v) - double(min_);
    if (horizontal()) return double(surfaceWidth_ - thumbWidth_) * along / double(range_);
    // Vertical sliders have the minimum at the bottom. With 100 pixels of travel and limits 0 to
    // 10, value 3 lies at 30 from the left when horizontal, but at 100 - 30 = 70 from the top
    // here.
    return double(surfaceHeight_ - thumbHeight_) - double(surfaceHeight_ - thumbHeight_) * along / double(range_);
}

void SliderLogic::placeThumbAt(int32_t v) {
    const std::optional<double> p = positionOf(v);
    if (!p) return;
    if (horizontal())
        thumbLeft_ = float(*p);
    else
        thumbTop_ = float(*p);
}

void SliderLogic::resetThumb() {
    thumbLeft_ = 0;
    thumbTop_ = horizontal() ? 0.0f : float(surfaceHeight_ - thumbHeight_);
}

void SliderLogic::layout() {
    const bool railFromPicture = hasRailPicture_ && railStyle_ == kRailFromPicture;
    int newW = surfaceWidth_;
    int newH = surfaceHeight_;
    if (railFromPicture) {
        if (horizontal()) {
            // The 4 extra pixels leave 2 at each end, matching the offset of 2 in railPictureX.
            newW = railWidth_ + 4;
            newH = std::max(railHeight_, thumbHeight_);
        } else {
            newW = std::max(railWidth_, thumbWidth_);
            newH = railHeight_ + 4;
        }
    } else if (horizontal()) {
        if (surfaceWidth_ == 0) newW = thumbWidth_;
        newH = thumbHeight_;
    } else {
        if (surfaceHeight_ == 0) newH = thumbHeight_;
        newW = thumbWidth_;
    }
    if (newW != surfaceWidth_ || newH != surfaceHeight_) {
        sink_.sliderResize(newW, newH);
        // Stored here as well, so the steps below use the new size without relying on the sink to
        // report it.
        setSurfaceSize(newW, newH);
    }

    if (horizontal())
        thumbTop_ = (thumbHeight_ < railHeight_ && railFromPicture) ? float(halved(railHeight_ - thumbHeight_)) : 0.0f;
    else
        thumbLeft_ = (thumbWidth_ < railWidth_ && railFromPicture) ? float(halved(railWidth_ - thumbWidth_)) : 0.0f;

    // Placed only after the resize, since the travel depends on the final surface size.
    placeThumbAt(value_);

    if (horizontal()) {
        // A surface 111 wide with a thumb 11 by 21 gives a rail from 3 to 107 across and 8 to 12
        // down, so it reaches 2 pixels past the thumb's middle at both ends.
        railRect_.top = halved(thumbHeight_ - 4);
        railRect_.bottom = railRect_.top + 4;
        railRect_.left = halved(thumbWidth_) - 2;
        railRect_.right = surfaceWidth_ + railRect_.left - thumbWidth_ + 4;
    } else {
        railRect_.top = halved(thumbHeight_) - 2;
        railRect_.bottom = surfaceHeight_ + railRect_.top - thumbHeight_ + 4;
        railRect_.left = halved(thumbWidth_ - 4);
        railRect_.right = railRect_.left + 4;
    }
    draw();
}

void SliderLogic::draw() {
    sink_.sliderPaint();
    if (showValueTip_ && dragging_) sink_.sliderShowTip();
}

PixelRect SliderLogic::thumbBox() const {
    PixelRect r;
    r.left = int(roundHalfEven(thumbLeft_));
    r.top = int(roundHalfEven(thumbTop_));
    r.right = r.left + thumbWidth_;
    r.bottom = r.top + thumbHeight_;
    return r;
}

int SliderLogic::railPictureX() const { return horizontal() ? 2 : halved(surfaceWidth_ - railWidth_); }

int SliderLogic::railPictureY() const { return horizontal() ? halved(surfaceHeight_ - railHeight_) : 2; }

void SliderLogic::press(int button, int16_t shift, float x, float y) {
    if (!enabled_) return;
    if (button != kPressButtonLeft) return;
    // Must be set before move, which does nothing outside a drag.
    dragging_ = true;
    const bool onThumb = thumbLeft_ <= x && x < thumbLeft_ + float(thumbWidth_) && thumbTop_ <= y &&
                         y < thumbTop_ + float(thumbHeight_);
    if (onThumb) {
        grabX_ = x - thumbLeft_;
        grabY_ = y - thumbTop_;
    } else {
        // A press beside the thumb grabs it by its middle: with a thumb 11 wide, pressing at 35
        // brings its left edge to 30. Any value change is therefore raised before the press event.
        grabX_ = float(halved(thumbWidth_));
        grabY_ = float(halved(thumbHeight_));
        move(x, y);
    }
    if (showValueTip_) sink_.sliderShowTip();
    sink_.raisePressed(shift);
}

void SliderLogic::move(float x, float y) {
    if (!dragging_) return;
    if (horizontal()) {
        const float p = x - grabX_;
        const float end = float(surfaceWidth_ - thumbWidth_);
        thumbLeft_ = p < 0 ? 0.0f : (p > end ? end : p);
    } else {
        const float p = y - grabY_;
        const float end = float(surfaceHeight_ - thumbHeight_);
        thumbTop_ = p < 0 ? 0.0f : (p > end ? end : p);
    }
    valueFromThumb();
}

void SliderLogic::valueFromThumb() {
    int32_t v = 0;
    const int travel = horizontal() ? surfaceWidth_ - thumbWidth_ : surfaceHeight_ - thumbHeight_;
    if (travel != 0) {
        const float along = horizontal() ? thumbLeft_ : float(travel) - thumbTop_;
        const float quotient = along / float(travel);
        // With 100 pixels of travel and limits 0 to 10, a thumb at 34 gives 3.4, so value 3, and
        // placeThumbAt then snaps it to 30.
        v = int32_t(roundHalfEven(double(quotient) * double(range_) + double(min_)));
    }
    // Without travel there is nothing to divide by: the thumb rests at 0 and setValue brings the 0
    // in v within the limits.
    if (travel == 0) {
        if (horizontal())
            thumbLeft_ = 0;
        else
            thumbTop_ = 0;
    } else {
        placeThumbAt(v);
    }
    setValue(v);
}

void SliderLogic::release(int button, int16_t shift, float x, float y) {
    if (0 <= x && x < float(surfaceWidth_) && 0 <= y && y < float(surfaceHeight_) && button == kPressButtonLeft) sink_.raiseClicked();
    if (dragging_) sink_.raiseReleased(shift);
    dragging_ = false;
    // Closed after the handlers, because a value set by one while the drag still counts as running
    // can show the tip again.
    sink_.sliderCloseTip();
}

TipPlacement SliderLogic::tipPlacement(int screenLeft, int screenTop, int lw, int lh) const {
    TipPlacement t;
    if (horizontal()) {
        // Centres the tip over the thumb: a label 17 wide on a thumb 11 wide starts 5 to the left
        // and, being 21 wide, ends 5 past the right.
        t.x = int(roundHalfEven(double(screenLeft) + double(thumbLeft_) + halved(thumbWidth_ - lw - 4)));
        t.y = int(roundHalfEven(double(screenTop) + double(thumbTop_) - lh - 5));
    } else {
        // The tip is lw + 4 wide, so starting lw + 6 to the left leaves a gap of 2 pixels beside
        // the thumb.
        t.x = int(roundHalfEven(double(screenLeft) + double(thumbLeft_) - lw - 6));
        t.y = int(roundHalfEven(double(screenTop) + double(thumbTop_) + halved(thumbHeight_ - lh - 4)));
    }
    t.width = lw + 4;
    t.height = lh + 3;
    return t;
}

}  // namespace zv
