/*
 * Carries out the dressing rooms' requests on the avatars and reports how the avatars look now.
 * The setters translate the rooms' own enums into the avatars' where needed and pass the call on,
 * in nearly all cases with the engine that the stored getter gives; the two look methods only read
 * the avatars' state and touch no engine. Callers reach an implementation through dressingActions,
 * which prefers one put in by a test over the program's. listedEntry stands apart: it matches a
 * worn name to the spelling used in a list.
 */
#include "3d/dressing/dressing_actions.h"

#include <functional>
#include <memory>

#include "3d/avatars/appearance.h"
#include "3d/avatars/avatar_state.h"
#include "program/data_files.h"
#include "zv/text.h"

namespace zv::dressing {
namespace {

using avatars::avatarState;

// The switch has no default, so a compiler with that warning enabled can point out a garment added
// to the enum but not here.
avatars::Garment companionGarment(CompanionGarment garment) {
    switch (garment) {
        case CompanionGarment::Jeans: return avatars::Garment::GirlJeans;
        case CompanionGarment::Sneakers: return avatars::Garment::GirlSneakers;
        case CompanionGarment::Sweater: return avatars::Garment::GirlSweater;
        case CompanionGarment::Skirt: return avatars::Garment::GirlSkirt;
        case CompanionGarment::MarriageRing: return avatars::Garment::GirlMarriageRing;
        case CompanionGarment::Horns: return avatars::Garment::GirlHorns;
        case CompanionGarment::Dress: return avatars::Garment::GirlDress;
        case CompanionGarment::TShirt: return avatars::Garment::GirlTShirt;
    }
    // Reached only by a number cast to the enum that names no garment; the return gives the
    // function a defined result even then.
    return avatars::Garment::GirlJeans;
}

// Sneakers and Shoes are single values here, so one call covers both feet.
avatars::Garment userGarment(UserGarment garment) {
    switch (garment) {
        case UserGarment::Jeans: return avatars::Garment::BoyJeans;
        case UserGarment::Jacket: return avatars::Garment::BoyJacket;
        case UserGarment::TShirt: return avatars::Garment::BoyTShirt;
        case UserGarment::Sneakers: return avatars::Garment::BoySneakers;
        case UserGarment::Shoes: return avatars::Garment::BoyShoes;
    }
    return avatars::Garment::BoyJeans;
}

avatars::SeeThroughGarment seeThroughGarment(SeeThrough material) {
    switch (material) {
        case SeeThrough::Bra: return avatars::SeeThroughGarment::Bra;
        case SeeThrough::Panties: return avatars::SeeThroughGarment::Panties;
        case SeeThrough::Skirt: return avatars::SeeThroughGarment::Skirt;
    }
    return avatars::SeeThroughGarment::Bra;
}

// The two enums share their names but are separate types, so a shape added to one must be added to
// the other and to this switch.
avatars::BodyShape bodyShape(BodyShape shape) {
    switch (shape) {
        case BodyShape::Bust: return avatars::BodyShape::Bust;
        case BodyShape::Face: return avatars::BodyShape::Face;
        case BodyShape::Hips: return avatars::BodyShape::Hips;
        case BodyShape::ElfEars: return avatars::BodyShape::ElfEars;
        case BodyShape::Wild: return avatars::BodyShape::Wild;
    }
    return avatars::BodyShape::Bust;
}

// The avatars' own calls on an engine: each changes the avatars' state and the engine at once.
class AvatarDressingActions final : public DressingActions {
public:
    // Stores the getter without calling it, so the engine need not exist yet when this object is
    // made.
    explicit AvatarDressingActions(std::function<three_d::Engine3D&()> engine) : engine_(std::move(engine)) {}

    // Returns a copy taken at this moment: later changes to the avatar do not show in it, and the
    // caller has to ask again.
    CompanionLook companionLook() override {
        const avatars::AvatarState& s = avatarState();
        CompanionLook look;
        look.jeans = s.wearing.girlJeans;
        look.sneakers = s.wearing.girlSneakers;
        look.sweater = s.wearing.girlSweater;
        look.skirt = s.wearing.girlSkirt;
        look.marriageRing = s.wearing.girlMarriageRing;
        look.horns = s.wearing.girlHorns;
        // The type is passed on unchecked, so a number outside 1 to 3 reaches the caller as it is.
        look.hairType = s.girlHair.type;
        look.braOpacity = s.opacities.bra;
        look.pantiesOpacity = s.opacities.panties;
        look.skirtOpacity = s.opacities.skirt;
        look.bust = s.shapes.bust;
        look.face = s.shapes.face;
        look.hips = s.shapes.hips;
        look.elfEars = s.shapes.elfEars;
        look.skirtHue = s.skirtHue;
        // The name and the colour word keep the avatar's own spelling; a list that shows them has
        // to go through listedEntry first.
        look.skinSet = s.skins.girlSetName;
        look.hairColor = s.girlHair.color;
        return look;
    }

