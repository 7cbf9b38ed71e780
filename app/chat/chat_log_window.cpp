#include "chat/chat_log_window.h"

#include <QFileDialog>
#include <QLabel>
#include <QScrollBar>
#include <QTextCursor>

#include "chat/chat_log.h"
#include "chat/chat_wiring.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "startup/module1.h"
#include "zv/files.h"
#include "zv/text.h"

namespace {

// The log holds CR LF line ends; the text box holds LF.
QString logToBox(std::string log) {
    zv::replaceExact(log, "\r\n", "\n");
    return zv::toQt(log);
}

std::string boxToLog(const QString& text) {
    std::string log = zv::fromQt(text);
    zv::replaceExact(log, "\r\n", "\n");
    zv::replaceExact(log, "\n", "\r\n");
    return log;
}

using zv::raisedButton;
using zv::twips;

}  // namespace

// ---- ChatLog ----

ChatLogWindow& chatLogWindow() { return zv::form<ChatLogWindow>(); }

ChatLogWindow::ChatLogWindow() : zv::Form("ChatLog") {
    setWindowTitle("Chat Log");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(410, 234);
    logBox = new QPlainTextEdit(this);
    logBox->setGeometry(twips(135, 120, 5880, 2760));
    logBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    saveButton = raisedButton(this, "SAVE CHATLOG", twips(2145, 3030, 1665, 420));
    saveButton->onClicked = zv::guardedSlot("ChatLog", "Picture1_Click", [this] { onSaveClicked(); });
    connect(logBox, &QPlainTextEdit::textChanged, this, [this] { onLogEdited(); });
}

void ChatLogWindow::onLoad() {
    refresh();
}

void ChatLogWindow::onUnload(int16_t& cancel) {
    if (Module1::programState().shuttingDown) return;
    cancel = 1;
    hide();
}

void ChatLogWindow::refresh() {
    refreshing_ = true;
    logBox->setPlainText(logToBox(zv::chat::chatTurn().state().chatLog));
    refreshing_ = false;
    caretToEnd();
}

void ChatLogWindow::caretToEnd() {
    logBox->moveCursor(QTextCursor::End);
    logBox->ensureCursorVisible();
    // The caret may already count as seen on a half-shown last line; the newest entry shows whole.
    logBox->verticalScrollBar()->setValue(logBox->verticalScrollBar()->maximum());
}

void ChatLogWindow::onLogEdited() {
    // What the user types into the log is part of it.
    if (!refreshing_) zv::chat::chatTurn().state().chatLog = boxToLog(logBox->toPlainText());
}

std::function<std::string()>& ChatLogWindow::saveFileChooser() {
    static std::function<std::string()> chooser = [] {
        QFileDialog dialog(nullptr, "Save Chat Log", QString(), "Text Files (*.txt)");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
        return dialog.selectedFiles().front().toStdString();
    };
    return chooser;
}

void ChatLogWindow::onSaveClicked() {
    const std::string path = saveFileChooser()();
    if (path.empty()) return;
    if (!zv::writeFileAtomic(path, zv::chat::chatLogFileText(zv::chat::chatTurn().state().chatLog)))
        ZV_RAISE(zv::kErrPathNotFound, "Path not found: " + path);
}

// ---- MsgReplace ----

ReplaceReplyWindow& replaceReplyWindow() { return zv::form<ReplaceReplyWindow>(); }

ReplaceReplyWindow::ReplaceReplyWindow() : zv::Form("MsgReplace") {
    setWindowTitle("Message Replace");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(398, 244);
    auto* instructions = new QLabel(
        "Select checkbox of comment you would like to edit, click Copy, Edit, and click DO IT. "
        "Delete deletes all instances of that comment.",
        this);
    instructions->setWordWrap(true);
    instructions->setGeometry(8, 4, 382, 44);
    auto* heading = new QLabel("Previous Zuva Messages", this);
    heading->setGeometry(twips(465, 840, 4695, 285));
    auto* replaceLabel = new QLabel("Replace with:", this);
    replaceLabel->setGeometry(twips(465, 2190, 3000, 285));

    auto line = [this](QRect place) {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->setGeometry(place);
        return edit;
    };
    // The painted Delete buttons were narrower than the caption standing in for them needs: they
    // keep their tops and use the room between the lines and the window's edge.
    auto deleteButton = [](int top) { return twips(5190, top, 750, 240); };
    auto check = [this](QRect place) {
        auto* c = new QCheckBox(this);
        c->setGeometry(place.adjusted(0, 0, 8, 6));
        return c;
    };
    oldestReplyCheck = check(twips(210, 1200, 200, 200));
    oldestReplyBox = line(twips(465, 1140, 4695, 285));
    deleteOldestButton = raisedButton(this, "Delete", deleteButton(1140));
    middleReplyCheck = check(twips(210, 1470, 200, 270));
    middleReplyBox = line(twips(465, 1440, 4695, 285));
    deleteMiddleButton = raisedButton(this, "Delete", deleteButton(1455));
    newestReplyCheck = check(twips(210, 1830, 200, 200));
    newestReplyBox = line(twips(450, 1755, 4695, 285));
    deleteNewestButton = raisedButton(this, "Delete", deleteButton(1770));
    copyButton = raisedButton(this, "Copy", twips(3915, 2085, 525, 360));
    copyButton->hide();
    replacementBox = new QLineEdit(this);
    replacementBox->setGeometry(twips(465, 2475, 4695, 285));
    exitButton = raisedButton(this, "EXIT", twips(3915, 3030, 930, 435));
    applyButton = raisedButton(this, "DO IT", twips(4905, 3030, 930, 435));

    const char* m = "MsgReplace";
    connect(oldestReplyCheck, &QCheckBox::toggled, this, zv::guardedSlot(m, "Check3_Click", [this] { onOldestReplyToggled(); }));
    connect(middleReplyCheck, &QCheckBox::toggled, this, zv::guardedSlot(m, "Check4_Click", [this] { onMiddleReplyToggled(); }));
    connect(newestReplyCheck, &QCheckBox::toggled, this, zv::guardedSlot(m, "Check6_Click", [this] { onNewestReplyToggled(); }));
    exitButton->onClicked = zv::guardedSlot(m, "Image1_Click", [this] { onExitClicked(); });
    applyButton->onClicked = zv::guardedSlot(m, "Image2_Click", [this] { onApplyClicked(); });
    deleteOldestButton->onClicked = zv::guardedSlot(m, "Picture12_Click", [this] { onDeleteOldestClicked(); });
    deleteMiddleButton->onClicked = zv::guardedSlot(m, "Picture13_Click", [this] { onDeleteMiddleClicked(); });
    deleteNewestButton->onClicked = zv::guardedSlot(m, "Picture19_Click", [this] { onDeleteNewestClicked(); });
    copyButton->onClicked = zv::guardedSlot(m, "Picture15_Click", [this] { onCopyClicked(); });
    refresh();
}

