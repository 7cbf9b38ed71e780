/*
 * Keeps the dressing room's control values and the companion's look in step, in both directions.
 * load and update read the look through DressingActions into controls_, while the on... methods
 * store what the user did there and pass it on as an action. The skirt hue is split in two: moving
 * stores it, releasing sends it. None of the handlers reads the look back, so a change made
 * elsewhere shows only after update.
 */
#include "3d/dressing/companion_dressing.h"

namespace zv::dressing {

const char* colorPartKey(ColorPart part) {
    switch (part) {
        case ColorPart::Bra: return "bra";
        case ColorPart::Panties: return "panties";
        case ColorPart::FingerNails: return "fingers";
        case ColorPart::ToeNails: return "toes";
        case ColorPart::NecklaceString: return "string";
        case ColorPart::NecklaceBeads: return "beads";
    }
    // A value outside the six parts gets an empty key, not a null pointer.
    return "";
}

void CompanionDressingRoom::load() {
    controls_.skinSets = actions_.companionSkinSets();
    controls_.hairColors.assign(kCompanionHairColors.begin(), kCompanionHairColors.end());
    // Comes last, because update looks up the worn skin set and hair colour in the lists filled
    // above.
    update();
}

void CompanionDressingRoom::update() {
    const CompanionLook look = actions_.companionLook();
    CompanionControls& c = controls_;
    c.braSeeThrough = look.braOpacity;
    c.pantiesSeeThrough = look.pantiesOpacity;
    c.skirtSeeThrough = look.skirtOpacity;
    c.skirtHue = look.skirtHue;
    // The wild slider is not set in this method and keeps the value onShapeMoved last stored.
    c.bust = look.bust;
    c.face = look.face;
    c.hips = look.hips;
    c.elfEars = look.elfEars;
    auto tick = [&c](CompanionGarment g, bool on) { c.garments[static_cast<int>(g)] = on; };
    tick(CompanionGarment::Jeans, look.jeans);
    tick(CompanionGarment::Sneakers, look.sneakers);
    tick(CompanionGarment::Sweater, look.sweater);
    tick(CompanionGarment::Skirt, look.skirt);
    tick(CompanionGarment::MarriageRing, look.marriageRing);
    tick(CompanionGarment::Horns, look.horns);
    // Type 2 ticks only the second box; a type outside 1 to 3 leaves all three unticked.
    for (int style = 1; style <= 3; ++style) c.hairStyles[style - 1] = look.hairType == style;
    c.skinSetChosen = listedEntry(c.skinSets, look.skinSet);
    c.hairColorChosen = listedEntry(c.hairColors, look.hairColor);
}

void CompanionDressingRoom::onGarmentToggled(CompanionGarment garment, bool ticked) {
    controls_.garments[static_cast<int>(garment)] = ticked;
    actions_.setCompanionGarment(garment, ticked);
}

void CompanionDressingRoom::onHairStyleToggled(int style, bool ticked) {
    if (style < 1 || style > 3) return;
    actions_.setCompanionHairType(style);
    // Unticking box 2 leaves every box clear, although style 2 was still sent above.
    for (int other = 1; other <= 3; ++other) controls_.hairStyles[other - 1] = other == style && ticked;
}

void CompanionDressingRoom::onSeeThroughMoved(SeeThrough material, int value) {
    switch (material) {
        case SeeThrough::Bra: controls_.braSeeThrough = value; break;
        case SeeThrough::Panties: controls_.pantiesSeeThrough = value; break;
        case SeeThrough::Skirt: controls_.skirtSeeThrough = value; break;
    }
    actions_.setSeeThrough(material, value);
}

void CompanionDressingRoom::onShapeMoved(BodyShape shape, int value) {
    switch (shape) {
        case BodyShape::Bust: controls_.bust = value; break;
        case BodyShape::Face: controls_.face = value; break;
        case BodyShape::Hips: controls_.hips = value; break;
        case BodyShape::ElfEars: controls_.elfEars = value; break;
        case BodyShape::Wild: controls_.wild = value; break;
    }
    actions_.setBodyShape(shape, value);
}

void CompanionDressingRoom::onSkirtHueMoved(int value) { controls_.skirtHue = value; }

// Sends the last stored hue once: a drag from 10 to 40 stores each step but applies only 40.
void CompanionDressingRoom::onSkirtHueReleased() { actions_.setSkirtHue(controls_.skirtHue); }

void CompanionDressingRoom::onSkinSetChosen(const std::string& setName) {
    // The action runs first, so if it throws, the list still shows the earlier choice.
    actions_.setCompanionSkinSet(setName);
    controls_.skinSetChosen = setName;
}

void CompanionDressingRoom::onHairColorChosen(const std::string& colorWord) {
    actions_.setCompanionHairColor(colorWord);
    controls_.hairColorChosen = colorWord;
}

}  // namespace zv::dressing
