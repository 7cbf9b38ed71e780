// The user dressing room's rules: what it shows as it opens and what each control asks of the
// user's avatar, on a recorder and on the avatars built on the recording back-end.
#include <gtest/gtest.h>

#include "3d/avatars/avatar_state.h"
#include "3d/dressing/user_dressing.h"
#include "../avatars/avatar_fixtures.h"
#include "dressing_fakes.h"

using namespace zv::dressing;
using Calls = std::vector<std::string>;

// The recorder's preset state is what load() must copy into the controls: jacket fills slot 1 and
// shoes slot 4 of the garment array, and hair type 3 comes through unchanged.
TEST(UserDressingRules, OpeningShowsTheListsAndWhatTheAvatarWears) {
    zvtest::RecordingDressingActions actions;
    actions.user.jacket = true;
    actions.user.shoes = true;
    actions.user.hairTypeShown = 3;
    UserDressingRoom room(actions);
    room.load();
    EXPECT_EQ(room.controls().skinSets, (Calls{"Brusk"}));
    EXPECT_EQ(room.controls().hairColors, (Calls{"Blond", "Red", "Brown", "Black"}));
    EXPECT_EQ(room.controls().garments, (std::array<bool, 5>{false, true, false, false, true}));
    EXPECT_EQ(room.controls().hairTypeShown, 3);
    // Loading may only read; a change request recorded here would mean that opening the room
    // alters the avatar.
    EXPECT_TRUE(actions.calls.empty());
}

// The recorder logs each request as text in order, so one comparison covers which request was
// made, its argument and its sequence.
TEST(UserDressingRules, EachControlAsksForItsOwnChange) {
    zvtest::RecordingDressingActions actions;
    UserDressingRoom room(actions);
    room.load();
    room.onGarmentToggled(UserGarment::Jeans, true);
    room.onGarmentToggled(UserGarment::Sneakers, true);
    room.onGarmentToggled(UserGarment::Jeans, false);
    room.onSkinSetChosen("Brusk");
    room.onHairColorChosen("Black");
    room.onHairTypeChosen(2);
    room.onHairTypeChosen(9);  // no such option: nothing
    EXPECT_EQ(actions.calls, (Calls{"user garment 0 on", "user garment 3 on", "user garment 0 off",
                                    "user skin set Brusk", "user hair color Black", "user hair shown 2"}));
    // The controls follow the toggles too: jeans went on and off again, so slot 0 is false, while
    // sneakers leave slot 3 true.
    EXPECT_EQ(room.controls().garments, (std::array<bool, 5>{false, false, false, true, false}));
    // The refused 9 must leave the last accepted choice, 2, in place.
    EXPECT_EQ(room.controls().hairTypeShown, 2);
}

namespace {

// Runs the room against built avatars instead of the recorder. The avatars are built before
// load(), which reads what they wear, and `actions` is declared before `room` so that it is
// destroyed after the room using it.
class UserDressingOnAvatars : public zvtest::AvatarFixture {
protected:
    void SetUp() override {
        AvatarFixture::SetUp();
        buildBoth();
        actions = avatarDressingActions([this]() -> zv::three_d::Engine3D& { return engine; });
        room = std::make_unique<UserDressingRoom>(*actions);
        room->load();
    }
    zv::avatars::AvatarState& s() { return zv::avatars::avatarState(); }

    std::unique_ptr<DressingActions> actions;
    std::unique_ptr<UserDressingRoom> room;
};

}  // namespace

TEST_F(UserDressingOnAvatars, TheJeansHideTheBodyUnderThemOnlyWhileWorn) {
    const zv::three_d::MaterialId under = s().materials.boyBody;
    // Asserted first, because the opacity checks below say something about the body only if its
    // slot 3 really uses this material.
    ASSERT_EQ(materialOn(s().boyBody, 3), under);
    room->onGarmentToggled(UserGarment::Jeans, true);
    EXPECT_TRUE(s().wearing.boyJeans);
    EXPECT_FLOAT_EQ(engine.material(under)->opacity, 0);
    EXPECT_FLOAT_EQ(engine.material(s().materials.girlBody)->opacity, 1);  // the rest of him stays
    room->onGarmentToggled(UserGarment::Jeans, false);
    EXPECT_FALSE(s().wearing.boyJeans);
    EXPECT_FLOAT_EQ(engine.material(under)->opacity, 1);
}

TEST_F(UserDressingOnAvatars, GarmentBoxesSwitchTheirGarment) {
    // Each garment is paired with a pointer to its wearing flag, so one loop checks them all;
    // jeans have their own test above.
    const std::pair<UserGarment, bool zv::avatars::GarmentSwitches::*> boxes[] = {
        {UserGarment::Jacket, &zv::avatars::GarmentSwitches::boyJacket},
        {UserGarment::TShirt, &zv::avatars::GarmentSwitches::boyTShirt},
        {UserGarment::Sneakers, &zv::avatars::GarmentSwitches::boySneakers},
        {UserGarment::Shoes, &zv::avatars::GarmentSwitches::boyShoes}};
    for (const auto& [garment, flag] : boxes) {
        room->onGarmentToggled(garment, true);
        EXPECT_TRUE(s().wearing.*flag);
        EXPECT_FALSE(s().wearing.girlJeans);
        room->onGarmentToggled(garment, false);
        EXPECT_FALSE(s().wearing.*flag);
    }
}

TEST_F(UserDressingOnAvatars, AHairOptionShowsThatHairAndKeepsItsTextureUntilAColourIsChosen) {
    // A copy of the id taken before any choice, to compare against after each step.
    const zv::three_d::TextureId before = s().boyHair.texture;
    room->onHairTypeChosen(3);
    EXPECT_EQ(s().boyHair.type, 3);
    EXPECT_EQ(s().boyHair.texture, before);
    room->onHairColorChosen("Brown");
    // The list offers "Brown", but the state keeps the colour in lower case.
    EXPECT_EQ(s().boyHair.color, "brown");
    EXPECT_NE(s().boyHair.texture, before);
    // The new texture must be on every hair actor, not just on the type being shown.
    for (zv::three_d::ObjectId hair : s().boyHair.actors) EXPECT_EQ(textureOn(hair, 0), s().boyHair.texture);
}

TEST_F(UserDressingOnAvatars, TheSkinSetListHoldsHisSetsAndAChoiceWearsIt) {
    EXPECT_EQ(room->controls().skinSets, (Calls{"Brusk"}));
    s().boyEyeTextureName = "Brown";
    room->onSkinSetChosen("Brusk");
    // Without this check, the comparison below could pass with both ids at 0 and no skin applied.
    EXPECT_NE(s().skins.boyBody, 0);
    EXPECT_EQ(textureOn(s().boyBody, 0), s().skins.boyBody);
}
