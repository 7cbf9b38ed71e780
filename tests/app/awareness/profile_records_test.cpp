// The named records both profile files share: listing, lookup of a record by its name where a record
// starts, save over and delete that touch only their own line, and the file commands that never
// rewrite a file they could not read.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "program/profile_records.h"
#include "../support/permission_override.h"
#include "zv/files.h"

namespace zv::records {
namespace {

TEST(ProfileRecords, ListsEveryRecordInFileOrderByItsNameUpToItsColon) {
    const struct {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"Profile=Calm:01,\r\nProfile=temp512:02,\r\nProfile=Calm:03,\r\n", {"Calm", "temp512", "Calm"}},
        {"", {}},
        {"\r\n\r\nProfile=A:1,\r\n\r\n", {"A"}},
        // A key inside a field or a name is text of its record; a line without a colon is no record.
        {"Profile=A:x Profile=B:y,\r\n", {"A"}},
        {"Profile=A:1,\r\nProfile=Broken", {"A"}},
        {"Profile=Broken\r\nProfile=A:1,\r\n", {"A"}},
        {"Profile=aProfile=b:1,\r\nProfile=B:2,\r\n", {"aProfile=b", "B"}},
        {" Profile=A:1,\r\nxProfile=B:2,\r\n", {}},
        {"Profile=:1,\r\n", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(listedNames(c.text), c.names) << c.text;
}

TEST(ProfileRecords, ANameIsTypedWithoutItsEndBlanksAndIsOneNameInAnyCase) {
    const struct {
        const char* typed;
        std::optional<std::string> found;  // among Calm, Rain, Sunny
    } cases[] = {
        {"Calm", "Calm"}, {"Calm ", "Calm"}, {"  Calm  ", "Calm"}, {"calm", "Calm"}, {"CALM ", "Calm"},
        {"Cal m", std::nullopt}, {"Sun", std::nullopt}, {"", std::nullopt}, {"Rain\t", std::nullopt},
        // Every letter the files store has its two cases.
        {"\xE9VIAN ", "\xC9vian"}, {"\xC9VIAN", "\xC9vian"}, {"Evian", std::nullopt},
    };
    const std::vector<std::string> names = {"Calm", "Rain", "Sunny", "\xC9vian"};
    for (const auto& c : cases) EXPECT_EQ(findName(names, cleanName(c.typed)), c.found) << c.typed;
    // The file's list shows each name once and never the working record it is told to hide.
    EXPECT_EQ(namesOnce({"Calm", "temp512", "Calm", "Rain", "calm", "\xC9vian", "\xE9VIAN"}, "temp512"),
              (std::vector<std::string>{"Calm", "Rain", "\xC9vian"}));
    EXPECT_EQ(namesOnce({"temp5123", "temp512"}, "temp512"), std::vector<std::string>{"temp5123"});
}

TEST(ProfileRecords, FindsARecordByItsWholeKeyAndTouchesOnlyItsOwnLine) {
    const std::string text = "Profile=Sunny:a,\r\nProfile=X:Sun,\r\nProfile=Sun:b,\r\nProfile=Sun:c,\r\n";
    EXPECT_EQ(keyPosition(text, "Sun"), text.find("Profile=Sun:b"));
    EXPECT_EQ(keyPosition(text, "sUN"), text.find("Profile=Sun:b")) << "a name in another case is the same name";
    EXPECT_EQ(*fieldsOf(text, "Sun", 2), (std::vector<std::string>{"b", ""}));
    EXPECT_EQ(*withBodyReplaced(text, "Sun", "Sun:z,"),
              "Profile=Sunny:a,\r\nProfile=X:Sun,\r\nProfile=Sun:z,\r\nProfile=Sun:c,\r\n");
    EXPECT_EQ(*withoutLine(text, "Sun"), "Profile=Sunny:a,\r\nProfile=X:Sun,\r\nProfile=Sun:c,\r\n");
    EXPECT_FALSE(keyPosition(text, "Moon"));
    // A last record without its line end (edited by hand) is replaced and removed all the same.
    EXPECT_EQ(*withBodyReplaced("Profile=B:0,\r\nProfile=A:1,", "A", "A:2,"), "Profile=B:0,\r\nProfile=A:2,");
    EXPECT_EQ(*withoutLine("Profile=B:0,\r\nProfile=A:1,", "A"), "Profile=B:0,\r\n");
}

// A record's fields and name may hold the key text: what the user typed reads back as typed, and
// no record is found, joined or replaced where none was saved.
TEST(ProfileRecords, AKeyInsideAFieldOrANameIsNeverARecord) {
    // An idea typed as "Profile=Zed:" in the profile Mine.
    const std::string mine = "Profile=Mine:00,Profile=Zed:,,1,\r\n";
    EXPECT_EQ(listedNames(mine), std::vector<std::string>{"Mine"});
    EXPECT_FALSE(keyPosition(mine, "Zed"));
    EXPECT_EQ(*fieldsOf(mine, "Mine", 4), (std::vector<std::string>{"00", "Profile=Zed:", "", "1"}));
    EXPECT_FALSE(withBodyReplaced(mine, "Zed", "Zed:x,"));
    EXPECT_FALSE(withoutLine(mine, "Zed"));
    EXPECT_EQ(*withBodyReplaced(mine + "Profile=Zed:01,\r\n", "Zed", "Zed:02,"), mine + "Profile=Zed:02,\r\n");
    // Playlists named "aProfile=b" and "B": deleting B takes B's line alone.
    const std::string lists = "Profile=aProfile=b:x,\r\nProfile=B:y,\r\n";
    EXPECT_EQ(keyPosition(lists, "B"), lists.find("Profile=B:"));
    EXPECT_EQ(*withoutLine(lists, "B"), "Profile=aProfile=b:x,\r\n");
    EXPECT_EQ(*withoutLine(lists, "aProfile=b"), "Profile=B:y,\r\n");
    EXPECT_EQ(*fieldsOf(lists, "aProfile=B", 1), std::vector<std::string>{"x"});
}

TEST(ProfileRecords, BlankLinesAreDroppedAndTheLastLineIsEnded) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"\r\n\r\n", ""},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"\r\n\r\na\r\n\r\nb\r\n\r\n\r\n", "a\r\nb\r\n"},
        {"a\r\nb", "a\r\nb\r\n"},
        {"a\r\n\n\r\nb\rc\r\n", "a\r\n\n\r\nb\rc\r\n"},   // a lone LF or CR is no line end
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(withoutBlankLines(text), expected) << text;
}

