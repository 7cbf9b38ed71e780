#include "3d/dressing/dressing_rooms.h"

#include "3d/avatars/appearance.h"
#include "3d/dressing/color_picker_window.h"
#include "3d/dressing/companion_dressing_window.h"
#include "3d/dressing/user_dressing_window.h"
#include "3d/room/room_window.h"

#include <QLayout>
#include <initializer_list>
#include <vector>

namespace zv::dressing {
namespace {

QRect onScreen(const QWidget& widget) { return {widget.mapToGlobal(QPoint(0, 0)), widget.size()}; }

// A dressing room opens beside the room it dresses, never over another of the room's tool windows
// and, as far as the screen allows, not over the room's menu and level editor, then not over the room.
void showBeside(zv::Form& window) {
    RoomWindow* room = zv::formIfLoaded<RoomWindow>();
    if (!window.isVisible() && room && room->isVisible()) {
        std::vector<QRect> others;
        for (QWidget* other : std::initializer_list<QWidget*>{zv::formIfLoaded<CompanionDressingRoomWindow>(),
                                                              zv::formIfLoaded<UserDressingRoomWindow>(),
                                                              zv::formIfLoaded<ColorPickerWindow>()})
            if (other && other != &window && other->isVisible()) others.push_back(other->frameGeometry());
        std::vector<QRect> controls;
        if (QLayout* layout = room->layout(); layout && layout->menuBar()) controls.push_back(onScreen(*layout->menuBar()));
        if (room->levelEditor->isVisible()) controls.push_back(onScreen(*room->levelEditor));
        zv::placeBeside(window, *room, others, controls);
    }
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
