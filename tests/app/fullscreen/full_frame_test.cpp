// The full-screen frame on the recording engine: the background's fit, the overlays following
// the live mouth, blink and animation values, dragging and keeping the texts on the screen, and
// the keys that leave the mode, switch the blink and step through the scenes.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>

#include "3d/engine/recording_engine.h"
#include "3d/fullscreen/full_frame.h"
#include "3d/fullscreen/text_band.h"

namespace {

using namespace zv::fullscreen;
using zv::three_d::PixelRect;
using zv::three_d::RecordingEngine3D;
using zv::three_d::TextureId;

// A screen for the viewport to stand on, as large as the state's 1920 x 1080, so the sizes
// expected below need no conversion between viewport and screen.
struct ScreenHost final : zv::three_d::RenderHost {
    uint64_t nativeWindow() override { return 0; }
    zv::three_d::PixelSize pixelSize() override { return {1920, 1080}; }
};

// The frame's only source of live values and the log of what it asks for. A test sets the public
// fields before a frame and reads calls after it. The order of calls counts, since tests compare
// the whole vector. Focusing the typed box is left out of the log, so it cannot upset those
// comparisons.
class RecordingFrameHost final : public FrameHost {
public:
    zv::three_d::ViewportId view = 0;
    bool on = true;
    int scenes = 3;
    int selected = 0;
    LiveFace live;
    std::string typed = "hello";
    std::string replyText = "hi there";
    std::vector<std::string> calls;

    zv::three_d::ViewportId viewport() override { return view; }
    bool typedBoxEnabled() override { return true; }
    void focusTypedBox() override {}
    void clearTypedBox() override { calls.push_back("clearTypedBox"); }
    void saveTextPositions() override { calls.push_back("save"); }
    bool fullscreenOn() override { return on; }
    // Turning the mode off here is what lets a held Escape ask only once: at the next frame
    // fullscreenOn() already answers false.
    void leave() override {
        calls.push_back("leave");
        on = false;
    }
    int sceneCount() override { return scenes; }
    int selectedScene() override { return selected; }
    // The row is stored so that the next frame steps on from it. Without that, a held arrow key
    // would ask for scene 1 at every frame.
    void stepToScene(int row) override {
        calls.push_back("scene " + std::to_string(row));
        selected = row;
    }
    LiveFace liveFace() override { return live; }
    std::string typedTextShown() override { return typed; }
    std::string reply() override { return replyText; }
};

// Engine, state and scene live through a whole test, so a second frame sees what the first left
// behind: the places of the texts, the drag flag, the band textures and the sets switched off.
class FullFrameTest : public ::testing::Test {
protected:
    RecordingEngine3D engine;
    ScreenHost screen;
    RecordingFrameHost host;
    FullFrameState state;
    FullScene scene;

