// Fields whose text the program keeps in its files (Windows-1252): a letter those files have no
// place for is refused where it is typed, in plain words naming it, and never stored as "?".
#include <gtest/gtest.h>

#include <QTest>
#include <QTextCursor>
#include <filesystem>
#include <functional>

#include "awareness/awareness_window.h"
#include "chat/chat_log_window.h"
#include "chat/chat_turn.h"
#include "chat/chat_window.h"
#include "chat/edit_reply_rule_window.h"
#include "chat/edit_spelling_correction_window.h"
#include "chat/replace_reply_window.h"
#include "chat/reply_rules_window.h"
#include "chat/spelling_corrections_window.h"
#include "options/options_window.h"
#include "personality/relation_type_window.h"
#include "platform/qttext.h"
#include "shell/main_window.h"
#include "web/word_picture_state.h"
#include "personality/mind_tuning_window.h"
#include "personality/save_mind_profile_window.h"
#include "personality/default_replies_window.h"
#include "personality/personality_chooser.h"
#include "personality/personality_state.h"
#include "personality/trivial_words.h"
#include "personality/trivial_words_window.h"
#include "../windows_fixture.h"
#include "support/editor_steps.h"

namespace {

using zvtest::presenter;

const QString kOmega = QString::fromUtf8("\xCE\xA9");  // Greek capital omega: no Windows-1252 byte

// Adds nothing to the window fixture; it gives these tests their own suite and is the base of the
// parameterised one below.
class UnstorableLetters : public zvtest::WindowsTest {};

TEST_F(UnstorableLetters, ADefaultReplyKeepsWhatWasTypedBeforeTheLetter) {
    DefaultRepliesWindow& w = loadedWindow<DefaultRepliesWindow>(true);
    auto& v = zv::programState();
    // These are 17 letters with the closing space, so the refused letter is the 18th and the
    // cursor stays at 17.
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
    // The accented letter, two bytes in UTF-8, is stored as the single Windows-1252 byte E9.
    EXPECT_EQ(v.defaultReplies[0], "Tell me more and more\xE9");
    // Still the one message from the omega: the letters taken afterwards add none.
    EXPECT_EQ(presenter().shown.size(), 1u);
}

TEST_F(UnstorableLetters, ThePersonalityNoteKeepsItsTextAndSavesNoQuestionMark) {
    auto& v = zv::programState();
    v.personalityName = "Ada";
    // The note is saved into this folder, which must exist beforehand.
    std::filesystem::create_directories(dataRoot / "Personalities");
    PersonalityChooser& w = personalityChooser();
    w.noteBox->setPlainText("Alpha and ");
    // Setting the text leaves the cursor at the start, so it is moved to put the insertion after
    // "Alpha and ".
    w.noteBox->moveCursor(QTextCursor::End);
    w.noteBox->textCursor().insertText(kOmega + "mega");
    EXPECT_TRUE(shownText("The note cannot hold the letter U+03A9"));
    EXPECT_EQ(zv::personalityTexts().note, "Alpha and ");
    // The insertion is refused as a whole: "mega" is gone too, though the files could hold it.
    EXPECT_EQ(w.noteBox->toPlainText(), "Alpha and ");
    // Queued before the click, to answer the question that saving asks.
    presenter().answers = {zv::MessageResult::Yes};
    w.onSaveNoteClicked();
    // The file ends in a line end that the note itself does not have.
    EXPECT_EQ(read("Personalities/Ada.not"), "Alpha and \r\n");
}

TEST_F(UnstorableLetters, ATrivialWordIsRefusedAndNotAdded) {
    auto& lists = zv::trivialWordLists();
    lists.texts[0] = "a\r\n\r\n";
    lists.entries[0] = zv::trivialWordEntries(lists.texts[0]);
    TrivialWordsWindow& w = loadedWindow<TrivialWordsWindow>(true);
    // Unlike the reply box, this one takes the letter: the word is checked when Add is clicked.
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
    // Drops the calls made while the window loaded and the plain names were set, so that the loop
    // below sees only what the refused letters caused.
    engine.calls.clear();
    w.userNameBox->insert(kOmega);
    w.characterNameBox->insert(kOmega);
    EXPECT_EQ(v.userName, "Ann");
    EXPECT_EQ(v.characterName, "Eve");
    EXPECT_EQ(w.userNameBox->text(), "Ann");
    EXPECT_EQ(w.characterNameBox->text(), "Eve");
    // One message for each box; both names have three letters, so both name letter 4.
    EXPECT_EQ(presenter().shown.size(), 2u);
    EXPECT_TRUE(shownText("The name cannot hold the letter U+03A9 (letter 4 of the name)"));
    // A question mark is what a lossy conversion would put in the letter's place. No calls at all
    // also pass.
    for (const auto& call : engine.calls) EXPECT_EQ(call.args.find('?'), std::string::npos) << call.name;
}

// The mind profile's note is kept in its file when the profile is saved: Save and Save As refuse it.
TEST_F(UnstorableLetters, AMindProfileNoteIsRefusedBeforeAnythingIsWritten) {
    std::filesystem::create_directories(dataRoot / "Data");
    MindTuningWindow& tuning = loadedWindow<MindTuningWindow>(true);
    tuning.profileNoteBox->setPlainText("Calm and " + kOmega + "mega");
    // Save As goes through a second window that asks for the name; the note itself stays in the
    // tuning window and is checked when that second window saves.
    tuning.saveProfileAsButton->onClicked();
    saveMindProfileWindow().nameBox->setText("Calm");
    saveMindProfileWindow().saveButton->onClicked();
    EXPECT_TRUE(shownText("The note cannot hold the letter U+03A9 (letter 10 of the note)"));
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "Data/Calm.mtd"));
    EXPECT_TRUE(saveMindProfileWindow().isVisible());  // open with the name, to save once the note is mended

    tuning.profileNoteBox->setPlainText("Calm and omega");
    // The name window is still open with its name, so mending the note and clicking again is
    // enough.
    saveMindProfileWindow().saveButton->onClicked();
    ASSERT_TRUE(std::filesystem::exists(dataRoot / "Data/Calm.mtd"));
    // The good save is the yardstick for the refused overwrite below.
    const std::string saved = read("Data/Calm.mtd");
    // Without this, the message from Save As would satisfy the check after Save.
    presenter().shown.clear();
    const QList<QListWidgetItem*> calm = tuning.profileList->findItems("Calm", Qt::MatchExactly);
    // Stops the test here if the profile is not listed exactly once, since the next line takes the
    // first match.
    ASSERT_EQ(calm.size(), 1);
    tuning.profileList->setCurrentItem(calm[0]);
    // Entered after the profile is chosen, so that the choice cannot put another note in its
    // place.
    tuning.profileNoteBox->setPlainText("Calm and " + kOmega + "mega");
    tuning.onSaveProfileClicked();
    EXPECT_TRUE(shownText("The note cannot hold the letter U+03A9"));
    EXPECT_EQ(read("Data/Calm.mtd"), saved);
}

