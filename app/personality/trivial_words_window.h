// The trivial-word lists window ("Trivial Words"): three columns, one per list, each with the list's
// value on a slider, its words, an entry box to add a word and a button to remove the chosen one;
// buttons between the columns move the chosen word to the neighbouring list. Every change is
// written to the list's file at once.
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <array>

#include "controls/slider.h"
#include "platform/form.h"
#include "platform/picture_area.h"

class TrivialWordsWindow : public zv::Form {
    Q_OBJECT
public:
    TrivialWordsWindow();
    // Lists 1 to 3 at [0] to [2].
    std::array<zv::Slider*, 3> valueSliders{};
    std::array<QListWidget*, 3> wordLists{};
    std::array<QLineEdit*, 3> newWordBoxes{};
    std::array<zv::PictureArea*, 3> addButtons{};
    std::array<zv::PictureArea*, 3> removeButtons{};
    zv::PictureArea* moveSecondToFirstButton;
    zv::PictureArea* moveFirstToSecondButton;
    zv::PictureArea* moveThirdToSecondButton;
    zv::PictureArea* moveSecondToThirdButton;

    // list is 1 to 3.
    void onValueChanged(int list);
    void onAddClicked(int list);
    void onRemoveClicked(int list);
    void onMoveClicked(int from, int to);

protected:
    void onLoad() override;

private:
    // The chosen word of a list, or "" when none (or an empty line) is chosen.
    std::string chosenWord(int list) const;
    // Writes the list's file, reads it back into the program's text and entries and shows them;
    // a typed word also reaches the engine.
    // False (the user told, the list as its file holds it) when the file could not be written.
    bool saveAndReload(int list, bool tellEngine);
    void showEntries(int list);
};
TrivialWordsWindow& trivialWordsWindow();