    // The viewport comes first, because every frame draws into the one the host names, and the
    // fonts are created under the names the tests look them up by. Places and colours keep their
    // defaults until a test sets them.
    void SetUp() override {
        host.view = engine.createViewport(screen, "Full3D");
        engine.createFont(kTypedFont, {"Arial", 20, false, false, false});
        engine.createFont(kReplyFont, {"Arial", 24, false, false, false});
        state.screenWidth = 1920;
        state.screenHeight = 1080;
        // One pixel is enough, as the fit goes by the two sizes given below and not by the
        // texture: 1080 / 500 gives the scale of 2.16 that the frame tests count on.
        scene.background = texture(1, 1);
        scene.backgroundWidth = 700;
        scene.backgroundHeight = 500;
    }
    TextureId texture(int w, int h) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(Qt::white);
        return engine.createTexture(image, "");
    }
    // Replaces the set's frames with new textures and switches the set on. The size of 50 x 20 is
    // in the background's own pixels, before scaling. Index 0 holds frame 01.
    void fill(OverlaySet which, int frames, int x, int y) {
        FrameSet& set = scene.set(which);
        set.on = true;
        set.combined.clear();
        for (int i = 0; i < frames; ++i) set.combined.push_back(texture(1, 1));
        set.x = x;
        set.y = y;
        set.width = 50;
        set.height = 20;
    }
    // Runs one full step, input included, and hands out a reference to what the viewport last
    // presented. Read it before the next step is run, since it is no copy.
    const zv::three_d::FrameState& frame() {
        drawFullscreenFrame(engine, state, scene, host);
        return *engine.viewport(host.view)->lastPresented;
    }
    // The scene's pictures drawn, without the bands under the texts.
    std::vector<zv::three_d::PictureItem> scenePictures() {
        // The loop's range is worked out before its body runs, so the frame is already drawn when
        // the band ids are compared. That matters at the first frame, which is where the band
        // textures come into being.
        std::vector<zv::three_d::PictureItem> out;
        for (const auto& p : frame().pictures)
            if (p.texture != state.darkBand && p.texture != state.lightBand) out.push_back(p);
        return out;
    }
    // Each call draws a new frame. The ids come in drawing order, so a later one lies over an
    // earlier one.
    std::vector<TextureId> drawn() {
        std::vector<TextureId> ids;
        for (const auto& p : scenePictures()) ids.push_back(p.texture);
        return ids;
    }
    // The index counts from 0 while the live values count frames from 1: miscFrameShown 12 is
    // index 11.
    TextureId frameOf(OverlaySet which, int index) { return scene.set(which).combined[static_cast<std::size_t>(index)]; }
};

// The height decides as long as the 7:5 picture then fits the width. On 1280 x 1024 it would be
// about 1434 wide, so the width decides instead: 1280 / 700 is about 1.829, and 500 times that
// gives a bottom of 914.29. On 1920 x 1080 the scale is 1080 / 500 = 2.16 and the width 1080 * 7 /
// 5 = 1512.
TEST(FullFrameRules, TheBackgroundFitsTheScreensHeightUnlessThatIsTooWide) {
    struct Case {
        int sw, sh, bw, bh;
        double scale;
        PixelRect rect;
    } cases[] = {
        {1280, 1024, 700, 500, 1280.0 / 700, {1, 1, 1280, float(500 * (1280.0 / 700))}},
        {1920, 1080, 700, 500, 2.16, {1, 1, 1512, 1080}},
        // 800 x 600 fits by height, but is drawn 7:5 wide while the overlays scale by 1.8.
        {1920, 1080, 800, 600, 1.8, {1, 1, 1512, 1080}},
    };
    for (const Case& c : cases) {
        const std::optional<BackgroundFit> fit = fitBackground(c.sw, c.sh, c.bw, c.bh);
        ASSERT_TRUE(fit);
        EXPECT_DOUBLE_EQ(fit->scale, c.scale);
        // The picture starts at 1, yet its right and bottom sides are the fitted sizes themselves,
        // not 1 more.
        EXPECT_FLOAT_EQ(fit->rect.left, 1);
        EXPECT_FLOAT_EQ(fit->rect.top, 1);
        EXPECT_FLOAT_EQ(fit->rect.right, c.rect.right);
        EXPECT_FLOAT_EQ(fit->rect.bottom, c.rect.bottom);
    }
    EXPECT_NEAR(fitBackground(1280, 1024, 700, 500)->rect.bottom, 914.29, 0.01);
    // A background without a width has no scale, so the answer is empty and the caller must check
    // it before use.
    EXPECT_FALSE(fitBackground(1280, 1024, 0, 500));
    EXPECT_EQ(fitWidth(1080), 1512);
    EXPECT_EQ(fitWidth(1025), 1435);  // 1435.0 exactly
    EXPECT_EQ(fitWidth(1), 1);        // 1.4
}

