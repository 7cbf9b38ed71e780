// The same look after a restart: changes made through both dressing rooms and the colour picker,
// the appearance file saved, the avatars built again on a fresh engine and the file read back give
// the same look, and the companion's room shows it again.
#include <gtest/gtest.h>

#include "3d/avatars/appearance.h"
#include "3d/avatars/avatar_build.h"
#include "3d/avatars/avatar_state.h"
#include "3d/avatars/garments.h"
#include "3d/avatars/hair.h"
#include "3d/dressing/color_picker.h"
#include "3d/dressing/companion_dressing.h"
#include "3d/dressing/user_dressing.h"
#include "../avatars/avatar_fixtures.h"
#include "zv/files.h"

using namespace zv::dressing;
namespace av = zv::avatars;

namespace {

// The room's build-up of both avatars on an engine.
void buildAvatars(zv::three_d::Engine3D& engine) {
    const zv::three_d::MaterialId plain = engine.createMaterial("mat2");
    av::loadCharacterMaterials(engine);
    const zv::three_d::ObjectId girl = engine.createActor("LisselAnimation1");
    engine.loadModel(girl, av::avatarFile("BeachAnims1.X"));
    const zv::three_d::ObjectId boy = engine.createActor("KestrumAnimation1");
    engine.loadModel(boy, av::avatarFile("KestrumAnim1.X"));
    av::loadGirl(engine, girl);
    av::loadBoy(engine, boy);
    av::loadGirlHair(engine, girl);
    av::loadBoyHair(engine, boy, plain);
    av::loadCharacterTextures(engine);
    av::loadGirlClothes(engine, girl);
    av::loadBoyClothes(engine, boy);
}

class SameLookAfterARestart : public zvtest::AvatarFixture {
protected:
    zvtest::TempFolder folder;
};

}  // namespace

TEST_F(SameLookAfterARestart, TheDressingRoomsChangesComeBackFromTheFile) {
    buildBoth();
    av::applyDefaultAppearance(engine);
    auto actions = avatarDressingActions([this]() -> zv::three_d::Engine3D& { return engine; });
    CompanionDressingRoom companion(*actions);
    UserDressingRoom user(*actions);
    ColorPicker picker(actions.get());
    companion.load();
    user.load();

    companion.onGarmentToggled(CompanionGarment::Jeans, true);
    companion.onGarmentToggled(CompanionGarment::Horns, true);
    companion.onSeeThroughMoved(SeeThrough::Panties, 40);
    companion.onSeeThroughMoved(SeeThrough::Skirt, 65);  // the skirt goes on with it
    companion.onSkirtHueMoved(30);
    companion.onSkirtHueReleased();
    companion.onShapeMoved(BodyShape::Bust, 29);
    companion.onShapeMoved(BodyShape::Hips, 71);
    companion.onShapeMoved(BodyShape::Face, 5);
    companion.onShapeMoved(BodyShape::ElfEars, 100);
    companion.onHairStyleToggled(2, true);
    companion.onHairColorChosen("Pink");
    companion.onSkinSetChosen("Pellira");
    picker.target = "beads";
    picker.redBox = "10";
    picker.greenBox = "20";
    picker.blueBox = "30";
    ASSERT_EQ(picker.enterInBox(Component::Blue), std::nullopt);
    picker.ok();
    user.onGarmentToggled(UserGarment::Jacket, true);
    user.onGarmentToggled(UserGarment::Shoes, true);
    user.onSkinSetChosen("Brusk");
    user.onHairColorChosen("Red");

    const av::Appearance before = av::currentAppearance(engine);
    const CompanionControls shownBefore = companion.controls();
    const std::string path = folder.file("Character3D.dat");
    ASSERT_TRUE(av::saveAppearanceTo(engine, path));

    // A new run: nothing worn, a fresh engine, the avatars built again and the file read.
    av::resetAvatarStateForTests();
    zv::three_d::RecordingEngine3D restarted;
    buildAvatars(restarted);
    std::string saved;
    ASSERT_TRUE(zv::readWholeFile(path, saved));
    const av::AppearanceRead read = av::readAppearance(saved, av::currentAppearance(restarted));
    ASSERT_TRUE(read.ok) << read.problem << "\n" << saved;
    ASSERT_TRUE(av::loadAppearanceFrom(restarted, path));
    EXPECT_TRUE(av::currentAppearance(restarted) == before);
    EXPECT_TRUE(av::avatarState().wearing.girlJeans);
    EXPECT_TRUE(av::avatarState().wearing.girlSkirt);
    EXPECT_TRUE(av::avatarState().wearing.boyJacket);
    EXPECT_EQ(av::avatarState().girlHair.type, 2);
    EXPECT_EQ(av::avatarState().girlHair.color, "pink");
    EXPECT_FLOAT_EQ(restarted.morphWeight(av::avatarState().girlBody, "CharABigTits"), 0.29f);
    EXPECT_FLOAT_EQ(restarted.material(av::avatarState().materials.panties)->opacity, 0.4f);

    auto restartedActions = avatarDressingActions([&restarted]() -> zv::three_d::Engine3D& { return restarted; });
    CompanionDressingRoom shownAgain(*restartedActions);
    shownAgain.load();
    const CompanionControls& c = shownAgain.controls();
    // The skirt went on with its slider (its box left as it was); shown again, its box shows it worn.
    std::array<bool, 8> worn = shownBefore.garments;
    worn[static_cast<int>(CompanionGarment::Skirt)] = true;
    EXPECT_EQ(c.garments, worn);
    EXPECT_EQ(c.hairStyles, shownBefore.hairStyles);
    EXPECT_EQ(c.pantiesSeeThrough, 40);
    EXPECT_EQ(c.skirtSeeThrough, 65);
    EXPECT_EQ(c.skirtHue, 30);
    EXPECT_EQ(c.bust, 29);
    EXPECT_EQ(c.hips, 71);
    EXPECT_EQ(c.face, 5);
    EXPECT_EQ(c.elfEars, 100);
    // Both rooms' lists show the skin set and hair colour chosen before the restart.
    EXPECT_EQ(c.skinSetChosen, "Pellira");
    EXPECT_EQ(c.hairColorChosen, "Pink");
    UserDressingRoom userAgain(*restartedActions);
    userAgain.load();
    EXPECT_EQ(userAgain.controls().skinSetChosen, "Brusk");
    EXPECT_EQ(userAgain.controls().hairColorChosen, "Red");
    EXPECT_NE(saved.find("GirlBeadsColor=1971210\r\n"), std::string::npos);
    EXPECT_NE(saved.find("BoyShoesOn=True\r\n"), std::string::npos);
}
