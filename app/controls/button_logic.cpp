/*
 * Decides which look a picture button shows and has its sink paint it. A mouse move records
 * whether the pointer is over the mask and starts the poll; each poll then picks the look from the
 * cursor's place and the held button, and switches itself off once the cursor is outside with
 * button 1 up. The caption helpers and the click sound stand apart from that state.
 */
#include "controls/button_logic.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// Clamps instead of wrapping: a height of 40000 is kept as 32767, not as a negative number.
int16_t to16(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

// Halves go to the even neighbour in the default rounding mode: 22.5 gives 22 and 67.5 gives 68.
int wholePixel(double v) { return int(std::nearbyint(v)); }

}  // namespace

void ButtonLogic::setStrip(bool present, int stripWidth, int stripHeight) {
    hasPicture_ = present;
    if (!present) return;
    stripWidth_ = to16(stripWidth);
    stripHeight_ = to16(stripHeight);
}

int ButtonLogic::frameHeight() const { return wholePixel(stripHeight_ / 4.0); }

// Each top is rounded on its own, so errors do not add up: a strip 90 high has tops 0, 22, 45 and
// 68, though frameHeight() is 22.
int ButtonLogic::frameTop(int frame) const { return wholePixel(stripHeight_ * frame / 4.0); }

// The mask is the strip's fourth frame: with a strip 80 high, y = 5 reads row 65.
std::pair<int, int> ButtonLogic::maskPixel(float x, float y) const {
    return {wholePixel(x), wholePixel(double(y) + 3.0 * stripHeight_ / 4.0)};
}

void ButtonLogic::drawNormal() {
    sink_.paintLook(kLookNormal);
    look_ = kLookNormal;
}

void ButtonLogic::drawHover(bool force) {
    if (look_ == kLookHover && !force) return;
    sink_.paintLook(kLookHover);
    look_ = kLookHover;
}

void ButtonLogic::drawPressed(bool force) {
    if (look_ == kLookPressed && !force) return;
    sink_.paintLook(kLookPressed);
    look_ = kLookPressed;
}

void ButtonLogic::redraw() {
    // The looks below are forced, since look_ already equals them and the draw would return at
    // once.
    if (look_ == kLookNormal)
        drawNormal();
    else if (look_ == kLookHover)
        drawHover(true);
    else
        drawPressed(true);
}

void ButtonLogic::setPollingState(bool on) {
    polling_ = on;
    sink_.setPolling(on);
}

void ButtonLogic::move(bool overBlackMaskPixel) {
    // Without a strip the whole control counts as mask.
    overMask_ = hasPicture_ ? overBlackMaskPixel : true;
    if (overMask_ && !polling_) setPollingState(true);
}

void ButtonLogic::release() {
    // Tested before heldButton_ is cleared, because only letting go of button 1 changes the look
    // here.
    if (overMask_ && heldButton_ == 1) drawHover();
    heldButton_ = 0;
}

void ButtonLogic::poll(int x, int y, int w, int h) {
    // Both ends are inclusive, so x == w is still inside.
    bool inside = 0 <= x && x <= w && 0 <= y && y <= h;
    if (hasPicture_ && !overMask_) inside = false;
    cursorInside_ = inside;
    if (inside && heldButton_ == 1) {
        drawPressed();
    } else if (inside) {
        drawHover();
    } else if (heldButton_ == 1) {
        // Button 1 is held but the cursor has left: the poll keeps running, so coming back shows
        // the pressed look again.
        drawHover();
    } else {
        setPollingState(false);
        drawNormal();
    }
}

int captionAlignFlags(int32_t align) {
    switch (align) {
        case 0: return 5;
        case 1: return 1;
        case 2: return 9;
        case 3: return 4;
        case 4: return 0;
        case 5: return 8;
        case 6: return 6;
        case 7: return 2;
        case 8: return 10;
        default: return 0;
    }
}

std::string accessKeyOfCaption(std::string_view caption) {
    const std::size_t amp = caption.find('&');
    // "E&xit" gives "x"; in "Exit&" nothing follows the mark, so the result is empty.
    if (amp == std::string_view::npos || amp + 1 >= caption.size()) return {};
    return std::string(1, caption[amp + 1]);
}

const std::string& builtInClickSound() {
    static const std::string image = [] {
        std::string b;
        auto u32 = [&b](uint32_t v) {
            // Low byte first, as RIFF wants: 1818 is stored as 1A 07 00 00.
            for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
        };
        auto u16 = [&b](uint16_t v) {
            b.push_back(char(v & 0xFF));
            b.push_back(char(v >> 8));
        };
        b += "RIFF";
        u32(1818);  // the size of the longer file this image was cut from
        b += "WAVE";
        b += "fmt ";
        u32(18);
        u16(1);      // PCM
        u16(2);      // channels
        u32(8000);   // samples per second
        u32(16000);  // bytes per second
        u16(2);      // block align
        u16(8);      // bits per sample
        u16(0);      // extra format bytes
        b += "fact";
        u32(4);
        u32(10);
        b += "data";
        u32(20);
        // Each value is written once per channel, which makes the 20 bytes the data chunk
        // announces.
        for (int s : {131, 169, 90, 0, 0, 81, 206, 125, 110, 90}) {
            b.push_back(char(s));
            b.push_back(char(s));
        }
        b += "DISP";
        u32(1740);  // claims a picture the image does not hold
        u32(8);
        u32(40);  // bitmap header: size, width 31, height 21, 1 plane, 8 bits, the rest 0
        u32(31);
        u32(21);
        u16(1);
        u16(8);
        for (int i = 0; i < 6; ++i) u32(0);
        const int palette[10][3] = {{0, 0, 0},     {0, 0, 191},     {0, 191, 0},     {0, 191, 191},
                                    {191, 0, 0},   {191, 0, 191},   {191, 191, 0},   {192, 192, 192},
                                    {192, 220, 192}, {240, 202, 166}};
        for (const auto& entry : palette) {
            for (int c : entry) b.push_back(char(c));
            // Palette entries take four bytes, so the ten of them add 40 and bring the image to
            // 170.
            b.push_back('\0');
        }
        return b;
    }();
    return image;
}

}  // namespace zv
