// The editor windows of the user's rules: the I-say-you-say rules (ISay lists them and adds,
// opens and deletes rules; ISayEdit changes one) and the spelling corrections (Spellchecker lists
// and adds and deletes pairs; SpellEdit changes one). Every change rewrites the file whole and
// reloads the table from it; the tables themselves belong to the chat turn.
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <array>
#include <optional>
#include <string>

#include "platform/form.h"
#include "platform/picture_area.h"

class ISay : public zv::Form {
    Q_OBJECT
public:
    ISay();
    QListWidget* List1;  // the rules' phrases, sorted
    QListWidget* List2;  // the answers of the rule in the same row
    QLineEdit* Text1;    // phrase boxes, top to bottom: Text1, Text4, Text6
    QLineEdit* Text4;
    QLineEdit* Text6;
    QLineEdit* Text2;  // answer boxes, top to bottom: Text2, Text3, Text5
    QLineEdit* Text3;
    QLineEdit* Text5;
    zv::PictureArea* Image1;  // SAVE
    zv::PictureArea* Image2;  // Edit
    zv::PictureArea* Image3;  // Delete

    // Reads Data\ISayYouSay.dat into the rule table and both lists.
    void ListISays();

    void List1_Click();
    void List2_Click();
    void Image1_Click();
    void Image2_Click();
    void Image3_Click();

protected:
    void Form_Load() override;

private:
    // The rule shown in the selected row; -1 when no row is selected or either list shows it empty.
    long selectedRule() const;
};
ISay& iSay();

class ISayEdit : public zv::Form {
    Q_OBJECT
public:
    ISayEdit();
    QLineEdit* Text1;  // phrases
    QLineEdit* Text4;
    QLineEdit* Text6;
    QLineEdit* Text2;  // answers
    QLineEdit* Text3;
    QLineEdit* Text5;
    QPushButton* Command1;  // Save

    void Command1_Click();
    void emptyBoxes();
};
ISayEdit& iSayEdit();

class Spellchecker : public zv::Form {
    Q_OBJECT
public:
    Spellchecker();
    QListWidget* List1;  // misspellings
    QListWidget* List2;  // corrections
    QLineEdit* Text1;    // a new misspelling
    QLineEdit* Text2;    // its correction
    zv::PictureArea* Image1;  // Edit
    zv::PictureArea* Image2;  // Delete
    zv::PictureArea* Image3;  // SAVE

    // Reads Data\Spellchecker.dat into the correction table and both lists.
    void ListSpellCheker();

    void List1_Click();
    void List2_Click();
    void Image1_Click();
    void Image2_Click();
    void Image3_Click();

protected:
    void Form_Load() override;
};
Spellchecker& spellchecker();

class SpellEdit : public zv::Form {
    Q_OBJECT
public:
    SpellEdit();
    QLineEdit* Text1;  // the misspelling being edited
    QLineEdit* Text2;  // its correction
    QLineEdit* Text3;  // the pair as opened, below the visible area
    QLineEdit* Text4;
    QPushButton* Command1;  // Save

    // Opens a pair as its list rows hold it.
    void openPair(const std::string& wrongRow, const std::string& rightRow);
    void Command1_Click();

private:
    std::string openedWrong_, openedRight_;
};
SpellEdit& spellEdit();

namespace zv::chat {
// Writes a rule or spelling file through a temporary file; a failure is reported as an error.
void writeTableFile(const std::string& relativePath, const std::string& content);
// The file's text, or nothing when there is no such file.
std::optional<std::string> readTableFile(const std::string& relativePath);
}  // namespace zv::chat
