// Models written by the project's .X writer come back through assimp as they were written (with
// the mirror into the renderer's world), and the import's mends: bad files, targets of another
// layout, too many bones and animations without a skeleton are skipped with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "3d/engine/model_import.h"
#include "3d/engine/recording_engine.h"
#include "model_fixtures.h"
#include "zv/files.h"

using namespace zv::three_d;
using zvtest::GridModel;
using zvtest::TempFolder;

namespace {

// Compares each axis by itself without ending the test, so one failure shows every axis that is
// off.
void expectNearPoint(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A mouth: the grid's lower middle moves down by 0.2.
zv::xfile::Vec3 openMouth(zv::xfile::Vec3 p) {
    // On the default grid this takes the rows at y -0.5 and -1 and the columns at x -0.5, 0 and
    // 0.5: six vertices. The limit of 0.6 lies between two columns, so rounding cannot move a
    // vertex across it.
    if (p.y < 0 && std::abs(p.x) < 0.6f) p.y -= 0.2f;
    return p;
}

// Collects what the engine tells the user. The sink holds this object's address, so a Recorder
// must stay where it was made. The messages are declared before the engine and so are destroyed
// after it.
struct Recorder {
    std::vector<std::string> messages;
    RecordingEngine3D engine;
    Recorder() {
        engine.setMessageSink([this](const std::string& m) { messages.push_back(m); });
    }
};

}  // namespace

// Takes the plainest grid through writer and importer and checks what later tests build on: one
// group, shared corners, the mirrored z, the material and the texture coordinates.
TEST(ModelImport, AGridComesBackMergedMirroredAndWithItsMaterial) {
    TempFolder folder;
    GridModel grid;
    grid.texture = "skin.bmp";
    std::string error;
    auto model = importModel(zvtest::writeGrid(folder.path(), "grid.x", grid), error);
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->groups.size(), 1u);
    const ImportedGroup& g = model->groups[0];
    EXPECT_EQ(g.vertices.size(), 25u);  // 5 x 5 corners, however the reader unrolls them
    // 16 cells of two triangles with three corners each: 96 indices, which merging the vertices
    // must not change.
    EXPECT_EQ(g.indices.size(), 4u * 4u * 2u * 3u);
    EXPECT_EQ(g.fileVertex.size(), g.vertices.size());
    expectNearPoint(model->bounds.minimum, {-1, -1, 0});
    expectNearPoint(model->bounds.maximum, {1, 1, 0});
    // The normal faced the camera at -z in the file's world: +z in the renderer's.
    expectNearPoint(g.vertices[0].normal, {0, 0, 1});
    ASSERT_FALSE(model->materials.empty());
    EXPECT_EQ(model->materials[g.material].texture, "skin.bmp");
    EXPECT_TRUE(model->bones.empty());
    // Texture coordinates keep the top-left origin they were written with.
    for (const ImportedVertex& v : g.vertices) {
        // The written u is column / 4 and x is -1 + 2 * column / 4, so u can be had back from x.
        // The corner at (0.5, 0.5) must carry u 0.75 and v 0.25; a flipped v would give 0.75
        // there.
        EXPECT_NEAR(v.u, (v.position.x + 1) / 2, 1e-5);
        EXPECT_NEAR(v.v, (1 - v.position.y) / 2, 1e-5);
    }
}