// Place and size are multiplied by the scale: left 10 * 2 = 20, right (10 + 50) * 2 = 120, top 100
// * 2 = 200. The flag adds its 2 screen pixels after scaling and to the top only. The bottom stays
// at (100 + 20) * 2 = 240, which leaves the mouth 38 pixels high instead of 40.
TEST(FullFrameRules, OverlaysScaleWithTheBackgroundAndTheCharactersMouthSitsTwoPixelsLower) {
    FrameSet set;
    set.x = 10;
    set.y = 100;
    set.width = 50;
    set.height = 20;
    const PixelRect mouth = overlayRect(set, 2, true);
    const PixelRect other = overlayRect(set, 2, false);
    EXPECT_FLOAT_EQ(mouth.top, 202);
    EXPECT_FLOAT_EQ(other.top, 200);
    EXPECT_FLOAT_EQ(mouth.bottom, 240);
    EXPECT_FLOAT_EQ(other.left, 20);
    EXPECT_FLOAT_EQ(other.right, 120);
}

TEST(FullFrameRules, SpeechAndBlinkValuesPickTheirFrames) {
    // Indexed by frame - 1, since speech frames run from 1 to 22: frame 8 reads entry 7 and gives
    // mouth picture 6. The values stay within 0 to 6, the seven pictures of a mouth set. A frame
    // outside the range gives no picture rather than the nearest one.
    const int visemeIndex[] = {0, 4, 4, 3, 3, 2, 2, 6, 6, 4, 6, 3, 3, 6, 5, 1, 6, 2, 1, 1, 2, 0};
    for (int frame = 1; frame <= 22; ++frame) EXPECT_EQ(mouthIndexOfViseme(frame), visemeIndex[frame - 1]) << frame;
    EXPECT_FALSE(mouthIndexOfViseme(0));
    EXPECT_FALSE(mouthIndexOfViseme(23));
    // A mouth level is already the index, so 5 stays 5, and only the range 0 to 6 is let through.
    EXPECT_EQ(mouthIndexOfLevel(5), 5);
    EXPECT_FALSE(mouthIndexOfLevel(7));
    EXPECT_FALSE(mouthIndexOfLevel(-1));
    // Levels 0 and 1 share the first picture, and from there the index is the level less one, so
    // level 4 gives 3, the last of the four blink pictures.
    const std::optional<int> blink[] = {0, 0, 1, 2, 3};
    for (int level = 0; level <= 4; ++level) EXPECT_EQ(blinkIndexOf(level), blink[level]) << level;
    EXPECT_FALSE(blinkIndexOf(5));
    EXPECT_FALSE(blinkIndexOf(-1));
}

TEST(FullFrameRules, ATextIsKeptOnTheScreen) {
    struct Case {
        float x, y, w, h;
        float wantX, wantY;
    } cases[] = {
        {100, 100, 200, 50, 100, 100},
        {1900, 1070, 200, 50, 1720, 1030},  // right and bottom side on the edge
        {-40, -3, 200, 50, 0, 0},
        {10, 10, 3000, 2000, 0, 0},  // larger than the screen: at 0
    };
    for (const Case& c : cases) {
        float x = c.x, y = c.y;
        // Both coordinates are corrected in place. For the second case 1900 + 200 passes 1920, so
        // x becomes 1920 - 200 = 1720, and y becomes 1080 - 50 = 1030. With a text 3000 wide the
        // same sum gives -1080, so the limit at 0 has to win over the one at the far edge.
        keepOnScreen(x, y, {c.w, c.h}, 1920, 1080);
        EXPECT_FLOAT_EQ(x, c.wantX);
        EXPECT_FLOAT_EQ(y, c.wantY);
    }
}

