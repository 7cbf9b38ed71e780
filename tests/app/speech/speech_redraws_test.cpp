// The speech-time frames of the 3D views, drawn on an engine that records every drawing call.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "speech/speech_redraws.h"
#include "view_names.h"

namespace zv::speech {
namespace {

using Log = std::vector<std::string>;
using zvtest::viewName;

// Turns a model into the short word that the expected logs use: CompanionSkeleton becomes
// "Skeleton", while the two face models keep their full names. The switch has no default, so a
// value outside the listed ones falls through to "?".
const char* modelName(SceneModel model) {
    switch (model) {
        case SceneModel::FaceAvatar: return "FaceAvatar";
        case SceneModel::FaceHair: return "FaceHair";
        case SceneModel::CompanionSkeleton: return "Skeleton";
        case SceneModel::CompanionBody: return "Body";
        case SceneModel::CompanionPanties: return "Panties";
        case SceneModel::CompanionNecklace: return "Necklace";
        case SceneModel::CompanionJeans: return "Jeans";
        case SceneModel::CompanionSneakerRight: return "SneakerRight";
        case SceneModel::CompanionSneakerLeft: return "SneakerLeft";
        case SceneModel::CompanionSweater: return "Sweater";
        case SceneModel::CompanionSkirt: return "Skirt";
        case SceneModel::CompanionMarriageRing: return "MarriageRing";
        case SceneModel::CompanionHorns: return "Horns";
        case SceneModel::CompanionDress: return "Dress";
        case SceneModel::CompanionBra: return "Bra";
        case SceneModel::CompanionLongHair: return "LongHair";
        case SceneModel::CompanionBobbedHair: return "BobbedHair";
        case SceneModel::CompanionCurlyHair: return "CurlyHair";
    }
    return "?";
}

// Joins its arguments with single spaces. The fold runs left to right and sets the gap only after
// the first part is written, so line("clear", 0) gives "clear 0" with no leading space. Floats go
// through the stream's default format, so 640.0f reads "640", which lets the expected strings be
// written as whole numbers.
template <class... Parts>
std::string line(const Parts&... parts) {
    std::ostringstream out;
    const char* gap = "";
    ((out << gap << parts, gap = " "), ...);
    return out.str();
}

// Stands in for the engine. Drawing calls and the two setters leave one log line apiece, in call
// order, so a test can compare a whole frame with one list. Plain reads such as viewSize and
// dreamText leave no line, and neither do fontByName and rgba.
class RecordingRedrawEngine final : public SpeechRedrawEngine {
public:
    Log log;
    // The four sizes differ, so a frame drawn with another view's size shows up in the log. A view
    // missing from the map makes viewSize throw, because it reads with at().
    std::map<View3D, PixelSize> sizes = {{View3D::Face, {640, 480}},
                                         {View3D::News, {200, 150}},
                                         {View3D::Dream, {500, 300}},
                                         {View3D::Room, {800, 600}}};
    PixelSize measured = {40, 10};
    std::string dream = "the sea was made of glass";
    // Quarters are exact in binary, so the products with 100 in rgba are exactly 25, 50 and 75.
    RgbColor fontColor = {0.25f, 0.5f, 0.75f};
    std::string wrapped = "old wrapped text";
    // A value no lookup returns: fontByName counts up from 7 or gives -1. Seeing -9 in a log
    // therefore means the stored id was never replaced.
    int32_t fontId = -9;
    int32_t nextFontId = 7;  // each lookup gives a new id, so a stale one shows
    std::set<std::string> failing;  // calls that throw, by their first word

