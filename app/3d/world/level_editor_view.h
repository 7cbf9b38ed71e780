// The level editor's controls as its rules reach them: the boxes the loader and the rules write,
// the two lists, the labels, the "Alpha Flag" box and the open-file dialog. The room window's tab
// pages (level_editor_pages.h) implement it; tests use a recording fake.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "3d/world/edit_transforms.h"

namespace zv::world {

// The open-file dialogs' filters, as the Windows-style "caption|patterns" pairs.
inline constexpr const char* kHeightMapFilter = "Images Files (*.bmp;*.jpg)|*.bmp;*.jpg";
inline constexpr const char* kColorMapFilter = "Images Files (*.jpg)|*.jpg";
inline constexpr const char* kSkyFilter = "Images Files (*.bmp;*.jpg)|*.bmp;*.jpg";
inline constexpr const char* kGrassSwitchOnFilter = "Images Files (*.bmp;*.jpg;*.dds)|*.bmp;*.jpg;*.dds";
inline constexpr const char* kGrassBladeFilter = "Images Files (*.dds)|*.dds";
inline constexpr const char* kGrassPlacementFilter = "Images Files (*.bmp;*.jpg)|*.bmp;*.jpg";

class LevelEditorView {
public:
    virtual ~LevelEditorView() = default;

    // Text boxes: setting a text runs the box's change handler, as typing does.
    virtual void setLandscapeScaleText(const std::string& text) = 0;
    virtual void setLandscapeHeightText(const std::string& text) = 0;
    virtual void setGrassCountText(const std::string& text) = 0;
    // The grass box, ticked or not, running its handler when the state changes.
    virtual void setGrassBoxTicked(bool ticked) = 0;

    // The model list ("Objects Available") and the particle list.
    virtual void setModelRows(const std::vector<std::string>& rows) = 0;
    virtual void clearParticleRows() = 0;
    // The object list ("Objects in Scene").
    virtual void addObjectRow(const std::string& row) = 0;
    virtual void removeObjectRow(int row) = 0;  // afterwards no row is chosen
    virtual int chosenObjectRow() = 0;          // -1: none
    virtual void chooseObjectRow(int row) = 0;

    // Labels.
    virtual void showCurrentObject(const std::string& text) = 0;  // under "Current Object:"
    virtual void showCurrentId(const std::string& text) = 0;      // "MESH ID: 3"
    virtual void showCurrentActor(const std::string& text) = 0;   // on the tab "Actors"
    virtual void showTransformLabels(const TransformLabels& labels) = 0;

    // The "Alpha Flag" box; its handler runs when the state changes.
    virtual bool alphaFlagTicked() = 0;
    virtual void setAlphaFlagTicked(bool ticked) = 0;
    // The "Transforms" options and the X, Y, Z boxes as a room build sets them: "Position" chosen,
    // all three ticked (their handlers run).
    virtual void choosePositionAndAllAxes() = 0;

    // An open-file dialog in the Levels folder with a filter above; the full path chosen on disk,
    // nothing when cancelled.
    virtual std::optional<std::string> chooseFile(const char* filter) = 0;
};

}  // namespace zv::world
