// Render checks of the dressing rooms with the generated default avatars: a change made through a
// dressing room's rules (a slider, a garment box, a hair colour) changes the room's picture only in
// its own band of the figure, and taking it back gives the first picture again. Skipped when the
// generated data or a GL renderer is not there. ZV_DRESSING_LOOK=<folder> saves the frames.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "3d/avatars/avatar_state.h"
#include "3d/dressing/companion_dressing.h"
#include "3d/dressing/user_dressing.h"
#include "avatar_scene.h"

using namespace zv::three_d;
using namespace zv::dressing;
namespace av = zv::avatars;

namespace {

// The shared avatar scene with both dressing rooms working on it.
class DressingRenderTest : public zvgl::AvatarScene {
protected:
    DressingRenderTest() { lookVariable = "ZV_DRESSING_LOOK"; }
    void SetUp() override {
        AvatarScene::SetUp();
        if (HasFatalFailure()) return;
        av::avatarState().wearing.girlBra = true;  // her bra shows from the start

        actions = avatarDressingActions([this]() -> Engine3D& { return *engine; });
        companion = std::make_unique<CompanionDressingRoom>(*actions);
        user = std::make_unique<UserDressingRoom>(*actions);
        companion->load();
        user->load();
    }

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
        {"bust slider", true, [](auto& c, auto&) { c.onShapeMoved(zv::dressing::BodyShape::Bust, 100); },
         [](auto& c, auto&) { c.onShapeMoved(zv::dressing::BodyShape::Bust, 0); }, 0.1f, 0.6f},
        {"hips slider", true, [](auto& c, auto&) { c.onShapeMoved(zv::dressing::BodyShape::Hips, 100); },
         [](auto& c, auto&) { c.onShapeMoved(zv::dressing::BodyShape::Hips, 0); }, 0.25f, 0.85f},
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
        const auto [figureTop, figureBottom] = zvgl::figureRows(before);
        ASSERT_LT(figureTop, figureBottom);
        const float height = static_cast<float>(figureBottom - figureTop);
        change.make(*companion, *user);
        const zvgl::Change c = zvgl::changes(before, frame(change.girl, change.name));
        EXPECT_GE(c.pixels, 5);
        EXPECT_GE(c.top, figureTop + change.top * height);
        EXPECT_LE(c.bottom, figureTop + change.bottom * height);
        change.takeBack(*companion, *user);
        EXPECT_LE(zvgl::changes(before, frame(change.girl)).pixels, 2);
    }
}
