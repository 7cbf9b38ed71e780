// The 3D engine's rules on the recording back-end: the coordinate mapping, animation ranges,
// the calls and frames it keeps, textures, text metrics, input and the choice of back-end.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <cmath>
#include <functional>

#include "3d/engine/animation_player.h"
#include "3d/engine/coordinates.h"
#include "3d/engine/engine_start.h"
#include "3d/engine/frame_pump.h"
#include "3d/engine/input_state.h"
#include "3d/engine/pictures.h"
#include "3d/engine/recording_engine.h"
#include "platform/host_services.h"

using namespace zv::three_d;

namespace {

// Runs the rules of the 3D engine without a real window: small objects (an animation player, a
// recording engine, an input state, a frame pump) are given a short run of calls, and their state
// is read back. The frame tests follow one order, which is to make a viewport active, clear it,
// draw, present, and then read that viewport's last presented frame and its counters. FakeHost
// stands in for the window and can be altered in the middle of a test. Expected numbers are worked
// out by hand from the calls above them, so a changed input needs its expectations changed too.
// The pump tests also need Qt events to be processed while they wait.
void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The engine asks its host afresh, so a test may change size or exposed after createViewport() and
// the next size query or frame goes by the new value. There is no window behind it, hence the
// native handle of 0.
struct FakeHost final : RenderHost {
    PixelSize size{400, 300};
    uint64_t exposed = 0;
    uint64_t nativeWindow() override { return 0; }
    PixelSize pixelSize() override { return size; }
    uint64_t exposures() override { return exposed; }
};

}  // namespace

// ---- coordinates

TEST(CoordinateMapping, TurningInTheProgramsWorldAgreesWithTurningTheMappedPoint) {
    // Turns about one axis show a wrong sign; the triples that mix axes also show a wrong order of
    // turning, which one axis alone cannot reveal.
    const Vec3 angles[] = {{0, 90, 0}, {30, 0, 0}, {0, 0, 45}, {20, -70, 10}, {-45, 135, -30}, {89, 10, 5}};
    const Vec3 points[] = {{0, 0, 1}, {1, 2, 3}, {-4, 0.5f, 2}};
    for (const Vec3& a : angles)
        for (const Vec3& p : points) {
            SCOPED_TRACE(::testing::Message() << a.x << " " << a.y << " " << a.z);
            // Two ways to the same place: turn in the program's world and map the result, or map
            // both the orientation and the point and turn there. With a yaw of 90 and the point (0
            // 0 1), the first gives (1 0 0); the second starts from (0 0 -1) and has to arrive at
            // (1 0 0) as well.
            Vec3 turnedThenMapped = toRendererPosition(rotate(orientationFromDegrees(a), p));
            Vec3 mappedThenTurned = rotate(toRendererOrientation(a), toRendererPosition(p));
            expectNear(turnedThenMapped, mappedThenTurned);
        }
}

TEST(CoordinateMapping, AxesTurnAsTheLeftHandRuleSays) {
    struct Case {
        Vec3 degrees;
        Vec3 forward;  // where +z ends up
    } cases[] = {
        {{0, 90, 0}, {1, 0, 0}},    // a yaw to the right looks along +x
        {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},   // a positive pitch looks down
        {{0, 0, 90}, {0, 0, 1}},    // a roll keeps the forward axis
    };
    for (const Case& c : cases) expectNear(rotate(orientationFromDegrees(c.degrees), {0, 0, 1}), c.forward);
    // The mapping turns the sign of z and nothing else, so mapping back has to restore the point
    // exactly.
    expectNear(toRendererPosition({1, 2, 3}), {1, 2, -3});
    expectNear(fromRendererPosition(toRendererPosition({1, 2, 3})), {1, 2, 3});
}

TEST(CoordinateMapping, AnglesComeBackFromBothWorlds) {
    // One orientation can be written as more than one triple of angles, and this test expects the
    // very triple it began with. The pitches therefore stay within 90 degrees either way, and yaw
    // and roll within 180.
    const Vec3 angles[] = {{0, 0, 0}, {10, 20, 30}, {-45, 170, -60}, {80, -120, 15}};
    for (const Vec3& a : angles) {
        // The tolerance is wider than for points because the values are degrees, up to 170 here,
        // and carry a larger rounding error than parts of a unit vector.
        expectNear(degreesFromOrientation(orientationFromDegrees(a)), a, 1e-3f);
        expectNear(degreesFromRendererOrientation(toRendererOrientation(a)), a, 1e-3f);
    }
}

// ---- animation ranges

