// The full-screen settings file: defaults, value keys found anywhere in any letter case, style
// flags as whole "=True" texts, values that do not read, and the engine font's size.
#include <gtest/gtest.h>

#include "3d/fullscreen/fullscreen_settings.h"

namespace {

using zv::fullscreen::engineFontStyle;
using zv::fullscreen::FullscreenSettings;
using zv::fullscreen::parseFullscreenSettings;
using zv::fullscreen::TextColor;
using zv::fullscreen::TextFont;

TEST(FullscreenSettings, AFileWithoutKeysGivesArial36PlainWhiteForBothTexts) {
    // The text holds one ordinary line and no key, so every field must come from its default.
    const FullscreenSettings s = parseFullscreenSettings("nothing here\r\n");
    for (const TextFont* font : {&s.replyFont, &s.typedFont}) {
        // The three flags end with underline, as the test with a set underline shows. All are off
        // by default.
        EXPECT_EQ(*font, (TextFont{"Arial", 36, false, false, false}));
    }
    EXPECT_EQ(s.replyColor, (TextColor{1, 1, 1}));
    EXPECT_EQ(s.typedColor, (TextColor{1, 1, 1}));
}

TEST(FullscreenSettings, EachTextTakesOnlyItsOwnKeys) {
    // The typed text's keys are absent here, so its font and colour must stay at the defaults even
    // though the reply text changes completely.
    const FullscreenSettings s = parseFullscreenSettings(
        "BotFontFullName=Serif Face \r\nBotFontFullSize=20.5\r\nBotFontFullColorR=0.25\r\n"
        "BotFontFullColorG=0\r\nBotFontFullColorB=0.5\r\nBotFontFullUnderline=True\r\n");
    EXPECT_EQ(s.replyFont, (TextFont{"Serif Face ", 20.5f, false, false, true}));  // the blank is kept
    // The components stand in the order red, green, blue. Green is given as 0, which is a valid
    // number and must replace the default 1 rather than count as missing.
    EXPECT_EQ(s.replyColor, (TextColor{0.25f, 0, 0.5f}));
    EXPECT_EQ(s.typedFont, TextFont{});
    EXPECT_EQ(s.typedColor, TextColor{});

    // Key names match in all capitals and in all small letters, while the value keeps its own
    // case: "Mono" comes back as written.
    const FullscreenSettings u = parseFullscreenSettings("USERFONTFULLNAME=Mono\r\nuserfontfullsize=12\r\n");
    EXPECT_EQ(u.typedFont.typeface, "Mono");
    EXPECT_EQ(u.typedFont.size, 12);
    EXPECT_EQ(u.replyFont, TextFont{});
}

// A style flag is not read as a key with a value. The text "BotFontFullBold=True" has to occur as
// a whole in some letter case, so "=1" and a blank after the equals sign both leave the style off.
TEST(FullscreenSettings, AStyleIsOnExactlyWhenItsWholeTrueTextStandsAnywhere) {
    struct Case {
        const char* text;
        bool bold;
        bool italicTyped;
    } cases[] = {
        {"BotFontFullBold=True\r\n", true, false},
        {"botfontfullbold=true\r\n", true, false},
        {"BotFontFullBold=1\r\n", false, false},
        {"BotFontFullBold=False\r\n", false, false},
        {"BotFontFullBold= True\r\n", false, false},
        // Inside another key's value still counts.
        {"BotFontFullName=Arial UserFontFullItalic=True\r\n", false, true},
    };
    for (const Case& c : cases) {
        const FullscreenSettings s = parseFullscreenSettings(c.text);
        EXPECT_EQ(s.replyFont.bold, c.bold) << c.text;
        EXPECT_EQ(s.typedFont.italic, c.italicTyped) << c.text;
        // No row contains the typed text's bold flag, so a reply flag that leaked into the other
        // font would fail here.
        EXPECT_FALSE(s.typedFont.bold) << c.text;
    }
}

TEST(FullscreenSettings, TheFirstOccurrenceCountsAndALastLineWithoutItsEndIsRead) {
    const FullscreenSettings s =
        parseFullscreenSettings("BotFontFullSize=40\r\nBotFontFullSize=50\r\nUserFontFullColorG=0.5");
    // The size is given twice, and 40 wins over the later 50.
    EXPECT_EQ(s.replyFont.size, 40);
    EXPECT_EQ(s.typedColor.green, 0.5f);
}

TEST(FullscreenSettings, ValuesThatAreNoNumbersKeepTheirDefaultsAndAreNamed) {
    std::vector<std::string> problems;
    // Both an unreadable word and an empty value count as problems. Neither stops the reading,
    // because red after them still becomes 0.5.
    const FullscreenSettings s =
        parseFullscreenSettings("BotFontFullSize=big\r\nUserFontFullColorB=\r\nUserFontFullColorR=0.5\r\n", &problems);
    EXPECT_EQ(s.replyFont.size, 36);
    EXPECT_EQ(s.typedColor, (TextColor{0.5f, 1, 1}));
    // The count must hold before the two entries are indexed, hence the assertion that ends the
    // test. The problems come in the order of these two lines.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("BotFontFullSize=big"), std::string::npos);
    EXPECT_NE(problems[1].find("UserFontFullColorB="), std::string::npos);
}

TEST(FullscreenSettings, TheEngineFontRoundsTheSizeHalvesToEven) {
    // A half goes to the even neighbour: 36.5 gives 36 and 37.5 gives 38, where plain rounding up
    // would give 37 for the first. Sizes that would round to 0 or below are raised to 1, as 0.2
    // and -5 show.
    struct Case {
        float size;
        int points;
    } cases[] = {{36.5f, 36}, {37.5f, 38}, {36.4f, 36}, {36.6f, 37}, {0.2f, 1}, {-5, 1}};
    for (const Case& c : cases) {
        TextFont font;
        font.size = c.size;
        font.bold = true;
        font.italic = true;
        const zv::three_d::FontStyle style = engineFontStyle(font);
        EXPECT_EQ(style.pointSize, c.points) << c.size;
        EXPECT_EQ(style.typeface, "Arial");
        EXPECT_TRUE(style.bold);
        EXPECT_TRUE(style.italic);
        EXPECT_FALSE(style.underline);
    }
}

}  // namespace
