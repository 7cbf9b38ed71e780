// The profiles and the playlist that come with the program: whole records, CR LF line ends, and a
// playlist that names only bundled profiles and scenes.
#include <gtest/gtest.h>

#include <filesystem>

#include "awareness/awareness_profiles.h"
#include "program/profile_records.h"
#include "sequencer/playlists.h"
#include "zv/files.h"

namespace {

// Reads the data files that come with the program and checks them twice: first the raw lines, then
// the fields as the program's own record and playlist readers return them. A file that cannot be
// read gives an empty text, which then fails the line check as well.
std::string bundled(const std::string& relative) {
    std::string text;
    EXPECT_TRUE(zv::readWholeFile(std::string(ZV_BUNDLED_DATA_DIR) + "/Zuva4Std/" + relative, text)) << relative;
    return text;
}

// Every line ends in CR LF and holds one record.
void expectWholeLines(const std::string& text) {
    // Rejects an empty text too, and makes sure that the search in the loop always finds a line
    // end.
    ASSERT_TRUE(text.ends_with("\r\n"));
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(at, end - at);
        EXPECT_TRUE(line.starts_with("Profile=") && line.ends_with(",")) << line;
        // The text is split at CR LF, so a line end written as a lone LF would still be inside a
        // line.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        // Steps over both characters of the line end: a line of 12 characters at 0 puts the next
        // one at 14.
        at = end + 2;
    }
}

TEST(BundledAwareness, EveryProfileIsAWholeRecord) {
    const std::string text = bundled("Data/Profile.dat");
    expectWholeLines(text);
    const std::vector<std::string> names = zv::records::listedNames(text);
    EXPECT_EQ(names, (std::vector<std::string>{"Calm", "Cheerful", "Curious", "Shy"}));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto fields = zv::awareness::readProfile(text, name);
        ASSERT_TRUE(fields);
        for (const std::string& value : fields->values) {
            // The comparison below is one of text and gives the order of the numbers only at equal
            // length: a lone "1" would also fall between "00" and "10".
            EXPECT_EQ(value.size(), 2u);
            EXPECT_TRUE(value >= "00" && value <= "10") << value;
        }
        for (const std::string& idea : fields->ideaTexts) EXPECT_FALSE(idea.empty());
        for (const std::string& on : fields->switches) EXPECT_TRUE(on == "0" || on == "1") << on;
    }
}

TEST(BundledAwareness, ThePlaylistNamesBundledProfilesAndScenes) {
    const std::string profiles = bundled("Data/Profile.dat");
    const std::string text = bundled("Data/Profile3.dat");
    expectWholeLines(text);
    ASSERT_EQ(zv::records::listedNames(text), std::vector<std::string>{"Moods"});
    const auto fields = zv::sequencer::readPlaylist(text, "Moods");
    ASSERT_TRUE(fields);
    for (int r = 0; r < zv::sequencer::kRowCount; ++r) {
        // The fields lie in blocks of kRowCount: the profiles start at 0, the scenes at twice that
        // count, and the loop choice stands at three times it. A row may leave its profile or
        // scene empty.
        const std::string& profile = (*fields)[r];
        const std::string& scene = (*fields)[2 * zv::sequencer::kRowCount + r];
        if (!profile.empty()) {
            EXPECT_TRUE(zv::records::keyPosition(profiles, profile)) << profile;
        }
        if (!scene.empty()) {
            const std::string path = std::string(ZV_GENERATED_DATA_DIR) + "/Zuva4Std/Scenes/" + scene + ".scn";
            EXPECT_TRUE(std::filesystem::exists(path)) << scene;
        }
    }
    // Shows that at least one row is in use, since the loop passes over empty ones.
    EXPECT_EQ((*fields)[0], "Calm");
    EXPECT_EQ(zv::sequencer::loopChoice((*fields)[3 * zv::sequencer::kRowCount]), true);
}

}  // namespace
