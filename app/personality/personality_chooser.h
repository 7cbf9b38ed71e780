// The personality chooser: lists the personalities of the data folder, shows and saves a
// personality's note, loads another personality (saving the current one first), and holds the
// autosave clock that saves the loaded personality every few minutes.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "platform/form.h"
#include "platform/picture_area.h"
#include "platform/timer.h"

class LoadPersonality : public zv::Form {
    Q_OBJECT
public:
    LoadPersonality();
    QListWidget* List1;               // personality names
    QPlainTextEdit* Text1;            // the note
    QLabel* Label1;                   // the loaded personality's name
    QLineEdit* Text2;                 // autosave interval in minutes
    zv::PictureArea* Image1;          // load the selected personality
    zv::PictureArea* Image2;          // save the note
    zv::Timer* SavePersonalityTimer;  // 60,000 ms autosave clock

    void List1_Click();
    void Text1_Change();
    void Text2_Change();
    void Image1_Click();
    void Image2_Click();
    void SavePersonalityTimer_Timer();

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& cancel) override;
};
LoadPersonality& loadPersonality();
