// The user dressing room's rules, apart from its window: five garment boxes, the skin set, the
// hair colour and which hair is shown, each acting at once on the user's avatar through
// DressingActions.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "3d/dressing/dressing_actions.h"

namespace zv::dressing {

inline constexpr std::array<const char*, 4> kUserHairColors{"Blond", "Red", "Brown", "Black"};
// The garment boxes in the window's order.
inline constexpr std::array<UserGarment, 5> kUserGarmentRow{UserGarment::Jeans, UserGarment::Jacket,
                                                            UserGarment::TShirt, UserGarment::Sneakers,
                                                            UserGarment::Shoes};

struct UserControls {
    std::array<bool, 5> garments{};  // by UserGarment
    int hairTypeShown = 0;           // the chosen option: 1 long, 2 short, 3 messy; 0 none
    std::vector<std::string> skinSets;
    std::vector<std::string> hairColors;
    // The entries the two lists show chosen: the skin set and hair colour he wears ("" for none).
    std::string skinSetChosen;
    std::string hairColorChosen;
};

class UserDressingRoom {
public:
    explicit UserDressingRoom(DressingActions& actions) : actions_(actions) {}

    const UserControls& controls() const { return controls_; }
    bool garmentTicked(UserGarment garment) const { return controls_.garments[static_cast<int>(garment)]; }

    // The window is made: the lists filled and the boxes and options set from the avatar's look.
    void load();

    void onGarmentToggled(UserGarment garment, bool ticked);
    void onSkinSetChosen(const std::string& setName);
    void onHairColorChosen(const std::string& colorWord);
    // An option was chosen (1 long, 2 short, 3 messy): that hair is drawn, its texture as it is.
    void onHairTypeChosen(int type);

private:
    DressingActions& actions_;
    UserControls controls_;
};

}  // namespace zv::dressing
