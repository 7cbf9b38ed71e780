// The avatars' build on the recording engine: materials, bodies and their morph targets,
// garments, hair and what each frame draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "3d/avatars/appearance.h"
#include "3d/avatars/avatar_build.h"
#include "3d/avatars/avatar_drawing.h"
#include "3d/avatars/avatar_state.h"
#include "3d/avatars/garments.h"
#include "3d/avatars/hair.h"
#include "3d/room/program_avatars.h"
#include "3d/room/skeletons.h"
#include "avatar_fixtures.h"
#include "program/program_state.h"
#include "zv/files.h"

using namespace zv::avatars;
using zv::three_d::ObjectId;
using zv::three_d::Rgba;

namespace {

// Adds nothing to the shared fixture, so each case decides how much gets built: materials or
// textures alone, one avatar on a skeleton the case places itself, or both avatars through
// buildBoth. The results are read from avatarState(), which holds the ids, and from the engine's
// records for those ids. The drawing cases set switches or hair types straight in the state, clear
// the recorded calls, run renderAvatars and look for render calls.
class AvatarBuild : public zvtest::AvatarFixture {};

// The engine records files with their folder, so the cases compare the end of the path. The length
// is checked first, because the subtraction is unsigned and would wrap for a text shorter than its
// ending.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TEST_F(AvatarBuild, MaterialsCarryTheirLightValuesAndTheTwoBodyMaterialsAreApart) {
    loadCharacterMaterials(engine);
    const AvatarMaterials& m = avatarState().materials;
    const auto* girlBody = engine.material(m.girlBody);
    const auto* boyBody = engine.material(m.boyBody);
    ASSERT_TRUE(girlBody && boyBody);
    // Both carry the name "CharABody", so they can be told apart by id only; a lookup by name
    // could not choose between them.
    EXPECT_NE(m.girlBody, m.boyBody);
    EXPECT_EQ(girlBody->name, "CharABody");
    EXPECT_EQ(boyBody->name, "CharABody");
    EXPECT_EQ(girlBody->specular, (Rgba{0.125f, 0.115f, 0.115f, 1}));
    EXPECT_EQ(engine.material(m.bra)->diffuse, (Rgba{1, 1, 1, 0.66f}));
    EXPECT_EQ(engine.material(m.bra)->opacity, 1);  // the diffuse alpha is not the opacity
    EXPECT_EQ(engine.material(m.shadow)->diffuse.alpha, 0);
    // The gem is made see-through by its opacity while the band stays solid, which is why the ring
    // needs two materials.
    EXPECT_EQ(engine.material(m.ringGem)->opacity, 0.4f);
    EXPECT_EQ(engine.material(m.ringBand)->opacity, 1);
    EXPECT_EQ(engine.material(m.hair)->ambient, (Rgba{0.4f, 0.4f, 0.4f, 0}));
    // "jeansmat" has no specular of its own: the engine's default stays.
    EXPECT_EQ(engine.material(m.garment)->specular, zv::three_d::MaterialState{}.specular);
    EXPECT_EQ(engine.material(m.garment)->power, 3);
}

TEST_F(AvatarBuild, TheCompanionsBodyWearsItsMaterialsByGroupAndFollowsHerSkeleton) {
    buildBoth();
    const AvatarState& s = avatarState();
    const AvatarMaterials& m = s.materials;
    const auto* body = engine.object(s.girlBody);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->name, "CharA");
    EXPECT_TRUE(endsWith(body->file, "Zuva4.X"));
    // An ASSERT, since the loop below indexes groups 0 to 11.
    ASSERT_EQ(body->groups.size(), 12u);
    // The body follows the skeleton of another actor instead of having its own, so moving or
    // animating that skeleton moves the body.
    EXPECT_EQ(body->skeletonOwner, girlSkeleton);
    // Indexed by group. Groups 6 and 7 take the panties' material and group 10 the bra's, so a
    // change to one of those materials also reaches these parts of the body.
    const zv::three_d::MaterialId expected[12] = {m.girlBody, m.girlBody, m.girlBody,    m.girlBody2,
                                                  m.girlBody, m.girlBody, m.panties,     m.panties,
                                                  m.girlBody, m.girlBody, m.bra,         m.girlBody};
    for (int group = 0; group < 12; ++group) {
        SCOPED_TRACE(group);
        EXPECT_EQ(materialOn(s.girlBody, group), expected[group]);
        EXPECT_TRUE(body->groups[group].alphaBlending);
        EXPECT_TRUE(body->groups[group].alphaTest);
        EXPECT_EQ(body->groups[group].alphaReference, 60);
    }
    EXPECT_EQ(s.girlPosture, "Standing+Idling");
    EXPECT_EQ(s.boyPosture, "Standing+Idling");
}

