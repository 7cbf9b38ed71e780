/*
 * Lets the user change one spelling correction and puts it back in the shared spelling table and
 * its file. openPair must run before a save: it fills the boxes and remembers the pair in its
 * stored form, which the save uses to find what to replace. The save then changes the table in
 * memory, writes the whole file from the table's text and has the list window reload.
 */
#include "chat/edit_spelling_correction_window.h"

#include "chat/rule_editor_widgets.h"
#include "chat/spelling.h"
#include "chat/spelling_corrections_window.h"
#include "chat/table_files.h"
#include "platform/guard.h"
#include "platform/messagebox.h"

using namespace zv::chat::rule_editor;

namespace {

constexpr const char* kEditSpellingCorrectionWindowName = "EditSpellingCorrectionWindow";

}  // namespace

EditSpellingCorrectionWindow& editSpellingCorrectionWindow() { return zv::form<EditSpellingCorrectionWindow>(); }

EditSpellingCorrectionWindow::EditSpellingCorrectionWindow() : zv::Form(kEditSpellingCorrectionWindowName) {
    setWindowTitle("Spellchecker Edit");
    openCentred();
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(422, 178);
    setEditWindowBackground(*this);
    caption(this, "Make your changes and click Save.", QRect(28, 12, 383, 33));
    misspellingBox = new QLineEdit(this);
    misspellingBox->setGeometry(18, 62, 168, 22);
    correctionBox = new QLineEdit(this);
    correctionBox->setGeometry(230, 62, 168, 22);
    saveButton = makeSaveButton(this, QRect(164, 115, 81, 33));
    connect(saveButton, &QPushButton::clicked, this, zv::guardedSlot(kEditSpellingCorrectionWindowName, "onSaveClicked", [this] { onSaveClicked(); }));
}

// The raw rows are kept beside the box texts because the user edits the boxes, and the save still
// has to name the old pair. Both boxes are overwritten, so text left from an earlier edit does not
// carry over.
void EditSpellingCorrectionWindow::openPair(const std::string& wrongRow, const std::string& rightRow) {
    openedWrong_ = wrongRow;
    openedRight_ = rightRow;
    misspellingBox->setText(rowText(wrongRow));
    correctionBox->setText(rowText(rightRow));
}

void EditSpellingCorrectionWindow::onSaveClicked() {
    using zv::chat::SpellEdit;
    zv::chat::SpellTable& table = spellTable();
    if (refusesWhatTheFileCannotKeep({{misspellingBox, "misspelling", "#"}, {correctionBox, "correction"}}, "the spelling file")) return;
    const std::string wrong = boxText(misspellingBox), right = boxText(correctionBox);
    // Takes the old pair to look for and the new one to put in its place. An unchanged
    // openedWrong_ and openedRight_ let the user try again after a refusal.
    switch (zv::chat::storeEditedSpellPair(table, openedWrong_, openedRight_, wrong, right)) {
        case SpellEdit::Refused:
            // A pair saved with an empty misspelling would end the table for every later pair.
            zv::showMessage(zv::chat::refusalMessage(zv::chat::spellPairRefusal(wrong, right)));
            return;
        case SpellEdit::PairGone:
            // The edit stays in the boxes unless it is added: nothing the user typed is dropped unasked.
            if (zv::showMessage(zv::chat::kSpellPairGoneQuestion, zv::MessageButtons::YesNo) != zv::MessageResult::Yes)
                return;
            zv::chat::addSpellPair(table, wrong, right);
            break;
        case SpellEdit::Stored: break;
    }
    const bool written = zv::chat::writeTableFile(zv::chat::kSpellFile, zv::chat::spellFileText(table.tableText));
    // The list window reloads after a failed write too; the result decides just whether this
    // window closes.
    spellingCorrectionsWindow().reloadCorrections();
    // The edit stays open with what the user typed when the file keeps its old pairs.
    if (written) hide();
}
