/*
 * Builds the companion's and the user's avatars on the engine and keeps the ids that later steps
 * need in the shared avatarState(). Materials come first, because the body loaders read their ids;
 * each loader then creates a body actor, binds it to a skeleton the caller has made and adds the
 * morph targets. Tables drive the materials, the fixed pictures and the target files.
 * avatarFilesToPrepare names the files of these loads ahead of time, so a file added to a loader
 * belongs there too. applyDefaultAppearance comes last, since it works on materials, hair and
 * bodies that must already exist.
 */
#include "3d/avatars/avatar_build.h"

#include "3d/avatars/garments.h"
#include "3d/avatars/hair.h"
#include "3d/avatars/skin_sets.h"

#include <iterator>
#include <optional>
#include <string>

namespace zv::avatars {

using three_d::Engine3D;
using three_d::kAllGroups;
using three_d::Rgba;
using three_d::Vec3;

namespace {

// One avatar material as created: a colour that is not given keeps the engine's default.
struct MaterialSpec {
    // A pointer to member, so that one loop can store each new id in its own field of
    // AvatarMaterials.
    MaterialId AvatarMaterials::*id;
    const char* name;
    Rgba ambient;
    Rgba diffuse;
    std::optional<Rgba> specular;
    float power;
    // Left empty, setOpacity is not called for the material at all; only the ring's band (1.0) and
    // gem (0.4) give a value.
    std::optional<float> opacity;
};

const Rgba kNoEmission{0, 0, 0, 1};

// The garment row is the only one without a specular colour. Two rows carry the name "CharABody",
// so a material has to be reached by its stored id and not by its name.
const MaterialSpec kMaterials[] = {
    {&AvatarMaterials::girlBody, "CharABody", {1, 1, 1, 0}, {1, 1, 1, 1}, Rgba{0.125f, 0.115f, 0.115f, 1}, 3, {}},
    {&AvatarMaterials::girlBody2, "CharABody2", {0.25f, 0.25f, 0.25f, 0}, {1, 1, 1, 1}, Rgba{0, 0, 0, 1}, 3, {}},
    {&AvatarMaterials::bra, "CharABra", {0.4f, 0.4f, 0.4f, 0}, {1, 1, 1, 0.66f}, Rgba{0.12f, 0.12f, 0.12f, 1}, 3, {}},
    {&AvatarMaterials::panties, "CharAPanties", {0.4f, 0.4f, 0.4f, 0}, {1, 1, 1, 0.66f}, Rgba{0.12f, 0.12f, 0.12f, 1}, 3, {}},
    {&AvatarMaterials::skirt, "SkirtMat", {0.1f, 0.1f, 0.1f, 0}, {1, 1, 1, 1}, Rgba{0, 0, 0, 1}, 3, {}},
    {&AvatarMaterials::shadow, "Shadow1", {0, 0, 0, 0}, {1, 1, 1, 0}, Rgba{0, 0, 0, 1}, 3, {}},
    {&AvatarMaterials::garment, "jeansmat", {0.1f, 0.1f, 0.1f, 0}, {1, 1, 1, 1}, std::nullopt, 3, {}},
    {&AvatarMaterials::ringBand, "ringBandmat", {1, 1, 1, 0}, {1, 1, 1, 1}, Rgba{0.3f, 0.3f, 0.3f, 1}, 3, 1.0f},
    {&AvatarMaterials::ringGem, "ringGemmat", {1, 1, 1, 0}, {1, 1, 1, 1}, Rgba{0.12f, 0.12f, 0.12f, 1}, 3, 0.4f},
    {&AvatarMaterials::hair, "CharAHair", {0.4f, 0.4f, 0.4f, 0}, {1, 1, 1, 1}, Rgba{0, 0, 0, 1}, 3, {}},
    {&AvatarMaterials::boyBody, "CharABody", {1, 1, 1, 0}, {1, 1, 1, 1}, Rgba{0.125f, 0.115f, 0.115f, 1}, 3, {}},
};

struct FixedTexture {
    TextureId GarmentTextures::*id;
    const char* label;
    const char* file;
};

const FixedTexture kFixedTextures[] = {
    {&GarmentTextures::girlSneaker, "sneakers1", "sprtshoe1.jpg"},
    {&GarmentTextures::girlSweater, "sweater1", "sweater1.jpg"},
    {&GarmentTextures::rope, "rope1", "rope1.jpg"},
    {&GarmentTextures::ring, "marriagering1", "marriagering1.jpg"},
    {&GarmentTextures::skirt, "skirt1", "skirt1.jpg"},
    {&GarmentTextures::dress, "dress1", "dress1.jpg"},
    {&GarmentTextures::boyJeans, "boyjeans", "jeans1.jpg"},
    {&GarmentTextures::boyJacket, "boyjacket", "jacket1.jpg"},
    {&GarmentTextures::boyTShirt, "boytshirt", "tshirt1.jpg"},
    {&GarmentTextures::boySneaker, "boysneaker", "sneaker1.jpg"},
    {&GarmentTextures::boyShoe, "boyshoes", "shoes1.jpg"},
};

// Paired by index with kGirlTargets: entry 9, CharA-Elf1.X, becomes the target "CharAElfEars". The
// compiler checks only that both lists have the same length, so a swapped pair would load the
// wrong shape under a name without any error.
const char* const kGirlTargetFiles[12] = {
    "VoviRudi-Def1B.X",   "VoviRudi-Ahh1B.X",   "VoviRudi-Ooh1B.X", "VoviRudi-Blink1B.X",
    "CharASorvela.X",     "VoviRudi-Smile1B.X", "CharARightBrow.X", "VoviRudi-BigTits.X",
    "CharA-BigButt1.X",   "CharA-Elf1.X",       "CharA-LookRight.X", "CharA-LookLeft.X"};
// Paired by index with kBoyTargets. The first entry is the user's body model itself, which
// therefore also serves as his reference shape.
const char* const kBoyTargetFiles[6] = {"Kestrum1.X",         "Kestrum1-Ahh.X",   "Kestrum1-Ooh.X",
                                        "Kestrum-BigPenis.x", "Kestrum1-Blink.X", "Kestrum-Smile1.X"};

// The bone of the companion's skeleton above which the look-at dummy starts.
constexpr int kLookAtBone = 64;
constexpr float kLookAtHeight = 10;

// Bodies are skinned, alpha-blended and alpha-tested at this reference.
constexpr int kBodyAlphaReference = 60;

// Makes the actor's targets from their files: the first is the reference shape.
template <std::size_t N>
void addMorphTargets(Engine3D& engine, ObjectId actor, const char* const (&names)[N], const char* const (&files)[N]) {
    // Both array parameters share N, so a name list and a file list of different lengths do not
    // compile.
    ObjectId meshes[N];
    for (std::size_t i = 0; i < N; ++i) {
        meshes[i] = engine.createMesh(names[i]);
        engine.loadModel(meshes[i], avatarFile(files[i]));
    }
    engine.beginMorphTargets(actor);
    // The flag is true for index 0 alone, which marks that mesh as the reference. The order of the
    // calls also fixes the target indices, so the lists must not be reordered on their own.
    for (std::size_t i = 0; i < N; ++i) engine.addMorphTarget(actor, names[i], meshes[i], i == 0);
    engine.endMorphTargets(actor);
}

// A body's targets as the build reads them: each target's model, then, as the targets end, the
// positions of each (the reference first).
template <std::size_t N>
void addTargetFiles(three_d::PreparationList& list, const char* const (&files)[N]) {
    for (const char* file : files) list.model(avatarFile(file));
    for (const char* file : files) list.positions(avatarFile(file));
}

void drawSkinnedAndSeeThrough(Engine3D& engine, ObjectId actor) {
    engine.setAlphaBlending(actor, true, kAllGroups);
    engine.setAlphaTest(actor, true, kBodyAlphaReference, kAllGroups);
}

}  // namespace

// Must run before loadGirl and loadBoy, which copy these ids onto the bodies. Each call creates
// new materials and overwrites the stored ids.
void loadCharacterMaterials(Engine3D& engine) {
    AvatarMaterials& materials = avatarState().materials;
    for (const MaterialSpec& m : kMaterials) {
        MaterialId id = engine.createMaterial(m.name);
        materials.*m.id = id;
        engine.setAmbient(id, m.ambient);
        engine.setDiffuse(id, m.diffuse);
        if (m.specular) engine.setSpecular(id, *m.specular);
        engine.setPower(id, m.power);
        if (m.opacity) engine.setOpacity(id, *m.opacity);
        engine.setEmissive(id, kNoEmission);
    }
}

// Follows the order in which the build reads the files. Kestrum1.X is named twice for the user,
// once as his body and once through his target files, just as loadBoy loads it twice.
three_d::PreparationList avatarFilesToPrepare() {
    three_d::PreparationList list;
    list.model(avatarFile("Zuva4.X"));
    addTargetFiles(list, kGirlTargetFiles);
    list.model(avatarFile("Kestrum1.X"));
    list.model(avatarFile("KestrumEyes1.X"));
    addTargetFiles(list, kBoyTargetFiles);
    list.add(hairFilesToPrepare());
    list.combination(avatarFile("JeansA2.jpg"), avatarFile("JeansA2A.jpg"));
    list.combination(avatarFile("JeansA1.jpg"), avatarFile("JeansA1A.jpg"));
    for (const FixedTexture& t : kFixedTextures) list.picture(avatarFile(t.file));
    list.add(garmentFilesToPrepare());
    return list;
}

// Each pair of jeans pictures is loaded as separate colour and alpha textures and then combined;
// only the combined id is kept in the state. The two locals are reused for the second pair, so the
// first has to be combined before they are overwritten.
void loadCharacterTextures(Engine3D& engine) {
    GarmentTextures& textures = avatarState().garmentTextures;
    TextureId colour = engine.loadTexture(avatarFile("JeansA2.jpg"), "jeans2");
    TextureId alpha = engine.loadTexture(avatarFile("JeansA2A.jpg"), "jeans2b");
    textures.girlJeansA2 = engine.combineColorAndAlpha(colour, alpha, "jeansA2");
    colour = engine.loadTexture(avatarFile("JeansA1.jpg"), "jeans1");
    alpha = engine.loadTexture(avatarFile("JeansA1A.jpg"), "jeans1b");
    textures.girlJeansA1 = engine.combineColorAndAlpha(colour, alpha, "jeansA1");
    for (const FixedTexture& t : kFixedTextures) textures.*t.id = engine.loadTexture(avatarFile(t.file), t.label);
}

namespace {

// An avatar is shown whole or not at all: without its body there is nothing to dress, and without
// its skeleton's animation it would stand stiff in its bind pose, sunk into the ground.
bool shownWhole(Engine3D& engine, bool bodyLoaded, ObjectId skeleton, const std::string& whose) {
    // The bone count is asked before the animation, and neither is asked when the body failed to
    // load. A false answer does not stop the loader: the avatar is still built and only its
    // drawing is left out, through girlShown or boyShown.
    if (bodyLoaded && engine.boneCount(skeleton) > 0 && engine.hasAnimation(skeleton)) return true;
    engine.say(whose + " avatar is left out of the room: its body, skeleton or animation file could not be used.");
    return false;
}

}  // namespace

void loadGirl(Engine3D& engine, ObjectId girlSkeleton) {
    AvatarState& s = avatarState();
    s.girlMaterialGroups = kGirlMaterialGroups;
    ObjectId body = engine.createActor("CharA");
    s.girlBody = body;
    s.girlShown = shownWhole(engine, engine.loadModel(body, avatarFile("Zuva4.X")), girlSkeleton, "The companion's");
    // The material for all groups has to come first, because the calls below replace it on single
    // groups. Put last, it would wipe out group 3, the bra and the panties.
    engine.setMaterial(body, s.materials.girlBody, kAllGroups);
    engine.setMaterial(body, s.materials.girlBody2, 3);
    // The role is turned into a mesh group by the table: kBraGroup is index 8, which holds group
    // 10. In the same way the two panties roles, 4 and 5, give groups 6 and 7.
    engine.setMaterial(body, s.materials.bra, s.girlMaterialGroups[kBraGroup]);
    engine.setMaterial(body, s.materials.panties, s.girlMaterialGroups[kPantiesGroupA]);
    engine.setMaterial(body, s.materials.panties, s.girlMaterialGroups[kPantiesGroupB]);
    drawSkinnedAndSeeThrough(engine, body);
    engine.bindToSkeleton(body, girlSkeleton);
    s.girlPosture = kStandingIdling;
    addMorphTargets(engine, body, kGirlTargets, kGirlTargetFiles);

    ObjectId dummy = engine.createActor("CharALookAtDummy");
    s.girlLookAtDummy = dummy;
    engine.setScale(dummy, {5, 5, 5});
    // Read once, here, so the skeleton must already stand in its place. A bone at height 60 puts
    // the dummy at 70; nothing here moves it when the bone moves later.
    Vec3 head = engine.bonePosition(girlSkeleton, kLookAtBone);
    engine.setPosition(dummy, {head.x, head.y + kLookAtHeight, head.z});
}

void loadBoy(Engine3D& engine, ObjectId boySkeleton) {
    AvatarState& s = avatarState();
    ObjectId body = engine.createActor("CharB");
    s.boyBody = body;
    s.boyShown = shownWhole(engine, engine.loadModel(body, avatarFile("Kestrum1.X")), boySkeleton, "Your");
    // The user's body wears the companion's body material as well, so a change to girlBody shows
    // on both avatars. Only group 3 gets his own boyBody material.
    engine.setMaterial(body, s.materials.girlBody, kAllGroups);
    engine.setMaterial(body, s.materials.boyBody, 3);
    drawSkinnedAndSeeThrough(engine, body);
    engine.bindToSkeleton(body, boySkeleton);

    ObjectId eyes = engine.createActor("CharBEyes");
    s.boyEyes = eyes;
    // The result is not looked at: boyShown depends on the body, skeleton and animation, so
    // missing eyes do not hide the user.
    engine.loadModel(eyes, avatarFile("KestrumEyes1.X"));
    engine.setMaterial(eyes, s.materials.girlBody, kAllGroups);
    drawSkinnedAndSeeThrough(engine, eyes);
    engine.bindToSkeleton(eyes, boySkeleton);

    s.boyPosture = kStandingIdling;
    addMorphTargets(engine, body, kBoyTargets, kBoyTargetFiles);
}

float girlMorphWeightAt(Engine3D& engine, int index) {
    // Lets through 1 to 11 only. The size is cast to int so that the comparison stays signed.
    if (index <= 0 || index >= static_cast<int>(std::size(kGirlTargets))) return 0;
    return engine.morphWeight(avatarState().girlBody, kGirlTargets[index]);
}

void applyDefaultAppearance(Engine3D& engine) {
    AvatarState& s = avatarState();
    // A fresh GarmentOpacities holds 100 for each part, so the bra test below comes out true and
    // each material gets 100 / 100.0f = 1.
    s.opacities = {};
    s.wearing.girlBra = s.opacities.bra > 0;
    // The float divisor matters: as whole numbers, 66 / 100 would give 0 instead of 0.66.
    engine.setOpacity(s.materials.bra, s.opacities.bra / 100.0f);
    engine.setOpacity(s.materials.skirt, s.opacities.skirt / 100.0f);
    engine.setOpacity(s.materials.panties, s.opacities.panties / 100.0f);
    // Copied before the field is cleared, so changeGirlHair gets the old colour word while the
    // stored one is empty.
    std::string color = s.girlHair.color;
    s.girlHair.color.clear();
    changeGirlHair(engine, color);
    changeGirlTextures(engine, kDefaultGirlSet);
    // The bundled appearance file's iris, so his eyes never ask for a picture without a name.
    if (s.boyEyeTextureName.empty()) s.boyEyeTextureName = kDefaultIris;
    changeBoyTextures(engine, kDefaultBoySet);
}

}  // namespace zv::avatars
