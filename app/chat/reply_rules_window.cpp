#include "chat/reply_rules_window.h"

#include <QLabel>

#include "chat/chat_wiring.h"
#include "chat/reply_rules.h"
#include "chat/spelling.h"
#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "startup/module1.h"
#include "zv/files.h"

namespace zv::chat {

void writeTableFile(const std::string& relativePath, const std::string& content) {
    const std::string path = Module1::dataPath(relativePath);
    if (path.empty() || !zv::writeFileAtomic(path, content)) ZV_RAISE(zv::kErrPathNotFound, "Path not found: " + path);
}

std::optional<std::string> readTableFile(const std::string& relativePath) {
    const std::string path = Module1::dataPath(relativePath);
    if (path.empty() || !zv::fileExists(path)) return std::nullopt;
    std::string text;
    if (!zv::readWholeFile(path, text)) ZV_RAISE(zv::kErrFileAccess, "Path/File access error: " + path);
    return text;
}

}  // namespace zv::chat

namespace {

constexpr const char* kReplyRulesFile = "Data\\ISayYouSay.dat";
constexpr const char* kSpellFile = "Data\\Spellchecker.dat";

zv::chat::ReplyRuleTable& rules() { return zv::chat::chatTurn().state().replyRules; }
zv::chat::SpellTable& spelling() { return zv::chat::chatTurn().state().spelling; }

std::string text(const QLineEdit* box) { return zv::fromQt(box->text()); }

using zv::raisedButton;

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

// The row the user chose, or -1. The row that only became current because the list took the
// keyboard focus is not chosen, so Edit and Delete cannot act on a rule the user never picked.
int chosenRow(const QListWidget* list) {
    const QListWidgetItem* item = zv::chosenItem(list);
    return item ? list->row(item) : -1;
}

// Keeps the two lists on the same row: choosing a row of one chooses it in the other.
void pairLists(QObject* owner, const char* module, QListWidget* left, QListWidget* right,
               std::function<void()> leftClick, std::function<void()> rightClick) {
    zv::connectChoiceChanged(left, owner, zv::guardedSlot(module, "List1_Click", leftClick));
    zv::connectChoiceChanged(right, owner, zv::guardedSlot(module, "List2_Click", rightClick));
}

void followRow(QListWidget* from, QListWidget* to) {
    const int row = chosenRow(from);
    if (chosenRow(to) == row) return;
    if (row < 0) to->clearSelection();
    else to->setCurrentRow(row);
}

// A list row shows a stored text without its line breaks.
QString rowText(const std::string& stored) {
    std::string shown;
    for (char c : stored)
        if (c != '\n' && c != '\r') shown += c;
    return zv::toQt(shown);
}

}  // namespace

// ---- ISay ----

ReplyRulesWindow& replyRulesWindow() { return zv::form<ReplyRulesWindow>(); }

ReplyRulesWindow::ReplyRulesWindow() : zv::Form("ISay") {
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
    topPhraseBox = box(20, 270);
    middlePhraseBox = box(20, 318);
    bottomPhraseBox = box(20, 366);
    topAnswerBox = box(360, 270);
    middleAnswerBox = box(360, 318);
    bottomAnswerBox = box(360, 366);
    for (int x : {20, 360})
        for (int y : {294, 342}) caption(this, "or", QRect(x + 150, y, 40, 24), false);
    saveButton = raisedButton(this, "SAVE", QRect(300, 408, 150, 42));

    const char* m = "ISay";
    pairLists(this, m, phraseList, answerList, [this] { onPhraseRowChosen(); }, [this] { onAnswerRowChosen(); });
    saveButton->onClicked = zv::guardedSlot(m, "Image1_Click", [this] { onSaveClicked(); });
    editButton->onClicked = zv::guardedSlot(m, "Image2_Click", [this] { onEditClicked(); });
    deleteButton->onClicked = zv::guardedSlot(m, "Image3_Click", [this] { onDeleteClicked(); });
}

void ReplyRulesWindow::onLoad() { reloadRules(); }

