// The slider's rules without a window: range and value, where the thumb stands, the layout and
// self-sizing, the pointer's press, drag and release, and the value tip's place. The control
// (Slider) owns one instance, paints what it describes and turns its notifications into signals.
#pragma once

#include <cstdint>
#include <optional>

namespace zv {

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PixelRect&) const = default;
};

// What the slider asks of its window and the events it raises, in the order the rules raise them.
class SliderSink {
public:
    virtual ~SliderSink() = default;
    // The control gives itself a new size (self-sizing, pixels).
    virtual void sliderResize(int width, int height) = 0;
    // Repaint the whole surface from the current state.
    virtual void sliderPaint() = 0;
    virtual void sliderShowTip() = 0;
    virtual void sliderCloseTip() = 0;

    virtual void raiseClicked() = 0;
    virtual void raiseReachedMinimum() = 0;
    virtual void raiseReachedMaximum() = 0;
    virtual void raiseValueChanged() = 0;
    virtual void raisePressed(int16_t shift) = 0;
    virtual void raiseReleased(int16_t shift) = 0;
};

enum class SliderOrientation : int32_t { Horizontal = 0, Vertical = 1 };

inline constexpr int32_t kRailFromPicture = 99;

// Properties as a window definition keeps them; each member starts at its default.
struct SliderStored {
    bool enabled = true;
    int32_t orientation = 1;
    int32_t railStyle = 0;
    bool showValueTip = true;
    int32_t min = 0;
    int32_t max = 10;
    int32_t value = 0;
};

// The value tip's window: place and size in screen pixels.
struct TipPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TipPlacement&) const = default;
};

class SliderLogic {
public:
    explicit SliderLogic(SliderSink& sink);

    // A new instance's properties, thumb at the minimum's end.
    void resetToDefaults();
    // Stored properties are taken as they are: no range check, no clamping, no events.
    void readProperties(const SliderStored& stored);
    SliderStored storedProperties() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    int32_t min() const { return min_; }
    int32_t max() const { return max_; }
    int32_t value() const { return value_; }
    // max - min, kept wide enough for any pair of 32-bit ends.
    int64_t range() const { return range_; }
    // The minimum and maximum setters refuse a value that would leave min >= max; the control
    // reports the refusal and may then store it all the same (the report's Ignore).
    bool maxAcceptable(int32_t v) const { return v > min_; }
    bool minAcceptable(int32_t v) const { return v < max_; }
    void storeMax(int32_t v);
    void storeMin(int32_t v);
    void setValue(int32_t v);
    int32_t orientation() const { return orientation_; }
    void setOrientation(int32_t o);
    int32_t railStyle() const { return railStyle_; }
    void setRailStyle(int32_t s);
    bool showValueTip() const { return showValueTip_; }
    void setShowValueTip(bool on) { showValueTip_ = on; }

    // Picture holders: a loaded picture gives its size; taking the picture away keeps the size.
    // The set... forms lay the control out afterwards, the load... forms (stored properties) do not.
    void setThumbPicture(bool present, int width, int height);
    void setRailPicture(bool present, int width, int height);
    void loadThumbHolder(bool present, int width, int height);
    void loadRailHolder(bool present, int width, int height);
    bool hasThumbPicture() const { return hasThumbPicture_; }
    bool hasRailPicture() const { return hasRailPicture_; }
    int thumbWidth() const { return thumbWidth_; }
    int thumbHeight() const { return thumbHeight_; }
    int railWidth() const { return railWidth_; }
    int railHeight() const { return railHeight_; }

    // The surface's size in pixels (the window tells it after every resize).
    void setSurfaceSize(int width, int height);
    int surfaceWidth() const { return surfaceWidth_; }
    int surfaceHeight() const { return surfaceHeight_; }

    // The window's size changed: self-size, place the thumb, edge the rail, draw.
    void layout();
    // Repaint, and show the tip while dragging.
    void draw();

    float thumbLeft() const { return thumbLeft_; }
    float thumbTop() const { return thumbTop_; }
    PixelRect railRect() const { return railRect_; }
    // The drawn thumb box (no thumb picture): the thumb's place, rounded, at the holder's size.
    PixelRect thumbBox() const;
    // Where the rail picture is painted.
    int railPictureX() const;
    int railPictureY() const;
    bool dragging() const { return dragging_; }

    // Pointer entry points: button 1 is the left one; x and y are pixels in the control.
    void press(int button, int16_t shift, float x, float y);
    void move(float x, float y);
    void release(int button, int16_t shift, float x, float y);

    // The tip window for a label of lw x lh pixels, with the control's top left at (left, top)
    // on the screen.
    TipPlacement tipPlacement(int screenLeft, int screenTop, int lw, int lh) const;

private:
    std::optional<double> positionOf(int32_t v) const;
    void placeThumbAt(int32_t v);
    void resetThumb();
    void valueFromThumb();
    bool horizontal() const { return orientation_ == int32_t(SliderOrientation::Horizontal); }

    SliderSink& sink_;
    bool enabled_ = true;
    int32_t max_ = 10;
    int32_t min_ = 0;
    int32_t value_ = 0;
    int32_t orientation_ = 1;
    int32_t railStyle_ = 0;
    bool showValueTip_ = true;

    int64_t range_ = 10;
    int32_t lastValue_ = 0;
    bool dragging_ = false;
    float grabX_ = 0;
    float grabY_ = 0;
    PixelRect railRect_;

    bool hasThumbPicture_ = false;
    int thumbWidth_ = 16;
    int thumbHeight_ = 16;
    float thumbLeft_ = 0;
    float thumbTop_ = 0;
    bool hasRailPicture_ = false;
    int railWidth_ = 16;
    int railHeight_ = 17;

    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
};

// An operand rounded to a whole number (exact halves to the even neighbour), then halved with the
// remainder dropped.
int halved(double v);
// The nearest whole number, exact halves to the even neighbour.
double roundHalfEven(double v);

}  // namespace zv
