// Landscapes, mini-meshes and 3D lines on the recording back-end, and the height-field maths
// both back-ends answer from.
#include <gtest/gtest.h>

#include <QImage>

#include "3d/engine/height_field.h"
#include "3d/engine/recording_engine.h"
#include "model_fixtures.h"

using namespace zv::three_d;

namespace {

// The callback is a plain function pointer, so only lambdas that capture nothing fit. Keep its
// results within 0 to 255, because qRgb keeps just the low eight bits of each channel: 256 would
// come out as black.
QImage rows(int width, int height, int (*greyOf)(int column, int row)) {
    QImage p(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int g = greyOf(x, y);
            p.setPixel(x, y, qRgb(g, g, g));
        }
    return p;
}

}  // namespace

// A terrain side is a power of two plus one, the smallest that is not below the picture's side,
// held between 17 and 513. So 17 stays 17, 18 goes up to 33, and 1024 would need 1025 but stops at
// 513.
TEST(HeightField, SamplesComeInTheSizesTheTerrainTakes) {
    struct Case {
        int side;
        int samples;
    } cases[] = {{1, 17}, {16, 17}, {17, 17}, {18, 33}, {64, 65}, {256, 257}, {257, 257}, {1024, 513}, {5000, 513}};
    for (const Case& c : cases) EXPECT_EQ(terrainSamplesFor(c.side), c.samples) << c.side;
    // The second argument replaces the upper limit of 513.
    EXPECT_EQ(terrainSamplesFor(1024, 129), 129);
}

TEST(HeightField, ResamplingKeepsTheCornersAndTheRampOfThePicture) {
    // Grey rises along x from 0 to 252 and does not change along the rows.
    HeightField f = HeightField::fromPicture(rows(64, 40, [](int x, int) { return x * 4; }));
    // The longer side of the 64 by 40 picture decides: 64 asks for 65 samples, and both axes get
    // that many.
    ASSERT_EQ(f.samples(), 65);
    EXPECT_FLOAT_EQ(f.grey(0, 0), 0);
    EXPECT_FLOAT_EQ(f.grey(64, 64), 252);
    // Sample 32 of 0 to 64 is halfway, which falls on picture column 31.5, and 31.5 * 4 = 126.
    // This needs blending between columns 31 and 32; the nearest pixel alone would give 124 or
    // 128.
    EXPECT_NEAR(f.grey(32, 10), 126, 0.01);
    // greyAt takes fractions of the ground's sides instead of sample numbers, so 0.5 meets the
    // same halfway column.
    EXPECT_NEAR(f.greyAt(0.5f, 0.9f), 126, 0.01);
    EXPECT_FLOAT_EQ(f.greyAt(-3, 0.5f), 0);  // clamped to the edge
    EXPECT_FLOAT_EQ(f.greyAt(7, 0.5f), 252);
    EXPECT_FLOAT_EQ(f.lowest(), 0);
    EXPECT_FLOAT_EQ(f.highest(), 252);
    // A null picture gives a field without samples instead of an error, and callers have to ask
    // empty().
    EXPECT_TRUE(HeightField::fromPicture(QImage()).empty());
}