TEST(ProfileRecords, FieldsAreReadWithinTheRecordsLine) {
    const std::string text = "Profile=Short:a,b\r\nProfile=Next:c,d,\r\n";
    EXPECT_EQ(*fieldsOf(text, "Short", 4), (std::vector<std::string>{"a", "b", "", ""}));
}

TEST(ProfileRecords, NamesAndFieldsThatWouldBreakARecordAreNotStorable) {
    const struct {
        const char* text;
        bool name, field;
    } cases[] = {
        {"Calm", true, true},   {"", true, true},      {"a:b", false, true}, {"a,b", false, false},
        {"a\r\nb", false, false}, {"  ", true, true}, {"Zuva-Evening", true, true},
        {"Profile=x", true, true},
        // A lone CR or LF stays inside its record's line, but a name holding one shows as two.
        {"a\rb", false, true},     {"a\nb", false, true},  {"a\r", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isStorableName(c.text), c.name) << c.text;
        EXPECT_EQ(isStorableField(c.text), c.field) << c.text;
    }
}

class RecordFileTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    std::string path = folder.path().toStdString() + "/Profile.dat";

    void put(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string contents() {
        std::string text;
        readWholeFile(path, text);
        return text;
    }
};

TEST_F(RecordFileTest, AppendCreatesAMissingFileAndStartsEachRecordOnALineOfItsOwn) {
    EXPECT_EQ(append(path, "A:1,"), FileOutcome::Written);
    EXPECT_EQ(contents(), "Profile=A:1,\r\n");
    put("Profile=A:1,");  // a last line without its line end (edited by hand)
    EXPECT_EQ(append(path, "B:2,"), FileOutcome::Written);
    EXPECT_EQ(contents(), "Profile=A:1,\r\nProfile=B:2,\r\n");
    // Saving over the first record now keeps the second.
    EXPECT_EQ(saveOver(path, std::string("A"), "A:9,"), FileOutcome::Written);
    EXPECT_EQ(contents(), "Profile=A:9,\r\nProfile=B:2,\r\n");
}

TEST_F(RecordFileTest, ALastRecordWithoutItsLineEndIsSavedOverAndDeleted) {
    put("Profile=A:1,\r\nProfile=B:2,");
    EXPECT_EQ(saveOver(path, std::string("B"), "B:7,"), FileOutcome::Written);
    EXPECT_EQ(contents(), "Profile=A:1,\r\nProfile=B:7,\r\n");
    put("Profile=A:1,\r\nProfile=B:2,");
    EXPECT_EQ(remove(path, "B"), FileOutcome::Written);
    EXPECT_EQ(contents(), "Profile=A:1,\r\n");
}

// The file neither grows by its rewrites nor keeps the blank lines an older program left in it.
TEST_F(RecordFileTest, SaveOverAndDeleteLeaveNoBlankLinesAndMissingRecordsAlone) {
    put("Profile=A:1,\r\nProfile=B:2,\r\n");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(saveOver(path, std::nullopt, ""), FileOutcome::Written);
    EXPECT_EQ(contents(), "Profile=A:1,\r\nProfile=B:2,\r\n");
    put("\r\n\r\nProfile=A:1,\r\n\r\nProfile=B:2,\r\n\r\n\r\n");
    EXPECT_EQ(saveOver(path, std::string("B"), "B:5,"), FileOutcome::Written);
    EXPECT_EQ(contents(), "Profile=A:1,\r\nProfile=B:5,\r\n");
    EXPECT_EQ(remove(path, "A"), FileOutcome::Written);
    EXPECT_EQ(contents(), "Profile=B:5,\r\n");
    EXPECT_EQ(remove(path, "Z"), FileOutcome::NotFound);
    EXPECT_EQ(contents(), "Profile=B:5,\r\n");
    EXPECT_EQ(append(path, "C:3,"), FileOutcome::Written);
    EXPECT_EQ(remove(path, "B"), FileOutcome::Written);
    EXPECT_EQ(remove(path, "C"), FileOutcome::Written);
    EXPECT_EQ(contents(), "");

    std::filesystem::remove(path);
    EXPECT_EQ(remove(path, "B"), FileOutcome::NotFound);
    EXPECT_FALSE(fileExists(path));
    EXPECT_EQ(saveOver(path, std::string("B"), "B:3,"), FileOutcome::Written);
    EXPECT_TRUE(fileExists(path));
    EXPECT_EQ(contents(), "");
}

