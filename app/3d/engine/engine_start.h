// The program's one 3D engine: OGRE when Qt runs on X11 and a display opens, else the recording
// back-end (no display, Qt's offscreen platform, no GL renderer), so the same code runs anywhere.
#pragma once

#include <cstdint>
#include <functional>

#include <memory>

#include "3d/engine/engine3d.h"

namespace zv::three_d {

// Which back-end a start picks: OGRE only on the xcb platform with a display set.
bool ogreWanted(const std::string& qtPlatform, bool displaySet);
// A new engine of the back-end that fits this process; `why` tells why it is the recording one.
std::unique_ptr<Engine3D> startEngine(std::string* why = nullptr);

// The program's engine, started at first use and shut down (before Qt goes) when the program
// ends, so every OGRE handle is released before its root. It is never deleted: what the program
// made over it (the talking head, the room, the views) refers to it to the end, and a call after
// the shut-down does nothing. Asked for after the shut-down, it is that same engine.
Engine3D& engine3D();
// Started and not shut down.
bool engine3DStarted();
// Starts the program's engine before any view needs it, while the program idles, and has the
// renderer make the textures of the pictures read ahead (prepared_files.h) one at a time, each
// while `msUntilPause` (when given) says the user pauses.
void startEngineAhead(std::function<int64_t()> msUntilPause = nullptr);
void shutDownEngine3D();

}  // namespace zv::three_d
