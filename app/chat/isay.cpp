#include "chat/isay.h"

#include <QHBoxLayout>

#include "platform/qttext.h"
#include "startup/module1.h"
#include "zv/files.h"

namespace {
void fill(QListWidget* list, const std::vector<std::string>& items) {
    list->clear();
    for (const std::string& s : items) list->addItem(zv::toQt(s));
}

void hideUnlessShuttingDown(QWidget* w, int16_t& cancel) {
    if (!Module1::vars().ShuttingDown) {
        cancel = 1;
        w->hide();
    }
}
}  // namespace

ISay& iSay() { return zv::form<ISay>(); }

ISay::ISay() : zv::Form("ISay") {
    setWindowTitle("I Say You Say");
    auto* layout = new QHBoxLayout(this);
    List1 = new QListWidget(this);
    List2 = new QListWidget(this);
    layout->addWidget(List1);
    layout->addWidget(List2);
}

void ISay::ListISays() {
    // The rule lines are cut into phrases and answers by the rule matcher; until it exists the
    // window holds the file's text and no rule.
    ISayYouSayText.clear();
    zv::readWholeFile(Module1::dataPath("Data\\ISayYouSay.dat"), ISayYouSayText);
    fill(List1, ISayPhrases);
    fill(List2, ISayAnswers);
}

void ISay::Form_Unload(int16_t& cancel) { hideUnlessShuttingDown(this, cancel); }

Spellchecker& spellchecker() { return zv::form<Spellchecker>(); }

Spellchecker::Spellchecker() : zv::Form("Spellchecker") {
    setWindowTitle("SpellChecker");
    auto* layout = new QHBoxLayout(this);
    List1 = new QListWidget(this);
    List2 = new QListWidget(this);
    layout->addWidget(List1);
    layout->addWidget(List2);
}

void Spellchecker::ListSpellCheker() {
    // The correction table is built by the spelling corrections; until they exist the window
    // holds the file's text and no correction.
    SpellcheckerText.clear();
    zv::readWholeFile(Module1::dataPath("Data\\Spellchecker.dat"), SpellcheckerText);
    fill(List1, Misspelled);
    fill(List2, Corrected);
}

void Spellchecker::Form_Unload(int16_t& cancel) { hideUnlessShuttingDown(this, cancel); }