void ReplyRulesWindow::reloadRules() {
    phraseList->clear();
    answerList->clear();
    zv::chat::ReplyRuleTable& table = rules();
    zv::chat::loadReplyRules(table, zv::chat::readTableFile(kReplyRulesFile));
    for (std::size_t rule : table.rows) {
        phraseList->addItem(rowText(table.rules[rule].phraseText));
        answerList->addItem(rowText(table.rules[rule].answerText));
    }
}

void ReplyRulesWindow::onPhraseRowChosen() { followRow(phraseList, answerList); }
void ReplyRulesWindow::onAnswerRowChosen() { followRow(answerList, phraseList); }

long ReplyRulesWindow::selectedRule() const {
    const int row = chosenRow(phraseList);
    const zv::chat::ReplyRuleTable& table = rules();
    if (row < 0 || static_cast<std::size_t>(row) >= table.rows.size()) return -1;
    const std::size_t rule = table.rows[static_cast<std::size_t>(row)];
    // A row with an empty text in either list reads as no selection.
    if (table.rules[rule].phraseText.empty() || table.rules[rule].answerText.empty()) return -1;
    return static_cast<long>(rule);
}

void ReplyRulesWindow::onSaveClicked() {
    using zv::chat::AddRuleRefusal;
    zv::chat::ReplyRuleTable& table = rules();
    switch (zv::chat::addRule(table, {text(topPhraseBox), text(middlePhraseBox), text(bottomPhraseBox)}, {text(topAnswerBox), text(middleAnswerBox), text(bottomAnswerBox)})) {
        case AddRuleRefusal::NoPhrase: zv::showMessage(zv::chat::kNoPhraseMessage); return;
        case AddRuleRefusal::NoAnswer: zv::showMessage(zv::chat::kNoAnswerMessage); return;
        case AddRuleRefusal::None: break;
    }
    zv::chat::writeTableFile(kReplyRulesFile, zv::chat::fileTextForAddition(table.ruleText));
    for (QLineEdit* b : {topPhraseBox, middlePhraseBox, bottomPhraseBox, topAnswerBox, middleAnswerBox, bottomAnswerBox}) b->clear();
    reloadRules();
}

void ReplyRulesWindow::onEditClicked() {
    const long rule = selectedRule();
    if (rule < 0) return;
    const zv::chat::ReplyRule& r = rules().rules[static_cast<std::size_t>(rule)];
    EditReplyRuleWindow& edit = editReplyRuleWindow();
    edit.show();
    edit.emptyBoxes();
    QLineEdit* phraseBoxes[3] = {edit.topPhraseBox, edit.middlePhraseBox, edit.bottomPhraseBox};
    QLineEdit* answerBoxes[3] = {edit.topAnswerBox, edit.middleAnswerBox, edit.bottomAnswerBox};
    for (int i = 0; i < 3; ++i) {
        if (!r.phrases[i].empty()) phraseBoxes[i]->setText(zv::toQt(r.phrases[i]));
        if (!r.answers[i].empty()) answerBoxes[i]->setText(zv::toQt(r.answers[i]));
    }
    rules().editedRuleLine = r.line;
}

void ReplyRulesWindow::onDeleteClicked() {
    // A failing statement here is passed over; a file that cannot be written leaves the old rules,
    // which the reload shows again.
    const long rule = selectedRule();
    if (rule < 0) return;
    zv::chat::ReplyRuleTable& table = rules();
    if (!zv::chat::deleteRule(table, static_cast<std::size_t>(rule))) return;
    zv::quietly([&] { zv::chat::writeTableFile(kReplyRulesFile, zv::chat::fileTextForChange(table.ruleText)); });
    zv::quietly([&] { reloadRules(); });
}

// ---- ISayEdit ----

EditReplyRuleWindow& editReplyRuleWindow() { return zv::form<EditReplyRuleWindow>(); }

