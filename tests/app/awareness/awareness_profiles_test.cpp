// Awareness profiles: the record's bytes, reading at the fixed value stride, applying a profile to
// the program, the engine and the controls, refusing what a record cannot hold, and the Schitzo
// mode's temporary record.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "awareness/awareness_profiles.h"
#include "awareness/randomizer.h"
#include "awareness_fakes.h"
#include "zv/files.h"

namespace zv::awareness {
namespace {

using awtest::FakeTraitControls;

class AwarenessProfiles : public ::testing::Test {
protected:
    SettingsValues v;
    zvtest::RecordingEngine engine;
    FakeTraitControls controls{v, engine};
    int windowLoads = 0;
    std::function<TraitControls&()> window = [this]() -> TraitControls& {
        ++windowLoads;
        return controls;
    };

    // Love 10, Ego 0, Horny 9, idea n at n - 1; idea 2 empty; Love, Horny and idea 10 behave.
    void setSample() {
        v.loveValue = "10";
        v.egoValue = "0";
        v.libidoValue = "9";
        const char* texts[10] = {"sea", "", "c", "d", "e", "f", "g", "h", "i", "j"};
        for (int i = 0; i < kIdeaCount; ++i) {
            v.ideaValues[i] = std::to_string(i);
            v.ideaTexts[i] = texts[i];
        }
        controls.ticks[kLove] = controls.ticks[kHorny] = controls.ticks[ideaTrait(9)] = true;
    }
};

constexpr const char* kSampleBody = "Calm:00,01,02,03,04,05,06,07,08,09,00,10,09,sea,,c,d,e,f,g,h,i,j,1,0,1,0,0,0,0,0,0,0,0,0,1,";

TEST_F(AwarenessProfiles, ValuesAreWrittenInTwoCharacters) {
    const struct {
        const char* value;
        const char* form;
    } cases[] = {{"0", "00"}, {"9", "09"}, {"10", "10"}, {"7", "07"}};
    for (const auto& c : cases) EXPECT_EQ(valueForm(c.value), c.form);
}

TEST_F(AwarenessProfiles, TheRecordHoldsValuesTextsAndSwitchBoxesInItsOwnOrder) {
    setSample();
    EXPECT_EQ(profileBody("Calm", v, controls), kSampleBody);
    // Values outside the sliders' range, or no number at all, still give two characters.
    v.loveValue = "15";
    v.egoValue = "";
    v.libidoValue = "x";
    EXPECT_EQ(profileBody("Calm", v, controls).substr(5 + 30, 9), "00,10,00,");
}

TEST_F(AwarenessProfiles, ARecordReadBackGivesEveryFieldAsWritten) {
    setSample();
    const std::string file = "Profile=Calmer:99,\r\nProfile=" + std::string(kSampleBody) + "\r\n";
    const auto fields = readProfile(file, "Calm");
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->values[0], "00");
    EXPECT_EQ(fields->values[11], "10");  // Love
    EXPECT_EQ(fields->ideaTexts[0], "sea");
    EXPECT_EQ(fields->ideaTexts[1], "");
    EXPECT_EQ(fields->switches[kLove], "1");
    EXPECT_EQ(fields->switches[ideaTrait(9)], "1");
    EXPECT_FALSE(readProfile(file, "Cal"));
}

TEST_F(AwarenessProfiles, AHandEditedTextWithACommaShiftsTheFieldsAfterIt) {
    std::string record = "Profile=P:";
    for (int j = 0; j < 13; ++j) record += "05,";
    record += "a,b,c,d,e,f,g,h,i,j,k,";  // eleven pieces for ten texts
    for (int s = 0; s < 13; ++s) record += s == 12 ? "0," : "1,";
    const auto fields = readProfile(record + "\r\n", "P");
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->ideaTexts[9], "j");
    EXPECT_EQ(fields->switches[0], "k");
    EXPECT_EQ(fields->switches[12], "1");  // the last switch comes from the field before it
}

