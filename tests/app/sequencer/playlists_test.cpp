// Playlist records byte for byte, reading them back, the loop field, what a record cannot hold, and
// the turn cells' rule.
#include <gtest/gtest.h>

#include "sequencer/playlists.h"
#include "sequencer_fakes.h"

namespace zv::sequencer {
namespace {

TEST(Playlists, ARecordRunsByKindProfilesThenCountsThenScenesThenTheLoop) {
    SequencerState s;
    s.loop = true;
    seqtest::setRows(s, {{"Calm", "5", "Beach"}, {"Happy", "3", ""}});
    EXPECT_EQ("Profile=" + playlistBody("Evening", s),
              "Profile=Evening:Calm,Happy,,,,,,,,,,,,,,,,,,,5,3,,,,,,,,,,,,,,,,,,,Beach,,,,,,,,,,,,,,,,,,,,1,");
    const SequencerState empty;
    EXPECT_EQ(playlistBody("E", empty), "E:" + std::string(60, ',') + "0,");
}

TEST(Playlists, ASavedPlaylistReadsBackFieldForField) {
    SequencerState s;
    for (int r = 1; r <= kRowCount; ++r) s.rowAt(r) = {"P" + std::to_string(r), std::to_string(r), "S" + std::to_string(r)};
    const std::string file = "Profile=Dayfull:x,\r\n\r\nProfile=" + playlistBody("Day", s) + "\r\n";
    const auto fields = readPlaylist(file, "Day");
    ASSERT_TRUE(fields);
    for (int r = 1; r <= kRowCount; ++r) {
        EXPECT_EQ((*fields)[r - 1], s.rowAt(r).profile);
        EXPECT_EQ((*fields)[kRowCount + r - 1], s.rowAt(r).turns);
        EXPECT_EQ((*fields)[2 * kRowCount + r - 1], s.rowAt(r).scene);
    }
    EXPECT_EQ((*fields)[3 * kRowCount], "0");
    EXPECT_FALSE(readPlaylist(file, "Da"));
    // A damaged record gives empty fields past its line, not the next record's.
    const auto shortOne = readPlaylist("Profile=Cut:A,\r\nProfile=Other:B,\r\n", "Cut");
    EXPECT_EQ((*shortOne)[1], "");
}

TEST(Playlists, TheLoopFieldChoosesLoopEndOrNothing) {
    const struct {
        const char* field;
        std::optional<bool> choice;
    } cases[] = {{"1", true}, {"0", false}, {"abc", false}, {"", false}, {"2", std::nullopt}, {"-1", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(loopChoice(c.field), c.choice) << c.field;
}

// Refused quoting the text and naming the mark or the line break (a CR LF in a name once got
// "cannot hold a comma or a colon"; a lone LF was stored and split the record).
TEST(Playlists, ALineBreakCommaOrColonIsRefusedBeforeItReachesAFileNamingIt) {
    SequencerState s;
    seqtest::setRows(s, {{"Calm", "2", "Sea, evening"}});
    EXPECT_EQ(storeProblem("Night", s).rfind("The scene of row 1 \"Sea, evening\" holds \",\", which Data\\Profile3.dat "
                                            "uses to part its records and fields.", 0), 0u);
    s.rowAt(1).scene = "Sea";
    EXPECT_EQ(storeProblem("Night", s), "");
    EXPECT_EQ(storeProblem("aProfile=b", s), "");
    const struct {
        const char* name;
        const char* said;
    } names[] = {{"Ni:ght", "\"Ni:ght\" holds \":\""}, {"Ni,ght", "\"Ni,ght\" holds \",\""},
                 {"c\nd", "\"c<line break>d\" holds a line break"}, {"c\r\nd", "\"c<line break>d\" holds a line break"},
                 {"c\rd", "\"c<line break>d\" holds a line break"}};
    for (const auto& c : names) EXPECT_EQ(storeProblem(c.name, s).rfind("The playlist name " + std::string(c.said), 0), 0u) << c.name;
    s.rowAt(2).profile = "Ca\r\nlm";
    EXPECT_EQ(storeProblem("Night", s).rfind("The profile of row 2 \"Ca<line break>lm\" holds a line break", 0), 0u);
}

// A turn cell stores only a count the user typed: a whole number of turns from 0 up. A text that is
// no such count is refused quoting it, never turned into another number ("-" typed first once
// became "3", so "-100" became 3100; "3.5" was saved as 4).
TEST(Playlists, ATurnCellTakesOnlyATypedCountAndRefusesAnyOtherTextQuotingIt) {
    const std::string range = " Nothing was changed: type a whole number from 0 to 32767.";
    const struct {
        const char* text;
        std::optional<std::string> count;
        std::string refusal;
    } cases[] = {
        {"12", "12", ""},
        {"32767", "32767", ""},
        {"3.5", std::nullopt, "The turn count of row 2 \"3.5\" is not a whole number." + range},
        {"2.5", std::nullopt, "The turn count of row 2 \"2.5\" is not a whole number." + range},
        {"0", "0", ""},
        {"1e2", "100", ""},
        // An emptied cell is an empty count (read as 0), not a hidden 3.
        {"", "", ""},
        {"-100", std::nullopt, "The turn count of row 2 \"-100\" is out of range." + range},
        {"-", std::nullopt, "The turn count of row 2 \"-\" is not a number." + range},
        {"32768", std::nullopt, "The turn count of row 2 \"32768\" is out of range." + range},
        {"1e5", std::nullopt, "The turn count of row 2 \"1e5\" is out of range." + range},
        {"99999999999", std::nullopt, "The turn count of row 2 \"99999999999\" is out of range." + range},
        {"12abc", std::nullopt, "The turn count of row 2 \"12abc\" is not a number." + range},
        {"x", std::nullopt, "The turn count of row 2 \"x\" is not a number." + range},
    };
    for (const auto& c : cases) {
        const TurnCellEntry e = turnCellEntry(2, c.text);
        EXPECT_EQ(e.count, c.count) << c.text;
        EXPECT_EQ(e.refusal, c.refusal) << c.text;
    }
    EXPECT_EQ(turnCount(""), 0);
}


// Where a profile is named: the rows of the sequencer and the stored playlists, by the same name in
// any letter case, never by a name that only begins like it or stands in a scene's place.
TEST(Playlists, AProfilesUseIsFoundInTheRowsAndTheStoredPlaylists) {
    SequencerState s;
    seqtest::setRows(s, {{"Calm", "1", ""}, {"Sunny", "1", ""}, {"calm", "2", "Calm"}});
    SequencerState other;
    seqtest::setRows(other, {{"Bold", "1", "Calm"}, {"Calm", "1", ""}});
    SequencerState none;
    seqtest::setRows(none, {{"Bold", "1", "Calm"}});
    const std::string file = "Profile=" + playlistBody("Moods", other) + "\r\nProfile=" + playlistBody("Day", none) +
                             "\r\nProfile=" + playlistBody("Night", other) + "\r\n";
    const ProfileUse calm = profileUse(s, file, "CALM");
    EXPECT_EQ(calm.rows, (std::vector<int>{1, 3}));
    EXPECT_EQ(calm.playlists, (std::vector<std::string>{"Moods", "Night"}));
    EXPECT_EQ(profileUseText(calm), "rows 1 and 3 of the Awareness Sequencer and the playlists \"Moods\" and \"Night\"");
    EXPECT_EQ(profileUseText(profileUse(s, "", "Sunny")), "row 2 of the Awareness Sequencer");
    EXPECT_EQ(profileUseText(profileUse(none, file, "Calm")), "the playlists \"Moods\" and \"Night\"");
    EXPECT_TRUE(profileUse(s, file, "Sun").unused());
    EXPECT_EQ(profileUseText(profileUse(s, file, "Sun")), "");
}

TEST(Playlists, RowsWhoseProfileIsNotOfferedAreNamedOnceAProfile) {
    SequencerState s;
    seqtest::setRows(s, {{"Calm", "1", ""}, {"Gone", "1", ""}, {"", "1", ""}, {"GONE", "1", ""}, {"Lost", "1", ""}});
    const std::vector<int> rows = rowsWithoutProfile(s, {"calm", "Bold"});
    EXPECT_EQ(rows, (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(missingProfilesMessage("Moods", s, rows),
              "The playlist \"Moods\" names awareness profiles that are not among the awareness profiles: \"Gone\" "
              "(rows 2 and 4) and \"Lost\" (row 5). Those rows go on with the awareness as it is until a profile of that "
              "name is saved again.");
    EXPECT_EQ(missingProfilesMessage("Moods", s, {}), "");
}

}  // namespace
}  // namespace zv::sequencer
