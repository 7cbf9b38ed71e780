// Every whole-file save the program makes, broken off while it fills its temporary file (half-way,
// or one byte short of the end, as a disk that fills up): through the program's own save of each
// file (the button, the exit path, the autosave, the editor's edit), the old file must stay byte for
// byte, nothing half-written may be left beside it, and the user must hear of it the way that save
// tells its failures. Once the disk has room again, the same save must replace the file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "3d/avatars/appearance.h"
#include "3d/avatars/avatar_state.h"
#include "3d/engine/engine_start.h"
#include "3d/engine/recording_engine.h"
#include "3d/fullscreen/fullscreen_program.h"
#include "3d/fullscreen/fullscreen_state.h"
#include "3d/head/face_editor_window.h"
#include "3d/head_fixtures.h"
#include "awareness/awareness_window.h"
#include "awareness/save_awareness_profile_window.h"
#include "chat/chat_log_window.h"
#include "chat/edit_reply_rule_window.h"
#include "chat/edit_spelling_correction_window.h"
#include "chat/reply_rules_window.h"
#include "chat/spelling_corrections_window.h"
#include "personality/mind_tuning_window.h"
#include "personality/new_personality_window.h"
#include "personality/personality_analyzer_window.h"
#include "personality/personality_chooser.h"
#include "personality/personality_files.h"
#include "personality/personality_state.h"
#include "personality/relation_type_window.h"
#include "personality/related_words_window.h"
#include "personality/save_mind_profile_window.h"
#include "personality/trivial_words.h"
#include "personality/trivial_words_window.h"
#include "personality/word_weight_build.h"
#include "personality/word_weights_window.h"
#include "scenes/scene_properties_window.h"
#include "sequencer/save_playlist_window.h"
#include "sequencer/sequencer_window.h"
#include "shell/chat_wiring.h"
#include "shell/fullscreen_wiring.h"
#include "shell/main_menu.h"
#include "shell/main_window.h"
#include "shell/settings_store.h"
#include "shell/talking_head_window.h"
#include "shell/three_d_views_wiring.h"
#include "web/read_text_window.h"
#include "web/word_picture_editor.h"
#include "web/word_picture_state.h"
#include "windows_fixture.h"
#include "world/level_editor_fixture.h"
#include "platform/trace.h"
#include "zv/files.h"
#include "support/openings.h"
#include "support/wait_until.h"

namespace {

namespace fs = std::filesystem;
using zvtest::presenter;

// Where a save breaks off: how many bytes of a file of `total` bytes get written before the disk is full.
struct BreakOff {
    const char* name;
    // Takes the full size of the file and gives how many of its bytes may be written: for 41
    // bytes, 20 half-way and 40 when one byte short. A plain function pointer, so the lambdas in
    // the table may capture nothing.
    std::size_t (*writtenOf)(std::size_t total);
};
const BreakOff kBreakOffs[] = {
    {"half-way", [](std::size_t total) { return total / 2; }},
    {"one byte short", [](std::size_t total) { return total - 1; }},
};

// One kind of save: the files it replaces (from the documents folder, with what they hold before
// the save), how the program gets to where that save is made, the save as the program makes it, and
// whether the user was told that it failed.
struct Caller {
    const char* name;
    // Each pair is a path relative to the documents folder and the exact bytes put there. The text
    // must differ from what the save writes, because the first test takes changed bytes as the
    // proof that the save went through.
    std::vector<std::pair<std::string, std::string>> oldFiles;
    // Runs once the old files are in place and before a fault is set, so what it writes itself
    // goes through.
    std::function<void()> prepare;
    // Must bear being run twice in the same run, as both big tests do. Whatever one save uses up,
    // such as a queued answer, is therefore supplied in here and not in prepare.
    std::function<void()> save;
    // Judges what was shown since the messages were last cleared. It must also turn false after a
    // save that works, so it may not rest on something that stays true from then on.
    std::function<bool()> toldOfFailure;
    // Set for the garment's and the skirt's pictures. For the other callers the second test also
    // checks that no error report came up.
    bool toldByTheReport = false;  // the program's own scratch files: their failures are errors of the program
};

// Stands in the old memory file, in the memory text the engine is scripted to give and in the
// analyser's memory text, so the three agree on it.
const std::string kSavedMemoryMarker = "$MEMORY DISPATCH VERSION 3.07";

// The engine's count of a word-weight build, as the library does it: a table written at the path asked.
struct CountingEngine : zvtest::RecordingEngine {
    // The call is recorded as usual, then the table is written with the atomic writer. The fault
    // set by a test can therefore break off this write like the program's own.
    void ParseWW3Map(const char* work, const char* table) override {
        RecordingEngine::ParseWW3Map(work, table);
        zv::writeFileAtomic(table, "cat-saw 1\r\n");
    }
};

// Sets up a program with a personality, an engine and a scene in use, and holds the list of saves
// that the two big tests walk through. Those tests run dozens of cases inside one test body, so
// the fixture can be torn down and set up again between cases with startAfresh, and whatever a
// case changes outside its own window has to be undone in TearDown.
class SaveFailures : public zvtest::WindowsTest {
protected:
    fs::path documents;
    // Declared before the editor, which is built on this engine, so that the editor is also the
    // first to go when the fixture is destroyed.
    std::unique_ptr<zv::three_d::RecordingEngine3D> levelEngine;
    std::unique_ptr<zvtest::world::LoadedEditor> levelEditor;
    // The level editor tells its failures here and not through the presenter, so the tests that
    // ask what the user heard must look in both.
    std::vector<std::string> levelMessages;
    CountingEngine countingEngine;
    // Taken as the fixture is built, before a caller puts its own chooser in. TearDown gives it
    // back.
    std::function<QString()> defaultTextFileChooser = ReadTextWindow::textFileChooser();
    QByteArray stateHomeBefore = qgetenv("XDG_STATE_HOME");
    // The trace may already hold a line for the same step, so a failure shows as a count above
    // this one and not as the mere presence of a line.
    int traceLinesBefore = 0;

