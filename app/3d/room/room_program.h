// The 3D room as the rest of the program reaches it: the build-up the 3D view start runs for
// "zuva3d", the frame the render loop and the speech waits draw, the room window, and what speech
// sets on the avatars. Everything acts on the program's engine (engine3D()).
#pragma once

#include <string>

#include "3d/engine/engine3d.h"
#include "speech/speech_redraws.h"
#include "speech/three_d_views.h"

class RoomWindow;

namespace zv::room {

class Room;
class RoomLevel;
class RoomAvatars;

// The room window, made (hidden) at first use; it holds the room's viewport.
RoomWindow& roomWindow();
bool roomWindowVisible();  // without making the window
three_d::ViewportId roomViewport();

// Builds the room on the program's engine (every call builds it anew), starts its timers and
// returns; the render loop then draws it. The 3D view start calls it for "zuva3d".
void buildRoom();
// One room frame. The render loop calls it while the room window is visible; the speech waits
// call it while roomStarted(). Does nothing before the room is built.
void drawRoomFrame();
bool roomStarted();

// The program's room, once built (null before).
Room* programRoom();

// Who supplies the level and the avatars. Until set, a plain ground under a sky and a stand-in
// without avatars (the room's own skeletons still load and play).
void setRoomLevel(RoomLevel* level);
void setRoomAvatars(RoomAvatars* avatars);

// Speech's mouth weights on the avatars ("CharAAhh", "CharAOoh" on the companion's body,
// "CharBAhh", "CharBOoh" on the user's); the face's targets are not the room's and do nothing.
void setAvatarMorphWeight(speech::MorphTarget target, float weight);
// The companion's skeleton for the speech-time frame; the other parts are the avatars'.
three_d::ObjectId companionSkeleton();

// The chat turn's room input box: its text, emptying it, its send timer.
std::string typedBoxText();
void clearTypedBox();
void setSendTimer(bool on);
// The send timer's tick: the chat turn's send step for the room's box.
void sendTick();

}  // namespace zv::room
