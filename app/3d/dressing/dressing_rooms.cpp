#include "3d/dressing/dressing_rooms.h"

#include "3d/avatars/appearance.h"
#include "3d/dressing/color_picker_window.h"
#include "3d/dressing/companion_dressing_window.h"
#include "3d/dressing/user_dressing_window.h"
#include "3d/room/room_window.h"

namespace zv::dressing {
namespace {

// A dressing room opens beside the room it dresses, not over it.
void showBeside(zv::Form& window) {
    RoomWindow* room = zv::formIfLoaded<RoomWindow>();
    if (!window.isVisible() && room && room->isVisible()) zv::placeBeside(window, *room);
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

void openCompanionDressingRoom() { showBeside(companionDressingRoomWindow()); }

void openUserDressingRoom() { showBeside(userDressingRoomWindow()); }

void openColorPicker(const std::string& partKey) {
    programColorPicker().target = partKey;
    showBeside(colorPickerWindow());
}

void updateCompanionDressingRoom() {
    if (auto* window = zv::formIfLoaded<CompanionDressingRoomWindow>()) window->showLook();
}

void connectDressingRooms(RoomWindow& window) {
    window.setDressingRoomOpeners(openCompanionDressingRoom, openUserDressingRoom);
    avatars::setAppearanceAppliedHook(updateCompanionDressingRoom);
}

}  // namespace zv::dressing
