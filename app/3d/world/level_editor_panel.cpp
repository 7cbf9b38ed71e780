/*
 * Joins the landscape, object and transform rules into one editor. The constructor gives each part
 * the references and callbacks it works with, and the show and row methods pass text on to the
 * view. The callbacks keep references to the world, room and view, so these must outlive the
 * editor.
 */
#include "3d/world/level_editor_panel.h"

namespace zv::world {

LevelEditor::LevelEditor(Parts p)
    : view_(p.view),
      room_(p.room),
      landscape_({p.world, p.room, p.view, p.standAvatarsOnLand, p.startupDone, p.pictureSize}),
      objects_({p.world, p.engine, p.room, p.view, p.reaimCamera, p.uniform}),
      transforms_({p.engine, p.viewport,
                   [&world = p.world] {
                       // Looked up anew at each call, so it follows the selection. With nothing
                       // selected, or an id without a placed object, the answer is engine id 0.
                       const PlacedObject* o = world.selectedObject ? world.placedObject(world.selectedObject) : nullptr;
                       return o ? o->engineObject() : three_d::ObjectId{0};
                   },
                   [&world = p.world] {
                       const PlacedObject* o = world.selectedObject ? world.placedObject(world.selectedObject) : nullptr;
                       return o && o->actor != 0;
                   },
                   // The buttons the room's camera step read in the previous frame.
                   [&room = p.room] { return std::pair<bool, bool>{room.mouse.buttons[0], room.mouse.buttons[1]}; },
                   [&view = p.view](const TransformLabels& labels) { view.showTransformLabels(labels); }}) {}

void LevelEditor::showLandscapeScale(const std::string& text) { view_.setLandscapeScaleText(text); }
void LevelEditor::showLandscapeHeight(const std::string& text) { view_.setLandscapeHeightText(text); }
void LevelEditor::showGrassCount(const std::string& text) { view_.setGrassCountText(text); }
void LevelEditor::tickGrassBox() { view_.setGrassBoxTicked(true); }
void LevelEditor::addObjectRow(const std::string& row) { view_.addObjectRow(row); }

void LevelEditor::populate() {
    // A room build starts the transforms on "Position" with every axis on.
    transforms_.setMode(TransformMode::Position);
    // Set here directly, because the page's boxes report only changes.
    for (Axis axis : {Axis::X, Axis::Y, Axis::Z}) transforms_.setAxisBox(axis, 1);
    objects_.populate();
}

void LevelEditor::frameStep(bool editModeOn) { transforms_.frameStep(editModeOn); }

void LevelEditor::setTypedValue(Axis axis, std::string_view text) {
    // The selected object is recorded only when the transforms return true for the typed text;
    // otherwise its record stays as it was.
    if (transforms_.setTypedValue(axis, text)) objects_.recordSelected();
}

}  // namespace zv::world
