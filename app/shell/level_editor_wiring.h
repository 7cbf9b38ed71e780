// The program's level editor: made once for the program's world, over the room window's editor
// pages, the room's state and camera and the program's engine. Only the shell reaches it.
#pragma once

#include "3d/world/level_world.h"

namespace zv::world {

class LevelEditor;

// The editor of `world` (made at the first call for it); the world's loader and the room's wiring
// call it.
LevelEditorPanel* programLevelEditor(LevelWorld& world);
// The program's editor, null before one was made.
LevelEditor* programLevelEditorIfMade();
// Forgets the editor (tests, with the room's reset): it holds the world and the room window's
// pages, which the reset drops; a world made later at the old one's address must not be handed
// the old editor.
void resetProgramLevelEditorForTests();

}  // namespace zv::world
