/*
 * Edits three word lists held in trivialWordLists, which other code can reach too. Add, Remove and
 * Move first change a list's raw text in memory and then call saveAndReload, which writes the
 * file, reads it back, rebuilds the entries and refreshes the column. The entries follow the text
 * only after a successful write, so the text must not be changed without that call. The sliders
 * take a separate path, straight into the program state. Handlers take list numbers 1 to 3, while
 * the arrays start at 0.
 */
#include "personality/trivial_words_window.h"


#include "controls/pixel_slider.h"
#include "controls/storable_text.h"
#include "personality/trivial_words.h"
#include "personality/tuning_window_parts.h"
#include "platform/built_in_layout.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "program/settings_file.h"
#include "zv/files.h"

namespace {
constexpr const char* kTrivialWordsWindowName = "TrivialWordsWindow";
using zv::layoutRect;

// Left edges in layout units, one set per list. The tops and sizes are the same for all three
// columns and stand in the constructor.
struct Column {
    int sliderLeft, listLeft, boxLeft, addLeft, removeLeft;
};
constexpr Column kColumns[3] = {
    {360, 360, 195, 1275, 390},
    {2940, 2775, 2655, 3735, 2850},
    {5295, 5280, 5130, 6210, 5295},
};
}  // namespace

TrivialWordsWindow& trivialWordsWindow() { return zv::form<TrivialWordsWindow>(); }

TrivialWordsWindow::TrivialWordsWindow() : zv::Form(kTrivialWordsWindowName, nullptr, Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Trivial Words");
    setFixedSize(7575 / 15, 5370 / 15);
    for (int i = 0; i < 3; ++i) {
        const Column& c = kColumns[i];
        // Captured by value in the slots below, so each button and slider keeps its own list
        // number after the loop has moved on.
        const int list = i + 1;
        zv::tuning::caption(this, "Trivial words " + QString::number(list), layoutRect(c.listLeft, 300, 1935, 330), true);
        valueSliders[i] = zv::pixelSlider(this, 0, 10, 0, layoutRect(c.sliderLeft, 720, 1755, 390));
        wordLists[i] = new QListWidget(this);
        wordLists[i]->setGeometry(layoutRect(c.listLeft, 1290, 1935, 2985));
        newWordBoxes[i] = new QLineEdit(this);
        newWordBoxes[i]->setGeometry(layoutRect(c.boxLeft, 4455, 985, 285));
        addButtons[i] = zv::raisedButton(this, "Add", layoutRect(c.addLeft, 4365, 1130, 380));
        removeButtons[i] = zv::raisedButton(this, "Remove", layoutRect(c.removeLeft, 4830, 1880, 380));
        connect(valueSliders[i], &zv::Slider::valueChanged, this,
                zv::guardedSlot(kTrivialWordsWindowName, "onValueChanged", [this, list] { onValueChanged(list); }));
        addButtons[i]->onClicked = zv::guardedSlot(kTrivialWordsWindowName, "onAddClicked", [this, list] { onAddClicked(list); });
        removeButtons[i]->onClicked = zv::guardedSlot(kTrivialWordsWindowName, "onRemoveClicked", [this, list] { onRemoveClicked(list); });
    }
    // The four move buttons differ only in text, place and direction, so one handler serves them,
    // with from and to fixed here.
    auto move = [this](const char* text, QRect place, int from, int to) {
        zv::PictureArea* button = zv::raisedButton(this, text, place);
        button->onClicked = zv::guardedSlot(kTrivialWordsWindowName, "onMoveClicked", [this, from, to] { onMoveClicked(from, to); });
        return button;
    };
    moveSecondToFirstButton = move("<", layoutRect(2340, 2205, 400, 315), 2, 1);
    moveFirstToSecondButton = move(">", layoutRect(2310, 2550, 400, 315), 1, 2);
    moveThirdToSecondButton = move("<", layoutRect(4815, 2205, 400, 315), 3, 2);
    moveSecondToThirdButton = move(">", layoutRect(4800, 2535, 385, 315), 2, 3);
}

void TrivialWordsWindow::onLoad() {
    for (int list = 1; list <= 3; ++list) zv::quietly([this, list] { showEntries(list); });
    // The slider keeps the value within 0 to 10 and, when that moves it, stores the value back.
    for (int i = 0; i < 3; ++i) {
        zv::quietly([this, i] {
            // The weight is kept as text; one that does not parse as a 16-bit number shows as 0. A
            // stored "12" moves the slider to 10, and "10" is stored in its place.
            const std::optional<int16_t> value = zv::int16Value(zv::programState().trivialCategoryWeights[i]);
            valueSliders[i]->setValue(value.value_or(0));
        });
    }
}

void TrivialWordsWindow::showEntries(int list) {
    QListWidget* box = wordLists[list - 1];
    box->clear();
    for (const std::string& entry : zv::trivialWordLists().entries[list - 1]) box->addItem(zv::toQt(entry));
}

