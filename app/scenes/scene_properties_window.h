// The scene properties window "Scene Properties": what the current scene brings along when it is
// loaded (its personality, its voice, its skin with the hue) and which of the character's word
// groups may open its trigger picture. Every change is written straight into the scene file; the
// scene itself is not loaded again.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <array>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/picture_area.h"

class ScenePropertiesWindow : public zv::Form {
    Q_OBJECT
public:
    ScenePropertiesWindow();

    QListWidget* personalityList;
    QLabel* personalityLabel;  // the associated personality
    zv::PictureArea* associatePersonalityPicture;
    zv::PictureArea* removePersonalityPicture;
    QLabel* previewPicture;  // the main window's scene picture
    // Love, ego, libido, then ideas 1 to 10 (the order of zv::kSceneTriggerKeys).
    std::array<QCheckBox*, 13> triggerChecks{};
    QComboBox* voiceChooser;  // modes first, then voices
    QLabel* voiceLabel;       // the associated voice
    zv::PictureArea* removeVoicePicture;
    QLabel* skinLabel;  // the associated skin
    zv::PictureArea* associateSkinPicture;
    zv::PictureArea* removeSkinPicture;

    // Fills the window from the current scene file; the scenes panel calls it after each scene it
    // loads.
    void refresh();

    void onTriggerToggled(int index);
    void onVoiceChosen(int entry);
    void onAssociatePersonalityClicked();
    void onRemovePersonalityClicked();
    void onRemoveVoiceClicked();
    void onAssociateSkinClicked();
    void onRemoveSkinClicked();

protected:
    void onLoad() override;

private:
    void showTriggers(const std::array<bool, 13>& on);
    void dropMissingSkin();

    std::vector<std::string> voiceNames_;  // the voice list's entries, to name the scene's voice
    int modeCount_ = 0;
    bool showingScene_ = false;  // the boxes are being set from the file: nothing to write
};

ScenePropertiesWindow& scenePropertiesWindow();