    void SetUp() override {
        WindowsTest::SetUp();
        // The fixture's data folder is Zuva4Std inside the documents folder. Paths in oldFiles
        // start from the documents folder because some of the saved files belong to Zuva4Pro
        // beside it.
        documents = dataRoot.parent_path();
        engine.calls.clear();
        engine.outputs.clear();
        engine.failing.clear();
        auto& v = zv::programState();
        v.personalityName = "Ada";
        v.engineInUse = true;
        v.currentSceneName = "Day";
        resetThreeDStateForTests();
    }
    void TearDown() override {
        // Taken off first, so that nothing the clean-up below may write is broken off, and no hook
        // stays behind for the next case.
        zv::setAtomicWriteFaultForTests({});
        // The editor works on levelEngine, so it has to go while the engine still exists.
        levelEditor.reset();
        levelEngine.reset();
        // The choosers are shared by the whole program. One left in place would go on answering
        // with the path of a case that is over.
        ChatLogWindow::saveFileChooser() = nullptr;
        RelatedWordsWindow::saveFileChooser() = nullptr;
        RelatedWordsWindow::openFileChooser() = nullptr;
        ReadTextWindow::textFileChooser() = defaultTextFileChooser;
        zv::fullscreen::resetFullscreenForTests();
        resetThreeDStateForTests();
        zv::avatars::resetAvatarStateForTests();
        zv::web::wordPictureState() = {};
        qputenv("XDG_STATE_HOME", stateHomeBefore);
        WindowsTest::TearDown();
        // These lie beside the data folder and not in it: the Zuva4Pro tree, the text file to be
        // added to the library and the folder of the trace.
        fs::remove_all(documents / "Zuva4Pro");
        fs::remove(documents / "notes.txt");
        fs::remove_all(documents / "state");
    }
    void startAfresh() {
        // Runs the full tear-down and set-up in the middle of a test, so a case begins without the
        // windows, files and answers of the one before. Files a case needs must be put after this
        // call, and pointers to windows must be fetched again.
        SaveFailures::TearDown();
        SetUp();
    }

    // Every write of a temporary file stops where `at` says, as on a disk that is full.
    static void breakSavesOff(const BreakOff& at) {
        // The hook keeps a reference to `at`, so the BreakOff must outlive it. The callers pass
        // elements of kBreakOffs, which last as long as the program.
        zv::setAtomicWriteFaultForTests([&at](std::size_t written, std::size_t left) -> std::size_t {
            // Written and left add up to the whole size at whichever point the writer asks, so the
            // limit stays the same through one file. For 100 bytes broken off half-way, the first
            // call (0 written, 100 left) allows 50 and the next (50 written, 50 left) allows 0.
            const std::size_t allowed = at.writtenOf(written + left);
            // Zero is the answer of a full disk. Testing for the limit first also keeps the
            // unsigned subtraction from wrapping round.
            return written >= allowed ? 0 : std::min(left, allowed - written);
        });
    }

    void put(const std::string& relative, const std::string& text) {
        // Makes the missing folders on the way, which later steps count on: some prepare steps
        // save pictures into a folder that exists because an old file was put there.
        fs::create_directories((documents / relative).parent_path());
        // Binary, so that the line ends arrive as given and compare byte for byte. It is a plain
        // stream, not the program's atomic writer, and it is closed by the end of the statement.
        std::ofstream(documents / relative, std::ios::binary) << text;
    }
    std::string bytesOf(const std::string& relative) const {
        std::string text;
        zv::readWholeFile((documents / relative).string(), text);
        return text;
    }
    // The names in the folders of the saved files, where a save leaves its temporary files.
    std::set<std::string> namesBeside(const Caller& caller) const {
        // Full paths in a set, so files that share a folder are counted once. Comparing the set
        // from before a save with the one after it shows a temporary file left behind as well as a
        // file that vanished. The folders must exist, as the iterator throws otherwise.
        std::set<std::string> names;
        for (const auto& [file, old] : caller.oldFiles) {
            const fs::path folder = (documents / file).parent_path();
            for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().string());
        }
        return names;
    }
    bool reported(const std::string& ownerAndHandler) const {
        // The line end is part of the text looked for, so a handler whose name merely begins the
        // same way does not match.
        return shownText("Location: QUELLISA." + ownerAndHandler + "\r\n");
    }
    // A save the user asked for tells its failure in plain words, never by the error report.
    bool toldPlainly(const std::string& text) const { return shownText(text) && !shownText("Location: QUELLISA."); }

    void preparePersonality() {
        // The three texts differ from the old files of both personality callers, so a save that
        // works changes all of them: the memory gains \"Learnt today.\", the related words gain
        // star, and the weight of sun-moon goes from 1 to 3.
        engine.outputs["GetMemoryString"] = "Learnt today.\r\n\r\nOld line.\r\n\r\n" + kSavedMemoryMarker + "\r\n\r\n";
        engine.outputs["GetDT2String"] = "%sun{|moon|star|\r\n";
        zv::personalityTexts().wordWeightsText = "sun-moon 3\r\nsun-star 2";
    }
    void prepareHead() {
        zvtest::writeHeadData(dataRoot.string());
        // Put after the head's data, so LastRun holds exactly this text whatever was written there
        // before.
        put("Zuva4Std/3DMedia/Data/Profiles/LastRun.3p1", "Happy=40\r\n");
        zv::programState().startupDone = true;
    }
    // The trace goes to a folder of the test's own, so only this run's lines are in it.
    void traceIntoDocuments() {
        // XDG_STATE_HOME is where programs keep their state files on Linux. TearDown puts the old
        // value back and removes this folder.
        fs::create_directories(documents / "state");
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString((documents / "state").string()));
    }
    int traceLinesOf(const std::string& stepName) const {
        std::string trace;
        zv::readWholeFile(zv::traceFilePath(), trace);
        int lines = 0;
        // With the quotes and the colon around it, the step's name must match as a whole.
        const std::string line = " Skipped \"" + stepName + "\": ";
        // Each search starts one character past the last hit, so the same line is not found twice.
        for (std::size_t at = trace.find(line); at != std::string::npos; at = trace.find(line, at + 1)) ++lines;
        return lines;
    }
    // The analyser's work runs on a thread of its own and is collected by the window's timer.
    static void waitForAnalyser() {
        while (personalityAnalyzerWindow().busy()) zvtest::nextEvents();
    }
    // The build runs on while the test holds the main thread, so events are handed out until it
    // has ended. A save that returned earlier would have its fault taken off before the table is
    // written.
    static void waitForWordWeights() {
        while (zv::wordWeightBuild().running()) zvtest::nextEvents();
    }
    // How the profile and playlist windows tell of a record file they could not write: by the
    // file's real place in the data folder.
    bool recordFileToldUnwritten(const std::string& file) const {
        // Asks for the path below Zuva4Std and not just the file's name, and for the second
        // sentence as well, which promises that the old contents are still there.
        return toldPlainly("Zuva4Std/" + file + " could not be written: the disk is full.") &&
               shownText("It keeps what it held before.");
    }
    // Looks for the words alone. That no error report came with them is checked by the second
    // test, for each caller not marked toldByTheReport.
    bool lastRunToldUnwritten() const { return shownText("LastRun.3p1 could not be written: the disk is full."); }

    std::vector<Caller> callers();
};