TEST_F(AvatarBuild, MorphTargetsKeepTheirIndicesAndStartAtZero) {
    buildBoth();
    const AvatarState& s = avatarState();
    const auto* girl = engine.object(s.girlBody);
    const auto* boy = engine.object(s.boyBody);
    ASSERT_TRUE(girl && boy);
    ASSERT_EQ(girl->targets.size(), 11u);  // the reference shape is apart
    for (std::size_t i = 1; i < 12; ++i) {
        // The name tables count from 1 and the engine's list from 0, hence i - 1: kGirlTargets[4]
        // is targets[3].
        EXPECT_EQ(girl->targets[i - 1].name, kGirlTargets[i]);
        EXPECT_EQ(girl->targets[i - 1].weight, 0);
        // Offsets are there only if the target's shape could be matched to the body; an empty list
        // would mean a target that can be weighted but moves nothing.
        EXPECT_FALSE(girl->targets[i - 1].offsets.empty()) << kGirlTargets[i] << " did not fit its body";
    }
    ASSERT_EQ(boy->targets.size(), 5u);
    for (std::size_t i = 1; i < 6; ++i) EXPECT_EQ(boy->targets[i - 1].name, kBoyTargets[i]);
    EXPECT_EQ(engine.objectName(girl->morphReference), "CharARef");
    EXPECT_EQ(engine.objectName(boy->morphReference), "CharBRef");
    // The reference shape comes from the same model file as the body, so a fault in that file
    // touches both.
    EXPECT_TRUE(endsWith(engine.object(boy->morphReference)->file, "Kestrum1.X"));
}

TEST_F(AvatarBuild, TheLookAtDummyStartsTenUnitsAboveBone64) {
    loadCharacterMaterials(engine);
    // The skeleton is made by hand here instead of through buildBoth, so that it can be moved
    // before the body is loaded.
    girlSkeleton = engine.createActor("LisselAnimation1");
    engine.loadModel(girlSkeleton, avatarFile("BeachAnims1.X"));
    // Has to come before loadGirl, which places the dummy from where the bone is at that moment. A
    // place away from the origin shows that the bone's position is really used.
    engine.setPosition(girlSkeleton, {5, 3, 7});
    loadGirl(engine, girlSkeleton);
    ObjectId dummy = avatarState().girlLookAtDummy;
    EXPECT_EQ(engine.objectName(dummy), "CharALookAtDummy");
    zv::three_d::Vec3 bone = engine.bonePosition(girlSkeleton, 64);
    // Rules out a bone position of all zeros, with which the next check would say little about
    // bone 64.
    EXPECT_NE(bone, (zv::three_d::Vec3{}));
    EXPECT_EQ(engine.position(dummy), (zv::three_d::Vec3{bone.x, bone.y + 10, bone.z}));
    EXPECT_EQ(engine.scale(dummy), (zv::three_d::Vec3{5, 5, 5}));
}

TEST_F(AvatarBuild, TheUsersBodyHidesOnlyGroup3WithItsOwnMaterial) {
    buildBoth();
    const AvatarState& s = avatarState();
    // His groups 0 to 2 use the material named girlBody, shared with her; only group 3 has the one
    // that can be hidden.
    for (int group = 0; group < 3; ++group) EXPECT_EQ(materialOn(s.boyBody, group), s.materials.girlBody);
    EXPECT_EQ(materialOn(s.boyBody, 3), s.materials.boyBody);
    EXPECT_EQ(materialOn(s.boyEyes, 0), s.materials.girlBody);
    EXPECT_EQ(engine.object(s.boyEyes)->skeletonOwner, boySkeleton);
    EXPECT_EQ(engine.object(s.boyBody)->skeletonOwner, boySkeleton);
    // Sets his material to nothing and checks that the shared one stays at 1. With a single
    // material for both, his jeans would make her body vanish too.
    engine.setOpacity(s.materials.boyBody, 0);
    EXPECT_EQ(engine.material(s.materials.girlBody)->opacity, 1);
}

