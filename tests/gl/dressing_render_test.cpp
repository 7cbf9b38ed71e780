// Render checks of the dressing rooms with the generated default avatars: a change made through a
// dressing room's rules (a slider, a garment box, a hair colour) changes the room's picture only in
// its own band of the figure, and taking it back gives the first picture again. Skipped when the
// generated data or a GL renderer is not there. ZV_DRESSING_LOOK=<folder> saves the frames.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "3d/avatars/avatar_build.h"
#include "3d/avatars/avatar_drawing.h"
#include "3d/avatars/avatar_state.h"
#include "3d/avatars/garments.h"
#include "3d/avatars/hair.h"
#include "3d/dressing/companion_dressing.h"
#include "3d/dressing/user_dressing.h"
#include "3d/engine/ogre_engine.h"
#include "program/program_state.h"
#include "render_fixture.h"

using namespace zv::three_d;
using namespace zv::dressing;
namespace av = zv::avatars;

namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 256;
const QRgb kClear = qRgb(20, 40, 90);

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

class DressingRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = generatedDataFolder();
        if (data.empty()) GTEST_SKIP() << "the generated avatar data is not built";
        std::string why;
        engine = zvgl::sharedEngine(&why);
        if (!engine) GTEST_SKIP() << "no GL renderer: " << why;
        engine->setAnimationsFollowClock(false);
        av::resetAvatarStateForTests();
        zv::programState().dataFolder = data + "/";
        engine->setSearchFolder(data + "/3DMedia/Data");
        view = engine->createPictureViewport(kWidth, kHeight, "dressing");
        engine->setViewFrustum(view, 40, 5000, 1);
        engine->setAmbientLight({0.45f, 0.45f, 0.45f, 1});
        light = engine->createPointLight({0, 250, -400}, {1, 1, 1, 1}, 3000, "dressing light");

        av::loadCharacterMaterials(*engine);
        girlSkeleton = skeleton("LisselAnimation1", "BeachAnims1.X");
        boySkeleton = skeleton("KestrumAnimation1", "KestrumAnim1.X");
        av::loadGirl(*engine, girlSkeleton);
        av::loadBoy(*engine, boySkeleton);
        MaterialId plain = engine->createMaterial("mat2");
        av::loadGirlHair(*engine, girlSkeleton);
        av::loadBoyHair(*engine, boySkeleton, plain);
        av::loadCharacterTextures(*engine);
        av::loadGirlClothes(*engine, girlSkeleton);
        av::loadBoyClothes(*engine, boySkeleton);
        av::applyDefaultAppearance(*engine);
        av::avatarState().wearing = {};
        av::avatarState().wearing.girlBra = true;  // her bra shows from the start

        actions = avatarDressingActions([this]() -> Engine3D& { return *engine; });
        companion = std::make_unique<CompanionDressingRoom>(*actions);
        user = std::make_unique<UserDressingRoom>(*actions);
        companion->load();
        user->load();
    }
    void TearDown() override {
        zv::programState().dataFolder.clear();
        if (!engine) return;
        engine->destroyViewport(view);
        engine->enableLight(light, false);
        std::vector<ObjectId> made;
        for (const auto& [id, object] : engine->objects())
            if (object.kind == ObjectKind::Actor) made.push_back(id);
        for (ObjectId id : made) engine->destroy(id);
        av::resetAvatarStateForTests();
    }

    ObjectId skeleton(const std::string& name, const std::string& file) {
        ObjectId id = engine->createActor(name);
        engine->loadModel(id, file);
        engine->setMaterial(id, av::avatarState().materials.shadow, kAllGroups);
        engine->setAlphaBlending(id, true, kAllGroups);
        engine->setAlphaTest(id, true, 0, kAllGroups);
        return id;
    }

    // One avatar from the front, the other out of sight.
    QImage frame(bool girl, const std::string& lookName = {}) {
        engine->setPosition(girl ? boySkeleton : girlSkeleton, {5000, 0, 0});
        engine->setPosition(girl ? girlSkeleton : boySkeleton, {0, girl ? 0.0f : 7.0f, 0});
        engine->setCameraPosition(view, {0, 85, -330});
        engine->setCameraLookAt(view, {0, 85, 0});
        engine->setActiveViewport(view);
        engine->clear(static_cast<PackedColor>(qRed(kClear) | qGreen(kClear) << 8 | qBlue(kClear) << 16 | 0xFF000000u));
        av::renderAvatars(*engine);
        engine->present();
        QImage picture = engine->readPicture(view);
        if (const char* look = std::getenv("ZV_DRESSING_LOOK"); look && !lookName.empty())
            picture.save(QString::fromStdString(std::string(look) + "/" + lookName + ".png"));
        return picture;
    }

    std::string data;
    OgreEngine3D* engine = nullptr;
    ViewportId view = 0;
    LightId light = 0;
    ObjectId girlSkeleton = 0;
    ObjectId boySkeleton = 0;
    std::unique_ptr<DressingActions> actions;
    std::unique_ptr<CompanionDressingRoom> companion;
    std::unique_ptr<UserDressingRoom> user;
};

