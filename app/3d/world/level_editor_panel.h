// The level editor as the room and its world call it: the loader fills its boxes and object list,
// the build-up populates it, each frame runs its step, a mouse release over the 3D view records the
// selected object. It holds the three parts of the editor and hands the window's controls
// (LevelEditorView) to them.
#pragma once

#include <functional>

#include "3d/world/edit_transforms.h"
#include "3d/world/landscape_editing.h"
#include "3d/world/level_world.h"
#include "3d/world/object_panel.h"

namespace zv::world {

class LevelEditor final : public LevelEditorPanel {
public:
    struct Parts {
        LevelWorld& world;
        three_d::Engine3D& engine;
        room::RoomState& room;
        LevelEditorView& view;
        std::function<three_d::ViewportId()> viewport;  // the room's
        std::function<void()> reaimCamera;
        std::function<void()> standAvatarsOnLand;
        std::function<bool()> startupDone;
        PictureSizeReader pictureSize;
        UniformSource uniform;
    };
    explicit LevelEditor(Parts parts);

    // LevelEditorPanel
    void showLandscapeScale(const std::string& text) override;
    void showLandscapeHeight(const std::string& text) override;
    void showGrassCount(const std::string& text) override;
    void tickGrassBox() override;
    void addObjectRow(const std::string& row) override;
    void populate() override;
    void frameStep(bool editModeOn) override;

    // A mouse button released over the room's 3D view.
    void mouseReleased() { objects_.mouseReleased(room_.editModeOn); }
    // A "Set" of the "Transforms": the value applied goes into the level file at once, as a drag
    // does at the mouse's release.
    void setTypedValue(Axis axis, std::string_view text);

    LandscapeEditing& landscape() { return landscape_; }
    ObjectPanel& objects() { return objects_; }
    EditTransforms& transforms() { return transforms_; }

private:
    LevelEditorView& view_;
    room::RoomState& room_;
    LandscapeEditing landscape_;
    ObjectPanel objects_;
    EditTransforms transforms_;
};

}  // namespace zv::world
