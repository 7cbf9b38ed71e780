// The level editor's six tab pages in the room window's tab strip ("Landscape", "Models", "Actors",
// "Trees", "Grass", "Lights"; it opens on "Grass"): thin Qt controls at their places over the
// editor's rules (level_editor_panel.h). Controls that nothing handles are built inert.
#pragma once

#include <QObject>
#include <functional>

#include "3d/world/level_editor_view.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace zv::world {

class LevelEditor;

class LevelEditorPages final : public QObject, public LevelEditorView {
    Q_OBJECT
public:
    // Fills `tabs` with the six pages.
    explicit LevelEditorPages(QTabWidget* tabs);

    // The rules the controls call; none until the room's world is made.
    void setEditor(LevelEditor* editor) { editor_ = editor; }
    // The folder the open-file dialogs start in.
    void setLevelsFolder(const std::string& folder) { levelsFolder_ = folder; }
    // What the open-file dialog shows; tests put their own in (folder on disk, Qt filter).
    using FileChooser = std::function<std::optional<std::string>(const std::string& folder, const std::string& filter)>;
    static FileChooser& fileChooser();
    // The Windows-style filter "Caption (*.a;*.b)|*.a;*.b" as Qt writes it: "Caption (*.a *.b)".
    static std::string qtFilter(const char* filter);

    QTabWidget* tabs;
    // "Landscape"
    QLineEdit* heightBox;
    QLineEdit* scaleBox;
    QPushButton* size8Button;
    QPushButton* size16Button;
    QPushButton* size32Button;
    QPushButton* setScaleButton;
    QPushButton* heightMapButton;
    QPushButton* colorMapButton;
    QPushButton* skyButton;
    // "Models"
    QLabel* currentObjectLabel;
    QRadioButton* positionOption;
    QRadioButton* rotationOption;
    QRadioButton* scaleOption;
    QLabel* transformLabels[3];
    QCheckBox* axisBoxes[3];
    QLineEdit* typedBoxes[3];
    QPushButton* typedSetButtons[3];
    QListWidget* modelList;
    QPushButton* loadMeshButton;
    QLabel* currentIdLabel;
    QListWidget* objectList;
    QPushButton* deleteButton;
    QCheckBox* alphaFlagBox;
    QListWidget* particleList;
    // "Actors"
    QLabel* currentActorLabel;
    // "Grass"
    QCheckBox* grassBox;
    QPushButton* bladeButton;
    QLineEdit* grassCountBox;
    QPushButton* setGrassCountButton;
    QPushButton* placementButton;

    // LevelEditorView
    void setLandscapeScaleText(const std::string& text) override;
    void setLandscapeHeightText(const std::string& text) override;
    void setGrassCountText(const std::string& text) override;
    void setGrassBoxTicked(bool ticked) override;
    void setModelRows(const std::vector<std::string>& rows) override;
    void clearParticleRows() override;
    void addObjectRow(const std::string& row) override;
    void removeObjectRow(int row) override;
    int chosenObjectRow() override;
    void chooseObjectRow(int row) override;
    void showCurrentObject(const std::string& text) override;
    void showCurrentId(const std::string& text) override;
    void showCurrentActor(const std::string& text) override;
    void showTransformLabels(const TransformLabels& labels) override;
    bool alphaFlagTicked() override;
    void setAlphaFlagTicked(bool ticked) override;
    void choosePositionAndAllAxes() override;
    std::optional<std::string> chooseFile(const char* filter) override;

private:
    QWidget* buildLandscapePage();
    QWidget* buildModelsPage();
    QWidget* buildActorsPage();
    QWidget* buildTreesPage();
    QWidget* buildGrassPage();
    QWidget* buildLightsPage();
    // Runs a handler of the editor when there is one, under the program's error report.
    void handle(const char* name, const std::function<void(LevelEditor&)>& handler);

    LevelEditor* editor_ = nullptr;
    std::string levelsFolder_;
};

}  // namespace zv::world
