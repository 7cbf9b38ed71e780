// The Awareness Sequencer window on the offscreen platform: switching on, picking rows, the turn
// cells, and playlists saved, loaded and deleted on the real file.
#include <QTest>

#include "widget_mouse.h"
#include "awareness/awareness_window.h"
#include "awareness/save_awareness_profile_window.h"
#include "platform/qttext.h"
#include "sequencer/save_playlist_window.h"
#include "sequencer/sequencer.h"
#include "sequencer/sequencer_window.h"
#include "shell/sequencer_wiring.h"
#include "../support/stray_bytes.h"
#include "../windows_fixture.h"

namespace {

namespace sq = zv::sequencer;

class SequencerWindowTest : public zvtest::WindowsTest {
protected:
    const std::string playlists = "Data/Profile3.dat";
    sq::SequencerState& state = sq::sequencerState();

    void SetUp() override {
        WindowsTest::SetUp();
        write("Data/Profile.dat",
              "Profile=Calm:01,01,01,01,01,01,01,01,01,01,02,03,04,,,,,,,,,,,0,0,0,0,0,0,0,0,0,0,0,0,0,\r\n"
              "Profile=Bold:09,09,09,09,09,09,09,09,09,09,08,07,06,,,,,,,,,,,1,1,1,0,0,0,0,0,0,0,0,0,0,\r\n");
        write("Scenes/Beach.scn", "Background=x;");
    }
    SequencerWindow& shown() {
        SequencerWindow& w = sequencerWindow();
        w.show();
        return w;
    }
    void choose(QListWidget* list, const char* text) {
        list->clearSelection();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == text) list->item(i)->setSelected(true);
    }
    void pick(SequencerWindow& w, int row, const char* profile, const char* turns, const char* scene) {
        choose(w.profileList, profile);
        w.profilePickButtons[row]->onClicked();
        w.turnCells[row]->setText(turns);
        if (*scene) {
            choose(w.sceneList, scene);
            w.scenePickButtons[row]->onClicked();
        }
    }
};

TEST_F(SequencerWindowTest, SwitchingOnNeedsRowOneAndThenAppliesItsProfile) {
    SequencerWindow& w = shown();
    w.onOffCheck->setChecked(true);
    EXPECT_TRUE(shownText("Add some profiles please!"));
    EXPECT_FALSE(w.onOffCheck->isChecked());
    EXPECT_FALSE(state.on);

    choose(w.profileList, "Bold");
    w.profilePickButtons[0]->onClicked();
    EXPECT_EQ(state.rows[0].turns, "");  // a pick fills no count
    zvtest::presenter().shown.clear();
    w.onOffCheck->setChecked(true);
    EXPECT_TRUE(shownText("One of the sequences is not properly timed!"));

    w.turnCells[0]->setText("2");
    engine.calls.clear();
    w.onOffCheck->setChecked(true);
    EXPECT_TRUE(state.on);
    EXPECT_EQ(state.row, 1);
    EXPECT_EQ(zv::programState().loveValue, "7");
    EXPECT_TRUE(engine.called("SetLoveValue"));
    // The profile went through the Awareness window, loaded for it and left hidden.
    ASSERT_NE(zv::formIfLoaded<AwarenessWindow>(), nullptr);
    EXPECT_FALSE(awarenessWindow().isVisible());
    EXPECT_EQ(awarenessWindow().traitSliders[zv::awareness::kLove]->value(), 7);
}

