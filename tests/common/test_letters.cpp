// What a letter is, and the readers of words that follow it: teaching a pair, the greetings' words
// and the pattern members that stand for the same letters.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "zv/letters.h"
#include "zv/taught_relation.h"
#include "zv/text.h"

namespace {

// The bytes above 127 that are letters in Windows-1252, small ones apart.
const std::set<int> kCapitalsAbove127 = {0x8A, 0x8C, 0x8E, 0x9F, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7,
                                         0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3,
                                         0xD4, 0xD5, 0xD6, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE};
const std::set<int> kSmallAbove127 = {0x83, 0x9A, 0x9C, 0x9E, 0xAA, 0xB5, 0xBA, 0xDF, 0xE0, 0xE1, 0xE2, 0xE3,
                                      0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
                                      0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC,
                                      0xFD, 0xFE, 0xFF};

TEST(LetterRule, EveryLetterWindows1252StoresAndNothingElse) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool small = (b >= 'a' && b <= 'z') || kSmallAbove127.count(b) > 0;
        const bool capital = (b >= 'A' && b <= 'Z') || kCapitalsAbove127.count(b) > 0;
        EXPECT_EQ(zv::isLetter(c), small || capital) << b;
        EXPECT_EQ(zv::isSmallLetter(c), small) << b;
        EXPECT_EQ(zv::isLetterOrDigit(c), small || capital || (b >= '0' && b <= '9')) << b;
        // The pattern members take the same characters.
        const std::string one(1, c);
        EXPECT_EQ(zv::isLike(one, "[" + std::string(zv::kLetterMembers) + "]"), small || capital) << b;
        EXPECT_EQ(zv::isLike(one, "[!" + std::string(zv::kLetterMembers) + "]"), !(small || capital)) << b;
        EXPECT_EQ(zv::isLike(one, "[" + std::string(zv::kSmallLetterMembers) + "]"), small) << b;
    }
    // The marks that stand among the letters are none: multiplication, division, spacing circumflex.
    for (const char c : {'\xD7', '\xF7', '\x88', '\'', '-', '\x92'}) EXPECT_FALSE(zv::isLetter(c)) << int(c);
}

TEST(LetterRule, AWordThatEndsOrStartsInAnAccentedLetterIsTaught) {
    struct Case {
        const char* line;
        const char* word;
        const char* related;
    };
    const Case cases[] = {
        {"caf\xE9=coffee", "caf\xE9", "coffee"},
        {"Caf\xE9=coffee.", "caf\xE9", "coffee"},
        {"r\xE9sum\xE9=cv", "r\xE9sum\xE9", "cv"},
        {"em\xFA=bird", "em\xFA", "bird"},
        {"drink=caf\xE9", "drink", "caf\xE9"},
        {"\xE9\x63lair=cake", "\xE9\x63lair", "cake"},
        {"na\xEFve=simple", "na\xEFve", "simple"},
        {"fianc\xE9\x65=bride", "fianc\xE9\x65", "bride"},
        {"stra\xDF\x65=\x9Ar\xF8m", "stra\xDF\x65", "\x9Ar\xF8m"},
        {"forest=woods", "forest", "woods"},
    };
    for (const Case& c : cases) {
        const std::optional<zv::TaughtRelation> taught = zv::taughtRelation(c.line);
        ASSERT_TRUE(taught.has_value()) << c.line;
        EXPECT_EQ(taught->word, c.word) << c.line;
        EXPECT_EQ(taught->related, c.related) << c.line;
    }
    // A mark beside the "=" is still no letter.
    for (const char* line : {"caf\xE9\xD7=coffee", "2=4", "caf\xE9=\xF7", "is caf\xE9=coffee?"})
        EXPECT_FALSE(zv::taughtRelation(line).has_value()) << line;
}

TEST(LetterRule, AWordWithAnAccentedLetterIsAWord) {
    const std::pair<std::string, bool> cases[] = {
        {"\xAA", true}, {"\x9C", true}, {"\x83", true}, {"\x88", false}, {"\xB0", false}, {"\xA9", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(zv::holdsWordCharacter(text), expected) << int(text[0]);
}

}  // namespace
