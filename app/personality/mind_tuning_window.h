// The mind tuning window ("Mind Tuning"): the engine's relevance values, the thinking time and the
// mind profiles that keep them. Setting a control from code runs its handler when its value really
// changes, as a user's change does; the start-up load and the profile loader rely on that.
#pragma once

#include <optional>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <string>

#include "controls/number_box.h"
#include "controls/slider.h"
#include "platform/form.h"
#include "platform/handed_in.h"
#include "platform/picture_area.h"

class MindTuningWindow : public zv::Form {
    Q_OBJECT
public:
    MindTuningWindow();

    zv::Slider* minimumRelevanceSlider;    // 0 to 150
    zv::Slider* stayOnTopicSlider;         // the same-word value, 0 to 50
    zv::Slider* relatedTopicsSlider;       // the related-word value, 0 to 50
    zv::Slider* maximumRelevanceSlider;    // 0 to 99, hidden
    zv::Slider* independenceSlider;        // 0 to 20, hidden
    zv::Slider* scopeSlider;               // 30 to 5000, hidden
    zv::Slider* relVar9Slider;             // 1 to 30, below the window's edge
    QCheckBox* wordWeightsCheck;
    QCheckBox* returnImmediatelyCheck;     // reply as soon as the engine is done
    QListWidget* profileList;
    QPlainTextEdit* profileNoteBox;
    QLineEdit* maximumSecondsBox;          // the engine's thinking time
    QLabel* lastRelevanceLabel;            // relevance of the last reply
    zv::PictureArea* loadProfileButton;
    zv::PictureArea* saveProfileButton;
    zv::PictureArea* saveProfileAsButton;
    zv::PictureArea* deleteProfileButton;
    zv::PictureArea* relatedWordsButton;   // opens the related words editor
    zv::PictureArea* wordPicturesButton;   // opens the word pictures editor
    zv::PictureArea* wordWeightsButton;    // opens the word weights window
    zv::PictureArea* trivialWordsButton;   // opens the trivial-word lists
    zv::PictureArea* defaultRepliesButton; // opens the default replies editor
    zv::PictureArea* relationTypesButton;  // opens the relation-type chooser
    zv::PictureArea* analyzerButton;       // opens the personality analyser
    zv::PictureArea* minimumRelevanceHelpButton;
    zv::PictureArea* stayOnTopicHelpButton;
    zv::PictureArea* relatedTopicsHelpButton;
    zv::PictureArea* lastRelevanceHelpButton;
    zv::PictureArea* thinkingTimeHelpButton;
    QRadioButton* recursionOptions[3];     // recursion 1 to 3 at [0] to [2], hidden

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
    void onTrivialWordsClicked();
    void onDefaultRepliesClicked();
    void onRelationTypesClicked();
    void onAnalyzerClicked();

protected:
    void onLoad() override;
    void onUnload(bool& keepLoaded) override;

private:
    // The engine's thinking time, in use as typed; 8 until a setting or the user gives another.
    zv::TypedNumberBox maximumSeconds_{{"maximum seconds", true, 0, 32767}, 8};
    std::string selectedProfile() const;
    std::optional<std::string> chosenProfileText(const std::string& name);
};
MindTuningWindow& mindTuningWindow();
// Shows the word-picture editor (the WordImage button). The shell, which knows both windows, makes
// it (shell/window_openers.cpp).
inline constinit zv::HandedIn<void()> showWordPictureEditor{"showWordPictureEditor"};
