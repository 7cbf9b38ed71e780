// Fields whose text the program keeps in its files (Windows-1252): a letter those files have no
// place for is refused where it is typed, in plain words naming it, and never stored as "?".
#include <gtest/gtest.h>

#include <QTest>
#include <QTextCursor>
#include <filesystem>

#include "options/options_window.h"
#include "personality/mind_tuning_window.h"
#include "personality/save_mind_profile_window.h"
#include "personality/default_replies_window.h"
#include "personality/personality_chooser.h"
#include "personality/personality_state.h"
#include "personality/trivial_words.h"
#include "personality/trivial_words_window.h"
#include "../windows_fixture.h"

namespace {

using zvtest::presenter;

const QString kOmega = QString::fromUtf8("\xCE\xA9");  // Greek capital omega: no Windows-1252 byte

class UnstorableLetters : public zvtest::WindowsTest {};

TEST_F(UnstorableLetters, ADefaultReplyKeepsWhatWasTypedBeforeTheLetter) {
    DefaultRepliesWindow& w = loadedWindow<DefaultRepliesWindow>(true);
    auto& v = zv::programState();
    QTest::keyClicks(w.replyBoxes[0], "Tell me more and ");
    w.replyBoxes[0]->insert(kOmega);
    EXPECT_EQ(v.defaultReplies[0], "Tell me more and ");
    EXPECT_EQ(w.replyBoxes[0]->text(), "Tell me more and ");
    EXPECT_TRUE(shownText("The reply cannot hold the letter U+03A9 (letter 18 of the reply): the program's files keep "
                          "only Western European letters. Please write the reply without it."));
    // The box goes on where the letter would have stood, and letters the files hold are taken.
    EXPECT_EQ(w.replyBoxes[0]->cursorPosition(), 17);
    QTest::keyClicks(w.replyBoxes[0], "more");
    w.replyBoxes[0]->insert(QString::fromUtf8("\xC3\xA9"));
    EXPECT_EQ(v.defaultReplies[0], "Tell me more and more\xE9");
    EXPECT_EQ(presenter().shown.size(), 1u);
}

TEST_F(UnstorableLetters, ThePersonalityNoteKeepsItsTextAndSavesNoQuestionMark) {
    auto& v = zv::programState();
    v.personalityName = "Ada";
    std::filesystem::create_directories(dataRoot / "Personalities");
    PersonalityChooser& w = personalityChooser();
    w.noteBox->setPlainText("Alpha and ");
    w.noteBox->moveCursor(QTextCursor::End);
    w.noteBox->textCursor().insertText(kOmega + "mega");
    EXPECT_TRUE(shownText("The note cannot hold the letter U+03A9"));
    EXPECT_EQ(zv::personalityTexts().note, "Alpha and ");
    EXPECT_EQ(w.noteBox->toPlainText(), "Alpha and ");
    presenter().answers = {zv::MessageResult::Yes};
    w.onSaveNoteClicked();
    EXPECT_EQ(read("Personalities/Ada.not"), "Alpha and \r\n");
}

TEST_F(UnstorableLetters, ATrivialWordIsRefusedAndNotAdded) {
    auto& lists = zv::trivialWordLists();
    lists.texts[0] = "a\r\n\r\n";
    lists.entries[0] = zv::trivialWordEntries(lists.texts[0]);
    TrivialWordsWindow& w = loadedWindow<TrivialWordsWindow>(true);
    w.newWordBoxes[0]->setText(kOmega + "mega");
    w.onAddClicked(1);
    EXPECT_TRUE(shownText("The word cannot hold the letter U+03A9 (letter 1 of the word)"));
    EXPECT_EQ(lists.texts[0], "a\r\n\r\n");
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "Data/TrivialWords.dat"));
    EXPECT_EQ(w.newWordBoxes[0]->text(), kOmega + "mega");  // left for the user to mend
    EXPECT_FALSE(engine.called("SetTrivs1"));
}

TEST_F(UnstorableLetters, TheNamesInTheOptionsAreRefusedAsTyped) {
    auto& v = zv::programState();
    v.engineInUse = true;
    OptionsWindow& w = loadedWindow<OptionsWindow>(true);
    w.userNameBox->setText("Ann");
    w.characterNameBox->setText("Eve");
    engine.calls.clear();
    w.userNameBox->insert(kOmega);
    w.characterNameBox->insert(kOmega);
    EXPECT_EQ(v.userName, "Ann");
    EXPECT_EQ(v.characterName, "Eve");
    EXPECT_EQ(w.userNameBox->text(), "Ann");
    EXPECT_EQ(w.characterNameBox->text(), "Eve");
    EXPECT_EQ(presenter().shown.size(), 2u);
    EXPECT_TRUE(shownText("The name cannot hold the letter U+03A9 (letter 4 of the name)"));
    for (const auto& call : engine.calls) EXPECT_EQ(call.args.find('?'), std::string::npos) << call.name;
}

// The mind profile's note is kept in its file when the profile is saved: Save and Save As refuse it.
TEST_F(UnstorableLetters, AMindProfileNoteIsRefusedBeforeAnythingIsWritten) {
    std::filesystem::create_directories(dataRoot / "Data");
    MindTuningWindow& tuning = loadedWindow<MindTuningWindow>(true);
    tuning.profileNoteBox->setPlainText("Calm and " + kOmega + "mega");
    tuning.saveProfileAsButton->onClicked();
    saveMindProfileWindow().nameBox->setText("Calm");
    saveMindProfileWindow().saveButton->onClicked();
    EXPECT_TRUE(shownText("The note cannot hold the letter U+03A9 (letter 10 of the note)"));
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "Data/Calm.mtd"));
    EXPECT_TRUE(saveMindProfileWindow().isVisible());  // open with the name, to save once the note is mended

    tuning.profileNoteBox->setPlainText("Calm and omega");
    saveMindProfileWindow().saveButton->onClicked();
    ASSERT_TRUE(std::filesystem::exists(dataRoot / "Data/Calm.mtd"));
    const std::string saved = read("Data/Calm.mtd");
    presenter().shown.clear();
    const QList<QListWidgetItem*> calm = tuning.profileList->findItems("Calm", Qt::MatchExactly);
    ASSERT_EQ(calm.size(), 1);
    tuning.profileList->setCurrentItem(calm[0]);
    tuning.profileNoteBox->setPlainText("Calm and " + kOmega + "mega");
    tuning.onSaveProfileClicked();
    EXPECT_TRUE(shownText("The note cannot hold the letter U+03A9"));
    EXPECT_EQ(read("Data/Calm.mtd"), saved);
}

}  // namespace