TEST_F(SequencerWindowTest, CellsKeepTheirRowsInStep) {
    SequencerWindow& w = shown();
    EXPECT_EQ(w.sceneList->count(), 1);
    pick(w, 19, "Calm", "4", "Beach");
    EXPECT_EQ(state.rows[19].profile, "Calm");
    EXPECT_EQ(state.rows[19].turns, "4");
    EXPECT_EQ(state.rows[19].scene, "Beach");

    w.turnCells[1]->setText("x");
    EXPECT_EQ(w.turnCells[1]->text(), "x");
    EXPECT_EQ(state.rows[1].turns, "");
    w.turnCells[1]->setText("2.5");
    EXPECT_EQ(state.rows[1].turns, "");  // a fraction is no count: the count of before the typing stays
    w.turnCells[1]->setText("");
    EXPECT_EQ(state.rows[1].turns, "");

    zvtest::clickOn(w.sceneCells[19]);
    zvtest::clickOn(w.turnCells[19]);
    EXPECT_EQ(state.rows[19].scene, "");
    EXPECT_EQ(state.rows[19].turns, "");
    EXPECT_TRUE(w.sceneCells[19]->text().isEmpty());
    choose(w.profileList, "");
    w.profilePickButtons[19]->onClicked();  // nothing chosen: the row keeps its profile
    EXPECT_EQ(state.rows[19].profile, "Calm");

    w.unload();
    SequencerWindow& again = shown();
    EXPECT_EQ(again.profileCells[19]->text(), "Calm");
}

// Typed key by key, a turn cell shows what was typed and never another number; a text that is no
// count leaves the row's count as it was before the typing (a digit typed on the way, as the "1" of
// "1e5", never counts), and the switch-on, SAVE, SAVE AS and the close say so quoting it: nothing is
// played or stored that the user did not type.
TEST_F(SequencerWindowTest, ATurnCellTextThatIsNoCountIsNeitherPlayedNorSavedAsAnotherNumber) {
    const std::string stored = "Profile=Evening:Calm,,,,,,,,,,,,,,,,,,,,5,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,0,\r\n";
    for (const char* typed : {"-100", "1e5", "12abc", "99999999999", "-"}) {
        SCOPED_TRACE(typed);
        write(playlists, stored);
        state = {};
        state.rows[0] = {"Calm", "5", ""};
        SequencerWindow& w = shown();
        zvtest::presenter().shown.clear();
        const QString text = QString::fromLatin1(typed);
        w.turnCells[0]->setFocus();
        w.turnCells[0]->selectAll();
        for (int n = 1; n <= text.size(); ++n) {
            QTest::keyClicks(w.turnCells[0], text.mid(n - 1, 1));
            ASSERT_EQ(w.turnCells[0]->text(), text.left(n));  // no key turns the cell into another number
        }
        EXPECT_EQ(state.rows[0].turns, "5");
        const std::string quoted = std::string("The turn count of row 1 \"") + typed + "\"";

        w.onOffCheck->setChecked(true);
        EXPECT_FALSE(state.on);
        EXPECT_TRUE(shownText(quoted));
        zvtest::presenter().shown.clear();
        choose(w.playlistList, "Evening");
        w.saveOverButton->onClicked();
        EXPECT_EQ(read(playlists), stored);
        EXPECT_TRUE(shownText(quoted));
        zvtest::presenter().shown.clear();
        w.saveAsButton->onClicked();
        EXPECT_FALSE(savePlaylistWindow().isVisible());
        EXPECT_TRUE(shownText(quoted));
        zvtest::presenter().shown.clear();

        w.unload();
        EXPECT_TRUE(shownText(quoted));
        EXPECT_TRUE(shownText("The row keeps the count 5."));
        EXPECT_EQ(state.rows[0].turns, "5");
        EXPECT_EQ(shown().turnCells[0]->text(), "5");
        zv::destroyAllFormsForTests();
    }
}