TEST(HeightField, GroundHeightFollowsPlacementScaleAndThePicturesRows) {
    // The first half of the rows white: they lie at the least z.
    HeightField f = HeightField::fromPicture(rows(32, 32, [](int, int y) { return y < 16 ? 255 : 0; }));
    // 16 chunks at the level's scale 1: corner (-1024, 0, -1024), horizontal scale 0.5, height 2.
    LandscapePlacement place{{-1024, 10, -1024}, {0.5f, 2, 0.5f}, 16};
    // A chunk is 256 units before scaling: 16 * 256 * 0.5 = 2048, which reaches from -1024 to
    // 1024.
    EXPECT_FLOAT_EQ(place.width(), 2048);
    // z = -900 is 124 units in from the near edge, about 0.06 of the depth, so it meets the white
    // rows. The grey is scaled first and the placement's y added after.
    EXPECT_FLOAT_EQ(groundHeight(f, place, 0, -900), 10 + 255 * 2);
    EXPECT_FLOAT_EQ(groundHeight(f, place, 0, 900), 10);
    EXPECT_FLOAT_EQ(groundHeight(f, place, 5000, -5000), 10 + 255 * 2);  // the nearest edge
    // Without samples the answer is plain 0; the placement's own y of 10 is not added.
    EXPECT_FLOAT_EQ(groundHeight(HeightField(), place, 0, 0), 0);
    // The box takes its y from the lowest and highest grey, not from the full grey range: 10 + 0 *
    // 2 and 10 + 255 * 2.
    Box box = landscapeBox(f, place);
    EXPECT_FLOAT_EQ(box.minimum.x, -1024);
    EXPECT_FLOAT_EQ(box.maximum.x, 1024);
    EXPECT_FLOAT_EQ(box.minimum.z, -1024);
    EXPECT_FLOAT_EQ(box.maximum.z, 1024);
    EXPECT_FLOAT_EQ(box.minimum.y, 10);
    EXPECT_FLOAT_EQ(box.maximum.y, 520);
}

TEST(RecordingLandscape, GeneratesFromAPictureAndAnswersHeightsAndItsBox) {
    zvtest::TempFolder folder;
    // BMP stores the greys without loss, so the heights below can be compared exactly. The capital
    // H matters, since the landscape is asked for under a lower-case name.
    rows(64, 64, [](int x, int) { return x < 32 ? 200 : 0; }).save(QString::fromStdString(folder.file("Hills.bmp")));
    RecordingEngine3D engine;
    std::vector<std::string> messages;
    // The sink gathers every message from here on, so the count checked further down also shows
    // that the successful calls stayed silent.
    engine.setMessageSink([&](const std::string& m) { messages.push_back(m); });
    ObjectId land = engine.createLandscape("land1");
    EXPECT_EQ(engine.objectName(land), "land1");
    EXPECT_EQ(engine.landscapeHeight(land, 0, 0), 0);  // no ground yet
    ASSERT_TRUE(engine.generateLandscape(land, fileIn(folder.path(), "hills.bmp"), 8));  // found without regard to case
    // Scale and position are set after the ground is generated, so the heights must follow the
    // current placement and not the one at generation.
    engine.setScale(land, {0.5f, 1, 0.5f});
    engine.setPosition(land, {-512, 0, -512});
    // Eight chunks at scale 0.5 span 1024 units from -512. x = -400 is 112 units in, about 0.11 of
    // the width or picture column 7, which is in the grey half; x = 400 is near column 57 and
    // black.
    EXPECT_FLOAT_EQ(engine.landscapeHeight(land, -400, 0), 200);
    EXPECT_FLOAT_EQ(engine.landscapeHeight(land, 400, 0), 0);
    Box box = engine.boundingBox(land);
    EXPECT_FLOAT_EQ(box.maximum.x, 512);
    EXPECT_FLOAT_EQ(box.maximum.y, 200);
    EXPECT_EQ(engine.groupCount(land), 1);
    TextureId colour = engine.createTexture(rows(4, 4, [](int, int) { return 90; }), "landscapecolor1");
    // A landscape has one group, so setting all groups must reach group 0.
    engine.setTexture(land, colour, kAllGroups);
    EXPECT_EQ(engine.object(land)->groups[0].texture, colour);

    // A picture that is not there, or no chunks: a message, and the ground stays.
    EXPECT_FALSE(engine.generateLandscape(land, folder.file("missing.bmp"), 8));
    EXPECT_FALSE(engine.generateLandscape(land, folder.file("Hills.bmp"), 0));
    // One message for each of the two refused calls.
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_FLOAT_EQ(engine.landscapeHeight(land, -400, 0), 200);
    // Not a landscape, or gone: nothing.
    ObjectId mesh = engine.createMesh("rock");
    EXPECT_FALSE(engine.generateLandscape(mesh, folder.file("Hills.bmp"), 8));
    EXPECT_EQ(engine.landscapeHeight(mesh, 0, 0), 0);
    engine.destroy(land);
    EXPECT_EQ(engine.landscapeHeight(land, -400, 0), 0);
}