// The typed text steps aside from her reply only while the two would meet: above the reply when
// there is room, else below, else where it was.
TEST(FullFrameRules, TheTypedTextStandsApartFromTheReply) {
    // The calls below use a gap of 10 and a screen 1000 high. Above means reply top - gap - typed
    // height: in the second case 200 - 10 - 185 = 5, which still fits. In the third 200 - 10 - 240
    // is negative, so the text goes to 260 + 10 = 270. In the last neither fits, as 910 + 690
    // passes 1000. The gap counts sideways too: 305 is only 5 from the reply's right side at 300,
    // so that text moves.
    struct Case {
        PixelRect typed, reply;
        float wantTop;
    } cases[] = {
        {{10, 10, 300, 60}, {10, 200, 300, 260}, 10},     // apart: as placed
        {{10, 10, 300, 195}, {10, 200, 300, 260}, 5},     // within the gap, just room above: above
        {{10, 10, 300, 250}, {10, 200, 300, 260}, 270},   // over it, no room above: below
        {{10, 500, 300, 560}, {10, 520, 300, 600}, 450},  // over it with room above: above
        {{600, 200, 900, 260}, {10, 200, 300, 260}, 200}, // side by side: as placed
        {{305, 200, 600, 260}, {10, 200, 300, 260}, 130}, // side by side within the gap: above
        {{10, 10, 300, 700}, {10, 200, 300, 900}, 10},    // no room either way: as placed
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(typedTopApart(c.typed, c.reply, 10, 1000), c.wantTop)
            << c.typed.top << "-" << c.typed.bottom << " / " << c.reply.top << "-" << c.reply.bottom;
}

// A key the frame has no use for gives 0, so 0 must never be taken for a real code.
TEST(FullFrameRules, TheWindowsKeysBecomeTheScanCodesTheFrameTests) {
    EXPECT_EQ(scanCodeOfKey(Qt::Key_Escape), 1);
    EXPECT_EQ(scanCodeOfKey(Qt::Key_F2), 60);
    EXPECT_EQ(scanCodeOfKey(Qt::Key_F3), 61);
    EXPECT_EQ(scanCodeOfKey(Qt::Key_Up), 200);
    EXPECT_EQ(scanCodeOfKey(Qt::Key_Down), 208);
    EXPECT_EQ(scanCodeOfKey(Qt::Key_A), 0);
}

// The expected list is the drawing order, back to front: background, misc, trigger, the two
// mouths, the user's blink, the character's blink. The mouths show their resting picture 0 at all
// times, and the speaker's current picture goes over it, so the character's mouth appears twice
// here, as 0 and as 6.
TEST_F(FullFrameTest, OverlaysFollowTheLiveValuesInTheirOrder) {
    fill(OverlaySet::Misc, 501, 0, 0);
    fill(OverlaySet::Trigger, 501, 0, 0);
    fill(OverlaySet::CharacterMouth, 7, 0, 0);
    fill(OverlaySet::UserMouth, 7, 0, 0);
    fill(OverlaySet::UserBlink, 4, 0, 0);
    fill(OverlaySet::CharacterBlink, 4, 0, 0);
    host.live.speaker = zv::Speaker::Character;
    host.live.visemeFrame = 8;  // viseme 7
    host.live.miscFrameShown = 12;
    host.live.triggerFrame = 3;
    // Entry 0 is the character's and entry 1 the user's: level 2 gives the character picture 1,
    // level 4 the user picture 3.
    host.live.blinkLevel = {2, 4};
    EXPECT_EQ(drawn(), (std::vector<TextureId>{scene.background, frameOf(OverlaySet::Misc, 11),
                                               frameOf(OverlaySet::Trigger, 2), frameOf(OverlaySet::CharacterMouth, 0),
                                               frameOf(OverlaySet::CharacterMouth, 6), frameOf(OverlaySet::UserMouth, 0),
                                               frameOf(OverlaySet::UserBlink, 3), frameOf(OverlaySet::CharacterBlink, 1)}));

    // The user speaks through the mouth-shape interface: only the user's mouth moves.
    host.live = {};
    // The values were just reset, so no misc or trigger frame is named and neither is drawn,
    // though both sets are still on.
    host.live.speaker = zv::Speaker::User;
    host.live.userInterface = 4;
    host.live.mouthLevel = 5;
    // A level of 9 drops only the character's blink. The user's level 0 still draws picture 0.
    host.live.blinkLevel = {9, 0};  // outside the table: no character blink
    EXPECT_EQ(drawn(), (std::vector<TextureId>{scene.background, frameOf(OverlaySet::CharacterMouth, 0),
                                               frameOf(OverlaySet::UserMouth, 0), frameOf(OverlaySet::UserMouth, 5),
                                               frameOf(OverlaySet::UserBlink, 0)}));
}

// Mouth and background must grow by the same 2.16 or the mouth would slide off the face: 100 *
// 2.16 = 216 for the left side, and the mouth's 2 extra pixels make the top 218.
TEST_F(FullFrameTest, TheBackgroundAndTheOverlaysShareTheirScale) {
    fill(OverlaySet::CharacterMouth, 7, 100, 100);
    const auto pictures = scenePictures();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_FLOAT_EQ(pictures[0].rect.right, 1512);
    EXPECT_FLOAT_EQ(pictures[1].rect.left, 216);
    EXPECT_FLOAT_EQ(pictures[1].rect.top, 218);
}

// The right button moves the typed text, the left one the reply, each by the mouse's way since the
// last frame. From 10,10 a move of 30,20 gives 40,30. With both held, 10 more to the right takes
// the typed text to 50 and the reply from 10 to 20. Saving waits until no button is held.
TEST_F(FullFrameTest, ButtonsDragTheirTextAndTheReleaseSavesOnce) {
    auto& input = engine.input();
    input.mouseMovedTo(500, 500);
    // This frame takes note of the mouse at 500,500, so that the drag is measured from there.
    frame();
    input.mouseButton(1, true);  // right: the typed text
    input.mouseMovedTo(530, 520);
    frame();
    EXPECT_FLOAT_EQ(state.positions.typedX, 40);
    EXPECT_FLOAT_EQ(state.positions.typedY, 30);
    EXPECT_FLOAT_EQ(state.positions.replyX, 10);
    input.mouseButton(0, true);  // both: both move
    input.mouseMovedTo(540, 520);
    frame();
    EXPECT_FLOAT_EQ(state.positions.typedX, 50);
    EXPECT_FLOAT_EQ(state.positions.replyX, 20);
    EXPECT_TRUE(host.calls.empty());
    input.mouseButton(0, false);
    input.mouseButton(1, false);
    frame();
    // A second frame after the release must not save again, which is why the dragging flag has to
    // be cleared along with the save.
    frame();
    EXPECT_EQ(host.calls, std::vector<std::string>{"save"});
    EXPECT_FALSE(state.dragging);
}

// The reply's place is held against its size after wrapping, so the wrapping has to come first:
// the corner it is moved to is 1920 less the wrapped width and 1080 less the wrapped height.
TEST_F(FullFrameTest, TextsAreDrawnWrappedInTheirColoursWhereTheirPlacesSay) {
    state.positions = {30, 40, 3000, 5000};  // the reply dragged past the corner
    state.colors.typed = {1, 0, 0, 1};
    host.replyText = std::string(60, 'w') + " " + std::string(60, 'w');
    const auto& texts = frame().texts;
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "hello");
    EXPECT_FLOAT_EQ(texts[0].x, 30);
    EXPECT_FLOAT_EQ(texts[0].y, 40);
    EXPECT_EQ(texts[0].color, zv::three_d::packColor({1, 0, 0, 1}));
    EXPECT_EQ(texts[0].font, engine.fontByName(kTypedFont));
    EXPECT_NE(texts[1].text.find("\r\n"), std::string::npos);  // too wide for 400 pixels
    const zv::three_d::PixelSize size = engine.textSize(texts[1].text, engine.fontByName(kReplyFont));
    EXPECT_FLOAT_EQ(texts[1].x, 1920 - size.width);
    EXPECT_FLOAT_EQ(texts[1].y, 1080 - size.height);
    EXPECT_FLOAT_EQ(state.positions.replyX, texts[1].x);  // the corrected place is the one kept
}

