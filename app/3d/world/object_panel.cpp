#include "3d/world/object_panel.h"

#include <algorithm>
#include <filesystem>

#include "platform/messagebox.h"
#include "zv/cp1252.h"

namespace zv::world {

namespace {

bool endsInModelExtension(const std::string& name) {
    return name.size() > 2 && (name.ends_with(".x") || name.ends_with(".X"));
}

}  // namespace

std::vector<std::string> modelRows(const std::string& folder) {
    std::vector<std::string> rows;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code kind;
        if (!entry.is_regular_file(kind)) continue;
        std::string name = entry.path().filename().string();
        // Rows are program text, as the level file keeps names.
        if (endsInModelExtension(name)) rows.push_back(utf8ToCp1252(name));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string rowIdText(std::string_view row) {
    size_t at = row.find("id=");
    if (at == std::string_view::npos) return {};
    return std::string(row.substr(at + 3));
}

ObjectPanel::ObjectPanel(Parts parts) : p_(std::move(parts)) {
    if (!p_.uniform) p_.uniform = programUniformSource();
}

void ObjectPanel::select(int index) {
    p_.world.selectedObject = index;
    p_.room.selectedObject = index;
}

void ObjectPanel::populate() {
    p_.view.choosePositionAndAllAxes();
    p_.view.setModelRows({});
    p_.view.clearParticleRows();
    p_.view.setModelRows(modelRows(p_.world.levelsFolder()));
    editReady_ = true;
    p_.room.cameraTarget = std::string(room::kTargetCompanion);
}

void ObjectPanel::recordSelected() {
    const int index = p_.world.selectedObject;
    if (index == 0) return;
    PlacedObject* object = p_.world.placedObject(index);
    if (!object) return;
    p_.world.refreshRecord(index);
    // The line names the model by its engine object, which is named after the model file.
    const std::string engineName = p_.engine.objectName(object->engineObject());
    if (engineName.size() >= 2) object->record.name = engineName.substr(0, engineName.size() - 2);
    recordObject(p_.world.levelText(), object->record, p_.world.listedIds(), p_.uniform);
    p_.world.saveLevelText();
}

void ObjectPanel::loadAsMesh(const std::string& modelRow) {
    editReady_ = false;
    if (modelRow.empty()) {
        showMessage(kChooseModelMessage);
    } else if (const int index = p_.world.addPlacedMesh(modelRow)) {
        select(index);
        recordSelected();
        if (const PlacedObject* object = p_.world.placedObject(index)) {
            p_.view.addObjectRow(modelRow + " id=" + std::to_string(object->record.id));
            // The new object is the one "Set" moves: its row is chosen and the labels name it.
            p_.view.chooseObjectRow(static_cast<int>(p_.world.placedObjectList().size()) - 1);
            showSelected(index);
        }
    }
    editReady_ = true;
    // Unticking runs the box's handler when it was ticked: the selected object's alpha goes off.
    p_.view.setAlphaFlagTicked(false);
}

void ObjectPanel::deleteChosen() {
    const int row = p_.view.chosenObjectRow();
    std::vector<int>& list = p_.world.placedObjectList();
    if (row < 0 || row >= static_cast<int>(list.size())) return;
    const int index = list[static_cast<size_t>(row)];
    select(index);
    list.erase(list.begin() + row);
    p_.view.removeObjectRow(row);
    if (const PlacedObject* object = p_.world.placedObject(index)) {
        // An object whose line is not in the text leaves the text and the file as they are.
        if (removeObject(p_.world.levelText(), object->record.id)) p_.world.saveLevelText();
    }
    select(0);
    p_.room.cameraTarget = std::string(room::kTargetCompanion);
    // Nothing is selected now: the labels name no object, rather than the one just deleted.
    p_.view.showCurrentObject(kNoCurrentObject);
    p_.view.showCurrentId(kNoCurrentId);
    p_.view.showCurrentActor(kNoCurrentActor);
}

void ObjectPanel::chooseRow(const std::string& row) {
    if (row.empty()) return;
    const std::string idText = rowIdText(row);
    for (int index : p_.world.placedObjectList()) {
        const PlacedObject* object = p_.world.placedObject(index);
        if (!object || std::to_string(object->record.id) != idText) continue;
        p_.room.cameraTarget = std::string(room::kTargetPlacedObject);
        select(index);
        if (p_.reaimCamera) p_.reaimCamera();
        showSelected(index);
        return;
    }
}

void ObjectPanel::showSelected(int index) {
    const PlacedObject* object = p_.world.placedObject(index);
    if (!object) return;
    const std::string name = p_.engine.objectName(object->engineObject());
    if (object->actor == 0) {
        p_.view.showCurrentId("MESH ID: " + std::to_string(index));
        p_.view.showCurrentObject(name);
        p_.view.showCurrentActor("Model Not Actor");
    } else {
        p_.view.showCurrentId("ACTOR ID: " + std::to_string(index));
        p_.view.showCurrentObject(name);
        p_.view.showCurrentActor("Current Actor: " + name);
    }
}

void ObjectPanel::alphaFlagChanged(bool ticked) {
    const int index = p_.world.selectedObject;
    PlacedObject* object = index ? p_.world.placedObject(index) : nullptr;
    // With nothing selected there is nothing to change.
    if (!object) return;
    object->record.alpha = ticked;
    const three_d::ObjectId o = object->engineObject();
    p_.engine.setAlphaBlending(o, ticked, three_d::kAllGroups);
    // Unticking leaves the alpha test as it is.
    if (ticked) p_.engine.setAlphaTest(o, true, kAlphaReference, three_d::kAllGroups);
    recordSelected();
}

void ObjectPanel::mouseReleased(bool editModeOn) {
    if (editModeOn && editReady_) recordSelected();
}

}  // namespace zv::world
