// The two room avatars as the rest of the program sees them: the engine objects of their bodies,
// garments and hair, the materials and textures they wear, which garments are on, their hair, skin
// sets and body shapes. One program-wide state, made by the room's build-up and changed by the
// dressing rooms and the appearance file; the frame reads it to draw.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "3d/engine/engine3d.h"

namespace zv::avatars {

using three_d::MaterialId;
using three_d::ObjectId;
using three_d::TextureId;

// Roles of the companion body's mesh groups; the value is the index into girlMaterialGroups.
enum GirlGroupRole : int {
    kFaceGroup = 0,         // face picture of the skin set
    kBodyGroup = 1,         // body picture of the skin set
    kFingerNailGroup = 2,   // finger-nail colour
    kToeNailGroup = 3,      // toe-nail colour
    kPantiesGroupA = 4,     // panties material
    kPantiesGroupB = 5,
    kBraGroup = 8,          // bra material
    kFaceGroupB = 10,       // face picture too
    kFaceGroupC = 11,
};
// The companion body's group of each role, as the build fills it.
inline constexpr std::array<int16_t, 12> kGirlMaterialGroups{4, 0, 1, 2, 6, 7, 9, 8, 10, 11, 3, 5};

// The avatars' materials, created once per build-up; addressed by these ids only (two of them
// share the engine name "CharABody").
struct AvatarMaterials {
    MaterialId girlBody = 0;   // "CharABody": both bodies and the user's eyes
    MaterialId girlBody2 = 0;  // "CharABody2": group 3 of the companion
    MaterialId bra = 0;        // "CharABra"
    MaterialId panties = 0;    // "CharAPanties"
    MaterialId skirt = 0;      // "SkirtMat"
    MaterialId shadow = 0;     // "Shadow1": the invisible skeleton actors
    MaterialId garment = 0;    // "jeansmat"
    MaterialId ringBand = 0;   // "ringBandmat"
    MaterialId ringGem = 0;    // "ringGemmat"
    MaterialId hair = 0;       // "CharAHair"
    MaterialId boyBody = 0;    // "CharABody" again: group 3 of the user, hidden under his jeans
};

// The garment pictures loaded at the build-up; only the skirt's is replaced later (its hue).
struct GarmentTextures {
    TextureId girlJeansA1 = 0;  // "jeansA1": colour and alpha combined
    TextureId girlJeansA2 = 0;  // "jeansA2"
    TextureId girlSneaker = 0;
    TextureId girlSweater = 0;
    TextureId rope = 0;
    TextureId ring = 0;
    TextureId skirt = 0;
    TextureId dress = 0;
    TextureId boyJeans = 0;
    TextureId boyJacket = 0;
    TextureId boyTShirt = 0;
    TextureId boySneaker = 0;
    TextureId boyShoe = 0;
};

// Skin-set textures (0: none loaded yet) and the companion's set name.
struct SkinTextures {
    std::string girlSetName;  // written to the appearance file
    std::string boySetName;   // the user's set last worn (written to the appearance file too)
    TextureId girlFace = 0;   // "girlface"
    TextureId girlBody = 0;   // "girlbody"
    TextureId boyBody = 0;    // "boybody"
    TextureId boyIris = 0;    // "Iris"
};

// Which garments are drawn. All off at program start. Both sneakers (and both of the user's
// shoes) share one switch.
struct GarmentSwitches {
    bool girlJeans = false;
    bool girlSneakers = false;
    bool girlSweater = false;
    bool girlSkirt = false;
    bool girlMarriageRing = false;
    bool girlHorns = false;
    bool girlDress = false;
    bool girlBra = false;
    bool girlTShirt = false;  // stored and shown in the dressing room; no garment draws under it
    bool boyJeans = false;
    bool boyJacket = false;
    bool boyTShirt = false;
    bool boySneakers = false;
    bool boyShoes = false;
};

// The companion's garment actors, in the order they are built.
struct GirlGarments {
    ObjectId bra = 0;       // "CharABra1"
    ObjectId rope = 0;      // "Rope1": built, never drawn
    ObjectId necklace = 0;  // "Necklace1": always drawn
    ObjectId jeans = 0;     // "GirlJeans"
    ObjectId elfJacket = 0; // "GirlElfJacket": built, never drawn
    ObjectId horns = 0;     // "GirlHorns1"
    ObjectId panties = 0;   // "GirlPanties1": always drawn
    ObjectId sneakerRight = 0;
    ObjectId sneakerLeft = 0;
    ObjectId dress = 0;
    ObjectId skirt = 0;
    ObjectId sweater = 0;
    ObjectId marriageRing = 0;
};

struct BoyGarments {
    ObjectId jeans = 0;
    ObjectId jacket = 0;
    ObjectId tShirt = 0;
    ObjectId sneakerRight = 0;
    ObjectId sneakerLeft = 0;
    ObjectId shoeLeft = 0;
    ObjectId shoeRight = 0;
};

// Hair styles: 1 long, 2 bobbed (the user's "short"), 3 curly (the user's "messy"); any other
// number wears no hair.
inline constexpr int kLongHair = 1;
inline constexpr int kBobbedHair = 2;
inline constexpr int kCurlyHair = 3;

struct AvatarHair {
    std::array<ObjectId, 3> actors{};  // styles 1 to 3
    int type = kLongHair;
    std::string color = "blond";       // the colour word last asked for, in lower case
    TextureId texture = 0;             // the combined texture ("hair" / "hairboy")
    TextureId colorTexture = 0;
    TextureId alphaTexture = 0;
};

// Body-shape slider values, 0 to 100; the morph weight is value / 100.
struct BodyShapes {
    int bust = 0;
    int hips = 0;
    int face = 0;     // the face-shape target
    int elfEars = 0;
    int wild = 0;     // a slider without a target on the body; kept all the same
};

// The opacities in percent of the bra, panties and skirt materials.
struct GarmentOpacities {
    int bra = 100;
    int panties = 100;
    int skirt = 100;
};

// The companion's garment colours by ColourPart (appearance_file.h): the colour number as decimal
// text (empty until one is given) and the engine texture of its picture (0 until the first).
struct GarmentColours {
    std::array<std::string, 6> texts{};
    std::array<TextureId, 6> textures{};
};

struct AvatarState {
    // Companion.
    ObjectId girlBody = 0;         // "CharA"
    ObjectId girlLookAtDummy = 0;  // "CharALookAtDummy": never drawn
    std::array<int16_t, 12> girlMaterialGroups{};
    std::string girlPosture;
    ObjectId girlLongHairReference = 0;  // the long hair's morph meshes
    ObjectId girlLongHairBust = 0;
    // User.
    ObjectId boyBody = 0;  // "CharB"
    ObjectId boyEyes = 0;  // "CharBEyes"
    std::string boyPosture;
    // An avatar whose body model did not load is left out whole: no garments or hair in the air.
    bool girlShown = true;
    bool boyShown = true;
    std::string boyEyeTextureName;  // the iris picture, from the appearance file

    AvatarMaterials materials;
    GarmentTextures garmentTextures;
    SkinTextures skins;
    GirlGarments girlGarments;
    BoyGarments boyGarments;
    GarmentSwitches wearing;
    AvatarHair girlHair;
    AvatarHair boyHair;
    BodyShapes shapes;
    GarmentOpacities opacities;
    GarmentColours colours;
    int skirtHue = 0;  // hundredths of a turn the skirt's picture is turned by; 0: its own picture
    // The appearance file was read by a build-up in this run; it was refused (kept, never rewritten).
    bool appearanceFileRead = false;
    bool appearanceFileRefused = false;
};

AvatarState& avatarState();
void resetAvatarStateForTests();

// A file of the avatars' own folder, the data folder's 3DMedia\Data (a name may lead through one
// of its subfolders, "Girls\PelliraFace.jpg"), letter case as found on disk. Every avatar model
// and picture is read through it, whatever folder another 3D view read from last. "" for an empty
// name or without a data folder.
std::string avatarFile(std::string_view name);

}  // namespace zv::avatars