// Words of a refusal drawn where the typed text stands reach down over her reply at the places a
// fresh scene gives: they are drawn apart, bands too, and the places kept are those the user gave.
TEST_F(FullFrameTest, ALongTypedTextIsNeverDrawnOverTheReply) {
    // The typed text has 190 pixels before it reaches the reply at 200. The text below is higher
    // than that, so there is no room above either and it has to go below the reply.
    state.positions = {};  // typed at 10,10, reply at 10,200
    // A dark and a light text colour give the two texts different band textures, and only so can
    // the bands be told apart by id further down.
    state.colors = {{0, 0, 0.4f, 1}, {1, 1, 1, 1}};
    host.typed = "The line cannot hold the letter \xCE\xA9 (U+03A9), so it was not taken: the files keep only the "
                 "letters of Western European languages. Please type it another way, or leave the letter out: "
                 "what was typed before it is still in the box, and Enter sends it as it stands now.";
    host.replyText = "A reply that she gave before.";
    const auto& presented = frame();
    ASSERT_EQ(presented.texts.size(), 2u);
    const auto box = [&](const auto& text) {
        const zv::three_d::PixelSize size = engine.textSize(text.text, text.font);
        return PixelRect{text.x, text.y, text.x + size.width, text.y + size.height};
    };
    const PixelRect typed = box(presented.texts[0]), reply = box(presented.texts[1]);
    // Guards the test itself: with a shorter text or a smaller font the two would not meet and the
    // checks after it would prove nothing.
    ASSERT_GT(typed.bottom - typed.top, 190) << "the words reach the reply's place";
    EXPECT_TRUE(typed.top >= reply.bottom || typed.bottom <= reply.top)
        << typed.top << "-" << typed.bottom << " / " << reply.top << "-" << reply.bottom;
    // The bands do not meet either.
    const auto reach = [&](TextureId band) {
        // The box starts inside out, so the first piece sets all four sides and later ones can
        // only widen it.
        PixelRect r{1e9f, 1e9f, -1e9f, -1e9f};
        for (const auto& p : presented.pictures)
            if (p.texture == band)
                r = {std::min(r.left, p.rect.left), std::min(r.top, p.rect.top), std::max(r.right, p.rect.right),
                     std::max(r.bottom, p.rect.bottom)};
        return r;
    };
    const PixelRect typedBand = reach(state.lightBand), replyBand = reach(state.darkBand);
    EXPECT_TRUE(typedBand.top >= replyBand.bottom || typedBand.bottom <= replyBand.top);
    // Stepping aside is for drawing only. If it were written back, the text would stay moved after
    // a shorter reply came, and the next save would keep it there.
    EXPECT_EQ(state.positions, TextPositions{});
}

