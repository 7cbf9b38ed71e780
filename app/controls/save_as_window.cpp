#include "controls/save_as_window.h"

#include <QFont>
#include <QLabel>
#include <utility>

#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"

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
}

void SaveAsWindow::onSaveClicked() {
    const SaveAsOutcome outcome = saveUnder(fromQt(nameBox->text()));
    if (!outcome.problem.empty()) showMessage(outcome.problem);
    if (outcome.saved) hide();
}

}  // namespace zv
