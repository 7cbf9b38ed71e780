// Mind profiles and the tuning window: the profile file's form, loading a profile into the
// program, the sliders and the engine, and the window's own load, list, save and delete.
#include <functional>

#include "personality/mind_profiles.h"
#include "personality/mind_tuning_window.h"
#include "personality/save_mind_profile_window.h"
#include "platform/qttext.h"
#include "web/word_picture_editor.h"
#include "windows_fixture.h"

namespace {

using zvtest::presenter;

// Two digits are a floor, not a fixed width: 5 is padded to "05", while 120 keeps its three
// digits.
TEST(MindProfileFile, NumbersAreWrittenWithTwoDigitsAtLeast) {
    const std::pair<int, const char*> cases[] = {{0, "00"}, {5, "05"}, {9, "09"}, {10, "10"}, {50, "50"}, {120, "120"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(zv::mindProfileNumber(value), text);
}

// The line holds fourteen fields in a fixed order: the minimum and maximum, the same-word value,
// the independence, five relVar values, the related-word value, the question frequency, the
// same-word value a second time, the word-weights flag and the closing Z1. Changing the order
// would make profiles already on disk load into the wrong values.
TEST(MindProfileFile, AProfileReadsBackWhatWasWritten) {
    zv::MindValues m;
    m.minimumRel = 120;
    m.masterRel = 7;
    m.sameWord = 0;
    m.independence = 20;
    m.relVar[4] = 30;
    m.relatedWord = 15;
    m.questFreq = 99;
    m.wordWeightsOn = true;
    const std::string text = zv::buildMindProfile("Mine", m, "Two\r\nlines");
    EXPECT_EQ(text,
              "Profile=Mine:120,07,00,20,00,00,00,00,30,15,99,00,01,Z1,\r\n"
              "MineNoteBegin--Two\r\nlines--MineNoteEnd\r\n\r\n");
    auto fields = zv::mindProfileFields(text, "Mine");
    ASSERT_TRUE(fields);
    ASSERT_EQ(fields->size(), 14u);
    EXPECT_EQ((*fields)[0], "120");
    // The field constants count from 1 while the vector counts from 0. The five relVar values
    // start at field 5, so the last of them is field 9, which is index 5 + 4 - 1 = 8, where the 30
    // put into relVar[4] stands.
    EXPECT_EQ((*fields)[zv::kFieldRelVar5 + 3], "30");
    // Counted the same way, field 13 is index 12, the "01" written for wordWeightsOn. The field
    // before it is the repeated same-word value, "00" here, so reading one place too early would
    // give false.
    EXPECT_EQ(zv::mindProfileFlag((*fields)[zv::kFieldWordWeights - 1]), true);
    EXPECT_EQ((*fields)[13], "Z1");
    zv::MindNote note = zv::mindProfileNote(text, "Mine");
    EXPECT_TRUE(note.complete);
    EXPECT_EQ(note.text, "Two\r\nlines");
}

TEST(MindProfileFile, ReadingFindsItsMarkersAndNothingElse) {
    EXPECT_FALSE(zv::mindProfileFields("Profile=Other:1,2,", "Mine"));
    // An empty name matches no profile, even before the text is looked at for a marker.
    EXPECT_FALSE(zv::mindProfileFields("anything", ""));
    // Fields stop at the last comma.
    EXPECT_EQ(zv::mindProfileFields("Profile=P:1,2,3", "P"), (std::vector<std::string>{"1", "2"}));
    // A flag is written with two digits, so "1", "001" and "10" do not count as switched on, and
    // neither does an empty field.
    for (const char* flag : {"1", "", "001", "10"}) EXPECT_FALSE(zv::mindProfileFlag(flag)) << flag;
    EXPECT_EQ(zv::mindProfileFlag("00"), false);
    // An opening marker without its closing one is found but not complete. The two flags let a
    // caller tell a note that was cut off from a profile that has no note, as in the last check.
    zv::MindNote open = zv::mindProfileNote("PNoteBegin--unfinished", "P");
    EXPECT_TRUE(open.found);
    EXPECT_FALSE(open.complete);
    EXPECT_FALSE(zv::mindProfileNote("no note", "P").found);
}

// The profile line and the note block are found where a line starts with them, never inside other
// text of the file; a note may not hold the marker that ends it.
TEST(MindProfileFile, TheProfileLineAndNoteAreFoundWhereTheirLineStarts) {
    // The file is laid with lures: the first line holds "Calm:" and a comma in the middle of kept
    // text, and the note itself reads "Calm:3,". A search for the bare name would take its fields
    // from one of these instead of from the line that begins with "Profile=Calm:".
    const std::string file = "Some Calm: notes, kept\r\nProfile=Calm:01,02,Z1,\r\nCalmNoteBegin--Calm:3,--CalmNoteEnd\r\n";
    EXPECT_EQ(zv::mindProfileFields(file, "Calm"), (std::vector<std::string>{"01", "02", "Z1"}));
    EXPECT_EQ(zv::mindProfileNote(file, "Calm").text, "Calm:3,");
    // Removing a profile takes its line and its note block together, and the lure in the first
    // line stays.
    EXPECT_EQ(zv::withoutMindProfile(file, "Calm"), "Some Calm: notes, kept\r\n");
    EXPECT_FALSE(zv::mindProfileFields("xProfile=Calm:01,\r\n", "Calm"));
    // An opening marker inside a note does no harm, even at the start of a line, so it gives an
    // empty problem text. The closing marker is refused wherever it stands, because reading stops
    // at it.
    EXPECT_EQ(zv::mindNoteProblem("Quiet.\r\nCalmNoteBegin--", "Calm"), "");
    EXPECT_EQ(zv::mindNoteProblem("cut--CalmNoteEnd here", "Calm"),
              "The note holds \"--CalmNoteEnd\", which marks where the note ends in Data\\Calm.mtd, so the note would be "
              "cut short there. Nothing was stored: please write the note without it.");
}

TEST(MindProfileFile, SavingOverKeepsTheRestOfTheFile) {
    const std::string file = "kept text\r\nProfile=P:01,02,Z1,\r\nPNoteBegin--old--PNoteEnd\r\n";
    EXPECT_EQ(zv::withoutMindProfile(file, "P"), "kept text\r\n");
    // A file as the program writes it (its closing line end included) leaves nothing: no empty
    // line stands above the profile saved over it, however often.
    EXPECT_EQ(zv::withoutMindProfile("Profile=P:01,Z1,\r\nPNoteBegin--old--PNoteEnd\r\n\r\n", "P"), "");
    // The note here runs over two lines and text follows it. The whole block goes, "after" keeps
    // its own line end, and the empty line that closed the file goes too.
    EXPECT_EQ(zv::withoutMindProfile("Profile=P:01,Z1,\r\nPNoteBegin--a\r\nb--PNoteEnd\r\nafter\r\n\r\n", "P"), "after\r\n");
    // No result is a different answer from the empty text above. Empty text means the profile was
    // the whole file; no result means the profile line or the note block was not there, so nothing
    // could be taken out.
    EXPECT_FALSE(zv::withoutMindProfile("Profile=P:01,\r\n", "P"));  // no note block
    EXPECT_FALSE(zv::withoutMindProfile("PNoteBegin--x--PNoteEnd", "P"));
    EXPECT_TRUE(zv::isDefaultMindProfile("Default-3.8"));
    // Letter case is ignored, since on a disk that ignores case both spellings name the same file.
    // The whole name has to match, though: 3.9 is not protected.
    EXPECT_TRUE(zv::isDefaultMindProfile("DEFAULT-3.8"));
    EXPECT_FALSE(zv::isDefaultMindProfile("Default-3.9"));
}

class MindTuning : public zvtest::WindowsTest {
protected:
    // The flag says whether the program counts the engine as in use, which decides if a test may
    // expect engine calls at all.
    MindTuningWindow& loaded(bool engineInUse) { return loadedWindow<MindTuningWindow>(engineInUse); }
    // Joins each call with its arguments, as in "ChangeSameWordValue(9)", so that one comparison
    // checks the names, the values and the order of the calls.
    std::vector<std::string> callsWithArgs() const {
        std::vector<std::string> all;
        for (const auto& c : engine.calls) all.push_back(c.name + "(" + c.args + ")");
        return all;
    }
};

// Each number in the file differs from the others, apart from the 12 and the small ones at the
// relVar places, so a value that lands in the wrong variable or on the wrong slider shows up at
// once.
TEST_F(MindTuning, LoadingAProfileSetsTheValuesTheSlidersTheBoxTheNoteAndTheEngine) {
    write("Data/Mine.mtd",
          "Profile=Mine:120,60,07,12,01,02,03,04,05,11,44,09,00,Z1,\r\n"
          "MineNoteBegin--A calm mind.--MineNoteEnd\r\n");
    auto& v = zv::programState();
    // Starts switched on, so that the "00" in field 13 has something to change; starting from off,
    // a flag that was never read would pass as well.
    v.wordWeightsOn = true;
    MindTuningWindow& w = loaded(true);
    w.loadMindProfile("Mine");
    EXPECT_EQ(v.minimumRelevance, "120");
    EXPECT_EQ(v.maximumRelevance, "60");
    // Field 3 says 07 and field 12 says 09, and the result is 9.
    EXPECT_EQ(v.sameWordValue, "9");  // the twelfth field has the last word
    EXPECT_EQ(v.independence, "12");
    // Fields 5 to 9 fill the five kept values in order. They are held as plain numbers in text, so
    // "01" becomes "1".
    EXPECT_EQ(v.keptTuningValues[0], "1");
    EXPECT_EQ(v.keptTuningValues[4], "5");
    EXPECT_EQ(v.relatedWordValue, "11");
    EXPECT_EQ(v.questionFrequency, "44");
    EXPECT_FALSE(v.wordWeightsOn);
    EXPECT_EQ(w.minimumRelevanceSlider->value(), 120);
    EXPECT_EQ(w.maximumRelevanceSlider->value(), 60);
    EXPECT_EQ(w.stayOnTopicSlider->value(), 9);
    EXPECT_EQ(w.relatedTopicsSlider->value(), 11);
    EXPECT_EQ(w.independenceSlider->value(), 12);
    EXPECT_FALSE(w.wordWeightsCheck->isChecked());
    EXPECT_EQ(w.profileNoteBox->toPlainText(), "A calm mind.");
    std::vector<std::string> calls = callsWithArgs();
    // Guards the step back from the end below, which would leave the vector if fewer than five
    // calls had been made.
    ASSERT_GE(calls.size(), 5u);
    // The last five calls are compared, not the whole list, because moving the sliders can call
    // the engine earlier, as SetIndependence shows. What counts is that the loaded values are sent
    // in this order at the end.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 5, calls.end()),
              (std::vector<std::string>{"ChangeMaximumRelevance(60)", "ChangeMinimumRelevance(120)",
                                        "ChangeSameWordValue(9)", "ChangeRelatedWordValue(11)",
                                        "WordWeightsDisable()"}));
    EXPECT_EQ(engine.argsOf("SetIndependence"), "12");  // through the slider's own handler
    EXPECT_TRUE(presenter().shown.empty());
}

// The file has no note block, and its values are taken all the same. With the engine not in use,
// moving the sliders must not reach it either, so the call list has to stay empty.
TEST_F(MindTuning, WithoutTheEngineOnlyTheProgramChanges) {
    write("Data/Mine.mtd", "Profile=Mine:30,60,07,00,00,00,00,00,05,11,10,07,01,Z1,\r\n");
    MindTuningWindow& w = loaded(false);
    w.loadMindProfile("Mine");
    EXPECT_EQ(zv::programState().minimumRelevance, "30");
    EXPECT_TRUE(engine.calls.empty());
}

TEST_F(MindTuning, FailuresAreSilentUntilTheGreetingAndReportedAfter) {
    auto& v = zv::programState();
    v.minimumRelevance = "25";
    MindTuningWindow& w = loaded(true);
    // A missing file is no early way out: loading goes on with the values the program already has,
    // here 25, and still brings the sliders and the engine into line with them.
    w.loadMindProfile("Missing");
    EXPECT_TRUE(presenter().shown.empty());
    // The current values still go to the sliders and the engine.
    EXPECT_EQ(w.minimumRelevanceSlider->value(), 25);
    EXPECT_EQ(engine.argsOf("ChangeMinimumRelevance"), "25");

    // This flag is what separates the two halves of the test: the same failing load is silent
    // before it is set and shows a message after.
    v.startupDone = true;
    w.loadMindProfile("Missing");
    ASSERT_FALSE(presenter().shown.empty());
    EXPECT_NE(presenter().shown[0].text.find("Location: QUELLISA.MindTuningWindow.loadMindProfile"), std::string::npos);

    // A field that is no number keeps the value it would have set.
    presenter().shown.clear();
    // The bad first field does not stop the reading: "abc" leaves the minimum at 25, and the 61
    // behind it still becomes the maximum.
    write("Data/Odd.mtd", "Profile=Odd:abc,61,\r\n");
    w.loadMindProfile("Odd");
    EXPECT_EQ(v.minimumRelevance, "25");
    EXPECT_EQ(v.maximumRelevance, "61");
    EXPECT_TRUE(shownText("Type mismatch"));
}

TEST_F(MindTuning, AnEmptyOrUnsafeNameLoadsNothing) {
    // The profile line carries the very name asked for below, and the path in that name leads back
    // to this file where a backslash parts folders. The check on the name is therefore what must
    // keep the 99 out.
    write("Data/x.mtd", "Profile=..\\Data\\x:99,\r\n");
    MindTuningWindow& w = loaded(true);
    w.loadMindProfile("");
    // An empty name ends the load before anything is sent, unlike a missing file, after which the
    // current values still go to the engine.
    EXPECT_TRUE(engine.calls.empty());
    zv::programState().minimumRelevance = "3";
    w.loadMindProfile("..\\Data\\x");
    EXPECT_EQ(zv::programState().minimumRelevance, "3");
}

// The program's values are set before the window is first asked for, because its load reads them
// at that moment. Values beyond a limit are corrected in the program as well as on the slider: 120
// becomes 99 for the maximum, and 200 becomes 150 for the minimum.
TEST_F(MindTuning, TheWindowsLoadBringsValuesIntoRangeAndPassesThemOn) {
    auto& v = zv::programState();
    v.maximumRelevance = "120";
    v.minimumRelevance = "200";
    v.searchScope = "333";
    v.replyTimeLimitSeconds = 5;
    v.replyAsSoonAsReady = true;
    v.recursionLevel = 2;
    v.engineInUse = true;
    MindTuningWindow& w = mindTuningWindow();
    EXPECT_EQ(v.maximumRelevance, "99");
    EXPECT_EQ(v.minimumRelevance, "150");
    EXPECT_EQ(w.maximumRelevanceSlider->value(), 99);
    EXPECT_EQ(engine.argsOf("ChangeScopeValue"), "333");
    EXPECT_EQ(zv::fromQt(w.maximumSecondsBox->text()), "5");
    EXPECT_TRUE(w.returnImmediatelyCheck->isChecked());
    // The recursion level counts from 1 and the option buttons from 0, so level 2 ticks button 1.
    EXPECT_TRUE(w.recursionOptions[1]->isChecked());
    EXPECT_TRUE(w.lastRelevanceLabel->text().isEmpty());
    // A slider set to the value it has calls nothing.
    engine.calls.clear();
    w.relatedTopicsSlider->setValue(w.relatedTopicsSlider->value());
    EXPECT_TRUE(engine.calls.empty());
}

TEST_F(MindTuning, SecondsBoxAndReturnBox) {
    MindTuningWindow& w = loaded(true);
    // The shared cases for typed number boxes come first, and the two added below cover what is
    // particular to this box. Each names the typed text, the value kept, the text shown afterwards
    // and the message.
    std::vector<TypedBoxCase> cases = typedBoxCases("maximum seconds");
    // Negative seconds are no time limit: refused, naming the range taken.
    cases.push_back({"-3", 7, "7", "The maximum seconds \"-3\" is out of range. Nothing was changed: type a whole number from 0 to 32767. It stays 7."});
    cases.push_back({"soon", 7, "7", "The maximum seconds \"soon\" is not a number."});
    // The checker drives the box through three callbacks: one shows the window and hands over the
    // box, one closes the window, and one reads the value the program ended up with.
    checkTypedNumberBox(
        [&] {
            w.show();
            return w.maximumSecondsBox;
        },
        [&] { w.unload(); }, [] { return zv::programState().replyTimeLimitSeconds; }, cases);
    w.returnImmediatelyCheck->setChecked(false);
    EXPECT_FALSE(zv::programState().replyAsSoonAsReady);
}

// Calm is written before Bold but listed after it, so the rows go by name and not by the order of
// writing. Settings.dat shows that other files in the folder are left out.
TEST_F(MindTuning, ListsProfilesAndShowsTheNoteOfTheOneClicked) {
    write("Data/Calm.mtd", "Profile=Calm:01,\r\nCalmNoteBegin--Quiet.--CalmNoteEnd\r\n");
    write("Data/Bold.mtd", "Profile=Bold:01,\r\n");
    write("Data/Settings.dat", "x\r\n");
    MindTuningWindow& w = loaded(true);
    // Stops the test here if a row is missing, since item() gives a null pointer for a row that
    // does not exist and the next lines use it.
    ASSERT_EQ(w.profileList->count(), 2);
    EXPECT_EQ(w.profileList->item(0)->text(), "Bold");
    EXPECT_EQ(w.profileList->item(1)->text(), "Calm");
    w.profileList->setCurrentRow(1);
    EXPECT_EQ(w.profileNoteBox->toPlainText(), "Quiet.");
    w.profileList->setCurrentRow(0);  // no note: the box keeps what it showed
    EXPECT_EQ(w.profileNoteBox->toPlainText(), "Quiet.");
}

// The shipped profile is tried three ways: SAVE, DELETE, and Save As under its name in other
// letter case. The file is compared whole after the first two and again after the third, so even a
// rewrite with the same values in another form would be noticed.
TEST_F(MindTuning, TheShippedProfileIsNeverWrittenOrDeleted) {
    const std::string shipped = "Profile=Default-3.8:00,\r\nDefault-3.8NoteBegin--x--Default-3.8NoteEnd\r\n";
    write("Data/Default-3.8.mtd", shipped);
    MindTuningWindow& w = loaded(true);
    w.profileList->setCurrentRow(0);
    w.onSaveProfileClicked();
    EXPECT_TRUE(presenter().showed("Can't save over Default! Make a new one by clicking Save As."));
    w.onDeleteProfileClicked();
    EXPECT_TRUE(presenter().showed("Can't delete Defaults."));
    EXPECT_EQ(read("Data/Default-3.8.mtd"), shipped);
    SaveMindProfileWindow& save = saveMindProfileWindow();
    // Save As under the shipped name, or with no name, writes nothing and says why.
    save.nameBox->setText("DEFAULT-3.8");
    presenter().shown.clear();
    save.onSaveClicked();
    EXPECT_TRUE(presenter().showed(
        "The profile \"DEFAULT-3.8\" is the program's own and cannot be saved over. Please choose another name."));
    EXPECT_EQ(read("Data/Default-3.8.mtd"), shipped);
    EXPECT_EQ(w.profileList->count(), 1);
    save.nameBox->setText("");
    presenter().shown.clear();
    save.onSaveClicked();
    EXPECT_TRUE(presenter().showed("Please type a name for the profile."));
    EXPECT_EQ(w.profileList->count(), 1);
}

TEST_F(MindTuning, SaveOverSaveAsAndDelete) {
    // The old profile has just two fields. Saving over it does not fill in the rest from the file
    // but writes the complete line from the program's present values.
    write("Data/Mine.mtd", "Profile=Mine:01,02,\r\nMineNoteBegin--old--MineNoteEnd\r\n");
    auto& v = zv::programState();
    v.minimumRelevance = "40";
    v.sameWordValue = "8";
    MindTuningWindow& w = loaded(true);
    w.profileList->setCurrentRow(0);
    w.profileNoteBox->setPlainText("new note");
    w.onSaveProfileClicked();
    EXPECT_TRUE(presenter().showed("Your profile has been saved."));
    const std::string saved = read("Data/Mine.mtd");
    // Searching backwards from position 0 can match nowhere but at the start, so this checks what
    // the file begins with.
    EXPECT_EQ(saved.rfind("Profile=Mine:40,", 0), 0u) << saved;
    // The file ends as every write of it does.
    const std::string savedEnd = ",08,00,Z1,\r\nMineNoteBegin--new note--MineNoteEnd\r\n\r\n";
    // The sizes are unsigned, so without this check a file that is too short would make the
    // subtraction below wrap round to a huge start position.
    ASSERT_GE(saved.size(), savedEnd.size());
    EXPECT_EQ(saved.substr(saved.size() - savedEnd.size()), savedEnd) << saved;
    // Saved over again and again, the file stays the same, byte for byte.
    for (int again = 1; again <= 5; ++again) {
        w.onSaveProfileClicked();
        EXPECT_EQ(read("Data/Mine.mtd"), saved) << again;
    }

    w.onSaveProfileAsClicked();
    SaveMindProfileWindow& save = saveMindProfileWindow();
    EXPECT_TRUE(save.isVisible());
    EXPECT_TRUE(save.nameBox->text().isEmpty());
    // From the Data folder this name leads one level up, so the check below looks for the file in
    // the root, where it would have landed.
    save.nameBox->setText("../Escape");
    save.onSaveClicked();
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "Escape.mtd"));
    EXPECT_EQ(w.profileList->count(), 1);
    save.nameBox->setText("Second");
    // This is the window's own hint and not a note the user wrote. It must not be stored with the
    // profile, so a single blank stands between the note markers instead.
    w.profileNoteBox->setPlainText(
        "Current settings reflect the values that were present when the program was last shut down. To load a "
        "profile please click on it and hit LOAD.");
    save.onSaveClicked();
    EXPECT_FALSE(save.isVisible());
    const std::string second = read("Data/Second.mtd");
    EXPECT_EQ(second.rfind("Profile=Second:40,", 0), 0u) << second;
    const std::string secondEnd = "\r\nSecondNoteBegin-- --SecondNoteEnd\r\n\r\n";
    ASSERT_GE(second.size(), secondEnd.size());
    EXPECT_EQ(second.substr(second.size() - secondEnd.size()), secondEnd) << second;
    ASSERT_EQ(w.profileList->count(), 2);
    EXPECT_EQ(w.profileList->item(1)->text(), "Second");