TEST(AnimationRanges, TheEndOfALoopingRangeIsSeenWhateverTheStep) {
    // 4,800 ticks a second at 60 frames a second: 80 ticks a step, far more than "12 from the end".
    for (float step : {1 / 60.0f, 1 / 25.0f, 0.3f}) {
        // The three steps come to 80, 192 and 1440 ticks against a range of 1000, so the last one
        // is longer than the whole range.
        AnimationPlayer player;
        player.setTicksPerSecond(4800);
        player.play(player.addRange(1000, 2000, "walk"));
        int endsSeen = 0;
        int wraps = 0;
        float before = 0;
        for (int i = 0; i < 200; ++i) {
            player.advance(step);
            // Steps of 80 reach 960 and would then go to 1040. A player that only took the
            // remainder would show 960 and 40, and the last 12 ticks would be jumped over. It has
            // to show the end before it starts again.
            if (player.frame() > player.length() - 12) ++endsSeen;
            // The frame counts from the start of the range, so a value lower than the one before
            // means the range began anew.
            if (player.frame() < before) ++wraps;
            before = player.frame();
        }
        SCOPED_TRACE(step);
        // Without a wrap the next check would hold with both counts at 0 and prove nothing.
        EXPECT_GT(wraps, 0);
        EXPECT_GE(endsSeen, wraps);  // every wrap showed the end first
        EXPECT_LE(player.frame(), player.length());
    }
}

TEST(AnimationRanges, ANonLoopingRangeStopsOnItsLastFrame) {
    AnimationPlayer player;
    player.setTicksPerSecond(100);
    player.setLooping(false);
    player.play(player.addRange(0, 50, "sit"));
    // 0.3 seconds at 100 ticks a second is frame 30. The next second would lead to 130, so the
    // frame is held at 50, and the one after shows that it stays there.
    player.advance(0.3f);
    EXPECT_FLOAT_EQ(player.frame(), 30);
    player.advance(1);
    player.advance(1);
    EXPECT_FLOAT_EQ(player.frame(), 50);
    EXPECT_FLOAT_EQ(player.modelFrame(), 50);
}

TEST(AnimationRanges, NamesSpeedAndRangeEnds) {
    AnimationPlayer player;
    player.setTicksPerSecond(100);
    // Set before the ranges are added, since adding a range is what pulls its ends in to the
    // model.
    player.setModelLength(500);
    EXPECT_EQ(player.addRange(0, 100, "idle"), 0);
    EXPECT_EQ(player.addRange(300, 200, "wave"), 1);    // ends turned round
    EXPECT_EQ(player.addRange(450, 900, "late"), 2);    // pulled in to the model
    // Ranges are numbered from 0 in the order they are added, and one with frames already in use
    // still gets a number of its own, so numbers and names stay matched.
    EXPECT_EQ(player.addRange(0, 100, "idle2"), 3);     // same frames, another name
    EXPECT_EQ(player.rangeByName("wave"), 1);
    // Names are compared with regard to case, and a name that is not found gives -1.
    EXPECT_EQ(player.rangeByName("WAVE"), -1);
    EXPECT_EQ(player.rangeByName("nothing"), -1);
    EXPECT_FLOAT_EQ(player.ranges()[1].first, 200);
    EXPECT_FLOAT_EQ(player.ranges()[2].last, 500);

    player.play(1);
    EXPECT_EQ(player.currentName(), "wave");
    player.setSpeed(2);
    player.advance(0.1f);
    // 0.1 seconds at 100 ticks and double speed is 20 ticks. frame() counts within the range,
    // while modelFrame() adds the range's start: 200 + 20.
    EXPECT_FLOAT_EQ(player.frame(), 20);
    EXPECT_FLOAT_EQ(player.modelFrame(), 220);
    player.setEnabled(false);
    player.advance(0.1f);
    EXPECT_FLOAT_EQ(player.frame(), 20);
    player.play(42);  // no such range: nothing changes
    EXPECT_EQ(player.current(), 1);
}