// A word with no space to break at cannot be wrapped to the width. The host only logs the request
// and still answers with the word, so the empty text comes from the frame itself. It keeps its
// entry, which leaves the reply at index 1.
TEST_F(FullFrameTest, AWideWordWithoutSpacesEmptiesTheTypedBox) {
    host.typed = std::string(200, 'x');
    const auto& texts = frame().texts;
    EXPECT_EQ(texts[0].text, "");
    EXPECT_EQ(host.calls, std::vector<std::string>{"clearTypedBox"});
}

// The key is never released, so both frames see it down. The second stays quiet because the host
// is no longer in full screen.
TEST_F(FullFrameTest, EscapeLeavesOnceAndTheFrameIsStillDrawn) {
    engine.input().key(kEscapeKey, true);
    const auto& pictures = frame().pictures;
    EXPECT_FALSE(pictures.empty());
    frame();
    EXPECT_EQ(host.calls, std::vector<std::string>{"leave"});
}

// The keys switch the set's own flag, not a separate setting, so the drawing needs no further
// check. F3 is released first so that F2 is the only key down.
TEST_F(FullFrameTest, F3HidesTheBlinkAndF2ShowsItAgain) {
    fill(OverlaySet::CharacterBlink, 4, 0, 0);
    engine.input().key(kBlinkOffKey, true);
    frame();
    EXPECT_FALSE(scene.set(OverlaySet::CharacterBlink).on);
    engine.input().key(kBlinkOffKey, false);
    engine.input().key(kBlinkOnKey, true);
    frame();
    EXPECT_TRUE(scene.set(OverlaySet::CharacterBlink).on);
}