    w.profileList->setCurrentRow(1);
    // The answer is queued before the click, because the question is asked and answered inside the
    // handler.
    presenter().answers.push_back(zv::MessageResult::Yes);
    w.onDeleteProfileClicked();
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "Data/Second.mtd"));
    EXPECT_EQ(w.profileList->count(), 1);
}

// A name with a line break or a path mark is refused naming it (a lone LF once made Data/a<LF>b.mtd);
// a note that holds its own end marker is refused; a note's lines are kept with CR LF.
TEST_F(MindTuning, NamesAndNotesThatWouldBreakTheProfileAreRefusedAndLinesKept) {
    MindTuningWindow& w = loaded(true);
    w.onSaveProfileAsClicked();
    SaveMindProfileWindow& save = saveMindProfileWindow();
    // The messages are given by their opening part. LF, CR LF and a lone CR must all be shown as
    // the same <line break> mark, with CR LF counting as one break and not two.
    const struct {
        QString typed;
        const char* told;
    } cases[] = {
        {"a\nb", "The profile name \"a<line break>b\" holds a line break"},
        {"a\r\nb", "The profile name \"a<line break>b\" holds a line break"},
        {"a\rb", "The profile name \"a<line break>b\" holds a line break"},
        {"a/b", "The profile name \"a/b\" holds \"/\", which parts the folders of a path"},
        {"a\\b", "The profile name \"a\\b\" holds \"\\\", which parts the folders of a path"},
    };
    for (const auto& c : cases) {
        presenter().shown.clear();
        save.nameBox->setText(c.typed);
        save.onSaveClicked();
        EXPECT_TRUE(shownText(c.told)) << c.told;
        EXPECT_TRUE(save.isVisible());
    }
    // Not even the folder exists, which shows that the name is checked before anything on disk is
    // touched.
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "Data")) << "nothing was written";
    presenter().shown.clear();
    // The marker depends on the profile's name, so this note is refused for the name Calm, typed
    // just below.
    w.profileNoteBox->setPlainText("Quiet.\n--CalmNoteEnd\nMore.");
    save.nameBox->setText("Calm");
    save.onSaveClicked();
    EXPECT_TRUE(shownText("The note holds \"--CalmNoteEnd\""));
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "Data/Calm.mtd"));
    w.profileNoteBox->setPlainText("Quiet.\nMore.");
    save.onSaveClicked();
    // The box parts its lines with LF, and the file gets CR LF. Reading it back below turns them
    // into LF again, so a note survives the round trip unchanged.
    EXPECT_NE(read("Data/Calm.mtd").find("CalmNoteBegin--Quiet.\r\nMore.--CalmNoteEnd\r\n"), std::string::npos);
    w.profileList->setCurrentRow(0);
    w.profileNoteBox->setPlainText("x");
    w.onProfileChosen();
    EXPECT_EQ(w.profileNoteBox->toPlainText(), "Quiet.\nMore.");
    // Saving over refuses the marker too and keeps the file.
    const std::string kept = read("Data/Calm.mtd");
    w.profileNoteBox->setPlainText("--CalmNoteEnd");
    presenter().shown.clear();
    w.onSaveProfileClicked();
    EXPECT_TRUE(shownText("The note holds \"--CalmNoteEnd\""));
    EXPECT_EQ(read("Data/Calm.mtd"), kept);
}

