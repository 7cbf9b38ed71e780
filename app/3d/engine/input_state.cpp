#include "3d/engine/input_state.h"

namespace zv::three_d {

void InputState::mouseMovedTo(int x, int y) {
    if (havePosition_) {
        dx_ += x - lastX_;
        dy_ += y - lastY_;
    }
    havePosition_ = true;
    lastX_ = x;
    lastY_ = y;
}

void InputState::mouseButton(int button, bool down) {
    if (button >= 0 && button < 4) buttons_[button] = down;
}

void InputState::key(int scanCode, bool down) {
    if (down)
        keys_.insert(scanCode);
    else
        keys_.erase(scanCode);
}

void InputState::releaseAll() {
    keys_.clear();
    for (bool& b : buttons_) b = false;
    forgetPosition();
}

MouseState InputState::takeMouseState() {
    MouseState s;
    s.dx = dx_;
    s.dy = dy_;
    s.wheel = wheel_;
    for (int i = 0; i < 4; ++i) s.buttons[i] = buttons_[i];
    dx_ = dy_ = wheel_ = 0;
    return s;
}

}  // namespace zv::three_d
