#include <gtest/gtest.h>

#include <string>

#include "core.h"
#include "word_class.h"

namespace {

struct WordClassCase {
    const char* text;
    bool naughty;
    bool romantic;
};

TEST(WordClass, EntriesAreCaseSensitiveSubstringsWithTheirOwnBlanks) {
    const WordClassCase cases[] = {
        {"I love you", false, true},
        {"I Love you", false, false},             // capitalised word is not its entry
        {"Please hand me the book", false, true},  // "hand"
        {"The banal answer", false, false},        // " anal" needs the blank before it
        {"an anal joke", true, false},
        {"What a pass.", false, false},
        {"You are an ass .", true, false},          // " ass " with blanks on both sides
        {"You are an ass.", false, false},
        {"a sexy document", true, false},           // inside longer words: "sex", "cum"
        {"a careful plan", false, true},            // "care" inside "careful"
        {"give you a hug", false, true},
        {"give me a hug", false, true},             // " hug"
        {"thug life", false, false},
        {"", false, false},
        {"kiss my dildo", true, true},
    };
    for (const WordClassCase& c : cases) {
        EXPECT_EQ(zv::isNaughty(c.text), c.naughty) << c.text;
        EXPECT_EQ(zv::isRomantic(c.text), c.romantic) << c.text;
    }
}

TEST(WordClass, InMessageFlagsFollowTheLastLineAndResetToOff) {
    zv::resetEngineForTests();
    EXPECT_FALSE(zv::wordClassFlags().inMessageNaughty);
    EXPECT_FALSE(zv::wordClassFlags().inMessageRomantic);
    zv::setInMessageFlags("a horny kiss");
    EXPECT_TRUE(zv::wordClassFlags().inMessageNaughty);
    EXPECT_TRUE(zv::wordClassFlags().inMessageRomantic);
    zv::setInMessageFlags("the weather");
    EXPECT_FALSE(zv::wordClassFlags().inMessageNaughty);
    EXPECT_FALSE(zv::wordClassFlags().inMessageRomantic);
    zv::setInMessageFlags("sex");
    zv::resetEngineForTests();
    EXPECT_FALSE(zv::wordClassFlags().inMessageNaughty);
}

}  // namespace
