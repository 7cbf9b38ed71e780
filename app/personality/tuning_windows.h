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

class MindEd : public zv::Form {
    Q_OBJECT
public:
    MindEd();

    zv::ucSlider* ucSlider5;   // minimum relevance 0 to 150
    zv::ucSlider* ucSlider7;   // stay on topic (same-word value) 0 to 50
    zv::ucSlider* ucSlider6;   // related topics 0 to 50
    zv::ucSlider* ucSlider1;   // maximum relevance 0 to 99 (hidden)
    zv::ucSlider* ucSlider8;   // independence 0 to 20 (hidden)
    zv::ucSlider* ucSlider13;  // scope 30 to 5000 (hidden)
    zv::ucSlider* ucSlider9;   // RelVar9 1 to 30 (below the window's edge)
    QCheckBox* Check1;         // word weights on
    QCheckBox* Check2;         // return immediately when done
    QListWidget* List2;        // mind profiles
    QPlainTextEdit* Text1;     // the profile's note
    QLineEdit* Text2;          // maximum seconds to process
    QLabel* Label1;            // relevance of the last reply
    zv::PictureArea* Image1;   // LOAD
    zv::PictureArea* Image2;   // SAVE
    zv::PictureArea* Image3;   // SAVE AS
    zv::PictureArea* Image4;   // DELETE
    zv::PictureArea* Image6;   // related words editor
    zv::PictureArea* Image9;   // word pictures editor
    zv::PictureArea* Image10;  // word weights
    zv::PictureArea* Picture15;  // help buttons
    zv::PictureArea* Picture9;
    zv::PictureArea* Picture14;
    zv::PictureArea* Picture2;
    zv::PictureArea* Picture3;
    QRadioButton* Option1;     // recursion 1, 2, 3 (hidden)
    QRadioButton* Option2;
    QRadioButton* Option3;
    QPushButton* Command1;     // candidate count of the last search (hidden)

    // Reads Data\<name>.mtd into the tuning values, the sliders, the word-weights box and the
    // note, and hands the relevance values to the engine. Until the start-up greeting has run its
    // failures are skipped silently.
    void LoadMindProfile(const std::string& name);

    void ucSlider5_Change();
    void ucSlider7_Change();
    void ucSlider6_Change();
    void ucSlider1_Change();
    void ucSlider8_Change();
    void ucSlider13_Change();
    void ucSlider9_Change();
    void Check1_Click();
    void Check2_Click();
    void Text2_Change();
    void Option_Click(int16_t recursion);
    void List2_Click();
    void Image1_Click();
    void Image2_Click();
    void Image3_Click();
    void Image4_Click();
    void Image6_Click();
    void Image9_Click();
    void Image10_Click();
    void Command1_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& cancel) override;

private:
    std::string selectedProfile() const;
};
MindEd& mindEd();

// The small "Save Profile" window of the tuning window's SAVE AS.
class SaveMindProf : public zv::Form {
    Q_OBJECT
public:
    SaveMindProf();
    QLineEdit* Text1;           // the new profile's name
    zv::PictureArea* Picture1;  // Save
    void Picture1_Click();

protected:
    void Form_Load() override;
};
SaveMindProf& saveMindProf();

class ViriradEviv : public zv::Form {
    Q_OBJECT
public:
    ViriradEviv();
    QCheckBox* Check1;         // add-on data on
    zv::ucSlider* ucSlider4;   // add-on weight 0 to 10
    QLabel* Label1;            // status line
    zv::PictureArea* Image1;   // check for update
    zv::PictureArea* Picture2; // help
    void Check1_Click();
    void ucSlider4_Click();
    void Image1_Click();
    void Picture2_Click();

protected:
    void Form_Unload(int16_t& cancel) override;
};
ViriradEviv& viriradEviv();

class WordWeights : public zv::Form {
    Q_OBJECT
public:
    WordWeights();
    zv::ucSlider* ucSlider1;  // word-weight multiplier 1 to 10
    QLabel* Label1;           // status line
    zv::PictureArea* Image1;  // rebuild the table
    void ucSlider1_Change();
    void Image1_Click();

protected:
    void Form_Load() override;
};
WordWeights& wordWeights();
