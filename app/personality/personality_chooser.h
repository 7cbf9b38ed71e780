// The personality chooser: lists the personalities of the data folder, shows and saves a
// personality's note, loads another personality (saving the current one first), and holds the
// autosave clock that saves the loaded personality every few minutes.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <string>

#include "controls/number_box.h"
#include "platform/form.h"
#include "platform/picture_area.h"
#include "platform/timer.h"

class PersonalityChooser : public zv::Form {
    Q_OBJECT
public:
    PersonalityChooser();
    QListWidget* personalityList;               // personality names
    QPlainTextEdit* noteBox;            // the note
    QLabel* loadedPersonalityLabel;                   // the loaded personality's name
    QLineEdit* autosaveMinutesBox;                 // autosave interval in minutes
    zv::PictureArea* loadPersonalityButton;          // load the selected personality
    zv::PictureArea* saveNoteButton;          // save the note
    zv::Timer* autosaveTimer;  // 60,000 ms autosave clock
    int32_t minutesSinceAutosave = 0;  // the autosave clock's count since the last save

    // Lists the personalities of the data folder afresh.
    void listPersonalities();
    // Shows the personality in use: its name, and its note (an empty box when it has none), so that
    // no other personality's note stays shown to be saved under its name. Every path that loads a
    // personality calls it.
    void showLoadedPersonality();

    void onPersonalityChosen();
    void onNoteChanged();
    void onAutosaveMinutesChanged();
    void onLoadPersonalityClicked();
    void onSaveNoteClicked();
    void onAutosaveTick();

protected:
    void onLoad() override;
    void showEvent(QShowEvent* event) override;
    // The box shows the named personality's note, or nothing when it has none; Save Note then
    // saves the box under that name.
    void showNoteOf(const std::string& name);
    void onUnload(bool& keepLoaded) override;

private:
    // The personality whose note the box shows: the one clicked last, or the one in use since a load.
    std::string noteOwner_;
    // The autosave interval, in use as typed; 2 until a setting or the user gives another.
    zv::TypedNumberBox autosaveMinutes_{{"autosave minutes", true, 0, 32767}, 2};
};
PersonalityChooser& personalityChooser();