// The bones must keep their order and parents, and the animation keys must come back as changes
// from the rest pose, not as the absolute places the file holds.
TEST(ModelImport, SkeletonBindPoseAndAnimationKeysAsDeltas) {
    TempFolder folder;
    GridModel grid;
    grid.skeleton = true;
    grid.animation = true;
    grid.extraBones = 2;
    std::string error;
    auto model = importModel(zvtest::writeGrid(folder.path(), "skinned.x", grid), error);
    ASSERT_TRUE(model) << error;
    std::vector<std::string> names;
    for (const ImportedBone& b : model->bones) names.push_back(b.name);
    // Pre-order: a parent before its children, in the file's order.
    EXPECT_EQ(names, (std::vector<std::string>{"Root", "Head", "Extra0", "Extra1"}));
    // Parents are indices into the same list: Head follows Root at 0, and Extra1 follows Extra0 at
    // 2.
    EXPECT_EQ(model->bones[1].parent, 0);
    EXPECT_EQ(model->bones[3].parent, 2);
    expectNearPoint(boneModelTransform(*model, model->boneIndex("Head")).position, {1, 0, 0});
    for (const ImportedVertex& v : model->groups[0].vertices) {
        ASSERT_FALSE(v.weights.empty());
        // The first two vertices also follow an extra bone at weight 0.5; the head with its weight
        // of 1 must still come first there.
        EXPECT_EQ(v.weights[0].bone, 1);
    }
    ASSERT_EQ(model->animations.size(), 1u);
    const ImportedAnimation& turn = model->animations[0];
    EXPECT_DOUBLE_EQ(turn.ticksPerSecond, 4800);
    EXPECT_DOUBLE_EQ(turn.lengthTicks, 4800);
    // Finds the track by its bone, so the test does not depend on the order of the tracks.
    auto track = std::find_if(turn.tracks.begin(), turn.tracks.end(), [](const BoneTrack& t) { return t.bone == 1; });
    ASSERT_NE(track, turn.tracks.end());
    // One key for each 1200 ticks from 0 to 4800, both ends included.
    ASSERT_EQ(track->keys.size(), 5u);
    // The head stays where it stands (no change of place) and turns by a quarter about z at the end.
    expectNearPoint(track->keys.front().delta.position, {0, 0, 0});
    expectNearPoint(track->keys.back().delta.position, {0, 0, 0});
    const Quaternion& first = track->keys.front().delta.rotation;
    const Quaternion& last = track->keys.back().delta.rotation;
    // A quaternion and its negative are the same rotation, so only sizes are compared. The last
    // key turns by 90 degrees, half of which is 45, so w and z are both about 0.707.
    EXPECT_NEAR(std::abs(first.w), 1, 1e-4);
    EXPECT_NEAR(std::abs(last.w), std::cos(M_PI / 4), 1e-4);
    EXPECT_NEAR(std::abs(last.z), std::sin(M_PI / 4), 1e-4);
}

// A morph target is stored as offsets from the reference, one for each merged vertex of the base
// model. This needs base and target files with the same vertex layout.
TEST(ModelImport, MorphOffsetsFollowTheBaseMergeAndOtherLayoutsAreRefused) {
    TempFolder folder;
    GridModel base;
    std::string basePath = zvtest::writeGrid(folder.path(), "base.x", base);
    GridModel mouth = base;
    mouth.displace = openMouth;
    std::string mouthPath = zvtest::writeGrid(folder.path(), "mouth.x", mouth);
    GridModel coarse;
    // 3 x 3 corners against the base's 5 x 5, so its vertices cannot be paired with the base's.
    coarse.cells = 2;
    std::string coarsePath = zvtest::writeGrid(folder.path(), "coarse.x", coarse);

    std::string error;
    auto model = importModel(basePath, error);
    auto reference = importPositions(basePath, error);
    auto target = importPositions(mouthPath, error);
    ASSERT_TRUE(model && reference && target) << error;
    // The reference is the base file itself, read for its positions; the difference between it and
    // the target gives the offsets, laid out by the model's merged vertices.
    auto offsets = morphOffsets(*model, *reference, *target, error);
    ASSERT_TRUE(offsets);
    ASSERT_EQ((*offsets)[0].size(), model->groups[0].vertices.size());
    for (size_t i = 0; i < (*offsets)[0].size(); ++i) {
        const Vec3& p = model->groups[0].vertices[i].position;
        // The same rule as openMouth, asked of the base position: the vertex at (0.5, -0.5) moves
        // by -0.2, the one at (1, -0.5) by nothing. An offset given to the wrong merged vertex
        // would show here.
        float expected = (p.y < 0 && std::abs(p.x) < 0.6f) ? -0.2f : 0;
        EXPECT_NEAR((*offsets)[0][i].y, expected, 1e-5) << i;
        EXPECT_NEAR((*offsets)[0][i].x, 0, 1e-6);
    }
    auto other = importPositions(coarsePath, error);
    ASSERT_TRUE(other);
    EXPECT_FALSE(morphOffsets(*model, *reference, *other, error));
    EXPECT_NE(error.find("layout"), std::string::npos);
}

