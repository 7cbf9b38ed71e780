/*
 * Edits the user's reply rules and spelling corrections in four windows: for each kind, one that
 * lists, adds and deletes entries and one that changes a single entry. The tables are not copies
 * but members of the chat turn's state, so a change here is a change to the turn's own data. A
 * save or delete changes the table in memory, writes the whole file, then reloads the table and
 * both lists from it. An edit window depends on its list window, which fills it and passes on what
 * a later save needs to find the old entry.
 */
#include "chat/isay.h"

#include <QLabel>

#include "chat/chat_road.h"
#include "chat/isay_rules.h"
#include "chat/spelling.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "startup/module1.h"
#include "zv/files.h"

namespace zv::chat {

// An empty path and a failed write both raise, so the statements after a call run only when the
// file holds the new content. Callers that must go on regardless wrap the call in quietly.
void writeTableFile(const std::string& relativePath, const std::string& content) {
    const std::string path = Module1::dataPath(relativePath);
    if (path.empty() || !zv::writeFileAtomic(path, content)) ZV_RAISE(zv::kErrPathNotFound, "Path not found: " + path);
}

// An absent file and an unreadable one are kept apart: the first gives nullopt, the second raises.
// Otherwise a file that could not be opened would pass for an empty table, and the next save could
// write over it.
std::optional<std::string> readTableFile(const std::string& relativePath) {
    const std::string path = Module1::dataPath(relativePath);
    if (path.empty() || !zv::fileExists(path)) return std::nullopt;
    std::string text;
    if (!zv::readWholeFile(path, text)) ZV_RAISE(zv::kErrFileAccess, "Path/File access error: " + path);
    return text;
}

}  // namespace zv::chat

