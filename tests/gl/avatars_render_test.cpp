// Render checks of the room avatars with the generated default models: each garment switched on
// changes the picture only in its own band of the body (sneakers at the feet, horns on the head,
// and so on). Skipped when the generated data or a GL renderer is not there. With
// ZV_AVATAR_LOOK=<folder> set, the frames are also saved there as PNG pictures to look at.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <cmath>
#include <cstdlib>

#include "3d/avatars/avatar_build.h"
#include "3d/avatars/avatar_drawing.h"
#include "3d/avatars/avatar_state.h"
#include "3d/avatars/garments.h"
#include "3d/avatars/hair.h"
#include "3d/engine/ogre_engine.h"
#include "program/program_state.h"
#include "render_fixture.h"

using namespace zv::three_d;
using namespace zv::avatars;

namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 256;
const QRgb kClear = qRgb(20, 40, 90);

// The generated data folder beside the build's test programs.
std::string generatedDataFolder() {
    QDir dir(QCoreApplication::applicationDirPath() + "/../../generated-data/Zuva4Std");
    return dir.exists("3DMedia/Data/Zuva4.X") ? dir.absolutePath().toStdString() : std::string();
}

bool same(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 && std::abs(qBlue(a) - qBlue(b)) <= 3;
}

struct Change {
    int pixels = 0;
    int top = kHeight;
    int bottom = -1;
};

Change changes(const QImage& a, const QImage& b) {
    Change c;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!same(a.pixel(x, y), b.pixel(x, y))) {
                ++c.pixels;
                c.top = std::min(c.top, y);
                c.bottom = std::max(c.bottom, y);
            }
    return c;
}

// The rows the avatar covers (not the clear colour).
std::pair<int, int> figureRows(const QImage& picture) {
    int top = kHeight, bottom = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!same(picture.pixel(x, y), kClear)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return {top, bottom};
}

class AvatarRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = generatedDataFolder();
        if (data.empty()) GTEST_SKIP() << "the generated avatar data is not built";
        std::string why;
        engine = zvgl::sharedEngine(&why);
        if (!engine) GTEST_SKIP() << "no GL renderer: " << why;
        engine->setAnimationsFollowClock(false);
        resetAvatarStateForTests();
        zv::programState().dataFolder = data + "/";
        engine->setSearchFolder(data + "/3DMedia/Data");
        view = engine->createPictureViewport(kWidth, kHeight, "avatars");
        engine->setViewFrustum(view, 40, 5000, 1);
        engine->setAmbientLight({0.45f, 0.45f, 0.45f, 1});
        light = engine->createPointLight({0, 250, -400}, {1, 1, 1, 1}, 3000, "avatar light");

        loadCharacterMaterials(*engine);
        girlSkeleton = skeleton("LisselAnimation1", "BeachAnims1.X", {0, 0, 0});
        boySkeleton = skeleton("KestrumAnimation1", "KestrumAnim1.X", {0, 7, 0});
        loadGirl(*engine, girlSkeleton);
        loadBoy(*engine, boySkeleton);
        MaterialId plain = engine->createMaterial("mat2");
        loadGirlHair(*engine, girlSkeleton);
        loadBoyHair(*engine, boySkeleton, plain);
        loadCharacterTextures(*engine);
        loadGirlClothes(*engine, girlSkeleton);
        loadBoyClothes(*engine, boySkeleton);
        applyDefaultAppearance(*engine);
        avatarState().wearing = {};
    }
    void TearDown() override {
        zv::programState().dataFolder.clear();
        if (!engine) return;
        engine->destroyViewport(view);
        engine->enableLight(light, false);
        for (const auto& [id, object] : engine->objects())
            if (object.kind == ObjectKind::Actor) made.push_back(id);
        for (ObjectId id : made) engine->destroy(id);
        resetAvatarStateForTests();
    }

    ObjectId skeleton(const std::string& name, const std::string& file, const Vec3& at) {
        ObjectId id = engine->createActor(name);
        engine->loadModel(id, file);
        engine->setMaterial(id, avatarState().materials.shadow, kAllGroups);
        engine->setAlphaBlending(id, true, kAllGroups);
        engine->setAlphaTest(id, true, 0, kAllGroups);
        engine->setPosition(id, at);
        return id;
    }

    // One avatar seen from the front, the other moved out of sight.
    QImage frame(bool girl, const std::string& lookName = {}) {
        engine->setPosition(girl ? boySkeleton : girlSkeleton, {5000, 0, 0});
        engine->setPosition(girl ? girlSkeleton : boySkeleton, {0, girl ? 0.0f : 7.0f, 0});
        engine->setCameraPosition(view, {0, 85, -330});
        engine->setCameraLookAt(view, {0, 85, 0});
        engine->setActiveViewport(view);
        engine->clear(static_cast<PackedColor>(qRed(kClear) | qGreen(kClear) << 8 | qBlue(kClear) << 16 | 0xFF000000u));
        renderAvatars(*engine);
        engine->present();
        QImage picture = engine->readPicture(view);
        if (const char* look = std::getenv("ZV_AVATAR_LOOK"); look && !lookName.empty())
            picture.save(QString::fromStdString(std::string(look) + "/" + lookName + ".png"));
        return picture;
    }

    std::string data;
    OgreEngine3D* engine = nullptr;
    ViewportId view = 0;
    LightId light = 0;
    ObjectId girlSkeleton = 0;
    ObjectId boySkeleton = 0;
    std::vector<ObjectId> made;
};

