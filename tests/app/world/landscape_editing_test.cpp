// The "Landscape" and "Grass" tabs: the picture check and its messages, the number boxes' error
// branch, and each edit's effect on the engine and on the level file on disk.
#include <gtest/gtest.h>

#include "3d/world/landscape_editing.h"
#include "3d/world/landscape_layout.h"
#include "3d/world/level_text.h"
#include "zv/text.h"

#include <filesystem>
#include <functional>
#include <map>
#include "level_editor_fixture.h"

using namespace zv::world;
using zvtest::world::LevelEditorTest;

namespace {

TEST(PictureSides, ArePowersOfTwoFromFourTo65536) {
    for (int side : {4, 8, 64, 1024, 65536}) EXPECT_TRUE(isPictureSide(side)) << side;
    for (int side : {-4, 0, 1, 2, 3, 96, 1000, 131072}) EXPECT_FALSE(isPictureSide(side)) << side;
}

class PictureCheck : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(levels.file("Levels"));
        std::filesystem::create_directory(levels.file("other.jpg"));
        save(levels.file("Levels/ok.jpg"), 64, 1024);
        save(levels.file("Levels/Small.bmp"), 2, 4);
        save(levels.file("Levels/big.bmp"), 4, 65536 * 2);
        save(levels.file("Levels/upper.JPG"), 64, 64);
        save(levels.file("Levels/fine.png"), 64, 64);
        save(levels.file("other.jpg/fine.png"), 64, 64);
        save(levels.file("ok.jpg"), 64, 64);  // the same name outside the Levels folder
        zv::writeFileAtomic(levels.file("Levels/broken.jpg"), "not a picture");
    }
    void save(const std::string& path, int w, int h) { sizes[path] = {w, h}; zv::writeFileAtomic(path, "p"); }
    std::optional<std::string> check(const std::string& path) {
        return pictureRefusal(levels.file("Levels"), path, [this](const std::string& p, int& w, int& h, std::string& why) {
            auto it = sizes.find(p);
            if (it == sizes.end()) {
                why = "unreadable picture";
                return false;
            }
            w = it->second.first;
            h = it->second.second;
            return true;
        });
    }
    zvtest::TempFolder levels;
    std::map<std::string, std::pair<int, int>> sizes;
};

TEST_F(PictureCheck, RefusesByFolderThenTypeThenSize) {
    struct Case {
        std::string path;
        std::optional<std::string> refusal;
    };
    const std::string folder = levels.file("Levels/");
    const Case cases[] = {
        {folder + "ok.jpg", std::nullopt},
        {levels.file("ok.jpg"), kNotInLevelsMessage},  // same name, another file
        {folder + "missing.jpg", kNotInLevelsMessage},
        {folder + "upper.JPG", kNotAPictureTypeMessage},
        {folder + "fine.png", kNotAPictureTypeMessage},
        {folder + "Small.bmp", kNotPowerOfTwoMessage},
        {folder + "big.bmp", kNotPowerOfTwoMessage},
        {folder + "broken.jpg", "The picture " + folder + "broken.jpg cannot be read: unreadable picture. The level stays as it "
                                "was."},
    };
    for (const Case& c : cases) EXPECT_EQ(check(c.path), c.refusal) << c.path;
}

TEST_F(PictureCheck, FindsOnlyTheLevelsFolderFileItself) {
    // The chosen path must be the file itself: a name that only matches without regard to case
    // is another (missing) file here.
    EXPECT_FALSE(levelsFileOf(levels.file("Levels"), levels.file("Levels/OK.JPG")).has_value());
    EXPECT_EQ(levelsFileOf(levels.file("Levels"), levels.file("Levels/ok.jpg")), levels.file("Levels/ok.jpg"));
}

class LandscapeEditingTest : public LevelEditorTest {
protected:
    // A refused edit leaves the landscape, the grass, the size and the level file as they were.
    void expectLandscapeAsBefore(const auto& e, const auto& landscape, const auto& grass, const std::string& before) {
        EXPECT_EQ(e.world.landscape(), landscape);
        EXPECT_EQ(e.world.grassMiniMesh(), grass);
        EXPECT_EQ(e.world.landscapeSize, 2);
        EXPECT_EQ(e.standings, 0);
        EXPECT_EQ(fileText(), before);
    }
    // Writes the level file without the lines given and returns its text.
    std::string writeLevelWithout(const std::string& lines) {
        std::string text = zvtest::world::levelText();
        zv::replaceExact(text, lines, "");
        zv::writeFileAtomic(folder.file("Sanctuary.lvl"), text);
        return text;
    }
};