// Having no choice and choosing the blank line's empty entry look the same to the callers, and
// both make Remove and Move do nothing.
std::string TrivialWordsWindow::chosenWord(int list) const {
    QListWidgetItem* item = zv::chosenItem(wordLists[list - 1]);
    return item ? zv::fromQt(item->text()) : std::string();
}

// Expects the change to be in the list's text already. The result matters to callers that have a
// further step: Add empties its box and Move touches the second list only on true.
bool TrivialWordsWindow::saveAndReload(int list, bool tellEngine) {
    auto& lists = zv::trivialWordLists();
    std::string& text = lists.texts[list - 1];
    const std::string file = zv::trivialWordsFile(list);
    // A list whose file could not be read holds only what was typed since: writing it would lose the file.
    if (std::string unread; zv::readTextFileChecked(zv::dataPath(file), unread) == zv::FileRead::Unreadable) {
        zv::showMessage(zv::fileNotReadMessage(zv::dataPath(file)) + " It is kept as it is, so the word list was not changed.");
        return false;
    }
    // The extra CR LF restores the blank line that an add or a remove used up. A text of "a", CR
    // LF, CR LF becomes "a", CR LF, "b", CR LF on adding "b", and the file then ends in CR LF, CR
    // LF again, ready for the next word.
    if (!zv::writeDataFile(file, text + "\r\n")) {
        // The list goes back to what its file holds, so that what is shown is what is kept.
        std::string kept;
        // Only the text is put back; the entries and the list box were not changed yet and still
        // match the file.
        if (zv::readTextFile(zv::dataPath(file), kept)) text = std::move(kept);
        zv::showMessage(zv::fileNotWrittenMessage(zv::dataPath(file)) + " The word list was not changed.");
        return false;
    }
    // What was just written is what the file holds, should it not read back.
    if (!zv::readTextFile(zv::dataPath(file), text)) text += "\r\n";
    lists.entries[list - 1] = zv::trivialWordEntries(text);
    // Only Add passes true. Remove and Move change the file and the program's lists without
    // sending the engine a new text.
    if (tellEngine) {
        if (list == 1) zv::engine().SetTrivs1(text.c_str());
        else if (list == 2) zv::engine().SetTrivs2(text.c_str());
        else zv::engine().SetTrivs3(text.c_str());
    }
    // Refilling the box drops the selection, so a further Remove or Move needs a new choice.
    showEntries(list);
    return true;
}

// Stores the value as text in the program state, the form onLoad parses; no file is written here.
void TrivialWordsWindow::onValueChanged(int list) {
    zv::programState().trivialCategoryWeights[list - 1] = std::to_string(valueSliders[list - 1]->value());
}

// The checks come before the shared text is touched, so a refused word changes nothing. A word
// already in the list is added a second time, and Remove later takes out both.
void TrivialWordsWindow::onAddClicked(int list) {
    QLineEdit* box = newWordBoxes[list - 1];
    if (!zv::storableOrTold(box->text(), "word")) return;
    // One word a line: a pasted line break would add a second word nobody typed as one.
    if (!zv::keepsRecordOrTold(box->text(), "word", "", "the trivial-words file")) return;
    const std::string word = zv::fromQt(box->text());
    if (word.empty()) return;
    zv::addTrivialWord(zv::trivialWordLists().texts[list - 1], word);
    // The typed word stays in the box when the save fails, so the user can try again without
    // retyping it.
    if (saveAndReload(list, true)) box->clear();
}

void TrivialWordsWindow::onRemoveClicked(int list) {
    const std::string word = chosenWord(list);
    if (word.empty()) return;
    zv::removeTrivialWord(zv::trivialWordLists().texts[list - 1], word);
    saveAndReload(list, false);
}

// The word leaves the first list and that file is saved before the second list is touched. If the
// first save fails, the move ends there with the target list unchanged. Several copies in the
// first list arrive as one word in the second.
void TrivialWordsWindow::onMoveClicked(int from, int to) {
    const std::string word = chosenWord(from);
    if (word.empty()) return;
    // A reference to the shared texts, not a copy: saveAndReload works on the same strings and
    // would not see changes made to a copy.
    auto& texts = zv::trivialWordLists().texts;
    zv::removeTrivialWord(texts[from - 1], word);
    if (!saveAndReload(from, false)) return;
    zv::addTrivialWord(texts[to - 1], word);
    if (!saveAndReload(to, false)) {
        // The word goes back where it was rather than out of both lists.
        zv::addTrivialWord(texts[from - 1], word);
        // The word returns at the first blank line, not necessarily at its old place, and a single
        // copy comes back even if several were removed.
        saveAndReload(from, false);
        return;
    }
    // Reached only when both files were saved. Of the four directions this one alone empties an
    // entry box, that of list 3.
    if (from == 2 && to == 3) newWordBoxes[2]->clear();
}