EditReplyRuleWindow::EditReplyRuleWindow() : zv::Form("ISayEdit") {
    setWindowTitle("I Say You Say Edit");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(600, 310);
    setStyleSheet("ISayEdit { background-color: rgb(238, 196, 225); }");
    caption(this, "Make your changes and click Save.", QRect(20, 8, 560, 34));
    caption(this, "I Say...", QRect(20, 50, 250, 30));
    caption(this, "You Say...", QRect(310, 50, 250, 30));
    auto box = [this](int x, int y) {
        auto* edit = new QLineEdit(this);
        edit->setGeometry(x, y, 270, 24);
        return edit;
    };
    topPhraseBox = box(20, 86);
    middlePhraseBox = box(20, 146);
    bottomPhraseBox = box(20, 206);
    topAnswerBox = box(310, 86);
    middleAnswerBox = box(310, 146);
    bottomAnswerBox = box(310, 206);
    for (int x : {20, 310})
        for (int y : {112, 172}) caption(this, "or", QRect(x + 120, y, 60, 30));
    saveButton = makeSaveButton(this, QRect(250, 250, 100, 40));
    connect(saveButton, &QPushButton::clicked, this, zv::guardedSlot("ISayEdit", "Command1_Click", [this] {
                onSaveClicked();
            }));
}

void EditReplyRuleWindow::emptyBoxes() {
    for (QLineEdit* b : {topPhraseBox, middlePhraseBox, bottomPhraseBox, topAnswerBox, middleAnswerBox, bottomAnswerBox}) b->clear();
}

void EditReplyRuleWindow::onSaveClicked() {
    zv::chat::ReplyRuleTable& table = rules();
    const std::array<std::string, 3> phrases{text(topPhraseBox), text(middlePhraseBox), text(bottomPhraseBox)};
    const std::array<std::string, 3> answers{text(topAnswerBox), text(middleAnswerBox), text(bottomAnswerBox)};
    // Without the line of the rule opened for editing, a save could only replace the wrong lines.
    if (!zv::chat::storeEditedRule(table, phrases, answers)) {
        zv::showMessage("Choose a rule in the I Say You Say list and click Edit first.");
        return;
    }
    emptyBoxes();
    zv::chat::writeTableFile(kReplyRulesFile, zv::chat::fileTextForChange(table.ruleText));
    replyRulesWindow().reloadRules();
    hide();
}

// ---- Spellchecker ----

SpellingCorrectionsWindow& spellingCorrectionsWindow() { return zv::form<SpellingCorrectionsWindow>(); }

SpellingCorrectionsWindow::SpellingCorrectionsWindow() : zv::Form("Spellchecker") {
    setWindowTitle("Spellcheker");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(749, 349);
    caption(this, "Spellchecker", QRect(29, 10, 400, 40));
    misspellingList = new QListWidget(this);
    misspellingList->setGeometry(29, 66, 296, 134);
    correctionList = new QListWidget(this);
    correctionList->setGeometry(342, 66, 296, 134);
    misspellingBox = new QLineEdit(this);
    misspellingBox->setGeometry(26, 240, 219, 27);
    correctionBox = new QLineEdit(this);
    correctionBox->setGeometry(408, 240, 219, 27);
    caption(this, "change to", QRect(262, 240, 140, 27), false)->setAlignment(Qt::AlignCenter);
    editButton = raisedButton(this, "Edit", QRect(650, 82, 89, 44));
    deleteButton = raisedButton(this, "Delete", QRect(649, 131, 89, 44));
    saveButton = raisedButton(this, "SAVE", QRect(274, 281, 126, 60));

    const char* m = "Spellchecker";
    pairLists(this, m, misspellingList, correctionList, [this] { onMisspellingRowChosen(); }, [this] { onCorrectionRowChosen(); });
    editButton->onClicked = zv::guardedSlot(m, "Image1_Click", [this] { onEditClicked(); });
    deleteButton->onClicked = zv::guardedSlot(m, "Image2_Click", [this] { onDeleteClicked(); });
    saveButton->onClicked = zv::guardedSlot(m, "Image3_Click", [this] { onSaveClicked(); });
}

void SpellingCorrectionsWindow::onLoad() { reloadCorrections(); }

void SpellingCorrectionsWindow::reloadCorrections() {
    misspellingList->clear();
    correctionList->clear();
    zv::chat::SpellTable& table = spelling();
    zv::chat::loadSpellTable(table, zv::chat::readTableFile(kSpellFile));
    for (const zv::chat::SpellPair& pair : table.pairs) {
        misspellingList->addItem(rowText(pair.wrongRow));
        correctionList->addItem(rowText(pair.rightRow));
    }
}

