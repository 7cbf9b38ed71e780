/*
 * Keeps one level editor for the program and hands it out on request. The editor is stored with
 * the address of the world it was built for: the same world gets the same editor back, while
 * another world gets a new one in its place. The editor pages call into the editor, so they are
 * unhooked before it is replaced or dropped, and hooked up again once a new one stands.
 */
#include "shell/level_editor_wiring.h"

#include <memory>

#include "3d/engine/engine_start.h"
#include "3d/room/room.h"
#include "3d/room/room_program.h"
#include "3d/room/room_state.h"
#include "3d/room/room_window.h"
#include "3d/world/level_editor_pages.h"
#include "3d/world/level_editor_panel.h"
#include "program/program_state.h"
#include "shell/room_wiring.h"

namespace zv::world {

namespace {

struct ProgramEditor {
    LevelWorld* world = nullptr;
    std::unique_ptr<LevelEditor> editor;
};

ProgramEditor& programEditor() {
    static ProgramEditor p;
    return p;
}

}  // namespace

LevelEditorPanel* programLevelEditor(LevelWorld& world) {
    ProgramEditor& p = programEditor();
    if (p.editor && p.world == &world) return p.editor.get();
    RoomWindow& window = room::roomWindow();
    LevelEditorPages& pages = *window.levelEditorPages;
    // The assignment below destroys the previous editor, so the pages let go of it first.
    pages.setEditor(nullptr);
    pages.setLevelsFolder(world.levelsFolder());
    p.editor = std::make_unique<LevelEditor>(LevelEditor::Parts{
        world, three_d::engine3D(), room::roomState(), pages, [] { return room::roomViewport(); },
        [] {
            // The room is looked up at each call, so without one the callback does nothing.
            if (room::Room* r = room::programRoom()) r->cameraControl().retargetPollApply();
        },
        [] {
            if (room::Room* r = room::programRoom()) r->standCharactersOnLand();
        },
        [] { return programState().startupDone; }, programPictureSize(), programUniformSource()});
    p.world = &world;
    pages.setEditor(p.editor.get());
    return p.editor.get();
}

LevelEditor* programLevelEditorIfMade() { return programEditor().editor.get(); }

void resetProgramLevelEditorForTests() {
    ProgramEditor& p = programEditor();
    // The pages' controls call the editor: a window still loaded must not call the one gone.
    if (RoomWindow* window = zv::formIfLoaded<RoomWindow>()) window->levelEditorPages->setEditor(nullptr);
    p.editor.reset();
    p.world = nullptr;
}

}  // namespace zv::world
