// Steps of the tests that type text into the editors and keep it as each editor does.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <filesystem>

#include "chat/edit_spelling_correction_window.h"
#include "chat/reply_rules_window.h"
#include "chat/spelling_corrections_window.h"
#include "web/word_picture_editor.h"

namespace zvtest {

// A rule, rain to "Wet.", opened for editing in its window (`test` writes the data files).
template <class Test>
void openRuleForEdit(Test& test) {
    test.makeFile("Data/ISayYouSay.dat", "rain#Wet.\r\n");
    ReplyRulesWindow& rules = replyRulesWindow();
    rules.phraseList->setCurrentRow(0);
    rules.onEditClicked();
}

// A correction, teh to the, opened for editing in its window (`test` writes the data files).
template <class Test>
void openCorrectionForEdit(Test& test) {
    test.makeFile("Data/Spellchecker.dat", "teh#the\r\n");
    SpellingCorrectionsWindow& spell = spellingCorrectionsWindow();
    spell.misspellingList->setCurrentRow(0);
    spell.onEditClicked();
}

// Types `correction` in the correction opened for editing and saves it.
inline void saveEditedCorrection(const QString& correction) {
    editSpellingCorrectionWindow().correctionBox->setText(correction);
    editSpellingCorrectionWindow().onSaveClicked();
}

// Puts a picture, beach.jpg, in the word-picture folder under `root`; the editor opens on it.
inline void chooseAWordPicture(const std::filesystem::path& root) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    std::filesystem::create_directories(root / "WordImages");
    ASSERT_TRUE(picture.save(QString::fromStdString((root / "WordImages/beach.jpg").string()), "JPG"));
    ASSERT_EQ(wordPictureEditor().selectedPicture(), "beach.jpg");
}

// Types `words` for the chosen picture and saves them as the editor's Save button does.
inline void saveWordPictureWords(const QString& words) {
    wordPictureEditor().wordsBox->setText(words);
    wordPictureEditor().onSaveClicked();
}

}  // namespace zvtest
