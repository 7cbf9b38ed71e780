/*
 * Three small windows over the state the chat turn keeps: an editable view of the chat log that
 * can be saved, a window for replacing or deleting one of the last three engine replies, and a
 * confirmation that a click puts away. The log and the replies live in the turn's ChatState, and
 * refresh copies them into the boxes, so a later change in the state shows only after another
 * refresh. Log edits go back to the state at each change of the text; the replace window instead
 * hands the turn a line index (0 oldest, 2 newest) when a button is clicked.
 */
#include "chat/chat_windows.h"

#include <QFileDialog>
#include <QLabel>
#include <QScrollBar>
#include <QTextCursor>

#include "chat/chat_log.h"
#include "chat/chat_road.h"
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
    // Folding to bare LF first keeps a CR LF already in the text from growing a second CR:
    // "a\r\nb" becomes "a\nb", then "a\r\nb" again.
    zv::replaceExact(log, "\r\n", "\n");
    zv::replaceExact(log, "\n", "\r\n");
    return log;
}

using zv::raisedButton;
using zv::twips;

}  // namespace

// ---- ChatLog ----

ChatLog& chatLog() { return zv::form<ChatLog>(); }

ChatLog::ChatLog() : zv::Form("ChatLog") {
    setWindowTitle("Chat Log");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(410, 234);
    Text1 = new QPlainTextEdit(this);
    Text1->setGeometry(twips(135, 120, 5880, 2760));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Picture1 = raisedButton(this, "SAVE CHATLOG", twips(2145, 3030, 1665, 420));
    Picture1->onClick = zv::guardedSlot("ChatLog", "Picture1_Click", [this] { Picture1_Click(); });
    // Qt sends textChanged for setPlainText as well as for typing, which is why refresh raises a
    // flag around its own change.
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] { Text1_Change(); });
}

void ChatLog::Form_Load() {
    refresh();
}

// While the program runs, closing only hides the window and cancels the unload; during shutdown
// cancel is left as it came, so the unload can go ahead.
void ChatLog::Form_Unload(int16_t& cancel) {
    if (Module1::vars().ShuttingDown) return;
    cancel = 1;
    hide();
}

void ChatLog::refresh() {
    // setPlainText calls Text1_Change before it returns; without the flag, showing the log would
    // also write it back to the state. The caret moves last, because new text puts it back at the
    // start.
    refreshing_ = true;
    Text1->setPlainText(logToBox(zv::chat::chatTurn().state().chatLog));
    refreshing_ = false;
    caretToEnd();
}

void ChatLog::caretToEnd() {
    Text1->moveCursor(QTextCursor::End);
    Text1->ensureCursorVisible();
    // The caret may already count as seen on a half-shown last line; the newest entry shows whole.
    Text1->verticalScrollBar()->setValue(Text1->verticalScrollBar()->maximum());
}

// The box's whole text replaces the log, so whatever adds to chatLog must refresh this window
// before the user types again, or the addition is overwritten.
void ChatLog::Text1_Change() {
    // What the user types into the log is part of it.
    if (!refreshing_) zv::chat::chatTurn().state().chatLog = boxToLog(Text1->toPlainText());
}

// The chooser is one static object handed out by reference: assigning to it changes what every
// later save asks.
std::function<std::string()>& ChatLog::saveFileChooser() {
    static std::function<std::string()> chooser = [] {
        QFileDialog dialog(nullptr, "Save Chat Log", QString(), "Text Files (*.txt)");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // Cancelling and accepting without a file both give the empty path that Picture1_Click
        // takes as nothing to save.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
        return dialog.selectedFiles().front().toStdString();
    };
    return chooser;
}

void ChatLog::Picture1_Click() {
    const std::string path = saveFileChooser()();
    if (path.empty()) return;
    // A failed write is raised as path not found whatever its cause.
    if (!zv::writeFileAtomic(path, zv::chat::chatLogFileText(zv::chat::chatTurn().state().chatLog)))
        ZV_RAISE(zv::kErrPathNotFound, "Path not found: " + path);
}

// ---- MsgReplace ----

MsgReplace& msgReplace() { return zv::form<MsgReplace>(); }

