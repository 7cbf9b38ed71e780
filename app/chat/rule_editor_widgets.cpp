/*
 * Holds the helpers that the rule and spelling windows build on: access to the shared tables,
 * styled widgets, paired lists and the checks made before a text is stored. A window typically
 * checks its boxes first, then takes their texts for the table, and later shows stored texts as
 * list rows. The tables are handed out by reference from the chat turn's state, so an edit made
 * through them needs no copying back.
 */
#include "chat/rule_editor_widgets.h"

#include "chat/chat_turn.h"
#include "controls/storable_text.h"
#include "platform/list_choice.h"
#include "platform/qttext.h"

namespace zv::chat::rule_editor {

ReplyRuleTable& replyRuleTable() { return chatTurn().state().replyRules; }
SpellTable& spellTable() { return chatTurn().state().spelling; }

QLabel* caption(QWidget* parent, const char* words, QRect place, bool large) {
    auto* label = new QLabel(words, parent);
    label->setGeometry(place);
    if (large) {
        QFont font("Arial Black");
        font.setPointSizeF(14.25);
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QPushButton* makeSaveButton(QWidget* parent, QRect place) {
    auto* save = new QPushButton("Save", parent);
    save->setGeometry(place);
    QFont font("Arial");
    font.setPointSizeF(14.25);
    font.setBold(true);
    save->setFont(font);
    save->setStyleSheet("background-color: rgb(202, 192, 227);");
    return save;
}

// The object name is read once, here, so it must be set before the call and stay unchanged, or the
// selector stops matching the window.
void setEditWindowBackground(QWidget& window) {
    // Selected by the window's object name: a rule without a selector would reach every child.
    window.setStyleSheet("#" + window.objectName() + " { background-color: rgb(238, 196, 225); }");
}

int chosenRow(const QListWidget* list) {
    const QListWidgetItem* item = zv::chosenItem(list);
    return item ? list->row(item) : -1;
}

void followRow(QListWidget* from, QListWidget* to) {
    const int row = chosenRow(from);
    // Stops the two lists from calling each other without end. If row 3 is chosen in one, the
    // other is set to 3, and should its own handler then call back, both rows are already equal.
    if (chosenRow(to) == row) return;
    if (row < 0) to->clearSelection();
    else to->setCurrentRow(row);
}

QString rowText(const std::string& stored) {
    std::string shown;
    for (char c : stored)
        if (c != '\n' && c != '\r') shown += c;
    return zv::toQt(shown);
}

std::string boxText(const QLineEdit* box) { return zv::fromQt(box->text()); }

std::array<std::string, 3> boxTexts(QLineEdit* const (&boxes)[3]) {
    return {boxText(boxes[0]), boxText(boxes[1]), boxText(boxes[2])};
}

bool refusesWhatTheFileCannotKeep(std::initializer_list<NamedBox> boxes, const char* file) {
    for (const NamedBox& named : boxes) {
        // The first failing check ends the loop, so the user gets one message and not one for
        // every bad box.
        if (!zv::storableOrTold(named.box->text(), named.field)) return true;
        if (!zv::keepsRecordOrTold(named.box->text(), named.field, named.marks, file)) return true;
    }
    return false;
}

bool refusesWhatTheFileCannotKeep(QLineEdit* const (&phrases)[3], QLineEdit* const (&answers)[3]) {
    const char* marks = zv::chat::kRuleSeparators.data();
    return refusesWhatTheFileCannotKeep({{phrases[0], "I Say text", marks}, {phrases[1], "I Say text", marks},
                                         {phrases[2], "I Say text", marks}, {answers[0], "You Say text", marks},
                                         {answers[1], "You Say text", marks}, {answers[2], "You Say text", marks}},
                                        "the I Say You Say file");
}

}  // namespace zv::chat::rule_editor
