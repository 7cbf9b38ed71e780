// The mouse and keyboard as the 3D views read them: movement since the last read, buttons and
// keys held. The 3D windows feed it from their Qt events.
#pragma once

#include <array>
#include <set>

namespace zv::three_d {

struct MouseState {
    int dx = 0;  // movement since the last read, in pixels
    int dy = 0;
    bool buttons[4] = {false, false, false, false};
    int wheel = 0;  // wheel steps since the last read
};

class InputState {
public:
    void mouseMovedTo(int x, int y);
    void mouseButton(int button, bool down);  // 0 left, 1 right, 2 middle, 3 extra
    void wheelTurned(int steps) { wheel_ += steps; }
    // Scan codes count as the keyboard's own set-1 codes (A is 30, Space 57).
    void key(int scanCode, bool down);
    // Everything counts as let go, and the next mouse position starts afresh.
    void releaseAll();
    // The next mouse position moves nothing (the mouse comes back from elsewhere).
    void forgetPosition() { havePosition_ = false; }

    MouseState takeMouseState();
    bool keyHeld(int scanCode) const { return keys_.count(scanCode) != 0; }

private:
    bool havePosition_ = false;
    int lastX_ = 0;
    int lastY_ = 0;
    int dx_ = 0;
    int dy_ = 0;
    int wheel_ = 0;
    bool buttons_[4] = {false, false, false, false};
    std::set<int> keys_;
};

// The keys and buttons one window pressed into the shared keyboard and mouse. A window that loses
// the keyboard gets no releases, so it lets go of these, and only these: a key another window fed
// in (the full screen's Esc, not yet read by its frame) stays held.
class PressesOfOneWindow {
public:
    void key(InputState& input, int scanCode, bool down);
    void mouseButton(InputState& input, int button, bool down);
    void letGo(InputState& input);

private:
    std::set<int> keys_;
    std::array<bool, 4> buttons_{};
};

}  // namespace zv::three_d