// DELETE asks before a profile's file goes, as the awareness window asks: No keeps the file and its
// row, still chosen; Yes takes both.
TEST_F(MindTuning, DeleteAsksFirstAndNoKeepsTheProfile) {
    const std::string mine = "Profile=Mine:01,\r\nMineNoteBegin--mine--MineNoteEnd\r\n";
    write("Data/Mine.mtd", mine);
    MindTuningWindow& w = loaded(true);
    w.profileList->setCurrentRow(0);
    const struct {
        zv::MessageResult answer;
        bool kept;
    } cases[] = {{zv::MessageResult::No, true}, {zv::MessageResult::No, true}, {zv::MessageResult::Yes, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept ? "No" : "Yes");
        presenter().shown.clear();
        presenter().answers.push_back(c.answer);
        w.deleteProfileButton->onClicked();
        ASSERT_EQ(presenter().shown.size(), 1u);
        EXPECT_EQ(presenter().shown[0].buttons, zv::MessageButtons::YesNo);
        EXPECT_NE(presenter().shown[0].text.find("Delete the mind profile \"Mine\"?"), std::string::npos)
            << presenter().shown[0].text;
        EXPECT_EQ(read("Data/Mine.mtd"), c.kept ? mine : std::string());
        // Checked apart from the contents, because an emptied file would read as empty text just
        // like one that is gone.
        EXPECT_EQ(std::filesystem::exists(dataRoot / "Data/Mine.mtd"), c.kept);
        EXPECT_EQ(w.profileList->count(), c.kept ? 1 : 0);
        EXPECT_EQ(w.profileList->selectedItems().size(), c.kept ? 1 : 0);
    }
}

