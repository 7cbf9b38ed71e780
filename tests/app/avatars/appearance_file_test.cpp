// The appearance file's format: what a text gives over the look before it, which texts are
// refused, and the exact bytes a look is saved as.
#include <gtest/gtest.h>

#include "3d/avatars/appearance_file.h"

using namespace zv::avatars;

namespace {

// A look with every value away from its default, so a round trip shows each one.
Appearance everyValueSet() {
    Appearance a;
    a.girlHairType = 3;
    a.girlHairColor = "jade";
    a.colours = {"255", "-1", "16777216", "0", "65280", "12345678"};
    a.braAlpha = 40;
    a.pantiesAlpha = 55;
    a.skirtAlpha = 70;
    a.faceShape = 29;
    a.bust = 80;
    a.hips = -12;
    a.elfEars = 100;
    a.girlSkinSet = "Dunmere";
    a.girlJeans = true;
    a.girlSneakers = true;
    a.girlSweater = true;
    a.girlTShirt = true;
    a.girlSkirt = true;
    a.girlMarriageRing = true;
    a.girlHorns = true;
    a.skirtHue = 63;
    a.boyHairType = 2;
    a.boyHairColor = "red";
    a.boySkinSet = "Orlen";
    a.boyIris = "Blue";
    a.boyJeans = a.boyJacket = a.boyTShirt = a.boySneakers = a.boyShoes = true;
    return a;
}

const char* const kDefaultFileText =
    "GirlHairType=1\r\nGirlHairColor=blond\r\nGirlBraColor=16777215\r\nGirlPantiesColor=16777215\r\n"
    "GirlToeColor=9868031\r\nGirlFingerColor=9868031\r\nGirlNecklaceColor=16777215\r\nGirlBeadsColor=14141695\r\n"
    "GirlBraAlpha=100\r\nGirlPantiesAlpha=100\r\nGirlSorvelaMorph=0\r\nGirlBigBreastsMorph=0\r\n"
    "GirlBigButtMorph=0\r\nGirlElfEarsMorph=0\r\nGirlTextureName=Pellira\r\nGirlJeansOn=True\r\n"
    "GirlSneakerOn=True\r\nGirlSweaterOn=True\r\nGirlTShirtOn=False\r\nGirlSkirtOn=False\r\n"
    "GirlMarriageRing1On=False\r\nGirlHorns1On=False\r\nGirlSkirtHue=0\r\nGirlSkirtAlpha=100\r\n\r\n"
    "BoyHairType=1\r\nBoyHairColor=blond\r\nBoyTextureName=Brusk\r\nBoyEyeTextureName=Brown\r\n"
    "BoyJeansOn=True\r\nBoyTShirtOn=True\r\nBoySneakersOn=True\r\n\r\n";

Appearance read(const std::string& text, const Appearance& before = {}) {
    AppearanceRead r = readAppearance(text, before);
    EXPECT_TRUE(r.ok) << r.problem;
    return r.look;
}

}  // namespace

TEST(AppearanceFile, ASavedLookReadsBackWholeAndSavesToTheSameBytes) {
    const Appearance look = everyValueSet();
    const std::string text = appearanceText(look);
    Appearance back = read(text);
    // The T-shirt flag is written but never read back.
    Appearance expected = look;
    expected.girlTShirt = false;
    EXPECT_EQ(back, expected);
    back.girlTShirt = true;
    EXPECT_EQ(appearanceText(back), text);

    // The bundled file's bytes come back byte for byte.
    EXPECT_EQ(appearanceText(read(kDefaultFileText)), kDefaultFileText);
}

