/*
 * Shows the related-words text as a grid and turns the user's clicks into edits of that text. A
 * click on a cell stores the word and the text it showed; Change and Delete look the record up by
 * these, alter the shared string in place, patch the grid and hand the whole string to the engine.
 * Teaching a pair or loading a file changes the string too, after which the grid is rebuilt from
 * it. Loading checks the file and writes a backup before the table is replaced, while saving
 * writes the cells as the grid shows them.
 */
#include "personality/related_words_window.h"

#include <QFileDialog>
#include <QFont>
#include <QHeaderView>

#include "program/chat_text.h"
#include "personality/personality_state.h"
#include "personality/related_words.h"
#include "personality/tuning_window_parts.h"
#include "controls/storable_text.h"
#include "platform/built_in_layout.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "zv/files.h"
#include "zv/text.h"

namespace {
constexpr const char* kRelatedWordsWindowName = "RelatedWordsWindow";
constexpr const char* kEmptyCell = "Empty";
constexpr const char* kBackupFile = "Data\\lastcsv_bu.csv";

using zv::layoutRect;
using zv::tuning::caption;

// A reference to the program's own string, not a copy: an edit made through it needs no storing
// back.
std::string& relatedWords() { return zv::personalityTexts().relatedWordsText; }

// The engine gets the whole table each time, so a handler that changes the string calls this
// afterwards; otherwise the engine would go on with the table it was given before.
void handToEngine() { zv::engine().LoadDT2(relatedWords().c_str()); }

// Returns a function that builds its dialog when it is called, so a stored chooser holds no widget
// between calls. exec() waits until the dialog closes, and cancelling gives an empty path.
std::function<std::string()> fileDialog(bool save) {
    return [save] {
        QFileDialog dialog(nullptr, save ? "Save Excel" : "Load Excel", QString(), "CSV Files (*.csv)");
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // With this option the dialog does not ask before an existing file is chosen for saving.
        // For loading, the file must already exist.
        if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
        else dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
        return dialog.selectedFiles().front().toStdString();
    };
}
}  // namespace

RelatedWordsWindow& relatedWordsWindow() { return zv::form<RelatedWordsWindow>(); }

std::function<std::string()>& RelatedWordsWindow::openFileChooser() {
    // Made on the first call and kept. The caller gets a reference, so assigning to it changes
    // what later calls ask.
    static std::function<std::string()> chooser = fileDialog(false);
    return chooser;
}

std::function<std::string()>& RelatedWordsWindow::saveFileChooser() {
    static std::function<std::string()> chooser = fileDialog(true);
    return chooser;
}

RelatedWordsWindow::RelatedWordsWindow() : zv::Form(kRelatedWordsWindowName, nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("Related");
    // The divisions give a window of 595 by 335 that cannot be resized, so the controls can stand
    // at fixed places without a layout.
    setFixedSize(8925 / 15, 5025 / 15);
    caption(this, "Click any Relation", layoutRect(150, 90, 4000, 255), true);
    wordsGrid = new QTableWidget(this);
    wordsGrid->setGeometry(layoutRect(150, 360, 8670, 2820));
    // Cells cannot be typed into: typed text reaches the table through newTextBox and teachingBox,
    // whose handlers check it first.
    wordsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wordsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    wordsGrid->verticalHeader()->hide();
    caption(this, "Change", layoutRect(150, 3495, 1500, 300), true)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chosenCellBox = new QLineEdit(this);
    chosenCellBox->setGeometry(layoutRect(1695, 3495, 1110, 300));
    chosenCellBox->setReadOnly(true);
    caption(this, "to", layoutRect(2850, 3495, 300, 300), true);
    newTextBox = new QLineEdit(this);
    newTextBox->setGeometry(layoutRect(3180, 3495, 1245, 315));
    changeButton = zv::raisedButton(this, "CHANGE", layoutRect(4545, 3195, 1215, 480));
    deleteButton = zv::raisedButton(this, "DELETE", layoutRect(5805, 3165, 1215, 510));
    importButton = zv::raisedButton(this, "Load Excel", layoutRect(7320, 3765, 1410, 540));
    exportButton = zv::raisedButton(this, "Save Excel", layoutRect(7305, 4365, 1410, 540));
    caption(this, "Type a new relation such as animal=dog and press Enter:", layoutRect(1950, 3900, 5200, 450));
    teachingBox = new QLineEdit(this);
    teachingBox->setGeometry(layoutRect(1950, 4425, 4410, 435));
    teachingBox->setFont(QFont("Sans Serif", 12, QFont::Bold));
    // Sends the box's events through eventFilter before the box itself gets them.
    teachingBox->installEventFilter(this);

    connect(wordsGrid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        zv::guarded(kRelatedWordsWindowName, "onCellClicked", [=, this] { onCellClicked(row, column); });
    });
    changeButton->onClicked = zv::guardedSlot(kRelatedWordsWindowName, "onChangeClicked", [this] { onChangeClicked(); });
    deleteButton->onClicked = zv::guardedSlot(kRelatedWordsWindowName, "onDeleteClicked", [this] { onDeleteClicked(); });
    importButton->onClicked = zv::guardedSlot(kRelatedWordsWindowName, "onImportClicked", [this] { onImportClicked(); });
    exportButton->onClicked = zv::guardedSlot(kRelatedWordsWindowName, "onExportClicked", [this] { onExportClicked(); });
}

