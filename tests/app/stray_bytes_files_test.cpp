// Files the program reads and writes back, each holding a NUL in the middle, other control bytes, a
// lone CR and no final line end: through the program's own load and save, everything but the NUL
// must come back. The program hands these texts on as zero-terminated strings (the engine's
// exports), where a NUL would end them and the next save would keep only what stood before it.
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "chat/reply_rules_window.h"
#include "personality/default_replies_window.h"
#include "personality/trivial_words_window.h"
#include "program/settings_file.h"
#include "shell/settings_store.h"
#include "shell/splash_window.h"
#include "zv/text.h"
#include "chat/spelling_corrections_window.h"
#include "personality/mind_tuning_window.h"
#include "personality/personality_chooser.h"
#include "personality/personality_files.h"
#include "personality/personality_state.h"
#include "personality/related_words_window.h"
#include "platform/qttext.h"
#include "support/stray_bytes.h"
#include "zv/text.h"
#include "windows_fixture.h"

namespace {

using zvtest::kStrayBytes;
using zvtest::presenter;
using zvtest::withoutNul;

const std::string kMemoryFileMarker = "$MEMORY DISPATCH VERSION 3.07";

// The original's pieces between line breaks (NUL dropped) stand in the saved text in their order,
// and the saved text holds no NUL: line ends may be tidied by a save, no other byte may go.
::testing::AssertionResult keepsAllButTheNul(const std::string& saved, const std::string& original) {
    if (saved.find('\0') != std::string::npos) return ::testing::AssertionFailure() << "a NUL was saved";
    const std::string text = withoutNul(original);
    std::size_t from = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        if (end > start) {
            const std::string piece = text.substr(start, end - start);
            const std::size_t at = saved.find(piece, from);
            if (at == std::string::npos)
                return ::testing::AssertionFailure() << "lost [" << piece << "] of [" << text << "] in [" << saved << "]";
            from = at + piece.size();
        }
        start = end + 1;
    }
    return ::testing::AssertionSuccess();
}

// A text of three parts with the stray bytes (NUL among them) in the middle one and no final line end.
std::string strayText(const std::string& before, const std::string& middle, const std::string& after) {
    return before + middle.substr(0, 2) + kStrayBytes + middle.substr(2) + after;
}

class StrayBytesInFiles : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        auto& v = zv::programState();
        v.personalityName = "Ada";
        v.engineInUse = true;
    }
    // The memory file read and the personality loaded as the start does.
    void loadAda() {
        zv::MemoryFile memory = zv::readMemoryFile("Ada");
        ASSERT_EQ(memory.outcome, zv::FileRead::Done);
        auto& texts = zv::personalityTexts();
        texts.memoryFileText = memory.text;
        texts.memoryText = memory.text;
        zv::loadPersonality(texts.memoryFileText);
    }
};

// The memory and the related words go through the engine and come back from it at the save.
TEST_F(StrayBytesInFiles, MemoryAndRelatedWordsKeepAllButTheNulThroughTheEngine) {
    zv::setEngine(nullptr);
    zv::engine().LearningDisable();
    struct Case {
        const char* extension;
        std::string file;
    };
    const Case cases[] = {
        {".mem", strayText("One.\r\n\r\n", "Twinkling.", "\r\n\r\nThree.\r\n\r\n" + kMemoryFileMarker)},
        {".dt2", strayText("%sun{|moon|\r\n", "%starry{|sky|", "\r\n%tea{|cup|")},
    };
    for (const Case& c : cases) write(std::string("Personalities/Ada") + c.extension, c.file);
    loadAda();
    zv::savePersonality();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        EXPECT_TRUE(keepsAllButTheNul(read(std::string("Personalities/Ada") + c.extension), c.file));
    }
    EXPECT_TRUE(presenter().shown.empty());
    zv::engine().LoadMemory("");
    zv::engine().LoadDT2("");
}