// Builds the list once for a whole test. The lambdas hold the fixture and not its values: dataRoot
// and documents are read when a lambda runs, so the list stays good across startAfresh. To add a
// save, give old bytes that the save will change, a prepare that stops just short of it, and a
// save that can be repeated. The user must be told by the time save returns, so work on another
// thread has to be waited for in there.
std::vector<Caller> SaveFailures::callers() {
    const std::string oldPersonality = "Old line.\r\n\r\n" + kSavedMemoryMarker + "\r\n\r\n";
    return {
        {"settings at exit",
         {{"Zuva4Std/Data/Settings.dat", "Personality=Ada\r\n38FirstOver=True\r\nUsersName=Old\r\n"}},
         [] {},
         [] { zv::saveSettings(); },
         [this] { return toldPlainly("Settings.dat could not be written: the disk is full."); }},
        {"the engine's last replies at exit",
         {{"Zuva4Std/Data/LastRawOutMsgs.dat", "Old reply.\r\n"}},
         [this] { engine.outputs["GetLastRawOutMessages"] = std::string(150, 'b'); },
         [] { zv::saveSettings(); },
         [this] { return toldPlainly("LastRawOutMsgs.dat could not be written: the disk is full."); }},
        {"the personality at exit",
         {{"Zuva4Std/Personalities/Ada.mem", oldPersonality},
          {"Zuva4Std/Personalities/Ada.dt2", "%sun{|moon|\r\n"},
          {"Zuva4Std/Personalities/Ada.dt3", "sun-moon 1\r\n"}},
         [this] { preparePersonality(); },
         [] { zv::savePersonalityAtExit(); },
         [this] { return toldPlainly("Ada.mem could not be written"); }},
        {"the personality on autosave",
         {{"Zuva4Std/Personalities/Ada.mem", oldPersonality},
          {"Zuva4Std/Personalities/Ada.dt2", "%sun{|moon|\r\n"},
          {"Zuva4Std/Personalities/Ada.dt3", "sun-moon 1\r\n"}},
         [this] {
             preparePersonality();
             zv::programState().autosaveMinutes = 0;
         },
         [] {
             // The tick is given by hand instead of waiting for a timer, and the autosave it
             // begins is then brought to its end, so that the files can be judged as soon as this
             // returns.
             personalityChooser().onAutosaveTick();
             zv::finishPersonalityAutosave();
         },
         [this] { return toldPlainly("Ada.mem could not be written"); }},
        {"the personality's note",
         {{"Zuva4Std/Personalities/Ada.not", "Old note\r\n"}},
         [] { personalityChooser().noteBox->setPlainText("A note of today"); },
         [] {
             // The question comes up while the click is handled, so its answer has to be waiting.
             // It is queued in here because each run of the save asks anew.
             presenter().answers.push_back(zv::MessageResult::Yes);
             personalityChooser().saveNoteButton->onClicked();
         },
         [this] { return toldPlainly("The note was not saved."); }},
        {"a scene's properties",
         {{"Zuva4Std/Scenes/Day.scn", "BG=a.jpg;\r\n"}},
         [] {},
         [] {
             ScenePropertiesWindow& w = scenePropertiesWindow();
             w.refresh();
             // Turned over rather than set to a fixed state: a check box that is already in the
             // wanted state sends no signal, and a second save in the same run would then not
             // happen.
             w.triggerChecks[0]->setChecked(!w.triggerChecks[0]->isChecked());
         },
         [this] { return toldPlainly("The scene was not changed."); }},
        {"the news picture's place in the scene",
         {{"Zuva4Std/Scenes/Day.scn", "BG=a.jpg;\r\nNewsX=10;\r\nNewsY=20;\r\n"}},
         [] { mainWindow(); },
         [] {
             MainWindow& main = mainWindow();
             // A whole drag, from the press at 0, 0 to the release at 5, 7. There is no button for
             // this save: moving the picture is what asks for it.
             main.newsPicture->onPressed({zv::kLeftButton, 0, 0});
             main.newsPicture->onMoved({zv::kLeftButton, 5, 7});
             main.newsPicture->onReleased({zv::kLeftButton, 5, 7});
         },
         [this] { return toldPlainly("The news picture's place was not saved."); }},
        {"full-screen text places in the scene",
         {{"Zuva4Std/Scenes/Day.scn",
           "BG=a.jpg;\r\n//StartFullCoords\r\nFullInTextCoordsX=30;\r\nFullInTextCoordsY=40;\r\n"
           "FullOutTextCoordsX=50;\r\nFullOutTextCoordsY=60;\r\n//EndFullCoords\r\n"}},
         [] { zv::fullscreen::fullscreenState().frame.positions = {11, 12, 13, 14}; },
         [] { zv::fullscreen::saveTextPositions(); },
         [this] { return toldPlainly("Day.scn could not be written: the disk is full. The text places were not saved."); }},
        {"the reply rules editor",
         {{"Zuva4Std/Data/ISayYouSay.dat", "\r\nweather#I love rain.\r\n"}},
         [] {},
         [] {
             ReplyRulesWindow& w = replyRulesWindow();
             // Reads the file into the window again, so the new rule is added to what the file
             // holds at this moment.
             w.reloadRules();
             w.phraseBoxes[0]->setText("moon");
             w.answerBoxes[0]->setText("It glows.");
             w.saveButton->onClicked();
         },
         [this] { return toldPlainly("The reply rules were not changed."); }},
        {"a reply rule edited",
         {{"Zuva4Std/Data/ISayYouSay.dat", "\r\nweather#I love rain.\r\nsea#Waves.\r\n"}},
         [] {},
         [] {
             ReplyRulesWindow& w = replyRulesWindow();
             w.reloadRules();
             w.phraseList->setCurrentRow(0);
             w.editButton->onClicked();
             EditReplyRuleWindow& edit = editReplyRuleWindow();
             // The edit window is reached once the Edit click has run for the chosen row. A second
             // answer is changed, so the file differs from the old one after a save that works.
             edit.answerBoxes[1]->setText("Wet days are cosy.");
             edit.saveButton->click();
         },
         [this] { return toldPlainly("The reply rules were not changed."); }},
        {"a reply rule deleted",
         {{"Zuva4Std/Data/ISayYouSay.dat", "\r\nweather#I love rain.\r\nsea#Waves.\r\n"}},
         [] {},
         [] {
             ReplyRulesWindow& w = replyRulesWindow();
             w.reloadRules();
             // Chosen again at each run. With two rules in the file, a second delete in the same
             // run still finds one to take out.
             w.phraseList->setCurrentRow(0);
             w.deleteButton->onClicked();
         },
         [this] { return toldPlainly("The reply rules were not changed."); }},
        {"the spelling corrections editor",
         {{"Zuva4Std/Data/Spellchecker.dat", "\r\nteh#the\r\n"}},
         [] {},
         [] {
             SpellingCorrectionsWindow& w = spellingCorrectionsWindow();
             w.reloadCorrections();
             w.misspellingBox->setText("mnoo");
             w.correctionBox->setText("moon");
             w.saveButton->onClicked();
         },
         [this] { return toldPlainly("The spelling corrections were not changed."); }},
        {"a spelling correction edited",
         {{"Zuva4Std/Data/Spellchecker.dat", "\r\nteh#the\r\nhte#the\r\n"}},
         [] {},
         [] {
             SpellingCorrectionsWindow& w = spellingCorrectionsWindow();
             w.reloadCorrections();
             w.misspellingList->setCurrentRow(0);
             w.editButton->onClicked();
             EditSpellingCorrectionWindow& edit = editSpellingCorrectionWindow();
             // The edit changes the misspelling and leaves the correction as loaded, which is
             // enough to make the file differ.
             edit.misspellingBox->setText("tthe");
             edit.saveButton->click();
         },
         [this] { return toldPlainly("The spelling corrections were not changed."); }},
        {"a spelling correction deleted",
         {{"Zuva4Std/Data/Spellchecker.dat", "\r\nteh#the\r\nhte#the\r\n"}},
         [] {},
         [] {
             SpellingCorrectionsWindow& w = spellingCorrectionsWindow();
             w.reloadCorrections();
             // As with the reply rules, two entries leave something to delete when the save is
             // repeated.
             w.misspellingList->setCurrentRow(0);
             w.deleteButton->onClicked();
         },
         [this] { return toldPlainly("The spelling corrections were not changed."); }},
        {"the trivial words editor",
         {{"Zuva4Std/Data/TrivialWords.dat", "the\r\na\r\n"}},
         [] { zv::trivialWordLists().texts[0] = "the\r\na"; },
         [] {
             // prepare gave the list in memory the same two words as the file, so the word added
             // here is the one difference between them.
             TrivialWordsWindow& w = trivialWordsWindow();
             w.newWordBoxes[0]->setText("moon");
             w.addButtons[0]->onClicked();
         },
         [this] { return toldPlainly("The word list was not changed."); }},
        {"a relation type's description",
         {{"Zuva4Std/Data/Fractals/Fractal001.dat", "Round and whole.\r\n"}},
         [] { relationTypeWindow(); },
         [] {
             RelationTypeWindow& w = relationTypeWindow();
             w.descriptionBox->setPlainText("Round, whole and new.");
             w.saveDescriptionButton->onClicked();
         },
         [this] { return toldPlainly("The description was not saved."); }},
        {"the related words editor's export",
         {{"Zuva4Std/Data/words.csv", "Word,Related 1\r\nold,row\r\n"}},
         [this] {
             zv::personalityTexts().relatedWordsText = "%cat{|pet|kitten|\r\n";
             // The chooser answers in place of a file dialog with the path of the old export, so
             // the save replaces that file. It keeps its own copy of the path, as it outlives this
             // lambda.
             RelatedWordsWindow::saveFileChooser() = [path = (dataRoot / "Data/words.csv").string()] { return path; };
         },
         [] { relatedWordsWindow().exportButton->onClicked(); },
         [this] { return toldPlainly("The related words were not saved."); }},
        {"the related words editor's import backup",
         {{"Zuva4Std/Data/lastcsv_bu.csv", "old,backup\r\n"}},
         [this] {
             // The file to import is just the way there: the file under test is the backup, which
             // is written on the way to changing the words. If the backup fails, the words must
             // stay unchanged too.
             put("Zuva4Std/import.csv", "sun,moon\r\n");
             RelatedWordsWindow::openFileChooser() = [path = (dataRoot / "import.csv").string()] { return path; };
         },
         [] { relatedWordsWindow().importButton->onClicked(); },
         [this] {
             // Both are needed: that the words were not changed, and the path of the backup as the
             // file that could not be written.
             return toldPlainly("The related words were not changed") && shownText("Zuva4Std/Data/lastcsv_bu.csv");
         }},
        {"the analyser's word flags",
         {{"Zuva4Std/Data/localPOS.txt", "old^\r\n\r\n"}},
         [] {
             zv::personalityTexts().memoryText = "Cats like milkshakes.\r\n\r\n" + kSavedMemoryMarker + "\r\n";
             // The byte D7 parts a word from its letter. The hex escape ends there because N and V
             // are not hex digits; a letter from A to F in that place would be read as part of the
             // number.
             zv::chat::chatTurn().state().dictionaryText = "x\r\ncat\xD7N\r\nlike\xD7V\r\n";
             // The analysis is run to its end in prepare, so the save is made by the word flags
             // button alone.
             personalityAnalyzerWindow().goButton->click();
             waitForAnalyser();
         },
         [] {
             personalityAnalyzerWindow().wordFlagsButton->click();
             // The flags are worked out on the other thread as well. Without the wait the test
             // would take the fault off and compare the files before the write had come.
             waitForAnalyser();
         },
         [this] { return toldPlainly("The word flags were not saved."); }},
        {"the word-weight table built",
         {{"Zuva4Std/Personalities/Ada.dt3", "old-table 1\r\n"}},
         [this] {
             // The table of weights is written by the engine and not by the window, so this caller
             // needs the engine that writes one when asked.
             zv::setEngine(&countingEngine);
             zv::personalityTexts().memoryText = "cat saw it\r\n\r\n";
             fs::create_directories(dataRoot / "Data");  // where the build's work file goes
         },
         [] {
             wordWeightsWindow().startButton->onClicked();
             waitForWordWeights();
         },
         [this] { return toldPlainly("The word weights were not built."); }},
        {"a mind profile saved over",
         {{"Zuva4Std/Data/Mine.mtd", "Profile=Mine:01,02,\r\nMineNoteBegin--old--MineNoteEnd\r\n"}},
         [] {},
         [] {
             MindTuningWindow& w = mindTuningWindow();
             w.profileList->setCurrentRow(0);
             w.profileNoteBox->setPlainText("new note");
             w.saveProfileButton->onClicked();
         },
         [this] { return recordFileToldUnwritten("Data/Mine.mtd"); }},
        {"a mind profile saved as",
         {{"Zuva4Std/Data/Mine.mtd", "Profile=Mine:01,02,\r\nMineNoteBegin--old--MineNoteEnd\r\n"}},
         [] { mindTuningWindow(); },
         [] {
             SaveMindProfileWindow& w = saveMindProfileWindow();
             w.nameBox->setText("Mine");
             // The name Mine is already taken by the old file, so the window asks before it
             // replaces it.
             presenter().answers.push_back(zv::MessageResult::Yes);  // the profile there is replaced
             w.saveButton->onClicked();
             // If the save ended before the question was put, the Yes is still queued. Left there,
             // it would answer a question of some later step.
             presenter().answers.clear();
         },
         [this] { return toldPlainly("Mine.mtd could not be written: the disk is full. The profile was not saved."); }},
        {"an awareness profile saved over",
         {{"Zuva4Std/Data/Profile.dat", "Profile=Calm:05,05,05,\r\n"}},
         [] { awarenessWindow().profileList->setCurrentRow(0); },
         [] { awarenessWindow().saveOverButton->onClicked(); },
         [this] { return recordFileToldUnwritten("Data/Profile.dat"); }},
        {"an awareness profile deleted",
         {{"Zuva4Std/Data/Profile.dat", "Profile=Calm:05,05,05,\r\nProfile=Shy:01,01,01,\r\n"}},
         [] {},
         [] {
             AwarenessWindow& w = awarenessWindow();
             // The row is chosen at each run. Two profiles are in the file because the second test
             // may delete one before it protects the file, and the delete that then meets the
             // protection needs another.
             w.profileList->setCurrentRow(0);
             w.deleteButton->onClicked();
         },
         [this] { return recordFileToldUnwritten("Data/Profile.dat"); }},
        {"the awareness kept as the Schitzo mode starts",
         {{"Zuva4Std/Data/Profile.dat", "Profile=Calm:05,05,05,\r\n"}},
         [] {},
         [] { awarenessWindow().schitzoCheck->setChecked(true); },
         [this] { return recordFileToldUnwritten("Data/Profile.dat"); }},
        {"an awareness profile saved as",
         {{"Zuva4Std/Data/Profile.dat", "Profile=Calm:05,05,05,\r\n"}},
         [] {},
         [] {
             SaveAwarenessProfileWindow& w = saveAwarenessProfileWindow();
             // A new name, so the record is added to the file beside Calm and no question about
             // replacing has to be answered.
             w.nameBox->setText("Brave");
             w.saveButton->onClicked();
         },
         [this] { return recordFileToldUnwritten("Data/Profile.dat"); }},
        {"a playlist saved as",
         {{"Zuva4Std/Data/Profile3.dat", "Profile=Morning:Calm,,,,,,,,,,,,,,,,,,,,1,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,0,\r\n"}},
         [] {},
         [] {
             SavePlaylistWindow& w = savePlaylistWindow();
             // Evening is not in the file, so the playlist is added beside Morning.
             w.nameBox->setText("Evening");
             w.saveButton->onClicked();
         },
         [this] { return recordFileToldUnwritten("Data/Profile3.dat"); }},
        {"a playlist saved over",
         {{"Zuva4Std/Data/Profile3.dat", "Profile=Morning:Calm,,,,,,,,,,,,,,,,,,,,1,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,0,\r\n"}},
         [] {},
         [] {
             SequencerWindow& w = sequencerWindow();
             w.playlistList->setCurrentRow(0);
             w.saveOverButton->onClicked();
         },
         [this] { return recordFileToldUnwritten("Data/Profile3.dat"); }},
        {"a playlist deleted",
         {{"Zuva4Std/Data/Profile3.dat", "Profile=Morning:Calm,,,,,,,,,,,,,,,,,,,,1,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,0,\r\n"
                                         "Profile=Night:Shy,,,,,,,,,,,,,,,,,,,,1,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,0,\r\n"}},
         [] {},
         [] {
             SequencerWindow& w = sequencerWindow();
             // Two playlists for the same reason as with the awareness profiles: a repeated delete
             // must still find a row.
             w.playlistList->setCurrentRow(0);
             w.deleteButton->onClicked();
         },
         [this] { return recordFileToldUnwritten("Data/Profile3.dat"); }},
        {"the chat log",
         {{"Zuva4Std/chat.txt", "Old log\r\n"}},
         [this] {
             zv::chat::chatTurn().state().chatLog = "Ann: the sky is blue.\r\nZuva: Hi there.";
             // The string passed to the chooser is ignored: the answer is the old log's own path,
             // so that the save has a file to replace.
             ChatLogWindow::saveFileChooser() = [path = (dataRoot / "chat.txt").string()](const std::string&) { return path; };
         },
         [] { chatLogWindow().saveButton->onClicked(); },
         [this] { return toldPlainly("The chat log was not saved."); }},
        {"a text file added to the reading library",
         {{"Zuva4Std/TextFiles/notes.txt", "old text"}},
         [this] {
             // It has the same file name as the text already in the library but lies outside it,
             // so adding it means replacing the old one.
             put("notes.txt", "new text");
             ReadTextWindow::textFileChooser() = [path = (documents / "notes.txt").string()] {
                 return QString::fromStdString(path);
             };
         },
         [] {
             presenter().answers.push_back(zv::MessageResult::Yes);  // the library's file is replaced
             readTextWindow().addButton->onClicked();
         },
         [this] { return toldPlainly("notes.txt could not be written: the disk is full. It was not added to the library."); }},
        {"the word pictures' map",
         {{"Zuva4Std/WordImages/WordImages.Cfg", "\r\nbeach.jpg= beach, sea,\r\n"}},
         [this] {
             // A real picture for the name in the map. Its folder is there already, because the
             // test put the map into it before prepare runs.
             QImage picture(8, 8, QImage::Format_RGB32);
             picture.fill(Qt::darkCyan);
             picture.save(QString::fromStdString((dataRoot / "WordImages/beach.jpg").string()), "JPG");
             wordPictureEditor();
         },
         [] {
             WordPictureEditor& w = wordPictureEditor();
             w.wordsBox->setText("sand, waves");
             w.saveButton->onClicked();
         },
         [this] { return toldPlainly("WordImages.Cfg could not be written: the disk is full. The words were not saved."); }},
        {"the word pictures' map tidied as the editor opens",
         {{"Zuva4Std/WordImages/WordImages.Cfg", "\r\nbeach.jpg= beach, sea,\r\ngone.jpg= lost,\r\n"}},
         [this] {
             // This save is made without a click as the editor opens, and its failure shows in the
             // trace and not in a box. Hence a trace of the test's own and a count of its lines.
             traceIntoDocuments();
             // beach.jpg gets a picture and gone.jpg does not, so the tidying has one entry to
             // drop and therefore a reason to write the map.
             QImage picture(8, 8, QImage::Format_RGB32);
             picture.fill(Qt::darkCyan);
             picture.save(QString::fromStdString((dataRoot / "WordImages/beach.jpg").string()), "JPG");
         },
         [this] {
             traceLinesBefore = traceLinesOf("word pictures: write the tidied map");
             // The tidying happens as the editor is opened, so an editor still loaded from the
             // last run must go first, or the next line would just return it and write nothing.
             if (WordPictureEditor* open = zv::formIfLoaded<WordPictureEditor>()) open->unload();
             QApplication::processEvents();
             wordPictureEditor();
         },
         [this] { return traceLinesOf("word pictures: write the tidied map") > traceLinesBefore; }},
        {"the avatars' appearance at exit",
         {{"Zuva4Pro/3DMedia/Data/Character3D.dat", "GirlHairType=2\r\n"}},
         [this] {
             zv::programState().documentsFolder = documents.string();
             // Nothing in this case reads the appearance file, so the state is set by hand to that
             // of a file read and not refused.
             zv::avatars::avatarState().appearanceFileRead = true;
             zv::avatars::avatarState().appearanceFileRefused = false;
         },
         [] { zv::three_d::saveAvatarsLook(); },
         [this] { return toldPlainly("Character3D.dat could not be written: the disk is full."); }},
        {"a garment's colour picture",
         {{"Zuva4Std/3DMedia/Data/temp1.bmp", "an older colour"}},
         [] {},
         [] { zv::avatars::colourGarment(zv::three_d::engine3D(), zv::avatars::ColourPart::Bra, 0x336699); },
         [this] { return reported("RoomAvatars.colourGarment"); }, true},
        {"the skirt's hue-turned picture",
         {{"Zuva4Std/3DMedia/Data/skirttemp.bmp", "an older hue"}},
         [this] {
             // The picture whose hue is turned. The result goes to skirttemp.bmp, the file under
             // test, and this one is left as it is.
             QImage skirt(8, 8, QImage::Format_RGB32);
             skirt.fill(Qt::darkRed);
             skirt.save(QString::fromStdString((dataRoot / "3DMedia/Data/skirt1.jpg").string()), "JPG");
         },
         [] { zv::avatars::setSkirtHue(zv::three_d::engine3D(), 40); },
         [this] { return reported("RoomAvatars.setSkirtHue"); }, true},
        {"the level after an edit",
         {{"Zuva4Pro/3DMedia/Data/Levels/Sanctuary.lvl", zvtest::world::levelText()}},
         [this] {
             const std::string folder = (documents / "Zuva4Pro/3DMedia/Data/Levels").string();
             // Writes the level with the same text that oldFiles gives, so the bytes compared
             // after the broken save are the ones the editor loaded.
             zvtest::world::writeLevelsFolder(folder, zvtest::world::levelText());
             levelEngine = std::make_unique<zv::three_d::RecordingEngine3D>();
             levelEditor = std::make_unique<zvtest::world::LoadedEditor>(*levelEngine, folder, levelMessages);
         },
         [this] {
             // The messages may hold lines from loading the level or from an earlier edit, and a
             // failure told then must not count for this one.
             levelMessages.clear();
             // Adding an object is an edit, and the editor saves the level after it by itself: no
             // save is asked for here.
             levelEditor->editor->objects().loadAsMesh("rock.x");
         },
         [this] {
             return std::any_of(levelMessages.begin(), levelMessages.end(), [](const std::string& m) {
                 return m.find("Sanctuary.lvl could not be written: the disk is full. It keeps its last saved state.") != std::string::npos;
             });
         }},
        {"the head's LastRun when the face window closes",
         {{"Zuva4Std/3DMedia/Data/Profiles/LastRun.3p1", "Happy=40\r\n"}},
         [this] { prepareHead(); },
         [] {
             mainMenu().runItem("Heads 3D");
             // The head's window opens in steps that go on after runItem returns. They are brought
             // to their end, so that the window being closed is one that was fully opened.
             EXPECT_TRUE(zvtest::finishOpenings());
             talkingHeadWindow().close();
         },
         [this] { return lastRunToldUnwritten(); }},
        {"the head's LastRun with the settings at exit",
         {{"Zuva4Std/3DMedia/Data/Profiles/LastRun.3p1", "Happy=40\r\n"}},
         [this] {
             prepareHead();
             // The head stays open when the settings are saved, which is what brings LastRun into
             // that save. The settings file may meet the same fault, but this caller looks for
             // LastRun's message alone.
             mainMenu().runItem("Heads 3D");
             EXPECT_TRUE(zvtest::finishOpenings());
         },
         [] { zv::saveSettings(); },
         [this] { return lastRunToldUnwritten(); }},
        {"a face profile saved from the face editor",
         {{"Zuva4Std/3DMedia/Data/Profiles/Mine.3p1", "Happy=40\r\n"}},
         [this] {
             prepareHead();
             mainMenu().runItem("Heads 3D");
             EXPECT_TRUE(zvtest::finishOpenings());
         },
         [] {
             FaceEditorWindow& w = faceEditorWindow();
             // The name of the old profile, so that the save replaces Mine.3p1. LastRun.3p1 lies
             // in the same folder and was put there by prepareHead.
             w.profileNameBox->setText("Mine");
             w.saveAsButton->onClicked();
         },
         [this] { return shownText("Mine.3p1 could not be written: ") && shownText("The face profile \"Mine\" was not saved."); }},
    };
}

