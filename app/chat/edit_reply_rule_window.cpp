/*
 * Lets the user change one reply rule and puts it back in the shared rule table and its file. A
 * save reads the six boxes, stores the rule in the table in memory, builds the file's text from
 * the table's ruleText, writes it and has the list window reload. The table must already know
 * which rule is open for editing, or the save stops with a message. An ending before the write
 * leaves the window open with its boxes as they were.
 */
#include "chat/edit_reply_rule_window.h"

#include "chat/reply_rules.h"
#include "chat/reply_rules_window.h"
#include "chat/rule_editor_widgets.h"
#include "chat/table_files.h"
#include "platform/guard.h"
#include "platform/messagebox.h"

using namespace zv::chat::rule_editor;

namespace {

constexpr const char* kEditReplyRuleWindowName = "EditReplyRuleWindow";

}  // namespace

EditReplyRuleWindow& editReplyRuleWindow() { return zv::form<EditReplyRuleWindow>(); }

EditReplyRuleWindow::EditReplyRuleWindow() : zv::Form(kEditReplyRuleWindowName) {
    setWindowTitle("I Say You Say Edit");
    openCentred();
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(600, 310);
    setEditWindowBackground(*this);
    caption(this, "Make your changes and click Save.", QRect(20, 8, 560, 34));
    caption(this, "I Say...", QRect(20, 50, 250, 30));
    caption(this, "You Say...", QRect(310, 50, 250, 30));
    auto box = [this](int x, int y) {
        auto* edit = new QLineEdit(this);
        edit->setGeometry(x, y, 270, 24);
        return edit;
    };
    // The three rows stand 60 apart, at y 86, 146 and 206; the "or" captions at 112 and 172 fill
    // the gaps, so a change of the step has to move both.
    for (int i = 0; i < 3; ++i) phraseBoxes[i] = box(20, 86 + 60 * i);
    for (int i = 0; i < 3; ++i) answerBoxes[i] = box(310, 86 + 60 * i);
    for (int x : {20, 310})
        for (int y : {112, 172}) caption(this, "or", QRect(x + 120, y, 60, 30));
    saveButton = makeSaveButton(this, QRect(250, 250, 100, 40));
    connect(saveButton, &QPushButton::clicked, this, zv::guardedSlot(kEditReplyRuleWindowName, "onSaveClicked", [this] { onSaveClicked(); }));
}

void EditReplyRuleWindow::emptyBoxes() {
    for (QLineEdit* b : phraseBoxes) b->clear();
    for (QLineEdit* b : answerBoxes) b->clear();
}

void EditReplyRuleWindow::onSaveClicked() {
    using zv::chat::RuleEdit;
    zv::chat::ReplyRuleTable& table = replyRuleTable();
    if (refusesWhatTheFileCannotKeep(phraseBoxes, answerBoxes)) return;
    const std::array<std::string, 3> phrases = boxTexts(phraseBoxes), answers = boxTexts(answerBoxes);
    std::string fileText;
    // The store changes the table in memory before anything reaches the disk. Each case below
    // either returns or fills fileText from the changed table.
    switch (zv::chat::storeEditedRule(table, phrases, answers)) {
        case RuleEdit::NoRuleOpen:
            // Without the line of the rule opened for editing, a save could only replace the wrong lines.
            zv::showMessage("Choose a rule in the I Say You Say list and click Edit first.");
            return;
        case RuleEdit::HoldsSeparator: zv::showMessage(zv::chat::kRuleSeparatorMessage); return;
        case RuleEdit::RuleGone: {
            // The edit stays in the boxes unless it is added: nothing the user typed is dropped unasked.
            if (zv::showMessage(zv::chat::kRuleGoneQuestion, zv::MessageButtons::YesNo) != zv::MessageResult::Yes)
                return;
            // A null message means the rule was added; otherwise its text tells why not, and the
            // table is not written.
            if (const char* refused = zv::chat::refusalMessage(zv::chat::addRule(table, phrases, answers))) {
                zv::showMessage(refused);
                return;
            }
            fileText = zv::chat::ruleFileText(table.ruleText);
            break;
        }
        case RuleEdit::Stored: fileText = zv::chat::ruleFileText(table.ruleText); break;
    }
    const bool written = zv::chat::writeTableFile(zv::chat::kReplyRulesFile, fileText);
    // Runs whether or not the write worked, so it must come before the test of written.
    replyRulesWindow().reloadRules();
    // The edit stays open with what the user typed when the file keeps its old rules.
    if (!written) return;
    emptyBoxes();
    hide();
}