// The word weights go to the engine and are saved as the program read them; the note is shown and
// saved by the chooser.
TEST_F(StrayBytesInFiles, WordWeightsAndTheNoteKeepAllButTheNul) {
    const std::string weights = strayText("cat-dog 4\r\n", "star-sky 2", "\r\nsun-moon 3");
    const std::string note = strayText("A note ", "about stars", " and more");
    write("Personalities/Ada.mem", "One.\r\n\r\n" + kMemoryFileMarker + "\r\n\r\n");
    write("Personalities/Ada.dt2", "%sun{|moon|\r\n");
    write("Personalities/Ada.dt3", weights);
    write("Personalities/Ada.not", note);
    engine.outputs["GetMemoryString"] = "One.\r\n\r\n" + kMemoryFileMarker + "\r\n\r\n\r\n";
    engine.outputs["GetDT2String"] = "%sun{|moon|\r\n";
    loadAda();
    EXPECT_EQ(engine.argsOf("LoadDT3"), "\"" + withoutNul(weights) + "\"");
    zv::savePersonality();
    EXPECT_EQ(read("Personalities/Ada.dt3"), withoutNul(weights) + "\r\n");

    zv::loadPersonalityNote("Ada");
    // The note keeps its lines: a lone CR shows as a line break and is kept as CR LF.
    std::string shown = withoutNul(note);
    zv::replaceExact(shown, "\r", "\r\n");
    EXPECT_EQ(zv::personalityTexts().note, shown);
    presenter().answers.push_back(zv::MessageResult::Yes);
    personalityChooser().onSaveNoteClicked();
    EXPECT_EQ(read("Personalities/Ada.not"), shown + "\r\n");
}

