// The room as a whole on the recording back-end: the build-up's order and what it leaves, the
// avatars stood on the ground, one frame's drawing order and its overlay, the edit-mode keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "3d/room/plain_ground.h"
#include "room_fixtures.h"

using namespace zv::room;
using zvtest::room::RoomRig;
using Timer = RoomControls::Timer;

namespace {

// Keeps the log's order and takes an entry only when the prefix stands at its very start; an empty
// prefix would keep the whole log.
std::vector<std::string> only(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> kept;
    std::copy_if(log.begin(), log.end(), std::back_inserter(kept), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    return kept;
}

}  // namespace

// The fakes share one log, so a single comparison proves the order across level and avatars, and a
// step added, dropped or moved fails it. Grass is switched on before build() because the level is
// asked during it.
TEST(RoomBuild, StepsRunInTheirOrderAndLeaveTheRoomReadyToDraw) {
    RoomRig r;
    r.level.grass = true;
    r.room->build();
    EXPECT_EQ(r.log, (std::vector<std::string>{"level.loadMaterials", "level.loadLevel", "level.loadLandscape",
                                               "level.placeGrass", "avatars.loadMaterials", "avatars.loadBodies",
                                               "avatars.loadHair", "avatars.loadTextures", "avatars.loadClothes",
                                               "avatars.loadAppearance", "level.populateEditor"}));
    EXPECT_TRUE(r.state.started);
    EXPECT_FALSE(r.state.loading);
    EXPECT_TRUE(r.state.brow.counting);
    EXPECT_EQ(r.state.cameraTarget, "CharA");
    EXPECT_EQ(r.state.typedTextFade, 50);
    EXPECT_EQ(r.state.replyTextFade, 25);
    EXPECT_EQ(r.state.cameraHeightOffset, 100);
    EXPECT_TRUE(r.controls.timers[Timer::Expression]);
    EXPECT_TRUE(r.controls.timers[Timer::Activity]);
    // The fake's map gives false for a timer never set, so this passes whether the build left
    // Blink alone or turned it off.
    EXPECT_FALSE(r.controls.timers[Timer::Blink]);
    for (const char* name : {kTypedFontName, kReplyFontName}) {
        SCOPED_TRACE(name);
        const auto* font = r.engine.font(r.engine.fontByName(name));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->style, (zv::three_d::FontStyle{"Arial", 26, true, true, false}));
    }
    EXPECT_EQ(r.engine.cameraPosition(r.viewport), (Vec3{0, 100, -500}));
}

TEST(RoomBuild, ALevelWithoutGrassPlacesNone) {
    RoomRig r;
    r.room->build();
    EXPECT_TRUE(only(r.log, "level.placeGrass").empty());
}

// The ground slopes along both axes, so a height taken at the wrong x or z shows. The user stands
// at x = 50, z = 0: the ground there is 25 + 0 + 3 = 28, and 7 more makes 35.
TEST(RoomBuild, TheCompanionStandsOnTheGroundAndTheUserSevenAboveIt) {
    RoomRig r;
    r.level.height = [](float x, float z) { return 0.5f * x + 0.25f * z + 3; };
    r.room->build();
    const Vec3 girl = r.engine.position(r.room->skeletons().companion);
    const Vec3 boy = r.engine.position(r.room->skeletons().user);
    EXPECT_FLOAT_EQ(girl.y, 0.5f * girl.x + 0.25f * girl.z + 3);
    EXPECT_EQ(boy.x, 50);
    EXPECT_EQ(boy.z, 0);
    EXPECT_FLOAT_EQ(boy.y, 0.5f * 50 + 3 + 7);
    // A new land size stands them again by the same rule.
    r.level.height = [](float, float) { return -20.0f; };
    // Works on a built room without a second build: flat ground at -20 puts the companion at -20
    // and the user at -20 + 7 = -13.
    r.room->standCharactersOnLand();
    EXPECT_FLOAT_EQ(r.engine.position(r.room->skeletons().companion).y, -20);
    EXPECT_FLOAT_EQ(r.engine.position(r.room->skeletons().user).y, -13);
}