TEST(AnimationRanges, ABlendFadesTheOldRangeOutOverItsTime) {
    AnimationPlayer player;
    player.setTicksPerSecond(100);
    int idle = player.addRange(0, 100, "idle");
    int talk = player.addRange(200, 300, "talk");
    player.play(idle);
    // Leaves idle at frame 20, so that the blend starts from a range already under way.
    player.advance(0.2f);
    player.blendTo(talk, 0.5f);
    // The new range counts as the current one from the moment the blend begins, although its
    // weight is still 0.
    EXPECT_EQ(player.current(), talk);
    EXPECT_EQ(player.blendingFrom(), idle);
    EXPECT_FLOAT_EQ(player.blendWeight(), 0);
    player.advance(0.25f);
    // The weight is the share of the blend time gone by: 0.25 of 0.5 seconds. Over the same time
    // idle moves 25 ticks on, from 20 to 45.
    EXPECT_NEAR(player.blendWeight(), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(player.blendingFromModelFrame(), 45);  // the old range goes on moving
    player.advance(0.25f);
    // Once the whole blend time has passed, the old range is dropped and -1 says that nothing is
    // being faded out.
    EXPECT_EQ(player.blendingFrom(), -1);
    EXPECT_FLOAT_EQ(player.blendWeight(), 1);
}

// ---- colours

TEST(PackedColors, RedIsTheLowestByte) {
    EXPECT_EQ(packColor({1, 0, 0, 0}), 0x000000FF);
    EXPECT_EQ(packColor({0, 1, 0, 0}), 0x0000FF00);
    EXPECT_EQ(packColor({0, 0, 1, 0}), 0x00FF0000);
    // Full alpha sets the top bit, which a signed number reads as negative; the cast compares the
    // plain bits.
    EXPECT_EQ(static_cast<uint32_t>(packColor({0, 0, 0, 1})), 0xFF000000u);
    // 2 is cut to 1 and gives FF, -1 is cut to 0, and 0.5 of 255 is 127.5, which rounds up to 128,
    // or 80 in hexadecimal.
    EXPECT_EQ(packColor({2, -1, 0.5f, 0}), 0x008000FF);  // parts kept within 0..1
    Rgba back = unpackColor(packColor({0.2f, 0.4f, 0.6f, 0.8f}));
    // A part is stored in steps of 1/255, about 0.0039. Rounding to the nearest step is off by
    // 0.002 at most, so 0.003 allows for rounding but not for a whole step lost.
    EXPECT_NEAR(back.red, 0.2f, 0.003f);
    EXPECT_NEAR(back.alpha, 0.8f, 0.003f);
}

// ---- the recording back-end

TEST(RecordingEngine, RecordsEveryCallWithItsValues) {
    RecordingEngine3D engine;
    FakeHost host;
    ViewportId view = engine.createViewport(host, "Zuva3D");
    engine.setViewFrustum(view, 12, 30000, 1);
    MaterialId hair = engine.createMaterial("hair1");
    engine.setSpecular(hair, {0.12f, 0.12f, 0.12f, 1});
    LightId light = engine.createPointLight({0, 0, 0}, {1, 1, 1, 1}, 1000, "light");
    engine.setLightPosition(light, {0, 300, -300});
    engine.setOption("renderMode", {2, 0.5f});
    // The whole list is compared, so a call that is missing, added or out of order fails as a
    // wrong value does. Texts are recorded in quotes, and vectors and colours in brackets. The
    // numbers given out are put in from the variables, so the test does not depend on how the
    // engine counts.
    EXPECT_EQ(engine.calls(), (std::vector<std::string>{
                                  "createViewport(\"Zuva3D\")",
                                  "setViewFrustum(" + std::to_string(view) + ", 12, 30000, 1)",
                                  "createMaterial(\"hair1\")",
                                  "setSpecular(" + std::to_string(hair) + ", (0.12 0.12 0.12 1))",
                                  "createPointLight((0 0 0), (1 1 1 1), 1000, \"light\")",
                                  "setLightPosition(" + std::to_string(light) + ", (0 300 -300))",
                                  "setOption(\"renderMode\", 2 0.5)",
                              }));
    EXPECT_FLOAT_EQ(engine.viewport(view)->camera.fieldOfView, 12);
    host.size = {640, 480};  // the window's size as it is now
    EXPECT_EQ(engine.viewportSize(view), (PixelSize{640, 480}));
    // A number that belongs to no viewport reads as an empty size.
    EXPECT_EQ(engine.viewportSize(view + 100), (PixelSize{}));
    EXPECT_EQ(engine.light(light)->position, (Vec3{0, 300, -300}));
    EXPECT_EQ(engine.material(hair)->specular, (Rgba{0.12f, 0.12f, 0.12f, 1}));
}

TEST(RecordingEngine, CallsOnNumbersNeverGivenOutDoNothing) {
    // Nothing has been created, so all the numbers below are unknown, and present() comes without
    // an active viewport.
    RecordingEngine3D engine;
    engine.setPosition(99, {1, 2, 3});
    engine.setMorphWeight(99, "Face1Ahh", 1);
    engine.setTexture(99, 5, kAllGroups);
    engine.playAnimationRange(99, 0);
    engine.setActiveViewport(99);
    engine.drawPicture(7, {0, 0, 10, 10}, {});
    engine.render(99);
    engine.present();
    // Queries on unknown numbers answer with a neutral value: a zero position, -1 for an index, 0
    // for a pixel, an empty name.
    EXPECT_EQ(engine.position(99), (Vec3{}));
    EXPECT_EQ(engine.animationRangeByName(99, "idle"), -1);
    EXPECT_EQ(engine.boneIndex(99, "Head"), -1);
    EXPECT_EQ(engine.texturePixel(99, 0, 0), 0);
    EXPECT_EQ(engine.objectName(99), "");
    // The setters above must not have brought object 99 into being either.
    EXPECT_TRUE(engine.objects().empty());
}

TEST(RecordingEngine, AFrameHoldsWhatWasDrawnBetweenClearAndPresentInItsViewport) {
    RecordingEngine3D engine;
    FakeHost faceHost, dreamHost;
    ViewportId face = engine.createViewport(faceHost, "Zuva3D");
    ViewportId dream = engine.createViewport(dreamHost, "Zuvaland3D");
    QImage sky(4, 4, QImage::Format_ARGB32);
    sky.fill(Qt::blue);
    TextureId background = engine.createTexture(sky, "background1");
    ObjectId head = engine.createActor("Face1Base");
    FontId font = engine.createFont("dreamoutmessage", {"DejaVu Sans", 12});

    // Clearing, drawing and presenting carry no viewport of their own; they go to the one made
    // active last.
    engine.setActiveViewport(face);
    engine.clear(0);
    engine.drawPicture(background, {1, 1, 400, 300}, {});
    engine.render(head);
    // The same picture as before, but drawn after an object. The order of the calls alone decides
    // whether a picture lies behind the objects or over them.
    engine.drawPicture(background, {0, 0, 5, 5}, {});
    engine.present();

    engine.setActiveViewport(dream);
    engine.clear(0);
    engine.beginText();
    engine.drawText("hello", 10, 20, packColor({1, 1, 1, 1}), font);
    engine.endText();
    engine.present();

    // Each viewport keeps its own last frame, so the face's frame is still whole after the dream's
    // was presented.
    const FrameState& faceFrame = *engine.viewport(face)->lastPresented;
    ASSERT_EQ(faceFrame.pictures.size(), 2u);
    EXPECT_FALSE(faceFrame.pictures[0].overObjects);
    EXPECT_TRUE(faceFrame.pictures[1].overObjects);
    EXPECT_EQ(faceFrame.objects, std::vector<ObjectId>{head});
    EXPECT_TRUE(faceFrame.texts.empty());
    const FrameState& dreamFrame = *engine.viewport(dream)->lastPresented;
    EXPECT_TRUE(dreamFrame.objects.empty());
    ASSERT_EQ(dreamFrame.texts.size(), 1u);
    EXPECT_EQ(dreamFrame.texts[0].text, "hello");
    EXPECT_FLOAT_EQ(dreamFrame.texts[0].y, 20);
}

// A frame step that runs at a steady rate draws only when its picture would change: every kind of
// change between two frames built alike draws once more, and nothing changed draws nothing.
TEST(RecordingEngine, AFrameShowingThePictureOnScreenAgainIsNotDrawn) {
    // A small world with one of each thing a frame can depend on. The members are set up in the
    // order they are declared, and their initialisers call the engine and hand it the hosts, so
    // those have to stand first.
    struct Scene {
        RecordingEngine3D engine;
        FakeHost host, otherHost;
        ViewportId view = engine.createViewport(host, "Zuva3DB");
        ViewportId other = engine.createViewport(otherHost, "Zuvaland3D");
        TextureId sky = engine.createTexture(QImage(2, 2, QImage::Format_ARGB32), "sky");
        FontId font = engine.createFont("fulloutmessage", {"DejaVu Sans", 12});
        ObjectId body = engine.createActor("body");
        ObjectId elsewhere = engine.createActor("walker");  // built for a view that is closed
        ObjectId grass = engine.createMiniMesh(4, "grass");
        // Given to no object in this scene, yet a change to it has to draw the view again.
        MaterialId skin = engine.createMaterial("skin");
        LightId sun = engine.createPointLight({0, 100, 0}, {1, 1, 1, 1}, 1000, "sun");
        float pictureLeft = 0;
        std::string text = "hello";
        PackedColor textColor = packColor({1, 1, 1, 1});
        Scene() {
            engine.beginMorphTargets(body);
            // The only morph target, so its index is 0; the case that sets a weight by index
            // relies on that.
            engine.addMorphTarget(body, "smile", engine.createMesh("smile"), false);
            engine.endMorphTargets(body);
        }
        // Makes the same calls each time, so two frames differ only through the fields above or
        // through state changed in the engine.
        void frame() {
            engine.setActiveViewport(view);
            engine.clear(0);
            engine.drawPicture(sky, {pictureLeft, 0, 400, 300}, {});
            engine.render(body);
            engine.render(grass);
            engine.beginText();
            engine.drawText(text, 10, 10, textColor, font);
            engine.endText();
            engine.present();
        }
    };
    struct Case {
        const char* change;
        std::function<void(Scene&)> make;
        bool drawn;
    } cases[] = {
        {"nothing", [](Scene&) {}, false},
        {"the same values set again", [](Scene& s) { s.engine.setActiveViewport(s.view); }, false},
        {"another view drawn", [](Scene& s) {
             // A frame of the other view comes in between; what this view last showed has to be
             // remembered apart from it.
             s.engine.setActiveViewport(s.other);
             s.engine.clear(0);
             s.engine.drawPicture(s.sky, {0, 0, 5, 5}, {});
             s.engine.present();
         }, false},
        {"a picture a pixel over", [](Scene& s) { s.pictureLeft = 1; }, true},
        {"a text", [](Scene& s) { s.text = "hello|"; }, true},
        {"a text's colour", [](Scene& s) { s.textColor = packColor({1, 1, 1, 0.5f}); }, true},
        {"an object moved", [](Scene& s) { s.engine.setPosition(s.body, {0, 1, 0}); }, true},
        {"a morph weight", [](Scene& s) { s.engine.setMorphWeight(s.body, "smile", 0.5f); }, true},
        {"a morph weight by its index", [](Scene& s) { s.engine.setMorphWeight(s.body, 0, 0.5f); }, true},
        {"a morph weight set to what it is", [](Scene& s) { s.engine.setMorphWeight(s.body, "smile", 0); }, false},
        {"a copy of the mini-mesh moved", [](Scene& s) { s.engine.setMiniMeshPosition(s.grass, 2, {5, 0, 5}); }, true},
        {"the camera", [](Scene& s) { s.engine.setCameraPosition(s.view, {0, 0, -10}); }, true},
        {"a light", [](Scene& s) { s.engine.enableLight(s.sun, false); }, true},
        {"a material", [](Scene& s) { s.engine.setDiffuse(s.skin, {1, 0, 0, 1}); }, true},
        {"a texture replaced", [](Scene& s) { s.engine.replacePicture(s.sky, QImage(4, 4, QImage::Format_ARGB32)); }, true},
        {"an animation playing", [](Scene& s) {
             s.engine.playAnimationRange(s.body, s.engine.addAnimationRange(s.body, 0, 100, "idle"));
             // Starting the range may itself change the picture. Showing that here leaves the step
             // of the animation as the only change when the count is taken.
             s.frame();  // the range's start is shown
             s.engine.advanceAnimations(0.1f);
         }, true},
        {"an animation playing in an actor the view does not show", [](Scene& s) {
             // This actor is not rendered in frame(), so its movement cannot alter the picture,
             // though it is advanced by the same call as the others.
             s.engine.playAnimationRange(s.elsewhere, s.engine.addAnimationRange(s.elsewhere, 0, 100, "idle"));
             s.frame();
             s.engine.advanceAnimations(0.1f);
         }, false},
        {"the window resized", [](Scene& s) { s.host.size = {401, 300}; }, true},
        {"the window exposed", [](Scene& s) { ++s.host.exposed; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A fresh scene for each case, so that no change carries over into the next.
        Scene s;
        s.frame();
        s.frame();
        const ViewportState& shown = *s.engine.viewport(s.view);
        // The first frame is drawn and the second, being alike, is not; this is the resting state
        // in which each change is then made.
        EXPECT_EQ(shown.framesDrawn, 1);
        c.make(s);
        // Read after the change is made, because some changes present frames of their own that
        // must not be counted.
        const int64_t before = shown.framesDrawn;
        s.frame();
        EXPECT_EQ(shown.framesDrawn - before, c.drawn ? 1 : 0);
        // A drawn frame becomes the new measure, so the same frame once more leaves the count
        // where it was: 1 after a real change, 0 otherwise.
        s.frame();
        EXPECT_EQ(shown.framesDrawn - before, c.drawn ? 1 : 0) << "drawn again with nothing changed since";
        // Whether the frame was drawn or left out, the state kept as last presented has to hold
        // the current text.
        EXPECT_EQ(shown.lastPresented->texts.at(0).text, s.text);
    }
}

TEST(RecordingEngine, AnAnimationHeldStillIsNoChange) {
    RecordingEngine3D engine;
    FakeHost host;
    const ViewportId view = engine.createViewport(host, "Zuva3DB");
    const ObjectId body = engine.createActor("body");
    engine.playAnimationRange(body, engine.addAnimationRange(body, 0, 100, "idle"));
    const auto frame = [&] {
        engine.setActiveViewport(view);
        engine.clear(0);
        engine.render(body);
        engine.present();
    };
    frame();
    engine.setAnimationEnabled(body, false);
    // Takes up whatever the switch to disabled may change, so that the count below starts from a
    // still picture.
    frame();
    const int64_t drawn = engine.viewport(view)->framesDrawn;
    for (int i = 0; i < 10; ++i) {
        engine.advanceAnimations(0.1f);
        frame();
    }
    EXPECT_EQ(engine.viewport(view)->framesDrawn, drawn);
    // Presents are counted even when nothing is drawn: 2 before the loop and 10 within it.
    EXPECT_EQ(engine.viewport(view)->presents, 12);
}

TEST(RecordingEngine, TexturesByNameCombinedWithAlphaAndReadByPixel) {
    RecordingEngine3D engine;
    QImage color(8, 8, QImage::Format_ARGB32);
    color.fill(QColor(200, 100, 50));
    QImage alpha(2, 2, QImage::Format_ARGB32);  // stretched to the colour picture's size
    // The mask is read from the brightness of the picture, not from its own alpha: this black is
    // fully opaque and still has to make the result clear.
    alpha.fill(Qt::black);
    // Stretched from 2 by 2 to 8 by 8, the white pixel covers the upper right quarter. The corners
    // (7, 0) and (0, 7) read below lie well away from its edges, so they hold whichever way the
    // stretching treats the border.
    alpha.setPixel(1, 0, qRgb(255, 255, 255));
    TextureId c = engine.createTexture(color, "skin");
    TextureId a = engine.createTexture(alpha, "skinalpha");
    TextureId combined = engine.combineColorAndAlpha(c, a, "skinmasked");
    EXPECT_EQ(engine.textureByName("skinmasked"), combined);
    EXPECT_EQ(engine.textureByName("missing"), 0);
    EXPECT_EQ(engine.textureSize(combined), (PixelSize{8, 8}));
    PackedColor opaque = engine.texturePixel(combined, 7, 0);
    PackedColor clear = engine.texturePixel(combined, 0, 7);
    EXPECT_EQ(opaque & 0xFF, 200);  // red in the lowest byte
    EXPECT_EQ(opaque >> 8 & 0xFF, 100);
    // The cast keeps the shift from copying a sign bit downwards, which would give a negative
    // number instead of 255.
    EXPECT_EQ(static_cast<uint32_t>(opaque) >> 24, 255u);
    EXPECT_EQ(static_cast<uint32_t>(clear) >> 24, 0u);
    EXPECT_EQ(engine.texturePixel(combined, 8, 0), 0);  // outside
    engine.deleteTexture(combined);
    // Deleting a texture also takes back its name.
    EXPECT_EQ(engine.textureByName("skinmasked"), 0);
}

TEST(RecordingEngine, PictureFilesLoadFromTheSearchFolderWithoutRegardToCase) {
    // The process number in the name keeps test runs going on at the same time out of each other's
    // folder.
    QString folder = QDir::tempPath() + "/zv3d-textures-" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(folder + "/Textures");
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder + "/Textures/Beach1.jpg"));
    std::vector<std::string> messages;
    RecordingEngine3D engine;
    engine.setMessageSink([&](const std::string& m) { messages.push_back(m); });
    const std::string in = folder.toStdString();
    // The name differs from the file in case and uses backslashes, and both have to be bridged to
    // find Textures/Beach1.jpg. Only the size is compared afterwards, as JPEG does not keep
    // colours exactly.
    TextureId found = engine.loadTexture(fileIn(in, "textures\\BEACH1.JPG"), "background1");
    EXPECT_NE(found, 0);
    EXPECT_EQ(engine.textureSize(found), (PixelSize{3, 2}));
    EXPECT_EQ(engine.loadTexture(fileIn(in, "..\\..\\etc\\passwd"), ""), 0);  // never outside the folder
    EXPECT_EQ(engine.loadTexture(fileIn(in, "missing.bmp"), ""), 0);
    EXPECT_EQ(engine.loadTexture(fileIn(in, ""), ""), 0);
    // One message for each of the three failed loads, and none for the one that succeeded.
    EXPECT_EQ(messages.size(), 3u);
    QDir(folder).removeRecursively();
}

TEST(RecordingEngine, FontsAreFoundByTheirNewestNameAndMeasureAsTheyDraw) {
    RecordingEngine3D engine;
    FontId first = engine.createFont("dreamoutmessage", {"DejaVu Sans", 12});
    FontId second = engine.createFont("dreamoutmessage", {"DejaVu Sans", 24, true});
    // Both fonts exist under the one name. The newest answers to it, and deleting that one brings
    // the older back rather than leaving the name empty.
    EXPECT_EQ(engine.fontByName("dreamoutmessage"), second);
    engine.deleteFont(second);
    EXPECT_EQ(engine.fontByName("dreamoutmessage"), first);
    EXPECT_EQ(engine.fontByName("other"), 0);

    PixelSize one = engine.textSize("Dreaming of words", first);
    PixelSize two = engine.textSize("Dreaming of words\r\nand more", first);
    EXPECT_GT(one.width, 50);
    EXPECT_FLOAT_EQ(two.height, 2 * one.height);
    EXPECT_FLOAT_EQ(two.width, one.width);  // the longer line sets the width
    // The drawn picture has to be as large as the measured text; otherwise a layout worked out
    // from textSize() would not fit what is shown.
    QImage drawn = drawTextPicture(engine.font(first)->style, "Dreaming of words", {1, 1, 1, 1});
    EXPECT_EQ(drawn.width(), static_cast<int>(one.width));
    EXPECT_EQ(drawn.height(), static_cast<int>(one.height));
    EXPECT_EQ(engine.textSize("x", 12345), (PixelSize{}));
}

TEST(RecordingEngine, CameraStepsAlongItsOwnAxesAndLooksAtPoints) {
    RecordingEngine3D engine;
    FakeHost host;
    ViewportId view = engine.createViewport(host, "Zuva3DB");
    engine.setCameraPosition(view, {0, 10, 0});
    engine.setCameraLookAt(view, {10, 10, 0});  // along +x: a yaw of 90
    expectNear(engine.cameraRotation(view), {0, 90, 0});
    // The steps are forward, up and right as the camera sees them. With a yaw of 90, forward is +x
    // and right is -z, so 5, 1 and 2 lead from (0 10 0) to (5 11 -2).
    engine.moveCameraRelative(view, 5, 1, 2);
    expectNear(engine.cameraPosition(view), {5, 11, -2});
    // The point shares the camera's x and z, so the direction has no level part and gives no yaw.
    // Only the pitch is checked for that reason.
    engine.setCameraLookAt(view, {5, 0, -2});  // straight down
    EXPECT_NEAR(engine.cameraRotation(view).x, 90, 1e-3);
}

TEST(RecordingEngine, ShuttingDownReleasesEverything) {
    RecordingEngine3D engine;
    engine.createActor("a");
    engine.createMaterial("m");
    engine.createFont("f", {});
    QImage p(1, 1, QImage::Format_RGB32);
    engine.createTexture(p, "t");
    engine.shutDown();
    EXPECT_TRUE(engine.objects().empty());
    EXPECT_TRUE(engine.textures().empty());
    EXPECT_TRUE(engine.materials().empty());
    EXPECT_EQ(engine.fontByName("f"), 0);
}

// ---- input

TEST(ViewInput, MovementIsCountedSinceTheLastReadAndFocusLossLetsGo) {
    InputState input;
    input.mouseMovedTo(100, 100);  // the first position moves nothing
    input.mouseMovedTo(110, 95);
    input.mouseMovedTo(112, 90);
    input.mouseButton(0, true);
    input.key(30, true);
    input.wheelTurned(2);
    MouseState s = input.takeMouseState();
    // The moves add up: 10 + 2 across and -5 - 5 down the y axis. Taking the state sets the
    // movement back to zero but leaves held buttons as they are.
    EXPECT_EQ(s.dx, 12);
    EXPECT_EQ(s.dy, -10);
    EXPECT_EQ(s.wheel, 2);
    EXPECT_TRUE(s.buttons[0]);
    EXPECT_TRUE(input.keyHeld(30));
    MouseState again = input.takeMouseState();
    EXPECT_EQ(again.dx, 0);
    EXPECT_TRUE(again.buttons[0]);  // still held
    input.releaseAll();
    EXPECT_FALSE(input.keyHeld(30));
    EXPECT_FALSE(input.takeMouseState().buttons[0]);
    // Nothing is checked afterwards; the call only has to return without harm for a button number
    // out of range.
    input.mouseButton(7, true);  // no such button: ignored
}

// Two windows feed one keyboard (a view and the full screen's typed box): the one that loses the
// keyboard lets go of its own keys and buttons, never of the other's.
TEST(ViewInput, AWindowLettingGoReleasesItsOwnPressesOnly) {
    InputState input;
    // Both windows write into the one shared input state, and each of these objects remembers what
    // its own window still holds down.
    PressesOfOneWindow view, fullScreen;
    view.key(input, 30, true);
    view.key(input, 31, true);
    // Released in the ordinary way, so that only key 30 and button 0 are left for letGo() to
    // release.
    view.key(input, 31, false);
    view.mouseButton(input, 0, true);
    fullScreen.key(input, 1, true);
    fullScreen.mouseButton(input, 1, true);
    view.letGo(input);
    EXPECT_FALSE(input.keyHeld(30));
    EXPECT_TRUE(input.keyHeld(1));
    MouseState s = input.takeMouseState();
    EXPECT_FALSE(s.buttons[0]);
    EXPECT_TRUE(s.buttons[1]);
    // The full screen losing the keyboard in turn lets go of what it pressed.
    fullScreen.letGo(input);
    EXPECT_FALSE(input.keyHeld(1));
    EXPECT_FALSE(input.takeMouseState().buttons[1]);
}

// ---- frames and the choice of back-end

TEST(FramePumpTest, RunsPassesUntilNoViewIsLeft) {
    int left = 3;
    // The pass returns whether a view is left. Counting down from 3 it answers true, true, false,
    // and the pass that answers false is counted too, which makes 3.
    FramePump pump([&] { return --left > 0; }, 1);
    pump.start();
    EXPECT_TRUE(pump.running());
    // Waits in short slices with an upper limit, so a pump that does not stop fails the test
    // instead of hanging it.
    for (int i = 0; i < 200 && pump.running(); ++i) zv::waitForEvents(5);
    EXPECT_FALSE(pump.running());
    EXPECT_EQ(pump.passes(), 3);
}

// With no view due before a change the pump rests between passes; a change (or a start) brings
// its next pass back to its interval, and a view due soon is waited for no longer than that.
TEST(FramePumpTest, RestsWhileNoViewIsDueAndWakesOnAChange) {
    int64_t due = -1;
    // After the pass come the interval (1 ms), the question of when a view is next due (-1 for
    // none), and the longest rest (300 ms).
    FramePump pump([] { return true; }, 1, [&] { return due; }, 300);
    const auto onePass = [&] {
        // Returns once the pass count has risen, since the new value of due shows in waitMs() only
        // after a further pass.
        const int before = pump.passes();
        for (int i = 0; i < 200 && pump.passes() == before; ++i) zv::waitForEvents(5);
    };
    pump.start();
    EXPECT_EQ(pump.waitMs(), 1);
    onePass();
    EXPECT_EQ(pump.waitMs(), 300) << "nothing due: it rests";
    pump.wake();
    EXPECT_EQ(pump.waitMs(), 1);
    due = 40;
    onePass();
    EXPECT_EQ(pump.waitMs(), 40);
    due = 0;
    onePass();
    // A view due at once still waits for the interval: the wait is kept between 1 and 300, so 0
    // becomes 1, 40 stays, and 5000 becomes 300.
    EXPECT_EQ(pump.waitMs(), 1);
    due = 5000;
    onePass();
    EXPECT_EQ(pump.waitMs(), 300);
    pump.start();  // started again while it rests: it wakes
    EXPECT_EQ(pump.waitMs(), 1);
    EXPECT_TRUE(pump.running());
    pump.stop();
}

TEST(EngineChoice, OgreOnlyOnX11WithADisplay) {
    // Both conditions have to hold; either one missing is enough to rule Ogre out.
    EXPECT_TRUE(ogreWanted("xcb", true));
    EXPECT_FALSE(ogreWanted("xcb", false));
    EXPECT_FALSE(ogreWanted("offscreen", true));
    EXPECT_FALSE(ogreWanted("wayland", true));
    // These tests run on the offscreen platform: the recording back-end.
    std::string why;
    EXPECT_EQ(startEngine(&why)->backendName(), "recording");
    // Falling back to the recording engine also has to leave a reason in the text that was passed
    // in.
    EXPECT_FALSE(why.empty());
}