namespace {

constexpr const char* kISayFile = "Data\\ISayYouSay.dat";
constexpr const char* kSpellFile = "Data\\Spellchecker.dat";

// Returns a reference into the chat turn's state. Copying the table instead would leave edits
// unseen by the turn.
zv::chat::ISayTable& rules() { return zv::chat::chatTurn().state().isay; }
zv::chat::SpellTable& spelling() { return zv::chat::chatTurn().state().spelling; }

std::string text(const QLineEdit* box) { return zv::fromQt(box->text()); }

using zv::raisedButton;

// The parent owns the label and deletes it, so most callers ignore the result; Spellchecker uses
// it to centre "change to".
QLabel* caption(QWidget* parent, const char* words, QRect place, bool large = true) {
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

// The Save button of the two edit windows.
QPushButton* saveButton(QWidget* parent, QRect place) {
    auto* save = new QPushButton("Save", parent);
    save->setGeometry(place);
    QFont font("Arial");
    font.setPointSizeF(14.25);
    font.setBold(true);
    save->setFont(font);
    save->setStyleSheet("background-color: rgb(202, 192, 227);");
    return save;
}

// The row the user chose, or -1. The row that only became current because the list took the
// keyboard focus is not chosen, so Edit and Delete cannot act on a rule the user never picked.
int chosenRow(const QListWidget* list) {
    const QListWidgetItem* item = zv::chosenItem(list);
    return item ? list->row(item) : -1;
}

// Keeps the two lists on the same row: choosing a row of one chooses it in the other.
void pairLists(QObject* owner, const char* module, QListWidget* left, QListWidget* right,
               std::function<void()> leftClick, std::function<void()> rightClick) {
    zv::onListClick(left, owner, zv::guardedSlot(module, "List1_Click", leftClick));
    zv::onListClick(right, owner, zv::guardedSlot(module, "List2_Click", rightClick));
}

// Stops when both lists already agree, which also ends the exchange if setting a row makes the
// other list report a choice. A row of -1 in the source clears the other list's selection.
void followRow(QListWidget* from, QListWidget* to) {
    const int row = chosenRow(from);
    if (chosenRow(to) == row) return;
    if (row < 0) to->clearSelection();
    else to->setCurrentRow(row);
}

// A list row shows a stored text without its line breaks.
QString rowText(const std::string& stored) {
    // A stored "hello\r\n" is shown as "hello". The shown text can therefore differ from the
    // stored one and is no key for finding an entry in the table.
    std::string shown;
    for (char c : stored)
        if (c != '\n' && c != '\r') shown += c;
    return zv::toQt(shown);
}

}  // namespace

// ---- ISay ----

ISay& iSay() { return zv::form<ISay>(); }

ISay::ISay() : zv::Form("ISay") {
    setWindowTitle("I Say You Say");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(750, 464);
    caption(this, "I Say You Say", QRect(20, 6, 400, 34));
    List1 = new QListWidget(this);
    List1->setGeometry(20, 48, 330, 180);
    List2 = new QListWidget(this);
    List2->setGeometry(360, 48, 270, 180);
    Image2 = raisedButton(this, "Edit", QRect(650, 60, 80, 38));
    Image3 = raisedButton(this, "Delete", QRect(650, 110, 80, 38));
    caption(this, "I Say", QRect(20, 236, 200, 30));
    caption(this, "You Say", QRect(360, 236, 200, 30));
    auto box = [this](int x, int y) {
        auto* edit = new QLineEdit(this);
        edit->setGeometry(x, y, 330, 24);
        return edit;
    };
    Text1 = box(20, 270);
    Text4 = box(20, 318);
    Text6 = box(20, 366);
    Text2 = box(360, 270);
    Text3 = box(360, 318);
    Text5 = box(360, 366);
    // The boxes are 24 high and start at y 270, 318 and 366, so captions 24 high at 294 and 342
    // exactly fill the gaps between them.
    for (int x : {20, 360})
        for (int y : {294, 342}) caption(this, "or", QRect(x + 150, y, 40, 24), false);
    Image1 = raisedButton(this, "SAVE", QRect(300, 408, 150, 42));

    const char* m = "ISay";
    pairLists(this, m, List1, List2, [this] { List1_Click(); }, [this] { List2_Click(); });
    Image1->onClick = zv::guardedSlot(m, "Image1_Click", [this] { Image1_Click(); });
    Image2->onClick = zv::guardedSlot(m, "Image2_Click", [this] { Image2_Click(); });
    Image3->onClick = zv::guardedSlot(m, "Image3_Click", [this] { Image3_Click(); });
}

void ISay::Form_Load() { ListISays(); }

// Clears the lists before reading, so a read that raises leaves them empty and no row can be
// chosen for Edit or Delete.
void ISay::ListISays() {
    List1->clear();
    List2->clear();
    zv::chat::ISayTable& table = rules();
    // The file is read before loadISayRules is entered, so an error while reading leaves the table
    // as it was.
    zv::chat::loadISayRules(table, zv::chat::readTableFile(kISayFile));
    // table.rows gives the display order as indexes into table.rules. With rows 2, 0, 1, the first
    // list row shows rules[2]. Both lists are filled in one pass, which keeps a phrase and its
    // answer in the same row.
    for (std::size_t rule : table.rows) {
        List1->addItem(rowText(table.rules[rule].phraseText));
        List2->addItem(rowText(table.rules[rule].answerText));
    }
}

void ISay::List1_Click() { followRow(List1, List2); }
void ISay::List2_Click() { followRow(List2, List1); }

// Turns the chosen list row into an index into table.rules by way of table.rows. Callers must use
// the result on rules, not on rows or the lists.
long ISay::selectedRule() const {
    const int row = chosenRow(List1);
    const zv::chat::ISayTable& table = rules();
    // The table is shared and may have changed since the lists were filled, so a row beyond its
    // present size counts as no selection.
    if (row < 0 || static_cast<std::size_t>(row) >= table.rows.size()) return -1;
    const std::size_t rule = table.rows[static_cast<std::size_t>(row)];
    // A row with an empty text in either list reads as no selection.
    if (table.rules[rule].phraseText.empty() || table.rules[rule].answerText.empty()) return -1;
    return static_cast<long>(rule);
}

void ISay::Image1_Click() {
    using zv::chat::ISayAddRefusal;
    zv::chat::ISayTable& table = rules();
    // The boxes go in from top to bottom, the same order Image2_Click uses to fill the edit
    // window, so phrase 2 stays the middle box in both. A refusal returns before anything is
    // written or cleared.
    switch (zv::chat::addRule(table, {text(Text1), text(Text4), text(Text6)}, {text(Text2), text(Text3), text(Text5)})) {
        case ISayAddRefusal::NoPhrase: zv::msgBox(zv::chat::kNoPhraseMessage); return;
        case ISayAddRefusal::NoAnswer: zv::msgBox(zv::chat::kNoAnswerMessage); return;
        case ISayAddRefusal::None: break;
    }
    // A failed write raises here, before the boxes are cleared, so the typed rule stays on screen.
    // An addition uses fileTextForAddition, while edits and deletions use fileTextForChange.
    zv::chat::writeTableFile(kISayFile, zv::chat::fileTextForAddition(table.ISayYouSayText));
    for (QLineEdit* b : {Text1, Text4, Text6, Text2, Text3, Text5}) b->clear();
    ListISays();
}

void ISay::Image2_Click() {
    const long rule = selectedRule();
    if (rule < 0) return;
    // Refers to an element of the shared table, so nothing between here and the last use of r may
    // reload the rules.
    const zv::chat::ISayRule& r = rules().rules[static_cast<std::size_t>(rule)];
    ISayEdit& edit = iSayEdit();
    edit.show();
    // The loop below skips empty phrases and answers, so without this the boxes would keep text
    // from the rule opened before.
    edit.emptyBoxes();
    QLineEdit* phraseBoxes[3] = {edit.Text1, edit.Text4, edit.Text6};
    QLineEdit* answerBoxes[3] = {edit.Text2, edit.Text3, edit.Text5};
    for (int i = 0; i < 3; ++i) {
        if (!r.phrases[i].empty()) phraseBoxes[i]->setText(zv::toQt(r.phrases[i]));
        if (!r.answers[i].empty()) answerBoxes[i]->setText(zv::toQt(r.answers[i]));
    }
    // storeEditedRule is given the table and the new texts but no rule, so this line is how the
    // later save knows which rule to replace.
    rules().ISayEditLine = r.line;
}

void ISay::Image3_Click() {
    // A failing statement here is passed over; a file that cannot be written leaves the old rules,
    // which the reload shows again.
    const long rule = selectedRule();
    if (rule < 0) return;
    zv::chat::ISayTable& table = rules();
    // False means there was nothing to delete, so the file is left alone.
    if (!zv::chat::deleteRule(table, static_cast<std::size_t>(rule))) return;
    // The write and the reload are wrapped separately. In one wrapper, a failed write would skip
    // the reload and leave the deleted rule missing from memory but present in the file.
    zv::quietly([&] { zv::chat::writeTableFile(kISayFile, zv::chat::fileTextForChange(table.ISayYouSayText)); });
    zv::quietly([&] { ListISays(); });
}

// ---- ISayEdit ----

ISayEdit& iSayEdit() { return zv::form<ISayEdit>(); }

ISayEdit::ISayEdit() : zv::Form("ISayEdit") {
    setWindowTitle("I Say You Say Edit");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(600, 310);
    // The selector limits the colour to the window; without it the boxes and captions inside would
    // take it too. It is matched against the class name, so renaming the class means changing this
    // text.
    setStyleSheet("ISayEdit { background-color: rgb(238, 196, 225); }");
    caption(this, "Make your changes and click Save.", QRect(20, 8, 560, 34));
    caption(this, "I Say...", QRect(20, 50, 250, 30));
    caption(this, "You Say...", QRect(310, 50, 250, 30));
    auto box = [this](int x, int y) {
        auto* edit = new QLineEdit(this);
        edit->setGeometry(x, y, 270, 24);
        return edit;
    };
    Text1 = box(20, 86);
    Text4 = box(20, 146);
    Text6 = box(20, 206);
    Text2 = box(310, 86);
    Text3 = box(310, 146);
    Text5 = box(310, 206);
    for (int x : {20, 310})
        for (int y : {112, 172}) caption(this, "or", QRect(x + 120, y, 60, 30));
    Command1 = saveButton(this, QRect(250, 250, 100, 40));
    connect(Command1, &QPushButton::clicked, this, zv::guardedSlot("ISayEdit", "Command1_Click", [this] {
                Command1_Click();
            }));
}

void ISayEdit::emptyBoxes() {
    for (QLineEdit* b : {Text1, Text4, Text6, Text2, Text3, Text5}) b->clear();
}

// Reads the boxes from top to bottom, stores them over the rule whose line Image2_Click noted,
// then writes the file and makes the list window read it back. The window hides last, so an error
// raised by the write or the reload leaves it open.
void ISayEdit::Command1_Click() {
    zv::chat::ISayTable& table = rules();
    const std::array<std::string, 3> phrases{text(Text1), text(Text4), text(Text6)};
    const std::array<std::string, 3> answers{text(Text2), text(Text3), text(Text5)};
    // Without the line of the rule opened for editing, a save could only replace the wrong lines.
    if (!zv::chat::storeEditedRule(table, phrases, answers)) {
        zv::msgBox("Choose a rule in the I Say You Say list and click Edit first.");
        return;
    }
    emptyBoxes();
    zv::chat::writeTableFile(kISayFile, zv::chat::fileTextForChange(table.ISayYouSayText));
    iSay().ListISays();
    hide();
}

// ---- Spellchecker ----

Spellchecker& spellchecker() { return zv::form<Spellchecker>(); }

Spellchecker::Spellchecker() : zv::Form("Spellchecker") {
    setWindowTitle("Spellcheker");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(749, 349);
    caption(this, "Spellchecker", QRect(29, 10, 400, 40));
    List1 = new QListWidget(this);
    List1->setGeometry(29, 66, 296, 134);
    List2 = new QListWidget(this);
    List2->setGeometry(342, 66, 296, 134);
    Text1 = new QLineEdit(this);
    Text1->setGeometry(26, 240, 219, 27);
    Text2 = new QLineEdit(this);
    Text2->setGeometry(408, 240, 219, 27);
    caption(this, "change to", QRect(262, 240, 140, 27), false)->setAlignment(Qt::AlignCenter);
    Image1 = raisedButton(this, "Edit", QRect(650, 82, 89, 44));
    Image2 = raisedButton(this, "Delete", QRect(649, 131, 89, 44));
    Image3 = raisedButton(this, "SAVE", QRect(274, 281, 126, 60));

    const char* m = "Spellchecker";
    pairLists(this, m, List1, List2, [this] { List1_Click(); }, [this] { List2_Click(); });
    Image1->onClick = zv::guardedSlot(m, "Image1_Click", [this] { Image1_Click(); });
    Image2->onClick = zv::guardedSlot(m, "Image2_Click", [this] { Image2_Click(); });
    Image3->onClick = zv::guardedSlot(m, "Image3_Click", [this] { Image3_Click(); });
}

void Spellchecker::Form_Load() { ListSpellCheker(); }

// Pairs are listed in table order, so a list row is directly an index into table.pairs, unlike the
// reply rules with their separate row order. Sorting or filtering the lists would break Edit and
// Delete, which rely on this.
void Spellchecker::ListSpellCheker() {
    List1->clear();
    List2->clear();
    zv::chat::SpellTable& table = spelling();
    zv::chat::loadSpellTable(table, zv::chat::readTableFile(kSpellFile));
    for (const zv::chat::SpellPair& pair : table.pairs) {
        List1->addItem(rowText(pair.wrongRow));
        List2->addItem(rowText(pair.rightRow));
    }
}

void Spellchecker::List1_Click() { followRow(List1, List2); }
void Spellchecker::List2_Click() { followRow(List2, List1); }

void Spellchecker::Image3_Click() {
    zv::chat::SpellTable& table = spelling();
    // False means the pair was refused; the boxes keep their text so the user can complete it.
    if (!zv::chat::addSpellPair(table, text(Text1), text(Text2))) {
        zv::msgBox(zv::chat::kSpellBoxesMessage);
        return;
    }
    Text1->clear();
    Text2->clear();
    zv::chat::writeTableFile(kSpellFile, zv::chat::spellFileText(table.SpellCheckerText));
    ListSpellCheker();
}

// Deletes by row number, checked against the table's present size. A pair with an empty correction
// can be deleted, though Image1_Click will not open it for editing.
void Spellchecker::Image2_Click() {
    const int row = chosenRow(List1);
    zv::chat::SpellTable& table = spelling();
    if (row < 0) return;
    const auto index = static_cast<std::size_t>(row);
    // An empty misspelling row reads as no selection.
    if (index >= table.pairs.size() || table.pairs[index].wrongRow.empty()) return;
    if (!zv::chat::deleteSpellPair(table, index)) return;
    zv::chat::writeTableFile(kSpellFile, zv::chat::spellFileText(table.SpellCheckerText));
    ListSpellCheker();
}

// Opens the chosen pair in the edit window, which needs both texts. The raw rows are handed over,
// not the shown texts, so that the save can find the pair again.
void Spellchecker::Image1_Click() {
    const int row = chosenRow(List1);
    const zv::chat::SpellTable& table = spelling();
    if (row < 0 || static_cast<std::size_t>(row) >= table.pairs.size()) return;
    // A reference into the shared table, so the table must not be reloaded before openPair has
    // taken its copies.
    const zv::chat::SpellPair& pair = table.pairs[static_cast<std::size_t>(row)];
    if (pair.wrongRow.empty() || pair.rightRow.empty()) return;  // an empty row reads as no selection
    SpellEdit& edit = spellEdit();
    edit.show();
    edit.openPair(pair.wrongRow, pair.rightRow);
}

// ---- SpellEdit ----

SpellEdit& spellEdit() { return zv::form<SpellEdit>(); }

SpellEdit::SpellEdit() : zv::Form("SpellEdit") {
    setWindowTitle("Spellchecker Edit");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(422, 178);
    setStyleSheet("SpellEdit { background-color: rgb(238, 196, 225); }");
    caption(this, "Make your changes and click Save.", QRect(28, 12, 383, 33));
    Text1 = new QLineEdit(this);
    Text1->setGeometry(18, 62, 168, 22);
    Text2 = new QLineEdit(this);
    Text2->setGeometry(230, 62, 168, 22);
    Command1 = saveButton(this, QRect(164, 115, 81, 33));
    Text3 = new QLineEdit(this);
    Text3->setGeometry(52, 249, 168, 22);
    Text4 = new QLineEdit(this);
    Text4->setGeometry(264, 249, 168, 22);
    connect(Command1, &QPushButton::clicked, this, zv::guardedSlot("SpellEdit", "Command1_Click", [this] {
                Command1_Click();
            }));
}

// Keeps the rows in their stored form, line breaks included, while the boxes get the shown form.
// Taking the old pair from the boxes at save time would lose those line breaks and anything the
// user has since overtyped.
void SpellEdit::openPair(const std::string& wrongRow, const std::string& rightRow) {
    openedWrong_ = wrongRow;
    openedRight_ = rightRow;
    Text1->setText(rowText(wrongRow));
    Text3->setText(rowText(wrongRow));
    Text2->setText(rowText(rightRow));
    Text4->setText(rowText(rightRow));
}

// Passes the remembered pair and the new texts together, so the store can find the old pair and
// put the new one in its place. A refusal leaves the window open and the file unwritten.
void SpellEdit::Command1_Click() {
    zv::chat::SpellTable& table = spelling();
    // A pair saved with an empty misspelling would end the table for every later pair.
    if (!zv::chat::storeEditedSpellPair(table, openedWrong_, openedRight_, text(Text1), text(Text2))) {
        zv::msgBox(zv::chat::kSpellBoxesMessage);
        return;
    }
    zv::chat::writeTableFile(kSpellFile, zv::chat::spellFileText(table.SpellCheckerText));
    // Reads the file just written back into the shared table, so the list and the table show what
    // was really saved.
    spellchecker().ListSpellCheker();
    hide();
}