// Runs each caller against both break-offs, from a fresh start each time, and then once more
// without a fault. The order inside a case matters: old files, prepare, names and messages noted,
// fault on, save, fault off, checks.
TEST_F(SaveFailures, ASaveBrokenOffKeepsTheOldFileLeavesNothingBesideItAndIsTold) {
    for (const Caller& caller : callers()) {
        for (const BreakOff& at : kBreakOffs) {
            SCOPED_TRACE(std::string(caller.name) + ", " + at.name);
            startAfresh();
            for (const auto& [file, old] : caller.oldFiles) put(file, old);
            caller.prepare();
            // Taken after prepare, which may itself add files to these folders, such as the
            // pictures beside the word pictures' map.
            const std::set<std::string> before = namesBeside(caller);
            // What the windows showed while they were being opened is not part of how the save
            // tells its failure.
            presenter().shown.clear();
            breakSavesOff(at);
            caller.save();
            zv::setAtomicWriteFaultForTests({});
            for (const auto& [file, old] : caller.oldFiles) EXPECT_EQ(bytesOf(file), old) << file;
            EXPECT_EQ(namesBeside(caller), before);
            EXPECT_TRUE(caller.toldOfFailure());
        }
        // The disk has room again: the same save, in the same run, replaces the files and tells of nothing.
        SCOPED_TRACE(std::string(caller.name) + ", after the fault");
        // There is no fresh start here: the program goes on from the save broken off one byte
        // short, with its windows still open. A save that gave up for good after a failure, or
        // took its change as already written, fails below.
        presenter().shown.clear();
        caller.save();
        // Each file has to change. For the personality that means all three of them, not just the
        // memory that is named in the message.
        for (const auto& [file, old] : caller.oldFiles) EXPECT_NE(bytesOf(file), old) << file;
        EXPECT_FALSE(caller.toldOfFailure());
    }
}