void SpellingCorrectionsWindow::onMisspellingRowChosen() { followRow(misspellingList, correctionList); }
void SpellingCorrectionsWindow::onCorrectionRowChosen() { followRow(correctionList, misspellingList); }

void SpellingCorrectionsWindow::onSaveClicked() {
    zv::chat::SpellTable& table = spelling();
    if (!zv::chat::addSpellPair(table, text(misspellingBox), text(correctionBox))) {
        zv::showMessage(zv::chat::kSpellBoxesMessage);
        return;
    }
    misspellingBox->clear();
    correctionBox->clear();
    zv::chat::writeTableFile(kSpellFile, zv::chat::spellFileText(table.tableText));
    reloadCorrections();
}

void SpellingCorrectionsWindow::onDeleteClicked() {
    const int row = chosenRow(misspellingList);
    zv::chat::SpellTable& table = spelling();
    if (row < 0) return;
    const auto index = static_cast<std::size_t>(row);
    // An empty misspelling row reads as no selection.
    if (index >= table.pairs.size() || table.pairs[index].wrongRow.empty()) return;
    if (!zv::chat::deleteSpellPair(table, index)) return;
    zv::chat::writeTableFile(kSpellFile, zv::chat::spellFileText(table.tableText));
    reloadCorrections();
}

void SpellingCorrectionsWindow::onEditClicked() {
    const int row = chosenRow(misspellingList);
    const zv::chat::SpellTable& table = spelling();
    if (row < 0 || static_cast<std::size_t>(row) >= table.pairs.size()) return;
    const zv::chat::SpellPair& pair = table.pairs[static_cast<std::size_t>(row)];
    if (pair.wrongRow.empty() || pair.rightRow.empty()) return;  // an empty row reads as no selection
    EditSpellingCorrectionWindow& edit = editSpellingCorrectionWindow();
    edit.show();
    edit.openPair(pair.wrongRow, pair.rightRow);
}

// ---- SpellEdit ----

EditSpellingCorrectionWindow& editSpellingCorrectionWindow() { return zv::form<EditSpellingCorrectionWindow>(); }

EditSpellingCorrectionWindow::EditSpellingCorrectionWindow() : zv::Form("SpellEdit") {
    setWindowTitle("Spellchecker Edit");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(422, 178);
    setStyleSheet("SpellEdit { background-color: rgb(238, 196, 225); }");
    caption(this, "Make your changes and click Save.", QRect(28, 12, 383, 33));
    misspellingBox = new QLineEdit(this);
    misspellingBox->setGeometry(18, 62, 168, 22);
    correctionBox = new QLineEdit(this);
    correctionBox->setGeometry(230, 62, 168, 22);
    saveButton = makeSaveButton(this, QRect(164, 115, 81, 33));
    openedMisspellingBox = new QLineEdit(this);
    openedMisspellingBox->setGeometry(52, 249, 168, 22);
    openedCorrectionBox = new QLineEdit(this);
    openedCorrectionBox->setGeometry(264, 249, 168, 22);
    connect(saveButton, &QPushButton::clicked, this, zv::guardedSlot("SpellEdit", "Command1_Click", [this] {
                onSaveClicked();
            }));
}

void EditSpellingCorrectionWindow::openPair(const std::string& wrongRow, const std::string& rightRow) {
    openedWrong_ = wrongRow;
    openedRight_ = rightRow;
    misspellingBox->setText(rowText(wrongRow));
    openedMisspellingBox->setText(rowText(wrongRow));
    correctionBox->setText(rowText(rightRow));
    openedCorrectionBox->setText(rowText(rightRow));
}

void EditSpellingCorrectionWindow::onSaveClicked() {
    zv::chat::SpellTable& table = spelling();
    // A pair saved with an empty misspelling would end the table for every later pair.
    if (!zv::chat::storeEditedSpellPair(table, openedWrong_, openedRight_, text(misspellingBox), text(correctionBox))) {
        zv::showMessage(zv::chat::kSpellBoxesMessage);
        return;
    }
    zv::chat::writeTableFile(kSpellFile, zv::chat::spellFileText(table.tableText));
    spellingCorrectionsWindow().reloadCorrections();
    hide();
}