TEST_F(AvatarBuild, FixedGarmentPicturesLoadUnderTheirLabelsAndTheJeansAreCombined) {
    loadCharacterTextures(engine);
    const GarmentTextures& t = avatarState().garmentTextures;
    EXPECT_EQ(textureName(t.girlJeansA1), "jeansA1");
    EXPECT_EQ(textureName(t.girlJeansA2), "jeansA2");
    // The four source pictures stay loaded under their own names beside the two combined ones, one
    // copy of each.
    for (const char* source : {"jeans1", "jeans1b", "jeans2", "jeans2b"}) EXPECT_EQ(texturesNamed(source), 1) << source;
    const std::pair<zv::three_d::TextureId, const char*> labelled[] = {
        {t.girlSneaker, "sneakers1"}, {t.girlSweater, "sweater1"}, {t.rope, "rope1"}, {t.ring, "marriagering1"},
        {t.skirt, "skirt1"},          {t.dress, "dress1"},         {t.boyJeans, "boyjeans"},
        {t.boyJacket, "boyjacket"},   {t.boyTShirt, "boytshirt"},  {t.boySneaker, "boysneaker"}};
    for (const auto& [id, label] : labelled) EXPECT_EQ(textureName(id), label);
    // This picture is checked for a valid id only; its label is not pinned down.
    EXPECT_GT(t.boyShoe, 0);
}

// ---- garments