// What the user made of a file after the program read it: it stands in the file's place when the
// save comes.
struct Protection {
    const char* name;
    // Works on the file in place, after the program has read it and before the save that is
    // judged.
    void (*make)(const fs::path& file);
    const char* told;  // words of why, in the message that names the file
    // Gets the bytes from just before make ran. The pipe and the folder ignore them, since the old
    // file is gone by then and what counts is that the thing put there survives.
    bool (*kept)(const fs::path& file, const std::string& old);
};

// Does what the fixture's bytesOf does, but for a full path and without the fixture, since the
// entries of kProtections are plain functions.
std::string bytesAt(const fs::path& file) {
    std::string text;
    zv::readWholeFile(file.string(), text);
    return text;
}

// Looks at the entry itself and does not follow a link. The mask leaves the nine read, write and
// run bits, so others such as the sticky bit do not disturb a comparison.
fs::perms permissionsOf(const fs::path& file) { return fs::symlink_status(file).permissions() & fs::perms::all; }

// What may stand in a file's place when the save comes. A save that writes a temporary file and
// renames it over the old one could replace a read-only file or a pipe without an error from the
// system, so the program has to look before it writes.
const Protection kProtections[] = {
    {"made read-only", [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read); },
     "Is read-only",
     [](const fs::path& f, const std::string& old) {
         // Both halves are needed: a file replaced by one with the same rights would show in its
         // bytes, and one merely made writable again in its rights.
         return permissionsOf(f) == (fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read) && bytesAt(f) == old;
     }},
    {"made unreadable", [](const fs::path& f) { fs::permissions(f, fs::perms::none); }, "Cannot be read",
     [](const fs::path& f, const std::string& old) { return permissionsOf(f) == fs::perms::none && bytesAt(f) == old; }},
    {"a named pipe put in its place",
     [](const fs::path& f) {
         // mkfifo fails when the name is taken. The check below looks at the kind of the entry and
         // does not open it, because opening a pipe to read waits until somebody writes to it.
         fs::remove(f);
         ::mkfifo(f.c_str(), 0644);
     },
     "Is a named pipe", [](const fs::path& f, const std::string&) { return fs::is_fifo(fs::symlink_status(f)); }},
    {"a folder put in its place",
     [](const fs::path& f) {
         fs::remove(f);
         fs::create_directories(f);
         // A file inside tells whether the folder is the same one: a folder emptied or made again
         // would have lost it.
         std::ofstream(f / "inside.txt") << "kept";
     },
     "Is a directory", [](const fs::path& f, const std::string&) { return bytesAt(f / "inside.txt") == "kept"; }},
};