// Typing stores nothing, a number neither: a text that is no whole number is left as typed, and no
// number stands in for it.
TEST_F(LandscapeEditingTest, TheLoaderFillsTheBoxesAndTypingStoresNothing) {
    auto& e = load();
    EXPECT_EQ(e.view.scaleText, "4");
    EXPECT_EQ(e.view.heightText, "3");
    EXPECT_EQ(e.view.grassCountText, "300");
    EXPECT_TRUE(e.view.grassTicked);
    e.view.setLandscapeScaleText("abc");
    EXPECT_EQ(e.view.scaleText, "abc");
    EXPECT_FLOAT_EQ(e.world.landscapeScale, 4);
    e.view.setLandscapeScaleText("");
    EXPECT_FLOAT_EQ(e.world.landscapeScale, 4);
    e.view.setLandscapeScaleText("7");
    EXPECT_FLOAT_EQ(e.world.landscapeScale, 4);
    e.view.setLandscapeHeightText("3.5");
    EXPECT_FLOAT_EQ(e.world.landscapeHeight, 3);
    e.view.setGrassCountText("30");
    EXPECT_EQ(e.world.grassCount, 300);
    e.view.setGrassCountText("99999999999");
    EXPECT_EQ(e.view.grassCountText, "99999999999");
    EXPECT_EQ(e.world.grassCount, 300);
    // Typing changes neither the file nor the landscape.
    EXPECT_EQ(fileText(), zvtest::world::levelText() );
}

