/*
 * Shows the reply rules as two parallel lists and turns the user's clicks into changes of the rule
 * table that the chat turn also uses. A save or delete first alters the table's text, then writes
 * that text out, then reloads, so the lists are filled from the table as read back and not patched
 * row by row. Editing changes nothing here: the chosen rule's texts go to the edit window and its
 * line is noted in the shared table. Choosing a row in one list moves the other along.
 */
#include "chat/reply_rules_window.h"


#include "chat/edit_reply_rule_window.h"
#include "chat/reply_rules.h"
#include "chat/rule_editor_widgets.h"
#include "chat/table_files.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"

using namespace zv::chat::rule_editor;

namespace {

constexpr const char* kReplyRulesWindowName = "ReplyRulesWindow";

}  // namespace

ReplyRulesWindow& replyRulesWindow() { return zv::form<ReplyRulesWindow>(); }

ReplyRulesWindow::ReplyRulesWindow() : zv::Form(kReplyRulesWindowName) {
    openCentred();
    using zv::raisedButton;
    setWindowTitle("I Say You Say");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(750, 464);
    caption(this, "I Say You Say", QRect(20, 6, 400, 34));
    phraseList = new QListWidget(this);
    phraseList->setGeometry(20, 48, 330, 180);
    answerList = new QListWidget(this);
    answerList->setGeometry(360, 48, 270, 180);
    editButton = raisedButton(this, "Edit", QRect(650, 60, 80, 38));
    deleteButton = raisedButton(this, "Delete", QRect(650, 110, 80, 38));
    caption(this, "I Say", QRect(20, 236, 200, 30));
    caption(this, "You Say", QRect(360, 236, 200, 30));
    auto box = [this](int x, int y) {
        auto* edit = new QLineEdit(this);
        edit->setGeometry(x, y, 330, 24);
        return edit;
    };
    // Boxes stand 48 apart and are 24 high, so they start at 270, 318 and 366. The gaps between
    // them begin at 294 and 342, which is where the "or" captions go.
    for (int i = 0; i < 3; ++i) phraseBoxes[i] = box(20, 270 + 48 * i);
    for (int i = 0; i < 3; ++i) answerBoxes[i] = box(360, 270 + 48 * i);
    for (int x : {20, 360})
        for (int y : {294, 342}) caption(this, "or", QRect(x + 150, y, 40, 24), false);
    saveButton = raisedButton(this, "SAVE", QRect(300, 408, 150, 42));

    // The two lists drive each other through these slots; followRow ends the exchange once both
    // are on the same row.
    zv::connectChoiceChanged(phraseList, this, zv::guardedSlot(kReplyRulesWindowName, "onPhraseRowChosen", [this] { onPhraseRowChosen(); }));
    zv::connectChoiceChanged(answerList, this, zv::guardedSlot(kReplyRulesWindowName, "onAnswerRowChosen", [this] { onAnswerRowChosen(); }));
    saveButton->onClicked = zv::guardedSlot(kReplyRulesWindowName, "onSaveClicked", [this] { onSaveClicked(); });
    editButton->onClicked = zv::guardedSlot(kReplyRulesWindowName, "onEditClicked", [this] { onEditClicked(); });
    deleteButton->onClicked = zv::guardedSlot(kReplyRulesWindowName, "onDeleteClicked", [this] { onDeleteClicked(); });
}

void ReplyRulesWindow::onLoad() { reloadRules(); }

void ReplyRulesWindow::reloadRules() {
    phraseList->clear();
    answerList->clear();
    zv::chat::ReplyRuleTable& table = replyRuleTable();
    zv::chat::loadReplyRules(table, zv::chat::readTableFile(zv::chat::kReplyRulesFile));
    // table.rows gives the display order as indexes into table.rules. Both lists must get their
    // items in this one pass, since a row number is the only link between a phrase, its answer and
    // its rule.
    for (std::size_t rule : table.rows) {
        phraseList->addItem(rowText(table.rules[rule].phraseText));
        answerList->addItem(rowText(table.rules[rule].answerText));
    }
}

void ReplyRulesWindow::onPhraseRowChosen() { followRow(phraseList, answerList); }
void ReplyRulesWindow::onAnswerRowChosen() { followRow(answerList, phraseList); }

long ReplyRulesWindow::selectedRule() const {
    const int row = chosenRow(phraseList);
    const zv::chat::ReplyRuleTable& table = replyRuleTable();
    // The row is checked against table.rows before it is used as an index. With rows holding 2, 0,
    // 1, list row 0 stands for rule 2, so callers must use the returned index and not the row.
    if (row < 0 || static_cast<std::size_t>(row) >= table.rows.size()) return -1;
    const std::size_t rule = table.rows[static_cast<std::size_t>(row)];
    // A row with an empty text in either list reads as no selection.
    if (table.rules[rule].phraseText.empty() || table.rules[rule].answerText.empty()) return -1;
    return static_cast<long>(rule);
}

void ReplyRulesWindow::onSaveClicked() {
    zv::chat::ReplyRuleTable& table = replyRuleTable();
    // Both refusals come before the write and leave the boxes as typed, so the user can correct
    // the text and save again.
    if (refusesWhatTheFileCannotKeep(phraseBoxes, answerBoxes)) return;
    if (const char* refused = zv::chat::refusalMessage(zv::chat::addRule(table, boxTexts(phraseBoxes), boxTexts(answerBoxes)))) {
        zv::showMessage(refused);
        return;
    }
    // What the user typed stays in the boxes when the file keeps its old rules.
    if (zv::chat::writeTableFile(zv::chat::kReplyRulesFile, zv::chat::ruleFileText(table.ruleText))) {
        for (QLineEdit* b : phraseBoxes) b->clear();
        for (QLineEdit* b : answerBoxes) b->clear();
    }
    // Runs after a failed write as well, because the table has already taken the new rule in
    // memory.
    reloadRules();
}

void ReplyRulesWindow::onEditClicked() {
    const long rule = selectedRule();
    if (rule < 0) return;
    // This refers into the shared table and is read until the end of the method, so nothing in
    // between may reload the rules.
    const zv::chat::ReplyRule& r = replyRuleTable().rules[static_cast<std::size_t>(rule)];
    EditReplyRuleWindow& edit = editReplyRuleWindow();
    edit.show();
    // The loop below skips empty texts, so without this step a box could keep the text of a rule
    // opened earlier.
    edit.emptyBoxes();
    for (int i = 0; i < 3; ++i) {
        if (!r.phrases[i].empty()) edit.phraseBoxes[i]->setText(zv::toQt(r.phrases[i]));
        if (!r.answers[i].empty()) edit.answerBoxes[i]->setText(zv::toQt(r.answers[i]));
    }
    replyRuleTable().editedRuleLine = r.line;
}

void ReplyRulesWindow::onDeleteClicked() {
    const long rule = selectedRule();
    if (rule < 0) return;
    zv::chat::ReplyRuleTable& table = replyRuleTable();
    if (!zv::chat::deleteRule(table, static_cast<std::size_t>(rule))) return;
    // A file that cannot be written keeps the rule: the reload shows it again, so the list never
    // offers rules the file does not hold.
    zv::chat::writeTableFile(zv::chat::kReplyRulesFile, zv::chat::ruleFileText(table.ruleText));
    reloadRules();
}
