// Starting the 3D views and the render loop's passes on the recording back-end: the engine's
// shared objects made once, the four start modes, which windows a pass draws and in which order,
// and how a drag turns the head.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "3d/head/face_profiles.h"
#include "head_fixtures.h"
#include "support/program_process.h"
#include "support/stray_bytes.h"

using namespace zv::three_d;
using zvtest::HeadRig;

namespace {

// Compares whole strings, so a call logged with arguments is counted only when the full text is
// given. A call that was never made gives 0.
int count(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// The result points into the engine's own collection, so it must not outlive the rig. It is null
// when no material has the name; the caller asserts that before reading the colour.
const MaterialState* materialNamed(const RecordingEngine3D& engine, const std::string& name) {
    for (const auto& [id, material] : engine.materials())
        if (material.name == name) return &material;
    return nullptr;
}

}  // namespace

// ---- the engine's set-up

TEST(ThreeDSetUp, BindsFiveViewportsWithTheNarrowLensExceptFullScreen) {
    HeadRig rig;
    setUpEngine(rig.context);
    ASSERT_TRUE(rig.state.engineReady);
    EXPECT_TRUE(rig.state.renderLoopOn);
    // The windows load in the order the set-up asks for their handles, then their viewports bind.
    std::vector<std::string> hosts;
    // The log also holds other calls. The prefix with its space is 9 characters long, so "viewHost
    // Zuva3D" leaves "Zuva3D".
    for (const std::string& call : rig.windows.calls)
        if (call.rfind("viewHost ", 0) == 0) hosts.push_back(call.substr(9));
    // The five names come twice: entries one to five are the requests for the handles, six to ten
    // the binding in a different order. The whole list is compared, so an extra, missing or
    // swapped request fails.
    EXPECT_EQ(hosts, (std::vector<std::string>{"Zuva3D", "News3D", "Zuvaland3D", "Full3D", "Zuva3DB", "Zuvaland3D", "News3D",
                                               "Zuva3D", "Full3D", "Zuva3DB"}));
    for (ViewRole role : {ViewRole::Dream, ViewRole::News, ViewRole::Face, ViewRole::Full}) {
        const ViewportState* viewport = rig.engine.viewport(rig.state.viewport(role));
        ASSERT_NE(viewport, nullptr) << viewportName(role);
        EXPECT_EQ(viewport->name, viewportName(role));
        EXPECT_TRUE(viewport->autoResize);
        // The full-screen view is compared with a freshly made CameraState, not with fixed
        // numbers, so the check follows a change of the defaults. The other three views must have
        // 12 and 30000.
        EXPECT_FLOAT_EQ(viewport->camera.fieldOfView, role == ViewRole::Full ? CameraState{}.fieldOfView : 12.0f);
        EXPECT_FLOAT_EQ(viewport->camera.farPlane, role == ViewRole::Full ? CameraState{}.farPlane : 30000.0f);
    }
    // The room binds its own viewport.
    EXPECT_EQ(rig.state.viewport(ViewRole::Room), 0);
}

// The state keeps the lights by slot: 0 is the main light and the only one switched on, 1 and 2
// stand at x -300 and 300 and start switched off. Code that uses the lights depends on this order.
TEST(ThreeDSetUp, LightsAndMaterialsAsTheHeadAndTheRoomExpectThem) {
    HeadRig rig;
    setUpEngine(rig.context);
    const LightState* light = rig.engine.light(rig.state.lights[0]);
    const LightState* left = rig.engine.light(rig.state.lights[1]);
    const LightState* right = rig.engine.light(rig.state.lights[2]);
    ASSERT_TRUE(light && left && right);
    EXPECT_EQ(light->name, "light");
    EXPECT_EQ(light->position, (Vec3{0, 300, -300}));
    EXPECT_TRUE(light->enabled);
    EXPECT_EQ(left->position, (Vec3{-300, 0, -100}));
    EXPECT_FALSE(left->enabled);
    EXPECT_EQ(right->position, (Vec3{300, 0, -100}));
    EXPECT_FALSE(right->enabled);
    const MaterialState* hair = rig.engine.material(rig.state.hairMaterial);
    const MaterialState* userHair = rig.engine.material(rig.state.userHairMaterial);
    ASSERT_TRUE(hair && userHair);
    EXPECT_EQ(hair->name, "hair1");
    EXPECT_EQ(hair->specular, (Rgba{0.12f, 0.12f, 0.12f, 1}));
    EXPECT_EQ(userHair->name, "mat2");
    EXPECT_EQ(userHair->specular, (Rgba{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(hair->power, 20);
    // The two hair materials are reached through ids kept in the state; this one is looked up by
    // the name it was created with.
    const MaterialState* red = materialNamed(rig.engine, "red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->diffuse, (Rgba{1, 0, 0, 1}));
}

TEST(ThreeDSetUp, TheDreamFontTakesItsSizeInWholePointsHalvesToEven) {
    // The two sizes together pin the rounding. Rounding halves up would turn 36.5 into 37 and fail
    // the first pair; cutting off the fraction would turn 37.5 into 37 and fail the second.
    for (auto [size, points] : {std::pair{36.5, 36}, std::pair{37.5, 38}}) {
        // A new rig for each size, because the set-up makes the font from the settings it finds at
        // that moment. The size must therefore be in place before setUpEngine runs.
        HeadRig rig;
        rig.context.settings.dreamFont.size = size;
        rig.context.settings.dreamFont.bold = true;
        setUpEngine(rig.context);
        const FontState* font = rig.engine.font(rig.engine.fontByName("dreamoutmessage"));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->style.pointSize, points) << size;
        EXPECT_TRUE(font->style.bold);
    }
}

// ---- the four start modes

TEST(ThreeDStart, TheDreamViewFirstSetsUpLoadsItsPictureAndRunsNoLoop) {
    HeadRig rig;
    rig.start(StartingView::Dream);
    EXPECT_TRUE(rig.state.engineReady);
    EXPECT_TRUE(rig.state.viewStarted);
    EXPECT_FALSE(rig.state.faceLoaded);
    EXPECT_FALSE(rig.face.built());
    EXPECT_EQ(rig.loopsRun, 0);
    const TextureState* dream = rig.engine.texture(rig.state.dreamBackground);
    ASSERT_NE(dream, nullptr);
    // An id alone would not show that the picture was read, so the colour of a pixel is compared
    // as well.
    EXPECT_EQ(dream->picture.pixelColor(0, 0), QColor(40, 10, 90));
}

// The room start enters the loop but leaves viewStarted false and the dream picture unloaded,
// unlike a start with the dream view, which does the reverse on all three counts.
TEST(ThreeDStart, TheRoomFirstBuildsTheRoomAndNothingOfTheHead) {
    HeadRig rig;
    rig.start(StartingView::Room);
    EXPECT_EQ(count(rig.windows.calls, "buildRoom"), 1);
    EXPECT_EQ(rig.loopsRun, 1);
    EXPECT_FALSE(rig.state.viewStarted);
    EXPECT_FALSE(rig.state.faceLoaded);
    EXPECT_EQ(rig.state.dreamBackground, 0);
}

// Three starts run on one rig, so each finds what the one before left in the state. The loop count
// goes 0, 1, 2: the dream start adds nothing, the two head starts add one each.
TEST(ThreeDStart, TheHeadAfterTheDreamViewIsBuiltOnceAndLoops) {
    HeadRig rig;
    rig.start(StartingView::Dream);
    const TextureId firstDream = rig.state.dreamBackground;
    rig.start(StartingView::Head);
    EXPECT_TRUE(rig.state.faceLoaded);
    EXPECT_TRUE(rig.state.faceLipSync);
    EXPECT_TRUE(rig.face.built());
    EXPECT_EQ(rig.loopsRun, 1);
    EXPECT_EQ(count(rig.windows.calls, "showFaceLoaded"), 1);
    EXPECT_TRUE(rig.sliders.faceLoadedShown);
    // Each start reads the dream picture again; the old texture goes.
    EXPECT_NE(rig.state.dreamBackground, firstDream);
    // Looking up the old id must give null. Otherwise each further start would leave one more
    // unused texture in the engine.
    EXPECT_EQ(rig.engine.texture(firstDream), nullptr);

    // The actor's id is kept across the third start. A head built again would get another actor
    // and report showFaceLoaded a second time; the news start may add just the widening of its
    // window and one more loop.
    const ObjectId actor = rig.face.actor();
    rig.start(StartingView::HeadBesideNews);
    EXPECT_EQ(rig.face.actor(), actor);
    EXPECT_EQ(count(rig.windows.calls, "showFaceLoaded"), 1);
    EXPECT_EQ(count(rig.windows.calls, "widenNewsWindow"), 1);
    EXPECT_EQ(rig.loopsRun, 2);
    // The set-up ran once: one light named "light".
    int lights = 0;
    // Adds 1 for each light with that name. A second set-up on the same engine would make the sum
    // 2.
    for (const auto& [id, light] : rig.engine.lights()) lights += light.name == "light";
    EXPECT_EQ(lights, 1);
}

TEST(ThreeDStart, TheHeadWearsTheStartSetAndTheBeachAndAppliesLastRun) {
    HeadRig rig;
    // The profile must be on disk before the start, which reads it after putting on the default
    // look. The values here differ from those defaults, so each check shows that the profile won.
    rig.data.write("3DMedia/Data/Profiles/LastRun.3p1",
                   "TextureSet=Other\r\nHairColor=red\r\nHairModel=curly\r\nHappy=40\r\n\r\n");
    rig.start(StartingView::Head);
    EXPECT_EQ(rig.face.look().textureSet, "Other");
    EXPECT_EQ(rig.face.look().hairModel, "curly");
    EXPECT_EQ(rig.face.look().hairColor, "red");
    // The profile and the slider count in hundredths of the morph's weight: Happy=40 puts slider 5
    // at 40 and the smile at 0.4.
    EXPECT_FLOAT_EQ(rig.face.morphWeight("Face1Smile"), 0.4f);
    EXPECT_EQ(rig.sliders.sliderValue(5), 40);
    // The editor is told of the start's natural hair, then of the profile's curly one.
    EXPECT_EQ(rig.sliders.hairModelsShown, (std::vector<int>{1, 3}));
    // No "Background=": the beach the start put there stays.
    const TextureState* background = rig.engine.texture(rig.face.background());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->picture.pixelColor(0, 0), QColor(10, 120, 200));
    // This is the skin colour of the set "Other"; the default set's skin gives (100, 50, 50). The
    // check thus shows that the set's pictures were loaded, not just its name stored.
    EXPECT_EQ(rig.engine.texture(rig.face.partTexture(FacePart::Skin))->picture.pixelColor(0, 0), QColor(50, 100, 50));
}

// Stray bytes in "LastRun" and in the texture set it names: a NUL inside a name and a number, a
// line of stray bytes, no line end after the set's last line (a face profile's last line has its
// end: without it the profile was cut short). The start takes every value after them, and the next
// save of "LastRun" writes each one back.
TEST(ThreeDStart, StrayBytesInLastRunAndItsTextureSetSurviveAStartAndTheNextSave) {
    HeadRig rig;
    // Built by length, because a NUL written in a plain literal would end the text there when it
    // is joined to a string.
    const std::string nul(1, '\0');
    rig.data.write("3DMedia/TSets/Odd.tst", "SkinTexture=OSk" + nul + "in.jpg\r\n" + zvtest::kStrayBytes +
                                                "\r\nLTeethTexture=OTeethL.jpg");
    // "Be\x01" and "ach.jpg" are separate literals because a hex escape takes in all hex digits
    // that follow: joined, the "a" and "c" would become part of the escape.
    rig.data.write("3DMedia/Data/Profiles/LastRun.3p1", "TextureSet=O" + nul + "dd\r\nHairColor=red\r\nHappy=4" + nul +
                                                            "0\r\n" + zvtest::kStrayBytes +
                                                            "\r\nMad=25\r\nBackground=Be\x01" "ach.jpg\r\n");
    rig.start(StartingView::Head);
    // rfind with position 0 finds "tell" only at the very start of a call, so this asserts that no
    // message was shown to the user.
    for (const std::string& call : rig.windows.calls) EXPECT_EQ(call.rfind("tell", 0), std::string::npos) << call;
    // The NULs drop out: "O", NUL, "dd" names the set "Odd", and "4", NUL, "0" is read as 40.
    // Mad=25 stands behind the line of stray bytes, so reading it shows that this line does not
    // stop the profile.
    EXPECT_EQ(rig.face.look().textureSet, "Odd");
    EXPECT_EQ(rig.sliders.sliderValue(5), 40);
    EXPECT_EQ(rig.sliders.sliderValue(7), 25);
    EXPECT_EQ(rig.engine.texture(rig.face.partTexture(FacePart::Skin))->picture.pixelColor(0, 0), QColor(50, 100, 50));
    // The lower teeth come from the set's last line, the one without a line end, so a reader that
    // drops an unfinished last line would fail here.
    EXPECT_EQ(rig.engine.texture(rig.face.partTexture(FacePart::LowerTeeth))->picture.pixelColor(0, 0),
              QColor(50, 106, 50));
    std::string why;
    ASSERT_TRUE(saveFaceProfile(rig.face, rig.sliders, kLastRunProfile, why)) << why;
    // The file is compared byte for byte, which fixes the order of the keys and the blank line at
    // the end. Keys the input lacked are written too, the sliders as 0 and HairModel empty. The
    // NULs and the stray line are gone, but the \x01 in the background's name is kept.
    EXPECT_EQ(rig.data.read("3DMedia/Data/Profiles/LastRun.3p1"),
              "TextureSet=Odd\r\nHairColor=red\r\nHairModel=\r\nAsian=0\r\nAfrican=0\r\nArabic=0\r\nAge=0\r\n"
              "Happy=40\r\nSad=0\r\nMad=25\r\nThin=0\r\nFat=0\r\nPellira=0\r\nTesmo=0\r\nBackground=Be\x01"
              "ach.jpg\r\n\r\n");
}

// A profile that is not there is no error: the default look stays and no message appears. A
// profile that is there but cannot be read is told to the user.
TEST(ThreeDStart, WithoutLastRunTheHeadKeepsItsDefaultsQuietly) {
    HeadRig rig;
    rig.start(StartingView::Head);
    EXPECT_EQ(rig.face.look().textureSet, "Pellira");
    EXPECT_EQ(rig.face.look().hairModel, "natural");
    EXPECT_EQ(rig.face.look().hairColor, "blond");
    EXPECT_EQ(rig.engine.texture(rig.face.partTexture(FacePart::Skin))->picture.pixelColor(0, 0), QColor(100, 50, 50));
    for (const std::string& call : rig.windows.calls) EXPECT_EQ(call.rfind("tell", 0), std::string::npos) << call;
}

TEST(ThreeDStart, ABrokenLastRunIsToldAndTheHeadStillStarts) {
    HeadRig rig;
    rig.data.write("3DMedia/Data/Profiles/LastRun.3p1", "TextureSet=Other\r\nMad=very\r\n");
    rig.start(StartingView::Head);
    EXPECT_TRUE(rig.state.faceLoaded);
    // TextureSet=Other is a good line and stands before the bad one, yet it is not taken: a
    // profile is applied as a whole or not at all.
    EXPECT_EQ(rig.face.look().textureSet, "Pellira");
    ASSERT_FALSE(rig.windows.calls.empty());
    bool told = false;
    for (const std::string& call : rig.windows.calls) told = told || call.find("\"Mad=\"") != std::string::npos;
    EXPECT_TRUE(told);
}

// "LastRun" that gives no profile (a folder or a link to nothing in its place, emptied, junk, its
// last line cut off): the head starts with its first look, the user is told once with the file's
// path and why, and the close's save keeps the file as it is. A "LastRun" that reads is saved.
TEST(ThreeDStart, ALastRunThatGivesNoProfileIsToldWithWhyAndKeptFromTheSave) {
    const std::string whole = "TextureSet=Other\r\nHairColor=red\r\nHappy=25\r\nBackground=\r\n\r\n";
    std::string junk(600, '\0');
    unsigned state = 94;
    // The seed is fixed, so the same 600 bytes come out on each run. Unsigned arithmetic wraps by
    // definition, and the shift takes higher bits because the low bits of such a generator repeat
    // after a few steps.
    for (char& c : junk) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    // damage puts the broken thing at the profile's path; why is the part of the message that must
    // name the reason. For the half file, 29 of 58 bytes remain, so it breaks off at
    // "HairColor=r".
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
        const char* why;
    } const cases[] = {
        {"a folder", [](const std::filesystem::path& file) { std::filesystem::create_directories(file); }, "Is a directory"},
        {"a link to nothing",
         [](const std::filesystem::path& file) { std::filesystem::create_symlink(file.parent_path() / "gone" / "LastRun.3p1", file); },
         "which is not there"},
        {"emptied", [](const std::filesystem::path& file) { std::ofstream(file, std::ios::binary) << ""; }, "Is empty"},
        {"junk", [&junk](const std::filesystem::path& file) { std::ofstream(file, std::ios::binary) << junk; },
         "Holds bytes that are no text"},
        {"cut in half",
         [&whole](const std::filesystem::path& file) { std::ofstream(file, std::ios::binary) << whole.substr(0, whole.size() / 2); },
         "Ends in the middle of a line"},
        {"a text of no profile", [](const std::filesystem::path& file) { std::ofstream(file, std::ios::binary) << "Dear diary,\r\n"; },
         "no line of a face profile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadRig rig;
        const std::filesystem::path file = std::filesystem::path(rig.data.root()) / "3DMedia/Data/Profiles/LastRun.3p1";
        // Neither an output stream nor create_symlink makes missing folders, so the parent has to
        // exist before damage runs.
        std::filesystem::create_directories(file.parent_path());
        c.damage(file);
        // Read after the damage and before the start, so that the comparison at the end covers
        // both the start and the save.
        const std::string before = zvtest::fileText(file);
        rig.start(StartingView::Head);
        EXPECT_TRUE(rig.state.faceLoaded);
        // The half file still holds a complete TextureSet=Other line, but nothing of it may show:
        // the look and slider 5 stay at their defaults.
        EXPECT_EQ(rig.face.look().textureSet, "Pellira");
        EXPECT_EQ(rig.sliders.sliderValue(5), 0);
        std::vector<std::string> told;
        for (const std::string& call : rig.windows.calls)
            if (call.find("LastRun") != std::string::npos) told.push_back(call);
        // An ASSERT, because the lines below read told[0].
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("3DMedia/Data/Profiles/LastRun.3p1"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find(c.why), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("The file is kept as it is"), std::string::npos) << told[0];
        EXPECT_TRUE(lastRunKeptUnread());
        // The save the program makes on closing. Without the kept-unread mark it would replace the
        // user's file with the default look.
        saveLastRunProfile();
        EXPECT_EQ(std::filesystem::is_directory(file), std::string(c.name) == "a folder");
        EXPECT_EQ(zvtest::fileText(file), before);
    }
    // The mark is asked for without a rig and was true in each case above. A start that reads a
    // good file must leave it false, or the next save would be held back.
    HeadRig rig;
    rig.data.write("3DMedia/Data/Profiles/LastRun.3p1", whole);
    rig.start(StartingView::Head);
    EXPECT_FALSE(lastRunKeptUnread());
    EXPECT_EQ(rig.sliders.sliderValue(5), 25);
}

// ---- the render loop's pass

TEST(RenderPass, NothingIsDrawnWhileTheLoopIsOff) {
    // The head is built and its window shown, so the switched-off loop is the one thing left that
    // can keep the frame from being presented.
    HeadRig rig;
    rig.start(StartingView::Head);
    rig.windows.shown[ViewRole::Face] = true;
    rig.state.renderLoopOn = false;
    EXPECT_FALSE(renderPass(rig.context));
    EXPECT_FALSE(rig.engine.viewport(rig.state.viewport(ViewRole::Face))->lastPresented);
}

// After a dream start the face has a viewport but no head, so its shown window must be skipped
// without stopping the pass for the others.
TEST(RenderPass, TheFaceBeforeItIsBuiltIsNotDrawnWhileTheDreamViewIs) {
    HeadRig rig;
    rig.start(StartingView::Dream);
    rig.windows.shown[ViewRole::Face] = true;
    rig.windows.shown[ViewRole::Dream] = true;
    rig.windows.calls.clear();
    EXPECT_TRUE(renderPass(rig.context));
    EXPECT_FALSE(rig.engine.viewport(rig.state.viewport(ViewRole::Face))->lastPresented);
    EXPECT_EQ(rig.windows.calls, std::vector<std::string>{"drawDreamFrame"});
}

TEST(RenderPass, FaceAndNewsShowTheSameHeadEachOverItsOwnBackgroundInOrder) {
    HeadRig rig;
    rig.start(StartingView::Head);
    for (ViewRole role : {ViewRole::Face, ViewRole::News, ViewRole::Dream, ViewRole::Room}) rig.windows.shown[role] = true;
    // The news window gets a size of its own, so the rectangles below show that each background is
    // fitted to its own window: here it runs from 1 to 600 across and down to 450.
    rig.windows.hosts[ViewRole::News].size = {600, 450};
    std::vector<std::string> order;
    // Both logs are emptied after the start, so the counts and lists below hold nothing but this
    // one pass.
    rig.engine.clearCalls();
    rig.windows.calls.clear();
    // Notes how many engine calls had been made when the dream frame was drawn. If that equals the
    // final number, no engine call followed, so both presents came earlier.
    rig.windows.onDrawDream = [&] { order.push_back("dream after " + std::to_string(rig.engine.calls().size())); };
    renderPass(rig.context);
    for (ViewRole role : {ViewRole::Face, ViewRole::News}) {
        const FrameState& frame = *rig.engine.viewport(rig.state.viewport(role))->lastPresented;
        EXPECT_EQ(frame.objects, (std::vector<ObjectId>{rig.face.actor(), rig.face.hair()}));
        ASSERT_EQ(frame.pictures.size(), 1u);
        EXPECT_EQ(frame.pictures[0].texture, rig.face.background());
        EXPECT_FALSE(frame.pictures[0].overObjects);
        const PixelSize size = rig.windows.hosts[role].size;
        EXPECT_FLOAT_EQ(frame.pictures[0].rect.left, 1);
        EXPECT_FLOAT_EQ(frame.pictures[0].rect.right, size.width);
        EXPECT_FLOAT_EQ(frame.pictures[0].rect.bottom, size.height);
    }
    // Both head frames were presented before the dream frame, and the room came last.
    EXPECT_EQ(count(rig.engine.calls(), "present()"), 2);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], "dream after " + std::to_string(rig.engine.calls().size()));
    EXPECT_EQ(rig.windows.calls, (std::vector<std::string>{"drawDreamFrame", "drawRoomFrame"}));
}

// Releasing sets the view's slot to 0, and the next pass over a shown window takes 0 as the sign
// to bind again. The new viewport must get the narrow lens too, not the camera's default.
TEST(RenderPass, AWindowLoadedAgainGetsANewViewport) {
    HeadRig rig;
    rig.start(StartingView::Head);
    rig.windows.shown[ViewRole::Face] = true;
    const ViewportId first = rig.state.viewport(ViewRole::Face);
    releaseViewport(rig.engine, rig.state, ViewRole::Face);
    EXPECT_EQ(rig.state.viewport(ViewRole::Face), 0);
    renderPass(rig.context);
    const ViewportId second = rig.state.viewport(ViewRole::Face);
    EXPECT_NE(second, 0);
    EXPECT_NE(second, first);
    EXPECT_FLOAT_EQ(rig.engine.viewport(second)->camera.fieldOfView, 12);
    EXPECT_TRUE(rig.engine.viewport(second)->lastPresented);
}

// ---- head turning

TEST(HeadTurning, ADragTurnsWithinItsLimitsAndLooksToTheSide) {
    struct Case {
        Vec3 from;
        int dx, dy;
        Vec3 to;
        std::optional<float> left, right;
    };
    // Sideways, the eyes follow while the turn is not 0 and stays under 30: 20 + 9 = 29 gives
    // 29/45, 20 + 10 = 30 gives none. Up and down stops at 45, so 40 + 10 becomes 45. Past 180 the
    // head jumps to the opposite end and the excess is lost: 170 + 20 becomes -180, not -170.
    const Case cases[] = {
        {{0, 20, 0}, 9, 0, {0, 29, 0}, 29.0f / 45, std::nullopt},
        {{0, 0, 0}, -10, 0, {0, -10, 0}, std::nullopt, 10.0f / 45},
        {{0, 20, 0}, 10, 0, {0, 30, 0}, std::nullopt, std::nullopt},
        {{0, -20, 0}, -10, 0, {0, -30, 0}, std::nullopt, std::nullopt},
        {{0, 5, 0}, -5, 0, {0, 0, 0}, std::nullopt, std::nullopt},
        {{40, 0, 3}, 0, 10, {45, 0, 3}, std::nullopt, std::nullopt},
        {{-40, 0, 0}, 0, -10, {-45, 0, 0}, std::nullopt, std::nullopt},
        {{0, 170, 0}, 20, 0, {0, -180, 0}, std::nullopt, std::nullopt},
        {{0, -175, 0}, -6, 0, {0, 180, 0}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        MouseState mouse;
        mouse.dx = c.dx;
        mouse.dy = c.dy;
        mouse.buttons[0] = true;
        std::optional<HeadTurn> turn = turnHead(c.from, mouse);
        ASSERT_TRUE(turn);
        EXPECT_EQ(turn->rotation, c.to) << c.from.y << " + " << c.dx;
        // An empty value means the look is left unset, which differs from a look of 0. The floats
        // are compared exactly, so the code must divide by 45 in the same way.
        EXPECT_EQ(turn->lookLeft, c.left) << c.to.y;
        EXPECT_EQ(turn->lookRight, c.right) << c.to.y;
    }
    MouseState noButton;
    noButton.dx = 10;
    EXPECT_FALSE(turnHead({}, noButton));
}

// The mouse goes from (100, 100) to (110, 104) with the button down. The 4 down turns about x and
// the 10 across about y, giving (4, 10, 0).
TEST(HeadTurning, OnlyADragInTheFocusedFaceTurnsFaceAndHairTogether) {
    HeadRig rig;
    rig.start(StartingView::Head);
    rig.windows.shown[ViewRole::Face] = true;
    rig.engine.input().mouseMovedTo(100, 100);
    rig.engine.input().mouseButton(0, true);
    rig.engine.input().mouseMovedTo(110, 104);
    renderPass(rig.context);  // the focus is elsewhere: nothing turns, nothing is read
    EXPECT_EQ(rig.face.rotation(), (Vec3{}));
    rig.windows.focus[ViewRole::Face] = true;
    // The pass without focus did not use up the movement, so this one still finds the full drag of
    // 10 and 4.
    renderPass(rig.context);
    EXPECT_EQ(rig.face.rotation(), (Vec3{4, 10, 0}));
    // The hair is an object of its own in the engine; if it were not turned with the actor, it
    // would stay behind as the face moves.
    EXPECT_EQ(rig.engine.rotation(rig.face.hair()), (Vec3{4, 10, 0}));
    EXPECT_FLOAT_EQ(rig.face.morphWeight("Face1LookLeft"), 10.0f / 45);
    rig.engine.input().mouseButton(0, false);
    // A move of 40 and 46 with the button up must leave the rotation where the drag put it.
    rig.engine.input().mouseMovedTo(150, 150);
    renderPass(rig.context);
    EXPECT_EQ(rig.face.rotation(), (Vec3{4, 10, 0}));
}