    void setActiveViewport(View3D view) override { record(line("viewport", viewName(view))); }
    void clear(EngineColor color) override { record(line("clear", color)); }
    PixelSize viewSize(View3D view) override { return sizes.at(view); }
    void drawTexture(SpeechTexture texture, const PixelRect& r, const std::array<EngineColor, 4>& c,
                     const TextureRect& t) override {
        // The numbers after the name are the target rectangle, the four colours, then the texture
        // rectangle, with both rectangles as left, top, right, bottom.
        record(line("texture", texture == SpeechTexture::FaceBackground ? "face" : "dream", r.left, r.top, r.right,
                    r.bottom, c[0], c[1], c[2], c[3], t.left, t.top, t.right, t.bottom));
    }
    void render(SceneModel model) override { record(line("render", modelName(model))); }
    void present() override { record("present"); }
    void drawRoomPicture() override { record("roomPicture"); }
    void beginText() override { record("beginText"); }
    void endText() override { record("endText"); }
    int32_t fontByName(std::string_view name) override {
        // Throws without a log line, unlike the calls that go through record, so a failed lookup
        // shows only by what is missing after it.
        if (failing.count("font")) throw std::runtime_error("no font");
        return name == kDreamFontName ? nextFontId++ : -1;
    }
    PixelSize textSize(std::string_view text, int32_t font) override {
        record(line("measure", text, font));
        return measured;
    }
    void drawText(std::string_view text, float x, float y, EngineColor color, int32_t font) override {
        record(line("text", text, x, y, color, font));
    }
    EngineColor rgba(float red, float green, float blue, float alpha) override {
        if (failing.count("rgba")) throw std::runtime_error("no colour");
        // Packs the colour into readable decimal digits: 0.25, 0.5, 0.75 gives 25 * 1000000 + 50 *
        // 1000 + 75 = 25050075. An alpha other than 1 adds a thousand million, so it can't pass
        // for full alpha.
        return EngineColor(red * 100) * 1000000 + EngineColor(green * 100) * 1000 + EngineColor(blue * 100) +
               (alpha == 1.0f ? 0 : 1000000000);
    }
    std::string wordWrap(std::string_view text, std::string_view fontName, int16_t maxWidth) override {
        record(line("wrap", fontName, maxWidth));
        // The brackets tell freshly wrapped text from both the raw dream and the old wrapped text.
        return "[" + std::string(text) + "]";
    }
    std::string dreamText() override { return dream; }
    RgbColor dreamFontColor() override { return fontColor; }
    std::string wrappedDreamText() override { return wrapped; }
    void setWrappedDreamText(const std::string& text) override {
        // Recording comes before the assignment, so a failing "setWrapped" would leave the old
        // text in place.
        record(line("setWrapped", text));
        wrapped = text;
    }
    int32_t dreamFontId() override { return fontId; }
    void setDreamFontId(int32_t id) override {
        record(line("setFont", id));
        fontId = id;
    }

private:
    // Recorded first, then failed, so a skipped call still shows where it was tried.
    void record(std::string call) {
        // The first word must be copied out before the move below, which gives the string away. A
        // call without a space, such as "present", is its own first word, since substr then takes
        // the whole string.
        const std::string first = call.substr(0, call.find(' '));
        log.push_back(std::move(call));
        if (failing.count(first)) throw std::runtime_error("engine object missing");
    }
};

TEST(SpeechRedraws, FaceAndNewsDrawTheBackgroundOverTheirOwnSizeThenTheAvatarAndPresent) {
    for (View3D view : {View3D::Face, View3D::News}) {
        RecordingRedrawEngine engine;
        redrawSpeechView(view, engine);
        const PixelSize size = engine.sizes.at(view);
        EXPECT_EQ(engine.log, (Log{line("viewport", viewName(view)), "clear 0",
                                   line("texture face 1 1", size.width, size.height, "-1 -2 -2 -2 0 0 1 1"),
                                   "render FaceAvatar", "render FaceHair", "present"}))
            << viewName(view);
    }
}

// The frame looks the font up twice: id 7 is stored and used for measuring, and the drawing gets 8
// from a second lookup. The stored id stays 7.
TEST(SpeechRedraws, DreamWrapsItsTextToTheViewAndCentresItWithAFreshFontLookup) {
    RecordingRedrawEngine engine;
    redrawSpeechView(View3D::Dream, engine);
    // 500 x 300 view, 40 x 10 text: centred at 250 - 20, 150 - 5, in the colour 25/50/75 at full alpha.
    EXPECT_EQ(engine.log, (Log{"viewport Dream", "clear 0", "texture dream 1 1 500 300 -1 -2 -2 -2 0 0 1 1",
                               "beginText", "wrap dreamoutmessage 300",
                               "setWrapped [the sea was made of glass]", "setFont 7",
                               "measure [the sea was made of glass] 7",
                               "text [the sea was made of glass] 230 145 25050075 8", "endText", "present"}));
    EXPECT_EQ(engine.wrapped, "[the sea was made of glass]");
    EXPECT_EQ(engine.fontId, 7);
}

TEST(SpeechRedraws, DreamWrapWidthRoundsHalvesToEvenAndAWidthTooLargeKeepsTheLastWrap) {
    struct Case {
        float viewWidth;
        const char* wrapCall;  // nullptr: the wrap fails and the last wrapped text is drawn
    };
    // The wrap width is the view width less 200. So 300.5 gives 100.5, which goes to 100, and
    // 301.5 gives 101.5, which goes to 102. A negative width is passed on as it is. 32967.5 gives
    // 32767.5, which rounds to 32768, one more than int16_t holds, so no wrap call is made.
    const std::vector<Case> cases = {
        {300.5f, "wrap dreamoutmessage 100"},     {301.5f, "wrap dreamoutmessage 102"},
        {300.4f, "wrap dreamoutmessage 100"},     {300.6f, "wrap dreamoutmessage 101"},
        {150.0f, "wrap dreamoutmessage -50"},     {32967.0f, "wrap dreamoutmessage 32767"},
        {32966.5f, "wrap dreamoutmessage 32766"}, {32967.5f, nullptr},
    };
    for (const Case& c : cases) {
        RecordingRedrawEngine engine;
        engine.sizes[View3D::Dream] = {c.viewWidth, 300};
        redrawSpeechView(View3D::Dream, engine);
        const std::string drawn = c.wrapCall ? "[the sea was made of glass]" : "old wrapped text";
        Log wrapAndMeasure;
        if (c.wrapCall) wrapAndMeasure = {c.wrapCall, "setWrapped " + drawn};
        wrapAndMeasure.push_back("setFont 7");
        wrapAndMeasure.push_back("measure " + drawn + " 7");
        // Cuts off the viewport, clear, texture and beginText lines in front and the text, endText
        // and present lines behind. What stays is the wrapping, the font and the measuring.
        const Log middle(engine.log.begin() + 4, engine.log.end() - 3);
        EXPECT_EQ(middle, wrapAndMeasure) << "width " << c.viewWidth;
        EXPECT_EQ(engine.wrapped, drawn) << "width " << c.viewWidth;
    }
}

TEST(SpeechRedraws, DreamGoesOnPastAFailingFontOrColour) {
    RecordingRedrawEngine engine;
    // "measure" is logged before it throws, so its line is still expected below, with the
    // unchanged id -9.
    engine.failing = {"font", "rgba", "measure"};
    redrawSpeechView(View3D::Dream, engine);
    // No font: the shared id stays and the text is not drawn; the frame still ends and presents.
    EXPECT_EQ(engine.log, (Log{"viewport Dream", "clear 0", "texture dream 1 1 500 300 -1 -2 -2 -2 0 0 1 1",
                               "beginText", "wrap dreamoutmessage 300", "setWrapped [the sea was made of glass]",
                               "measure [the sea was made of glass] -9", "endText", "present"}));
    EXPECT_EQ(engine.fontId, -9);

    RecordingRedrawEngine unmeasured;
    unmeasured.failing = {"measure", "rgba"};
    redrawSpeechView(View3D::Dream, unmeasured);
    // Without a size or a colour the text is drawn from the centre in colour 0.
    EXPECT_EQ(unmeasured.log[8], "text [the sea was made of glass] 250 150 0 8");
}

// Her body alone over a black clear would blank the sky, the land, the user's avatar and the text
// for as long as the frame shows: the room draws its own whole picture instead.
TEST(SpeechRedraws, RoomDrawsTheRoomsWholePictureAndNothingOfItsOwn) {
    RecordingRedrawEngine engine;
    redrawSpeechView(View3D::Room, engine);
    EXPECT_EQ(engine.log, (Log{"roomPicture"}));
}

TEST(SpeechRedraws, AFailingCallIsSkippedAndTheFrameGoesOn) {
    RecordingRedrawEngine face;
    // "render" matches by first word, so both models fail. Both lines in the log show that the
    // first failure doesn't stop the second.
    face.failing = {"viewport", "render"};
    redrawSpeechView(View3D::Face, face);
    EXPECT_EQ(face.log, (Log{"viewport Face", "clear 0", "texture face 1 1 640 480 -1 -2 -2 -2 0 0 1 1",
                             "render FaceAvatar", "render FaceHair", "present"}));

    RecordingRedrawEngine room;
    room.failing = {"roomPicture"};
    EXPECT_NO_THROW(redrawSpeechView(View3D::Room, room));
    EXPECT_EQ(room.log, (Log{"roomPicture"}));
}

TEST(SpeechRedraws, EngineDrawnViewsRedrawEachViewWithItsOwnFrame) {
    // Answers yes to every question the base class can ask here, so none of them gives a reason to
    // hold a frame back.
    struct Views final : EngineDrawnViews {
        using EngineDrawnViews::EngineDrawnViews;
        bool renderLoopOn() override { return true; }
        bool faceLipSyncOn() override { return true; }
        bool faceLoaded() override { return true; }
        bool roomStarted() override { return true; }
        bool viewVisible(View3D) override { return true; }
        void setMorphWeight(MorphTarget, float) override {}
        void drawRoomFrame() override {}
    };
    RecordingRedrawEngine engine;
    Views views(engine);
    views.redraw(View3D::News);
    views.redraw(View3D::Room);
    // Both frames land in one log, which also checks their order. The News frame carries its own
    // 200 x 150, and the room adds a single line with no present after it.
    EXPECT_EQ(engine.log, (Log{"viewport News", "clear 0", "texture face 1 1 200 150 -1 -2 -2 -2 0 0 1 1",
                               "render FaceAvatar", "render FaceHair", "present", "roomPicture"}));
}

}  // namespace
}  // namespace zv::speech
