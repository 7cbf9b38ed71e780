/*
 * Owns the program's one 3D room and gives the rest of the program free functions to reach it. The
 * level and avatars are registered in the record behind program(), buildRoom() joins them to the
 * engine, the window and the chat turn, and later calls draw frames, set mouth weights or work the
 * typed box. Functions that need the built room or a loaded window do nothing, or answer with an
 * empty value, while it is absent.
 */
#include "3d/room/room_program.h"

#include <QCursor>
#include <memory>

#include "3d/engine/engine_start.h"
#include "3d/engine/ogre_view.h"
#include "3d/room/plain_ground.h"
#include "3d/room/room.h"
#include "3d/room/room_text.h"
#include "3d/room/room_window.h"
#include "chat/chat_turn.h"
#include "chat/chat_wiring.h"
#include "platform/host_services.h"
#include "zv/random.h"

namespace zv::room {
namespace {

// Members are destroyed in reverse order, so the room goes before the ground and noAvatars, which
// it may refer to; keep it last. The level and avatars pointers own nothing.
struct ProgramRoom {
    three_d::ViewportId viewport = 0;
    std::unique_ptr<PlainGround> plainGround;
    NoAvatars noAvatars;
    RoomLevel* level = nullptr;
    RoomAvatars* avatars = nullptr;
    std::unique_ptr<Room> room;
};

ProgramRoom& program() {
    static ProgramRoom p;
    return p;
}

constexpr int kEnterKey = 13;

}  // namespace

RoomWindow& roomWindow() { return zv::form<RoomWindow>(); }

bool roomWindowVisible() {
    RoomWindow* window = zv::formIfLoaded<RoomWindow>();
    return window && window->isVisible();
}

// A viewport of 0 means none has been made: the first call creates it in the room window's view,
// and later ones return the same.
three_d::ViewportId roomViewport() {
    ProgramRoom& p = program();
    if (!p.viewport) p.viewport = three_d::engine3D().createViewport(*roomWindow().view, "Zuva3DB");
    return p.viewport;
}

// To be set before buildRoom(): the room keeps references to what it was built with, so a level
// set later does not reach it, and both objects must outlive it.
void setRoomLevel(RoomLevel* level) { program().level = level; }
void setRoomAvatars(RoomAvatars* avatars) { program().avatars = avatars; }

Room* programRoom() { return program().room.get(); }

bool roomStarted() { return roomState().started && programRoom(); }

void buildRoom() {
    ProgramRoom& p = program();
    // Opening the room again brings the built room forward: a rebuild would make every model
    // again and drop the appearance changed since the last save.
    if (p.room) return;
    three_d::Engine3D& engine = three_d::engine3D();
    const three_d::ViewportId viewport = roomViewport();
    if (!p.level) {
        p.plainGround = std::make_unique<PlainGround>(engine, viewport);
        p.level = p.plainGround.get();
    }
    RoomWindow& window = roomWindow();
    Room::Parts parts{engine,
                      viewport,
                      roomState(),
                      *p.level,
                      p.avatars ? *p.avatars : p.noAvatars,
                      window,
                      [] { return zv::randomInt() / 32768.0; },
                      [] { zv::processPendingEvents(); },
                      [&engine](const std::string& text, const std::string& font, int width) {
                          return wrapToWidth(engine, text, font, width);
                      },
                      [](int& x, int& y) {
                          const QPoint at = QCursor::pos();
                          x = at.x();
                          y = at.y();
                      },
                      [] { chat::chatTurn().onInputKeyReleased(chat::InputBox::Room3D, kEnterKey); }};
    // Stored before build() runs, so a buildRoom() call made during the build returns at the check
    // above instead of making a second room.
    p.room = std::make_unique<Room>(std::move(parts));
    p.room->build();
}

void drawRoomFrame() {
    if (Room* room = programRoom()) room->frame();
}

void setAvatarMorphWeight(speech::MorphTarget target, float weight) {
    Room* room = programRoom();
    if (!room) return;
    RoomAvatars& avatars = program().avatars ? *program().avatars : program().noAvatars;
    three_d::ObjectId body = 0;
    switch (target) {
        // Both mouth shapes of a character are weights on one body, so the target picks the body
        // here and the morph by name below; other targets return before the engine is called.
        case speech::MorphTarget::CompanionOpen:
        case speech::MorphTarget::CompanionPucker: body = avatars.companionBody(); break;
        case speech::MorphTarget::UserOpen:
        case speech::MorphTarget::UserPucker: body = avatars.userBody(); break;
        default: return;
    }
    three_d::engine3D().setMorphWeight(body, std::string(speech::morphTargetName(target)), weight);
}

three_d::ObjectId companionSkeleton() {
    Room* room = programRoom();
    return room ? room->skeletons().companion : 0;
}

std::string typedBoxText() {
    RoomWindow* window = zv::formIfLoaded<RoomWindow>();
    return window ? window->typedBoxText() : std::string();
}

void clearTypedBox() {
    if (RoomWindow* window = zv::formIfLoaded<RoomWindow>()) window->clearTypedBox();
}

// Without a loaded window the request is dropped, not kept for when one opens.
void setSendTimer(bool on) {
    if (RoomWindow* window = zv::formIfLoaded<RoomWindow>()) window->sendTimer->setEnabled(on);
}

void sendTick() { chat::chatTurn().onSendTick(chat::InputBox::Room3D); }

}  // namespace zv::room
