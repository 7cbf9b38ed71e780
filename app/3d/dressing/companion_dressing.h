// The companion dressing room's rules, apart from its window: what each control shows and what
// moving, ticking or clicking it does to the companion (through DressingActions), so that the room
// shows each change at once. The window holds no look of its own: it shows these controls.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "3d/dressing/dressing_actions.h"

namespace zv::dressing {

// The six parts the "Change Color" buttons send to the colour picker, in the buttons' order.
enum class ColorPart { Bra, Panties, FingerNails, ToeNails, NecklaceString, NecklaceBeads };
// The key the picker's colour goes to for each part (the garment colours' own keys).
const char* colorPartKey(ColorPart part);

// The hair colour words of the companion's list, in the list's order.
inline constexpr std::array<const char*, 7> kCompanionHairColors{"Blond", "Red",  "Brown", "Black",
                                                                 "Blue",  "Pink", "Jade"};

// The garment check boxes of the window's row, in its order (the skirt's box is in its own frame).
inline constexpr std::array<CompanionGarment, 5> kCompanionGarmentRow{
    CompanionGarment::Jeans, CompanionGarment::Sneakers, CompanionGarment::Sweater, CompanionGarment::MarriageRing,
    CompanionGarment::Horns};

// What the window's controls show.
struct CompanionControls {
    // Sliders, 0 to 100.
    int braSeeThrough = 0, pantiesSeeThrough = 0, skirtSeeThrough = 0, skirtHue = 0;
    int bust = 0, face = 0, hips = 0, elfEars = 0, wild = 0;
    // Garment boxes, by CompanionGarment (Dress and TShirt are never shown).
    std::array<bool, 8> garments{};
    // Hair-style boxes: long, bobbed, curly.
    std::array<bool, 3> hairStyles{};
    std::vector<std::string> skinSets;
    std::vector<std::string> hairColors;
    // The entries the two lists show chosen: the skin set and hair colour she wears ("" for none).
    std::string skinSetChosen;
    std::string hairColorChosen;
};

class CompanionDressingRoom {
public:
    explicit CompanionDressingRoom(DressingActions& actions) : actions_(actions) {}

    const CompanionControls& controls() const { return controls_; }
    bool garmentTicked(CompanionGarment garment) const { return controls_.garments[static_cast<int>(garment)]; }

    // The window is made: the skin-set and hair-colour lists filled, then the controls set from
    // the companion's look.
    void load();
    // The controls set from the companion's look; no action is taken.
    void update();

    // A garment box was ticked or unticked by the user.
    void onGarmentToggled(CompanionGarment garment, bool ticked);
    // A hair-style box (1 long, 2 bobbed, 3 curly) was clicked into the given state: the style is
    // the box's whatever its new state, the hair is rebuilt, the other two boxes are unticked.
    void onHairStyleToggled(int style, bool ticked);
    void onSeeThroughMoved(SeeThrough material, int value);
    void onShapeMoved(BodyShape shape, int value);
    // The hue applies when the mouse lets go of its slider; keys only move the slider.
    void onSkirtHueMoved(int value);
    void onSkirtHueReleased();
    void onSkinSetChosen(const std::string& setName);
    void onHairColorChosen(const std::string& colorWord);

private:
    DressingActions& actions_;
    CompanionControls controls_;
};

}  // namespace zv::dressing