TEST_F(SequencerWindowTest, APlaylistSavedUnderANameLoadsBackAfterClearing) {
    write(playlists, "Profile=Morning:Calm,,,,,,,,,,,,,,,,,,,,1,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,0,\r\n");
    SequencerWindow& w = shown();
    pick(w, 0, "Calm", "5", "Beach");
    pick(w, 1, "Bold", "3", "");
    w.loopOption->setChecked(true);
    w.saveAsButton->onClicked();
    savePlaylistWindow().nameBox->setText("Evening");
    savePlaylistWindow().saveButton->onClicked();
    EXPECT_EQ(read(playlists),
              "Profile=Morning:Calm,,,,,,,,,,,,,,,,,,,,1,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,0,\r\n"
              "Profile=Evening:Calm,Bold,,,,,,,,,,,,,,,,,,,5,3,,,,,,,,,,,,,,,,,,,Beach,,,,,,,,,,,,,,,,,,,,1,\r\n");
    ASSERT_EQ(w.playlistList->count(), 2);

    w.clearButton->onClicked();
    w.endOption->setChecked(true);
    EXPECT_EQ(state.rows[0].turns, "");
    choose(w.playlistList, "Evening");
    w.loadButton->onClicked();
    EXPECT_EQ(state.rows[1].profile, "Bold");
    EXPECT_EQ(state.rows[0].turns, "5");
    EXPECT_EQ(w.sceneCells[0]->text(), "Beach");
    EXPECT_TRUE(state.loop);
    EXPECT_TRUE(w.loopOption->isChecked());

    choose(w.playlistList, "Morning");
    w.saveOverButton->onClicked();
    w.deleteButton->onClicked();
    EXPECT_EQ(read(playlists),
              "Profile=Evening:Calm,Bold,,,,,,,,,,,,,,,,,,,5,3,,,,,,,,,,,,,,,,,,,Beach,,,,,,,,,,,,,,,,,,,,1,\r\n");
    EXPECT_TRUE(zvtest::presenter().shown.empty());
}

// DELETE in the Awareness window asks first when the sequencer names the profile, in its rows or
// a stored playlist; No keeps it. Once it is gone the open sequencer window no longer lists it and
// marks the row naming it, LOAD of a playlist naming it says which rows, and the running sequencer
// says so when that row begins. A profile nothing names goes without a question.
TEST_F(SequencerWindowTest, AProfileTheSequencerNamesIsAskedAboutAndItsRowsSaySoOnceGone) {
    write("Data/Profile.dat", read("Data/Profile.dat") +
                                  "Profile=Spare:05,05,05,05,05,05,05,05,05,05,05,05,05,,,,,,,,,,,0,0,0,0,0,0,0,0,0,0,0,0,0,\r\n");
    write(playlists, "Profile=Moods:Bold,Calm,,,,,,,,,,,,,,,,,,,1,1,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,1,\r\n");
    SequencerWindow& w = shown();
    pick(w, 0, "Calm", "1", "");
    AwarenessWindow& awareness = awarenessWindow();
    auto& shownMessages = zvtest::presenter().shown;
    shownMessages.clear();

    choose(awareness.profileList, "Calm");
    zvtest::presenter().answers.push_back(zv::MessageResult::No);
    awareness.deleteButton->onClicked();
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].text,
              "The awareness profile \"Calm\" is used by row 1 of the Awareness Sequencer and the playlist \"Moods\". A "
              "row whose profile is gone goes on with the awareness as it is. Delete \"Calm\" all the same?");
    EXPECT_EQ(shownMessages[0].buttons, zv::MessageButtons::YesNo);
    EXPECT_NE(read("Data/Profile.dat").find("Profile=Calm:"), std::string::npos);
    EXPECT_EQ(w.profileList->count(), 3);

    zvtest::presenter().answers.push_back(zv::MessageResult::Yes);
    choose(awareness.profileList, "Calm");
    awareness.deleteButton->onClicked();
    EXPECT_EQ(read("Data/Profile.dat").find("Profile=Calm:"), std::string::npos);
    // The sequencer's window follows at once: the profile is no longer offered, its row is marked.
    ASSERT_EQ(w.profileList->count(), 2);
    EXPECT_TRUE(w.profileList->findItems("Calm", Qt::MatchExactly).isEmpty());
    EXPECT_EQ(w.profileCells[0]->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_NE(w.profileCells[0]->toolTip().indexOf("Calm"), -1);
    EXPECT_NE(w.profileCells[1]->palette().color(QPalette::Text), QColor(Qt::red));

    // A profile nothing names goes without a question.
    shownMessages.clear();
    choose(awareness.profileList, "Spare");
    awareness.deleteButton->onClicked();
    EXPECT_TRUE(shownMessages.empty());
    EXPECT_EQ(read("Data/Profile.dat").find("Profile=Spare:"), std::string::npos);

    choose(w.playlistList, "Moods");
    w.loadButton->onClicked();
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].text,
              "The playlist \"Moods\" names awareness profiles that are not among the awareness profiles: \"Calm\" "
              "(row 2). Those rows go on with the awareness as it is until a profile of that name is saved again.");
    EXPECT_EQ(w.profileCells[1]->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_NE(w.profileCells[0]->palette().color(QPalette::Text), QColor(Qt::red));

    // Running: row 1 (Bold) for one turn, then row 2 names the profile that is gone.
    shownMessages.clear();
    w.onOffCheck->setChecked(true);
    ASSERT_TRUE(state.on);
    sq::countProgramTurn();
    EXPECT_TRUE(shownMessages.empty());
    sq::countProgramTurn();
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].text, sq::missingProfileMessage(2, "Calm"));

    // Saved again under its name, the profile is offered again and its row's mark goes.
    awareness.saveAsButton->onClicked();
    saveAwarenessProfileWindow().nameBox->setText("Calm");
    saveAwarenessProfileWindow().saveButton->onClicked();
    EXPECT_EQ(w.profileList->findItems("Calm", Qt::MatchExactly).size(), 1);
    EXPECT_NE(w.profileCells[1]->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_TRUE(w.profileCells[1]->toolTip().isEmpty());
}

