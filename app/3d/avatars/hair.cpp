/*
 * Builds the hair actors of both avatars and makes the one texture that an avatar's three styles
 * share. The loaders set colour and type first, build the actors from the tables, then combine a
 * colour picture with the style's alpha map. A colour change looks the word up, deletes the three
 * old textures and makes new ones for the type then in the state. The preparation lists repeat the
 * same lookups, so a change to what is loaded has to be made in both places.
 */
#include "3d/avatars/hair.h"

#include <array>

#include "zv/text.h"

namespace zv::avatars {

using three_d::Engine3D;
using three_d::kAllGroups;

namespace {

// How one hair actor is built; the row's place in its table is the style index, which is the hair
// type less one.
struct HairSpec {
    const char* actorName;
    const char* file;
    int alphaReference;
    bool testAfterBinding;  // the curly styles set their alpha test last
    bool plainMaterialToo;  // the user's long and bobbed hair end up in the plain material
};

// Rows stand in the order long, bobbed, curly, the same as the pictures and style maps below.
// Moving a row in one table alone would pair a model with another style's map.
constexpr std::array<HairSpec, 3> kGirlHair{{
    {"CharALongHair", "HA1.x", 1, false, false},
    {"CharABobbedHair", "HA2.x", 30, false, false},
    {"CharACurlyHair", "HA3.x", 128, true, false},
}};
constexpr std::array<HairSpec, 3> kBoyHair{{
    {"CharBLongHair", "H1B.x", 128, false, true},
    {"CharBBobbedHair", "H2B.x", 160, false, true},
    {"CharBCurlyHair", "H3B.x", 128, true, false},
}};

// Words are written in lower case because findColor compares them exactly and its callers lower
// the word first.
struct ColorPicture {
    const char* word;
    std::array<const char*, 3> pictures;  // by style (the companion has one picture for all styles)
};

// The loaders use the result for "blond" without a null check, so that row must stay in both
// colour tables.
constexpr std::array<ColorPicture, 7> kGirlColors{{
    {"black", {"HBlack.jpg", "HBlack.jpg", "HBlack.jpg"}},
    {"brown", {"HBrown.jpg", "HBrown.jpg", "HBrown.jpg"}},
    {"blond", {"HBlond.jpg", "HBlond.jpg", "HBlond.jpg"}},
    {"red", {"HRed.jpg", "HRed.jpg", "HRed.jpg"}},
    {"blue", {"HBlue.jpg", "HBlue.jpg", "HBlue.jpg"}},
    {"pink", {"HPink.jpg", "HPink.jpg", "HPink.jpg"}},
    {"jade", {"HJade.jpg", "HJade.jpg", "HJade.jpg"}},
}};
constexpr std::array<ColorPicture, 4> kBoyColors{{
    {"black", {"H1BlackB.jpg", "H2BlackB.jpg", "H3BlackB.jpg"}},
    {"brown", {"H1BrownB.jpg", "H2BrownB.jpg", "H3BrownB.jpg"}},
    {"red", {"H1RedB.jpg", "H2RedB.jpg", "H3RedB.jpg"}},
    {"blond", {"H1BlondB.jpg", "H2BlondB.jpg", "H3BlondB.jpg"}},
}};

constexpr std::array<const char*, 3> kGirlStyleMaps{"H1A.jpg", "H2A.jpg", "H3A.jpg"};
constexpr std::array<const char*, 3> kBoyStyleMaps{"H1B.jpg", "H2B.jpg", "H3B.jpg"};

// The material, blending and binding steps are shared; the row decides on which side of the
// binding the alpha test is set.
ObjectId buildHairActor(Engine3D& engine, const HairSpec& spec, ObjectId skeleton, MaterialId plainMaterial) {
    const AvatarMaterials& materials = avatarState().materials;
    ObjectId actor = engine.createActor(spec.actorName);
    engine.loadModel(actor, avatarFile(spec.file));
    // No offset of its own: the hair models sit where they belong in their skeleton's space, and a
    // follower's own position would move it away from the head (the engine adds it inside the
    // skeleton's frame).
    engine.setRotation(actor, {0, 0, 0});
    engine.setMaterial(actor, materials.hair, kAllGroups);
    engine.setAlphaBlending(actor, true, kAllGroups);
    if (!spec.testAfterBinding) engine.setAlphaTest(actor, true, spec.alphaReference, kAllGroups);
    // Replaces the hair material set above on all groups, so the order of the two calls decides
    // which one stays.
    if (spec.plainMaterialToo) engine.setMaterial(actor, plainMaterial, kAllGroups);
    engine.bindToSkeleton(actor, skeleton);
    if (spec.testAfterBinding) engine.setAlphaTest(actor, true, spec.alphaReference, kAllGroups);
    return actor;
}

// Needs the long hair's actor already stored in actors[0]. The target name must equal
// kLongHairBustTarget, since applyBustShape sets the weight by that name.
void addLongHairBustTarget(Engine3D& engine, AvatarState& s) {
    ObjectId hair = s.girlHair.actors[0];
    s.girlLongHairReference = engine.createMesh("CharALongHairRef");
    engine.loadModel(s.girlLongHairReference, avatarFile("HA1.x"));
    s.girlLongHairBust = engine.createMesh("CharALongHairBigTits");
    engine.loadModel(s.girlLongHairBust, avatarFile("HA1BT.x"));
    engine.beginMorphTargets(hair);
    engine.addMorphTarget(hair, "CharALongHairRef", s.girlLongHairReference, true);
    engine.addMorphTarget(hair, "CharALongHairBigTits", s.girlLongHairBust, false);
    engine.endMorphTargets(hair);
}

// A hair type without a style of its own (only a hand-edited appearance file gives one) takes the
// long style's map, so the new texture never rests on a picture that has just been deleted.
int styleIndex(int type) { return type >= kLongHair && type <= kCurlyHair ? type - 1 : 0; }

// The styles not being drawn get the texture too. Its alpha map fits the type it was made for, so
// a new type needs the texture made again.
void wearTexture(Engine3D& engine, const AvatarHair& hair) {
    for (ObjectId actor : hair.actors) engine.setTexture(actor, hair.texture, kAllGroups);
}

// Deletes the combined texture and both its sources but leaves the old ids in place, so the caller
// must make new ones straight after.
void deleteHairTextures(Engine3D& engine, const AvatarHair& hair) {
    engine.deleteTexture(hair.texture);
    engine.deleteTexture(hair.colorTexture);
    engine.deleteTexture(hair.alphaTexture);
}

// Returns a pointer into the constant table, valid for the whole run, or null for an unknown word.
// The size is a parameter because the tables differ in length.
template <std::size_t N>
const ColorPicture* findColor(const std::array<ColorPicture, N>& table, const std::string& word) {
    for (const ColorPicture& c : table)
        if (word == c.word) return &c;
    return nullptr;
}

// Keeps all three ids so that deleteHairTextures can free them later. Type 2 with "red" gives
// style index 1 and combines HRed.jpg with H2A.jpg.
void makeGirlTexture(Engine3D& engine, AvatarHair& hair, const ColorPicture& color) {
    int style = styleIndex(hair.type);
    hair.colorTexture = engine.loadTexture(avatarFile(color.pictures[style]), "");
    hair.alphaTexture = engine.loadTexture(avatarFile(kGirlStyleMaps[style]), "");
    hair.texture = engine.combineColorAndAlpha(hair.colorTexture, hair.alphaTexture, "hair");
    wearTexture(engine, hair);
}

// Reads the alpha map before the colour picture, the reverse of the companion's. Type 3 with
// "brown" combines H3BrownB.jpg with H3B.jpg.
void makeBoyTexture(Engine3D& engine, AvatarHair& hair, const ColorPicture& color) {
    int style = styleIndex(hair.type);
    hair.alphaTexture = engine.loadTexture(avatarFile(kBoyStyleMaps[style]), "");
    hair.colorTexture = engine.loadTexture(avatarFile(color.pictures[style]), "");
    hair.texture = engine.combineColorAndAlpha(hair.colorTexture, hair.alphaTexture, "hairboy");
    wearTexture(engine, hair);
}

}  // namespace

void loadGirlHair(Engine3D& engine, ObjectId girlSkeleton) {
    AvatarState& s = avatarState();
    s.girlHair.color = "blond";
    // Set before the texture is made, because makeGirlTexture chooses the style map by it.
    s.girlHair.type = kLongHair;
    for (std::size_t i = 0; i < kGirlHair.size(); ++i) {
        // The material 0 is not used here, since no row of kGirlHair asks for the plain material.
        s.girlHair.actors[i] = buildHairActor(engine, kGirlHair[i], girlSkeleton, 0);
        if (i == 0) addLongHairBustTarget(engine, s);
    }
    makeGirlTexture(engine, s.girlHair, *findColor(kGirlColors, "blond"));
}

void loadBoyHair(Engine3D& engine, ObjectId boySkeleton, MaterialId plainMaterial) {
    AvatarState& s = avatarState();
    s.boyHair.color = "blond";
    s.boyHair.type = kLongHair;
    for (std::size_t i = 0; i < kBoyHair.size(); ++i)
        s.boyHair.actors[i] = buildHairActor(engine, kBoyHair[i], boySkeleton, plainMaterial);
    makeBoyTexture(engine, s.boyHair, *findColor(kBoyColors, "blond"));
}

// HA1.x is listed twice because the long actor and its reference mesh both load it. The
// combinations use index 0, the long style the loaders start with.
three_d::PreparationList hairFilesToPrepare() {
    three_d::PreparationList list;
    for (std::size_t i = 0; i < kGirlHair.size(); ++i) {
        list.model(avatarFile(kGirlHair[i].file));
        if (i != 0) continue;
        // The long hair's bust target.
        for (const char* file : {"HA1.x", "HA1BT.x"}) list.model(avatarFile(file));
        for (const char* file : {"HA1.x", "HA1BT.x"}) list.positions(avatarFile(file));
    }
    list.combination(avatarFile(findColor(kGirlColors, "blond")->pictures[0]), avatarFile(kGirlStyleMaps[0]));
    for (const HairSpec& spec : kBoyHair) list.model(avatarFile(spec.file));
    list.combination(avatarFile(findColor(kBoyColors, "blond")->pictures[0]), avatarFile(kBoyStyleMaps[0]));
    return list;
}

// A colour word missing from the avatar's table adds nothing, just as the change calls return
// before loading.
three_d::PreparationList hairLookFilesToPrepare(int girlType, const std::string& girlColor, int boyType,
                                                const std::string& boyColor) {
    three_d::PreparationList list;
    if (const ColorPicture* girl = findColor(kGirlColors, lowerCase(girlColor)))
        list.combination(avatarFile(girl->pictures[styleIndex(girlType)]), avatarFile(kGirlStyleMaps[styleIndex(girlType)]));
    if (const ColorPicture* boy = findColor(kBoyColors, lowerCase(boyColor)))
        list.combination(avatarFile(boy->pictures[styleIndex(boyType)]), avatarFile(kBoyStyleMaps[styleIndex(boyType)]));
    return list;
}

// The lookup comes before the deletion, so an unknown word leaves the worn texture whole. "Red" is
// stored as "red" and rebuilds; "green" is stored, but the old picture stays.
void changeGirlHair(Engine3D& engine, const std::string& color) {
    AvatarHair& hair = avatarState().girlHair;
    hair.color = lowerCase(color);
    const ColorPicture* picture = findColor(kGirlColors, hair.color);
    if (!picture) return;
    deleteHairTextures(engine, hair);
    makeGirlTexture(engine, hair, *picture);
}

// The user's table is shorter: "pink" works for the companion but here is merely stored.
void changeBoyHair(Engine3D& engine, const std::string& color) {
    AvatarHair& hair = avatarState().boyHair;
    hair.color = lowerCase(color);
    const ColorPicture* picture = findColor(kBoyColors, hair.color);
    if (!picture) return;
    deleteHairTextures(engine, hair);
    makeBoyTexture(engine, hair, *picture);
}

}  // namespace zv::avatars