// Every other box whose text ends up in a file, each as the user stores it: typed into a box kept
// at every change, or typed and then its button clicked.
class UnstorableFields;
// One row of the table below. The tests call open once, then stored for the state beforehand, then
// enter and stored again.
struct StoredField {
    const char* what;  // the words that name the field to the user
    // Brings about what the field needs: a folder, a file to edit, or a window with a line already
    // chosen.
    std::function<void(UnstorableFields&)> open;
    // Gets no fixture, so it reaches its window through the global window functions.
    std::function<void(const QString&)> enter;  // types the text and stores it as the window does
    // Also called before anything is entered, when the field's file may not exist yet.
    std::function<std::string(UnstorableFields&)> stored;
    // "Café and " is nine letters, which makes the omega the tenth. Letters are counted, not
    // bytes: the accented one takes two in UTF-8.
    int letter = 10;  // where the refused letter stands in the field's whole text, from 1
};

// GoogleTest finds this by its name and parameter types, and prints the field's words instead of
// the raw bytes of the struct.
void PrintTo(const StoredField& field, std::ostream* out) { *out << field.what; }

class UnstorableFields : public UnstorableLetters, public ::testing::WithParamInterface<StoredField> {
public:
    // This and the next two functions open the fixture's protected members to the table's lambdas,
    // which are not members of it.
    std::filesystem::path root() const { return dataRoot; }
    std::string file(const char* relative) { return read(relative); }
    void makeFile(const char* relative, const std::string& text) { write(relative, text); }

protected:
    void TearDown() override {
        // The word picture state is global, so a picture chosen for one row would otherwise still
        // be there for the next test.
        zv::web::wordPictureState() = {};
        UnstorableLetters::TearDown();
    }
};

