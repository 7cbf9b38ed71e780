// Full-screen chat as the rest of the program reaches it: the one-time set-up, loading the current
// scene for the full screen, storing the dragged text places, and the input box's part in the chat
// turn. Everything acts on the program's engine and windows. The full screen asks for these; the
// shell's full-screen wiring (shell/fullscreen_wiring.cpp) provides them over the chat turn, the
// scenes and the other windows.
#pragma once

#include <string>

#include "platform/handed_in.h"

namespace zv::fullscreen {

// Whether the one-time set-up has run in this run of the program.
inline constinit zv::HandedIn<bool()> fullscreenReady{"fullscreenReady"};
// The one-time set-up: the engine when there is none, the window over the whole screen, the
// settings file, the two fonts, the pictures; then loadProgramFullScene().
inline constinit zv::HandedIn<void()> initFullscreen{"initFullscreen"};
// Loads the current scene for full-screen drawing, shows the window and starts its frames.
inline constinit zv::HandedIn<void()> loadProgramFullScene{"loadProgramFullScene"};
// Writes the four text places into the current scene file.
inline constinit zv::HandedIn<void()> saveTextPositions{"saveTextPositions"};

// The full-screen box's part in the chat turn: the send timer's tick, its text changed (now empty or
// not), the line Return took out of it (false when it may not go yet and stays in the box).
inline constinit zv::HandedIn<void()> sendTick{"sendTick"};
inline constinit zv::HandedIn<void(bool empty)> typedBoxChanged{"typedBoxChanged"};
inline constinit zv::HandedIn<bool(const std::string& line)> lineEntered{"lineEntered"};

}  // namespace zv::fullscreen
