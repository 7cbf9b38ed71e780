// The dressing rooms as the rest of the program reaches them: opening each beside the room, the
// companion room's controls set from the stored appearance, and the room window's menu items.
#pragma once

class RoomWindow;

namespace zv::dressing {

// Shows the companion's dressing room, not modal (made hidden at first use).
void openCompanionDressingRoom();
// Shows the user's dressing room, not modal.
void openUserDressingRoom();
// Puts the companion's current look into her dressing room's controls, making the window hidden
// when it is not there; changes no look and calls no engine. The appearance file's reader calls
// it after reading (the window also does it each time it is made).
void updateCompanionDressingRoom();
// Gives the room window's two menu items their openers (the room window's maker calls it).
void connectDressingRooms(RoomWindow& window);

}  // namespace zv::dressing