void RelatedWordsWindow::onLoad() { fillGrid(); }

bool RelatedWordsWindow::eventFilter(QObject* watched, QEvent* event) {
    // The line is taken when Enter is released, and the event is passed on to the base class
    // whether or not a line was taken.
    if (watched == teachingBox && teachingKeys_.releasedHere(*event) == zv::KeysPressedHere::kEnterKey)
        zv::guarded(kRelatedWordsWindowName, "onTeachingLineEntered", [this] { onTeachingLineEntered(); });
    return zv::Form::eventFilter(watched, event);
}

void RelatedWordsWindow::fillGrid() {
    // clear() takes away the items and headers but keeps the row and column counts, so both are
    // set anew below.
    wordsGrid->clear();
    const std::string& text = relatedWords();
    const std::vector<zv::RelatedWordsRow> rows = zv::relatedWordsRows(text);
    // An empty text gets a single column without a label. The headers are kept in a member because
    // they also set the number of fields per row when the table is saved.
    headers_ = text.empty() ? std::vector<std::string>{""} : zv::relatedWordsHeaders(rows);
    wordsGrid->setColumnCount(static_cast<int>(headers_.size()));
    wordsGrid->setRowCount(static_cast<int>(rows.size()));
    QStringList labels;
    for (const std::string& h : headers_) labels << zv::toQt(h);
    wordsGrid->setHorizontalHeaderLabels(labels);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        setCell(r, 0, rows[r].word);
        // Item c goes into column c + 1. The headers hold one column more than the longest record
        // fills, so the last column gets no item in any row.
        for (int c = 0; c < static_cast<int>(rows[r].items.size()); ++c) setCell(r, c + 1, rows[r].items[c]);
    }
}

void RelatedWordsWindow::showTableAfresh() {
    newTextBox->clear();
    showTaughtPairs();
}

void RelatedWordsWindow::showTaughtPairs() {
    choice_.reset();
    chosenCellBox->clear();
    fillGrid();
}

void RelatedWordsWindow::setCell(int row, int column, const std::string& text) {
    // The table takes ownership of the new item and deletes the one it replaces in that cell.
    wordsGrid->setItem(row, column, new QTableWidgetItem(zv::toQt(text)));
}

std::vector<std::vector<std::string>> RelatedWordsWindow::shownRows() const {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < wordsGrid->rowCount(); ++r) {
        std::vector<std::string>& cells = rows.emplace_back();
        for (int c = 0; c < wordsGrid->columnCount(); ++c) {
            // A cell that was never set has no item, and item() gives null for it. It is read as
            // empty text, so each row comes out as wide as the grid.
            const QTableWidgetItem* item = wordsGrid->item(r, c);
            cells.push_back(item ? zv::fromQt(item->text()) : std::string());
        }
    }
    return rows;
}

void RelatedWordsWindow::onCellClicked(int row, int column) {
    if (wordsGrid->rowCount() == 0 || row < 0 || column < 0) return;
    const auto cell = [this, row](int c) {
        const QTableWidgetItem* item = wordsGrid->item(row, c);
        return item ? zv::fromQt(item->text()) : std::string();
    };
    // The texts are kept as well as the position, since grid and record can differ: after dog is
    // deleted from "%cat{|dog|cow|", cow still stands in column 2 of the grid although it is now
    // the record's first item.
    Choice chosen{row, column, cell(0), cell(column), false};
    // A cell blanked by a deletion counts as empty too, so Change on it adds an item at the end of
    // the record.
    chosen.empty = chosen.text.empty();
    choice_ = chosen;
    // The word "Empty" is only displayed; the stored text stays empty, and the flag tells such a
    // cell from an item that really reads Empty.
    chosenCellBox->setText(chosen.empty ? kEmptyCell : zv::toQt(chosen.text));
}