void setText(QLineEdit* box, const QString& text) { box->setText(text); }

// Rows may share their words, as the two "You Say text" rows do: one stores a new rule, the other
// an edited one. Only the row number tells their tests apart.
const StoredField kStoredFields[] = {
    {"I Say text", [](UnstorableFields& t) { std::filesystem::create_directories(t.root() / "Data"); },
     [](const QString& text) {
         ReplyRulesWindow& w = replyRulesWindow();
         w.phraseBoxes[1]->setText(text);
         // The rule's other half is plain, so the tested text is the only thing to refuse.
         w.answerBoxes[0]->setText("Fine.");
         w.onSaveClicked();
     },
     [](UnstorableFields& t) { return t.file("Data/ISayYouSay.dat"); }},
    {"You Say text", [](UnstorableFields& t) { std::filesystem::create_directories(t.root() / "Data"); },
     [](const QString& text) {
         ReplyRulesWindow& w = replyRulesWindow();
         // Here the roles are swapped: a plain phrase, and the tested text in an answer box.
         w.phraseBoxes[0]->setText("rain");
         w.answerBoxes[2]->setText(text);
         w.onSaveClicked();
     },
     [](UnstorableFields& t) { return t.file("Data/ISayYouSay.dat"); }},
    {"You Say text", zvtest::openRuleForEdit<UnstorableFields>,
     [](const QString& text) {
         editReplyRuleWindow().answerBoxes[0]->setText(text);
         editReplyRuleWindow().onSaveClicked();
     },
     [](UnstorableFields& t) { return t.file("Data/ISayYouSay.dat"); }},
    {"misspelling", [](UnstorableFields& t) { std::filesystem::create_directories(t.root() / "Data"); },
     [](const QString& text) {
         SpellingCorrectionsWindow& w = spellingCorrectionsWindow();
         w.misspellingBox->setText(text);
         // A plain correction completes the pair, leaving the misspelling as the only text to
         // refuse.
         w.correctionBox->setText("right");
         w.onSaveClicked();
     },
     [](UnstorableFields& t) { return t.file("Data/Spellchecker.dat"); }},
    {"correction", zvtest::openCorrectionForEdit<UnstorableFields>, zvtest::saveEditedCorrection,
     [](UnstorableFields& t) { return t.file("Data/Spellchecker.dat"); }},
    {"idea", [](UnstorableFields&) { awarenessWindow(); }, [](const QString& text) { setText(awarenessWindow().ideaBoxes[3], text); },
     [](UnstorableFields&) { return zv::programState().ideaTexts[3]; }},
    {"words",
     [](UnstorableFields& t) { zvtest::chooseAWordPicture(t.root()); }, zvtest::saveWordPictureWords,
     [](UnstorableFields& t) { return t.file("WordImages/WordImages.Cfg"); }},
    {"reply",
     [](UnstorableFields&) {
         zv::chat::chatTurn().state().replaceLines = {"One.", "Two.", "Three."};
         // The first replaceable line must also stand in the memory text, because applying the
         // replacement changes it there, and that text is what the row reads back.
         zv::personalityTexts().memoryText = "One.\r\n\r\n";
         replaceReplyWindow().open();
         // Ticks "One.", the first of the three lines, as the reply to replace.
         replaceReplyWindow().replyChecks[0]->setChecked(true);
     },
     [](const QString& text) {
         replaceReplyWindow().replacementBox->setText(text);
         replaceReplyWindow().onApplyClicked();
     },
     [](UnstorableFields&) { return zv::personalityTexts().memoryText; }},
    {"notes",
     [](UnstorableFields& t) {
         // The description is saved into this folder, so it has to be there first.
         std::filesystem::create_directories(t.root() / "Data/Fractals");
         relationTypeWindow();
     },
     [](const QString& text) {
         relationTypeWindow().descriptionBox->setPlainText(text);
         relationTypeWindow().onSaveDescriptionClicked();
     },
     [](UnstorableFields& t) { return t.file("Data/Fractals/Fractal001.dat"); }},
    {"chat log",
     [](UnstorableFields&) {
         // The box shows this as eight letters and one line end, nine in all. With the nine
         // letters of "Café and " before it, the omega is letter 19, the number this row gives.
         zv::chat::chatTurn().state().chatLog = "Ann: Hi.\r\n";
         chatLogWindow().show();
     },
     [](const QString& text) {
         // The text must land after the existing log; at the start, the omega would be letter 10.
         chatLogWindow().logBox->moveCursor(QTextCursor::End);
         chatLogWindow().logBox->insertPlainText(text);
     },
     [](UnstorableFields&) { return zv::chat::chatTurn().state().chatLog; }, 19},
    // The lines typed to her are learnt into the memory file: the box is what Enter sends.
    {"line", [](UnstorableFields&) { mainWindow(); }, [](const QString& text) { mainWindow().inputBox->setPlainText(text); },
     [](UnstorableFields&) { return zv::fromQt(mainWindow().inputBox->toPlainText()); }},
    {"line", [](UnstorableFields&) { chatWindow(); }, [](const QString& text) { chatWindow().inputBox->setPlainText(text); },
     [](UnstorableFields&) { return zv::fromQt(chatWindow().inputBox->toPlainText()); }},
};