QCheckBox* ReplaceReplyWindow::lineCheck(int line) const { return line == 0 ? oldestReplyCheck : line == 1 ? middleReplyCheck : newestReplyCheck; }
QLineEdit* ReplaceReplyWindow::lineBox(int line) const { return line == 0 ? oldestReplyBox : line == 1 ? middleReplyBox : newestReplyBox; }

int ReplaceReplyWindow::tickedLine() const {
    for (int i = 0; i < 3; ++i)
        if (lineCheck(i)->isChecked()) return i;
    return -1;
}

void ReplaceReplyWindow::refresh() {
    const auto& lines = zv::chat::chatTurn().state().replaceLines;
    for (int i = 0; i < 3; ++i) lineBox(i)->setText(zv::toQt(lines[static_cast<std::size_t>(i)]));
}

void ReplaceReplyWindow::open() {
    for (int i = 0; i < 3; ++i) lineCheck(i)->setChecked(false);
    replacementBox->clear();
    show();
}

void ReplaceReplyWindow::onLineTicked(int line) {
    if (!lineCheck(line)->isChecked()) return;
    for (int i = 0; i < 3; ++i)
        if (i != line) lineCheck(i)->setChecked(false);
    replacementBox->setText(lineBox(line)->text());
}

void ReplaceReplyWindow::onOldestReplyToggled() { onLineTicked(0); }
void ReplaceReplyWindow::onMiddleReplyToggled() { onLineTicked(1); }
void ReplaceReplyWindow::onNewestReplyToggled() { onLineTicked(2); }

void ReplaceReplyWindow::onExitClicked() { zv::chat::chatTurn().leaveReplaceWindow(); }

void ReplaceReplyWindow::onApplyClicked() {
    zv::chat::chatTurn().replaceReply(tickedLine(), zv::fromQt(replacementBox->text()));
}

void ReplaceReplyWindow::onDeleteOldestClicked() { zv::chat::chatTurn().deleteReply(0); }
void ReplaceReplyWindow::onDeleteMiddleClicked() { zv::chat::chatTurn().deleteReply(1); }
void ReplaceReplyWindow::onDeleteNewestClicked() { zv::chat::chatTurn().deleteReply(2); }

void ReplaceReplyWindow::onCopyClicked() {
    const int line = tickedLine();
    if (line < 0) {
        zv::showMessage("Please select a comment by clicking on its checkbox");
        return;
    }
    replacementBox->setText(lineBox(line)->text());
}

void ReplaceReplyWindow::onUnload(int16_t& cancel) {
    // Closed from its title bar the window goes, and the three lines with it.
    (void)cancel;
    zv::chat::chatTurn().state().replaceLines = {};
}

// ---- Done ----

ReplaceDoneWindow& replaceDoneWindow() { return zv::form<ReplaceDoneWindow>(); }

ReplaceDoneWindow::ReplaceDoneWindow() : zv::Form("Done") {
    setWindowTitle("DONE!");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(155, 71);
    auto* face = new QLabel("DONE !", this);
    face->setAlignment(Qt::AlignCenter);
    face->setGeometry(rect());
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = face->font();
    font.setPointSize(18);
    font.setBold(true);
    face->setFont(font);
    setStyleSheet("background-color: rgb(250, 246, 220);");
}

void ReplaceDoneWindow::mousePressEvent(QMouseEvent*) { zv::guarded("Done", "Form_Click", [this] { onClicked(); }); }

void ReplaceDoneWindow::onClicked() { hide(); }
