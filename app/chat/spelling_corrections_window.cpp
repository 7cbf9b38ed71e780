/*
 * Lets the user view, add and delete spelling corrections, and opens a chosen one in the edit
 * window. The two lists show the table's pairs in file order, so a list row number is also the
 * index into the pairs. Saving and deleting change the table's text, write it to the file and then
 * reload, which is what brings both the pairs and the lists up to date. The chat turn corrects
 * typed lines from this same table.
 */
#include "chat/spelling_corrections_window.h"

#include "chat/edit_spelling_correction_window.h"
#include "chat/rule_editor_widgets.h"
#include "chat/spelling.h"
#include "chat/table_files.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"

using namespace zv::chat::rule_editor;

namespace {

constexpr const char* kSpellingCorrectionsWindowName = "SpellingCorrectionsWindow";

}  // namespace

SpellingCorrectionsWindow& spellingCorrectionsWindow() { return zv::form<SpellingCorrectionsWindow>(); }

SpellingCorrectionsWindow::SpellingCorrectionsWindow() : zv::Form(kSpellingCorrectionsWindowName) {
    openCentred();
    using zv::raisedButton;
    setWindowTitle("Spellchecker");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(749, 349);
    caption(this, "Spellchecker", QRect(29, 10, 400, 40));
    misspellingList = new QListWidget(this);
    misspellingList->setGeometry(29, 66, 296, 134);
    correctionList = new QListWidget(this);
    correctionList->setGeometry(342, 66, 296, 134);
    misspellingBox = new QLineEdit(this);
    misspellingBox->setGeometry(26, 240, 219, 27);
    correctionBox = new QLineEdit(this);
    correctionBox->setGeometry(408, 240, 219, 27);
    caption(this, "change to", QRect(262, 240, 140, 27), false)->setAlignment(Qt::AlignCenter);
    editButton = raisedButton(this, "Edit", QRect(650, 82, 89, 44));
    deleteButton = raisedButton(this, "Delete", QRect(649, 131, 89, 44));
    saveButton = raisedButton(this, "SAVE", QRect(274, 281, 126, 60));

    // Each list passes its choice to the other, so the later handlers can ask the misspelling list
    // alone for the row.
    zv::connectChoiceChanged(misspellingList, this,
                             zv::guardedSlot(kSpellingCorrectionsWindowName, "onMisspellingRowChosen", [this] { onMisspellingRowChosen(); }));
    zv::connectChoiceChanged(correctionList, this,
                             zv::guardedSlot(kSpellingCorrectionsWindowName, "onCorrectionRowChosen", [this] { onCorrectionRowChosen(); }));
    editButton->onClicked = zv::guardedSlot(kSpellingCorrectionsWindowName, "onEditClicked", [this] { onEditClicked(); });
    deleteButton->onClicked = zv::guardedSlot(kSpellingCorrectionsWindowName, "onDeleteClicked", [this] { onDeleteClicked(); });
    saveButton->onClicked = zv::guardedSlot(kSpellingCorrectionsWindowName, "onSaveClicked", [this] { onSaveClicked(); });
}

void SpellingCorrectionsWindow::onLoad() { reloadCorrections(); }

void SpellingCorrectionsWindow::reloadCorrections() {
    misspellingList->clear();
    correctionList->clear();
    zv::chat::SpellTable& table = spellTable();
    // With no file to read, the pairs are emptied and both lists stay blank, but the table keeps
    // its text.
    zv::chat::loadSpellTable(table, zv::chat::readTableFile(zv::chat::kSpellFile));
    // Every pair gets a row in both lists, even one with an empty side or a duplicate. Skipping
    // one here would shift the rows after it, and Delete and Edit would then act on the wrong
    // pair.
    for (const zv::chat::SpellPair& pair : table.pairs) {
        misspellingList->addItem(rowText(pair.wrongRow));
        correctionList->addItem(rowText(pair.rightRow));
    }
}

void SpellingCorrectionsWindow::onMisspellingRowChosen() { followRow(misspellingList, correctionList); }
void SpellingCorrectionsWindow::onCorrectionRowChosen() { followRow(correctionList, misspellingList); }

void SpellingCorrectionsWindow::onSaveClicked() {
    zv::chat::SpellTable& table = spellTable();
    // Only the misspelling is barred from holding "#", because the first "#" in a line ends it; a
    // correction such as "C#" reads back whole. This check also turns away line breaks, which
    // addSpellPair does not look for.
    if (refusesWhatTheFileCannotKeep({{misspellingBox, "misspelling", "#"}, {correctionBox, "correction"}}, "the spelling file")) return;
    // A null message means the pair is now in the table's text. On a refusal the text is
    // unchanged, so leaving without a write or a reload is enough.
    if (const char* refused = zv::chat::refusalMessage(zv::chat::addSpellPair(table, boxText(misspellingBox),
                                                                              boxText(correctionBox)))) {
        zv::showMessage(refused);
        return;
    }
    // What the user typed stays in the boxes when the file keeps its old pairs.
    if (zv::chat::writeTableFile(zv::chat::kSpellFile, zv::chat::spellFileText(table.tableText))) {
        misspellingBox->clear();
        correctionBox->clear();
    }
    // addSpellPair does not touch the parsed pairs, so the new row appears only through this
    // reload.
    reloadCorrections();
}

void SpellingCorrectionsWindow::onDeleteClicked() {
    const int row = chosenRow(misspellingList);
    zv::chat::SpellTable& table = spellTable();
    if (row < 0) return;
    const auto index = static_cast<std::size_t>(row);
    // An empty misspelling row reads as no selection.
    if (index >= table.pairs.size() || table.pairs[index].wrongRow.empty()) return;
    // Removes every equal copy from the text, so deleting one of two identical rows makes both
    // disappear after the reload.
    if (!zv::chat::deleteSpellPair(table, index)) return;
    // A file that cannot be written keeps the pair: the reload shows it again.
    zv::chat::writeTableFile(zv::chat::kSpellFile, zv::chat::spellFileText(table.tableText));
    reloadCorrections();
}

void SpellingCorrectionsWindow::onEditClicked() {
    const int row = chosenRow(misspellingList);
    const zv::chat::SpellTable& table = spellTable();
    if (row < 0 || static_cast<std::size_t>(row) >= table.pairs.size()) return;
    // Refers into the shared table and is still read in the last line, so the pairs must not be
    // reloaded before then.
    const zv::chat::SpellPair& pair = table.pairs[static_cast<std::size_t>(row)];
    if (pair.wrongRow.empty() || pair.rightRow.empty()) return;  // an empty row reads as no selection
    EditSpellingCorrectionWindow& edit = editSpellingCorrectionWindow();
    edit.show();
    // Hands over the row texts and not the cleaned words, because storeEditedSpellPair finds the
    // opened pair by comparing rows. A cleaned word would miss a row that holds a line feed.
    edit.openPair(pair.wrongRow, pair.rightRow);
}
