/*
 * Keeps the user room's control values in step with his avatar: load reads them from the look, and
 * each handler then records one change and passes it to the actions.
 */
#include "3d/dressing/user_dressing.h"

namespace zv::dressing {

void UserDressingRoom::load() {
    // Both lists must be filled before listedEntry searches them below.
    controls_.skinSets = actions_.userSkinSets();
    controls_.hairColors.assign(kUserHairColors.begin(), kUserHairColors.end());
    const UserLook look = actions_.userLook();
    // The order must be that of UserGarment, whose value is the index used elsewhere.
    controls_.garments = {look.jeans, look.jacket, look.tShirt, look.sneakers, look.shoes};
    controls_.hairTypeShown = look.hairTypeShown >= 1 && look.hairTypeShown <= 3 ? look.hairTypeShown : 0;
    controls_.skinSetChosen = listedEntry(controls_.skinSets, look.skinSet);
    controls_.hairColorChosen = listedEntry(controls_.hairColors, look.hairColor);
}

void UserDressingRoom::onGarmentToggled(UserGarment garment, bool ticked) {
    controls_.garments[static_cast<int>(garment)] = ticked;
    actions_.setUserGarment(garment, ticked);
}

void UserDressingRoom::onSkinSetChosen(const std::string& setName) {
    // The avatar changes first, so if this throws, the former choice stays recorded.
    actions_.setUserSkinSet(setName);
    controls_.skinSetChosen = setName;
}

void UserDressingRoom::onHairColorChosen(const std::string& colorWord) {
    actions_.setUserHairColor(colorWord);
    controls_.hairColorChosen = colorWord;
}

void UserDressingRoom::onHairTypeChosen(int type) {
    // Other numbers match no option and leave both record and avatar alone.
    if (type < 1 || type > 3) return;
    controls_.hairTypeShown = type;
    actions_.setUserHairTypeShown(type);
}

}  // namespace zv::dressing