TEST_F(AwarenessProfiles, ApplyingAProfileSetsTheProgramTheEngineAndTheControls) {
    setSample();
    const std::string file = "Profile=" + std::string(kSampleBody) + "\r\n";
    SettingsValues fresh;
    zvtest::RecordingEngine freshEngine;
    FakeTraitControls freshControls(fresh, freshEngine);
    ASSERT_TRUE(applyProfile(file, "Calm", fresh, freshEngine, [&]() -> TraitControls& { return freshControls; }));

    EXPECT_EQ(fresh.loveValue, "10");
    EXPECT_EQ(fresh.libidoValue, "9");
    EXPECT_EQ(fresh.ideaValues[9], "9");
    EXPECT_EQ(fresh.ideaTexts[0], "sea");
    EXPECT_TRUE(fresh.loveBehaviourOn && fresh.libidoBehaviourOn && fresh.ideaBehaviourOn[9]);
    EXPECT_FALSE(fresh.egoBehaviourOn);
    EXPECT_EQ(freshControls.sliders[kLove], 10);
    const std::vector<std::string> calls = awtest::awarenessCalls(freshEngine);
    // First every value in the record's order, then each text (once by its box, once by the loader).
    ASSERT_GE(calls.size(), 13u);
    EXPECT_EQ(calls[0], "SetIdea1Value 0");
    EXPECT_EQ(calls[9], "SetIdea10Value 9");
    EXPECT_EQ((std::vector<std::string>(calls.begin() + 10, calls.begin() + 15)),
              (std::vector<std::string>{"SetEgoValue 0", "SetLoveValue 10", "SetHornyValue 9",
                                        "SetIdea1Text \"sea\"", "SetIdea1Text \"sea\""}));
    // The sliders that moved sent their values again, last.
    EXPECT_EQ(calls.back(), "SetHornyValue 9");
}

TEST_F(AwarenessProfiles, ANameWithoutARecordChangesNothingAndLoadsNoWindow) {
    setSample();
    const SettingsValues before = v;
    EXPECT_FALSE(applyProfile("Profile=Calmer:01,\r\n", "Calm", v, engine, window));
    EXPECT_EQ(windowLoads, 0);
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_EQ(v.loveValue, before.loveValue);
}

TEST_F(AwarenessProfiles, OddFieldsKeepTheirTraitClampOnTheSliderAndClearTheirSwitch) {
    v.egoValue = "4";
    std::string record = "Profile=Odd:";
    for (int j = 0; j < 10; ++j) record += "00,";
    record += "xx,15,02,";  // Ego no number, Love above the range, Horny 2
    for (int i = 0; i < 10; ++i) record += "t,";
    record += "2,1,1,";  // Love's switch "2" clears its box
    for (int s = 0; s < 10; ++s) record += "0,";
    controls.ticks[kLove] = true;
    ASSERT_TRUE(applyProfile(record + "\r\n", "Odd", v, engine, window));
    const std::vector<std::string> calls = awtest::awarenessCalls(engine);
    EXPECT_EQ(calls[10], "SetEgoValue 4");   // the kept value is sent
    EXPECT_EQ(calls[11], "SetLoveValue 15");  // sent as stored, then clamped by the slider
    EXPECT_EQ(v.loveValue, "10");
    EXPECT_EQ(controls.sliders[kLove], 10);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetLoveValue 10"), calls.end());
    EXPECT_FALSE(v.loveBehaviourOn);
    EXPECT_TRUE(v.egoBehaviourOn && v.libidoBehaviourOn);
}

// What would split the record, end the name or a field early is refused quoting it and naming the
// mark; a line break of any kind (a CR LF once got "cannot hold a comma or a colon").
TEST_F(AwarenessProfiles, ARecordRefusesALineBreakOrAMarkQuotingItAndNamingTheMark) {
    const std::string lineBreak = " holds a line break: Data\\Profile.dat keeps each of its records on one line";
    const struct {
        const char* name;
        const char* idea;  // idea 4
        std::string said;
    } cases[] = {
        {"Ca:lm", "", "The profile name \"Ca:lm\" holds \":\", which Data\\Profile.dat uses to part"},
        {"Ca,lm", "", "The profile name \"Ca,lm\" holds \",\", which"},
        {"c\r\nd", "", "The profile name \"c<line break>d\"" + lineBreak},
        {"c\nd", "", "The profile name \"c<line break>d\"" + lineBreak},
        {"c\rd", "", "The profile name \"c<line break>d\"" + lineBreak},
        {"Calm", "salt, pepper", "The text of idea 4 \"salt, pepper\" holds \",\", which Data\\Profile.dat"},
        {"Calm", "salt\r\npepper", "The text of idea 4 \"salt<line break>pepper\"" + lineBreak},
    };
    for (const auto& c : cases) {
        v.ideaTexts[3] = c.idea;
        const std::string problem = storeProblem(c.name, v);
        EXPECT_EQ(problem.rfind(c.said, 0), 0u) << problem;
    }
    // The key text and the marks of other files are text like any other; a lone CR a profile's file
    // held in an idea stays inside its line and reads back as it was.
    v.ideaTexts[3] = "Profile=Zed:";
    EXPECT_EQ(storeProblem("Calm=#%", v), "");
    v.ideaTexts[3] = "sea\rwind";
    EXPECT_EQ(storeProblem("Calm", v), "");
}