    void setCompanionGarment(CompanionGarment garment, bool worn) override {
        avatars::wearGarment(engine(), companionGarment(garment), worn);
    }
    // The percent is handed on without a range check here; the sliders that supply it run from 0
    // to 100.
    void setSeeThrough(SeeThrough material, int percent) override {
        avatars::setGarmentOpacity(engine(), seeThroughGarment(material), percent);
    }
    void setSkirtHue(int hue) override { avatars::setSkirtHue(engine(), hue); }
    void setCompanionHairType(int type) override { avatars::setGirlHairType(engine(), type); }
    void setCompanionHairColor(const std::string& colorWord) override {
        avatars::setGirlHairColour(engine(), colorWord);
    }
    void setCompanionSkinSet(const std::string& setName) override { avatars::setGirlSkinSet(engine(), setName); }
    void setBodyShape(BodyShape shape, int value) override {
        avatars::setBodyShape(engine(), bodyShape(shape), value);
    }
    // Red 16, green 32 and blue 64, for example, arrive as 16 + 8192 + 4194304 = 4202512.
    void setGarmentColor(const std::string& partKey, int32_t colorNumber) override {
        avatars::colourGarmentByKey(engine(), partKey, colorNumber);
    }
    std::vector<std::string> companionSkinSets() override { return listedNames("3DMedia\\Data\\Girls", ".grl"); }

    UserLook userLook() override {
        const avatars::AvatarState& s = avatarState();
        // Filled by position, so the order must be that of UserLook's fields. The five flags are
        // all bool: two of them swapped would still compile and tick the wrong boxes.
        return {s.wearing.boyJeans, s.wearing.boyJacket, s.wearing.boyTShirt, s.wearing.boySneakers,
                s.wearing.boyShoes, s.boyHair.type, s.skins.boySetName, s.boyHair.color};
    }
    void setUserGarment(UserGarment garment, bool worn) override {
        avatars::wearGarment(engine(), userGarment(garment), worn);
    }
    void setUserSkinSet(const std::string& setName) override { avatars::setBoySkinSet(engine(), setName); }
    void setUserHairColor(const std::string& colorWord) override { avatars::setBoyHairColour(engine(), colorWord); }
    // The one setter here that needs no engine, as it only changes which hair is shown.
    void setUserHairTypeShown(int type) override { avatars::setBoyHairType(type); }
    std::vector<std::string> userSkinSets() override { return listedNames("3DMedia\\Data\\Boys", ".boy"); }

private:
    // Asks the getter at each call instead of keeping the engine, so a getter that later returns
    // another engine is followed.
    three_d::Engine3D& engine() { return engine_(); }
    std::function<three_d::Engine3D&()> engine_;
};

// Not owned: the test keeps its object alive until it puts nullptr back.
DressingActions* actionsForTests = nullptr;

}  // namespace

// With the entries "Blond" and "Red", a worn "red" gives "Red". The list's spelling is returned
// because showChosen compares letter case. An empty worn name matches nothing, and of entries that
// differ only in case the first wins.
std::string listedEntry(const std::vector<std::string>& entries, const std::string& worn) {
    for (const std::string& entry : entries)
        if (!worn.empty() && equalsNoCase(entry, worn)) return entry;
    return {};
}

std::unique_ptr<DressingActions> avatarDressingActions(std::function<three_d::Engine3D&()> engine) {
    return std::make_unique<AvatarDressingActions>(std::move(engine));
}

// Must run before a room's rules are built: UserDressingRoom, for one, keeps the reference it was
// given and does not notice a later change.
void setDressingActionsForTests(DressingActions* actions) { actionsForTests = actions; }

// The program's getter is called only when no test object is set, so tests can run without it
// being handed in.
DressingActions& dressingActions() { return actionsForTests ? *actionsForTests : programDressingActions(); }

}  // namespace zv::dressing