struct RoomChange {
    const char* name;
    bool girl;
    std::function<void(CompanionDressingRoom&, UserDressingRoom&)> make;
    std::function<void(CompanionDressingRoom&, UserDressingRoom&)> takeBack;
    float top;     // the band of the figure (0 the head's top, 1 the soles) the change may touch
    float bottom;
};

}  // namespace

TEST_F(DressingRenderTest, EachDressingRoomChangeShowsInItsRegionOnlyAndTakesBackCleanly) {
    const RoomChange changesMade[] = {
        {"bust slider", true, [](auto& c, auto&) { c.onShapeMoved(BodyShape::Bust, 100); },
         [](auto& c, auto&) { c.onShapeMoved(BodyShape::Bust, 0); }, 0.1f, 0.6f},
        {"hips slider", true, [](auto& c, auto&) { c.onShapeMoved(BodyShape::Hips, 100); },
         [](auto& c, auto&) { c.onShapeMoved(BodyShape::Hips, 0); }, 0.25f, 0.85f},
        {"horns box", true, [](auto& c, auto&) { c.onGarmentToggled(CompanionGarment::Horns, true); },
         [](auto& c, auto&) { c.onGarmentToggled(CompanionGarment::Horns, false); }, -0.15f, 0.2f},
        {"sneakers box", true, [](auto& c, auto&) { c.onGarmentToggled(CompanionGarment::Sneakers, true); },
         [](auto& c, auto&) { c.onGarmentToggled(CompanionGarment::Sneakers, false); }, 0.8f, 1.05f},
        {"bra slider", true, [](auto& c, auto&) { c.onSeeThroughMoved(SeeThrough::Bra, 0); },
         [](auto& c, auto&) { c.onSeeThroughMoved(SeeThrough::Bra, 100); }, 0.15f, 0.45f},
        {"skirt slider", true, [](auto& c, auto&) { c.onSeeThroughMoved(SeeThrough::Skirt, 100); },
         [](auto& c, auto&) { c.onSeeThroughMoved(SeeThrough::Skirt, 0); }, 0.35f, 0.8f},
        {"hair colour", true, [](auto& c, auto&) { c.onHairColorChosen("Pink"); },
         [](auto& c, auto&) { c.onHairColorChosen("Blond"); }, -0.05f, 0.6f},
        {"his jeans box", false, [](auto&, auto& u) { u.onGarmentToggled(UserGarment::Jeans, true); },
         [](auto&, auto& u) { u.onGarmentToggled(UserGarment::Jeans, false); }, 0.35f, 1.02f},
        {"his jacket box", false, [](auto&, auto& u) { u.onGarmentToggled(UserGarment::Jacket, true); },
         [](auto&, auto& u) { u.onGarmentToggled(UserGarment::Jacket, false); }, 0.1f, 0.65f},
        {"his hair colour", false, [](auto&, auto& u) { u.onHairColorChosen("Red"); },
         [](auto&, auto& u) { u.onHairColorChosen("Blond"); }, -0.05f, 0.45f},
    };
    for (const RoomChange& change : changesMade) {
        SCOPED_TRACE(change.name);
        const QImage before = frame(change.girl, std::string(change.name) + "-before");
        const auto [figureTop, figureBottom] = figureRows(before);
        ASSERT_LT(figureTop, figureBottom);
        const float height = static_cast<float>(figureBottom - figureTop);
        change.make(*companion, *user);
        const Change c = changes(before, frame(change.girl, change.name));
        EXPECT_GE(c.pixels, 5);
        EXPECT_GE(c.top, figureTop + change.top * height);
        EXPECT_LE(c.bottom, figureTop + change.bottom * height);
        change.takeBack(*companion, *user);
        EXPECT_LE(changes(before, frame(change.girl)).pixels, 2);
    }
}
