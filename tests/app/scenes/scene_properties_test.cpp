// The scene properties' rules over a scene file's text and the file they rewrite: the editor's
// lines go in front, its old lines go as whole lines, and nothing else of the file is touched.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/guard.h"
#include "program/program_state.h"
#include "scenes/scene_loader.h"
#include "scenes/scene_properties.h"
#include "../windows_fixture.h"

namespace {

using zvtest::presenter;

TEST(SceneKeyLines, TriggerSwitchesWriteTheirStateInFrontOnlyWhenItChanges) {
    struct Case {
        const char* name;
        const char* text;
        const char* key;
        bool on;
        bool writes;
        const char* after;
    };
    const Case cases[] = {
        {"already on", "Idea1Trig=1;\r\nBG=a.jpg;\r\n", "Idea1Trig=", true, false, "Idea1Trig=1;\r\nBG=a.jpg;\r\n"},
        {"every off line goes", "BG=a.jpg;\r\nIdea1Trig=0;\r\nTP=t;\r\nIdea1Trig=0;\r\n", "Idea1Trig=", true, true,
         "Idea1Trig=1;\r\nBG=a.jpg;\r\nTP=t;\r\n"},
        {"neither state", "BG=a.jpg;\r\n", "LoveTrig=", false, true, "LoveTrig=0;\r\nBG=a.jpg;\r\n"},
        {"off in the middle of a line stays", "BG=a.jpg;Idea2Trig=0;TP=t;\r\n", "Idea2Trig=", true, true,
         "Idea2Trig=1;\r\nBG=a.jpg;Idea2Trig=0;TP=t;\r\n"},
        {"idea 1 is not idea 10", "Idea10Trig=1;\r\n", "Idea1Trig=", true, true, "Idea1Trig=1;\r\nIdea10Trig=1;\r\n"},
        {"clearing", "EgoTrig=1;\r\nBG=a.jpg;\r\n", "EgoTrig=", false, true, "EgoTrig=0;\r\nBG=a.jpg;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        EXPECT_EQ(zv::setSceneTrigger(text, c.key, c.on), c.writes);
        EXPECT_EQ(text, c.after);
    }
}

TEST(SceneKeyLines, AnOldAssociationGoesAsTheWholeLineItWasWrittenAs) {
    // Only copies equal to the first one go; the new line comes first and is the one readers take.
    std::string text = "Associated=Ann;\r\nBG=a.jpg;\r\nAssociated=Bob;\r\nAssociated=Ann;\r\n";
    zv::associateScenePersonality(text, "Cal");
    EXPECT_EQ(text, "Associated=Cal;\r\nBG=a.jpg;\r\nAssociated=Bob;\r\n");

    // A key that merely ends in the editor's key is another entry, and stays whole.
    text = "UserVoice=3;\r\nVoice=3;\r\nVoiceVers=5;\r\nBG=a.jpg;\r\n";
    zv::associateSceneVoice(text, zv::VoiceChoice{4, 2});
    EXPECT_EQ(text, "Voice=2;\r\nVoiceVers=4;\r\nUserVoice=3;\r\nBG=a.jpg;\r\n");
    zv::removeSceneVoice(text);
    EXPECT_EQ(text, "UserVoice=3;\r\nBG=a.jpg;\r\n");
}

// A personality named "xBG=nothing" is that name: the scene keeps its background, and an edit never
// cuts into a value that holds a key's letters.
TEST(SceneKeyLines, AValueHoldingAKeysLettersIsNeitherReadAsNorRemovedAsThatKey) {
    std::string text = "BG=park.jpg;\r\nZM=m01.jpg;\r\n";
    zv::associateScenePersonality(text, "xBG=nothing");
    EXPECT_EQ(text, "Associated=xBG=nothing;\r\nBG=park.jpg;\r\nZM=m01.jpg;\r\n");
    EXPECT_EQ(zv::sceneValue(text, "BG="), "park.jpg");
    EXPECT_EQ(zv::sceneValue(text, "Associated="), "xBG=nothing");
    zv::associateScenePersonality(text, "Ann");
    EXPECT_EQ(text, "Associated=Ann;\r\nBG=park.jpg;\r\nZM=m01.jpg;\r\n");
    text = "Associated=x Voice=2;\r\nVoice=2;\r\nVoiceVers=5;\r\n";
    zv::removeSceneVoice(text);
    EXPECT_EQ(text, "Associated=x Voice=2;\r\n");
    text = "Associated=aLoveTrig=1;\r\n";
    EXPECT_TRUE(zv::setSceneTrigger(text, "LoveTrig=", true));
    EXPECT_EQ(text, "LoveTrig=1;\r\nAssociated=aLoveTrig=1;\r\n");
    EXPECT_FALSE(zv::sceneTriggersOf("Associated=aLoveTrig=1;")[0]);
}

TEST(SceneKeyLines, AValueWithoutItsClosingSemicolonIsRefusedAndTheTextKept) {
    std::string text = "BG=a.jpg;\r\nAssociated=Ann";
    EXPECT_THROW(zv::associateScenePersonality(text, "Cal"), zv::AppError);
    EXPECT_EQ(text, "BG=a.jpg;\r\nAssociated=Ann");
}

TEST(SceneKeyLines, SkinAssociationsAndTheirLock) {
    std::string locked = "SkinAssoc=Red,Dark;\r\nSkinHue=5;\r\nBG=a.jpg;\r\n";
    std::string text = locked;
    EXPECT_FALSE(zv::removeSceneSkin(text));
    EXPECT_EQ(text, locked);
    zv::associateSceneSkin(text, "Blue", 40);  // associating replaces a locked one
    EXPECT_EQ(text, "SkinHue=40;\r\nSkinAssoc=Blue;\r\nBG=a.jpg;\r\n");
    EXPECT_TRUE(zv::removeSceneSkin(text));
    EXPECT_EQ(text, "BG=a.jpg;\r\n");
}

TEST(SceneKeyLines, TheScenesVoiceIsNamedWhereverItStandsInTheList) {
    // 135 modes, then 135 voices: a list longer than 201 entries, the voice of the second
    // interface far down it.
    std::vector<std::string> entries;
    for (int mode = 1; mode <= 135; ++mode) entries.push_back("mode " + std::to_string(mode));
    for (int voice = 0; voice < 135; ++voice) entries.push_back("voice " + std::to_string(voice));
    const std::string lacking = " Not on this machine (voice ";
    struct Case {
        const char* text;
        std::string label;
    };
    const Case cases[] = {
        {"Voice=3;VoiceVers=4;", "mode 3"},
        {"Voice=135;VoiceVers=4;", "mode 135"},
        {"Voice=0;VoiceVers=5;", "voice 0"},
        {"Voice=133;VoiceVers=5;", "voice 133"},
        {"Voice=134;VoiceVers=5;", "voice 134"},
        {"VoiceVers=4;", zv::kNotAssociated},
        {"Voice=135;VoiceVers=5;", lacking + "135 of speech interface 5)"},
        {"Voice=136;VoiceVers=4;", lacking + "136 of speech interface 4)"},  // not the first voice
        {"Voice=0;VoiceVers=4;", lacking + "0 of speech interface 4)"},
        {"Voice=-1;VoiceVers=5;", lacking + "-1 of speech interface 5)"},
        {"Voice=1;VoiceVers=6;", lacking + "1 of speech interface 6)"},
        {"Voice=1;", lacking + "1 of speech interface 0)"},
        {"Voice=two;VoiceVers=5;", lacking + "two of speech interface 5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zv::sceneVoiceLabel(c.text, entries, 135), c.label);
    }
    // A machine without voices names none of them.
    EXPECT_EQ(zv::sceneVoiceLabel("Voice=0;VoiceVers=5;", {}, 0), lacking + "0 of speech interface 5)");
    // The choice at the border between modes and voices.
    std::string text;
    zv::associateSceneVoice(text, zv::voiceChoice(2, 3));
    EXPECT_EQ(text, "Voice=3;\r\nVoiceVers=4;\r\n");
    text.clear();
    zv::associateSceneVoice(text, zv::voiceChoice(3, 3));
    EXPECT_EQ(text, "Voice=0;\r\nVoiceVers=5;\r\n");
}

TEST(SceneKeyLines, OnlyPlainNamesBecomeValues) {
    for (const char* fits : {"Blue", "Red,Dark", "Zuva 2"}) EXPECT_TRUE(zv::fitsSceneValue(fits)) << fits;
    for (const char* refused : {"", "..", "a;BG=x.jpg", "..\\Data\\Settings", "a/b", "a\r\nb", "a\rb", "a\nb"})
        EXPECT_FALSE(zv::fitsSceneValue(refused)) << refused;
    // Told quoting the name and naming what it holds.
    const std::pair<const char*, const char*> told[] = {
        {"a;BG=x.jpg", "The personality name \"a;BG=x.jpg\" holds \";\", which the scene file uses to part"},
        {"a/b", "The personality name \"a/b\" holds \"/\", which parts the folders of a path"},
        {"a\rb", "The personality name \"a<line break>b\" holds a line break"},
        {"..", "The personality name \"..\" names a folder, not a file."},
        {"", "The personality name \"\" names no file."},
    };
    for (const auto& [name, words] : told)
        EXPECT_EQ(zv::sceneValueProblem(name, "personality name").rfind(words, 0), 0u) << zv::sceneValueProblem(name, "personality name");
    EXPECT_EQ(zv::sceneValueProblem("xBG=nothing", "personality name"), "");
}

class SceneFileEdit : public zvtest::WindowsTest {};

TEST_F(SceneFileEdit, WritesTheWholeTextAsItStandsAndKeepsItAsTheScenesText) {
    write("Scenes/Day.scn", "BG=a.jpg;\r\n");
    EXPECT_EQ(zv::editSceneFile("Day", [](std::string& text) { return zv::setSceneTrigger(text, "LoveTrig=", true); }),
              zv::SceneEdit::Written);
    EXPECT_EQ(read("Scenes/Day.scn"), "LoveTrig=1;\r\nBG=a.jpg;\r\n");
    EXPECT_EQ(zv::currentScene().text, "LoveTrig=1;\r\nBG=a.jpg;\r\n");
    // Nothing to change: nothing written.
    EXPECT_EQ(zv::editSceneFile("Day", [](std::string& text) { return zv::setSceneTrigger(text, "LoveTrig=", true); }),
              zv::SceneEdit::Unchanged);
    EXPECT_EQ(read("Scenes/Day.scn"), "LoveTrig=1;\r\nBG=a.jpg;\r\n");
    // Many edits that end where they began leave the file as it was: it does not grow by a line
    // end at each write, and a file without a last line end gets none.
    for (const char* start : {"BG=a.jpg;\r\nTP=t.jpg;\r\n", "BG=a.jpg;\r\nTP=t.jpg;"}) {
        SCOPED_TRACE(start);
        write("Scenes/Day.scn", start);
        for (int edit = 0; edit < 9; ++edit) {
            const bool on = edit % 2 == 0;
            ASSERT_EQ(zv::editSceneFile("Day", [on](std::string& text) { return zv::setSceneTrigger(text, "EgoTrig=", on); }),
                      zv::SceneEdit::Written);
        }
        EXPECT_EQ(read("Scenes/Day.scn"), std::string("EgoTrig=1;\r\n") + start);
    }
    // Only the file itself is left behind (the write goes through a temporary file).
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dataRoot / "Scenes")) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(SceneFileEdit, AFileThatCannotBeReadIsNeverWritten) {
    write("Data/Settings.dat", "SceneUI=Day\r\n");
    for (const char* name : {"Gone", "..\\Data\\Settings", ""}) {
        SCOPED_TRACE(name);
        bool edited = false;
        presenter().shown.clear();
        EXPECT_EQ(zv::editSceneFile(name, [&edited](std::string&) { return edited = true; }), zv::SceneEdit::Failed);
        EXPECT_FALSE(edited);
        // Told in plain words, not by the error report.
        EXPECT_TRUE(shownText("The scene was not changed."));
        EXPECT_FALSE(shownText("Location: QUELLISA."));
    }
    EXPECT_TRUE(shownText("\"\" is no scene file name."));
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "Scenes/Gone.scn"));
    EXPECT_EQ(read("Data/Settings.dat"), "SceneUI=Day\r\n");
}

}  // namespace
