#include "3d/dressing/dressing_actions.h"

#include <functional>
#include <memory>

#include "3d/avatars/avatar_state.h"
#include "3d/avatars/garments.h"
#include "3d/avatars/hair.h"
#include "3d/avatars/skin_sets.h"
#include "3d/engine/engine_start.h"
#include "program/data_files.h"

namespace zv::dressing {
namespace {

using avatars::avatarState;

bool* companionSwitch(CompanionGarment garment) {
    avatars::GarmentSwitches& w = avatarState().wearing;
    switch (garment) {
        case CompanionGarment::Jeans: return &w.girlJeans;
        case CompanionGarment::Sneakers: return &w.girlSneakers;
        case CompanionGarment::Sweater: return &w.girlSweater;
        case CompanionGarment::Skirt: return &w.girlSkirt;
        case CompanionGarment::MarriageRing: return &w.girlMarriageRing;
        case CompanionGarment::Horns: return &w.girlHorns;
        case CompanionGarment::Dress: return &w.girlDress;
        case CompanionGarment::TShirt: return &w.girlTShirt;
    }
    return nullptr;
}

bool* userSwitch(UserGarment garment) {
    avatars::GarmentSwitches& w = avatarState().wearing;
    switch (garment) {
        case UserGarment::Jeans: return &w.boyJeans;
        case UserGarment::Jacket: return &w.boyJacket;
        case UserGarment::TShirt: return &w.boyTShirt;
        case UserGarment::Sneakers: return &w.boySneakers;
        case UserGarment::Shoes: return &w.boyShoes;
    }
    return nullptr;
}

// The avatars' state and an engine.
class AvatarDressingActions final : public DressingActions {
public:
    explicit AvatarDressingActions(std::function<three_d::Engine3D&()> engine) : engine_(std::move(engine)) {}

    CompanionLook companionLook() override {
        const avatars::AvatarState& s = avatarState();
        CompanionLook look;
        look.jeans = s.wearing.girlJeans;
        look.sneakers = s.wearing.girlSneakers;
        look.sweater = s.wearing.girlSweater;
        look.skirt = s.wearing.girlSkirt;
        look.marriageRing = s.wearing.girlMarriageRing;
        look.horns = s.wearing.girlHorns;
        look.hairType = s.girlHair.type;
        look.braOpacity = s.opacities.bra;
        look.pantiesOpacity = s.opacities.panties;
        look.skirtOpacity = s.opacities.skirt;
        look.bust = s.shapes.bust;
        look.face = s.shapes.face;
        look.hips = s.shapes.hips;
        look.elfEars = s.shapes.elfEars;
        look.skirtHue = skirtHue_;
        return look;
    }

    void setCompanionGarment(CompanionGarment garment, bool worn) override {
        *companionSwitch(garment) = worn;
        if (garment == CompanionGarment::Sweater && worn) avatars::sweaterFollowsBust(engine());
    }

    void setSeeThrough(SeeThrough material, int percent) override {
        avatars::AvatarState& s = avatarState();
        const float opacity = percent / 100.0f;
        switch (material) {
            case SeeThrough::Bra:
                s.opacities.bra = percent;
                s.wearing.girlBra = opacity > 0;
                engine().setOpacity(s.materials.bra, opacity);
                break;
            case SeeThrough::Panties:
                s.opacities.panties = percent;
                engine().setOpacity(s.materials.panties, opacity);
                break;
            case SeeThrough::Skirt:
                s.opacities.skirt = percent;
                s.wearing.girlSkirt = opacity > 0;
                engine().setOpacity(s.materials.skirt, opacity);
                break;
        }
    }

    // Least form until the avatars' skirt re-tint exists: the value is kept, the picture stays.
    void setSkirtHue(int hue) override { skirtHue_ = hue; }

    void setCompanionHairType(int type) override {
        avatarState().girlHair.type = type;
        avatars::changeGirlHair(engine(), avatarState().girlHair.color);
    }
    void setCompanionHairColor(const std::string& colorWord) override { avatars::changeGirlHair(engine(), colorWord); }
    void setCompanionSkinSet(const std::string& setName) override { avatars::changeGirlTextures(engine(), setName); }

    void setBodyShape(BodyShape shape, int value) override {
        three_d::Engine3D& e = engine();
        switch (shape) {
            case BodyShape::Bust: avatars::applyBustShape(e, value, true); break;
            case BodyShape::Face: avatars::applyFaceShape(e, value); break;
            case BodyShape::Hips: avatars::applyHipShape(e, value); break;
            case BodyShape::ElfEars: avatars::applyElfEars(e, value); break;
            case BodyShape::Wild:
                avatarState().shapes.wild = value;
                e.setMorphWeight(avatarState().girlBody, "CharAWild", value / 100.0f);
                break;
        }
    }

    // Least form until the avatars' garment colours exist: nothing changes.
    void setGarmentColor(const std::string&, int32_t) override {}

    std::vector<std::string> companionSkinSets() override { return listedNames("3DMedia\\Data\\Girls", ".grl"); }

    UserLook userLook() override {
        const avatars::AvatarState& s = avatarState();
        return {s.wearing.boyJeans, s.wearing.boyJacket, s.wearing.boyTShirt, s.wearing.boySneakers,
                s.wearing.boyShoes, s.boyHair.type};
    }

    void setUserGarment(UserGarment garment, bool worn) override {
        *userSwitch(garment) = worn;
        if (garment == UserGarment::Jeans) engine().setOpacity(avatarState().materials.boyBody, worn ? 0.0f : 1.0f);
    }
    void setUserSkinSet(const std::string& setName) override { avatars::changeBoyTextures(engine(), setName); }
    void setUserHairColor(const std::string& colorWord) override { avatars::changeBoyHair(engine(), colorWord); }
    void setUserHairTypeShown(int type) override { avatarState().boyHair.type = type; }
    std::vector<std::string> userSkinSets() override { return listedNames("3DMedia\\Data\\Boys", ".boy"); }

private:
    three_d::Engine3D& engine() { return engine_(); }
    std::function<three_d::Engine3D&()> engine_;
    int skirtHue_ = 0;
};

DressingActions* actionsForTests = nullptr;

}  // namespace

std::unique_ptr<DressingActions> avatarDressingActions(std::function<three_d::Engine3D&()> engine) {
    return std::make_unique<AvatarDressingActions>(std::move(engine));
}

DressingActions& programDressingActions() {
    static const std::unique_ptr<DressingActions> actions =
        avatarDressingActions([]() -> three_d::Engine3D& { return three_d::engine3D(); });
    return *actions;
}

void setDressingActionsForTests(DressingActions* actions) { actionsForTests = actions; }

DressingActions& dressingActions() { return actionsForTests ? *actionsForTests : programDressingActions(); }

}  // namespace zv::dressing
