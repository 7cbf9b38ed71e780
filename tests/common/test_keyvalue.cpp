#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "zv/keyvalue.h"

namespace {

using zv::findKeyValue;

TEST(KeyValue, KeysCountOnlyAtTheStartOfALine) {
    const std::string text = "UsersName=Love=7\r\nLove=3\r\n";
    EXPECT_EQ(findKeyValue(text, "Love=", zv::kProgramKeys), "3");
    EXPECT_EQ(findKeyValue(text, "Love=", zv::kEngineKeys), "3");
    EXPECT_EQ(findKeyValue("UsersName=Bob\r\n", "Name="), std::nullopt);
    // A lone CR does not start a line.
    EXPECT_EQ(findKeyValue("X=1\rA=2\r\n", "A="), std::nullopt);
    EXPECT_EQ(findKeyValue("A=1\r\n", "A="), "1");  // the text's start is a line start
}

TEST(KeyValue, TheFirstLineWins) {
    EXPECT_EQ(findKeyValue("A=1\r\nA=2\r\n", "A="), "1");
    EXPECT_EQ(findKeyValue("a=1\r\nA=2\r\n", "A=", zv::kEngineKeys), "2");
}

TEST(KeyValue, ProgramRuleIgnoresCaseAndEndsAtTheLinesEnd) {
    EXPECT_EQ(findKeyValue("usersname=Ann\r\n", "UsersName=", zv::kProgramKeys), "Ann");
    EXPECT_EQ(findKeyValue("A=x\ny\r\n", "A=", zv::kProgramKeys), "x");
    // A lone CR is inside the value, not its end; the CR of the line end is not.
    EXPECT_EQ(findKeyValue("A=I\r see.\r\nB=1\r\n", "A=", zv::kProgramKeys), "I\r see.");
    EXPECT_EQ(findKeyValue("A=x\r\r\n", "A=", zv::kProgramKeys), "x\r");
    EXPECT_EQ(findKeyValue("A=x\r", "A=", zv::kProgramKeys), "x");  // a CR that ends the text ends the line
    EXPECT_EQ(findKeyValue("A=\r\n", "A=", zv::kProgramKeys), "");
    EXPECT_EQ(findKeyValue("A= spaced \r\n", "A=", zv::kProgramKeys), " spaced ");
    // Without a line end the value is not taken and the caller keeps its default.
    EXPECT_EQ(findKeyValue("B=1\r\nA=x", "A=", zv::kProgramKeys), std::nullopt);
}

TEST(KeyValue, EngineRuleIsExactAndEndsAtCr) {
    EXPECT_EQ(findKeyValue("questfreq=5\r\n", "QuestFreq=", zv::kEngineKeys), std::nullopt);
    EXPECT_EQ(findKeyValue("QuestFreq=25\r\n", "QuestFreq=", zv::kEngineKeys), "25");
    // LF-only lines: no CR follows, so the value is empty.
    EXPECT_EQ(findKeyValue("QuestFreq=25\nScope=3\n", "QuestFreq=", zv::kEngineKeys), "");
    EXPECT_EQ(findKeyValue("QuestFreq=25\nScope=3\n", "Scope=", zv::kEngineKeys), "");
    // The last line without a line end is empty as well.
    EXPECT_EQ(findKeyValue("A=1\r\nQuestFreq=25", "QuestFreq=", zv::kEngineKeys), "");
    EXPECT_EQ(findKeyValue("A=1\nB=2\r\n", "A=", zv::kEngineKeys), "1\nB=2");
}

TEST(KeyValue, DefaultRuleRunsToTheTextsEnd) {
    EXPECT_EQ(findKeyValue("A=xyz", "A="), "xyz");
    EXPECT_EQ(findKeyValue("", "A="), std::nullopt);
    EXPECT_EQ(findKeyValue("A=1\r\n", ""), std::nullopt);
}

TEST(KeyValue, WholeLinesMatchOnlyEntireLines) {
    const std::string text = "Name=Teaching=True\r\nTeaching=Trueish\r\nSoundOn=True\r\nIntro=True";
    EXPECT_FALSE(zv::hasWholeLine(text, "Teaching=True"));
    EXPECT_TRUE(zv::hasWholeLine(text, "SoundOn=True"));
    EXPECT_TRUE(zv::hasWholeLine(text, "soundon=true"));
    EXPECT_FALSE(zv::hasWholeLine(text, "soundon=true", true));
    EXPECT_TRUE(zv::hasWholeLine(text, "Intro=True"));  // last line without its end
    EXPECT_TRUE(zv::hasWholeLine("A\nMemoryPriority=long\n", "MemoryPriority=long", true));
    EXPECT_FALSE(zv::hasWholeLine("MemoryPriority=long \r\n", "MemoryPriority=long", true));
    EXPECT_TRUE(zv::hasWholeLine("x\r\n\r\n", ""));
    EXPECT_FALSE(zv::hasWholeLine("", "A=1"));
}

}  // namespace
