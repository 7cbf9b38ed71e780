/*
 * Colours single parts of the companion by writing a small one-colour bitmap, loading it as a
 * texture and putting it on the part's mesh group. applyStoredColour turns stored text into a
 * number and passes it to applyColourToPart, which does the work. The actors must exist by then,
 * since their ids are read from the state.
 */
#include "3d/avatars/garment_colours.h"

#include "3d/avatars/avatar_pictures.h"
#include "3d/shared/text_wrap.h"
#include "platform/guard.h"
#include "program/data_files.h"

namespace zv::avatars {

using three_d::Engine3D;

namespace {

// Indexed directly by the enum value in colourPartSpec, so the rows must stay in the order of
// ColourPart.
constexpr ColourPartSpec kParts[kColourPartCount] = {
    {ColourPart::Bra, "bra", "temp1.bmp", "bra"},
    {ColourPart::Panties, "panties", "temp2.bmp", "pants"},
    {ColourPart::ToeNails, "toes", "temp6.bmp", "tnails"},
    {ColourPart::FingerNails, "fingers", "temp5.bmp", "fnails"},
    {ColourPart::NecklaceString, "string", "temp7.bmp", "string"},
    {ColourPart::NecklaceBeads, "beads", "temp8.bmp", "beads"},
};

constexpr int kBitmapSide = 32;

struct PartTarget {
    ObjectId actor;
    int group;
};

// The actor and mesh group a part's colour is put on.
PartTarget targetOf(ColourPart part) {
    const AvatarState& s = avatarState();
    switch (part) {
        case ColourPart::Bra: return {s.girlGarments.bra, 0};
        case ColourPart::Panties: return {s.girlGarments.panties, 1};
        // Nails are groups of the body mesh, not actors of their own: toe nails are role 3, which
        // the table maps to group 2.
        case ColourPart::ToeNails: return {s.girlBody, s.girlMaterialGroups[kToeNailGroup]};
        case ColourPart::FingerNails: return {s.girlBody, s.girlMaterialGroups[kFingerNailGroup]};
        case ColourPart::NecklaceString: return {s.girlGarments.necklace, 0};
        case ColourPart::NecklaceBeads: return {s.girlGarments.necklace, 1};
    }
    return {0, 0};
}

}  // namespace

const ColourPartSpec& colourPartSpec(ColourPart part) { return kParts[static_cast<int>(part)]; }

bool applyColourToPart(Engine3D& engine, ColourPart part, int32_t colourNumber) {
    const ColourPartSpec& spec = colourPartSpec(part);
    const std::string path = avatarFile(spec.bitmapFile);
    // Saved before the old texture is touched, so a failed write leaves the part looking as it
    // did.
    if (!saveBitmapAtomic(oneColourPicture(kBitmapSide, kBitmapSide, colourNumber), path)) return false;
    TextureId& texture = avatarState().colours.textures[static_cast<int>(part)];
    // An id of 0 means no texture yet. The old one is deleted before its successor is loaded under
    // the same name.
    if (texture > 0) engine.deleteTexture(texture);
    texture = engine.loadTexture(path, spec.textureName);
    PartTarget target = targetOf(part);
    engine.setTexture(target.actor, texture, target.group);
    return true;
}

void applyStoredColour(Engine3D& engine, ColourPart part, const std::string& colourText) {
    // A part whose colour was never given keeps the look its material gives it.
    if (colourText.empty()) return;
    guarded("RoomAvatars", "applyStoredColour", [&] {
        three_d::ColorBytes c = three_d::colorCodeToBytes(colourText);
        // Packs the bytes with red lowest: red 1, green 2 and blue 3 give 1 + 512 + 196608 =
        // 197121.
        int32_t colour = c.red + 256 * c.green + 65536 * c.blue;
        if (!applyColourToPart(engine, part, colour))
            ZV_RAISE(kErrPathNotFound, fileNotWrittenMessage(avatarFile(colourPartSpec(part).bitmapFile)));
    });
}

}  // namespace zv::avatars