TEST_P(UnstorableFields, ALetterTheFilesCannotHoldIsRefusedInPlainWordsAndAnAccentedOneIsTaken) {
    const StoredField& field = GetParam();
    const std::string what = field.what;
    field.open(*this);
    // Comes after opening, so that a message shown by the window's start is not counted.
    presenter().shown.clear();
    const std::string before = field.stored(*this);

    // The accented letter comes first, which shows that the refusal names the omega and not the
    // first letter outside ASCII.
    field.enter(QString::fromUtf8("Caf\xC3\xA9 and ") + kOmega + "mega");
    // Must hold before the next line reads the first message.
    ASSERT_EQ(presenter().shown.size(), 1u);
    EXPECT_EQ(presenter().shown[0].text, "The " + what + " cannot hold the letter U+03A9 (letter " + std::to_string(field.letter) + " of the " + what +
                                             "): the program's files keep only Western European letters. Please "
                                             "write the " + what + " without it.");
    // The text before the letter is not stored either: the whole entry is refused.
    EXPECT_EQ(field.stored(*this), before);

    // Entered without opening the field again, so a refusal must leave the window usable.
    field.enter(QString::fromUtf8("Caf\xC3\xA9 and more"));
    EXPECT_EQ(presenter().shown.size(), 1u) << presenter().shown.back().text;
    const std::string now = field.stored(*this);
    // Searched for rather than compared, since a file holds other text around the field.
    EXPECT_NE(now.find("Caf\xE9 and more"), std::string::npos) << now;
    // Looks through all the stored text, so a row's own setup must not contain a question mark.
    EXPECT_EQ(now.find('?'), std::string::npos) << now;
}

// A pasted NUL would end up in the file as a raw 0 byte, or cut a line short: it is refused as such
// a letter is, and nothing of it is stored.
TEST_P(UnstorableFields, APastedNulIsRefusedAndNothingOfItIsStored) {
    const StoredField& field = GetParam();
    field.open(*this);
    presenter().shown.clear();
    const std::string before = field.stored(*this);
    // The NUL is added as a character of its own: inside the literal it would end the string, and
    // only "Hi" would be entered.
    field.enter(QString("Hi") + QChar(u'\0') + "there");
    ASSERT_EQ(presenter().shown.size(), 1u);
    // The match stops before the position, because the row's letter number does not apply: the NUL
    // is third in the typed text, not tenth.
    EXPECT_NE(presenter().shown[0].text.find("cannot hold the NUL character U+0000 (character "), std::string::npos)
        << presenter().shown[0].text;
    const std::string now = field.stored(*this);
    EXPECT_EQ(now, before);
    EXPECT_EQ(now.find('\0'), std::string::npos);
}

// Both parameterised tests run once for each row of the table.
INSTANTIATE_TEST_SUITE_P(EveryStoredBox, UnstorableFields, ::testing::ValuesIn(kStoredFields),
                         [](const ::testing::TestParamInfo<StoredField>& info) {
                             // GoogleTest wants unique names made of letters, digits and
                             // underscores. The row number makes them unique and the spaces are
                             // left out: row 0, "I Say text", becomes "0_ISaytext". A row put in
                             // the middle renames the tests after it.
                             return std::to_string(info.index) + "_" + [&] {
                                 std::string name;
                                 for (char c : std::string(info.param.what))
                                     if (c != ' ') name += c;
                                 return name;
                             }();
                         });

}  // namespace