TEST_F(AvatarBuild, EveryGarmentIsBuiltFromItsFileOnItsAvatarsSkeleton) {
    buildBoth();
    const AvatarState& s = avatarState();
    const GirlGarments& g = s.girlGarments;
    const BoyGarments& b = s.boyGarments;
    const AvatarMaterials& m = s.materials;
    const GarmentTextures& t = s.garmentTextures;
    struct Case {
        ObjectId actor;
        const char* name;
        const char* file;
        // Chooses the skeleton the garment must hang on: hers when true, his when false.
        bool girls;
        zv::three_d::MaterialId material0;
        // 0 stands for no texture on group 0, as with the bra, the panties and the necklace, whose
        // pictures come later when a colour is given.
        zv::three_d::TextureId texture0;
        // Compared with the alpha test flag alone; blending has its own column, because the bra
        // and the marriage ring are blended without being alpha-tested.
        bool seeThrough;  // alpha-tested and blended
        bool blended;
    } cases[] = {
        {g.bra, "CharABra1", "CharA-Bra1.X", true, m.bra, 0, false, true},
        {g.rope, "Rope1", "Rope1.x", true, m.garment, t.rope, false, false},
        {g.necklace, "Necklace1", "Necklace1.x", true, m.garment, 0, false, false},
        {g.jeans, "GirlJeans", "GirlJeans1.x", true, m.garment, t.girlJeansA1, true, true},
        {g.elfJacket, "GirlElfJacket", "elfjacket1.x", true, m.garment, 0, false, false},
        {g.horns, "GirlHorns1", "horns1.x", true, m.garment, 0, false, false},
        {g.panties, "GirlPanties1", "CharA-Panties1.x", true, m.panties, 0, true, true},
        {g.sneakerRight, "SneakerShoesR", "Sneakers1R.x", true, m.garment, t.girlSneaker, true, true},
        {g.sneakerLeft, "SneakerShoesL", "Sneakers1L.x", true, m.garment, t.girlSneaker, true, true},
        {g.dress, "Dress1", "Dress1.x", true, m.garment, t.dress, false, false},
        {g.skirt, "Skirt", "Skirt1.x", true, m.skirt, t.skirt, true, true},
        {g.sweater, "Sweater", "GirlSweater1.x", true, m.garment, t.girlSweater, true, true},
        {g.marriageRing, "GirlMarriageRing1", "MarriageRing1.x", true, m.ringBand, t.ring, false, true},
        {b.jeans, "BoyJeans", "BoyJeans1.x", false, m.garment, t.boyJeans, false, false},
        {b.jacket, "BoyJacket", "jacket1.x", false, m.garment, t.boyJacket, false, false},
        {b.tShirt, "BoyTShirt", "tshirt1.x", false, m.garment, t.boyTShirt, false, false},
        {b.sneakerRight, "BoySneakerR", "BoySneakers1R.x", false, m.garment, t.boySneaker, false, false},
        {b.sneakerLeft, "BoySneakerL", "BoySneakers1L.x", false, m.garment, t.boySneaker, false, false},
        {b.shoeLeft, "BoyShoeL", "BoyShoeL.x", false, m.garment, t.boyShoe, false, false},
        {b.shoeRight, "BoyShoeR", "BoyShoeR.x", false, m.garment, t.boyShoe, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* o = engine.object(c.actor);
        // Stops at a garment that was not built, as the lines after it read through this pointer.
        ASSERT_TRUE(o);
        EXPECT_EQ(o->name, c.name);
        EXPECT_TRUE(endsWith(o->file, c.file));
        EXPECT_EQ(o->skeletonOwner, c.girls ? girlSkeleton : boySkeleton);
        EXPECT_EQ(materialOn(c.actor, 0), c.material0);
        EXPECT_EQ(textureOn(c.actor, 0), c.texture0);
        EXPECT_EQ(o->groups[0].alphaTest, c.seeThrough);
        EXPECT_EQ(o->groups[0].alphaBlending, c.blended);
        EXPECT_EQ(engine.position(c.actor), (zv::three_d::Vec3{}));  // the skeleton places it
    }
    // Groups that differ from the first.
    EXPECT_EQ(textureOn(g.jeans, 1), t.girlJeansA2);
    // The band is group 0 and the gem group 1, so the gem's lower opacity does not reach the band.
    EXPECT_EQ(materialOn(g.marriageRing, 1), m.ringGem);
    EXPECT_EQ(materialOn(g.panties, 1), m.panties);
}

TEST_F(AvatarBuild, FiveGarmentsCarryAMorphPairThatFitsThem) {
    buildBoth();
    const GirlGarments& g = avatarState().girlGarments;
    const std::pair<ObjectId, const char*> pairs[] = {{g.bra, "CharABra1Big"},
                                                      {g.jeans, "GirlJeansMorph1"},
                                                      {g.panties, "GirlPanties1Morph1"},
                                                      {g.skirt, "GirlskirtMorph1"},
                                                      {g.sweater, "GirlSweaterMorph1"}};
    for (const auto& [actor, target] : pairs) {
        const auto* o = engine.object(actor);
        // Exactly one target, because the shape functions set the garment's weight by this one
        // name.
        ASSERT_EQ(o->targets.size(), 1u) << target;
        EXPECT_EQ(o->targets[0].name, target);
        EXPECT_FALSE(o->targets[0].offsets.empty()) << target;
    }
    // Garments without a morph pair report no targets, so a shape change has nothing to move on
    // them.
    EXPECT_EQ(engine.morphTargetCount(g.necklace), 0);
    EXPECT_EQ(engine.morphTargetCount(avatarState().boyGarments.jeans), 0);
}

TEST_F(AvatarBuild, ShapeValuesReachTheBodyAndTheGarmentsAndHairThatFollowIt) {
    buildBoth();
    const AvatarState& s = avatarState();
    const GirlGarments& g = s.girlGarments;
    ObjectId longHair = s.girlHair.actors[0];

    // The last argument says whether the sweater is worn. With false the body, bra and long hair
    // move and the sweater stays, yet 29 is stored as the bust.
    applyBustShape(engine, 29, false);
    EXPECT_FLOAT_EQ(engine.morphWeight(s.girlBody, "CharABigTits"), 0.29f);
    EXPECT_FLOAT_EQ(engine.morphWeight(g.bra, "CharABra1Big"), 0.29f);
    EXPECT_FLOAT_EQ(engine.morphWeight(longHair, "CharALongHairBigTits"), 0.29f);
    EXPECT_EQ(engine.morphWeight(g.sweater, "GirlSweaterMorph1"), 0);  // not worn: left where it was
    EXPECT_EQ(s.shapes.bust, 29);
    // Takes the bust from the state, where the call above left 29, so the sweater can catch up
    // without being given the number again.
    sweaterFollowsBust(engine);
    EXPECT_FLOAT_EQ(engine.morphWeight(g.sweater, "GirlSweaterMorph1"), 0.29f);
    // With true the sweater moves in the same call, from 0.29 to 0.8.
    applyBustShape(engine, 80, true);
    EXPECT_FLOAT_EQ(engine.morphWeight(g.sweater, "GirlSweaterMorph1"), 0.8f);

    // One number drives four actors, each through a target name of its own. If one were missed,
    // the body would show through that garment or stand apart from it.
    applyHipShape(engine, 55);
    for (auto [actor, target] : {std::pair{s.girlBody, "CharABigButt"}, std::pair{g.jeans, "GirlJeansMorph1"},
                                 std::pair{g.skirt, "GirlskirtMorph1"}, std::pair{g.panties, "GirlPanties1Morph1"}})
        EXPECT_FLOAT_EQ(engine.morphWeight(actor, target), 0.55f) << target;
    EXPECT_EQ(s.shapes.hips, 55);

    applyFaceShape(engine, 40);
    applyElfEars(engine, 100);
    // The appearance file reads the shapes back by index: 4, 7, 8 and 9 of the body.
    auto weightAt = [&](int index) { return girlMorphWeightAt(engine, index); };
    EXPECT_FLOAT_EQ(weightAt(4), 0.4f);
    // 0.8 and not 0.29: the read-back gives the weight of the last bust call.
    EXPECT_FLOAT_EQ(weightAt(7), 0.8f);
    EXPECT_FLOAT_EQ(weightAt(8), 0.55f);
    EXPECT_FLOAT_EQ(weightAt(9), 1.0f);
    // The targets run from 1 to 11, so 0 and 12 lie just outside on either side; both answer 0
    // instead of reading past the list.
    EXPECT_EQ(weightAt(0), 0);
    EXPECT_EQ(weightAt(12), 0);
    // The bobbed and curly hair have no targets: only the long hair follows the bust.
    EXPECT_EQ(engine.morphTargetCount(s.girlHair.actors[1]), 0);
    EXPECT_EQ(engine.morphTargetCount(s.girlHair.actors[2]), 0);
}

// ---- drawing

TEST_F(AvatarBuild, EachSwitchDrawsExactlyItsGarmentsInTheFramesOrder) {
    buildBoth();
    AvatarState& s = avatarState();
    const GirlGarments& g = s.girlGarments;
    const BoyGarments& b = s.boyGarments;
    // Draws one frame and returns the actors in the order they were drawn. Clearing first keeps
    // the calls of the build and of earlier frames out of the result.
    auto drawn = [&] {
        engine.clearCalls();
        renderAvatars(engine);
        std::vector<ObjectId> out;
        for (const std::string& call : engine.calls()) {
            // rfind with position 0 tests whether the call starts with "render(". Those are 7
            // characters, so substr(7) starts at the id, and stoi stops at the character after its
            // digits.
            if (call.rfind("render(", 0) == 0) out.push_back(std::stoi(call.substr(7)));
        }
        return out;
    };
    // Drawn whatever the switches say, and in this order. The panties and the necklace have no row
    // in the table below.
    const std::vector<ObjectId> always = {s.girlBody, s.boyBody, s.boyEyes, g.panties, g.necklace};
    std::vector<ObjectId> bare = always;
    bare.push_back(s.girlHair.actors[0]);
    bare.push_back(s.boyHair.actors[0]);
    // Comparing whole vectors checks the order and also that nothing extra was drawn.
    EXPECT_EQ(drawn(), bare);  // nothing switched on: panties and necklace only

    struct Case {
        // A pointer to a member, so that each row can name its switch and the loop can set it on a
        // cleared state.
        bool GarmentSwitches::*on;
        // In drawing order, right before left for shoes and sneakers. The row for girlTShirt is
        // empty: that switch is kept but draws nothing.
        std::vector<ObjectId> actors;
    } cases[] = {
        {&GarmentSwitches::girlJeans, {g.jeans}},
        {&GarmentSwitches::girlSneakers, {g.sneakerRight, g.sneakerLeft}},
        {&GarmentSwitches::girlSweater, {g.sweater}},
        {&GarmentSwitches::girlSkirt, {g.skirt}},
        {&GarmentSwitches::girlMarriageRing, {g.marriageRing}},
        {&GarmentSwitches::girlHorns, {g.horns}},
        {&GarmentSwitches::girlDress, {g.dress}},
        {&GarmentSwitches::girlBra, {g.bra}},
        {&GarmentSwitches::girlTShirt, {}},
        {&GarmentSwitches::boyJeans, {b.jeans}},
        {&GarmentSwitches::boyJacket, {b.jacket}},
        {&GarmentSwitches::boyTShirt, {b.tShirt}},
        {&GarmentSwitches::boySneakers, {b.sneakerRight, b.sneakerLeft}},
        {&GarmentSwitches::boyShoes, {b.shoeRight, b.shoeLeft}},
    };
    for (const Case& c : cases) {
        // Clears the switch of the previous row; otherwise the garments would pile up and the
        // expected list would be wrong.
        s.wearing = {};
        s.wearing.*c.on = true;
        // Garments go between the fixed actors and the hair, so the row's actors are inserted here
        // before both hair actors are added.
        std::vector<ObjectId> expected = always;
        expected.insert(expected.end(), c.actors.begin(), c.actors.end());
        expected.push_back(s.girlHair.actors[0]);
        expected.push_back(s.boyHair.actors[0]);
        EXPECT_EQ(drawn(), expected);
    }

    // All on: the frame's order; rope and elf jacket never.
    for (const Case& c : cases) s.wearing.*c.on = true;
    std::vector<ObjectId> all = drawn();
    // The rows of the table hold 16 actors, 9 of hers and 7 of his. With the 5 fixed ones and 2
    // hair actors that makes 23.
    EXPECT_EQ(all.size(), always.size() + 16 + 2);
    EXPECT_EQ(std::count(all.begin(), all.end(), g.rope), 0);
    EXPECT_EQ(std::count(all.begin(), all.end(), g.elfJacket), 0);
    EXPECT_LT(std::find(all.begin(), all.end(), g.bra), std::find(all.begin(), all.end(), b.jeans));
    // Shoes are the last garments in the frame, so this places the hair after the clothes.
    EXPECT_LT(std::find(all.begin(), all.end(), b.shoeLeft), std::find(all.begin(), all.end(), s.girlHair.actors[0]));
}

// His body model does not read: he is left out whole (no jeans, eyes or hair in the air), the
// file is told once by its name, and she is drawn as she is dressed.
TEST_F(AvatarBuild, AnAvatarWhoseBodyDoesNotLoadIsLeftOutWholeAndItsFileToldOnce) {
    // The media folder is shared by the cases: his model is put back whatever happens here.
    const std::string model = mediaFolder() + "/Kestrum1.X";
    std::string good;
    ASSERT_TRUE(zv::readWholeFile(model, good));
    // The destructor writes the good model back on every way out of the case, including the early
    // return of a failed ASSERT. The path and text are copies of its own.
    struct PutBack {
        std::string path, text;
        ~PutBack() { zv::writeFileAtomic(path, text); }
    } putBack{model, good};
    // A valid header, then a mesh that announces 3 vertices, gives one and leaves its outer brace
    // open, so reading fails inside the mesh and not at the header.
    ASSERT_TRUE(zv::writeFileAtomic(model, "xof 0303txt 0032\nFrame Root { Mesh { 3; 0.0;0.0; }"));
    std::vector<std::string> told;
    // Set before buildBoth, since the messages come while the models load.
    engine.setMessageSink([&](const std::string& m) { told.push_back(m); });
    buildBoth();
    AvatarState& s = avatarState();
    // His clothes are switched on and their own files are sound, so their absence from the frame
    // can only come from the missing body.
    s.wearing.boyJeans = s.wearing.boyJacket = s.wearing.girlJeans = true;
    engine.clearCalls();
    renderAvatars(engine);
    const auto& calls = engine.calls();
    // Searches for the complete call text, closing bracket included, so that actor 1 is not found
    // in the call for actor 12.
    const auto wasDrawn = [&](ObjectId actor) {
        return std::find(calls.begin(), calls.end(), "render(" + std::to_string(actor) + ")") != calls.end();
    };
    for (ObjectId his : {s.boyBody, s.boyEyes, s.boyGarments.jeans, s.boyGarments.jacket, s.boyHair.actors[0]})
        EXPECT_FALSE(wasDrawn(his)) << his;
    for (ObjectId hers : {s.girlBody, s.girlGarments.jeans, s.girlHair.actors[0]}) EXPECT_TRUE(wasDrawn(hers)) << hers;
    // The program tells a message once a run (the body and its first target share the file).
    const std::set<std::string> distinct(told.begin(), told.end());
    ASSERT_EQ(std::count_if(distinct.begin(), distinct.end(), [](const std::string& m) { return m.find("Kestrum1.X") != std::string::npos; }), 1)
        << told.size();
    // The user is to hear of the file, not of its parts: neither morph targets nor names such as
    // "CharB" may appear in a message.
    for (const std::string& m : told) {
        EXPECT_EQ(m.find("morph target"), std::string::npos) << m;
        EXPECT_EQ(m.find("CharB"), std::string::npos) << m;
    }
}

// His skeleton's animation file cut to half its size: the file is told once, by its name, in plain
// words; the ranges the room cuts from it go to the log only; and he is left out whole (a body on a
// skeleton without animation would stand stiff, sunk into the ground), which a message says.
TEST_F(AvatarBuild, ABrokenAnimationFileIsToldOnceByNameAndItsAvatarLeftOutWhole) {
    const std::string file = mediaFolder() + "/KestrumAnim1.X";
    std::string good;
    ASSERT_TRUE(zv::readWholeFile(file, good));
    // Puts the whole animation file back when the case ends, also after a failed ASSERT, because
    // the other cases read it from the same folder.
    struct PutBack {
        std::string path, text;
        ~PutBack() { zv::writeFileAtomic(path, text); }
    } putBack{file, good};
    ASSERT_TRUE(zv::writeFileAtomic(file, good.substr(0, good.size() / 2)));
    std::vector<std::string> told;
    engine.setMessageSink([&](const std::string& m) { told.push_back(m); });
    // Must run before the skeleton is loaded, as loadSkeleton is handed the shadow material made
    // here.
    loadCharacterMaterials(engine);
    // Loads the one skeleton alone first, so that the single message can be laid to the animation
    // file and not to the rest of the build.
    zv::room::loadSkeleton(engine, zv::room::userSkeletonModel(), avatarState().materials.shadow, true);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("\"KestrumAnim1.X\""), std::string::npos) << told[0];
    // The message gives the bare file name in quotes, without the folder it lies in.
    EXPECT_EQ(told[0].find(mediaFolder()), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("could not be read"), std::string::npos) << told[0];

    // Drops the message already checked, so the list from here on holds what the complete build
    // and the frame tell.
    told.clear();
    buildBoth();
    AvatarState& s = avatarState();
    s.wearing.boyJeans = s.wearing.girlJeans = true;
    engine.clearCalls();
    renderAvatars(engine);
    const auto& calls = engine.calls();
    const auto wasDrawn = [&](ObjectId actor) {
        return std::find(calls.begin(), calls.end(), "render(" + std::to_string(actor) + ")") != calls.end();
    };
    for (ObjectId his : {s.boyBody, s.boyEyes, s.boyGarments.jeans, s.boyHair.actors[0]}) EXPECT_FALSE(wasDrawn(his)) << his;
    for (ObjectId hers : {s.girlBody, s.girlGarments.jeans, s.girlHair.actors[0]}) EXPECT_TRUE(wasDrawn(hers)) << hers;
    // A result of 0 means the message begins with these words. Exactly one may do so, however many
    // of his objects are left out.
    EXPECT_EQ(std::count_if(told.begin(), told.end(), [](const std::string& m) { return m.find("Your avatar is left out") == 0; }), 1);
    for (const std::string& m : told) {
        // Neither the ranges cut from the animation nor the internal name of the skeleton's actor
        // may reach the user.
        EXPECT_EQ(m.find("range"), std::string::npos) << m;
        EXPECT_EQ(m.find("KestrumAnimation1"), std::string::npos) << m;
    }
}

