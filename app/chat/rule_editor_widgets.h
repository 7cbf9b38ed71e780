// What the reply-rule and spelling-correction windows share: their captions and Save button, the
// edit windows' background, the two side-by-side lists that stay on one row, and the tables they
// edit (which belong to the chat turn).
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <array>
#include <initializer_list>
#include <string>

#include "chat/reply_rules.h"
#include "chat/spelling.h"

namespace zv::chat::rule_editor {

ReplyRuleTable& replyRuleTable();
SpellTable& spellTable();

// A caption in the windows' large heading font, or in the default font when large is false.
QLabel* caption(QWidget* parent, const char* words, QRect place, bool large = true);
// The Save button of the two edit windows.
QPushButton* makeSaveButton(QWidget* parent, QRect place);
// The edit windows' pink background, on the window alone (its boxes keep theirs).
void setEditWindowBackground(QWidget& window);

// The row the user chose, or -1. The row that only became current because the list took the
// keyboard focus is not chosen, so Edit and Delete cannot act on an entry the user never picked.
int chosenRow(const QListWidget* list);
// Keeps the two lists on the same row: the row chosen in one is chosen in the other.
void followRow(QListWidget* from, QListWidget* to);
// A list row shows a stored text without its line breaks.
QString rowText(const std::string& stored);

std::string boxText(const QLineEdit* box);
// The texts of three boxes, top to bottom.
std::array<std::string, 3> boxTexts(QLineEdit* const (&boxes)[3]);

// A box, with the words that name its field to the user.
struct NamedBox {
    const QLineEdit* box;
    const char* field;
    const char* marks = "";  // the marks of its file the field may not hold
};
// True when one of the boxes holds a letter the table files have no place for, a line break, which
// would split its record (a pasted "café" + line break + "hello#goodbye" once made two
// corrections), or one of its marks: the user is told of the first one, in the order given, quoting
// it, and nothing is to be stored. `file` names the table's file in words.
bool refusesWhatTheFileCannotKeep(std::initializer_list<NamedBox> boxes, const char* file);
// The same over an I Say and a You Say column of three boxes each.
bool refusesWhatTheFileCannotKeep(QLineEdit* const (&phrases)[3], QLineEdit* const (&answers)[3]);

}  // namespace zv::chat::rule_editor