void RelatedWordsWindow::onChangeClicked() {
    const std::string newText = zv::fromQt(newTextBox->text());
    if (!choice_ || (choice_->empty && newText.empty())) return;
    // Both checks come before the string is touched, so a refused text changes neither the table
    // nor the engine.
    if (!zv::storableOrTold(newTextBox->text(), "word")) return;
    if (!zv::keepsRecordOrTold(newTextBox->text(), "word", "|%{}", "the related-words table")) return;
    std::string& text = relatedWords();
    // Column 0 holds the word and the other columns its items. An empty new text is turned down
    // for a word but removes a chosen item.
    if (choice_->column == 0) {
        // A word cannot become nothing: its record would lose its key.
        if (newText.empty() || !zv::renameRelatedWord(text, choice_->word, newText)) return;
        setCell(choice_->row, 0, newText);
    } else if (zv::changeRelatedItem(text, choice_->word, choice_->text, choice_->empty, newText)) {
        setCell(choice_->row, choice_->column, newText);
        newTextBox->clear();
    }
    handToEngine();
}

void RelatedWordsWindow::onDeleteClicked() {
    if (!choice_ || choice_->empty) return;
    std::string& text = relatedWords();
    if (choice_->column == 0) {
        // The row is blanked, not taken out, so the rows below it keep their numbers until the
        // grid is next filled.
        if (zv::removeRelatedRecord(text, choice_->word))
            for (int c = 0; c < wordsGrid->columnCount(); ++c) setCell(choice_->row, c, "");
    } else {
        switch (zv::removeRelatedItem(text, choice_->word, choice_->text)) {
            // The record was left as it is, so this case returns without handing anything to the
            // engine.
            case zv::ItemRemoval::OnlyItem:
                zv::showMessage("There is only 1 relation in this set. You can only change it or delete the parent word.");
                return;
            case zv::ItemRemoval::Removed:
                setCell(choice_->row, choice_->column, "");
                newTextBox->clear();
                break;
            case zv::ItemRemoval::NotFound: break;
        }
    }
    handToEngine();
}

void RelatedWordsWindow::onTeachingLineEntered() {
    const std::string line = zv::fromQt(teachingBox->text());
    // This refusal and the two below return before the box is cleared, so the typed line stays
    // there to be corrected.
    if (!zv::contains(line, "=")) {
        zv::showMessage(std::string("You need to use the ") + "=" + " to relate one concept with another");
        return;
    }
    if (!zv::storableOrTold(teachingBox->text(), "line")) return;
    // A pasted line break would split the records taught over lines; the table's own marks would
    // end a word or a record where the user did not.
    if (!zv::keepsRecordOrTold(teachingBox->text(), "line", "|%{}", "the related-words table")) return;
    zv::chat::teachRelatedWords(relatedWords(), line);
    handToEngine();
    // The whole grid is rebuilt, since a new pair can add a row or need another column.
    fillGrid();
    teachingBox->clear();
}

void RelatedWordsWindow::onImportClicked() {
    const std::string path = openFileChooser()();
    if (!path.empty()) importFile(path);
    // Runs after a cancelled or refused load as well: the grid is then rebuilt from the unchanged
    // text, which closes the gaps that deleted cells left.
    fillGrid();
}

// The table is replaced only by a file that reads whole and whose every line makes a record; a
// refused file changes nothing. Before the table is replaced, the table it replaces is kept in the
// import's backup, as a file that Load Excel reads back.
void RelatedWordsWindow::importFile(const std::string& path) {
    std::string fileText;
    if (!zv::readTextFile(path, fileText)) {
        zv::showMessage(zv::fileNotReadMessage(path) + " The related words were not changed.");
        return;
    }
    // The new table is held apart until the backup has been written, so a return before the
    // assignment below leaves the old one whole.
    const zv::CsvImport imported = zv::relatedWordsFromCsv(fileText);
    if (imported.refused) {
        // A badLine of 0 blames the file as a whole. The reason is a clause without a full stop,
        // which the message adds: "The file cannot be imported: it holds no word with related
        // words."
        const std::string where = imported.badLine > 0 ? "Line " + std::to_string(imported.badLine) + " of the file" : "The file";
        zv::showMessage(where + " cannot be imported: " + imported.reason + ". The related words were not changed.");
        return;
    }
    // This must come before the assignment below, while relatedWords() still holds the old table.
    // The backup is made from the text, not from the grid's cells.
    if (!zv::writeDataFile(kBackupFile, zv::relatedWordsTableCsv(relatedWords()))) {
        zv::showMessage(zv::fileNotWrittenMessage(zv::dataPath(kBackupFile)) +
                        " The related words were not changed, since the table they would replace could not be kept there.");
        return;
    }
    // The table is replaced, not merged: words that the file lacks are gone from it.
    relatedWords() = imported.text;
    handToEngine();
}

void RelatedWordsWindow::onExportClicked() {
    const std::string path = saveFileChooser()();
    if (path.empty()) return;
    // Saves the grid as it stands, so a deleted item leaves an empty field in its row;
    // relatedWordsFromCsv skips such fields when the file is loaded again.
    if (!zv::writeFileAtomic(path, zv::relatedWordsCsv(headers_, shownRows())))
        zv::showMessage(zv::fileNotWrittenMessage(path) + " The related words were not saved.");
}
