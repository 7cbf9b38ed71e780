// The companion dressing room's rules: what its controls show and what each change asks of the
// avatars (a recorder), then the same changes on the avatars built on the recording back-end.
#include <gtest/gtest.h>

#include "3d/avatars/avatar_state.h"
#include "3d/avatars/garments.h"
#include "3d/dressing/companion_dressing.h"
#include "../avatars/avatar_fixtures.h"
#include "dressing_fakes.h"

using namespace zv::dressing;
using Calls = std::vector<std::string>;

// Proves the companion room in two layers. The first tests put it on a recorder, so the exact text
// and order of its requests can be compared; the later ones put it on real avatar actions and read
// back flags, opacities, morph weights and textures. The path is the same in both: load() or
// update() copies the look into the room's controls, and each on... handler takes a user's change,
// updates the controls and sends a request. The skirt hue is the exception, as it needs a release
// after the moves. Filling the controls must send no request, or merely opening the room would
// alter the avatar.
TEST(CompanionDressingRules, LoadFillsTheListsAndShowsTheLookWithoutChangingIt) {
    zvtest::RecordingDressingActions actions;
    actions.companion.jeans = true;
    actions.companion.skirt = true;
    actions.companion.hairType = 2;
    actions.companion.braOpacity = 40;
    actions.companion.skirtOpacity = 0;
    actions.companion.bust = 55;
    actions.companion.hips = 12;
    actions.companion.elfEars = 80;
    actions.companion.face = 3;
    actions.companion.skirtHue = 70;
    CompanionDressingRoom room(actions);
    room.load();
    const CompanionControls& c = room.controls();
    EXPECT_EQ(c.skinSets, (Calls{"Pellira", "Honey"}));
    EXPECT_EQ(c.hairColors, (Calls{"Blond", "Red", "Brown", "Black", "Blue", "Pink", "Jade"}));
    EXPECT_TRUE(room.garmentTicked(CompanionGarment::Jeans));
    EXPECT_TRUE(room.garmentTicked(CompanionGarment::Skirt));
    EXPECT_FALSE(room.garmentTicked(CompanionGarment::Sweater));
    // Styles count from 1 and the array from 0, so style 2 ticks the middle entry.
    EXPECT_EQ(c.hairStyles, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(c.braSeeThrough, 40);
    // This test gives the look no panties opacity, so the 100 comes from the default and not from
    // a value set above.
    EXPECT_EQ(c.pantiesSeeThrough, 100);
    EXPECT_EQ(c.skirtSeeThrough, 0);
    EXPECT_EQ(c.bust, 55);
    EXPECT_EQ(c.hips, 12);
    EXPECT_EQ(c.elfEars, 80);
    EXPECT_EQ(c.face, 3);
    EXPECT_EQ(c.skirtHue, 70);
    // The streamed text is evaluated only when the check fails, and then the list has at least one
    // entry, so front() never runs on an empty list.
    EXPECT_TRUE(actions.calls.empty()) << actions.calls.front();
}

TEST(CompanionDressingRules, TheStyleBoxesShowOnlyAStyleFromOneToThree) {
    // 0, 4 and -1 lie just outside the three styles and must leave all boxes clear. They also show
    // that an unknown style cannot index past the array.
    for (int type : {0, 1, 2, 3, 4, -1}) {
        zvtest::RecordingDressingActions actions;
        actions.companion.hairType = type;
        CompanionDressingRoom room(actions);
        room.update();
        // With type 3, boxes 1 and 2 must be clear and box 3 ticked; with type 4, box == type is
        // false for all three.
        for (int box = 1; box <= 3; ++box)
            EXPECT_EQ(room.controls().hairStyles[box - 1], box == type) << "type " << type << " box " << box;
    }
}

TEST(CompanionDressingRules, AHairStyleBoxSetsItsStyleAndUnticksTheOthers) {
    struct Case {
        int tickedBefore;  // 0: none
        int clicked;
        bool tickedNow;    // the clicked box's state after the click
        std::array<bool, 3> after;
    };
    const Case cases[] = {
        {1, 2, true, {false, true, false}},    // "Bobbed" while "Long Hair" is ticked
        {3, 3, false, {false, false, false}},  // a ticked "Curly Hair" unticked: still style 3
        {0, 1, true, {true, false, false}},
        {2, 3, true, {false, false, true}},
    };
    for (const Case& c : cases) {
        zvtest::RecordingDressingActions actions;
        actions.companion.hairType = c.tickedBefore;
        CompanionDressingRoom room(actions);
        room.update();
        // The handler gets the style number, counted from 1, and the box's state after the click,
        // as a toggled signal would give it.
        room.onHairStyleToggled(c.clicked, c.tickedNow);
        // The request names the clicked style whether the box was ticked or unticked. Unticking
        // box 3 still asks for style 3, although no box is left ticked.
        EXPECT_EQ(actions.calls, (Calls{"hair type " + std::to_string(c.clicked)})) << "clicked " << c.clicked;
        EXPECT_EQ(room.controls().hairStyles, c.after) << "clicked " << c.clicked;
    }
}

TEST(CompanionDressingRules, EachControlAsksForItsOwnChange) {
    zvtest::RecordingDressingActions actions;
    CompanionDressingRoom room(actions);
    room.load();
    room.onSeeThroughMoved(SeeThrough::Bra, 0);
    room.onSeeThroughMoved(SeeThrough::Panties, 35);
    room.onSeeThroughMoved(SeeThrough::Skirt, 60);
    room.onShapeMoved(BodyShape::Bust, 29);
    room.onShapeMoved(BodyShape::Face, 1);
    room.onShapeMoved(BodyShape::Hips, 100);
    room.onShapeMoved(BodyShape::ElfEars, 50);
    room.onShapeMoved(BodyShape::Wild, 77);
    room.onGarmentToggled(CompanionGarment::Sweater, true);
    room.onGarmentToggled(CompanionGarment::Horns, false);
    room.onSkinSetChosen("Honey");
    room.onHairColorChosen("Jade");
    // The numbers are the enum values cast to int, so this list also fixes the enums' order: Hips
    // must stay 2 and Horns 5. Reordering an enum breaks the test even if the room itself still
    // works.
    EXPECT_EQ(actions.calls, (Calls{"see-through 0 0", "see-through 1 35", "see-through 2 60", "shape 0 29", "shape 1 1",
                                    "shape 2 100", "shape 3 50", "shape 4 77", "garment 2 on", "garment 5 off",
                                    "skin set Honey", "hair color Jade"}));
    // No second load() happens here, so these values show that the handlers keep the controls up
    // to date themselves.
    const CompanionControls& c = room.controls();
    EXPECT_EQ(c.skirtSeeThrough, 60);
    EXPECT_EQ(c.braSeeThrough, 0);
    EXPECT_EQ(c.bust, 29);
    EXPECT_EQ(c.wild, 77);
    EXPECT_TRUE(room.garmentTicked(CompanionGarment::Sweater));
}

TEST(CompanionDressingRules, TheSkirtHueAppliesOnlyWhenTheMouseLetsGo) {
    zvtest::RecordingDressingActions actions;
    CompanionDressingRoom room(actions);
    room.load();
    // Each move only replaces the kept value. After 10 and then 45 nothing has been sent, and the
    // release sends 45 alone.
    room.onSkirtHueMoved(10);
    room.onSkirtHueMoved(45);
    EXPECT_TRUE(actions.calls.empty());
    room.onSkirtHueReleased();
    room.onSkirtHueReleased();  // the same value twice: the same colour, asked again from the start
    EXPECT_EQ(actions.calls, (Calls{"skirt hue 45", "skirt hue 45"}));
}

TEST(CompanionDressingRules, ColourButtonsNameTheirParts) {
    const std::pair<ColorPart, const char*> parts[] = {
        {ColorPart::Bra, "bra"},     {ColorPart::Panties, "panties"},       {ColorPart::FingerNails, "fingers"},
        {ColorPart::ToeNails, "toes"}, {ColorPart::NecklaceString, "string"}, {ColorPart::NecklaceBeads, "beads"}};
    // The keys are C strings, so the check compares their characters; a plain equality check would
    // compare pointers.
    for (const auto& [part, key] : parts) EXPECT_STREQ(colorPartKey(part), key);
}

// ---- on the avatars, recording back-end

namespace {

// Puts the room on the program's avatar state and the fixture's engine. Tests act through the room
// and then read the state or the engine, so a request that changes only one of the two is noticed.
class CompanionDressingOnAvatars : public zvtest::AvatarFixture {
protected:
    // The order matters: the avatars must exist before the room loads, because load() reads their
    // current look and skin sets.
    void SetUp() override {
        AvatarFixture::SetUp();
        buildBoth();
        // The actions receive a function that returns the engine. It captures the fixture, so the
        // actions must not outlive it.
        actions = avatarDressingActions([this]() -> zv::three_d::Engine3D& { return engine; });
        room = std::make_unique<CompanionDressingRoom>(*actions);
        room->load();
    }
    zv::avatars::AvatarState& s() { return zv::avatars::avatarState(); }
    // Opacity runs from 0 to 1 here, while the sliders and the kept values use 0 to 100.
    float opacityOf(zv::three_d::MaterialId m) { return engine.material(m)->opacity; }
    float weight(zv::three_d::ObjectId actor, const char* target) { return engine.morphWeight(actor, target); }

    // Declared before the room, which is built on a reference to it: members are destroyed in
    // reverse order, so the room goes first.
    std::unique_ptr<DressingActions> actions;
    std::unique_ptr<CompanionDressingRoom> room;
};

}  // namespace

TEST_F(CompanionDressingOnAvatars, TheSeeThroughSlidersSetTheirMaterialAndShowOrHideTheirGarment) {
    room->onSeeThroughMoved(SeeThrough::Bra, 0);
    EXPECT_FALSE(s().wearing.girlBra);
    EXPECT_FLOAT_EQ(opacityOf(s().materials.bra), 0);
    // Any value above 0 puts the garment back on. 30 becomes opacity 30 / 100 = 0.3, while the
    // state keeps the whole number 30.
    room->onSeeThroughMoved(SeeThrough::Bra, 30);
    EXPECT_TRUE(s().wearing.girlBra);
    EXPECT_FLOAT_EQ(opacityOf(s().materials.bra), 0.3f);
    EXPECT_EQ(s().opacities.bra, 30);

    // The skirt must start off, or the next check could not tell that the slider put it on.
    ASSERT_FALSE(s().wearing.girlSkirt);
    room->onSeeThroughMoved(SeeThrough::Skirt, 50);  // puts the skirt on with its box unticked
    EXPECT_TRUE(s().wearing.girlSkirt);
    EXPECT_FALSE(room->garmentTicked(CompanionGarment::Skirt));
    EXPECT_FLOAT_EQ(opacityOf(s().materials.skirt), 0.5f);
    room->onSeeThroughMoved(SeeThrough::Skirt, 0);
    EXPECT_FALSE(s().wearing.girlSkirt);
    EXPECT_EQ(s().opacities.skirt, 0);
    EXPECT_EQ(s().opacities.bra, 30);  // each slider its own value

    room->onSeeThroughMoved(SeeThrough::Panties, 0);
    EXPECT_FLOAT_EQ(opacityOf(s().materials.panties), 0);
    EXPECT_EQ(s().opacities.panties, 0);
}

TEST_F(CompanionDressingOnAvatars, TheShapeSlidersMoveTheBodyAndWhatFollowsIt) {
    const zv::avatars::GirlGarments& g = s().girlGarments;
    const zv::three_d::ObjectId longHair = s().girlHair.actors[0];
    // One bust value reaches four actors with the same weight, 29 / 100 = 0.29, so that the bra,
    // hair and sweater follow the body.
    room->onShapeMoved(BodyShape::Bust, 29);
    EXPECT_FLOAT_EQ(weight(s().girlBody, "CharABigTits"), 0.29f);
    EXPECT_FLOAT_EQ(weight(g.bra, "CharABra1Big"), 0.29f);
    EXPECT_FLOAT_EQ(weight(longHair, "CharALongHairBigTits"), 0.29f);
    EXPECT_FLOAT_EQ(weight(g.sweater, "GirlSweaterMorph1"), 0.29f);
    EXPECT_EQ(s().shapes.bust, 29);

    room->onShapeMoved(BodyShape::Hips, 64);
    // The first pair sets the element type for the braced ones after it. Each actor has its own
    // morph name for the same hip value.
    for (auto [actor, target] : {std::pair{s().girlBody, "CharABigButt"}, {g.jeans, "GirlJeansMorph1"},
                                 {g.panties, "GirlPanties1Morph1"}, {g.skirt, "GirlskirtMorph1"}})
        EXPECT_FLOAT_EQ(weight(actor, target), 0.64f) << target;
    EXPECT_FLOAT_EQ(weight(g.sweater, "GirlSweaterMorph1"), 0.29f);  // the hips do not reach the sweater

    room->onShapeMoved(BodyShape::Face, 90);
    room->onShapeMoved(BodyShape::ElfEars, 15);
    EXPECT_FLOAT_EQ(weight(s().girlBody, "CharASorvela"), 0.9f);
    EXPECT_FLOAT_EQ(weight(s().girlBody, "CharAElfEars"), 0.15f);
    EXPECT_EQ(s().shapes.face, 90);
    EXPECT_EQ(s().shapes.elfEars, 15);

    room->onShapeMoved(BodyShape::Wild, 40);  // the body has no such target: kept, nothing fails
    EXPECT_EQ(s().shapes.wild, 40);
}

TEST_F(CompanionDressingOnAvatars, TheSweaterPutOnFollowsTheBustTakenOffItKeepsItsShape) {
    const zv::three_d::ObjectId sweater = s().girlGarments.sweater;
    // With false as the last argument the sweater is left out: the bust becomes 70 while the
    // sweater's weight stays 0.
    zv::avatars::applyBustShape(engine, 70, false);
    ASSERT_FLOAT_EQ(weight(sweater, "GirlSweaterMorph1"), 0);
    room->onGarmentToggled(CompanionGarment::Sweater, true);
    EXPECT_TRUE(s().wearing.girlSweater);
    EXPECT_FLOAT_EQ(weight(sweater, "GirlSweaterMorph1"), 0.7f);
    // The bust now differs from the sweater's 0.7, so a refit on taking it off would show as 0.2.
    zv::avatars::applyBustShape(engine, 20, false);
    room->onGarmentToggled(CompanionGarment::Sweater, false);
    EXPECT_FALSE(s().wearing.girlSweater);
    EXPECT_FLOAT_EQ(weight(sweater, "GirlSweaterMorph1"), 0.7f);
}

TEST_F(CompanionDressingOnAvatars, GarmentBoxesSwitchTheirGarmentOnly) {
    // Pointers to members let one loop set and check each flag by its garment.
    const std::pair<CompanionGarment, bool zv::avatars::GarmentSwitches::*> boxes[] = {
        {CompanionGarment::Jeans, &zv::avatars::GarmentSwitches::girlJeans},
        {CompanionGarment::Sneakers, &zv::avatars::GarmentSwitches::girlSneakers},
        {CompanionGarment::Sweater, &zv::avatars::GarmentSwitches::girlSweater},
        {CompanionGarment::Skirt, &zv::avatars::GarmentSwitches::girlSkirt},
        {CompanionGarment::MarriageRing, &zv::avatars::GarmentSwitches::girlMarriageRing},
        {CompanionGarment::Horns, &zv::avatars::GarmentSwitches::girlHorns}};
    for (const auto& [garment, flag] : boxes) {
        // A copy, not a reference: the state changes in the next line, and the other five flags
        // are compared with their values from before it.
        const zv::avatars::GarmentSwitches before = s().wearing;
        room->onGarmentToggled(garment, true);
        EXPECT_TRUE(s().wearing.*flag);
        for (const auto& [other, otherFlag] : boxes)
            if (other != garment) {
                EXPECT_EQ(s().wearing.*otherFlag, before.*otherFlag);
            }
        room->onGarmentToggled(garment, false);
        EXPECT_FALSE(s().wearing.*flag);
    }
}

TEST_F(CompanionDressingOnAvatars, AHairStyleRebuildsTheHairInItsColour) {
    room->onHairColorChosen("Red");
    EXPECT_EQ(s().girlHair.color, "red");
    // Kept before the style changes, to show that the same red uses another texture on another
    // style.
    const zv::three_d::TextureId redLong = s().girlHair.texture;
    room->onHairStyleToggled(3, true);
    EXPECT_EQ(s().girlHair.type, 3);
    EXPECT_EQ(s().girlHair.color, "red");
    EXPECT_NE(s().girlHair.texture, redLong);
    // Style 3 is actor index 2. The new texture must be on the actor itself, not just noted in the
    // state.
    EXPECT_EQ(textureOn(s().girlHair.actors[2], 0), s().girlHair.texture);
}

TEST_F(CompanionDressingOnAvatars, TheSkinSetListHoldsTheSetsAndAChoiceWearsIt) {
    EXPECT_EQ(room->controls().skinSets, (Calls{"Pellira"}));
    room->onSkinSetChosen("Pellira");
    EXPECT_EQ(s().skins.girlSetName, "Pellira");
    // The name could be stored without any skin being loaded, so the body's id must be set as
    // well.
    EXPECT_NE(s().skins.girlBody, 0);
}
