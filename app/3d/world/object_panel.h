// The "Models" tab of the level editor: the model files of the Levels folder, the placed objects of
// the level, adding a model as a new mesh, deleting and choosing an object, its "Alpha Flag", and
// recording the selected object's line in the level file after a drag. Every change of the level
// text is written to the level file at once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "3d/room/room_state.h"
#include "3d/world/level_editor_view.h"
#include "3d/world/level_world.h"

namespace zv::world {

inline constexpr const char* kChooseModelMessage = "Please select an object file from the list.";
// The labels as the panel opens, naming no object.
inline constexpr const char* kNoCurrentObject = "Current Object:";
inline constexpr const char* kNoCurrentId = "Current ID: ";
inline constexpr const char* kNoCurrentActor = "Current Actor:";

// The model files of a folder that the level loader can load back by name: normal files whose
// name ends in ".x" (any case), sorted by name. Names with a longer extension ("a.xyz") are left
// out, since a level line names its model without the extension and the loader adds ".x".
std::vector<std::string> modelRows(const std::string& folder);

// The id text of an object row "<name> id=<id>": after the first "id=" to the end.
std::string rowIdText(std::string_view row);

class ObjectPanel {
public:
    struct Parts {
        LevelWorld& world;
        three_d::Engine3D& engine;
        room::RoomState& room;  // the camera's target and selection
        LevelEditorView& view;
        // Aims the room camera at its target now (the room's re-target, poll and apply).
        std::function<void()> reaimCamera;
        UniformSource uniform;  // fresh ids
    };
    explicit ObjectPanel(Parts parts);

    // The build-up's step: the model list of the Levels folder, mouse-up recording allowed, the
    // camera on the companion.
    void populate();
    // "Load Object As Mesh" with the model list's chosen row ("" when none).
    void loadAsMesh(const std::string& modelRow);
    // "Delete Object": the object list's chosen row goes, with its object and line.
    void deleteChosen();
    // A row of the object list chosen.
    void chooseRow(const std::string& row);
    // The "Alpha Flag" box changed.
    void alphaFlagChanged(bool ticked);
    // A mouse button released over the 3D view.
    void mouseReleased(bool editModeOn);
    // Writes the selected object's line as its engine object stands now (nothing selected: nothing).
    void recordSelected();

    bool editReady() const { return editReady_; }
    int selected() const { return p_.world.selectedObject; }

private:
    void select(int index);
    // The labels under "Current Object:" name the placed object of `index`.
    void showSelected(int index);

    Parts p_;
    bool editReady_ = false;
};

}  // namespace zv::world