// Four ways a file can fail: cut short, empty, absent, and well formed but with too many bones.
// Each must give exactly one message and leave the actor without groups.
TEST(ModelImport, FilesThatCannotBeUsedAreSkippedWithAMessage) {
    TempFolder folder;
    // The mesh announces three vertices and the text ends within the first.
    zv::writeFileAtomic(folder.file("broken.x"), "xof 0303txt 0032\nFrame Root { Mesh { 3; 0.0;0.0; }");
    zv::writeFileAtomic(folder.file("empty.x"), "");
    GridModel many;
    many.skeleton = true;
    // 17 x 17 corners make 289 vertices for the bones to be spread over.
    many.cells = 16;              // a vertex for each bone
    many.extraBones = kMaxBones;  // Root, Head and these: over the limit
    zvtest::writeGrid(folder.path(), "manybones.x", many);
    const char* files[] = {"broken.x", "empty.x", "missing.x", "manybones.x"};
    for (const char* file : files) {
        // A fresh engine and message list for each file, so a message from one file cannot be
        // counted for the next.
        Recorder r;
        ObjectId actor = r.engine.createActor("a");
        EXPECT_FALSE(r.engine.loadModel(actor, fileIn(folder.path(), file))) << file;
        ASSERT_EQ(r.messages.size(), 1u) << file;
        EXPECT_NE(r.messages[0].find(file), std::string::npos) << r.messages[0];
        // The file by its name only: the folders above it say nothing to the user.
        EXPECT_EQ(r.messages[0].find(folder.path()), std::string::npos) << r.messages[0];
        EXPECT_EQ(r.engine.groupCount(actor), 0);
    }
}

// The animation moves the frame "Holder", which is not a bone. Only the animation is dropped: the
// load succeeds and the grid is there to draw.
TEST(ModelImport, AnAnimationWithoutASkeletonIsLeftOutWithAMessage) {
    TempFolder folder;
    GridModel sliding;
    sliding.nodeAnimation = true;
    Recorder r;
    zvtest::writeGrid(folder.path(), "slide.x", sliding);
    ObjectId actor = r.engine.createActor("a");
    EXPECT_TRUE(r.engine.loadModel(actor, folder.file("slide.x")));
    EXPECT_EQ(r.engine.groupCount(actor), 1);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find("no skeleton"), std::string::npos);
    EXPECT_TRUE(r.engine.object(actor)->model->animations.empty());
}

// A base model that does not read is told once, by its file; the targets that need it and the
// skeleton it cannot follow add nothing the user would have to read.
TEST(ModelImport, ABrokenBaseModelIsToldOnceByItsFile) {
    // Only the first load may speak. The later calls work on a face without a model, and each has
    // its own reason to complain: a target with no base to fit, and a skeleton file that holds no
    // bones.
    TempFolder folder;
    GridModel base;
    zvtest::writeGrid(folder.path(), "FaceAhh.x", base);
    zv::writeFileAtomic(folder.file("Broken.x"), "xof 0303txt 0032\nFrame Root { Mesh { 3; 0.0;0.0; }");
    Recorder r;
    RecordingEngine3D& e = r.engine;
    ObjectId face = e.createActor("Face1Base");
    EXPECT_FALSE(e.loadModel(face, folder.file("Broken.x")));
    ObjectId ahh = e.createMesh("ahh");
    e.loadModel(ahh, folder.file("FaceAhh.x"));
    ObjectId skeleton = e.createActor("Skeleton");
    e.loadModel(skeleton, folder.file("FaceAhh.x"));
    e.beginMorphTargets(face);
    e.addMorphTarget(face, "Face1Ahh", ahh, false);
    e.endMorphTargets(face);
    e.bindToSkeleton(face, skeleton);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find("Broken.x"), std::string::npos) << r.messages[0];
}