struct GarmentBand {
    bool GarmentSwitches::*on;
    const char* name;
    bool girl;
    float top;     // the band of the figure's height (0 at the head's top, 1 at the soles) it may change
    float bottom;
    int fewest = 5;  // changed pixels at least (the ring is a few pixels at this size)
};

}  // namespace

TEST_F(AvatarRenderTest, EachGarmentChangesOnlyItsOwnRegion) {
    const GarmentBand bands[] = {
        {&GarmentSwitches::girlHorns, "horns", true, -0.15f, 0.2f},
        {&GarmentSwitches::girlBra, "bra", true, 0.15f, 0.45f},
        {&GarmentSwitches::girlSweater, "sweater", true, 0.12f, 0.6f},
        {&GarmentSwitches::girlSkirt, "skirt", true, 0.35f, 0.8f},
        {&GarmentSwitches::girlJeans, "jeans", true, 0.35f, 1.02f},
        {&GarmentSwitches::girlSneakers, "sneakers", true, 0.8f, 1.05f},
        {&GarmentSwitches::girlMarriageRing, "ring", true, 0.3f, 0.7f, 1},
        {&GarmentSwitches::boyTShirt, "tshirt", false, 0.1f, 0.6f},
        {&GarmentSwitches::boyJacket, "jacket", false, 0.1f, 0.65f},
        {&GarmentSwitches::boyJeans, "boyjeans", false, 0.35f, 1.02f},
        {&GarmentSwitches::boySneakers, "boysneakers", false, 0.8f, 1.05f},
        {&GarmentSwitches::boyShoes, "boyshoes", false, 0.8f, 1.05f},
    };
    const QImage girlBare = frame(true, "girl-bare");
    const QImage boyBare = frame(false, "boy-bare");
    for (const GarmentBand& band : bands) {
        SCOPED_TRACE(band.name);
        const QImage& bare = band.girl ? girlBare : boyBare;
        const auto [figureTop, figureBottom] = figureRows(bare);
        ASSERT_LT(figureTop, figureBottom);
        const float height = static_cast<float>(figureBottom - figureTop);
        avatarState().wearing = {};
        avatarState().wearing.*band.on = true;
        const Change c = changes(bare, frame(band.girl, band.name));
        EXPECT_GE(c.pixels, band.fewest);
        EXPECT_GE(c.top, figureTop + band.top * height);
        EXPECT_LE(c.bottom, figureTop + band.bottom * height);
    }
    avatarState().wearing = {};
}

TEST_F(AvatarRenderTest, TheBustShapeReachesTheBraButLeavesTheLegs) {
    avatarState().wearing.girlBra = true;
    const QImage flat = frame(true);
    const auto [top, bottom] = figureRows(flat);
    applyBustShape(*engine, 100, true);
    const Change c = changes(flat, frame(true, "bust"));
    applyBustShape(*engine, 0, true);
    EXPECT_GT(c.pixels, 4);
    EXPECT_LE(c.bottom, top + 0.6f * (bottom - top));
}
