// The user's I-say-you-say rules and spelling corrections: their windows and tables.
#pragma once

#include <QListWidget>
#include <string>
#include <vector>

#include "platform/form.h"

class ISay : public zv::Form {
    Q_OBJECT
public:
    ISay();
    QListWidget* List1;  // what the user says
    QListWidget* List2;  // what the character answers
    // Reads Data\ISayYouSay.dat into the lists and the rule table.
    void ListISays();
    std::vector<std::string> ISayPhrases, ISayAnswers;
    std::string ISayYouSayText;

protected:
    void Form_Unload(int16_t& cancel) override;
};
ISay& iSay();

class Spellchecker : public zv::Form {
    Q_OBJECT
public:
    Spellchecker();
    QListWidget* List1;  // misspellings
    QListWidget* List2;  // corrections
    // Reads Data\Spellchecker.dat into the lists and the correction table.
    void ListSpellCheker();
    std::vector<std::string> Misspelled, Corrected;
    std::string SpellcheckerText;

protected:
    void Form_Unload(int16_t& cancel) override;
};
Spellchecker& spellchecker();
