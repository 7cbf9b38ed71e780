// The 3D room as only the shell reaches it: the build-up the 3D view start runs for the room, the
// frame the render loop and the speech waits draw, the room window, who supplies the level and the
// avatars, what speech sets on the avatars and the chat turn's hold on the input box. Everything
// acts on the program's engine (engine3D()); the room's viewport is the 3D views' "Zuva3DB"
// (threeDState().viewport(ViewRole::Room)). What the room itself calls is in 3d/room/room_program.h.
#pragma once

#include <string>

#include "3d/engine/engine3d.h"
#include "speech/three_d_views.h"

class RoomWindow;

namespace zv::room {

class RoomLevel;
class RoomAvatars;

// The room window, made (hidden) at first use; registerRoomView() runs then.
RoomWindow& roomWindow();
bool roomWindowVisible();  // without making the window
// The room's viewport, bound to the room window when there is none.
three_d::ViewportId roomViewport();

// Builds the room on the program's engine and starts its timers, then returns (the 3D views' frame
// pump draws it); a build under way in the program's opening steps is finished now, with the
// steps queued before it. Opening the room again brings the built room forward. The program's
// opening builds it in steps (three_d_views_wiring.h); the room is reached from outside
// (programRoom, roomStarted) only once built.
void buildRoom();
// One room frame, without letting events run. Nothing before the room is built, nor while its
// window is closed (speech may still ask).
void drawRoomFrame();
// The room frame's picture alone (Room::draw), under the same conditions: speech's immediate frame.
void drawRoomPicture();
bool roomStarted();

// Back to a program that never built the room (tests).
void resetRoomForTests();

// Who supplies the level and the avatars. Until set, a plain ground under a sky, and the avatars'
// own loaders (program_avatars.h).
void setRoomLevel(RoomLevel* level);
void setRoomAvatars(RoomAvatars* avatars);

// Speech's mouth weights on the avatars ("CharAAhh", "CharAOoh" on the companion's body,
// "CharBAhh", "CharBOoh" on the user's); the face's targets are not the room's and do nothing.
void setAvatarMorphWeight(speech::MorphTarget target, float weight);

// The chat turn's room input box: its text, emptying it, its send timer.
std::string typedBoxText();
void clearTypedBox();
void setSendTimer(bool on);

}  // namespace zv::room
