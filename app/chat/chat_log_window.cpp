#include "chat/chat_log_window.h"

#include <QFileDialog>
#include <QScrollBar>
#include <QTextCursor>

#include "chat/chat_log.h"
#include "chat/chat_turn.h"
#include "controls/storable_text.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "zv/files.h"
#include "zv/text.h"

namespace {

constexpr const char* kChatLogWindowName = "ChatLogWindow";

// The log holds CR LF line ends; the text box holds LF.
std::string logAsShown(std::string log) {
    zv::replaceExact(log, "\r\n", "\n");
    return log;
}

QString logToBox(std::string log) { return zv::toQt(logAsShown(std::move(log))); }

std::string boxToLog(const QString& text) {
    std::string log = zv::fromQt(text);
    zv::replaceExact(log, "\r\n", "\n");
    zv::replaceExact(log, "\n", "\r\n");
    return log;
}

}  // namespace

ChatLogWindow& chatLogWindow() { return zv::form<ChatLogWindow>(); }

ChatLogWindow::ChatLogWindow() : zv::Form(kChatLogWindowName) {
    openCentred();
    using zv::layoutRect;
    setWindowTitle("Chat Log");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(410, 234);
    logBox = new QPlainTextEdit(this);
    logBox->setGeometry(layoutRect(135, 120, 5880, 2760));
    logBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    saveButton = zv::raisedButton(this, "SAVE CHATLOG", layoutRect(2145, 3030, 1665, 420));
    saveButton->onClicked = zv::guardedSlot(kChatLogWindowName, "onSaveClicked", [this] { onSaveClicked(); });
    connect(logBox, &QPlainTextEdit::textChanged, this, [this] { onLogEdited(); });
}

void ChatLogWindow::onLoad() {
    refresh();
}

void ChatLogWindow::onUnload(bool& keepLoaded) {
    if (zv::programState().shuttingDown) return;
    keepLoaded = true;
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
    if (refreshing_) return;
    std::string& log = zv::chat::chatTurn().state().chatLog;
    // What the user types into the log is part of it, and goes into the file it is saved to.
    if (zv::refuseUnstorableLetter(logBox, logAsShown(log), "chat log")) return;
    log = boxToLog(logBox->toPlainText());
}

std::function<std::string(const std::string&)>& ChatLogWindow::saveFileChooser() {
    static std::function<std::string(const std::string&)> chooser = [](const std::string& startFolder) {
        QFileDialog dialog(nullptr, "Save Chat Log", QString::fromStdString(startFolder), "Text Files (*.txt)");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
        return dialog.selectedFiles().front().toStdString();
    };
    return chooser;
}

void ChatLogWindow::onSaveClicked() {
    // The log is the user's own text: the dialog starts where she keeps her documents, not in the
    // program's folder.
    const std::string path = saveFileChooser()(zv::programState().usersDocumentsFolder);
    if (path.empty()) return;
    if (!zv::writeFileAtomic(path, zv::chat::chatLogFileText(zv::chat::chatTurn().state().chatLog)))
        zv::showMessage(zv::fileNotWrittenMessage(path) + " The chat log was not saved.");
}