TEST_F(RecordFileTest, SaveAsAsksForANameThereAndDeleteTakesTheRowsOwnRecord) {
    const auto offered = [](std::string_view text) { return namesOnce(listedNames(text)); };
    const auto body = [](const std::string& name) { return name + ":new,"; };
    put("Profile=Calm:old,\r\nProfile=Rain:old,\r\n");
    std::vector<std::string> asked;
    const struct {
        const char* typed;
        bool yes;
        std::optional<std::string> stored;
        const char* file;
    } cases[] = {
        {"calm", false, std::nullopt, "Profile=Calm:old,\r\nProfile=Rain:old,\r\n"},
        {"calm", true, "Calm", "Profile=Calm:new,\r\nProfile=Rain:old,\r\n"},
        {"Mine", true, "Mine", "Profile=Calm:new,\r\nProfile=Rain:old,\r\nProfile=Mine:new,\r\n"},
    };
    for (const auto& c : cases) {
        asked.clear();
        const SavedAs saved = saveAs(path, c.typed, offered, body, [&](const std::string& name) {
            asked.push_back(name);
            return c.yes;
        });
        EXPECT_EQ(saved.name, c.stored) << c.typed;
        EXPECT_EQ(saved.problem, "");
        EXPECT_EQ(asked, std::string(c.typed) == "Mine" ? std::vector<std::string>{} : std::vector<std::string>{"Calm"});
        EXPECT_EQ(contents(), c.file) << c.typed;
    }

    // A file written before names were kept once: deleting the row's record leaves the row for the next.
    put("Profile=Calm:a,\r\nProfile=Calm:b,\r\nProfile=Rain:c,\r\n");
    RowRemoval first = removeRow(path, "Calm");
    EXPECT_EQ(first.outcome, FileOutcome::Written);
    EXPECT_FALSE(first.rowGoes);
    EXPECT_EQ(contents(), "Profile=Calm:b,\r\nProfile=Rain:c,\r\n");
    EXPECT_TRUE(removeRow(path, "Calm").rowGoes);
    const RowRemoval gone = removeRow(path, "Calm");
    EXPECT_EQ(gone.outcome, FileOutcome::NotFound);
    EXPECT_TRUE(gone.rowGoes);
    EXPECT_EQ(contents(), "Profile=Rain:c,\r\n");
    // A record gone from under its row is stored anew by a save over it.
    EXPECT_EQ(store(path, std::string("Calm"), "Calm:d,"), FileOutcome::Written);
    EXPECT_EQ(contents(), "Profile=Rain:c,\r\nProfile=Calm:d,\r\n");
    // The same name in another letter case is the row's next record.
    put("Profile=\xC9vian:a,\r\nProfile=\xE9VIAN:b,\r\n");
    EXPECT_FALSE(removeRow(path, "\xC9vian").rowGoes);
    EXPECT_EQ(*fieldsOf(contents(), "\xC9vian", 1), std::vector<std::string>{"b"});
    EXPECT_TRUE(removeRow(path, "\xC9vian").rowGoes);
    EXPECT_EQ(contents(), "");
}

TEST_F(RecordFileTest, AFileThatCannotBeReadIsNeverRewritten) {
    const std::string kept = "Profile=A:1,\r\n";
    put(kept);
    std::filesystem::permissions(path, std::filesystem::perms::none);
    {
        zvtest::WithoutPermissionOverride unprivileged;
        ASSERT_FALSE(readFile(path));
        EXPECT_EQ(append(path, "B:2,"), FileOutcome::Unreadable);
        EXPECT_EQ(saveOver(path, std::string("A"), "A:2,"), FileOutcome::Unreadable);
        EXPECT_EQ(remove(path, "A"), FileOutcome::Unreadable);
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(contents(), kept);
    // The messages name the file where it really is.
    EXPECT_EQ(problemMessage(FileOutcome::Unreadable, path), "The file " + path + " could not be read. It was left as it is.");
    EXPECT_EQ(problemMessage(FileOutcome::NotWritten, path).rfind("The file " + path + " could not be written: ", 0), 0u);
    EXPECT_EQ(problemMessage(FileOutcome::NotFound, path), "");
}

}  // namespace
}  // namespace zv::records
