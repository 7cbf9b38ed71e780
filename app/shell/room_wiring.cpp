#include "3d/room/room_program.h"

#include <QCursor>
#include <memory>

#include "3d/dressing/dressing_rooms.h"
#include "3d/engine/engine_start.h"
#include "3d/engine/ogre_view.h"
#include "3d/room/plain_ground.h"
#include "3d/room/program_avatars.h"
#include "3d/room/room.h"
#include "3d/room/room_window.h"
#include "3d/shared/text_wrap.h"
#include "shell/room_wiring.h"
#include "shell/three_d_views_wiring.h"
#include "3d/shared/three_d_state.h"
#include "3d/world/level_editor_pages.h"
#include "3d/world/level_editor_panel.h"
#include "shell/level_editor_wiring.h"
#include "3d/world/level_world.h"
#include "chat/chat_turn.h"
#include "shell/chat_wiring.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "speech/speech_redraws.h"
#include "zv/random.h"

namespace zv::room {
namespace {

using ::ViewRole;

struct ProgramRoom {
    three_d::ViewportId viewport = 0;  // the room's, as the last frame found it
    std::unique_ptr<world::LevelWorld> levelWorld;
    std::unique_ptr<ProgramAvatars> programAvatars;
    RoomLevel* level = nullptr;
    RoomAvatars* avatars = nullptr;
    std::unique_ptr<Room> room;
    // The room's build has run to its end: until then nothing outside the build reaches the room.
    bool built = false;
};

ProgramRoom& roomParts() {
    static ProgramRoom p;
    return p;
}

// The avatars' loaders unless another supplier was set.
RoomAvatars& avatars() {
    ProgramRoom& p = roomParts();
    if (p.avatars) return *p.avatars;
    if (!p.programAvatars) p.programAvatars = std::make_unique<ProgramAvatars>(three_d::engine3D(), threeDState());
    return *p.programAvatars;
}

}  // namespace

RoomWindow& roomWindow() { return zv::form<RoomWindow>(three_d::programViews()); }

bool roomWindowVisible() {
    RoomWindow* window = zv::formIfLoaded<RoomWindow>();
    return window && window->isVisible();
}

three_d::ViewportId roomViewport() { return three_d::ensureViewport(three_d::programThreeD(), ViewRole::Room); }

void setRoomLevel(RoomLevel* level) { roomParts().level = level; }
void setRoomAvatars(RoomAvatars* avatars) { roomParts().avatars = avatars; }

[[maybe_unused]] const bool programRoomHandedIn = programRoom.handIn([]() -> Room* {
    ProgramRoom& p = roomParts();
    return p.built ? p.room.get() : nullptr;
});

[[maybe_unused]] const bool roomForALineHandedIn = roomForALine.handIn([]() -> Room* {
    if (roomParts().room && !roomParts().built) three_d::finishOpeningsNow();
    return programRoom();
});

void resetRoomForTests() {
    ProgramRoom& p = roomParts();
    p.room.reset();
    p.built = false;
    world::setProgramLevelWorld(nullptr);
    world::resetProgramLevelEditorForTests();
    p.levelWorld.reset();
    p.level = nullptr;
    p.avatars = nullptr;
    p.programAvatars.reset();
    p.viewport = 0;
    roomState() = {};
}

bool roomStarted() { return roomState().started && programRoom(); }

namespace {

// The room made, not yet built; null when it was made before (built, or its build under way).
Room* makeRoom() {
    ProgramRoom& p = roomParts();
    // Opening the room again brings the built room forward: a rebuild would make every model
    // again and drop the appearance changed since the last save.
    if (p.room) return nullptr;
    three_d::Engine3D& engine = three_d::engine3D();
    p.viewport = roomViewport();
    if (!p.level) {
        // The level file's world; the very first build with a level that is missing or does not
        // read stands on the plain ground.
        p.levelWorld = std::make_unique<world::LevelWorld>(
            engine, world::programLevelsFolder(), [](const std::string& message) { zv::showMessage(message); },
            [&engine, &p] { return std::make_unique<PlainGround>(engine, p.viewport); });
        world::setProgramLevelWorld(p.levelWorld.get());
        p.levelWorld->setEditorPanel(world::programLevelEditor(*p.levelWorld));
        p.level = p.levelWorld.get();
    }
    RoomWindow& window = roomWindow();
    Room::Parts parts{engine,
                      p.viewport,
                      roomState(),
                      *p.level,
                      avatars(),
                      window,
                      [] { return zv::randomInt() / 32768.0; },
                      {},  // the frame pump lets events run between frames
                      [&engine](const std::string& text, const std::string& font, int16_t width) {
                          return three_d::wordWrapText(engine, text, font, width);
                      },
                      [](int& x, int& y) {
                          const QPoint at = QCursor::pos();
                          x = at.x();
                          y = at.y();
                      },
                      [](const std::string& line) { return chat::chatTurn().onLineEntered(chat::InputBox::Room3D, line); }};
    p.room = std::make_unique<Room>(std::move(parts));
    return p.room.get();
}

// The build's end: the room reached from outside, its dressing rooms offered.
void roomBuilt() {
    roomParts().built = true;
    dressing::connectDressingRooms(roomWindow());
}

// A window closed while its room was built in steps keeps its avatars resting, as a close leaves
// them; the next showing wakes them.
void steppedRoomBuilt() {
    roomBuilt();
    if (!roomWindowVisible())
        for (auto timer : {RoomControls::Timer::Activity, RoomControls::Timer::Expression}) roomWindow().setTimer(timer, false);
}

// The build as the program's opening runs it: its steps next on the opening queue, each under the
// room's report.
void queueRoomBuild() {
    Room* room = makeRoom();
    if (!room) return;
    three_d::OpeningStepList steps = room->buildSteps();
    // In the build's last step, which starts the avatars' timers: no step comes between the two.
    steps.back().run = [last = std::move(steps.back().run)] {
        last();
        steppedRoomBuilt();
    };
    for (three_d::OpeningStep& step : steps)
        step.run = [run = std::move(step.run)] { zv::guarded("Room", "build", run); };
    three_d::programOpeningSteps().addNext(std::move(steps));
}

}  // namespace

void buildRoom() {
    if (Room* room = makeRoom()) {
        room->build();
        roomBuilt();
        return;
    }
    // A build under way in steps ends now.
    if (!roomParts().built) three_d::finishOpeningsNow();
    dressing::connectDressingRooms(roomWindow());
}

namespace {

// The built room, its viewport brought up to date; null while there is nothing to draw into.
Room* drawableRoom() {
    Room* room = programRoom();
    // After the room window was closed the speech waits still ask for frames: nothing shows them.
    if (!room || !roomWindowVisible()) return nullptr;
    ProgramRoom& p = roomParts();
    if (const three_d::ViewportId viewport = roomViewport()) {
        p.viewport = viewport;
        room->setViewport(viewport);
    }
    return room;
}

}  // namespace

void drawRoomFrame() {
    if (Room* room = drawableRoom()) room->frame();
}

void drawRoomPicture() {
    if (Room* room = drawableRoom()) room->draw();
}

[[maybe_unused]] const bool registerRoomViewHandedIn = registerRoomView.handIn([]() {
    three_d::registerThreeDWindow(
        ViewRole::Room, {[]() -> three_d::RenderHost* { return roomWindow().view; }, roomWindowVisible, [] {
                             RoomWindow* window = zv::formIfLoaded<RoomWindow>();
                             return window && window->isActiveWindow();
                         }});
    three_d::setRoomHooks(queueRoomBuild, drawRoomFrame);
    three_d::setRoomSpeechHooks({roomStarted, setAvatarMorphWeight, drawRoomPicture});
});

void setAvatarMorphWeight(speech::MorphTarget target, float weight) {
    Room* room = programRoom();
    if (!room) return;
    three_d::ObjectId body = 0;
    switch (target) {
        case speech::MorphTarget::CompanionOpen:
        case speech::MorphTarget::CompanionPucker: body = avatars().companionBody(); break;
        case speech::MorphTarget::UserOpen:
        case speech::MorphTarget::UserPucker: body = avatars().userBody(); break;
        default: return;
    }
    three_d::engine3D().setMorphWeight(body, std::string(speech::morphTargetName(target)), weight);
}

std::string typedBoxText() {
    RoomWindow* window = zv::formIfLoaded<RoomWindow>();
    return window ? window->typedBoxText() : std::string();
}

void clearTypedBox() {
    if (RoomWindow* window = zv::formIfLoaded<RoomWindow>()) window->clearTypedBox();
}

void setSendTimer(bool on) {
    if (RoomWindow* window = zv::formIfLoaded<RoomWindow>()) window->sendTimer->setEnabled(on);
}

[[maybe_unused]] const bool makeLevelEditorPagesHandedIn = makeLevelEditorPages.handIn([](QTabWidget& tabs) -> world::LevelEditorPages* { return new world::LevelEditorPages(&tabs); });

[[maybe_unused]] const bool viewMouseReleasedHandedIn = viewMouseReleased.handIn([]() {
    if (world::LevelEditor* editor = world::programLevelEditorIfMade()) editor->mouseReleased();
});

[[maybe_unused]] const bool sendTickHandedIn = sendTick.handIn([]() { chat::chatTurn().onSendTick(chat::InputBox::Room3D); });

}  // namespace zv::room