// A target that does not fit keeps its place with no offsets, so the indices of the targets after
// it do not shift. Weights set by index then still reach the intended target.
TEST(ModelImport, MorphTargetsByNameAndIndexKeepTheirPlacesWhenOneDoesNotFit) {
    TempFolder folder;
    GridModel base;
    GridModel mouth = base;
    mouth.displace = openMouth;
    GridModel coarse;
    // 4 x 4 corners against the base's 5 x 5.
    coarse.cells = 3;
    zvtest::writeGrid(folder.path(), "Face.x", base);
    zvtest::writeGrid(folder.path(), "FaceAhh.x", mouth);
    zvtest::writeGrid(folder.path(), "FaceWrong.x", coarse);
    Recorder r;
    RecordingEngine3D& e = r.engine;
    ObjectId face = e.createActor("Face1Base");
    ASSERT_TRUE(e.loadModel(face, fileIn(folder.path(), "face.X")));  // found without regard to case
    ObjectId reference = e.createMesh("ref");
    ObjectId ahh = e.createMesh("ahh");
    ObjectId wrong = e.createMesh("wrong");
    e.loadModel(reference, folder.file("Face.x"));
    e.loadModel(ahh, folder.file("FaceAhh.x"));
    e.loadModel(wrong, folder.file("FaceWrong.x"));
    e.beginMorphTargets(face);
    // The last argument marks the reference the other targets are measured from. It takes no place
    // among the targets: three are added here and two are counted below.
    e.addMorphTarget(face, "reference", reference, true);
    e.addMorphTarget(face, "Face1Wrong", wrong, false);
    e.addMorphTarget(face, "Face1Ahh", ahh, false);
    e.endMorphTargets(face);
    // Told by its file, in the user's words: the target's own name is the program's.
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find("FaceWrong.x"), std::string::npos) << r.messages[0];
    EXPECT_EQ(r.messages[0].find("Face1Wrong"), std::string::npos) << r.messages[0];
    EXPECT_EQ(e.morphTargetCount(face), 2);
    EXPECT_TRUE(e.object(face)->targets[0].offsets.empty());
    EXPECT_FALSE(e.object(face)->targets[1].offsets.empty());

    // Set by index and read by name, then set by name and read from the target itself, so both
    // ways must lead to the same weight.
    e.setMorphWeight(face, 1, 0.75f);
    EXPECT_FLOAT_EQ(e.morphWeight(face, "Face1Ahh"), 0.75f);
    e.setMorphWeight(face, "Face1Ahh", 0.25f);
    e.setMorphWeight(face, "Face1Nothing", 1);  // changes nothing
    // Only indices 0 and 1 exist. The weights checked below show that neither this call nor the
    // unknown name touched them.
    e.setMorphWeight(face, 5, 1);
    EXPECT_FLOAT_EQ(e.object(face)->targets[1].weight, 0.25f);
    EXPECT_FLOAT_EQ(e.object(face)->targets[0].weight, 0);
    EXPECT_FLOAT_EQ(e.morphWeight(face, "Face1Nothing"), 0);
}

// Once bound, the garment answers questions about bones from the body's skeleton, and bones the
// body lacks are counted in a single message.
TEST(ModelImport, GarmentsFollowABodySkeletonByBoneNames) {
    TempFolder folder;
    GridModel body;
    body.skeleton = true;
    body.animation = true;
    GridModel garment;
    garment.skeleton = true;
    garment.extraBones = 1;  // "Extra0" is not in the body
    zvtest::writeGrid(folder.path(), "body.x", body);
    zvtest::writeGrid(folder.path(), "shirt.x", garment);
    Recorder r;
    RecordingEngine3D& e = r.engine;
    ObjectId bodyActor = e.createActor("body");
    ObjectId shirt = e.createActor("shirt");
    e.loadModel(bodyActor, folder.file("body.x"));
    e.loadModel(shirt, folder.file("shirt.x"));
    // Only the body is moved. The shirt's head must still be found at (10, 0, 5) + (1, 0, 0) =
    // (11, 0, 5), since it is posed by the body.
    e.setPosition(bodyActor, {10, 0, 5});
    e.bindToSkeleton(shirt, bodyActor);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find("1 bones"), std::string::npos);
    EXPECT_EQ(e.boneIndex(shirt, "Head"), 1);
    EXPECT_EQ(e.boneIndex(shirt, "Extra0"), -1);  // the body's skeleton answers
    expectNearPoint(e.bonePosition(shirt, 1), {11, 0, 5});
    expectNearPoint(e.bonePosition(bodyActor, e.boneIndex(bodyActor, "Head")), {11, 0, 5});
    // The body has just two bones; an index beyond them gives the zero point.
    EXPECT_EQ(e.bonePosition(shirt, 9), (Vec3{}));

    AnimationRangeId turn = e.addAnimationRange(bodyActor, 0, 4800, "turn");
    EXPECT_EQ(e.animationRangeByName(bodyActor, "turn"), turn);
    e.playAnimationRange(bodyActor, turn);
    e.advanceAnimations(0.5f);
    EXPECT_FLOAT_EQ(e.animationFrame(bodyActor), 2400);  // 4,800 ticks a second
    EXPECT_FLOAT_EQ(e.animationLength(bodyActor), 4800);
    EXPECT_EQ(e.currentAnimationName(bodyActor), "turn");
}

