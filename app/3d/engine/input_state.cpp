/*
 * Gathers mouse and key events between reads and hands them out as one state. Movement and wheel
 * steps add up until takeMouseState returns and clears them, so a second read right after gets
 * none; buttons and keys last until released. PressesOfOneWindow passes presses on and remembers
 * them for letGo.
 */
#include "3d/engine/input_state.h"

namespace zv::three_d {

void InputState::mouseMovedTo(int x, int y) {
    // The first position has nothing to be measured from: it only sets the start, so the view does
    // not jump.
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

void PressesOfOneWindow::key(InputState& input, int scanCode, bool down) {
    input.key(scanCode, down);
    if (down) keys_.insert(scanCode);
    else keys_.erase(scanCode);
}

void PressesOfOneWindow::mouseButton(InputState& input, int button, bool down) {
    input.mouseButton(button, down);
    if (button >= 0 && button < 4) buttons_[static_cast<std::size_t>(button)] = down;
}

void PressesOfOneWindow::letGo(InputState& input) {
    for (int code : keys_) input.key(code, false);
    keys_.clear();
    for (std::size_t button = 0; button < buttons_.size(); ++button)
        if (buttons_[button]) input.mouseButton(static_cast<int>(button), false);
    buttons_ = {};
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
