// Render checks of the avatars' look with the generated default models: each kind of change a
// dressing room makes shows in its own region of the picture only, and a look saved to the
// appearance file and read into a fresh build gives the same picture.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "3d/avatars/appearance.h"
#include "3d/avatars/avatar_state.h"
#include "avatar_scene.h"

using namespace zv::avatars;
using zvgl::changes;
using zvgl::figureRows;

namespace {

class AppearanceRenderTest : public zvgl::AvatarScene {
protected:
    // The companion dressed the way every check starts from.
    void dressTheCompanion() {
        AvatarState& s = avatarState();
        s.wearing.girlBra = true;
        s.wearing.girlSkirt = true;
    }
};

struct Region {
    const char* name;
    std::function<void(zv::three_d::Engine3D&)> change;
    float top;  // the band of the figure's height (0 at the head's top, 1 at the soles) it may change
    float bottom;
    int fewest = 20;
    bool bareHead = false;  // no hair drawn, so what changes at the ears shows
};

}  // namespace

TEST_F(AppearanceRenderTest, EachKindOfChangeShowsInItsRegionOnly) {
    const Region regions[] = {
        {"sneakers-on", [](auto& e) { wearGarment(e, Garment::GirlSneakers, true); }, 0.8f, 1.05f},
        {"bra-colour", [](auto& e) { colourGarment(e, ColourPart::Bra, 0x0000C0); }, 0.15f, 0.45f},
        {"skirt-hue", [](auto& e) { setSkirtHue(e, 50); }, 0.35f, 0.8f},
        {"skirt-off", [](auto& e) { wearGarment(e, Garment::GirlSkirt, false); }, 0.35f, 0.8f},
        {"hair-colour", [](auto& e) { setGirlHairColour(e, "jade"); }, -0.05f, 0.55f},
        {"hair-style", [](auto& e) { setGirlHairType(e, kBobbedHair); }, -0.05f, 0.55f},
        {"hips", [](auto& e) { setBodyShape(e, BodyShape::Hips, 100); }, 0.3f, 0.85f},
        {"elf-ears", [](auto& e) { setBodyShape(e, BodyShape::ElfEars, 100); }, -0.05f, 0.2f, 3, true},
        {"skin-set", [](auto& e) { setGirlSkinSet(e, "Mirelle"); }, -0.05f, 1.05f, 200},
    };
    for (const Region& r : regions) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        dressTheCompanion();
        if (r.bareHead) avatarState().girlHair.type = 0;
        const QImage before = frame(true);
        const auto [top, bottom] = figureRows(before);
        ASSERT_LT(top, bottom);
        const float height = static_cast<float>(bottom - top);
        r.change(*engine);
        const zvgl::Change c = changes(before, frame(true, std::string("appearance-") + r.name));
        EXPECT_GE(c.pixels, r.fewest);
        EXPECT_GE(c.top, top + r.top * height);
        EXPECT_LE(c.bottom, top + r.bottom * height);
    }
}

TEST_F(AppearanceRenderTest, TheSkinSetLeavesTheDressedLegsAsTheyWere) {
    AvatarState& s = avatarState();
    s.wearing.girlJeans = s.wearing.girlSneakers = s.wearing.girlSweater = true;
    const QImage before = frame(true);
    const auto [top, bottom] = figureRows(before);
    setGirlSkinSet(*engine, "Mirelle");
    const QImage after = frame(true, "appearance-skin-dressed");
    // Below the hands the legs are all jeans and sneakers: next to nothing there changes (a skin
    // set that reached a garment would change the legs whole).
    const int legs = static_cast<int>(top + 0.7f * (bottom - top));
    int legPixels = 0, changedOnLegs = 0;
    for (int y = legs; y <= bottom; ++y)
        for (int x = 0; x < zvgl::kAvatarWidth; ++x) {
            legPixels += before.pixel(x, y) != qRgb(20, 40, 90);
            changedOnLegs += before.pixel(x, y) != after.pixel(x, y);
        }
    ASSERT_GT(legPixels, 500);
    EXPECT_LT(changedOnLegs * 20, legPixels) << changedOnLegs << " of " << legPixels;
    EXPECT_GT(changes(before, after).pixels, 50);
}

TEST_F(AppearanceRenderTest, ALookSavedAndReadIntoAFreshBuildGivesTheSamePicture) {
    dressTheCompanion();
    wearGarment(*engine, Garment::GirlSneakers, true);
    setGarmentOpacity(*engine, SeeThroughGarment::Bra, 60);
    colourGarment(*engine, ColourPart::Bra, 0x4080FF);
    colourGarment(*engine, ColourPart::NecklaceBeads, 0x00FF00);
    setSkirtHue(*engine, 70);
    setBodyShape(*engine, BodyShape::Bust, 80);
    setBodyShape(*engine, BodyShape::Hips, 40);
    setGirlHairType(*engine, kCurlyHair);
    setGirlHairColour(*engine, "red");
    setGirlSkinSet(*engine, "Mirelle");
    wearGarment(*engine, Garment::BoyJacket, true);
    setBoySkinSet(*engine, "Tarn");
    setBoyHairColour(*engine, "black");
    const QImage girl = frame(true, "appearance-saved-girl");
    const QImage boy = frame(false, "appearance-saved-boy");
    const std::string path = data + "/Character3D-roundtrip.dat";
    ASSERT_TRUE(saveAppearanceTo(*engine, path));

    TearDown();
    SetUp();
    ASSERT_TRUE(loadAppearanceFrom(*engine, path));
    EXPECT_EQ(changes(girl, frame(true, "appearance-loaded-girl")).pixels, 0);
    EXPECT_EQ(changes(boy, frame(false, "appearance-loaded-boy")).pixels, 0);
    QFile::remove(QString::fromStdString(path));
}