MsgReplace::MsgReplace() : zv::Form("MsgReplace") {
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
    // The place is widened by 8 pixels and deepened by 6; its top left corner stays put.
    auto check = [this](QRect place) {
        auto* c = new QCheckBox(this);
        c->setGeometry(place.adjusted(0, 0, 8, 6));
        return c;
    };
    Check3 = check(twips(210, 1200, 200, 200));
    Text6 = line(twips(465, 1140, 4695, 285));
    Picture12 = raisedButton(this, "Delete", deleteButton(1140));
    Check4 = check(twips(210, 1470, 200, 270));
    Text7 = line(twips(465, 1440, 4695, 285));
    Picture13 = raisedButton(this, "Delete", deleteButton(1455));
    Check6 = check(twips(210, 1830, 200, 200));
    Text13 = line(twips(450, 1755, 4695, 285));
    Picture19 = raisedButton(this, "Delete", deleteButton(1770));
    Picture15 = raisedButton(this, "Copy", twips(3915, 2085, 525, 360));
    Picture15->hide();
    Text8 = new QLineEdit(this);
    Text8->setGeometry(twips(465, 2475, 4695, 285));
    Image1 = raisedButton(this, "EXIT", twips(3915, 3030, 930, 435));
    Image2 = raisedButton(this, "DO IT", twips(4905, 3030, 930, 435));

    const char* m = "MsgReplace";
    // toggled also fires when code changes a box, so ticked runs again for each box it clears.
    connect(Check3, &QCheckBox::toggled, this, zv::guardedSlot(m, "Check3_Click", [this] { Check3_Click(); }));
    connect(Check4, &QCheckBox::toggled, this, zv::guardedSlot(m, "Check4_Click", [this] { Check4_Click(); }));
    connect(Check6, &QCheckBox::toggled, this, zv::guardedSlot(m, "Check6_Click", [this] { Check6_Click(); }));
    Image1->onClick = zv::guardedSlot(m, "Image1_Click", [this] { Image1_Click(); });
    Image2->onClick = zv::guardedSlot(m, "Image2_Click", [this] { Image2_Click(); });
    Picture12->onClick = zv::guardedSlot(m, "Picture12_Click", [this] { Picture12_Click(); });
    Picture13->onClick = zv::guardedSlot(m, "Picture13_Click", [this] { Picture13_Click(); });
    Picture19->onClick = zv::guardedSlot(m, "Picture19_Click", [this] { Picture19_Click(); });
    Picture15->onClick = zv::guardedSlot(m, "Picture15_Click", [this] { Picture15_Click(); });
    refresh();
}

// Any index but 0 and 1 gives the newest line, -1 included, so callers must rule out "none ticked"
// first.
QCheckBox* MsgReplace::box(int line) const { return line == 0 ? Check3 : line == 1 ? Check4 : Check6; }
QLineEdit* MsgReplace::lineBox(int line) const { return line == 0 ? Text6 : line == 1 ? Text7 : Text13; }

int MsgReplace::tickedLine() const {
    for (int i = 0; i < 3; ++i)
        if (box(i)->isChecked()) return i;
    return -1;
}

void MsgReplace::refresh() {
    const auto& lines = zv::chat::chatTurn().state().replaceLines;
    for (int i = 0; i < 3; ++i) lineBox(i)->setText(zv::toQt(lines[static_cast<std::size_t>(i)]));
}

// The lines themselves are not reloaded here; they stand as the last refresh left them.
void MsgReplace::open() {
    for (int i = 0; i < 3; ++i) box(i)->setChecked(false);
    Text8->clear();
    show();
}

void MsgReplace::ticked(int line) {
    if (!box(line)->isChecked()) return;
    for (int i = 0; i < 3; ++i)
        if (i != line) box(i)->setChecked(false);
    Text8->setText(lineBox(line)->text());
}

void MsgReplace::Check3_Click() { ticked(0); }
void MsgReplace::Check4_Click() { ticked(1); }
void MsgReplace::Check6_Click() { ticked(2); }

void MsgReplace::Image1_Click() { zv::chat::chatTurn().ReplaceExit(); }

void MsgReplace::Image2_Click() {
    // Nothing is checked here: -1 goes through when no box is ticked, and so does an empty
    // replacement.
    zv::chat::chatTurn().ReplaceDoIt(tickedLine(), zv::fromQt(Text8->text()));
}

// Each Delete acts on the line beside it, whichever box is ticked.
void MsgReplace::Picture12_Click() { zv::chat::chatTurn().ReplaceDelete(0); }
void MsgReplace::Picture13_Click() { zv::chat::chatTurn().ReplaceDelete(1); }
void MsgReplace::Picture19_Click() { zv::chat::chatTurn().ReplaceDelete(2); }

void MsgReplace::Picture15_Click() {
    const int line = tickedLine();
    // Without this test, -1 would make lineBox pick the newest line.
    if (line < 0) {
        zv::msgBox("Please select a comment by clicking on its checkbox");
        return;
    }
    Text8->setText(lineBox(line)->text());
}

void MsgReplace::Form_Unload(int16_t& cancel) {
    // Closed from its title bar the window goes, and the three lines with it.
    (void)cancel;
    // The state is emptied, not just the boxes, since the next refresh would bring the old lines
    // back from it.
    zv::chat::chatTurn().state().replaceLines = {};
}

// ---- Done ----

Done& done() { return zv::form<Done>(); }

Done::Done() : zv::Form("Done") {
    setWindowTitle("DONE!");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(155, 71);
    auto* face = new QLabel("DONE !", this);
    face->setAlignment(Qt::AlignCenter);
    face->setGeometry(rect());
    // The label covers the whole window; letting the mouse through makes a press anywhere reach
    // mousePressEvent below.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = face->font();
    font.setPointSize(18);
    font.setBold(true);
    face->setFont(font);
    setStyleSheet("background-color: rgb(250, 246, 220);");
}

void Done::mousePressEvent(QMouseEvent*) { zv::guarded("Done", "Form_Click", [this] { Form_Click(); }); }

void Done::Form_Click() { hide(); }