// The reply rules and the spelling corrections: read by their window, written back when a row is added.
TEST_F(StrayBytesInFiles, ReplyRulesAndSpellingCorrectionsKeepAllButTheNul) {
    struct Case {
        const char* file;
        std::string text;
        std::function<void()> addARow;
    };
    const Case cases[] = {
        {"Data/ISayYouSay.dat", strayText("\r\nweather#I love rain.\r\n", "stars#They shine.", "\r\nsea#Waves."),
         [] {
             ReplyRulesWindow& w = replyRulesWindow();
             w.reloadRules();
             w.phraseBoxes[0]->setText("moon");
             w.answerBoxes[0]->setText("It glows.");
             w.onSaveClicked();
         }},
        {"Data/Spellchecker.dat", strayText("\r\nteh#the\r\n", "strs#stars", "\r\nsaw#was"),
         [] {
             SpellingCorrectionsWindow& w = spellingCorrectionsWindow();
             w.reloadCorrections();
             w.misspellingBox->setText("mnoo");
             w.correctionBox->setText("moon");
             w.onSaveClicked();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        write(c.file, c.text);
        c.addARow();
        const std::string saved = read(c.file);
        EXPECT_TRUE(keepsAllButTheNul(saved, c.text));
        EXPECT_NE(saved.find("moon"), std::string::npos) << saved;
    }
    EXPECT_TRUE(presenter().shown.empty());
}

// A mind profile's note and whatever else its file holds survive a load and a save over it.
TEST_F(StrayBytesInFiles, AMindProfileKeepsAllButTheNul) {
    const std::string file = strayText("Kept above.\r\nProfile=Mine:30,60,07,00,00,00,00,00,05,11,10,07,01,Z1,\r\n"
                                       "MineNoteBegin--A note ",
                                       "about stars", " and more--MineNoteEnd\r\nKept below");
    write("Data/Mine.mtd", file);
    MindTuningWindow& w = loadedWindow<MindTuningWindow>(true);
    w.loadMindProfile("Mine");
    // The note box holds each line break as a line feed, a lone CR too.
    std::string note = withoutNul("A note ab" + kStrayBytes + "out stars and more");
    std::replace(note.begin(), note.end(), '\r', '\n');
    EXPECT_EQ(zv::fromQt(w.profileNoteBox->toPlainText()), note);
    w.profileList->setCurrentRow(0);
    w.onSaveProfileClicked();
    EXPECT_TRUE(presenter().showed("Your profile has been saved."));
    const std::string saved = read("Data/Mine.mtd");
    EXPECT_TRUE(keepsAllButTheNul(saved, "Kept above.\r\n\r\nKept below")) << saved;
    // The file keeps the note's lines as it keeps its own, with CR LF.
    std::string stored = note;
    zv::replaceExact(stored, "\n", "\r\n");
    EXPECT_NE(saved.find("MineNoteBegin--" + stored + "--MineNoteEnd\r\n\r\n"), std::string::npos) << saved;
}

// A comma-separated import becomes the related words that the engine gets and the save writes.
TEST_F(StrayBytesInFiles, ARelatedWordsImportKeepsAllButTheNul) {
    // A word holding a line break is refused; the other stray bytes are not.
    const std::string stray = kStrayBytes.substr(0, kStrayBytes.find('\r'));
    const std::string csv = "Word,Related 1,Related 2,Empty\r\nsun,moon,,\r\nst" + stray + "ar,sky,night,\r\ntea,cup,,";
    const std::filesystem::path path = dataRoot / "import.csv";
    write("import.csv", csv);
    RelatedWordsWindow& w = loadedWindow<RelatedWordsWindow>(true);
    auto& chooser = RelatedWordsWindow::openFileChooser();
    const std::function<std::string()> before = chooser;
    chooser = [path] { return path.string(); };
    w.onImportClicked();
    chooser = before;
    const std::string table = zv::personalityTexts().relatedWordsText;
    EXPECT_EQ(engine.argsOf("LoadDT2"), "\"" + table + "\"");
    for (const char* word : {"%sun{|moon|", "sky|night|", "%tea{|cup|"}) EXPECT_NE(table.find(word), std::string::npos) << table;
    EXPECT_EQ(table.find('\0'), std::string::npos);
    EXPECT_NE(table.find(withoutNul("%st" + stray + "ar{|sky|night|")), std::string::npos) << table;
    EXPECT_TRUE(presenter().shown.empty());
}

// The start reads the settings, the trivial words and the last replies and hands each to the engine
// whole; the default replies (settings values) reach the engine and the settings file, and an added
// trivial word is written beside everything the list held.
TEST_F(StrayBytesInFiles, TheStartHandsOnSettingsTrivialWordsAndLastRepliesWhole) {
    // A text box takes no line break, so the reply holds the other stray bytes only.
    const std::string reply = "Hel" + kStrayBytes.substr(0, kStrayBytes.find('\r')) + "lo";
    const std::string settings = "Personality=Ada\r\n38FirstOver=True\r\nDefaultReply1=" + reply +
                                 "\r\nQuestFreq=42\r\nUsersName=Bo";
    const std::string trivial = strayText("the\r\n", "starry", "\r\n\r\na");
    const std::string lastReplies = strayText("Hello there.\r\n", "Stars shine.", "\r\nGood night.");
    write("Data/Settings.dat", settings);
    write("Data/TrivialWords.dat", trivial);
    write("Data/LastRawOutMsgs.dat", lastReplies);
    write("Personalities/Ada.mem", "One.\r\n\r\n" + kMemoryFileMarker + "\r\n\r\n");
    write("Personalities/Ada.dt2", "%sun{|moon|\r\n");
    splashWindow();
    splashWindow().onStartClicked();
    // After the lines of the keys it lacks, taken from the settings the program comes with.
    EXPECT_TRUE(engine.argsOf("LoadZuvaSettings").ends_with("\r\n" + withoutNul(settings) + "\"")) << engine.argsOf("LoadZuvaSettings");
    EXPECT_EQ(engine.argsOf("SetTrivs1"), "\"" + withoutNul(trivial) + "\"");
    EXPECT_EQ(engine.argsOf("LoadLastRawOutMessage"), "\"" + withoutNul(lastReplies) + "\"");

    engine.calls.clear();
    defaultRepliesWindow();
    EXPECT_EQ(engine.argsOf("SetDefaultReply1"), "\"" + withoutNul(reply) + "\"");
    zv::saveSettings();
    const std::string saved = read("Data/Settings.dat");
    EXPECT_EQ(zv::settingsValue(saved, "DefaultReply1="), withoutNul(reply)) << saved;
    EXPECT_EQ(zv::settingsValue(saved, "QuestFreq="), "42") << saved;
    EXPECT_EQ(saved.find('\0'), std::string::npos);

    TrivialWordsWindow& w = trivialWordsWindow();
    w.newWordBoxes[0]->setText("moon");
    w.onAddClicked(1);
    const std::string list = read("Data/TrivialWords.dat");
    EXPECT_TRUE(keepsAllButTheNul(list, trivial));
    EXPECT_NE(list.find("\r\nmoon\r\n"), std::string::npos) << list;
    EXPECT_EQ(engine.argsOf("SetTrivs1"), "\"" + list + "\"");  // the file as read back
}

}  // namespace