// Every save of the program meets what the user made of its files since they were read: each is
// kept as it is, and the user is told, naming the file and why, in plain words (the program's own
// scratch pictures by the error report, as their other failures). Where the save made twice writes
// twice, it is made once before, so that the files were read and written in this run; else the
// files are changed once the program got to where the save is made.
TEST_F(SaveFailures, ASaveKeepsWhatTheUserMadeOfItsFileSinceItWasReadAndSaysWhy) {
    // Device and inode number name a file apart from its contents. The temporary file exists
    // beside the old one and so has another inode; once it takes the old one's place, the pair
    // changes, even if the bytes written are the same.
    const auto identities = [this](const Caller& caller) {
        std::vector<std::pair<std::uintmax_t, std::uintmax_t>> found;
        for (const auto& [file, old] : caller.oldFiles) {
            // Zeroed, so that a file that is not there gives the pair 0, 0.
            struct stat info {};
            ::stat((documents / file).c_str(), &info);
            found.emplace_back(info.st_dev, info.st_ino);
        }
        return found;
    };
    for (const Caller& caller : callers()) {
        startAfresh();
        for (const auto& [file, old] : caller.oldFiles) put(file, old);
        caller.prepare();
        caller.save();
        // A trial run without protection, to learn what a second save does. If it puts a new file
        // in place, the caller writes each time. If not, as with a map that has nothing left to
        // tidy, the protected save must be the first one of its run.
        const auto afterFirst = identities(caller);
        caller.save();
        // The lists are compared as a whole, so one replaced file among several is enough.
        const bool savesTwice = identities(caller) != afterFirst;
        for (const Protection& protection : kProtections) {
            SCOPED_TRACE(std::string(caller.name) + ", " + protection.name + (savesTwice ? ", saved before" : ""));
            startAfresh();
            // Set for all callers, as a step that shows no box leaves its failure in the trace.
            // The folder was removed by the fresh start, so the trace holds this case alone.
            traceIntoDocuments();
            for (const auto& [file, old] : caller.oldFiles) put(file, old);
            caller.prepare();
            if (savesTwice) caller.save();
            std::vector<std::string> before;
            for (const auto& [file, old] : caller.oldFiles) {
                // Read after the possible first save and before the protection, so this and not
                // the caller's old text is what must still be there.
                before.push_back(bytesOf(file));
                protection.make(documents / file);
            }
            presenter().shown.clear();
            // A fresh start does not empty this list, and a line from an earlier case could pass
            // for this one's.
            levelMessages.clear();
            caller.save();
            // What the user heard: the boxes, the level editor's own line, the trace of a quiet step.
            std::vector<std::string> heard = levelMessages;
            for (const auto& m : presenter().shown) heard.push_back(m.text);
            heard.push_back(bytesAt(zv::traceFilePath()));
            for (std::size_t i = 0; i < caller.oldFiles.size(); ++i) {
                const std::string& file = caller.oldFiles[i].first;
                EXPECT_TRUE(protection.kept(documents / file, before[i])) << file;
                // Just the file's name, because the messages differ in how much of the path they
                // give.
                const std::string name = fs::path(file).filename().string();
                const bool told = std::any_of(heard.begin(), heard.end(), [&](const std::string& text) {
                    // The name and the reason must stand in the same text. Two boxes with one half
                    // each would not tell the user which file the reason belongs to.
                    return text.find(name) != std::string::npos && text.find(protection.told) != std::string::npos;
                });
                EXPECT_TRUE(told) << file << " was not told with why: "
                                  << (presenter().shown.empty() ? std::string("no box") : presenter().shown.front().text);
            }
            if (!caller.toldByTheReport) {
                EXPECT_FALSE(shownText("Location: QUELLISA."));
            }
            for (const auto& [file, old] : caller.oldFiles) {
                std::error_code ec;
                // The rights are given back and whatever stands in the file's place is removed,
                // folder and pipe included, before the next fresh start. The forms with an error
                // code keep a missing file from throwing out of the loop.
                fs::permissions(documents / file, fs::perms::owner_all, fs::perm_options::add, ec);
                fs::remove_all(documents / file, ec);
            }
        }
    }
}

}  // namespace

