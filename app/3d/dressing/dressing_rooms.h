// The dressing rooms as the rest of the program reaches them: opening each beside the room, the
// companion room's controls set from the stored appearance, and the room window's menu items.
#pragma once

#include <QRect>
#include <optional>
#include <string>

class RoomWindow;

namespace zv::dressing {

// Shows the companion's dressing room, not modal (made hidden at first use).
void openCompanionDressingRoom();
// Shows the user's dressing room, not modal.
void openUserDressingRoom();
// Shows the colour picker for the part key ("bra", "panties", "toes", "fingers", "beads",
// "string"), not modal; an open picker comes forward as it is, its colours now going to that part.
void openColorPicker(const std::string& partKey);
// Puts the companion's current look into her dressing room's controls when the window is there
// (a window made later reads the look itself); changes no look and calls no engine. Run after the
// appearance file's look is applied.
void updateCompanionDressingRoom();
// Where her avatar (else the user's) stands on the screen, inside the room's view; none while the
// room is not built or the avatar not before its camera.
std::optional<QRect> avatarOnScreen(const RoomWindow& room, bool companion);
// Gives the room window's two menu items their openers, and has her room's controls follow the
// look the appearance file puts on at the build-up (the room window's maker calls it).
void connectDressingRooms(RoomWindow& window);

}  // namespace zv::dressing