// An idea typed as a record's key reads back as typed and makes no record of its own.
TEST_F(AwarenessProfiles, AnIdeaHoldingARecordsKeyReadsBackAsTypedAndIsNoProfile) {
    setSample();
    v.ideaTexts[0] = "Profile=Zed:";
    const std::string file = "Profile=" + profileBody("Mine", v, controls) + "\r\n";
    EXPECT_EQ(profileNames(file), std::vector<std::string>{"Mine"});
    EXPECT_FALSE(profileNamed(file, "Zed"));
    EXPECT_FALSE(readProfile(file, "Zed"));
    const auto fields = readProfile(file, "Mine");
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->ideaTexts[0], "Profile=Zed:");
    EXPECT_EQ(fields->values[0], "00");
    EXPECT_EQ(fields->switches[kLove], "1");
}

TEST_F(AwarenessProfiles, TheTemporaryRecordIsReplacedInPlaceAndRemovedWholly) {
    const std::string text = "Profile=temp5123:a,\r\nProfile=temp512:old,\r\nProfile=B:b,\r\n";
    EXPECT_EQ(withTemporaryProfile(text, "temp512:new,"),
              "Profile=temp5123:a,\r\nProfile=temp512:new,\r\nProfile=B:b,\r\n");
    EXPECT_EQ(withTemporaryProfile("Profile=B:b,\r\n", "temp512:new,"), "Profile=B:b,\r\nProfile=temp512:new,\r\n");
    EXPECT_EQ(*withoutTemporaryProfile(text), "Profile=temp5123:a,\r\nProfile=B:b,\r\n");
    EXPECT_FALSE(withoutTemporaryProfile("Profile=temp5123:a,\r\n"));
    // Blank lines an older program left go at the next write.
    EXPECT_EQ(*withoutTemporaryProfile("\r\nProfile=A:a,\r\n\r\nProfile=temp512:x,\r\n\r\n"), "Profile=A:a,\r\n");
    // An idea holding the temporary record's key is no temporary record; two left by a kill are one.
    const std::string idea = "Profile=A:Profile=temp512:x,\r\n";
    EXPECT_EQ(withTemporaryProfile(idea, "temp512:new,"), idea + "Profile=temp512:new,\r\n");
    EXPECT_FALSE(withoutTemporaryProfile(idea));
    EXPECT_EQ(withTemporaryProfile("Profile=temp512:a,\r\nProfile=B:b,\r\nProfile=temp512:c,\r\n", "temp512:new,"),
              "Profile=temp512:new,\r\nProfile=B:b,\r\n");
    EXPECT_EQ(*withoutTemporaryProfile("Profile=temp512:a,\r\nProfile=B:b,\r\nProfile=temp512:c,\r\n"),
              "Profile=B:b,\r\n");
}

TEST_F(AwarenessProfiles, SchitzoKeepsTheAwarenessAndBringsItBack) {
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/Profile.dat";
    std::ofstream(path, std::ios::binary) << "Profile=Calm:01,\r\n";
    setSample();
    ASSERT_EQ(keepAwareness(path, v, controls), records::FileOutcome::Written);
    drawTraits(v, controls, [] { return 0.99; });
    controls.setIdeaBox(0, "changed");
    controls.setSwitchBox(kLove, false);
    EXPECT_EQ(v.loveValue, "10");
    EXPECT_EQ(v.egoValue, "10");

    ASSERT_EQ(restoreAwareness(path, v, controls), records::FileOutcome::Written);
    EXPECT_EQ(v.egoValue, "0");
    EXPECT_EQ(controls.sliders[kEgo], 0);
    EXPECT_EQ(v.ideaTexts[0], "sea");
    EXPECT_TRUE(v.loveBehaviourOn);
    std::string text;
    readWholeFile(path, text);
    EXPECT_EQ(text, "Profile=Calm:01,\r\n") << "the Schitzo mode leaves the file as it found it";
    EXPECT_EQ(restoreAwareness(path, v, controls), records::FileOutcome::NotFound);
}

// The temporary record is only there after a kill during the Schitzo mode; the next start takes it
// out and leaves the user's profiles as they are.
TEST_F(AwarenessProfiles, AStartRemovesTheTemporaryRecordAKillLeft) {
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/Profile.dat";
    std::ofstream(path, std::ios::binary) << "Profile=Calm:01,\r\nProfile=temp512:05,\r\nProfile=temp5123:02,\r\n";
    EXPECT_EQ(dropLeftTemporaryProfile(path), records::FileOutcome::Written);
    std::string text;
    readWholeFile(path, text);
    EXPECT_EQ(text, "Profile=Calm:01,\r\nProfile=temp5123:02,\r\n");
    EXPECT_EQ(dropLeftTemporaryProfile(path), records::FileOutcome::NotFound);
    EXPECT_EQ(dropLeftTemporaryProfile(folder.path().toStdString() + "/Absent.dat"), records::FileOutcome::NotFound);
    EXPECT_FALSE(fileExists(folder.path().toStdString() + "/Absent.dat"));
}

}  // namespace
}  // namespace zv::awareness