TEST(RoomFrame, DrawsLevelSkeletonsAvatarsObjectsThenPresentsYieldsAndMovesTheCamera) {
    RoomRig r;
    r.room->build();
    r.log.clear();
    // Turned on after the build, so renderGrass in the log shows that the frame asks the level
    // itself.
    r.level.grass = true;
    r.room->frame();
    EXPECT_EQ(r.log, (std::vector<std::string>{"level.renderSky", "level.renderLandscape", "level.renderGrass",
                                               "avatars.renderAvatars", "level.renderPlacedObjects",
                                               "level.editorFrameStep(off)"}));
    const auto& presented = r.engine.viewport(r.viewport)->lastPresented;
    ASSERT_TRUE(presented);
    const auto s = r.room->skeletons();
    // The order counts: the skeletons come first, then the two bodies that the fake avatars
    // render. The fake level draws nothing into the engine, so these four are the whole list.
    EXPECT_EQ(presented->objects, (std::vector<zv::three_d::ObjectId>{s.companion, s.user, r.avatars.companion, r.avatars.user}));
    EXPECT_EQ(r.pumps, 1);
    // The camera step turned edit mode on and aims at the companion, 100 above her feet.
    EXPECT_TRUE(r.state.editModeOn);
    const Vec3 girl = r.engine.position(s.companion);
    EXPECT_NEAR(r.room->camera().target().y, girl.y + 100, 0.01f);
}

