// The Awareness window on the offscreen platform: what its opening hands the engine again, the
// profile commands on the real file, refusals that keep records whole, and the Schitzo mode.
#include <QTest>

#include "awareness/awareness_profiles.h"
#include "awareness/awareness_window.h"
#include "awareness/save_awareness_profile_window.h"
#include "awareness_fakes.h"
#include "platform/qttext.h"
#include "sequencer/sequencer_window.h"
#include "../support/permission_override.h"
#include "../support/stray_bytes.h"
#include "../windows_fixture.h"
#include "zv/random.h"

namespace {

namespace aw = zv::awareness;

// Each test drives the window's own widgets and button handlers, then checks up to three places
// the change must reach: the program state, the calls the recording engine took, and the bytes of
// Data/Profile.dat under the test's data root. The window takes its lists and control values when
// it opens, so a test that needs a file or a state there sets it before its first
// awarenessWindow() call. Saving a profile goes through the separate name dialog, which is why it
// has its own helper.
class AwarenessWindowTest : public zvtest::WindowsTest {
protected:
    const std::string file = "Data/Profile.dat";

    void choose(QListWidget* list, const std::string& text) {
        // Only the first entry with this text is selected. FAIL returns from this helper alone:
        // the test is marked as failed, but its next lines still run with the old selection.
        for (int i = 0; i < list->count(); ++i)
            if (zv::fromQt(list->item(i)->text()) == text) return list->item(i)->setSelected(true);
        FAIL() << "no entry " << text;
    }
    std::vector<std::string> entries(QListWidget* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->count(); ++i) out.push_back(zv::fromQt(list->item(i)->text()));
        return out;
    }
    void saveAs(const std::string& name) {
        // The click comes first because it opens the dialog. After a refusal the dialog is still
        // open with the old name, so setText replaces that name before the next save.
        awarenessWindow().saveAsButton->onClicked();
        SaveAwarenessProfileWindow& dialog = saveAwarenessProfileWindow();
        dialog.nameBox->setText(zv::toQt(name));
        dialog.saveButton->onClicked();
    }
};