// A garment is posed by the skeleton it follows: the skeleton's animation draws the garment's view
// anew even when that view shows the garment alone, and an actor of no frame draws none.
TEST(SkeletonBinding, AViewIsDrawnAnewWhenTheSkeletonItsActorFollowsMoves) {
    // Stands before the engine so that it outlives it, as the viewport is made over this host.
    struct Host final : RenderHost {
        uint64_t nativeWindow() override { return 0; }
        PixelSize pixelSize() override { return {400, 300}; }
    } host;
    TempFolder folder;
    GridModel model;
    model.skeleton = true;
    model.animation = true;
    zvtest::writeGrid(folder.path(), "body.x", model);
    RecordingEngine3D engine;
    const ViewportId view = engine.createViewport(host, "Zuva3DB");
    const ObjectId body = engine.createActor("body"), shirt = engine.createActor("shirt"),
                   unseen = engine.createActor("unseen");
    for (ObjectId a : {body, shirt, unseen}) ASSERT_TRUE(engine.loadModel(a, folder.file("body.x")));
    engine.bindToSkeleton(shirt, body);
    ASSERT_EQ(engine.object(shirt)->skeletonOwner, body);
    // This actor is animated but never rendered, so its movement alone must not cause a new
    // drawing.
    engine.playAnimationRange(unseen, engine.addAnimationRange(unseen, 0, 4800, "turn"));
    // One pass of the view, which shows the shirt and not the body it follows. A pass may end
    // without drawing, so the test reads framesDrawn and does not count its calls.
    const auto frame = [&] {
        engine.setActiveViewport(view);
        engine.clear(0);
        engine.render(shirt);
        engine.present();
    };
    frame();
    // The baseline, taken after the first pass has drawn the view. The next pass follows movement
    // of the unseen actor alone and must leave the count as it is.
    const int64_t drawn = engine.viewport(view)->framesDrawn;
    engine.advanceAnimations(0.1f);
    frame();
    EXPECT_EQ(engine.viewport(view)->framesDrawn, drawn) << "drawn for an actor it does not show";
    engine.playAnimationRange(body, engine.addAnimationRange(body, 0, 4800, "turn"));
    frame();
    for (int i = 0; i < 3; ++i) {
        engine.advanceAnimations(0.1f);
        frame();
    }
    // One pass after the body's animation starts and three after it advances: all four must draw,
    // though the shirt has no animation playing of its own.
    EXPECT_EQ(engine.viewport(view)->framesDrawn, drawn + 4);
}

// Following is a chain from actor to actor, and a ring in it would have no skeleton at its end to
// take the pose from. The binding that would close the ring is refused with a message.
TEST(SkeletonBinding, AnActorCannotFollowOneThatFollowsIt) {
    zvtest::TempFolder folder;
    zvtest::GridModel model;
    model.skeleton = true;
    zvtest::writeGrid(folder.path(), "a.x", model);
    RecordingEngine3D engine;
    std::vector<std::string> messages;
    engine.setMessageSink([&](const std::string& m) { messages.push_back(m); });
    ObjectId body = engine.createActor("body"), skirt = engine.createActor("skirt"), bow = engine.createActor("bow");
    for (ObjectId a : {body, skirt, bow}) ASSERT_TRUE(engine.loadModel(a, folder.file("a.x")));
    engine.bindToSkeleton(skirt, body);
    engine.bindToSkeleton(bow, skirt);
    // The owner is the actor named in the call, not the end of the chain: the bow records the
    // skirt, though the skirt follows the body.
    EXPECT_EQ(engine.object(bow)->skeletonOwner, skirt);
    // Drops whatever was told so far, so the count below covers the refused binding alone.
    messages.clear();
    engine.bindToSkeleton(body, bow);  // the ring body -> bow -> skirt -> body
    // 0 stands for no owner: the refused call leaves the body as unbound as it was.
    EXPECT_EQ(engine.object(body)->skeletonOwner, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("follows it"), std::string::npos);
}