TEST_F(SequencerWindowTest, StrayBytesSurviveALoadAndASaveOver) {
    using zvtest::kStrayBytes;
    // The chosen playlist carries them in a profile and a scene; the others before and after it,
    // the last one without its line end.
    const std::string rest(19, ',');  // the other rows of each column
    const std::string evening =
        "Profile=Evening:Calm" + kStrayBytes + "," + rest + "4," + rest + "Sea" + kStrayBytes + "," + rest + "1,\r\n";
    const std::string before = "Profile=Mo" + kStrayBytes + "rning:Calm,\r\n";
    const std::string after = "Profile=Night:Bold," + kStrayBytes + ",tail,";
    write(playlists, before + evening + after);
    SequencerWindow& w = shown();
    choose(w.playlistList, "Evening");
    w.loadButton->onClicked();
    EXPECT_EQ(state.rows[0].turns, "4");
    EXPECT_TRUE(state.loop);
    // The profile with the stray bytes is none of the awareness profiles: LOAD says so, and only that.
    ASSERT_EQ(zvtest::presenter().shown.size(), 1u);
    EXPECT_NE(zvtest::presenter().shown[0].text.find("names awareness profiles that are not"), std::string::npos);
    zvtest::presenter().shown.clear();
    w.saveOverButton->onClicked();
    EXPECT_TRUE(zvtest::presenter().shown.empty()) << zvtest::presenter().shown.front().text;
    EXPECT_EQ(zvtest::withoutNul(read(playlists)), zvtest::withoutNul(before + evening + after + "\r\n"));
}

TEST_F(SequencerWindowTest, APlaylistThatCannotBeStoredIsRefused) {
    write("Scenes/Sea, evening.scn", "Background=x;");
    SequencerWindow& w = shown();
    pick(w, 0, "Calm", "2", "Sea, evening");
    w.saveAsButton->onClicked();
    savePlaylistWindow().nameBox->setText("Night");
    savePlaylistWindow().saveButton->onClicked();
    EXPECT_TRUE(shownText("The scene of row 1 \"Sea, evening\" holds \",\""));
    EXPECT_FALSE(std::filesystem::exists(dataRoot / playlists));
    EXPECT_EQ(w.playlistList->count(), 0);
}

}  // namespace