TEST_F(AvatarBuild, EachAvatarDrawsTheHairOfItsTypeOnly) {
    buildBoth();
    AvatarState& s = avatarState();
    // Types 1 to 3 each have a style. 0 and 4 lie just outside, and with them no hair is drawn for
    // that avatar.
    for (int type : {0, 1, 2, 3, 4}) {
        s.girlHair.type = type;
        // Runs against hers, so type 1 for her goes with 3 for him. An avatar that used the
        // other's type would be caught in every round but the one where both are 2.
        s.boyHair.type = 4 - type;
        engine.clearCalls();
        renderAvatars(engine);
        for (int style = 1; style <= 3; ++style) {
            auto wasDrawn = [&](ObjectId actor) {
                const auto& calls = engine.calls();
                return std::find(calls.begin(), calls.end(), "render(" + std::to_string(actor) + ")") != calls.end();
            };
            // Type n is actor n - 1. Both directions are checked: the chosen style is drawn and
            // the other two are not.
            EXPECT_EQ(wasDrawn(s.girlHair.actors[style - 1]), style == type) << type;
            EXPECT_EQ(wasDrawn(s.boyHair.actors[style - 1]), style == 4 - type) << type;
        }
    }
}

TEST_F(AvatarBuild, TheSpeechRedrawFindsTheCompanionsObjectsAndSwitches) {
    buildBoth();
    AvatarState& s = avatarState();
    using zv::speech::Garment;
    using zv::speech::SceneModel;
    EXPECT_EQ(companionObject(SceneModel::CompanionBody), s.girlBody);
    EXPECT_EQ(companionObject(SceneModel::CompanionBra), s.girlGarments.bra);
    EXPECT_EQ(companionObject(SceneModel::CompanionSneakerLeft), s.girlGarments.sneakerLeft);
    EXPECT_EQ(companionObject(SceneModel::CompanionCurlyHair), s.girlHair.actors[2]);
    // A model that is not one of the companion's gives 0 and not some other object of hers.
    EXPECT_EQ(companionObject(SceneModel::FaceAvatar), 0);
    s.wearing.girlSkirt = true;
    EXPECT_TRUE(companionWears(Garment::Skirt));
    EXPECT_FALSE(companionWears(Garment::Jeans));
    // The number comes back as it stands in the state, counted from 1, not as an index into the
    // actors.
    s.girlHair.type = 2;
    EXPECT_EQ(companionHairType(), 2);
}

