/*
 * Checks how settings text of key and value lines becomes engine values, how those values are
 * written back as a file, and how the bot's and user's names are handed out. The engine's state is
 * shared by the whole process, so the fixture resets it before each test and the tests then drive
 * it through the exported calls. A test loads text or calls setters, then reads the result through
 * values() or the memory type. The saving tests also go through a temporary folder, and failures
 * to write arrive as message box texts in the fixture's log.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core.h"
#include "engine_settings.h"
#include "engine_values.h"
#include "memory.h"
#include "zv/files.h"
#include "zvcore.h"

namespace {

namespace fs = std::filesystem;

struct MessageLog {
    std::vector<std::string> texts;
};

class EngineSettingsTest : public ::testing::Test {
protected:
    // The reset comes first so that values set by an earlier test cannot leak in. The message box
    // callback has no captures, as it must convert to a plain function pointer, so it reaches the
    // log through the context pointer.
    void SetUp() override {
        zv::resetEngineForTests();
        ZvHostServices services{};
        services.context = &messages_;
        services.messageBox = [](void* ctx, const char* text, const char*, uint32_t) {
            static_cast<MessageLog*>(ctx)->texts.emplace_back(text);
        };
        SetHostServices(&services);
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/zv-settings-XXXXXX";
        folder_ = mkdtemp(pattern);
    }
    void TearDown() override {
        // The host context points into this fixture, so the services are withdrawn before the
        // fixture and its log are destroyed.
        SetHostServices(nullptr);
        fs::remove_all(folder_);
    }

    // Returns a reference to the live engine values, so a later load or setter shows through it; a
    // test that needs a snapshot has to copy it.
    static const zv::EngineValues& values() { return zv::engineValues(); }

    MessageLog messages_;
    std::string folder_;
};

TEST_F(EngineSettingsTest, NumbersAreRoundedHalfAwayFromZeroAndKeptIn16Bits) {
    struct Case {
        const char* value;
        double expected;
    };
    // Leading blanks are skipped, reading stops at the first character that is not part of the
    // number, and text without a number gives 0. 70000 does not fit in 16 bits and wraps to 70000
    // - 65536 = 4464.
    const std::vector<Case> cases = {
        {"25", 25}, {"2.5", 3}, {"-2.5", -3}, {"abc", 0}, {"  7 apples", 7}, {"70000", 4464}, {"", 0}, {"1e2", 100},
    };
    for (const Case& c : cases) {
        // The same value goes under two keys, so the rounding rule is checked for both fields in
        // one load.
        const std::string text = std::string("QuestFreq=") + c.value + "\r\nMinimumRel=" + c.value + "\r\n";
        LoadZuvaSettings(text.c_str());
        EXPECT_EQ(values().questionFrequencyValue, c.expected) << c.value;
        EXPECT_EQ(values().minimumRelevance, c.expected) << c.value;
    }
}

TEST_F(EngineSettingsTest, AValueNeedsItsCarriageReturn) {
    // Starts from nonzero values, so the zeros and the empty text below must come from the second
    // load and not from the defaults.
    LoadZuvaSettings("Love=5\r\nEgo=6\r\nIdea1Text=sea\r\n");
    // Lines ended by LF alone: present keys read empty.
    LoadZuvaSettings("Love=8\nIdea1Text=mountains\nEgo=9");
    EXPECT_EQ(values().love, 0);
    EXPECT_EQ(values().ego, 0);
    EXPECT_EQ(values().ideaTexts[0], "");
    // The last line without a line end.
    LoadZuvaSettings("Love=5\r\nEgo=6");
    EXPECT_EQ(values().love, 5);
    EXPECT_EQ(values().ego, 0);
}

TEST_F(EngineSettingsTest, KeysCountOnlyAtTheStartOfALineAndWithTheirCase) {
    // Love starts at 2, a value that appears nowhere in the text, so an unchanged 2 shows that
    // neither "Love=7" inside another value nor the lower-case key was taken.
    int16_t love = 2;
    SetLoveValue(&love);
    LoadZuvaSettings("UserName=Love=7\r\nBotName=x\r\nlove=9\r\nDefaultReply1=Say Ego=4\r\n");
    EXPECT_EQ(values().love, 2);
    EXPECT_EQ(values().ego, 0);
    EXPECT_EQ(values().defaultReplies[0], "Say Ego=4");
}

TEST_F(EngineSettingsTest, TextsKeepTheirBlanksAndAbsentKeysKeepTheirValues) {
    // Keys count from 1 and the arrays from 0, so DefaultReply2 lands at index 1 and Idea10Text at
    // index 9.
    LoadZuvaSettings("DefaultReply2= Tell me more. \r\nIdea10Text=cats\r\nDefaultQReply5=Why?\r\n"
                     "DefaultQReplyB1=unused\r\nRelatedWord=3\r\nScope=4\r\n");
    EXPECT_EQ(values().defaultReplies[1], " Tell me more. ");
    EXPECT_EQ(values().ideaTexts[9], "cats");
    EXPECT_EQ(values().defaultQuestionReplies[4], "Why?");
    EXPECT_EQ(values().defaultQuestionReplyB1, "unused");
    // Only Scope is present here: it changes from 4 to 9, while RelatedWord keeps its 3 and the
    // reply keeps its text.
    LoadZuvaSettings("Scope=9\r\n");
    EXPECT_EQ(values().scopeValue, 9);
    EXPECT_EQ(values().relatedWordValue, 3);
    EXPECT_EQ(values().defaultReplies[1], " Tell me more. ");
    EXPECT_FALSE(values().defaultRepliesBlocked);
    EXPECT_TRUE(values().relaxedRetry);
}

TEST_F(EngineSettingsTest, MemoryPriorityLineChoosesTheMemoryType) {
    struct Case {
        const char* text;
        const char* type;
    };
    // Only "long" in a line's own MemoryPriority key gives "Long" here; a different value or no
    // such line gives "Short". With the key twice the first line wins, so long followed by shrt
    // stays "Long".
    const std::vector<Case> cases = {
        {"MemoryPriority=shrt\r\n", "Short"},
        {"MemoryPriority=long\r\n", "Long"},
        {"MemoryPriority=long\r\nMemoryPriority=shrt\r\n", "Long"},
        {"MemoryPriority=Short\r\n", "Short"},
        {"Love=3\r\n", "Short"},
        {"Note=MemoryPriority=long\r\n", "Short"},
    };
    for (const Case& c : cases) {
        // Clears the type so that each expectation rests on its own load and not on what the
        // previous case left.
        zv::memory().type = "";
        LoadZuvaSettings(c.text);
        EXPECT_EQ(zv::memory().type, c.type) << c.text;
    }
}

TEST_F(EngineSettingsTest, WordWeightsFollowEveryParseButBehaveFlagsOnlyTurnOn) {
    LoadZuvaSettings("WordWeights=True\r\nLibidoBehave=True\r\nIdea3Behave=True\r\n");
    EXPECT_TRUE(values().wordWeightsOn);
    EXPECT_TRUE(values().libidoBehave);
    EXPECT_TRUE(values().ideaBehave[2]);
    EXPECT_FALSE(values().ideaBehave[0]);
    EXPECT_FALSE(values().egoBehave);
    // The same "False" is read differently by kind of key: it switches the word weights off again,
    // but leaves a behave flag that an earlier load turned on.
    LoadZuvaSettings("WordWeights=False\r\nLibidoBehave=False\r\n");
    EXPECT_FALSE(values().wordWeightsOn);
    EXPECT_TRUE(values().libidoBehave);
    EXPECT_TRUE(values().ideaBehave[2]);
}

TEST_F(EngineSettingsTest, IndependenceKeySetsBothFactors) {
    LoadZuvaSettings("Independence=15\r\n");
    // One key drives two factors: 15 gives 0 and 0.5, while 0 gives 1.0 and 0. GetIndependence
    // must still return the number that was loaded.
    EXPECT_DOUBLE_EQ(values().independenceFactorA, 0);
    EXPECT_DOUBLE_EQ(values().independenceFactorB, 0.5);
    EXPECT_EQ(GetIndependence(), 15);
    LoadZuvaSettings("Independence=0\r\n");
    EXPECT_DOUBLE_EQ(values().independenceFactorA, 1.0);
    EXPECT_DOUBLE_EQ(values().independenceFactorB, 0);
    LoadZuvaSettings("Love=1\r\n");  // absent: the factors stay
    EXPECT_EQ(GetIndependence(), 0);
}

TEST_F(EngineSettingsTest, SettingsFileListsTheEngineKeysInOrder) {
    // The numbers differ from one another, so a value written under the wrong key would change the
    // text.
    const int16_t master = 80, minimum = -5, same = 3, related = 2, scope = 7, quest = 25, idea = 9;
    ChangeMaximumRelevance(&master);
    ChangeMinimumRelevance(&minimum);
    ChangeSameWordValue(&same);
    ChangeRelatedWordValue(&related);
    ChangeScopeValue(&scope);
    ChangeQuestionFrequencyValue(&quest);
    SetIdea4Value(&idea);
    SetDefaultReply1("Hello there.");
    SetIdea2Text("music");
    WordWeightsEnable();
    SetMemoryType("long");
    // The whole text is compared, so key order, line ends and the zero or empty lines of unset
    // values all count. The blank line at the end belongs to the format too.
    std::string expected =
        "MasterRel=80\r\nMinimumRel=-5\r\nSameWord=3\r\nRelatedWord=2\r\nTrivCat1=0\r\nTrivCat2=0\r\n"
        "TrivCat3=0\r\nScope=7\r\nQuestFreq=25\r\nMemoryPriority=long\r\nWordWeights=True\r\n"
        "DefaultReply1=Hello there.\r\n";
    for (int i = 2; i <= 10; ++i) expected += "DefaultReply" + std::to_string(i) + "=\r\n";
    for (int i = 1; i <= 5; ++i) expected += "DefaultQReply" + std::to_string(i) + "=\r\n";
    for (int i = 1; i <= 10; ++i) expected += "Idea" + std::to_string(i) + "Text=" + (i == 2 ? "music" : "") + "\r\n";
    for (int i = 1; i <= 10; ++i) expected += "Idea" + std::to_string(i) + "Value=" + (i == 4 ? "9" : "0") + "\r\n";
    expected += "\r\n";
    EXPECT_EQ(zv::engineSettingsFileText(), expected);
}

TEST_F(EngineSettingsTest, WithoutAMemoryTypeNoPriorityLineIsWrittenAndReadingBackGivesShort) {
    const std::string path = folder_ + "/engine.dat";
    SaveZuvaSettings(path.c_str());
    std::string written;
    ASSERT_TRUE(zv::readWholeFile(path, written));
    // After a reset no memory type is set, and the save leaves the line out instead of writing an
    // empty value. Loading that text then falls back to "Short".
    EXPECT_EQ(written.find("MemoryPriority"), std::string::npos);
    EXPECT_NE(written.find("WordWeights=False\r\n"), std::string::npos);
    LoadZuvaSettings(written.c_str());
    EXPECT_EQ(zv::memory().type, "Short");
}

TEST_F(EngineSettingsTest, SavedFileReadsBackToTheSameValues) {
    const int16_t numbers[] = {5, -3, 12, 4, 6, 70, 2, 8, 9};
    ChangeMaximumRelevance(&numbers[0]);
    ChangeMinimumRelevance(&numbers[1]);
    ChangeSameWordValue(&numbers[2]);
    ChangeRelatedWordValue(&numbers[3]);
    ChangeTrivial2Value(&numbers[4]);
    ChangeQuestionFrequencyValue(&numbers[5]);
    ChangeScopeValue(&numbers[6]);
    SetIdea10Value(&numbers[7]);
    SetDefaultQReply3("Why do you ask?");
    // Line breaks inside a value must not start new lines in the file: this one would set Love.
    SetDefaultReply4("First line\r\nLove=10\nthird\rfourth");
    SetIdea1Text("sea");
    SetMemoryType("shrt");
    // A copy, not a reference: the reset below would otherwise change both sides of the
    // comparisons.
    const zv::EngineValues saved = values();

    const std::string path = folder_ + "/engine.dat";
    SaveZuvaSettings(path.c_str());
    std::string written;
    ASSERT_TRUE(zv::readWholeFile(path, written));
    // Wipes the engine so that matching values can only have come from the file text.
    zv::resetEngineForTests();
    LoadZuvaSettings(written.c_str());

    EXPECT_EQ(values().maximumRelevance, saved.maximumRelevance);
    EXPECT_EQ(values().minimumRelevance, saved.minimumRelevance);
    EXPECT_EQ(values().sameWordValue, saved.sameWordValue);
    EXPECT_EQ(values().relatedWordValue, saved.relatedWordValue);
    EXPECT_EQ(values().trivialValues, saved.trivialValues);
    EXPECT_EQ(values().questionFrequencyValue, saved.questionFrequencyValue);
    EXPECT_EQ(values().scopeValue, saved.scopeValue);
    EXPECT_EQ(values().ideaValues, saved.ideaValues);
    EXPECT_EQ(values().ideaTexts, saved.ideaTexts);
    EXPECT_EQ(values().defaultQuestionReplies, saved.defaultQuestionReplies);
    // The CR LF pair becomes a single space, and so do the lone LF and the lone CR. Love staying 0
    // confirms that the embedded "Love=10" was not read as a line of its own.
    EXPECT_EQ(values().defaultReplies[3], "First line Love=10 third fourth");
    EXPECT_EQ(values().love, 0);
    EXPECT_EQ(zv::memory().type, "Short");
}

TEST_F(EngineSettingsTest, SavingReplacesTheFileWholeAndReportsAFailure) {
    const std::string path = folder_ + "/engine.dat";
    // Fills the file with 5000 marker characters first, so any remainder of the old content would
    // show up as a '#'.
    ASSERT_TRUE(zv::writeFileAtomic(path, std::string(5000, '#')));
    SaveZuvaSettings(path.c_str());
    std::string written;
    ASSERT_TRUE(zv::readWholeFile(path, written));
    EXPECT_EQ(written.rfind("MasterRel=0\r\n", 0), 0u);
    EXPECT_EQ(written.find('#'), std::string::npos);
    // The saved file must be the folder's single entry, so no temporary file may stay behind after
    // the write.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    EXPECT_TRUE(messages_.texts.empty());

    // A folder that does not exist and an empty path must each produce one message, after the
    // successful save produced none.
    SaveZuvaSettings((folder_ + "/missing/engine.dat").c_str());
    SaveZuvaSettings("");
    ASSERT_EQ(messages_.texts.size(), 2u);
    EXPECT_NE(messages_.texts[0].find("could not be written"), std::string::npos);
}

TEST_F(EngineSettingsTest, BotsNameIsCopiedWhole) {
    for (const std::size_t length : {0u, 1u, 799u, 5000u}) {
        const std::string name(length, 'Z');
        SetBotsName(name.c_str());
        ASSERT_EQ(GetBotsNameLength(), static_cast<int32_t>(length));
        // Two bytes more than the name: one for the terminator, which GetBotsNameLength does not
        // count, and one guard byte that must keep its 0x7f.
        std::string buffer(length + 2, '\x7f');
        GetBotsName(buffer.data());
        EXPECT_EQ(buffer.substr(0, length), name);
        EXPECT_EQ(buffer[length], '\0');
        EXPECT_EQ(buffer[length + 1], '\x7f') << "nothing written behind the terminator";
    }
}

TEST_F(EngineSettingsTest, UsersNameAddressStaysReadableAfterTheNameChanges) {
    EXPECT_STREQ(GetUsersName(), "");
    SetUsersName("Alex");
    const char* first = GetUsersName();
    EXPECT_STREQ(first, "Alex");
    EXPECT_EQ(GetUsersNameLength(), 4);
    // Many longer names follow, so storage that was reused or moved on a change would disturb the
    // text behind the first pointer.
    for (int i = 0; i < 200; ++i) SetUsersName(("Someone with a much longer name " + std::to_string(i)).c_str());
    const char* later = GetUsersName();
    EXPECT_STREQ(later, "Someone with a much longer name 199");
    // The prefix has 32 characters and "199" adds three, which makes 35.
    EXPECT_EQ(GetUsersNameLength(), 35);
    EXPECT_STREQ(first, "Alex");
    SetUsersName("Alex");
    // Compares the addresses, not the texts: setting a known name again must give back the pointer
    // handed out earlier.
    EXPECT_EQ(GetUsersName(), first);  // the same name does not grow the store
}

}  // namespace