// A delete whose file could not be written leaves the record in the file, so the list keeps its row:
// the user may delete it again once the disk has room.
TEST_F(SaveFailures, ARecordWhoseDeleteCouldNotBeWrittenKeepsItsRow) {
    struct RecordList {
        const char* name;
        std::string file;
        // A function and not a pointer, since a fresh start does away with the window that owns
        // the list.
        std::function<QListWidget*()> list;
        std::function<void()> deleteChosen;
    };
    const RecordList lists[] = {
        {"awareness profiles", "Zuva4Std/Data/Profile.dat", [] { return awarenessWindow().profileList; },
         [] { awarenessWindow().deleteButton->onClicked(); }},
        {"playlists", "Zuva4Std/Data/Profile3.dat", [] { return sequencerWindow().playlistList; },
         [] { sequencerWindow().deleteButton->onClicked(); }},
    };
    for (const RecordList& records : lists) {
        SCOPED_TRACE(records.name);
        startAfresh();
        // Both files get the same two records. The playlist line is shorter than the ones the
        // program writes, but the checks here need no more than the names.
        put(records.file, "Profile=Calm:05,05,05,\r\nProfile=Shy:01,01,01,\r\n");
        // Asking for the list opens its window, so this must come after the file was put or there
        // would be no rows to choose from.
        records.list()->setCurrentRow(0);
        breakSavesOff(kBreakOffs[0]);
        records.deleteChosen();
        zv::setAtomicWriteFaultForTests({});
        // An assertion that ends the test, because item(0) of an empty list is null and the next
        // line reads through it.
        ASSERT_EQ(records.list()->count(), 2);
        // The first row is still Calm, so the record was neither taken out nor moved behind Shy.
        EXPECT_EQ(records.list()->item(0)->text(), "Calm");
    }
}

