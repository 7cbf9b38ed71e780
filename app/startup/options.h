// The general options window: names, learning, teaching, idle talk, voices, reply mode, question
// frequency and memory type. Setting any of its controls from code runs that control's handler.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>

#include "platform/form.h"

class POptions : public zv::Form {
    Q_OBJECT
public:
    POptions();

    QListWidget* List1;     // the character's voices
    QListWidget* List2;     // the user's voices
    QSlider* ucSlider4;     // question frequency 0 to 99
    QCheckBox* Check1;      // speak the user's lines
    QCheckBox* Check4;      // learning
    QCheckBox* Check5;      // autonomous talk
    QCheckBox* Check7;      // multi-thread (hidden)
    QCheckBox* Check8;      // suggestible
    QCheckBox* Check9;      // teaching
    QLineEdit* Text1;       // character's name
    QLineEdit* Text2;       // user's name
    QLineEdit* Text3;       // idle seconds
    QRadioButton* Option1;  // reply mode "1"
    QRadioButton* Option2;  // reply mode "2"
    QRadioButton* Option5;  // reply mode "R"
    QRadioButton* Option3;  // short memory
    QRadioButton* Option4;  // long memory

    void ucSlider4_Change();
    void Check1_Click();
    void Check4_Click();
    void Check5_Click();
    void Check8_Click();
    void Check9_Click();
    void Text1_Change();
    void Text2_Change();
    void Text3_Change();
    void Option1_Click();
    void Option2_Click();
    void Option5_Click();
    void Option3_Click();
    void Option4_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& cancel) override;
};

POptions& pOptions();