TEST(AppearanceFile, TheTextHasTheFileLayout) {
    Appearance look;
    look.boyJacket = true;
    const std::string text = appearanceText(look);
    // One empty line between the two avatars, and the file ends with an empty line.
    EXPECT_NE(text.find("GirlSkirtAlpha=100\r\n\r\nBoyHairType=1\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
    // Only the user's set flags are written, as whole lines.
    EXPECT_NE(text.find("BoyJacketOn=True\r\n"), std::string::npos);
    EXPECT_EQ(text.find("BoyJeansOn"), std::string::npos);
    EXPECT_NE(text.find("GirlJeansOn=False\r\n"), std::string::npos);
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    look.hips = -7;
    EXPECT_NE(appearanceText(look).find("GirlBigButtMorph=-7\r\n"), std::string::npos);
}

TEST(AppearanceFile, KeysAndFlagsAreFoundAsTheFileWasAlwaysRead) {
    struct Case {
        const char* name;
        std::string text;
        bool Appearance::*flag;
        bool expected;
    } cases[] = {
        {"a key in lower case still counts", "girljeanson=True\r\n", &Appearance::girlJeans, true},
        {"a flag value in lower case does not", "GirlJeansOn=true\r\n", &Appearance::girlJeans, false},
        {"skirt opacity 0 then skirt on: on", "GirlSkirtAlpha=0\r\nGirlSkirtOn=True\r\n", &Appearance::girlSkirt, true},
        {"skirt opacity 0 and skirt off: off", "GirlSkirtAlpha=0\r\nGirlSkirtOn=False\r\n", &Appearance::girlSkirt, false},
        {"bra opacity 0 hides the bra", "GirlBraAlpha=0\r\n", &Appearance::girlBra, false},
        {"no bra opacity shows the bra", "GirlHairType=1\r\n", &Appearance::girlBra, true},
        {"a user flag only by its whole line", "BoyJeansOn=False\r\n", &Appearance::boyJeans, false},
        {"the user line anywhere sets it", "x boyshoeson=TRUE\r\n", &Appearance::boyShoes, true},
        {"the T-shirt is never read", "GirlTShirtOn=True\r\n", &Appearance::girlTShirt, false},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.text).*c.flag, c.expected) << c.name;

    // The first occurrence counts, wherever it stands in a line.
    EXPECT_EQ(read("xxGirlHairType=2\r\nGirlHairType=3\r\n").girlHairType, 2);
    // The file never clears a companion flag that was set before it.
    Appearance before;
    before.girlHorns = true;
    EXPECT_TRUE(read("GirlHorns1On=False\r\n", before).girlHorns);
}

TEST(AppearanceFile, MissingKeysKeepTheirValuesButOpacitiesAndSkinSetsTakeDefaults) {
    Appearance before = everyValueSet();
    Appearance look = read("", before);
    EXPECT_EQ(look.braAlpha, 100);
    EXPECT_EQ(look.pantiesAlpha, 100);
    EXPECT_EQ(look.skirtAlpha, 100);
    EXPECT_EQ(look.girlSkinSet, "Pellira");
    EXPECT_EQ(look.boySkinSet, "Brusk");
    EXPECT_TRUE(look.girlBra);
    EXPECT_EQ(look.colours, before.colours);
    EXPECT_EQ(look.bust, before.bust);
    EXPECT_EQ(look.girlHairColor, before.girlHairColor);
    EXPECT_EQ(look.boyIris, before.boyIris);
    // An empty name is no set either.
    EXPECT_EQ(read("GirlTextureName=\r\nBoyTextureName=\r\n", before).girlSkinSet, "Pellira");
    // Numbers: blanks around them and halves to even, as the stored numbers were read.
    EXPECT_EQ(read("GirlBigBreastsMorph= 42 \r\n").bust, 42);
    EXPECT_EQ(read("GirlBigBreastsMorph=2.5\r\n").bust, 2);
    EXPECT_EQ(read("GirlBraColor=+00255\r\n").colours[0], "255");
    // A colour never given is saved empty and reads back as none.
    Appearance noColours = read("GirlBraColor=\r\nGirlBeadsColor= \r\n", before);
    EXPECT_EQ(noColours.colours[0], "");
    EXPECT_EQ(noColours.colours[5], "");
    EXPECT_EQ(noColours.colours[1], before.colours[1]);
    EXPECT_EQ(appearanceText(read(appearanceText(Appearance{}))), appearanceText(Appearance{}));
}

TEST(AppearanceFile, ABrokenTextIsRefusedWholeAndSaysWhy) {
    struct Case {
        const char* text;
        const char* named;  // the key the reason names
    } cases[] = {
        {"GirlHairType=long\r\n", "GirlHairType="},
        {"GirlHairType=40000\r\n", "GirlHairType="},         // beyond 16 bits
        {"GirlSkirtHue=32768\r\n", "GirlSkirtHue="},         // read as 16 bits
        {"GirlBraColor=2147483648\r\n", "GirlBraColor="},    // beyond 32 bits
        {"GirlBraAlpha=1e2\r\n", "GirlBraAlpha="},
        {"BoyHairType=0x10\r\n", "BoyHairType="},
        {"GirlBigButtMorph=12", "GirlBigButtMorph="},        // no line end after the key
        {"GirlHairColor=red", "GirlHairColor="},
    };
    Appearance before = everyValueSet();
    for (const Case& c : cases) {
        AppearanceRead r = readAppearance(std::string("GirlJeansOn=True\r\nGirlTextureName=Xa\r\n") + c.text, before);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.look, before) << c.text;
        EXPECT_NE(r.problem.find(c.named), std::string::npos) << c.text << ": " << r.problem;
    }
    // The extremes that fit are taken.
    EXPECT_EQ(read("GirlSkirtHue=-32768\r\n").skirtHue, -32768);
    EXPECT_EQ(read("GirlBraColor=-2147483648\r\n").colours[0], "-2147483648");
}