// An ordinary mistake under a click (a folder not there, a file that cannot be read, a file gone, a
// disk that fills up half-way through) is told in plain words where it happens, never by the error
// report, and leaves the user's files as they were.
TEST_F(SaveFailures, AnOrdinaryMistakeUnderAClickIsToldInPlainWords) {
    struct Mistake {
        const char* name;
        // Brings the mistake about after a fresh start. Where it does nothing, the fresh data
        // folder without the file or folder is the mistake.
        std::function<void()> make;
        std::function<void()> click;
        const char* told;  // nothing told when empty: the click does what it should
        std::function<void()> check;
    };
    // Lives outside the table because the write hook counts in it by reference, and the hook is
    // called after the lambda that set it has returned.
    int filesBegun = 0;
    // Shared by two cases: one where the save must work although the folder is missing, and one
    // where the file cannot be read and the same clicks must change nothing.
    const auto ruleSaved = [] {
        ReplyRulesWindow& w = replyRulesWindow();
        w.reloadRules();
        w.phraseBoxes[0]->setText("moon");
        w.answerBoxes[0]->setText("It glows.");
        w.saveButton->onClicked();
    };
    const auto correctionSaved = [] {
        SpellingCorrectionsWindow& w = spellingCorrectionsWindow();
        w.reloadCorrections();
        w.misspellingBox->setText("mnoo");
        w.correctionBox->setText("moon");
        w.saveButton->onClicked();
    };
    // An empty text in the fourth place means the click has to succeed without a box. In those
    // cases the check looks for the saved record, in the others for what must have been left
    // alone.
    const Mistake mistakes[] = {
        {"a reply rule saved with no Data folder", [] {}, ruleSaved, "",
         [this] { EXPECT_NE(bytesOf("Zuva4Std/Data/ISayYouSay.dat").find("moon#It glows."), std::string::npos); }},
        {"a spelling correction saved with no Data folder", [] {}, correctionSaved, "",
         [this] { EXPECT_NE(bytesOf("Zuva4Std/Data/Spellchecker.dat").find("mnoo#moon"), std::string::npos); }},
        {"a mind profile saved as with no Data folder", [] { mindTuningWindow(); },
         [] {
             SaveMindProfileWindow& w = saveMindProfileWindow();
             w.nameBox->setText("Mine");
             w.saveButton->onClicked();
         },
         "",
         [this] {
             EXPECT_NE(bytesOf("Zuva4Std/Data/Mine.mtd").find("Profile=Mine:"), std::string::npos);
             // The list must have taken up the new profile, and once, though the window was open
             // before its folder existed.
             EXPECT_EQ(mindTuningWindow().profileList->findItems("Mine", Qt::MatchExactly).size(), 1);
         }},
        {"reply rules whose file cannot be read",
         [this] { fs::create_directories(dataRoot / "Data/ISayYouSay.dat"); }, ruleSaved,
         "The reply rules were not changed.",
         [this] {
             EXPECT_TRUE(shownText("The reply rules could not be read (" + (dataRoot / "Data/ISayYouSay.dat").string() +
                                   ": Is a directory). The list shows none of its entries."));
             // The folder in the file's place is still there, so the save did not clear it away to
             // write its own file.
             EXPECT_TRUE(fs::is_directory(dataRoot / "Data/ISayYouSay.dat"));
             // What the user typed stays for another try.
             EXPECT_EQ(replyRulesWindow().phraseBoxes[0]->text(), "moon");
         }},
        {"spelling corrections whose file cannot be read",
         [this] { fs::create_directories(dataRoot / "Data/Spellchecker.dat"); }, correctionSaved,
         "The spelling corrections were not changed.",
         [this] {
             EXPECT_TRUE(fs::is_directory(dataRoot / "Data/Spellchecker.dat"));
             // Read as the window loads and again before the save, the file is told of once.
             EXPECT_EQ(std::count_if(presenter().shown.begin(), presenter().shown.end(),
                                     [](const auto& m) { return m.text.find("could not be read") != std::string::npos; }),
                       2);  // the reading, then the save refused
         }},
        {"a new personality whose second file cannot be written",
         [&filesBegun] {
             filesBegun = 0;
             zv::setAtomicWriteFaultForTests([&filesBegun](std::size_t written, std::size_t left) -> std::size_t {
                 // Nothing written yet marks the start of another file, so this counts files and
                 // not calls.
                 if (written == 0) ++filesBegun;
                 // The first file gets all it asks for and is complete. From the second one on
                 // nothing is written, so the program is left with one good file that it has to
                 // take back.
                 return filesBegun >= 2 ? 0 : left;
             });
         },
         [] {
             NewPersonalityWindow& w = newPersonalityWindow();
             w.nameBox->setText("Bea");
             w.createButton->onClicked();
         },
         "The personality Bea was not made.",
         [this] {
             // Nothing of it is left, so the name is free for another try, and the one in use stays.
             EXPECT_FALSE(fs::exists(dataRoot / "Personalities/Bea.mem"));
             EXPECT_FALSE(fs::exists(dataRoot / "Personalities/Bea.dt2"));
             EXPECT_EQ(zv::programState().personalityName, "Ada");
         }},
        {"the news picture dropped when its scene file is gone", [] { mainWindow(); },
         [] {
             // No scene file was put in this case, while the set-up names Day as the scene in use.
             // The drag therefore ends in a save that has nothing to change.
             MainWindow& main = mainWindow();
             main.newsPicture->onPressed({zv::kLeftButton, 0, 0});
             main.newsPicture->onMoved({zv::kLeftButton, 5, 7});
             main.newsPicture->onReleased({zv::kLeftButton, 5, 7});
         },
         "The news picture's place was not saved.",
         [this] {
             EXPECT_TRUE(shownText("Day.scn is not there."));
             // The save must not make a scene file either, as it would hold the picture's place
             // and nothing else of the scene.
             EXPECT_FALSE(fs::exists(dataRoot / "Scenes/Day.scn"));
         }},
    };
    for (const Mistake& mistake : mistakes) {
        SCOPED_TRACE(mistake.name);
        startAfresh();
        mistake.make();
        // Opening a window in make may already show something, and the cases with an empty text
        // allow no box at all.
        presenter().shown.clear();
        mistake.click();
        // One case leaves a write hook in place. It goes before the checks, which open windows and
        // read files of their own.
        zv::setAtomicWriteFaultForTests({});
        if (*mistake.told) EXPECT_TRUE(toldPlainly(mistake.told));
        else EXPECT_TRUE(presenter().shown.empty()) << presenter().shown.front().text;
        mistake.check();
    }
}