// A name the profile cannot have is told for what it is, and nothing is written.
TEST_F(MindTuning, AProfileNameOfBlanksOrTooLongIsToldWhatIsWrong) {
    MindTuningWindow& w = loaded(true);
    w.onSaveProfileAsClicked();
    SaveMindProfileWindow& save = saveMindProfileWindow();
    const struct {
        QString typed;
        const char* told;  // nullptr: nothing shown
    } cases[] = {
        {"", "Please type a name for the profile."},
        {"   ", "The name holds only blanks. Please type a name for the profile."},
        {QString(241, QChar(u'a')), "The name is too long: a profile's name can have at most 240 letters"},
        {QString(121, QChar(0xE9)), "The name is too long"},  // two bytes a letter on disk
    };
    for (const auto& c : cases) {
        presenter().shown.clear();
        save.nameBox->setText(c.typed);
        save.onSaveClicked();
        if (c.told) EXPECT_TRUE(shownText(c.told)) << c.told;
        else EXPECT_TRUE(presenter().shown.empty());
        EXPECT_FALSE(shownText("disk")) << "the disk is not blamed";
        EXPECT_TRUE(save.isVisible());
        EXPECT_EQ(w.profileList->count(), 0);
    }
    std::error_code ec;
    // A folder that was created but left empty is accepted too. With the error code passed in,
    // is_empty gives false for a missing folder instead of throwing, and the second half then
    // covers that case.
    EXPECT_TRUE(std::filesystem::is_empty(dataRoot / "Data", ec) || !std::filesystem::exists(dataRoot / "Data"));
    // The longest name fits.
    save.nameBox->setText(QString(240, QChar(u'a')));
    save.onSaveClicked();
    EXPECT_FALSE(save.isVisible());
    EXPECT_EQ(w.profileList->count(), 1);
}