// With three scenes the rows are 0 to 2. Going down, frames one and two step to 1 and 2, and
// frames three and four ask for nothing. Going up gives 1 and 0, then nothing. There is no
// wrapping round at either end.
TEST_F(FullFrameTest, HeldArrowsStepOneSceneAFrameAndStopAtTheEnds) {
    engine.input().key(kNextSceneKey, true);
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"scene 1", "scene 2"}));
    engine.input().key(kNextSceneKey, false);
    engine.input().key(kPreviousSceneKey, true);
    host.calls.clear();
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"scene 1", "scene 0"}));
}

}  // namespace

// Pure green counts as a light colour while pure red and pure blue count as dark, so the channels
// carry different weight. A plain mean would put all three on the same side.
TEST(FullFrameRules, ABandOfTheOppositeShadeGoesUnderEachTextColour) {
    struct Case {
        zv::three_d::Rgba color;
        bool dark;
    };
    const Case cases[] = {{{1, 1, 1, 1}, true}, {{1, 1, 0, 1}, true}, {{0, 1, 0, 1}, true},
                          {{0, 0, 0, 1}, false}, {{0, 0, 1, 1}, false}, {{1, 0, 0, 1}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(darkBandBehind(c.color), c.dark) << c.color.red << " " << c.color.green << " " << c.color.blue;
        const QImage band = bandPicture(c.dark);
        const QColor middle = band.pixelColor(band.width() / 2, band.height() / 2);
        EXPECT_EQ(middle.red() < 128, c.dark);
        EXPECT_GT(middle.alpha(), 128) << "solid enough in the middle to calm any picture";
        EXPECT_LT(band.pixelColor(0, 0).alpha(), 8) << "and fading to nothing at its edges";
    }
    // The nine pieces tile the box grown by the pad, and the middle one is the text's box.
    const auto pieces = bandPieces({100, 50, 300, 90}, 10);
    // The box is 200 x 40, and a pad of 10 on each side makes it 220 x 60. A gap or an overlap
    // between pieces would show in the sum. Piece 4 is the middle of the three by three, and its
    // left and right picture coordinates are equal, so it stretches a single column across the
    // text's width.
    float area = 0;
    for (const BandPiece& p : pieces) area += (p.rect.right - p.rect.left) * (p.rect.bottom - p.rect.top);
    EXPECT_FLOAT_EQ(area, 220 * 60);
    EXPECT_FLOAT_EQ(pieces[4].rect.left, 100);
    EXPECT_FLOAT_EQ(pieces[4].rect.bottom, 90);
    EXPECT_FLOAT_EQ(pieces[4].corners.left, pieces[4].corners.right) << "the middle stretches the picture's middle";
}

TEST_F(FullFrameTest, EachTextHasItsBandUnderItWhereItStandsAndAnEmptyTextNone) {
    // In the corner the reply's right side is at 1920, so its band is expected to run past the
    // screen's edge. It is not pushed back in.
    state.positions = {30, 40, 3000, 5000};  // the reply kept on the screen first, then banded there
    state.colors = {{0, 0, 0.4f, 1}, {1, 1, 1, 1}};  // dark typed text, white reply
    host.replyText = "a reply of two words";
    const auto& presented = frame();
    ASSERT_EQ(presented.texts.size(), 2u);
    // The bands are made while drawing, so their ids can be checked only after the first frame; 0
    // stands for no texture.
    ASSERT_NE(state.lightBand, 0);
    ASSERT_NE(state.darkBand, 0);
    for (const auto& [text, band] : {std::pair{presented.texts[0], state.lightBand}, std::pair{presented.texts[1], state.darkBand}}) {
        const zv::three_d::PixelSize size = engine.textSize(text.text, text.font);
        zv::three_d::PixelRect reach{1e9f, 1e9f, -1e9f, -1e9f};
        int pieces = 0;
        for (const auto& p : presented.pictures) {
            if (p.texture != band) continue;
            ++pieces;
            reach = {std::min(reach.left, p.rect.left), std::min(reach.top, p.rect.top), std::max(reach.right, p.rect.right),
                     std::max(reach.bottom, p.rect.bottom)};
        }
        EXPECT_EQ(pieces, 9) << text.text;
        EXPECT_LT(reach.left, text.x - 5) << text.text;
        EXPECT_LT(reach.top, text.y - 5) << text.text;
        EXPECT_GT(reach.right, text.x + size.width + 5) << text.text;
        EXPECT_GT(reach.bottom, text.y + size.height + 5) << text.text;
    }
    host.typed = "";
    host.replyText = "";
    for (const auto& p : frame().pictures) {
        EXPECT_NE(p.texture, state.darkBand) << "no band without a text";
        EXPECT_NE(p.texture, state.lightBand) << "no band without a text";
    }
}

// The frame step runs every tick, but a screen where nothing moves is drawn once: each change of
// what it shows (her mouth, a blink, an animation's frame, the caret, a text, a drag) draws it once.
TEST_F(FullFrameTest, AStillScreenIsDrawnOnceAndEachChangeOnceMore) {
    // The three sets are on so that the changes below have a picture to change. Viseme frame 1 is
    // mouth picture 0.
    fill(OverlaySet::CharacterMouth, 7, 0, 0);
    fill(OverlaySet::CharacterBlink, 4, 0, 0);
    fill(OverlaySet::Misc, 3, 0, 0);
    host.live.speaker = zv::Speaker::Character;
    host.live.visemeFrame = 1;
    const auto& shown = *engine.viewport(host.view);
    const auto stepFrames = [&](int steps) {
        for (int i = 0; i < steps; ++i) drawFullscreenFrame(engine, state, scene, host);
    };
    stepFrames(50);
    // Every step still presents. Only framesDrawn tells whether the picture was really drawn
    // again.
    EXPECT_EQ(shown.presents, 50);
    EXPECT_EQ(shown.framesDrawn, 1);
    struct Change {
        const char* what;
        std::function<void()> make;
        int drawn;
    } changes[] = {
        {"her mouth", [&] { host.live.visemeFrame = 8; }, 1},
        {"a blink", [&] { host.live.blinkLevel[0] = 2; }, 1},
        {"an animation's frame", [&] { host.live.miscFrameShown = 2; }, 1},
        {"the caret", [&] { host.typed = "hello|"; }, 1},
        {"her reply", [&] { host.replyText = "a new reply"; }, 1},
        {"the mouse moved with no button held", [&] { engine.input().mouseMovedTo(100, 100); }, 0},
    };
    // Carries the count from one change to the next. Each change gets 20 steps, so one that kept
    // redrawing would show up as more than 1.
    int64_t drawn = shown.framesDrawn;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        stepFrames(20);
        EXPECT_EQ(shown.framesDrawn, drawn + change.drawn);
        drawn = shown.framesDrawn;
    }
    // A drag moves the reply at every frame it is held and moved.
    engine.input().mouseButton(0, true);
    // The last change left the mouse at 100,100, so each of the five steps moves the reply by one
    // pixel and costs one drawing. Letting go moves nothing, so the 20 steps after it add none.
    for (int i = 1; i <= 5; ++i) {
        engine.input().mouseMovedTo(100 + i, 100);
        stepFrames(1);
    }
    engine.input().mouseButton(0, false);
    stepFrames(20);
    EXPECT_EQ(shown.framesDrawn, drawn + 5);
}
