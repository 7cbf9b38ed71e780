// What the two dressing rooms and the colour picker do to the room's avatars. The rooms' rules
// (companion_dressing.h, user_dressing.h, color_picker.h) speak only this interface; the program's
// (programDressingActions) acts on the program's engine and the avatars' state at once, so the
// room's next frame shows each change; tests record the calls or run the program's on the
// recording back-end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/handed_in.h"

namespace zv::three_d {
class Engine3D;
}

namespace zv::dressing {

// The companion's garments that a check box puts on and takes off. TShirt and Dress are flags
// without a garment of their own on screen; the room keeps them (the T-shirt reaches the file).
enum class CompanionGarment { Jeans, Sneakers, Sweater, Skirt, MarriageRing, Horns, Dress, TShirt };
// The user's five garments (both sneakers, and both shoes, share one switch).
enum class UserGarment { Jeans, Jacket, TShirt, Sneakers, Shoes };
// The three garment materials whose opacity a slider sets.
enum class SeeThrough { Bra, Panties, Skirt };
// The five body-shape sliders, each 0 to 100 (weight value / 100).
enum class BodyShape { Bust, Face, Hips, ElfEars, Wild };

// The look the companion dressing room shows in its controls.
struct CompanionLook {
    bool jeans = false, sneakers = false, sweater = false, skirt = false, marriageRing = false, horns = false;
    int hairType = 1;  // 1 long, 2 bobbed, 3 curly; any other number ticks no style box
    int braOpacity = 100, pantiesOpacity = 100, skirtOpacity = 100;  // percent
    int bust = 0, face = 0, hips = 0, elfEars = 0;
    int skirtHue = 0;
    std::string skinSet;    // the skin set worn
    std::string hairColor;  // the hair's colour word, any letter case
};

// The look the user dressing room shows.
struct UserLook {
    bool jeans = false, jacket = false, tShirt = false, sneakers = false, shoes = false;
    int hairTypeShown = 1;  // 1 long, 2 short, 3 messy
    std::string skinSet;    // the skin set worn
    std::string hairColor;  // the hair's colour word, any letter case
};

class DressingActions {
public:
    virtual ~DressingActions() = default;

    // ---- the companion
    virtual CompanionLook companionLook() = 0;
    // The garment's switch; the sweater put on also follows the current bust.
    virtual void setCompanionGarment(CompanionGarment garment, bool worn) = 0;
    // Opacity in percent on the material; the bra is drawn exactly while its value is above 0,
    // and the skirt's value above 0 puts it on, 0 takes it off.
    virtual void setSeeThrough(SeeThrough material, int percent) = 0;
    // The skirt's picture shifted in hue from the unshifted picture (0 to 100).
    virtual void setSkirtHue(int hue) = 0;
    // The companion's hair style (1 to 3), its texture rebuilt in the current colour.
    virtual void setCompanionHairType(int type) = 0;
    virtual void setCompanionHairColor(const std::string& colorWord) = 0;
    virtual void setCompanionSkinSet(const std::string& setName) = 0;
    // The shape's value and its morphs on the body and every garment or hair that follows it.
    virtual void setBodyShape(BodyShape shape, int value) = 0;
    // A colour number (red + 256 green + 65536 blue) on the part named by the key ("bra",
    // "panties", "toes", "fingers", "beads", "string"); any other key changes nothing.
    virtual void setGarmentColor(const std::string& partKey, int32_t colorNumber) = 0;
    // The names of the companion's skin sets as the list shows them.
    virtual std::vector<std::string> companionSkinSets() = 0;

    // ---- the user
    virtual UserLook userLook() = 0;
    // The garment's switch; the jeans also hide the body's part under them.
    virtual void setUserGarment(UserGarment garment, bool worn) = 0;
    virtual void setUserSkinSet(const std::string& setName) = 0;
    virtual void setUserHairColor(const std::string& colorWord) = 0;
    // Which of the three hair actors is drawn; the texture is not rebuilt.
    virtual void setUserHairTypeShown(int type) = 0;
    virtual std::vector<std::string> userSkinSets() = 0;
};

// The entry of a list that names `worn` in any letter case (a skin set or a hair colour word as
// the avatar keeps it), "" when the list has none: the entry the list shows chosen.
std::string listedEntry(const std::vector<std::string>& entries, const std::string& worn);

// Acting on the avatars' state (avatars::avatarState()) and the engine the getter gives.
std::unique_ptr<DressingActions> avatarDressingActions(std::function<three_d::Engine3D&()> engine);
// The program's: the program's engine and the avatars' state (made by the shell's dressing wiring).
inline constinit zv::HandedIn<DressingActions&()> programDressingActions{"programDressingActions"};
// Tests put their own in (nullptr: the program's again).
void setDressingActionsForTests(DressingActions* actions);
// The one in use.
DressingActions& dressingActions();

}  // namespace zv::dressing
