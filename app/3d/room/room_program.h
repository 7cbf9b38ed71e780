// The 3D room as the room itself reaches the rest of the program: its hand-over to the 3D views,
// the program's room, the input box's send tick and the level editor's part in the room window.
// The room asks for these; the shell's room wiring (shell/room_wiring.cpp) provides them over the
// chat turn, speech, the world and the dressing rooms, and declares what only the shell calls
// (shell/room_wiring.h).
#pragma once

#include <string>

#include "3d/engine/engine3d.h"
#include "platform/handed_in.h"
#include "speech/three_d_views.h"

class QTabWidget;
class RoomWindow;

namespace zv::world {
class LevelEditorPages;
}

namespace zv::room {

class Room;
class RoomLevel;
class RoomAvatars;

// Hands the 3D views their room: the window's drawing area, the build-up and frame, and the
// room's answers to speech. The room window's constructor calls it.
inline constinit zv::HandedIn<void()> registerRoomView{"registerRoomView"};

// The program's room, once built (null before).
inline constinit zv::HandedIn<Room*()> programRoom{"programRoom"};
// The program's room for a line the user sends: a build under way in steps is run to its end first,
// so a line sent while the room opens is answered (null when no build was begun).
inline constinit zv::HandedIn<Room*()> roomForALine{"roomForALine"};

// The send timer's tick of the chat turn's room input box.
inline constinit zv::HandedIn<void()> sendTick{"sendTick"};

// The level editor's pages in the room window's editor tabs, made with the window.
inline constinit zv::HandedIn<world::LevelEditorPages*(QTabWidget& tabs)> makeLevelEditorPages{"makeLevelEditorPages"};
// A mouse button released over the room's view: the level editor, once made, records the selected
// object's line.
inline constinit zv::HandedIn<void()> viewMouseReleased{"viewMouseReleased"};

}  // namespace zv::room