// "Set", a size button and a new height map with a box holding no whole number, or emptied: one
// message names the box and quotes its text, and the landscape, the grass and the level file stay
// as they were. A number typed and erased is never applied.
TEST_F(LandscapeEditingTest, ABoxHoldingNoWholeNumberIsRefusedWhenItsValueIsUsed) {
    auto& e = load();
    const std::string before = fileText();
    const auto landscape = e.world.landscape();
    const auto grass = e.world.grassMiniMesh();
    // Each refusal names the range its box takes: the scales the view draws with the landscape's
    // chunks a side, the heights it draws, the grass it can place (not the 32-bit range).
    const std::string scaleRange =
        "Nothing was changed: type a whole number from 1 to " + std::to_string(zv::world::mostLandscapeScale(2)) + ".";
    const std::string heightRange = "Nothing was changed: type a whole number from -1028 to 1028.";
    const std::string grassRange = "Nothing was changed: type a whole number from 0 to 100000.";
    struct Case {
        const char* name;
        std::function<void()> edit;
        std::string said;
    } cases[] = {
        {"scale", [&] { e.view.setLandscapeScaleText("-"); e.editor->landscape().setScaleAndHeight(); },
         "The landscape scale \"-\" is not a number. " + scaleRange},
        {"scale erased", [&] {
             e.view.setLandscapeScaleText("5");
             e.view.setLandscapeScaleText("50");
             e.view.setLandscapeScaleText("5");
             e.view.setLandscapeScaleText("");
             e.editor->landscape().setScaleAndHeight();
         }, "The landscape scale box is empty. " + scaleRange},
        {"height", [&] {
             e.view.setLandscapeScaleText("4");
             e.view.setLandscapeHeightText("abc");
             e.editor->landscape().setScaleAndHeight();
         }, "The height texture value \"abc\" is not a number. " + heightRange},
        {"size", [&] { e.editor->landscape().setSize(8); }, "The height texture value \"abc\" is not a number. " + heightRange},
        {"height map", [&] { e.editor->landscape().applyHeightMap(folder.file("height2.bmp")); },
         "The height texture value \"abc\" is not a number. " + heightRange},
        {"grass amount", [&] {
             e.view.setLandscapeHeightText("3");
             e.view.setGrassCountText("1e30");
             e.editor->landscape().setGrassCount();
         }, "The grass amount \"1e30\" is out of range. " + grassRange},
        {"grass amount erased", [&] {
             e.view.setGrassCountText("3");
             e.view.setGrassCountText("30");
             e.view.setGrassCountText("300");
             e.view.setGrassCountText("30");
             e.view.setGrassCountText("3");
             e.view.setGrassCountText("");
             e.editor->landscape().setGrassCount();
         }, "The grass amount box is empty. " + grassRange},
        {"grass amount blanks", [&] { e.view.setGrassCountText("   "); e.editor->landscape().setGrassCount(); },
         "The grass amount box is empty. " + grassRange},
        // A fraction is refused, not taken to a whole number the box does not show ("2.5" was saved as 2).
        {"grass amount fraction", [&] { e.view.setGrassCountText("2.5"); e.editor->landscape().setGrassCount(); },
         "The grass amount \"2.5\" is not a whole number. " + grassRange},
        {"scale fraction", [&] {
             e.view.setLandscapeScaleText("3.5");
             e.editor->landscape().setScaleAndHeight();
         }, "The landscape scale \"3.5\" is not a whole number. " + scaleRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.texts.clear();
        c.edit();
        EXPECT_EQ(messages.texts, std::vector<std::string>{c.said});
        expectLandscapeAsBefore(e, landscape, grass, before);
        EXPECT_EQ(e.world.grassCount, 300);
        EXPECT_FLOAT_EQ(e.world.landscapeScale, 4);
    }
}

TEST_F(LandscapeEditingTest, SetRebuildsTheLandscapeAndRewritesBothKeysCollapsingBlankLinesOnce) {
    zv::writeFileAtomic(folder.file("Sanctuary.lvl"), zvtest::world::levelText() + "\r\n\r\n\r\n");
    auto& e = load();
    const auto oldLandscape = e.world.landscape();
    e.view.setLandscapeScaleText("6");
    e.view.setLandscapeHeightText("150");
    e.editor->landscape().setScaleAndHeight();
    EXPECT_NE(e.world.landscape(), oldLandscape);
    const auto* land = engine.object(e.world.landscape());
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->scale, (zv::three_d::Vec3{3, 150, 3}));
    std::string expected = zvtest::world::levelText();
    zv::replaceExact(expected, "#landscapescale=4", "#landscapescale=6");
    zv::replaceExact(expected, "#landscapeheight=3", "#landscapeheight=150");
    // Four line ends at the end become two, and the save adds one.
    EXPECT_EQ(fileText(), expected + "\r\n\r\n");
}

TEST_F(LandscapeEditingTest, ASizeButtonRewritesTheSizeAndStandsTheAvatarsOnTheNewGround) {
    auto& e = load();
    e.editor->landscape().setSize(8);
    EXPECT_EQ(e.world.landscapeSize, 8);
    EXPECT_EQ(engine.object(e.world.landscape())->chunks, 8);
    EXPECT_EQ(e.standings, 1);
    EXPECT_NE(fileText().find("#landscapesize=8\r\n"), std::string::npos);
    e.editor->landscape().setSize(8);  // unchanged: rebuilt and written all the same
    EXPECT_EQ(e.standings, 2);
}

TEST_F(LandscapeEditingTest, ANewHeightMapReshapesTheGroundButIsNotWritten) {
    auto& e = load();
    const std::string before = fileText();
    const float oldHeight = e.world.groundHeight(0, 0);
    e.view.chooserAnswers = {folder.file("height2.bmp")};
    e.editor->landscape().loadHeightMap();
    EXPECT_EQ(e.view.filtersAsked, (std::vector<std::string>{kHeightMapFilter}));
    EXPECT_NE(e.world.groundHeight(0, 0), oldHeight);
    EXPECT_EQ(fileText(), before);
    // "Set" builds from the level's own height map again.
    e.editor->landscape().setScaleAndHeight();
    EXPECT_FLOAT_EQ(e.world.groundHeight(0, 0), oldHeight);
}

