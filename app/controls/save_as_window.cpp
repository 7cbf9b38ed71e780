/*
 * Runs the Save As dialog and the row handling that lists of named entries share. A click on Save
 * or Enter in the name box leads to onSaveClicked, which checks the text, trims it and passes it
 * to the derived window's saveUnder. The outcome decides whether a message appears and whether the
 * window hides. The list helpers compare names without regard to case.
 */
#include "controls/save_as_window.h"

#include <QFont>
#include <QLabel>
#include <QSignalBlocker>
#include <utility>

#include "controls/storable_text.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "zv/letters.h"
#include "zv/text.h"

namespace zv {

SaveAsWindow::SaveAsWindow(std::string reportName, const SaveAsShape& shape)
    : Form(std::move(reportName), nullptr, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle("Save Profile");
    setFixedSize(shape.clientSize);
    if (shape.opensCentred) openCentred();
    auto* caption = new QLabel(shape.caption, this);
    caption->setGeometry(shape.captionPlace);
    caption->setWordWrap(shape.captionWraps);
    nameBox = new QLineEdit(this);
    nameBox->setGeometry(shape.nameBoxPlace);
    QFont bold = nameBox->font();
    bold.setBold(true);
    nameBox->setFont(bold);
    saveButton = raisedButton(this, "Save", shape.savePlace);
    saveButton->onClicked = guardedSlot(this->reportName().c_str(), "onSaveClicked", [this] { onSaveClicked(); });
    // The Save area takes no keyboard focus, so Enter in the name box is how a keyboard user saves.
    setDefaultAction("onSaveClicked", [this] { onSaveClicked(); });
}

SaveAsShape recordSaveAsShape(const QString& what, QSize formSize, int captionWidth, int saveTop) {
    SaveAsShape s;
    // Whole-number division drops the rest: 3100 by 1500 gives 206 by 100 pixels.
    s.clientSize = {formSize.width() / 15, formSize.height() / 15};
    s.caption = "Name your " + what + ":";
    s.captionPlace = layoutRect(525, 180, captionWidth, 390);
    s.nameBoxPlace = layoutRect(525, 660, 1995, 390);
    s.savePlace = layoutRect(1860, saveTop, 1050, 285);
    s.opensCentred = true;
    return s;
}

void SaveAsWindow::onSaveClicked() {
    // The check comes before fromQt, so a refused name never reaches saveUnder and the window
    // stays open for correction.
    if (!storableOrTold(nameBox->text())) return;
    const SaveAsOutcome outcome = saveUnder(trimBlanks(fromQt(nameBox->text())));
    // Message and hiding are decided separately: an outcome can carry a problem and still count as
    // saved.
    if (!outcome.problem.empty()) showMessage(outcome.problem);
    if (outcome.saved) hide();
}

QListWidgetItem* rowNamed(const QListWidget* list, const std::string& name) {
    for (int i = 0; i < list->count(); ++i)
        if (equalsNoCase(fromQt(list->item(i)->text()), name)) return list->item(i);
    return nullptr;
}

std::vector<std::string> rowNames(const QListWidget* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list->count(); ++i) names.push_back(fromQt(list->item(i)->text()));
    return names;
}

void addRowOnce(QListWidget* list, const std::string& name) {
    // With a row "Home", adding "HOME" changes nothing and the old spelling stays.
    if (!rowNamed(list, name)) list->addItem(toQt(name));
}

void takeRow(QListWidget* list, QListWidgetItem* row) {
    if (!row) return;
    // Taking the current row makes Qt move the current row to a neighbour; the blocker keeps the
    // list's signals quiet until the selection is cleared too.
    const QSignalBlocker quiet(list);
    // takeItem passes ownership to the caller, so the row must be deleted here.
    delete list->takeItem(list->row(row));
    list->clearSelection();
    list->setCurrentRow(-1);
}

bool askToReplace(const std::string& what, const std::string& name) {
    return showMessage("There is already a " + what + " called " + name + ". Do you want to replace it?",
                       MessageButtons::YesNo, "Replace?") == MessageResult::Yes;
}

}  // namespace zv