TEST_F(AwarenessWindowTest, OpeningListsTheProfilesAndSendsTheEngineWhatDiffersFromEmptyControls) {
    // Two records named Calm, the temporary record and a blank line must come down to one list
    // entry.
    write(file, "Profile=Calm:00,\r\nProfile=temp512:00,\r\nProfile=Calm:01,\r\n\r\n");
    auto& v = zv::programState();
    // A new slider already stands at 0, so Love "0" moves nothing and no SetLoveValue is expected
    // below, while Ego "7" does move its slider and is sent.
    v.loveValue = "0";
    v.egoValue = "7";
    v.ideaTexts[2] = "sea";
    v.egoBehaviourOn = true;
    aw::awarenessState().ideasOnly = true;
    AwarenessWindow& w = awarenessWindow();
    // A name once, and never the Schitzo mode's working record: in the window and in the sequencer.
    EXPECT_EQ(entries(w.profileList), (std::vector<std::string>{"Calm"}));
    EXPECT_EQ(entries(sequencerWindow().profileList), (std::vector<std::string>{"Calm"}));
    // The order is part of the check: texts, then values, then the ideas-only mode. The Ego
    // behaviour tick is missing because a switch handler only stores its state. The space after
    // IdeasOnlyEnable is the separator before an empty argument list.
    EXPECT_EQ(awtest::awarenessCalls(engine),
              (std::vector<std::string>{"SetIdea3Text \"sea\"", "SetEgoValue 7", "IdeasOnlyEnable "}));
    EXPECT_TRUE(w.behaveChecks[aw::kEgo]->isChecked());
    EXPECT_TRUE(w.ideasOnlyCheck->isChecked());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(AwarenessWindowTest, ControlsStoreAndSendEachChange) {
    AwarenessWindow& w = awarenessWindow();
    // Drops what the opening sent, so the list compared at the end holds only this test's changes.
    engine.calls.clear();
    // The slider clamps before its handler runs: 15 becomes 10, and both the state and the engine
    // get 10.
    w.traitSliders[aw::kLove]->setValue(15);
    // Typing key by key changes the text twice, so the engine gets "a" and then "ab"; one setText
    // call would be a single change.
    QTest::keyClicks(w.ideaBoxes[0], "ab");
    w.behaveChecks[aw::kHorny]->setChecked(true);
    w.ideasOnlyCheck->setChecked(true);
    w.ideasOnlyCheck->setChecked(false);
    auto& v = zv::programState();
    EXPECT_EQ(v.loveValue, "10");
    EXPECT_EQ(v.ideaTexts[0], "ab");
    EXPECT_TRUE(v.libidoBehaviourOn);
    EXPECT_EQ(awtest::awarenessCalls(engine),
              (std::vector<std::string>{"SetLoveValue 10", "SetIdea1Text \"a\"", "SetIdea1Text \"ab\"",
                                        "IdeasOnlyEnable ", "IdeasOnlyDisable "}));
}

TEST_F(AwarenessWindowTest, SaveAsWritesTheRecordAndLoadBringsItBack) {
    write(file, "Profile=Old:01,\r\n");
    AwarenessWindow& w = awarenessWindow();
    w.traitSliders[aw::kEgo]->setValue(7);
    w.traitSliders[aw::ideaTrait(9)]->setValue(10);
    w.ideaBoxes[0]->setText("music");
    w.behaveChecks[aw::kLove]->setChecked(true);
    saveAs("Evening");
    // The values stand as ideas 1 to 10, Ego, Love, Horny, so idea 10's 10 comes tenth and Ego's
    // 07 eleventh. The ten texts follow, nine of them empty, then the switches, where Love's 1 is
    // first.
    EXPECT_EQ(read(file), "Profile=Old:01,\r\nProfile=Evening:00,00,00,00,00,00,00,00,00,10,07,00,00,"
                          "music,,,,,,,,,,1,0,0,0,0,0,0,0,0,0,0,0,0,\r\n");
    EXPECT_EQ(entries(w.profileList), (std::vector<std::string>{"Old", "Evening"}));
    EXPECT_FALSE(saveAwarenessProfileWindow().isVisible());

    // Controls react only to a change, so each is moved off its saved value first; otherwise the
    // checks after the load would pass even if it did nothing.
    w.traitSliders[aw::kEgo]->setValue(2);
    w.ideaBoxes[0]->setText("other");
    w.behaveChecks[aw::kLove]->setChecked(false);
    choose(w.profileList, "Evening");
    w.loadButton->onClicked();
    EXPECT_EQ(w.traitSliders[aw::kEgo]->value(), 7);
    // The file holds "07", but the state gets the plain number "7" back.
    EXPECT_EQ(zv::programState().egoValue, "7");
    EXPECT_EQ(w.ideaBoxes[0]->text(), "music");
    EXPECT_TRUE(zv::programState().loveBehaviourOn);
}

TEST_F(AwarenessWindowTest, SaveOverAndDeleteChangeOnlyTheChosenRecord) {
    // Sun is the beginning of Sunny, which stands before it, so a search that matched only part of
    // a name would hit the wrong record.
    write(file, "Profile=Sunny:05,\r\nProfile=Sun:05,\r\nProfile=Rain:05,\r\n");
    AwarenessWindow& w = awarenessWindow();
    w.traitSliders[aw::kHorny]->setValue(3);
    choose(w.profileList, "Sun");
    w.saveOverButton->onClicked();
    // The record is rewritten where it stood, between its neighbours, and the old short body gives
    // way to a full one, with Horny's 03 as the thirteenth value.
    EXPECT_EQ(read(file), "Profile=Sunny:05,\r\nProfile=Sun:00,00,00,00,00,00,00,00,00,00,00,00,03,"
                          ",,,,,,,,,,0,0,0,0,0,0,0,0,0,0,0,0,0,\r\nProfile=Rain:05,\r\n");
    // Nothing is chosen again here: Sun must still be the selected entry after the save over.
    w.deleteButton->onClicked();
    EXPECT_EQ(read(file), "Profile=Sunny:05,\r\nProfile=Rain:05,\r\n");
    EXPECT_EQ(entries(w.profileList), (std::vector<std::string>{"Sunny", "Rain"}));
    EXPECT_TRUE(zvtest::presenter().shown.empty());
}

TEST_F(AwarenessWindowTest, WhatARecordCannotHoldIsRefusedWithAMessage) {
    AwarenessWindow& w = awarenessWindow();
    // The comma parts the fields of a record, so this text would read back as two pieces and shift
    // every field after it.
    w.ideaBoxes[1]->setText("salt, pepper");
    saveAs("Kitchen");
    EXPECT_TRUE(shownText("The text of idea 2 \"salt, pepper\" holds \",\""));
    EXPECT_FALSE(std::filesystem::exists(dataRoot / file));
    // The dialog stays open after a refusal, so the name or the idea can be corrected and saved
    // again, as the next two attempts do.
    EXPECT_TRUE(saveAwarenessProfileWindow().isVisible());
    zvtest::presenter().shown.clear();
    w.ideaBoxes[1]->setText("salt");
    saveAs("Kit:chen");
    EXPECT_TRUE(shownText("The profile name \"Kit:chen\" holds \":\""));
    EXPECT_FALSE(std::filesystem::exists(dataRoot / file));
    saveAs("Kitchen");
    EXPECT_EQ(entries(w.profileList), std::vector<std::string>{"Kitchen"});
}

TEST_F(AwarenessWindowTest, AProfileFileThatCannotBeReadIsNeverRewritten) {
    const std::string kept = "Profile=Calm:05,\r\n";
    write(file, kept);
    AwarenessWindow& w = awarenessWindow();
    choose(w.profileList, "Calm");
    // The file is locked only after the window has listed Calm, since the save over and the delete
    // need a chosen entry.
    std::filesystem::permissions(dataRoot / file, std::filesystem::perms::none);
    {
        // A privileged user can read past permission bits, so the four attempts run inside this
        // guard and the locked file really refuses them.
        zvtest::WithoutPermissionOverride unprivileged;
        w.saveOverButton->onClicked();
        w.deleteButton->onClicked();
        saveAs("New");
        w.schitzoCheck->setChecked(true);
    }
    // Access must be given back before the test itself can read the file.
    std::filesystem::permissions(dataRoot / file, std::filesystem::perms::owner_all);
    EXPECT_EQ(read(file), kept);
    // One message for each attempt: save over, delete, save as, and ticking Schitzo, which has to
    // store the current awareness in this file first.
    EXPECT_EQ(zvtest::presenter().shown.size(), 4u);
    EXPECT_TRUE(shownText("Profile.dat could not be read (Permission denied). It was left as it is."));
    EXPECT_EQ(entries(w.profileList), std::vector<std::string>{"Calm"});
    EXPECT_FALSE(w.schitzoCheck->isChecked());  // without the kept awareness the mode does not start
    EXPECT_FALSE(aw::awarenessState().schitzoOn);
}

TEST_F(AwarenessWindowTest, StrayBytesSurviveALoadAndASaveOver) {
    using zvtest::kStrayBytes;
    // The chosen record carries them in an idea; the others before and after it, the last one
    // without its line end.
    const std::string calm = "Profile=Calm:00,00,00,00,00,00,00,00,00,00,07,00,00,sea" + kStrayBytes +
                             ",,,,,,,,,,1,0,0,0,0,0,0,0,0,0,0,0,0,\r\n";
    const std::string before = "Profile=Mid" + kStrayBytes + "dle:05,\r\n";
    // This record has no line end; the save over supplies it, hence the "\r\n" added to the
    // expected text.
    const std::string after = "Profile=Last:03," + kStrayBytes + "tail,";
    write(file, before + calm + after);
    AwarenessWindow& w = awarenessWindow();
    choose(w.profileList, "Calm");
    w.loadButton->onClicked();
    EXPECT_EQ(w.traitSliders[aw::kEgo]->value(), 7);
    // Nothing was changed since the load, so saving over must give the same record, which shows
    // that the bytes also survive the way through the idea box.
    w.saveOverButton->onClicked();
    EXPECT_TRUE(zvtest::presenter().shown.empty()) << zvtest::presenter().shown.front().text;
    // NUL bytes are taken out of both sides, so the comparison covers the other bytes only.
    EXPECT_EQ(zvtest::withoutNul(read(file)), zvtest::withoutNul(before + calm + after + "\r\n"));
}

// The interval box takes 0 to 32767 ms as typed, at once (the draws may be running); what it takes
// no number from keeps the interval in use, and the close tells so.
TEST_F(AwarenessWindowTest, TheIntervalBoxTakesZeroTo32767AsTyped) {
    std::vector<TypedBoxCase> cases = typedBoxCases("Schitzo interval");
    cases.push_back({"32767", 32767, "32767", ""});
    // One below the lowest number allowed: the interval and the box stay at 7, and the message
    // quotes what was typed.
    cases.push_back({"-5", 7, "7", "The Schitzo interval \"-5\" is out of range. Nothing was changed: type a whole number from 0 to 32767. It stays 7."});
    // Set by the first callback and used by the second, so the window must be opened before it is
    // closed.
    AwarenessWindow* w = nullptr;
    checkTypedNumberBox(
        [&] {
            w = &awarenessWindow();
            w->show();
            return w->schitzoIntervalBox;
        },
        [&] {
            // The running timer must already have the typed interval before the window closes.
            EXPECT_EQ(w->randomTimer->interval(), aw::awarenessState().schitzoInterval);
            w->unload();
        },
        [] { return aw::awarenessState().schitzoInterval; }, cases);
}

TEST_F(AwarenessWindowTest, SchitzoDrawsWhileOnAndBringsTheAwarenessBack) {
    write(file, "Profile=Calm:05,\r\n");
    AwarenessWindow& w = awarenessWindow();
    w.traitSliders[aw::kLove]->setValue(4);
    w.ideaBoxes[0]->setText("sea");
    // A fixed draw takes Love from 4 to 10, so a drawn value cannot be mistaken for the kept one.
    AwarenessWindow::randomSource() = [] { return 0.95; };
    w.schitzoIntervalBox->setText("-5");
    EXPECT_EQ(w.schitzoIntervalBox->text(), "100");
    w.schitzoIntervalBox->setText("20");
    w.schitzoCheck->setChecked(true);
    EXPECT_TRUE(aw::awarenessState().schitzoOn);
    EXPECT_EQ(w.randomTimer->interval(), 20);
    // Checked before the first draw: the record must hold the awareness from before the mode, with
    // Love's 04 in twelfth place.
    EXPECT_NE(read(file).find("Profile=temp512:00,00,00,00,00,00,00,00,00,00,00,04,00,sea,"), std::string::npos);
    // Called directly, so the test does not wait for the timer.
    w.onRandomTick();
    EXPECT_EQ(zv::programState().loveValue, "10");

    // Unticking brings the awareness of before back and takes the working record away.
    w.schitzoCheck->setChecked(false);
    EXPECT_FALSE(aw::awarenessState().schitzoOn);
    EXPECT_FALSE(w.randomTimer->enabled());
    EXPECT_EQ(zv::programState().loveValue, "4");
    EXPECT_EQ(read(file), "Profile=Calm:05,\r\n");
    // The source is shared by the whole program, so the real one is put back for later tests.
    AwarenessWindow::randomSource() = [] { return zv::randomInt() / 32768.0; };
}

TEST_F(AwarenessWindowTest, ClosingTheWindowOrLeavingTheProgramEndsSchitzoAsUntickingDoes) {
    struct Case {
        const char* what;
        bool atExit;
    } cases[] = {{"closing the window", false}, {"leaving the program", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a window built from the file and state set below, not the one left by
        // the case before.
        zv::destroyAllFormsForTests();
        zvtest::presenter().shown.clear();
        zv::programState().shuttingDown = false;
        write(file, "Profile=Calm:05,\r\n");
        AwarenessWindow& w = awarenessWindow();
        w.traitSliders[aw::kLove]->setValue(4);
        w.ideaBoxes[0]->setText("sea");
        AwarenessWindow::randomSource() = [] { return 0.95; };
        w.schitzoCheck->setChecked(true);
        w.onRandomTick();
        // Without a draw that really moved Love, finding 4 afterwards would prove nothing.
        ASSERT_EQ(zv::programState().loveValue, "10");
        if (c.atExit) {
            // The settings are saved at exit before the windows close.
            zv::programState().shuttingDown = true;
            endSchitzoMode();
        } else {
            w.unload();
        }
        EXPECT_FALSE(aw::awarenessState().schitzoOn);
        EXPECT_EQ(zv::programState().loveValue, "4");
        EXPECT_EQ(zv::programState().ideaTexts[0], "sea");
        EXPECT_EQ(read(file).find("temp512"), std::string::npos) << read(file);
        // Only closing the window tells the user that the mode ended; at exit it ends without that
        // message.
        EXPECT_EQ(shownText("Schitzo is now Off"), !c.atExit);
        if (!c.atExit) {
            // Opened again after the unload, the window must show the mode off and the restored
            // Love value.
            AwarenessWindow& again = awarenessWindow();
            EXPECT_FALSE(again.schitzoCheck->isChecked());
            EXPECT_FALSE(again.randomTimer->enabled());
            EXPECT_EQ(again.traitSliders[aw::kLove]->value(), 4);
        }
        AwarenessWindow::randomSource() = [] { return zv::randomInt() / 32768.0; };
    }
    zv::programState().shuttingDown = false;
}

TEST_F(AwarenessWindowTest, TheHelpAndTheSequencerButton) {
    AwarenessWindow& w = awarenessWindow();
    w.ideasOnlyHelpButton->onClicked();
    EXPECT_TRUE(shownText("Selecting this options will bypass ALL other Awareness modifications."));
    w.sequencerButton->onClicked();
    EXPECT_TRUE(zv::formShown<SequencerWindow>());
}

}  // namespace
