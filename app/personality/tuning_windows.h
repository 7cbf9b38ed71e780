// The engine tuning windows the start-up load sets: mind profiles (MindEd), the add-on word data
// (ViriradEviv), the word-weight multiplier (WordWeights) and the personality chooser with the
// autosave timer (LoadPersonality).
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <optional>
#include <string>
#include <string_view>

#include "platform/form.h"
#include "platform/timer.h"

class MindEd : public zv::Form {
    Q_OBJECT
public:
    MindEd();
    QLabel* Label1;  // the relevance of the last reply
    // Reads Data\<name>.mtd into the tuning values and hands the relevance values to the engine.
    void LoadMindProfile(const std::string& name);

protected:
    void Form_Unload(int16_t& cancel) override;
};
MindEd& mindEd();

class ViriradEviv : public zv::Form {
    Q_OBJECT
public:
    ViriradEviv();
    QSlider* ucSlider4;  // add-on weight
    QCheckBox* Check1;   // add-on data on
    void Check1_Click();

protected:
    void Form_Unload(int16_t& cancel) override;
};
ViriradEviv& viriradEviv();

class WordWeights : public zv::Form {
    Q_OBJECT
public:
    WordWeights();
    QSlider* ucSlider1;  // word-weight multiplier
    void ucSlider1_Change();

protected:
    void Form_Unload(int16_t& cancel) override;
};
WordWeights& wordWeights();

class LoadPersonality : public zv::Form {
    Q_OBJECT
public:
    LoadPersonality();
    QLineEdit* Text2;                 // autosave minutes
    zv::Timer* SavePersonalityTimer;  // 60,000 ms
    int SaveCount = 0;
    void Text2_Change();
    void SavePersonalityTimer_Timer();

protected:
    void Form_Unload(int16_t& cancel) override;
};
LoadPersonality& loadPersonality();

namespace zv {
struct MindProfileValues {
    int16_t MinimumRel = 0, MasterRel = 0, SameWord = 0, Independence = 0;
    int16_t RelVar[10] = {};  // 5 to 9
    int16_t RelatedWord = 0, QuestFreq = 0;
    std::optional<bool> WordWeightsOn;
};
// The values of the profile line "Profile=<name>:v1,v2,...,flag,Z1," in a profile file; fields
// that do not convert keep the values given in `start`. nullopt when there is no such line.
std::optional<MindProfileValues> readMindProfile(std::string_view fileText, const std::string& name,
                                                 const MindProfileValues& start);
}  // namespace zv