TEST(RecordingMiniMesh, KeepsItsSlotsAndRefusesOnesOutOfRange) {
    RecordingEngine3D engine;
    ObjectId blade = engine.createMesh("GrassMesh1");
    ObjectId grass = engine.createMiniMesh(4, "grass1");
    engine.setMiniMeshModel(grass, blade);
    EXPECT_EQ(engine.miniMeshSlotCount(grass), 4);
    EXPECT_EQ(engine.object(grass)->miniMeshModel, blade);
    // New slots start switched off, so a slot shows nothing until it is enabled.
    for (const MiniMeshSlot& s : engine.object(grass)->instances) EXPECT_FALSE(s.on);
    int64_t edits = engine.object(grass)->slotEdits;
    engine.enableMiniMeshSlot(grass, 3, true);
    engine.setMiniMeshPosition(grass, 3, {1, 2, 3});
    engine.setMiniMeshScale(grass, 3, {1, 0.8f, 1});
    engine.setMiniMeshRotation(grass, 3, {0, 240, 0});
    const MiniMeshSlot& s = engine.object(grass)->instances[3];
    EXPECT_TRUE(s.on);
    EXPECT_EQ(s.position, (Vec3{1, 2, 3}));
    EXPECT_EQ(s.scale, (Vec3{1, 0.8f, 1}));
    EXPECT_EQ(s.rotation, (Vec3{0, 240, 0}));
    EXPECT_GT(engine.object(grass)->slotEdits, edits);
    // These are the two neighbours of the valid range 0 to 3, where an off-by-one check would let
    // a write through.
    for (int bad : {-1, 4}) {
        engine.enableMiniMeshSlot(grass, bad, true);
        engine.setMiniMeshPosition(grass, bad, {9, 9, 9});
    }
    int on = 0;
    for (const MiniMeshSlot& slot : engine.object(grass)->instances) on += slot.on;
    // Only slot 3 may be on, which shows that the refused indices were not wrapped or clamped onto
    // a real slot.
    EXPECT_EQ(on, 1);
    EXPECT_EQ(engine.miniMeshSlotCount(blade), 0);  // a mesh has no slots
    // A negative count gives a mini-mesh with no slots.
    EXPECT_EQ(engine.miniMeshSlotCount(engine.createMiniMesh(-5, "none")), 0);
    // An unknown mesh id clears the binding; the blade bound earlier is not kept.
    engine.setMiniMeshModel(grass, 999);  // no such mesh: nothing bound
    EXPECT_EQ(engine.object(grass)->miniMeshModel, 0);
}

TEST(RecordingLines, GoIntoTheActiveFrameOnly) {
    RecordingEngine3D engine;
    struct : RenderHost {
        uint64_t nativeWindow() override { return 0; }
        PixelSize pixelSize() override { return {100, 100}; }
    } host;
    engine.drawLine({0, 0, 0}, {1, 1, 1}, -1, -2);  // no viewport yet: dropped
    ViewportId view = engine.createViewport(host, "Zuva3D");
    engine.setActiveViewport(view);
    engine.clear(0);
    engine.drawLine({0, 0, 0}, {1, 1, 1}, -1, -2);
    // Exactly one line: the one drawn before there was a viewport was not held back for this
    // frame.
    ASSERT_EQ(engine.frameInProgress().lines.size(), 1u);
    EXPECT_EQ(engine.frameInProgress().lines[0].toColor, -2);
    // Presenting hands the frame to the viewport's lastPresented and leaves an empty one in
    // progress, so lines have to be drawn again for each frame.
    engine.present();
    EXPECT_EQ(engine.viewport(view)->lastPresented->lines.size(), 1u);
    EXPECT_TRUE(engine.frameInProgress().lines.empty());
}
