#include "3d/dressing/dressing_rooms.h"

#include "3d/avatars/appearance.h"
#include "3d/dressing/color_picker_window.h"
#include "3d/dressing/companion_dressing_window.h"
#include "3d/dressing/user_dressing_window.h"
#include "3d/engine/ogre_view.h"
#include "3d/room/room.h"
#include "3d/room/room_program.h"
#include "3d/room/room_window.h"
#include "platform/window_placement.h"

#include <QLayout>
#include <cmath>
#include <optional>
#include <initializer_list>
#include <vector>

namespace zv::dressing {
namespace {

QRect onScreen(const QWidget& widget) { return {widget.mapToGlobal(QPoint(0, 0)), widget.size()}; }

enum class Dresses { Companion, User, Garment };

// A dressing room opens beside the room it dresses, never over another of the room's tool windows
// or the room's menu (which opens the other); then, as far as the screen allows, not over the
// avatar it dresses, then not over the level editor, the other avatar and the room. It is a window
// of its own, not a dialog the window manager keeps over the room: a click into the room brings the
// room in front, its menu in reach.
zv::Placing dressingRoomPlacing(const QWidget& window, Dresses dresses) {
    RoomWindow* room = zv::formIfLoaded<RoomWindow>();
    if (!room || !room->isVisible()) return {};
    zv::Placing placing{.kind = zv::Placing::Kind::Beside, .beside = zv::frameOnScreen(*room), .besideWindow = room};
    for (QWidget* other : std::initializer_list<QWidget*>{zv::formIfLoaded<CompanionDressingRoomWindow>(),
                                                          zv::formIfLoaded<UserDressingRoomWindow>(),
                                                          zv::formIfLoaded<ColorPickerWindow>()})
        if (other && other != &window && other->isVisible()) placing.never.push_back(zv::frameOnScreen(*other));
    if (QLayout* layout = room->layout(); layout && layout->menuBar()) placing.never.push_back(onScreen(*layout->menuBar()));
    if (room->levelEditor->isVisible()) placing.open.push_back(onScreen(*room->levelEditor));
    for (const bool companion : {true, false}) {
        const std::optional<QRect> avatar = avatarOnScreen(*room, companion);
        if (!avatar) continue;
        (dresses == (companion ? Dresses::Companion : Dresses::User) ? placing.keepClear : placing.open).push_back(*avatar);
    }
    return placing;
}

void showBeside(zv::Form& window, Dresses dresses) {
    zv::setPlacing(window, [&window, dresses] { return dressingRoomPlacing(window, dresses); });
    // Shown again, it is placed again beside the room as it stands now.
    if (!window.isVisible()) window.placeAtNextShow();
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

std::optional<QRect> avatarOnScreen(const RoomWindow& room, bool companion) {
    zv::room::Room* built = zv::room::programRoom();
    if (!built || !room.view) return std::nullopt;
    const std::optional<zv::room::Room::ViewArea> area = built->avatarArea(companion);
    if (!area) return std::nullopt;
    const int w = room.view->width(), h = room.view->height();
    const QRect inView(QPoint(static_cast<int>(std::floor(area->left * w)), static_cast<int>(std::floor(area->top * h))),
                       QPoint(static_cast<int>(std::ceil(area->right * w)) - 1, static_cast<int>(std::ceil(area->bottom * h)) - 1));
    return inView.translated(room.view->mapToGlobal(QPoint(0, 0))) & onScreen(*room.view);
}

void openCompanionDressingRoom() { showBeside(companionDressingRoomWindow(), Dresses::Companion); }

void openUserDressingRoom() { showBeside(userDressingRoomWindow(), Dresses::User); }

void openColorPicker(const std::string& partKey) {
    programColorPicker().target = partKey;
    showBeside(colorPickerWindow(), Dresses::Garment);
}

void updateCompanionDressingRoom() {
    if (auto* window = zv::formIfLoaded<CompanionDressingRoomWindow>()) window->showLook();
}

void connectDressingRooms(RoomWindow& window) {
    window.setDressingRoomOpeners(openCompanionDressingRoom, openUserDressingRoom);
    avatars::setAppearanceAppliedHook(updateCompanionDressingRoom);
}

}  // namespace zv::dressing
