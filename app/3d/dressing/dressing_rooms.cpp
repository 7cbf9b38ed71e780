#include "3d/dressing/dressing_rooms.h"

#include "3d/room/room_window.h"

namespace zv::dressing {

// Least form until the dressing-room windows exist: nothing opens and the items stay disabled.
void openCompanionDressingRoom() {}
void openUserDressingRoom() {}
void updateCompanionDressingRoom() {}
void connectDressingRooms(RoomWindow& window) { (void)window; }

}  // namespace zv::dressing
