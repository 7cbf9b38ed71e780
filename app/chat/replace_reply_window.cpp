/*
 * Lays out three read-only reply lines, each with a checkbox and a Delete button, above one
 * editable replacement line. The texts come from replaceLines in the chat turn's state, copied
 * into the boxes by refresh(). Ticking a line unticks the others and copies its text down for
 * editing, so tickedLine() has at most one line to find. DO IT, Delete and EXIT change nothing
 * here themselves: they call the chat turn, which does the correction and asks for the window to
 * be closed.
 */
#include "chat/replace_reply_window.h"

#include <QLabel>

#include "chat/chat_turn.h"
#include "controls/storable_text.h"
#include "personality/personality_files.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"

namespace {

constexpr const char* kReplaceReplyWindowName = "ReplaceReplyWindow";

}  // namespace

ReplaceReplyWindow& replaceReplyWindow() { return zv::form<ReplaceReplyWindow>(); }

ReplaceReplyWindow::ReplaceReplyWindow() : zv::Form(kReplaceReplyWindowName) {
    openCentred();
    using zv::raisedButton;
    using zv::layoutRect;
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
    heading->setGeometry(layoutRect(465, 840, 4695, 285));
    auto* replaceLabel = new QLabel("Replace with:", this);
    replaceLabel->setGeometry(layoutRect(465, 2190, 3000, 285));

    // Read-only, because these boxes mirror the turn's lines; the user edits a copy in
    // replacementBox.
    auto line = [this](QRect place) {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->setGeometry(place);
        return edit;
    };
    // The painted Delete buttons were narrower than the caption standing in for them needs: they
    // keep their tops and use the room between the lines and the window's edge.
    auto deleteButton = [](int top) { return layoutRect(5190, top, 750, 240); };
    auto check = [this](QRect place) {
        auto* c = new QCheckBox(this);
        // Widens the box by 8 and heightens it by 6 at the right and bottom, so its top left
        // corner stays in line with the layout.
        c->setGeometry(place.adjusted(0, 0, 8, 6));
        return c;
    };
    replyChecks[0] = check(layoutRect(210, 1200, 200, 200));
    replyBoxes[0] = line(layoutRect(465, 1140, 4695, 285));
    deleteButtons[0] = raisedButton(this, "Delete", deleteButton(1140));
    replyChecks[1] = check(layoutRect(210, 1470, 200, 270));
    replyBoxes[1] = line(layoutRect(465, 1440, 4695, 285));
    deleteButtons[1] = raisedButton(this, "Delete", deleteButton(1455));
    replyChecks[2] = check(layoutRect(210, 1830, 200, 200));
    replyBoxes[2] = line(layoutRect(450, 1755, 4695, 285));
    deleteButtons[2] = raisedButton(this, "Delete", deleteButton(1770));
    copyButton = raisedButton(this, "Copy", layoutRect(3915, 2085, 525, 360));
    // Hidden but still wired below; ticking a line already makes the same copy through
    // onReplyToggled().
    copyButton->hide();
    replacementBox = new QLineEdit(this);
    replacementBox->setGeometry(layoutRect(465, 2475, 4695, 285));
    exitButton = raisedButton(this, "EXIT", layoutRect(3915, 3030, 930, 435));
    applyButton = raisedButton(this, "DO IT", layoutRect(4905, 3030, 930, 435));

    // The index is captured by value, so each handler keeps its own line number after the loop
    // ends.
    for (int i = 0; i < 3; ++i) {
        connect(replyChecks[i], &QCheckBox::toggled, this,
                zv::guardedSlot(kReplaceReplyWindowName, "onReplyToggled", [this, i] { onReplyToggled(i); }));
        deleteButtons[i]->onClicked = zv::guardedSlot(kReplaceReplyWindowName, "onDeleteClicked", [this, i] { onDeleteClicked(i); });
    }
    exitButton->onClicked = zv::guardedSlot(kReplaceReplyWindowName, "onExitClicked", [this] { onExitClicked(); });
    applyButton->onClicked = zv::guardedSlot(kReplaceReplyWindowName, "onApplyClicked", [this] { onApplyClicked(); });
    copyButton->onClicked = zv::guardedSlot(kReplaceReplyWindowName, "onCopyClicked", [this] { onCopyClicked(); });
    // Comes last because it writes into the reply boxes, which must exist by then.
    refresh();
}

int ReplaceReplyWindow::tickedLine() const {
    for (int i = 0; i < 3; ++i)
        if (replyChecks[i]->isChecked()) return i;
    // No line is ticked; onCopyClicked() tests for this before it uses the result as an index.
    return -1;
}

void ReplaceReplyWindow::refresh() {
    const auto& lines = zv::chat::chatTurn().state().replaceLines;
    for (int i = 0; i < 3; ++i) {
        replyBoxes[i]->setText(zv::toQt(lines[static_cast<std::size_t>(i)]));
        replyBoxes[i]->setCursorPosition(0);  // a long reply shows its start
    }
}

// Resets only the user's input. The reply texts are not read again here; that is the work of
// refresh().
void ReplaceReplyWindow::open() {
    for (QCheckBox* check : replyChecks) check->setChecked(false);
    replacementBox->clear();
    show();
}

// Makes the checkboxes exclusive while still letting the user untick the last one. Unticking the
// others calls this method again for each that was ticked, and the first test ends those nested
// calls; without it they would overwrite the replacement with the wrong line.
void ReplaceReplyWindow::onReplyToggled(int line) {
    if (!replyChecks[line]->isChecked()) return;
    for (int i = 0; i < 3; ++i)
        if (i != line) replyChecks[i]->setChecked(false);
    replacementBox->setText(replyBoxes[line]->text());
    replacementBox->setCursorPosition(0);
}

// A blank line is turned down by deleteReply(), so its button does nothing and the window stays as
// it is.
void ReplaceReplyWindow::onDeleteClicked(int line) { zv::chat::chatTurn().deleteReply(line); }

// Goes through the turn rather than hiding the window directly, since the turn also restarts the
// idle talk timer when talkative mode is on.
void ReplaceReplyWindow::onExitClicked() { zv::chat::chatTurn().leaveReplaceWindow(); }

void ReplaceReplyWindow::onApplyClicked() {
    // The replacement goes into the memory file; the window stays open for the user to mend it.
    if (!zv::storableOrTold(replacementBox->text(), "reply")) return;
    // The memory file keeps one statement a line: a pasted line break would make two.
    if (const std::string problem = zv::memoryStatementProblem(zv::fromQt(replacementBox->text()), "reply");
        !problem.empty()) {
        zv::showMessage(problem);
        return;
    }
    // Reached only after both checks pass, so a refused text leaves the memory and the window
    // untouched.
    zv::chat::chatTurn().replaceReply(tickedLine(), zv::fromQt(replacementBox->text()));
}

void ReplaceReplyWindow::onCopyClicked() {
    const int line = tickedLine();
    if (line < 0) {
        zv::showMessage("Please select a comment by clicking on its checkbox");
        return;
    }
    replacementBox->setText(replyBoxes[line]->text());
    replacementBox->setCursorPosition(0);
}

void ReplaceReplyWindow::onUnload(bool& keepLoaded) {
    // Closed from its title bar the window goes, and the three lines with it.
    (void)keepLoaded;
    // Empties the turn's own lines, not just the boxes: replaceReply() and deleteReply() skip
    // empty lines, so nothing can be corrected until new replies are recorded.
    zv::chat::chatTurn().state().replaceLines = {};
}