TEST_F(LandscapeEditingTest, ColourMapAndSkyPicturesAreAppliedAndTheirNamesWritten) {
    auto& e = load();
    e.view.chooserAnswers = {folder.file("color2.jpg"), folder.file("sky2.jpg")};
    e.editor->landscape().loadColorMap();
    e.editor->landscape().loadSkyTexture();
    EXPECT_NE(fileText().find("#colormap=color2.jpg\r\n"), std::string::npos);
    EXPECT_NE(fileText().find("#skytexture=sky2.jpg\r\n"), std::string::npos);
    const auto* sky = engine.texture(e.world.skyTexture());
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->size, (zv::three_d::PixelSize{128, 64}));
    const auto* color = engine.texture(e.world.landscapeColorTexture());
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->size, (zv::three_d::PixelSize{64, 32}));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(LandscapeEditingTest, ACancelledDialogOrARefusedPictureChangesNothing) {
    zvtest::TempFolder elsewhere;
    zvtest::world::filled(64, 64, qRgb(1, 2, 3)).save(QString::fromStdString(elsewhere.file("sky2.jpg")));
    auto& e = load();
    const std::string before = fileText();
    const auto sky = e.world.skyTexture();
    e.view.chooserAnswers = {std::nullopt, elsewhere.file("sky2.jpg")};
    e.editor->landscape().loadSkyTexture();
    e.editor->landscape().loadSkyTexture();
    EXPECT_EQ(messages.texts, (std::vector<std::string>{kNotInLevelsMessage}));
    EXPECT_EQ(e.world.skyTexture(), sky);
    EXPECT_EQ(fileText(), before);
}

TEST_F(LandscapeEditingTest, ALevelWithoutTheKeyKeepsItsFileAndSaysSo) {
    const std::string text = writeLevelWithout("#colormap=color1.bmp\r\n");
    auto& e = load();
    e.editor->landscape().applyColorMap(folder.file("color2.jpg"));
    EXPECT_EQ(fileText(), text);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("#colormap="), std::string::npos);
}

TEST_F(LandscapeEditingTest, GrassButtonsKeepToTheLevelsFolderAndSetWritesTheCount) {
    zvtest::TempFolder elsewhere;
    zv::writeFileAtomic(elsewhere.file("blade1.png"), "x");
    auto& e = load();
    e.view.chooserAnswers = {elsewhere.file("blade1.png")};
    e.editor->landscape().loadGrassBlade();
    EXPECT_EQ(messages.texts, (std::vector<std::string>{kBladeNotInLevelsMessage}));
    EXPECT_EQ(e.view.filtersAsked.back(), kGrassBladeFilter);
    e.view.setGrassCountText("120");
    e.editor->landscape().setGrassCount();
    EXPECT_NE(fileText().find("#grasscount=120\r\n"), std::string::npos);
}

