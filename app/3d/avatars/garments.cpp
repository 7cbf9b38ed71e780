/*
 * Builds the garment actors of both avatars from two tables and reshapes them later through morph
 * weights. Table rows point at slots of the avatar state with member pointers, so the loaders
 * store actor ids there and pick up texture and material ids from there. Those ids are read while
 * an actor is being built, so they must be in the state before the clothes are loaded. The shape
 * calls find their actors by stored id and their morph targets by name, so they belong after the
 * loading of body, hair and clothes.
 */
#include "3d/avatars/garments.h"

#include <optional>
#include <vector>

namespace zv::avatars {

using three_d::Engine3D;
using three_d::kAllGroups;

namespace {

// Puts one material or one texture on a mesh group. An entry in a spec's textures list must set
// texture and one in its materials list must set material, because buildGirlGarment follows the
// pointer without a null check.
struct OnGroup {
    int group;
    MaterialId AvatarMaterials::*material = nullptr;
    TextureId GarmentTextures::*texture = nullptr;
};

// A garment's second shape: a reference mesh and one target, both from their own files.
struct MorphPair {
    const char* referenceName;
    const char* referenceFile;
    const char* targetName;
    const char* targetFile;
};

struct GirlGarmentSpec {
    ObjectId GirlGarments::*actor;
    const char* actorName;
    const char* file;
    // Turns on blending as well, so a row with this set leaves blendedOnly false.
    bool seeThrough;      // alpha-tested (at 0) and alpha-blended
    bool blendedOnly;     // alpha-blended without the test
    std::vector<OnGroup> textures;
    std::vector<OnGroup> materials;
    std::optional<MorphPair> morph;
};

// Built on the first call and kept for the run. Loading and preparing walk this same table, which
// keeps their order equal.
const std::vector<GirlGarmentSpec>& girlGarmentSpecs() {
    using M = AvatarMaterials;
    using T = GarmentTextures;
    using G = GirlGarments;
    // In the rows with a morph pair the reference file is the actor's own file, and the target
    // name is the constant from the header that the shape calls use. A renamed target must change
    // in both uses, so keep the constant here.
    static const std::vector<GirlGarmentSpec> specs = {
        {&G::bra, "CharABra1", "CharA-Bra1.X", false, true, {}, {{kAllGroups, &M::bra}},
         MorphPair{"CharABra1Ref", "CharA-Bra1.X", kBraBustTarget, "CharA-BraBig1.X"}},
        {&G::rope, "Rope1", "Rope1.x", false, false, {{kAllGroups, nullptr, &T::rope}}, {{kAllGroups, &M::garment}}, {}},
        {&G::necklace, "Necklace1", "Necklace1.x", false, false, {}, {{kAllGroups, &M::garment}}, {}},
        {&G::jeans, "GirlJeans", "GirlJeans1.x", true, false,
         {{0, nullptr, &T::girlJeansA1}, {1, nullptr, &T::girlJeansA2}}, {{kAllGroups, &M::garment}},
         MorphPair{"GirlJeansMorphRef", "GirlJeans1.x", kJeansHipTarget, "GirlJeansBigButt1.X"}},
        {&G::elfJacket, "GirlElfJacket", "elfjacket1.x", false, false, {}, {{kAllGroups, &M::garment}}, {}},
        {&G::horns, "GirlHorns1", "horns1.x", false, false, {}, {{kAllGroups, &M::garment}}, {}},
        {&G::panties, "GirlPanties1", "CharA-Panties1.x", true, false, {}, {{0, &M::panties}, {1, &M::panties}},
         MorphPair{"GirlPanties1MorphRef", "CharA-Panties1.x", kPantiesHipTarget, "CharA-PantiesBigButt1.X"}},
        {&G::sneakerRight, "SneakerShoesR", "Sneakers1R.x", true, false, {{kAllGroups, nullptr, &T::girlSneaker}},
         {{kAllGroups, &M::garment}}, {}},
        {&G::sneakerLeft, "SneakerShoesL", "Sneakers1L.x", true, false, {{kAllGroups, nullptr, &T::girlSneaker}},
         {{kAllGroups, &M::garment}}, {}},
        {&G::dress, "Dress1", "Dress1.x", false, false, {{kAllGroups, nullptr, &T::dress}}, {{kAllGroups, &M::garment}}, {}},
        {&G::skirt, "Skirt", "Skirt1.x", true, false, {{kAllGroups, nullptr, &T::skirt}}, {{kAllGroups, &M::skirt}},
         MorphPair{"GirlskirtMorphRef", "Skirt1.x", kSkirtHipTarget, "Skirt1BiggButt.x"}},
        {&G::sweater, "Sweater", "GirlSweater1.x", true, false, {{kAllGroups, nullptr, &T::girlSweater}},
         {{kAllGroups, &M::garment}},
         MorphPair{"GirlSweaterMorphRef", "GirlSweater1.x", kSweaterBustTarget, "girlSweaterBT1.X"}},
        {&G::marriageRing, "GirlMarriageRing1", "MarriageRing1.x", false, true,
         {{0, nullptr, &T::ring}, {1, nullptr, &T::ring}}, {{0, &M::ringBand}, {1, &M::ringGem}}, {}},
    };
    return specs;
}

// These garments need less than the companion's: one texture over the whole mesh, the shared
// garment material, no transparency and no second shape.
struct BoyGarmentSpec {
    ObjectId BoyGarments::*actor;
    const char* actorName;
    const char* file;
    TextureId GarmentTextures::*texture;
};

const BoyGarmentSpec kBoyGarments[] = {
    {&BoyGarments::jeans, "BoyJeans", "BoyJeans1.x", &GarmentTextures::boyJeans},
    {&BoyGarments::jacket, "BoyJacket", "jacket1.x", &GarmentTextures::boyJacket},
    {&BoyGarments::tShirt, "BoyTShirt", "tshirt1.x", &GarmentTextures::boyTShirt},
    {&BoyGarments::sneakerRight, "BoySneakerR", "BoySneakers1R.x", &GarmentTextures::boySneaker},
    {&BoyGarments::sneakerLeft, "BoySneakerL", "BoySneakers1L.x", &GarmentTextures::boySneaker},
    {&BoyGarments::shoeLeft, "BoyShoeL", "BoyShoeL.x", &GarmentTextures::boyShoe},
    {&BoyGarments::shoeRight, "BoyShoeR", "BoyShoeR.x", &GarmentTextures::boyShoe},
};

// Loads both shapes as meshes and registers them on the actor between beginMorphTargets and
// endMorphTargets, the reference flagged true and the target false. The mesh ids are not kept in
// the avatar state; later calls address the target by its name.
void addMorphPair(Engine3D& engine, ObjectId actor, const MorphPair& pair) {
    ObjectId reference = engine.createMesh(pair.referenceName);
    engine.loadModel(reference, avatarFile(pair.referenceFile));
    ObjectId target = engine.createMesh(pair.targetName);
    engine.loadModel(target, avatarFile(pair.targetFile));
    engine.beginMorphTargets(actor);
    engine.addMorphTarget(actor, pair.referenceName, reference, true);
    engine.addMorphTarget(actor, pair.targetName, target, false);
    engine.endMorphTargets(actor);
}

// Stores the actor id in the slot the row points at, then loads, dresses and binds the actor. The
// morph pair comes last, when the actor has its model and skeleton.
void buildGirlGarment(Engine3D& engine, const GirlGarmentSpec& spec, ObjectId skeleton) {
    AvatarState& s = avatarState();
    ObjectId actor = engine.createActor(spec.actorName);
    s.girlGarments.*spec.actor = actor;
    engine.loadModel(actor, avatarFile(spec.file));
    if (spec.seeThrough) engine.setAlphaTest(actor, true, 0, kAllGroups);
    if (spec.seeThrough || spec.blendedOnly) engine.setAlphaBlending(actor, true, kAllGroups);
    for (const OnGroup& t : spec.textures) engine.setTexture(actor, s.garmentTextures.*t.texture, t.group);
    for (const OnGroup& m : spec.materials) engine.setMaterial(actor, s.materials.*m.material, m.group);
    engine.bindToSkeleton(actor, skeleton);
    if (spec.morph) addMorphPair(engine, actor, *spec.morph);
}

// The cast comes before the division to keep the fraction: 35 gives 0.35, where whole-number
// division would give 0. Values outside the range pass through, so 150 gives 1.5.
float weightOf(int value) { return static_cast<float>(value) / 100.0f; }

}  // namespace

void loadGirlClothes(Engine3D& engine, ObjectId girlSkeleton) {
    for (const GirlGarmentSpec& spec : girlGarmentSpecs()) buildGirlGarment(engine, spec, girlSkeleton);
}

void loadBoyClothes(Engine3D& engine, ObjectId boySkeleton) {
    AvatarState& s = avatarState();
    for (const BoyGarmentSpec& spec : kBoyGarments) {
        ObjectId actor = engine.createActor(spec.actorName);
        s.boyGarments.*spec.actor = actor;
        engine.loadModel(actor, avatarFile(spec.file));
        engine.setTexture(actor, s.garmentTextures.*spec.texture, kAllGroups);
        engine.setMaterial(actor, s.materials.garment, kAllGroups);
        engine.bindToSkeleton(actor, boySkeleton);
    }
}

// A garment with a morph pair adds three models and then two position entries. The bra gives
// CharA-Bra1.X twice, for the actor and its reference mesh, then CharA-BraBig1.X, then the
// positions of CharA-Bra1.X and CharA-BraBig1.X. This mirrors the reads of buildGirlGarment, so
// change both together.
three_d::PreparationList garmentFilesToPrepare() {
    three_d::PreparationList list;
    for (const GirlGarmentSpec& spec : girlGarmentSpecs()) {
        list.model(avatarFile(spec.file));
        if (!spec.morph) continue;
        for (const char* file : {spec.morph->referenceFile, spec.morph->targetFile}) list.model(avatarFile(file));
        for (const char* file : {spec.morph->referenceFile, spec.morph->targetFile}) list.positions(avatarFile(file));
    }
    for (const BoyGarmentSpec& spec : kBoyGarments) list.model(avatarFile(spec.file));
    return list;
}

// With sweaterToo false the sweater keeps its old weight, but the value is recorded, so
// sweaterFollowsBust can catch up later.
void applyBustShape(Engine3D& engine, int value, bool sweaterToo) {
    AvatarState& s = avatarState();
    float w = weightOf(value);
    s.shapes.bust = value;
    engine.setMorphWeight(s.girlBody, "CharABigTits", w);
    engine.setMorphWeight(s.girlGarments.bra, kBraBustTarget, w);
    engine.setMorphWeight(s.girlHair.actors[0], kLongHairBustTarget, w);
    if (sweaterToo) engine.setMorphWeight(s.girlGarments.sweater, kSweaterBustTarget, w);
}

// Jeans, skirt and panties are reshaped whether worn or not, so putting one on needs no catching
// up as the sweater does.
void applyHipShape(Engine3D& engine, int value) {
    AvatarState& s = avatarState();
    float w = weightOf(value);
    engine.setMorphWeight(s.girlBody, "CharABigButt", w);
    engine.setMorphWeight(s.girlGarments.jeans, kJeansHipTarget, w);
    engine.setMorphWeight(s.girlGarments.skirt, kSkirtHipTarget, w);
    engine.setMorphWeight(s.girlGarments.panties, kPantiesHipTarget, w);
    s.shapes.hips = value;
}

void applyFaceShape(Engine3D& engine, int value) {
    AvatarState& s = avatarState();
    s.shapes.face = value;
    engine.setMorphWeight(s.girlBody, "CharASorvela", weightOf(value));
}

void applyElfEars(Engine3D& engine, int value) {
    AvatarState& s = avatarState();
    engine.setMorphWeight(s.girlBody, "CharAElfEars", weightOf(value));
    s.shapes.elfEars = value;
}

// If the bust was set to 60 without the sweater, this gives the sweater the weight 0.6.
void sweaterFollowsBust(Engine3D& engine) {
    AvatarState& s = avatarState();
    engine.setMorphWeight(s.girlGarments.sweater, kSweaterBustTarget, weightOf(s.shapes.bust));
}

}  // namespace zv::avatars
