/*
 * Turns the avatar state into draw calls for the room frame and into answers for the speech-time
 * redraw. renderAvatars draws everything itself, while the other functions let the caller fetch
 * one object, ask whether a garment is worn and learn the hair type. Nothing here changes the
 * state, so the build must have filled it first.
 */
#include "3d/avatars/avatar_drawing.h"

#include <utility>
#include <vector>

namespace zv::avatars {

using three_d::Engine3D;
using speech::SceneModel;

namespace {

void renderHair(Engine3D& engine, const AvatarHair& hair) {
    // Styles count from 1 and the array from 0: type 3 draws actors[2]. A type such as 0 or 4
    // draws no hair, and the range test also keeps the index inside the array.
    if (hair.type >= kLongHair && hair.type <= kCurlyHair) engine.render(hair.actors[hair.type - 1]);
}

}  // namespace

// The table is built anew on each call, so a garment switched on or off shows at the next frame.
// Rows are drawn from top to bottom, and the order of the rows is the drawing order. A row needs
// both its avatar shown and its switch on; bodies, eyes, panties and necklace have no switch.
void renderAvatars(Engine3D& engine) {
    const AvatarState& s = avatarState();
    const GarmentSwitches& on = s.wearing;
    const GirlGarments& girl = s.girlGarments;
    const BoyGarments& boy = s.boyGarments;
    const bool her = s.girlShown;
    const bool him = s.boyShown;
    // Vectors, not initializer lists: a list's array would not outlive the pair that holds it.
    const std::pair<bool, std::vector<ObjectId>> switched[] = {
        {her, {s.girlBody}},
        {him, {s.boyBody, s.boyEyes}},
        {her, {girl.panties, girl.necklace}},
        {her && on.girlJeans, {girl.jeans}},
        {her && on.girlSneakers, {girl.sneakerRight, girl.sneakerLeft}},
        {her && on.girlSweater, {girl.sweater}},
        {her && on.girlSkirt, {girl.skirt}},
        {her && on.girlMarriageRing, {girl.marriageRing}},
        {her && on.girlHorns, {girl.horns}},
        {her && on.girlDress, {girl.dress}},
        {her && on.girlBra, {girl.bra}},
        {him && on.boyJeans, {boy.jeans}},
        {him && on.boyJacket, {boy.jacket}},
        {him && on.boyTShirt, {boy.tShirt}},
        {him && on.boySneakers, {boy.sneakerRight, boy.sneakerLeft}},
        {him && on.boyShoes, {boy.shoeRight, boy.shoeLeft}},
    };
    for (const auto& [worn, actors] : switched)
        if (worn)
            for (ObjectId actor : actors) engine.render(actor);
    // Hair stands outside the table because a style number, not a switch, picks its actor. It is
    // drawn after both bodies and all garments.
    if (her) renderHair(engine, s.girlHair);
    if (him) renderHair(engine, s.boyHair);
}

// Gives the object whether or not it is worn: all three hair styles have an answer here, whatever
// type she wears. The caller combines it with companionWears and companionHairType to decide what
// to draw.
ObjectId companionObject(SceneModel model) {
    const AvatarState& s = avatarState();
    if (!s.girlShown) return 0;  // left out whole, also from speech's frames
    const GirlGarments& g = s.girlGarments;
    switch (model) {
        case SceneModel::CompanionBody: return s.girlBody;
        case SceneModel::CompanionPanties: return g.panties;
        case SceneModel::CompanionNecklace: return g.necklace;
        case SceneModel::CompanionJeans: return g.jeans;
        case SceneModel::CompanionSneakerRight: return g.sneakerRight;
        case SceneModel::CompanionSneakerLeft: return g.sneakerLeft;
        case SceneModel::CompanionSweater: return g.sweater;
        case SceneModel::CompanionSkirt: return g.skirt;
        case SceneModel::CompanionMarriageRing: return g.marriageRing;
        case SceneModel::CompanionHorns: return g.horns;
        case SceneModel::CompanionDress: return g.dress;
        case SceneModel::CompanionBra: return g.bra;
        case SceneModel::CompanionLongHair: return s.girlHair.actors[0];
        case SceneModel::CompanionBobbedHair: return s.girlHair.actors[1];
        case SceneModel::CompanionCurlyHair: return s.girlHair.actors[2];
        case SceneModel::FaceAvatar:
        case SceneModel::FaceHair:
        case SceneModel::CompanionSkeleton: return 0;
    }
    // Reached only by a value that is none of the listed models. Without a default case, a
    // compiler can warn when a new model is not handled above.
    return 0;
}

// Reads the switches alone and not girlShown, so it can answer true for a companion who is left
// out; companionObject then gives 0.
bool companionWears(speech::Garment garment) {
    const GarmentSwitches& on = avatarState().wearing;
    switch (garment) {
        case speech::Garment::Jeans: return on.girlJeans;
        case speech::Garment::Sneakers: return on.girlSneakers;
        case speech::Garment::Sweater: return on.girlSweater;
        case speech::Garment::Skirt: return on.girlSkirt;
        case speech::Garment::MarriageRing: return on.girlMarriageRing;
        case speech::Garment::Horns: return on.girlHorns;
        case speech::Garment::Dress: return on.girlDress;
        case speech::Garment::Bra: return on.girlBra;
    }
    return false;
}

int companionHairType() { return avatarState().girlHair.type; }

}  // namespace zv::avatars
