// The 3D room as the rest of the program reaches it: the build-up the 3D view start runs for
// the room, the frame the render loop and the speech waits draw, the room window, and what speech
// sets on the avatars. Everything acts on the program's engine (engine3D()); the room's viewport
// is the 3D views' "Zuva3DB" (threeDState().viewport(ViewRole::Room)). The room asks for these; the
// shell's room wiring (shell/room_wiring.cpp) provides them over the chat turn, speech, the world
// and the dressing rooms.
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

// The room window, made (hidden) at first use; registerRoomView() runs then.
RoomWindow& roomWindow();
bool roomWindowVisible();  // without making the window
// The room's viewport, bound to the room window when there is none.
three_d::ViewportId roomViewport();

// Hands the 3D views their room: the window's drawing area, the build-up and frame, and the
// room's answers to speech. The room window's constructor calls it.
inline constinit zv::HandedIn<void()> registerRoomView{"registerRoomView"};

// Builds the room on the program's engine and starts its timers, then returns (the 3D views' frame
// pump draws it). Opening the room again brings the built room forward.
void buildRoom();
// One room frame, without letting events run. Nothing before the room is built, nor while its
// window is closed (speech may still ask).
void drawRoomFrame();
// The room frame's picture alone (Room::draw), under the same conditions: speech's immediate frame.
void drawRoomPicture();
bool roomStarted();

// The program's room, once built (null before).
inline constinit zv::HandedIn<Room*()> programRoom{"programRoom"};
// Back to a program that never built the room (tests).
void resetRoomForTests();

// Who supplies the level and the avatars. Until set, a plain ground under a sky, and the avatars'
// own loaders (program_avatars.h).
void setRoomLevel(RoomLevel* level);
void setRoomAvatars(RoomAvatars* avatars);

// Speech's mouth weights on the avatars ("CharAAhh", "CharAOoh" on the companion's body,
// "CharBAhh", "CharBOoh" on the user's); the face's targets are not the room's and do nothing.
void setAvatarMorphWeight(speech::MorphTarget target, float weight);

// The chat turn's room input box: its text, emptying it, its send timer and the timer's tick.
std::string typedBoxText();
void clearTypedBox();
void setSendTimer(bool on);
inline constinit zv::HandedIn<void()> sendTick{"sendTick"};

// The level editor's pages in the room window's editor tabs, made with the window.
inline constinit zv::HandedIn<world::LevelEditorPages*(QTabWidget& tabs)> makeLevelEditorPages{"makeLevelEditorPages"};
// A mouse button released over the room's view: the level editor, once made, records the selected
// object's line.
inline constinit zv::HandedIn<void()> viewMouseReleased{"viewMouseReleased"};

}  // namespace zv::room
