// What the character may say of a text read aloud.
#include <gtest/gtest.h>

#include "web/speech_text.h"

namespace {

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
    const std::string out = zv::web::sayableText(big);
    EXPECT_EQ(out.size(), 20000u * 7);
    EXPECT_EQ(out.substr(out.size() - 7), "abc, \r\n");
}

}  // namespace
