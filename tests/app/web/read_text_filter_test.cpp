// What the character may say of a text read aloud.
#include <gtest/gtest.h>

#include "web/speech_text.h"

namespace {

// Each case goes in whole and is compared byte for byte. Dropped characters leave no blank behind,
// so "well-known\tword" joins into one word, while a CR LF pair gains ", " in front of it, even
// straight after a full stop. A CR or LF on its own passes unchanged.
TEST(ReadTextSayableText, KeepsLettersDigitsAndSentenceMarksOnly) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"Hello, World!", "Hello, World!"},
        {"It's 5 o'clock.", "Its 5 oclock."},
        {"Caf\xE9", "Caf"},
        {"well-known\tword", "wellknownword"},
        {"one\r\ntwo", "one, \r\ntwo"},
        {"End.\r\nNext", "End., \r\nNext"},
        {"lone\rcr\nlf", "lone\rcr\nlf"},
        {"\"(#)\"", ""},
        {std::string("a\0b", 3), "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::web::sayableText(c.in), c.out) << c.in;
}

TEST(ReadTextSayableText, HasNoLengthLimit) {
    std::string big;
    for (int i = 0; i < 20000; ++i) big += "ab-c\r\n";
    // Each round is 6 bytes in and 7 out: "ab-c\r\n" loses its hyphen and gains ", " before the
    // line end.
    const std::string out = zv::web::sayableText(big);
    EXPECT_EQ(out.size(), 20000u * 7);
    EXPECT_EQ(out.substr(out.size() - 7), "abc, \r\n");
}

TEST(ReadTextSayableText, TextIsTextAndAProgramIsNot) {
    // The last two cases fix the limit: one control character in 20 bytes still passes as text,
    // two in 20 do not.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"Hello, world.\r\n\tIndented.\f", true},
        {"Caf\xE9 \x93quoted\x94", true},
        {std::string("a\0b", 3), false},                          // a zero byte
        {"ab\x01" "cdefghijklmnopqrstuvwxyz", true},               // one stray control character in 26
        {"\x01\x02\x03\x04 text", false},                         // many
        {"\x1B[1mbold\x1B[0m and more words after it, long enough", true},
        {std::string(19, 'x') + "\x7F", true},
        {std::string(18, 'x') + "\x7F\x7F", false},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(zv::web::isReadableText(bytes), text) << bytes;
}

}  // namespace
