// The picture button's rules without a window: the four-frame strip's geometry, the mask test's
// pixel, the normal/hover/pressed look machine driven by mouse events and the 10 ms cursor poll,
// the caption's alignment and access key, and the built-in click sound.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace zv {

enum ButtonLook : int16_t { kLookNormal = 0, kLookHover = 1, kLookPressed = 2 };

// What the machine asks of its window.
class ButtonSink {
public:
    virtual ~ButtonSink() = default;
    // Paint the look's frame (or drawn edge) and the caption, and repaint the window.
    virtual void paintLook(int16_t look) = 0;
    // Switch the cursor poll on or off.
    virtual void setPolling(bool on) = 0;
};

class ButtonLogic {
public:
    explicit ButtonLogic(ButtonSink& sink) : sink_(sink) {}

    // The strip: none, or one of stripWidth x stripHeight pixels.
    void setStrip(bool present, int stripWidth, int stripHeight);
    bool hasPicture() const { return hasPicture_; }
    int16_t stripWidth() const { return stripWidth_; }
    int16_t stripHeight() const { return stripHeight_; }
    // The height of one frame and the top of frame 0 to 3 in the strip, in whole pixels.
    int frameHeight() const;
    int frameTop(int frame) const;
    // The strip pixel the mask test reads for a pointer at (x, y) in the control.
    std::pair<int, int> maskPixel(float x, float y) const;

    // The three looks. Hover and pressed do nothing when already shown unless forced.
    void drawNormal();
    void drawHover(bool force = false);
    void drawPressed(bool force = false);
    // A property changed: draw the current look again.
    void redraw();

    // A move over the control landed on an exactly black mask pixel (ignored without a strip).
    void move(bool overBlackMaskPixel);
    void press(int16_t button) { heldButton_ = button; }
    void release();
    // One poll with the cursor at (x, y) in the control's pixels, the control w x h.
    void poll(int x, int y, int w, int h);
    // Whether a click here counts (a strip's mask must have been under the pointer).
    bool clickCounts() const { return !(hasPicture_ && !overMask_); }

    int16_t look() const { return look_; }
    bool polling() const { return polling_; }
    bool overMask() const { return overMask_; }
    bool cursorInside() const { return cursorInside_; }
    int16_t heldButton() const { return heldButton_; }

private:
    void setPollingState(bool on);

    ButtonSink& sink_;
    bool hasPicture_ = false;
    int16_t stripWidth_ = 0;
    int16_t stripHeight_ = 0;
    bool overMask_ = false;
    bool cursorInside_ = false;
    bool polling_ = false;
    int16_t heldButton_ = 0;
    int16_t look_ = kLookNormal;
};

// Caption position 0 to 8 as text layout flags (centre across 1, right 2, centre down 4,
// bottom 8); any other value gives left and top.
int captionAlignFlags(int32_t align);
// The access key a caption gives: the character after its first "&"; none when "&" ends it or
// there is no "&".
std::string accessKeyOfCaption(std::string_view caption);

// The built-in click sound: a 170-byte WAVE image whose header claims the rest of a longer file.
const std::string& builtInClickSound();

}  // namespace zv
