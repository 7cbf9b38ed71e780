// The engine tuning windows: the mind tuning window with its profiles (MindEd, SaveMindProf), the
// add-on word data (ViriradEviv) and the word-weight multiplier (WordWeights). Setting a control
// from code runs its handler when its value really changes, as a user's change does; the start-up
// load and the profile loader rely on that.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string>

#include "controls/slider.h"
#include "personality/personality_chooser.h"
#include "platform/form.h"
#include "platform/picture_area.h"

class MindTuningWindow : public zv::Form {
    Q_OBJECT
public:
    MindTuningWindow();

    zv::Slider* minimumRelevanceSlider;   // minimum relevance 0 to 150
    zv::Slider* stayOnTopicSlider;   // stay on topic (same-word value) 0 to 50
    zv::Slider* relatedTopicsSlider;   // related topics 0 to 50
    zv::Slider* maximumRelevanceSlider;   // maximum relevance 0 to 99 (hidden)
    zv::Slider* independenceSlider;   // independence 0 to 20 (hidden)
    zv::Slider* scopeSlider;  // scope 30 to 5000 (hidden)
    zv::Slider* relVar9Slider;   // RelVar9 1 to 30 (below the window's edge)
    QCheckBox* wordWeightsCheck;         // word weights on
    QCheckBox* returnImmediatelyCheck;         // return immediately when done
    QListWidget* profileList;        // mind profiles
    QPlainTextEdit* profileNoteBox;     // the profile's note
    QLineEdit* maximumSecondsBox;          // maximum seconds to process
    QLabel* lastRelevanceLabel;            // relevance of the last reply
    zv::PictureArea* loadProfileButton;   // LOAD
    zv::PictureArea* saveProfileButton;   // SAVE
    zv::PictureArea* saveProfileAsButton;   // SAVE AS
    zv::PictureArea* deleteProfileButton;   // DELETE
    zv::PictureArea* relatedWordsButton;   // related words editor
    zv::PictureArea* wordPicturesButton;   // word pictures editor
    zv::PictureArea* wordWeightsButton;  // word weights
    zv::PictureArea* minimumRelevanceHelpButton;  // help buttons
    zv::PictureArea* stayOnTopicHelpButton;
    zv::PictureArea* relatedTopicsHelpButton;
    zv::PictureArea* lastRelevanceHelpButton;
    zv::PictureArea* thinkingTimeHelpButton;
    QRadioButton* recursionOneOption;     // recursion 1, 2, 3 (hidden)
    QRadioButton* recursionTwoOption;
    QRadioButton* recursionThreeOption;
    QPushButton* candidateCountButton;     // candidate count of the last search (hidden)

    // Reads Data\<name>.mtd into the tuning values, the sliders, the word-weights box and the
    // note, and hands the relevance values to the engine. Until the start-up greeting has run its
    // failures are skipped silently.
    void loadMindProfile(const std::string& name);

    void onMinimumRelevanceChanged();
    void onStayOnTopicChanged();
    void onRelatedTopicsChanged();
    void onMaximumRelevanceChanged();
    void onIndependenceChanged();
    void onScopeChanged();
    void onRelVar9Changed();
    void onWordWeightsToggled();
    void onReturnImmediatelyToggled();
    void onMaximumSecondsChanged();
    void onRecursionChosen(int16_t recursion);
    void onProfileChosen();
    void onLoadProfileClicked();
    void onSaveProfileClicked();
    void onSaveProfileAsClicked();
    void onDeleteProfileClicked();
    void onRelatedWordsClicked();
    void onWordPicturesClicked();
    void onWordWeightsClicked();
    void onCandidateCountClicked();

protected:
    void onLoad() override;
    void onUnload(int16_t& cancel) override;

private:
    std::string selectedProfile() const;
};
MindTuningWindow& mindTuningWindow();

// The small "Save Profile" window of the tuning window's SAVE AS.
class SaveMindProfileWindow : public zv::Form {
    Q_OBJECT
public:
    SaveMindProfileWindow();
    QLineEdit* profileNameBox;           // the new profile's name
    zv::PictureArea* saveButton;  // Save
    void onSaveClicked();

protected:
    void onLoad() override;
};
SaveMindProfileWindow& saveMindProfileWindow();

class AddOnDataWindow : public zv::Form {
    Q_OBJECT
public:
    AddOnDataWindow();
    QCheckBox* addOnDataCheck;         // add-on data on
    zv::Slider* addOnWeightSlider;   // add-on weight 0 to 10
    QLabel* statusLabel;            // status line
    zv::PictureArea* checkForUpdateButton;   // check for update
    zv::PictureArea* helpButton; // help
    void onAddOnDataToggled();
    void onAddOnWeightClicked();
    void onCheckForUpdateClicked();
    void onHelpClicked();

protected:
    void onUnload(int16_t& cancel) override;
};
AddOnDataWindow& addOnDataWindow();

class WordWeightsWindow : public zv::Form {
    Q_OBJECT
public:
    WordWeightsWindow();
    zv::Slider* weightValueSlider;  // word-weight multiplier 1 to 10
    QLabel* statusLabel;           // status line
    zv::PictureArea* startButton;  // rebuild the table
    void onWeightValueChanged();
    void onStartClicked();

protected:
    void onLoad() override;
};
WordWeightsWindow& wordWeightsWindow();
