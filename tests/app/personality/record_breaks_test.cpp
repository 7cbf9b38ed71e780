// Boxes whose text becomes one record, or one field of a record, of a file that keeps one record a
// line and parts its fields with marks of its own: a pasted line break (CR LF, LF or CR alone) or
// one of the file's marks is refused, quoting what was typed, and the file keeps its records as
// they were; no record is ever split, joined or added. The personality note, a whole file of its
// own, keeps its lines instead. (Scene Properties has no box to type in: only switches and lists.)
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <functional>

#include "awareness/awareness_window.h"
#include "chat/edit_reply_rule_window.h"
#include "chat/chat_turn.h"
#include "chat/edit_spelling_correction_window.h"
#include "chat/replace_reply_window.h"
#include "chat/reply_rules_window.h"
#include "chat/spelling_corrections_window.h"
#include "options/options_window.h"
#include "personality/default_replies_window.h"
#include "personality/personality_chooser.h"
#include "personality/personality_files.h"
#include "personality/personality_state.h"
#include "personality/related_words_window.h"
#include "personality/trivial_words.h"
#include "personality/trivial_words_window.h"
#include "platform/qttext.h"
#include "../windows_fixture.h"
#include "support/editor_steps.h"

namespace {

class RecordBreaks;
struct RecordBox {
    const char* name;
    std::function<void(RecordBreaks&)> open;
    std::function<void(const QString&)> enter;  // puts the text in the box and keeps it as the window does
    std::function<std::string(RecordBreaks&)> stored;
    const char* marks;  // the file's marks the box may not hold
};

void PrintTo(const RecordBox& box, std::ostream* out) { *out << box.name; }

class RecordBreaks : public zvtest::WindowsTest, public ::testing::WithParamInterface<RecordBox> {
public:
    std::filesystem::path root() const { return dataRoot; }
    std::string file(const char* relative) { return read(relative); }
    void makeFile(const char* relative, const std::string& text) { write(relative, text); }
    std::vector<std::string> told() const {
        std::vector<std::string> texts;
        for (const auto& m : zvtest::presenter().shown) texts.push_back(m.text);
        return texts;
    }
};

void makeDataFolder(RecordBreaks& t) { std::filesystem::create_directories(t.root() / "Data"); }

const RecordBox kRecordBoxes[] = {
    {"misspelling", makeDataFolder,
     [](const QString& text) {
         SpellingCorrectionsWindow& w = spellingCorrectionsWindow();
         w.misspellingBox->setText(text);
         w.correctionBox->setText("right");
         w.onSaveClicked();
     },
     [](RecordBreaks& t) { return t.file("Data/Spellchecker.dat"); }, "#"},
    // "café", a line break and "hello#goodbye" once made a second correction, hello to goodbye.
    {"correction", makeDataFolder,
     [](const QString& text) {
         SpellingCorrectionsWindow& w = spellingCorrectionsWindow();
         w.misspellingBox->setText("teh");
         w.correctionBox->setText(text);
         w.onSaveClicked();
     },
     [](RecordBreaks& t) { return t.file("Data/Spellchecker.dat"); }, ""},
    {"edited correction",
     zvtest::openCorrectionForEdit<RecordBreaks>, zvtest::saveEditedCorrection,
     [](RecordBreaks& t) { return t.file("Data/Spellchecker.dat"); }, ""},
    {"I Say text", makeDataFolder,
     [](const QString& text) {
         ReplyRulesWindow& w = replyRulesWindow();
         w.phraseBoxes[1]->setText(text);
         w.answerBoxes[0]->setText("Fine.");
         w.onSaveClicked();
     },
     [](RecordBreaks& t) { return t.file("Data/ISayYouSay.dat"); }, "#%$"},
    {"You Say text", makeDataFolder,
     [](const QString& text) {
         ReplyRulesWindow& w = replyRulesWindow();
         w.phraseBoxes[0]->setText("rain");
         w.answerBoxes[0]->setText(text);
         w.onSaveClicked();
     },
     [](RecordBreaks& t) { return t.file("Data/ISayYouSay.dat"); }, "#%$"},
    {"edited You Say text",
     zvtest::openRuleForEdit<RecordBreaks>,
     [](const QString& text) {
         editReplyRuleWindow().answerBoxes[1]->setText(text);
         editReplyRuleWindow().onSaveClicked();
     },
     [](RecordBreaks& t) { return t.file("Data/ISayYouSay.dat"); }, "#%$"},
    {"teaching line",
     [](RecordBreaks&) {
         zv::personalityTexts().relatedWordsText = "%cat{|pet|\r\n";
         relatedWordsWindow().show();
     },
     [](const QString& text) {
         relatedWordsWindow().teachingBox->setText("sun=" + text);
         QTest::keyClick(relatedWordsWindow().teachingBox, Qt::Key_Return);
     },
     [](RecordBreaks&) { return zv::personalityTexts().relatedWordsText; }, "|%{}"},
    {"idea", [](RecordBreaks&) { awarenessWindow(); },
     [](const QString& text) { awarenessWindow().ideaBoxes[3]->setText(text); },
     [](RecordBreaks&) { return zv::programState().ideaTexts[3]; }, ""},
    {"user's name", [](RecordBreaks&) { optionsWindow(); },
     [](const QString& text) { optionsWindow().userNameBox->setText(text); },
     [](RecordBreaks&) { return zv::programState().userName; }, ""},
    {"character's name", [](RecordBreaks&) { optionsWindow(); },
     [](const QString& text) { optionsWindow().characterNameBox->setText(text); },
     [](RecordBreaks&) { return zv::programState().characterName; }, ""},
    {"default reply", [](RecordBreaks&) { defaultRepliesWindow(); },
     [](const QString& text) { defaultRepliesWindow().replyBoxes[2]->setText(text); },
     [](RecordBreaks&) { return zv::programState().defaultReplies[2]; }, ""},
    // A line break once made the replacement two statements of the memory.
    {"replacement reply",
     [](RecordBreaks&) {
         zv::programState().engineInUse = false;
         zv::chat::chatTurn().state().replaceLines = {"One.", "Two.", "Three."};
         zv::personalityTexts().memoryText = "One.\r\n\r\nTwo.\r\n";
         replaceReplyWindow().open();
         replaceReplyWindow().replyChecks[0]->setChecked(true);
     },
     [](const QString& text) {
         replaceReplyWindow().replacementBox->setText(text);
         replaceReplyWindow().onApplyClicked();
     },
     [](RecordBreaks&) { return zv::personalityTexts().memoryText; }, ""},
    // A line break was made a blank, and "x.jpg=" in the words read back as a picture's line.
    {"word-picture words",
     [](RecordBreaks& t) { zvtest::chooseAWordPicture(t.root()); }, zvtest::saveWordPictureWords,
     [](RecordBreaks& t) { return t.file("WordImages/WordImages.Cfg"); }, "="},
    // A line break once added two words to the list, neither of them typed as one.
    {"trivial word",
     [](RecordBreaks& t) {
         t.makeFile("Data/TrivialWords.dat", "a\r\n\r\n");
         zv::trivialWordLists().texts[0] = "a\r\n\r\n";
         zv::trivialWordLists().entries[0] = zv::trivialWordEntries("a\r\n\r\n");
         trivialWordsWindow();
     },
     [](const QString& text) {
         trivialWordsWindow().newWordBoxes[0]->setText(text);
         trivialWordsWindow().onAddClicked(1);
     },
     [](RecordBreaks& t) { return t.file("Data/TrivialWords.dat"); }, ""},
};

TEST_P(RecordBreaks, ALineBreakOrAMarkOfTheFileIsRefusedQuotingItAndNoRecordChanges) {
    const RecordBox& box = GetParam();
    box.open(*this);
    zvtest::presenter().shown.clear();
    const std::string before = box.stored(*this);
    const QString cafe = QString::fromUtf8("caf\xC3\xA9");
    struct Odd {
        QString typed;
        std::string said;
    };
    std::vector<Odd> odd = {
        {cafe + "\nhello#goodbye", "caf\xE9<line break>hello#goodbye\" holds a line break"},
        {cafe + "\r\nhello", "caf\xE9<line break>hello\" holds a line break"},
        // A lone CR once made "zzabzzcd" and an empty row of a trivial word, two statements of a
        // replacement reply and "Alpha Beta" of a default reply after a restart.
        {cafe + "\rhello", "caf\xE9<line break>hello\" holds a line break"},
    };
    for (const char* mark = box.marks; *mark; ++mark)
        odd.push_back({cafe + " " + QChar::fromLatin1(*mark) + " hello",
                       std::string("caf\xE9 ") + *mark + " hello\" holds \"" + *mark + "\", which "});
    for (const Odd& c : odd) {
        SCOPED_TRACE(zv::fromQt(c.typed));
        zvtest::presenter().shown.clear();
        box.enter(c.typed);
        ASSERT_EQ(told().size(), 1u);
        EXPECT_NE(told()[0].find(c.said), std::string::npos) << told()[0];
        EXPECT_EQ(box.stored(*this), before);
    }
    // The same words on one line, without the marks, are kept.
    zvtest::presenter().shown.clear();
    box.enter(cafe + " hello");
    EXPECT_TRUE(told().empty()) << told().front();
    EXPECT_NE(box.stored(*this).find("caf\xE9 hello"), std::string::npos) << box.stored(*this);
}

INSTANTIATE_TEST_SUITE_P(EveryRecordBox, RecordBreaks, ::testing::ValuesIn(kRecordBoxes),
                         [](const ::testing::TestParamInfo<RecordBox>& info) {
                             std::string name = std::to_string(info.index) + "_";
                             for (char c : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

class PersonalityNoteLines : public zvtest::WindowsTest {};

// A note of several lines is a whole file of its own: it is saved with its lines and comes back
// with them, never glued into one line.
TEST_F(PersonalityNoteLines, ANoteOfSeveralLinesComesBackWithItsLines) {
    zv::programState().personalityName = "Ada";
    std::filesystem::create_directories(dataRoot / "Personalities");
    PersonalityChooser& w = personalityChooser();
    w.noteBox->setPlainText("Likes rain.\nHates\nMondays.");
    zvtest::presenter().answers = {zv::MessageResult::Yes};
    w.onSaveNoteClicked();
    EXPECT_EQ(read("Personalities/Ada.not"), "Likes rain.\r\nHates\r\nMondays.\r\n");
    w.noteBox->clear();
    zv::loadPersonalityNote("Ada");
    EXPECT_EQ(w.noteBox->toPlainText(), "Likes rain.\nHates\nMondays.");
    EXPECT_EQ(zv::personalityTexts().note, "Likes rain.\r\nHates\r\nMondays.");
}

}  // namespace