TEST_F(MindTuning, TheWordImageButtonShowsTheWordPictureEditor) {
    MindTuningWindow& w = loaded(false);
    // The editor must not be showing beforehand, or the check after the click would prove nothing.
    ASSERT_FALSE(zv::formShown<WordPictureEditor>());
    w.wordPicturesButton->onClicked();
    EXPECT_TRUE(zv::formShown<WordPictureEditor>());
}

// unload answers whether the window may really go. While the program runs it says no and hides the
// window instead; once the program is shutting down it says yes.
TEST_F(MindTuning, ClosingHidesUntilTheExit) {
    MindTuningWindow& w = loaded(true);
    w.show();
    EXPECT_FALSE(w.unload());
    EXPECT_FALSE(w.isVisible());
    zv::programState().shuttingDown = true;
    EXPECT_TRUE(w.unload());
}

}  // namespace

namespace {

// Deleting leaves nothing chosen: a second DELETE (a double click) must not take the next profile
// with it, and the note box keeps what it showed.
TEST_F(MindTuning, DeletingLeavesNoProfileChosen) {
    // Three profiles, with the middle one deleted, give the second DELETE a neighbour on either
    // side that it could wrongly take.
    for (const char* name : {"A", "B", "C"})
        write(std::string("Data/") + name + ".mtd", std::string("Profile=") + name + ":01,\r\n" + name +
                                                       "NoteBegin--note " + name + "--" + name + "NoteEnd\r\n");
    MindTuningWindow& w = loaded(true);
    w.show();
    w.profileList->setCurrentRow(1);
    ASSERT_EQ(w.profileNoteBox->toPlainText(), "note B");
    // Text that belongs to none of the three notes: if the deletion moved the choice to another
    // row, that row's note would replace it.
    w.profileNoteBox->setPlainText("typed");
    // Just one answer is queued, since the second DELETE must not ask.
    presenter().answers.push_back(zv::MessageResult::Yes);
    w.onDeleteProfileClicked();
    EXPECT_EQ(w.profileNoteBox->toPlainText(), "typed");
    EXPECT_TRUE(w.profileList->selectedItems().isEmpty());
    w.onDeleteProfileClicked();
    EXPECT_TRUE(std::filesystem::exists(dataRoot / "Data/A.mtd"));
    EXPECT_TRUE(std::filesystem::exists(dataRoot / "Data/C.mtd"));
    EXPECT_EQ(w.profileList->count(), 2);
    // Only the first DELETE asked: the second had nothing to delete.
    ASSERT_EQ(presenter().shown.size(), 1u);
    EXPECT_EQ(presenter().shown[0].buttons, zv::MessageButtons::YesNo);
}

// A profile whose file is gone, or whose file cannot be read as a profile, is told in plain words
// when its row is clicked, loaded, saved over or deleted; its row goes and the file stays as it is.
TEST_F(MindTuning, AProfileWhoseFileIsGoneOrBrokenIsToldPlainlyAndItsRowGoes) {
    const struct {
        const char* what;
        const char* file;  // the profile's file at the click; nullptr: gone
        const char* told;
    } files[] = {
        {"gone", nullptr, "The profile P is no longer in the Data folder, so it was taken off the list."},
        {"a note without its end", "Profile=P:01,\r\nPNoteBegin--unfinished\r\n", "its note has no end"},
        {"a value that is no number", "Profile=P:01,xx,\r\nPNoteBegin--n--PNoteEnd\r\n", "its value 2 is not a number"},
    };
    const struct {
        const char* what;
        std::function<void(MindTuningWindow&)> command;
    } commands[] = {
        {"click",
         [](MindTuningWindow& w) {
             // The row is already chosen from the set-up, and selecting it again would raise no
             // change. Clearing the selection first makes it count as a new click.
             w.profileList->clearSelection();
             w.profileList->item(0)->setSelected(true);
         }},
        {"LOAD", [](MindTuningWindow& w) { w.loadProfileButton->onClicked(); }},
        {"SAVE", [](MindTuningWindow& w) { w.saveProfileButton->onClicked(); }},
        {"DELETE",
         [](MindTuningWindow& w) {
             presenter().answers.push_back(zv::MessageResult::Yes);  // to the question, when one is asked
             w.deleteProfileButton->onClicked();
             // A profile whose file is gone is reported without a question, so the queued Yes
             // would be left over for a later round.
             presenter().answers.clear();
         }},
    };
    // Before the greeting failures are silent, and each round here expects a message.
    zv::programState().startupDone = true;
    for (const auto& f : files) {
        for (const auto& c : commands) {
            SCOPED_TRACE(std::string(f.what) + ", " + c.what);
            // Each round needs a window that fills its list afresh, and P written whole again,
            // because the round before may have broken or removed it.
            zv::destroyAllFormsForTests();
            write("Data/P.mtd", "Profile=P:01,\r\nPNoteBegin--fine--PNoteEnd\r\n");
            write("Data/Q.mtd", "Profile=Q:01,\r\n");
            MindTuningWindow& w = loaded(true);
            w.profileList->setCurrentRow(0);  // P, whole when chosen
            ASSERT_EQ(w.profileNoteBox->toPlainText(), "fine");
            // The file changes behind the window's back, after the list was filled and the row
            // chosen, so the command is the first to meet the damage.
            if (f.file) write("Data/P.mtd", f.file);
            else std::filesystem::remove(dataRoot / "Data/P.mtd");
            c.command(w);
            ASSERT_EQ(w.profileList->count(), 1);
            EXPECT_EQ(w.profileList->item(0)->text(), "Q");
            // Deleting a broken profile is what the user asked for: it goes with no word but the question.
            if (f.file && std::string(c.what) == "DELETE") {
                ASSERT_EQ(presenter().shown.size(), 1u);
                EXPECT_EQ(presenter().shown[0].buttons, zv::MessageButtons::YesNo);
                EXPECT_FALSE(std::filesystem::exists(dataRoot / "Data/P.mtd"));
                // The checks below expect a message with an OK button and a file left in place,
                // neither of which holds for a confirmed delete.
                continue;
            }
            ASSERT_EQ(presenter().shown.size(), 1u);
            EXPECT_NE(presenter().shown[0].text.find(f.told), std::string::npos) << presenter().shown[0].text;
            EXPECT_EQ(presenter().shown[0].buttons, zv::MessageButtons::Ok);
            // This covers SAVE as well: a file that cannot be read as a profile is not written
            // over with the new values.
            if (f.file) {
                EXPECT_EQ(read("Data/P.mtd"), f.file);
            }
        }
    }
}

}  // namespace
