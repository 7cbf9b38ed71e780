// Reading a scene file's text: where a key is found, where its value ends, presence tests and
// numbers.
#include <gtest/gtest.h>

#include "program/program_state.h"
#include "scenes/scene_file.h"
#include "../support/program_reset.h"

namespace {

// A key's letters inside another entry's value are that value's: a personality named
// "xBG=nothing" once took the scene's background away at every start.
TEST(SceneFile, AKeyIsItsFirstOccurrenceWhereAnEntryStartsInExactCase) {
    // An absent value means the key was not found; "" means it was found with nothing before its
    // ";". The cases keep the two apart.
    struct Case {
        const char* text;
        const char* key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"BG=park.jpg;\r\nNI=night.jpg;\r\n", "NI=", "night.jpg"},
        {"BG=park.jpg;NI=night.jpg;", "BG=", "park.jpg"},  // several on one line
        {"BG=first;\r\nBG=second;", "BG=", "first"},
        {"bg=park.jpg;", "BG=", std::nullopt},
        {"NI=xBG=inside.jpg;BG=park.jpg;", "BG=", "park.jpg"},  // not inside another entry's value
        {"Associated=xBG=nothing;\r\nBG=park.jpg;\r\n", "BG=", "park.jpg"},
        {"Associated=x BG=nothing;\r\nBG=park.jpg;\r\n", "BG=", "park.jpg"},
        {"Associated=xBG=nothing;\r\n", "BG=", std::nullopt},
        {"BG=a.jpg; NI=b.jpg;", "NI=", "b.jpg"},
        {"\r\n  \tNI=b.jpg;", "NI=", "b.jpg"},
        {"//StartFullCoords\r\nFullInTextCoordsX=3;", "FullInTextCoordsX=", "3"},
        {"ZBr=b01.jpg;", "Br=", std::nullopt},
        {"ZM=talk\r\n01.jpg;", "ZM=", "talk\r\n01.jpg"},        // a value runs over line ends to ";"
        {"SkinHue=50\r\n", "SkinHue=", "50\r\n"},                 // no ";": to the end of the text
        {"BG=;", "BG=", ""},
        {"Voice= 2 ;", "Voice=", " 2 "},
        {"", "BG=", std::nullopt},
    };
    // The message prints text and key, since a failure inside the loop does not otherwise show
    // which case it was.
    for (const Case& c : cases) EXPECT_EQ(zv::sceneValue(c.text, c.key), c.value) << c.text << " / " << c.key;
}

// The text searched for may reach into the value, as "LoveTrig=1" does, so one call can test a
// flag's state as well as a key's presence.
TEST(SceneFile, PresenceTestsAndTheTwoSoundFlags) {
    EXPECT_TRUE(zv::sceneHas("X=1;ZBr=b01.jpg;", "ZBr="));
    EXPECT_TRUE(zv::sceneHas("LoveTrig=1;", "LoveTrig=1"));
    EXPECT_FALSE(zv::sceneHas("LoveTrig=0;", "LoveTrig=1"));
    EXPECT_FALSE(zv::sceneHas("zbr=b01.jpg;", "ZBr="));
    EXPECT_TRUE(zv::sceneHasNoCase("sound1loop=TRUE;", "Sound1Loop=True"));
    // Ignoring case does not make other spellings of true count: "1" is not "True".
    EXPECT_FALSE(zv::sceneHasNoCase("Sound1Loop=1;", "Sound1Loop=True"));
    // Only where an entry starts.
    EXPECT_FALSE(zv::sceneHas("Associated=LoveTrig=1;", "LoveTrig=1"));
    EXPECT_FALSE(zv::sceneHas("Associated=aZBr=b;", "ZBr="));
    EXPECT_FALSE(zv::sceneHasNoCase("Associated=xSound1Loop=True;", "Sound1Loop=True"));
}

// A half goes to the even neighbour, so 12.5 gives 12 but 13.5 gives 14. Spaces around a number
// are accepted, trailing letters are not, and 32768 is refused because it is one above the 16-bit
// range.
TEST(SceneFile, NumbersRoundHalvesToEvenAndRefuseWhatIsNoNumber) {
    struct Case {
        const char* value;
        std::optional<int16_t> whole;
    };
    const Case cases[] = {
        {"12", 12},   {" 12 ", 12},         {"12.5", 12},         {"13.5", 14},       {"-2.5", -2},
        {"32767", 32767}, {"32768", std::nullopt}, {"abc", std::nullopt}, {"12px", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::sceneWhole16(c.value), c.whole) << c.value;
    EXPECT_EQ(zv::sceneNumber("400.25"), 400.25);
    EXPECT_EQ(zv::sceneNumber("4O0"), std::nullopt);
    EXPECT_EQ(zv::sceneWhole16Of("TS=120;TF=x;", "TS="), 120);
    EXPECT_EQ(zv::sceneWhole16Of("TS=120;TF=x;", "TF="), std::nullopt);
    // A missing key gives the same empty result as a value that is no number.
    EXPECT_EQ(zv::sceneNumberOf("ZMx=400.5;", "ZMy="), std::nullopt);
}

TEST(SceneFile, ATextIsASceneWhenItHoldsAKeyOfTheFormat) {
    EXPECT_TRUE(zv::looksLikeScene("BG=park.jpg;"));
    EXPECT_TRUE(zv::looksLikeScene("\r\nSound1Loop=True\r\n"));
    EXPECT_TRUE(zv::looksLikeScene("Idea4Trig=1;"));
    EXPECT_FALSE(zv::looksLikeScene(""));
    // An "=" and a ";" alone do not make a scene; a known key is needed.
    EXPECT_FALSE(zv::looksLikeScene("Dear diary, today = good;"));
    // The length 7 is given because the literal holds zero bytes, at which a plain conversion
    // would stop and lose the "BG=".
    EXPECT_FALSE(zv::looksLikeScene(std::string("BM\0\0BG=", 7)));  // a picture, not a scene
}

TEST(SceneFile, NamedFilesStayInsideTheirFolder) {
    zvtest::resetProgramForTests();
    zv::programState().dataFolder = "/data/Zuva4Std/";
    EXPECT_EQ(zv::sceneMediaPath("Images", "m01/mouth01.jpg"), "/data/Zuva4Std/Images/m01/mouth01.jpg");
    EXPECT_EQ(zv::sceneMediaPath("Sounds", "rain.wav"), "/data/Zuva4Std/Sounds/rain.wav");
    // A refused name gives an empty path. The list holds the empty name, steps up (also after a
    // step down), paths from the root and drive letters, with either slash.
    for (const char* name : {"", "../Scenes/a.scn", "a/../../b.jpg", "/etc/passwd", "\\x.jpg", "C:\\x.jpg", "c:x.jpg"})
        EXPECT_EQ(zv::sceneMediaPath("Images", name), "") << name;
    // Two dots inside a file name are no step up; only a whole part of ".." is.
    EXPECT_TRUE(zv::staysInFolder("Rain\\drops..wav"));
    EXPECT_FALSE(zv::staysInFolder("Rain\\..\\..\\Data\\Settings.dat"));
}

}  // namespace
