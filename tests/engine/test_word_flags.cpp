/*
 * Tests of looking up word-class codes in a loaded dictionary, for single words and as a report
 * over the whole memory. The fixture resets the engine and then loads a small dictionary, which
 * the lookups and the reports both draw on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core.h"
#include "memory.h"
#include "word_flags.h"
#include "zv/files.h"
#include "zvcore.h"

namespace {

class WordFlagsTest : public ::testing::Test {
protected:
    void SetUp() override {
        zv::resetEngineForTests();
        std::string dictionary;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its dictionary.
        ASSERT_TRUE(zv::readWholeFile(std::string(ZV_FIXTURES) + "/word_flags_dictionary.txt", dictionary));
        LoadDictionary(dictionary.c_str());
    }
};

// For longer words the form without the last letter is among those tried, and a final "es" is also
// replaced by "ss". So "trees" finds "tress", while "tresses" becomes "tressss" and finds nothing.
TEST_F(WordFlagsTest, WordsAreLookedUpWithCrudeStemming) {
    struct Case {
        std::string word;
        std::string codes;
    };
    const std::vector<Case> cases = {
        {"cat", "N"},
        {"cats", "N"},      // "cat"
        {"walked", "Vi"},   // neither "walked" nor "walke": "walk"
        {"loved", "Vt"},    // "love"
        {"loves", "Vt"},    // "love"
        {"trees", "N"},     // neither "tree" nor "trees": "tress"
        {"tresses", ""},    // "tresse", "tresses", "tressss": none listed
        {"is", "V"},        // two letters: looked up as it is
        {"as", ""},
        {"Cat", ""},        // letter case counts
        {"zebra", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zv::mobyFlagsOf(c.word), c.codes) << c.word;
        char buffer[64];
        // The call replaces the word with its codes in the same buffer, so it needs a writable
        // copy.
        std::strcpy(buffer, c.word.c_str());
        GetWordFlagsMOBY(buffer);
        EXPECT_EQ(std::string(buffer), c.codes) << c.word;
    }
}

TEST_F(WordFlagsTest, TheReportListsEveryStatementLastFirstWithItsCodes) {
    zv::memory().text = "Cats walked.\r\n\r\nTrees like tea #[4]#\r\n\r\n";
    std::vector<char> buffer(1000, 'Z');
    GetWordFlagsMOBYB(buffer.data());
    // Each word adds its codes and a blank, even when it has none: "tea" leaves only its blank,
    // hence three blanks before the first # and two before the second. The #[4]# mark is left out.
    EXPECT_EQ(std::string(buffer.data()),
              "N Vt   # Trees like tea.%\r\n"
              "N Vi  # Cats walked.%\r\n");
    EXPECT_EQ(GetMemoryPosition(), 1);
}

TEST_F(WordFlagsTest, AnEmptyMemoryGivesAnEmptyReport) {
    char buffer[8];
    std::strcpy(buffer, "old");
    GetWordFlagsMOBYB(buffer);
    EXPECT_STREQ(buffer, "");
}

TEST_F(WordFlagsTest, TheReportKeepsToTheStatedSizeWithWholeLines) {
    std::string memoryText;
    for (int i = 0; i < 700; ++i) memoryText += "Cats walked " + std::string(2000, 'z') + ".\r\n\r\n";
    zv::memory().text = memoryText;
    constexpr std::size_t kStated = 1 << 20;
    // The 64 bytes past the stated size hold a value the report does not contain, so a write
    // beyond the end shows.
    std::vector<char> buffer(kStated + 64, '\x7f');
    GetWordFlagsMOBYB(buffer.data());
    const std::string copied = buffer.data();
    EXPECT_LT(copied.size(), kStated);
    // A line takes about 2025 characters, so 700 of them exceed the limit, and a gap under 2100
    // means that no further whole line was left out needlessly.
    EXPECT_GT(copied.size(), kStated - 2100);
    EXPECT_TRUE(std::all_of(buffer.begin() + kStated, buffer.end(), [](char c) { return c == '\x7f'; }));
    EXPECT_EQ(copied.substr(copied.size() - 4), ".%\r\n");
}

}  // namespace
