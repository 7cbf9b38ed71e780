// The full-screen chat as only the shell reaches it: its windows, made at first use, the chat
// turn's hold on its input box, and a fresh start for tests. What the full screen itself calls is
// in 3d/fullscreen/fullscreen_program.h.
#pragma once

#include <string>

class FullscreenWindow;
class FullscreenInfoWindow;

namespace zv::fullscreen {

// The borderless window the chat runs in, made hidden at first use; its information window.
FullscreenWindow& fullscreenWindow();
FullscreenInfoWindow& fullscreenInfoWindow();

// The chat turn's full-screen box: its text, emptying it, its send timer.
std::string typedBoxText();
void clearTypedBox();
void setSendTimer(bool on);

// Back to a program that never went full screen (tests).
void resetFullscreenForTests();

}  // namespace zv::fullscreen