// "Set", the size buttons, a new height map and a new placement picture refuse a landscape or a
// grass amount the 3D view cannot draw, and the landscape, the grass, the size and the level file
// stay as they were. A typed value is refused by its box, quoting it and naming the range the box
// takes (a scale's with the chunks a side it is set for); a value that comes from elsewhere is
// refused by the world, naming the level's key.
TEST_F(LandscapeEditingTest, EditsRefuseValuesTheViewCannotDraw) {
    auto& e = load();  // 2 chunks a side, scale 4, height 3, 300 blades
    const std::string before = fileText();
    const auto landscape = e.world.landscape();
    const auto grass = e.world.grassMiniMesh();
    const std::string scaleAt2 = std::to_string(zv::world::mostLandscapeScale(2));
    const std::string scaleAt32 = std::to_string(zv::world::mostLandscapeScale(32));
    struct Case {
        const char* name;
        std::function<void()> edit;
        std::string said;
        bool byBox;
    } cases[] = {
        {"scale", [&] { e.view.setLandscapeScaleText("100000"); e.editor->landscape().setScaleAndHeight(); },
         "The landscape scale \"100000\" is out of range. Nothing was changed: type a whole number from 1 to " + scaleAt2 + ".", true},
        {"scale 0", [&] { e.view.setLandscapeScaleText("0"); e.editor->landscape().setScaleAndHeight(); },
         "The landscape scale \"0\" is out of range. Nothing was changed: type a whole number from 1 to " + scaleAt2 + ".", true},
        {"height", [&] {
             e.view.setLandscapeScaleText("4");
             e.view.setLandscapeHeightText("-100000");
             e.editor->landscape().setScaleAndHeight();
         }, "The height texture value \"-100000\" is out of range. Nothing was changed: type a whole number from -1028 to 1028.", true},
        // A scale that 2 chunks a side draw is too wide for 32.
        {"size", [&] {
             e.view.setLandscapeHeightText("3");
             e.view.setLandscapeScaleText("1000");
             e.editor->landscape().setSize(32);
         }, "The landscape scale \"1000\" is out of range. Nothing was changed: type a whole number from 1 to " + scaleAt32 + ".", true},
        {"height map", [&] {
             e.view.setLandscapeScaleText("100000");
             e.editor->landscape().applyHeightMap(folder.file("height2.bmp"));
         }, "The landscape scale \"100000\" is out of range.", true},
        {"grass amount", [&] {
             e.view.setLandscapeScaleText("4");
             e.view.setGrassCountText("1000000000");
             e.editor->landscape().setGrassCount();
         }, "The grass amount \"1000000000\" is out of range. Nothing was changed: type a whole number from 0 to 100000.", true},
        {"placement", [&] {
             e.world.grassCount = 1000000000;
             e.world.updateGrassPlaceTexture(folder.file("place1.bmp"));
             e.world.grassCount = 300;
         }, "\"#grasscount=\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        worldMessages.clear();
        messages.texts.clear();
        c.edit();
        const std::vector<std::string>& said = c.byBox ? messages.texts : worldMessages;
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(messages.texts.size() + worldMessages.size(), 1u);
        EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
        if (!c.byBox) {
            EXPECT_NE(said[0].find("cannot be drawn"), std::string::npos) << said[0];
        }
        expectLandscapeAsBefore(e, landscape, grass, before);
    }
    // Values the view draws go through again.
    worldMessages.clear();
    e.view.setGrassCountText("1000");
    e.editor->landscape().setGrassCount();
    e.view.setLandscapeScaleText("64");
    e.editor->landscape().setSize(32);
    EXPECT_TRUE(worldMessages.empty()) << worldMessages.front();
    EXPECT_EQ(engine.object(e.world.landscape())->chunks, 32);
    EXPECT_NE(fileText().find("#landscapesize=32\r\n"), std::string::npos);
    EXPECT_NE(fileText().find("#grasscount=1000\r\n"), std::string::npos);
}

TEST_F(LandscapeEditingTest, TheGrassBoxOnlyHidesAndShowsGrassThatWasPlaced) {
    auto& e = load();
    ASSERT_TRUE(e.world.grassOn());
    const std::string before = fileText();
    e.view.setGrassBoxTicked(false);
    EXPECT_FALSE(e.world.grassOn());
    e.view.setGrassBoxTicked(true);
    EXPECT_TRUE(e.world.grassOn());
    EXPECT_TRUE(messages.texts.empty());  // a placement texture is loaded: no dialog
    EXPECT_TRUE(e.view.filtersAsked.empty());
    EXPECT_EQ(fileText(), before);
}

TEST_F(LandscapeEditingTest, SwitchingGrassOnTheFirstTimeAsksForAPictureAndWritesTheKeys) {
    writeLevelWithout("#grasstexture=blade1.png\r\n#grassplacetexture=place1.bmp\r\n#grasscount=300\r\n");
    auto& e = load();
    ASSERT_FALSE(e.world.grassOn());
    e.startupDone = false;
    e.view.setGrassBoxTicked(true);  // before the greeting: only the switch
    EXPECT_TRUE(e.world.grassOn());
    EXPECT_TRUE(messages.texts.empty());
    e.view.setGrassBoxTicked(false);
    e.startupDone = true;
    e.view.chooserAnswers = {folder.file("place1.bmp")};
    e.view.setGrassBoxTicked(true);
    EXPECT_EQ(messages.texts, (std::vector<std::string>{kChooseGrassPictureMessage}));
    EXPECT_EQ(e.view.filtersAsked, (std::vector<std::string>{kGrassSwitchOnFilter}));
    EXPECT_NE(fileText().find("//Grass\r\n#grasstexture=Flower1.dds\r\n#grassplacetexture="), std::string::npos) << fileText();
    EXPECT_NE(fileText().find("#grasscount=5000\r\n"), std::string::npos);
    EXPECT_EQ(e.view.grassCountText, "5000");
}

}  // namespace