// The room's first opening reads its skeletons and avatars from what the program read ahead while
// it idled, and ends by putting on the look of the appearance file: every model, target and
// picture of the build and of the look is there, each hair combined with its alpha map, and
// nothing else is, whatever hair and skins the file names.
TEST_F(AvatarBuild, TheBuildTakesEveryFileItReadsFromWhatWasReadAhead) {
    // Two looks with different hair types, colours and pictures. A list prepared for one fixed
    // look would miss files for the other, or hold files it does not use.
    const char* const looks[] = {
        "GirlHairType=1\r\nGirlHairColor=blond\r\nGirlTextureName=Pellira\r\nBoyHairType=1\r\n"
        "BoyHairColor=blond\r\nBoyTextureName=Brusk\r\nBoyEyeTextureName=Blue\r\n",
        "GirlHairType=3\r\nGirlHairColor=Red\r\nBoyHairType=2\r\nBoyHairColor=black\r\nBoyEyeTextureName=Blue\r\n",
    };
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        // The second look starts from a fresh state, so it cannot lean on ids or choices left by
        // the first.
        zv::avatars::resetAvatarStateForTests();
        zvtest::TempFolder documents;
        const std::string lookFolder = documents.path() + "/Zuva4Pro/3DMedia/Data";
        ASSERT_TRUE(std::filesystem::create_directories(lookFolder));
        ASSERT_TRUE(zv::writeFileAtomic(lookFolder + "/Character3D.dat", look));
        // Set before the list is asked for, because the files to prepare depend on the look that
        // the appearance file names.
        zv::programState().documentsFolder = documents.path();
        // A store of its own, so its counts cover this build alone and not what the program's
        // shared one has served.
        zv::three_d::PreparedFiles files;
        engine.readFilesThrough(files);
        const zv::three_d::PreparationList list = zv::room::roomAvatarFilesToPrepare();
        files.prepare(list);
        // Building before the reading ahead has finished could make the engine read a file itself,
        // and the count below would then depend on timing.
        files.waitUntilPrepared();
        buildBoth();
        zv::avatars::loadAppearanceFile(engine);
        zv::programState().documentsFolder.clear();
        // The engine must be turned back to the shared store before files, a local of this loop,
        // is destroyed.
        engine.readFilesThrough(zv::three_d::preparedFiles());
        // These two counts work as a pair: none read on the spot means the list lacks nothing, and
        // as many taken as listed means it holds nothing that goes unused.
        EXPECT_EQ(files.counts().readHereAll(), 0);
        EXPECT_EQ(files.counts().taken, static_cast<int>(list.files.size()));
        // Shows that there was a real build to count: both avatars are shown and her body has its
        // 11 targets.
        EXPECT_TRUE(avatarState().girlShown);
        EXPECT_TRUE(avatarState().boyShown);
        EXPECT_EQ(engine.morphTargetCount(avatarState().girlBody), 11);
    }
}