// F5 and F12 must be down together to show the editor, F6 hides it and wins when all three are
// down, and F5 alone does not show it.
TEST(RoomFrame, EditKeysShowTheEditorAndF6HidesItAndTurnsTheCameraBack) {
    struct Case {
        std::vector<int> keys;
        bool editorShown;
    } cases[] = {{{kScanF5, kScanF12}, true}, {{kScanF6}, false}, {{kScanF5, kScanF12, kScanF6}, false}, {{kScanF5}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        RoomRig r;
        r.room->build();
        r.state.cameraTarget = "Model";
        for (int key : c.keys) r.engine.input().key(key, true);
        r.room->frame();
        EXPECT_EQ(r.controls.editorShown, c.editorShown);
        const bool f6 = std::find(c.keys.begin(), c.keys.end(), kScanF6) != c.keys.end();
        if (f6) {
            EXPECT_EQ(r.state.cameraTarget, "CharA");
        }
    }
}

TEST(RoomFrame, TheTypedLineSitsBelowTheReplyAndFadesAsItRisesNeverIntoTheReply) {
    RoomRig r;
    r.room->build();
    r.state.typedTextShown = "hi|";
    r.room->frame();
    const auto& texts = r.engine.viewport(r.viewport)->lastPresented->texts;
    // The reply is texts[0] and the typed line texts[1]; an empty reply still keeps its place in
    // the list.
    ASSERT_EQ(texts.size(), 2u);
    // No reply yet: nothing to measure, so the typed line is 50 down, opaque.
    EXPECT_EQ(texts[0].text, "");
    EXPECT_EQ(texts[1].text, "hi|");
    EXPECT_FLOAT_EQ(texts[1].y, 50);
    EXPECT_EQ(zv::three_d::unpackColor(texts[1].color).alpha, 1);
    // A reply of one line and one of several: at rest and all through the fade the typed line
    // starts at or below the reply's last line, and rises no higher.
    for (const char* reply : {"Hello there, how are you today?",
                              "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen "
                              "sixteen seventeen eighteen nineteen twenty twenty-one twenty-two twenty-three"}) {
        SCOPED_TRACE(reply);
        r.state.replyText = reply;
        // The inner loop ends with the fade at 0, so it is put back to rest before the next reply
        // is measured.
        r.state.typedTextFade = 50;
        r.room->frame();  // measures the reply
        // y grows downwards, so a rising line has a falling y; the huge start value lets the first
        // step pass.
        float lastY = 1e9f;
        for (const int fade : {50, 40, 25, 10, 0}) {
            r.state.typedTextFade = static_cast<int16_t>(fade);
            r.room->frame();
            const auto& later = r.engine.viewport(r.viewport)->lastPresented->texts;
            const float h = r.state.replyTextHeight;
            ASSERT_GT(h, 0);
            EXPECT_FLOAT_EQ(later[0].y, 25);
            // The reply's top is at 25 and its measured height is h, so its foot is at 25 + h; the
            // typed line may touch that but not cross it.
            EXPECT_GE(later[1].y, 25 + h) << fade;
            EXPECT_LE(later[1].y, lastY) << fade;
            lastY = later[1].y;
            // Opacity follows the fade in a straight line: 40 gives 0.8, 10 gives 0.2 and 0 is
            // fully clear.
            EXPECT_NEAR(zv::three_d::unpackColor(later[1].color).alpha, fade / 50.0f, 0.01f);
        }
    }
}

TEST(RoomFrame, TheTextsStartRightOfTheShownLevelEditorAndWrapInWhatIsLeft) {
    RoomRig r;
    r.room->build();
    r.controls.covered = 362;
    r.controls.width = 600;
    r.state.replyText = "one two three four five six seven eight nine ten eleven twelve thirteen";
    r.state.typedTextShown = "hi|";
    for (const bool editorShown : {true, false}) {
        r.controls.showLevelEditor(editorShown);
        r.room->frame();
        const auto& texts = r.engine.viewport(r.viewport)->lastPresented->texts;
        ASSERT_EQ(texts.size(), 2u);
        // With the editor shown the text starts at 362 + 10 = 372 and has 218 pixels up to 590;
        // hidden, the fake reports nothing covered and the text starts at 10.
        const float left = editorShown ? 372 : 10;
        EXPECT_FLOAT_EQ(texts[0].x, left) << editorShown;
        EXPECT_FLOAT_EQ(texts[1].x, left) << editorShown;
        // Every line of the reply ends inside the view.
        const auto font = r.engine.fontByName(kReplyFontName);
        const std::string drawn = texts[0].text;
        // Walks the lines between breaks: in "ab\r\ncd" the first ends at 2 and the next starts at
        // 4. The break at the last line must come before the loop's own step, where npos + 2 would
        // wrap round to 1.
        for (std::size_t start = 0, end; start <= drawn.size(); start = end + 2) {
            end = drawn.find("\r\n", start);
            const std::string line = drawn.substr(start, end == std::string::npos ? std::string::npos : end - start);
            EXPECT_LE(left + r.engine.textSize(line, font).width, 600 - 10) << line;
            if (end == std::string::npos) break;
        }
    }
}

// However wide the window, every line of the reply ends 10 pixels inside its right edge, as it
// starts 10 inside its left; a reply that is empty, or only the full stop an empty reply gets,
// draws nothing.
TEST(RoomFrame, TheReplyKeepsAMarginAtTheRightEdgeAndAnEmptyOneDrawsNothing) {
    RoomRig r;
    r.room->build();
    const auto font = r.engine.fontByName(kReplyFontName);
    r.state.replyText = "ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii ii";
    // Short words of narrow letters offer a break every few pixels, and the sweep moves the limit
    // past them one pixel at a time, so even a slightly wrong margin shows at some width. At 200 a
    // line may be 180 wide.
    for (int width = 200; width <= 260; ++width) {
        r.controls.width = static_cast<float>(width);
        r.room->frame();
        const std::string drawn = r.engine.viewport(r.viewport)->lastPresented->texts[0].text;
        ASSERT_NE(drawn.find("\r\n"), std::string::npos) << width;
        for (std::size_t start = 0, end; start <= drawn.size(); start = end + 2) {
            end = drawn.find("\r\n", start);
            const std::string line = drawn.substr(start, end == std::string::npos ? std::string::npos : end - start);
            EXPECT_LE(10 + r.engine.textSize(line, font).width, width - 10) << width << ": " << line;
            if (end == std::string::npos) break;
        }
    }
    for (const char* empty : {"", ".", " .", ". "}) {
        r.state.replyText = empty;
        r.room->frame();
        EXPECT_EQ(r.engine.viewport(r.viewport)->lastPresented->texts[0].text, "") << '"' << empty << '"';
        // The typed line is placed by this height, so one left over from the last reply would keep
        // it pushed down.
        EXPECT_FLOAT_EQ(r.state.replyTextHeight, 0) << '"' << empty << '"';
    }
}

TEST(RoomFrame, AReplyWiderThanTheWindowBreaksBetweenWordsAndAWideWordlessLineEmptiesTheBox) {
    RoomRig r;
    r.room->build();
    r.controls.width = 205;
    const std::string reply = "one two three four five six seven eight nine ten eleven twelve";
    r.state.replyText = reply;
    r.room->frame();
    const auto& texts = r.engine.viewport(r.viewport)->lastPresented->texts;
    const std::string drawn = texts[0].text;
    EXPECT_NE(drawn.find("\r\n"), std::string::npos);
    const auto font = r.engine.fontByName(kReplyFontName);
    std::size_t start = 0;
    while (start <= drawn.size()) {
        std::size_t end = drawn.find("\r\n", start);
        const std::string line = drawn.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // This bound only asks that a line stays within the window; margins of 10 on both sides
        // would leave 185 of the 205.
        EXPECT_LE(r.engine.textSize(line, font).width, 200) << line;
        if (end == std::string::npos) break;
        start = end + 2;
    }
    // With the breaks taken out the reply must come back letter for letter, so wrapping may add
    // breaks but must keep the spaces between words.
    std::string joined = drawn;
    for (std::size_t p; (p = joined.find("\r\n")) != std::string::npos;) joined.erase(p, 2);
    EXPECT_EQ(joined, reply);
    // A typed word wider than the window: not drawn, and the box starts again.
    r.controls.box = std::string(60, 'w');
    r.state.typedText = r.controls.box;
    r.state.typedTextShown = r.controls.box + "|";
    r.room->frame();
    EXPECT_EQ(r.engine.viewport(r.viewport)->lastPresented->texts[1].text, "");
    EXPECT_TRUE(r.controls.box.empty());
    EXPECT_TRUE(r.state.typedText.empty());
}

TEST(PlainGround, AFlatGroundUnderASkyWithALight) {
    zv::three_d::RecordingEngine3D engine;
    zvtest::room::FakeHost host;
    const auto viewport = engine.createViewport(host, "Zuva3DB");
    PlainGround ground(engine, viewport);
    ground.loadLandscape();
    ASSERT_NE(ground.ground(), 0);
    // Both ends of the box at y = 0 mean a ground without thickness or slope, which is why
    // groundHeight must answer 0 at a point picked freely.
    const zv::three_d::Box box = engine.boundingBox(ground.ground());
    EXPECT_FLOAT_EQ(box.minimum.y, 0);
    EXPECT_FLOAT_EQ(box.maximum.y, 0);
    EXPECT_LE(box.minimum.x, -2000);
    EXPECT_GE(box.maximum.z, 2000);
    EXPECT_EQ(ground.groundHeight(123, -456), 0);
    EXPECT_EQ(engine.lights().size(), 1u);
    // What is drawn goes to the active viewport and is read from the frame in progress, because
    // nothing here presents it.
    engine.setActiveViewport(viewport);
    engine.clear(0);
    ground.renderSky();
    ground.renderLandscape();
    const auto& frame = engine.frameInProgress();
    ASSERT_EQ(frame.pictures.size(), 1u);
    EXPECT_FALSE(frame.pictures[0].overObjects);  // behind the scene
    EXPECT_EQ(frame.objects, (std::vector<zv::three_d::ObjectId>{ground.ground()}));
}
