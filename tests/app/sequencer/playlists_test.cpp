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

TEST(Playlists, CommasAndColonsAreRefusedBeforeTheyReachAFile) {
    SequencerState s;
    seqtest::setRows(s, {{"Calm", "2", "Sea, evening"}});
    EXPECT_EQ(storeProblem("Night", s), "Row 1 names a profile or scene with a comma, which a playlist cannot store.");
    s.rowAt(1).scene = "Sea";
    EXPECT_EQ(storeProblem("Night", s), "");
    EXPECT_NE(storeProblem("Ni:ght", s), "");
}

TEST(Playlists, ATurnCellStoresA16BitCountOrFallsBackToThree) {
    const struct {
        const char* text;
        const char* count;
        std::optional<std::string> replacement;
    } cases[] = {
        {"12", "12", std::nullopt},       {"32767", "32767", std::nullopt}, {"-32768", "-32768", std::nullopt},
        {"3.5", "4", std::nullopt},       {"2.5", "2", std::nullopt},       {"0", "0", std::nullopt},
        {"32768", "3", "3"},              {"-32769", "3", "3"},             {"-", "3", "3"},
        {"x", "3", "3"},
        // An emptied cell is an empty count (read as 0), not a hidden 3.
        {"", "", std::nullopt},
    };
    for (const auto& c : cases) {
        const TurnCellEntry e = turnCellEntry(c.text);
        EXPECT_EQ(e.count, c.count) << c.text;
        EXPECT_EQ(e.replacement, c.replacement) << c.text;
    }
    EXPECT_EQ(turnCount(""), 0);
}

}  // namespace
}  // namespace zv::sequencer
