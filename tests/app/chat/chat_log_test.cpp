// The chat log's entries and its size limit.
#include <gtest/gtest.h>

#include "chat/chat_log.h"

namespace zv::chat {
namespace {

TEST(ChatLogEntries, NameColonTextAndLineEnd) {
    EXPECT_EQ(chatLogEntry("Ann", "Hello."), "Ann: Hello.\r\n");
    EXPECT_EQ(chatLogEntry("", "Hi."), ": Hi.\r\n");
    EXPECT_EQ(chatLogFileText(""), "\r\n");
    EXPECT_EQ(chatLogFileText("Ann: a\r\n"), "Ann: a\r\n\r\n");
}

// A log of `entries` lines of the given length each (with their CR LF).
std::string logOf(int entries, std::size_t lineLength, char fill = 'x') {
    std::string log;
    for (int i = 0; i < entries; ++i) log += std::string(lineLength - 2, fill) + "\r\n";
    return log;
}

TEST(ChatLogLimit, ALogAtTheLimitIsLeftWhole) {
    std::string log = logOf(645, 100);
    ASSERT_EQ(log.size(), kChatLogLimit);
    appendReplyEntry(log, "Zuva: Hi.\r\n");
    EXPECT_EQ(log.size(), kChatLogLimit + 11);
    EXPECT_TRUE(log.starts_with(std::string(98, 'x')));
}

TEST(ChatLogLimit, AnOutgrownLogLosesItsOldestEntriesButNeverTheCurrentTurn) {
    std::string log = logOf(645, 100) + "Ann: this turn.\r\n";
    ASSERT_GT(log.size(), kChatLogLimit);
    appendReplyEntry(log, "Zuva: the reply.\r\n");
    EXPECT_LE(log.size(), kChatLogLimit);
    EXPECT_TRUE(log.ends_with("Ann: this turn.\r\nZuva: the reply.\r\n"));
    // Only whole entries went.
    EXPECT_TRUE(log.starts_with(std::string(98, 'x') + "\r\n"));
    EXPECT_EQ(log.size(), kChatLogLimit - 65);  // one old entry of 100 went: 64517 - 100 + 18
}

TEST(ChatLogLimit, AHugeUserLineStaysWhole) {
    std::string log = "Zuva: old.\r\nAnn: " + std::string(70000, 'y') + "\r\n";
    appendReplyEntry(log, "Zuva: new.\r\n");
    EXPECT_TRUE(log.starts_with("Ann: yyy"));
    EXPECT_TRUE(log.ends_with("\r\nZuva: new.\r\n"));
}

}  // namespace
}  // namespace zv::chat
