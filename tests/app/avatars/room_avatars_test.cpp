// The avatars inside the room's own build-up and frame, through the room's interface.
#include <gtest/gtest.h>

#include <algorithm>

#include "3d/avatars/avatar_state.h"
#include "3d/room/program_avatars.h"
#include "3d/shared/text_wrap.h"
#include "3d/shared/three_d_state.h"
#include "../room/room_fixtures.h"
#include "avatar_fixtures.h"

using namespace zv::avatars;

namespace {

// Runs a Room on the fixture's recording engine with a fake host, level and controls. The room
// does the building, so these tests call room->build() and not buildBoth, and girlSkeleton and
// boySkeleton stay 0.
class RoomWithAvatars : public zvtest::AvatarFixture {
protected:
    void TearDown() override {
        // This state is global and the id belongs to this test's engine, so it must not reach the
        // next test.
        threeDState().userHairMaterial = 0;
        AvatarFixture::TearDown();
    }
    void SetUp() override {
        AvatarFixture::SetUp();
        // Has to follow the base SetUp, which creates the material, and come before room->build(),
        // which passes it on to the user's hair.
        threeDState().userHairMaterial = plainMaterial;
        viewport = engine.createViewport(host, "Zuva3DB");
        // The braces fill the parts by position, so the order must match the declaration of Parts.
        // The callbacks return fixed results, which keeps a frame repeatable.
        zv::room::Room::Parts parts{engine,
                                    viewport,
                                    state,
                                    level,
                                    avatars,
                                    controls,
                                    [] { return 0.0; },
                                    [] {},
                                    [](const std::string& text, const std::string&, int16_t) {
                                        return zv::three_d::WrappedText{text, false};
                                    },
                                    [](int& x, int& y) { x = y = 0; },
                                    [](const std::string&) { return true; }};
        room = std::make_unique<zv::room::Room>(std::move(parts));
    }

    zvtest::room::FakeHost host;
    zv::three_d::ViewportId viewport = 0;
    zv::room::RoomState state;
    std::vector<std::string> log;
    // Members are initialised in the order they are declared, so the log must stand above the
    // level that is given it.
    zvtest::room::FakeLevel level{log};
    zvtest::room::FakeControls controls;
    zv::room::ProgramAvatars avatars{engine, threeDState()};
    // Declared last so that it is destroyed first, while the level, controls and avatars it was
    // given still exist.
    std::unique_ptr<zv::room::Room> room;
};

}  // namespace

TEST_F(RoomWithAvatars, TheBuildUpBindsBothAvatarsToTheRoomsSkeletonsAndDressesThem) {
    room->build();
    const AvatarState& s = avatarState();
    zv::room::RoomSkeletons skeletons = room->skeletons();
    // Id 0 means no actor, so the owner checks below would prove nothing without real skeletons.
    ASSERT_GT(skeletons.companion, 0);
    ASSERT_GT(skeletons.user, 0);
    EXPECT_EQ(materialOn(skeletons.companion, 0), s.materials.shadow);
    for (ObjectId actor : {s.girlBody, s.girlGarments.jeans, s.girlHair.actors[0]})
        EXPECT_EQ(engine.object(actor)->skeletonOwner, skeletons.companion);
    for (ObjectId actor : {s.boyBody, s.boyEyes, s.boyGarments.shoeLeft, s.boyHair.actors[2]})
        EXPECT_EQ(engine.object(actor)->skeletonOwner, skeletons.user);
    EXPECT_EQ(materialOn(s.boyHair.actors[0], 0), plainMaterial);
    EXPECT_EQ(avatars.companionBody(), s.girlBody);
    EXPECT_EQ(avatars.userBody(), s.boyBody);
    // The appearance step put the skin set on and the bra.
    EXPECT_EQ(textureOn(s.girlBody, 4), s.skins.girlFace);
    EXPECT_GT(s.skins.girlFace, 0);
    EXPECT_TRUE(s.wearing.girlBra);
}

TEST_F(RoomWithAvatars, ARoomFrameDrawsTheAvatarsAfterTheSkeletons) {
    room->build();
    // Set after the build, so the frame has to read what is worn at drawing time. The skirt is
    // left off for the last check.
    avatarState().wearing.girlJeans = true;
    engine.clearCalls();
    room->frame();
    const AvatarState& s = avatarState();
    const std::vector<ObjectId>& drawn = engine.viewport(viewport)->lastPresented->objects;
    // Gives the place in the drawing order, or the size of the list when the actor was not drawn.
    // With 20 objects drawn, 0 to 19 are places and 20 means absent.
    auto at = [&](ObjectId id) { return std::find(drawn.begin(), drawn.end(), id) - drawn.begin(); };
    for (ObjectId id : {s.girlBody, s.boyBody, s.boyEyes, s.girlGarments.panties, s.girlGarments.necklace,
                        s.girlGarments.jeans, s.girlGarments.bra, s.girlHair.actors[0], s.boyHair.actors[0]})
        EXPECT_LT(at(id), static_cast<long>(drawn.size())) << engine.objectName(id);
    // The body's presence was checked above, so a smaller place means that the skeleton was drawn
    // too, and earlier.
    EXPECT_LT(at(room->skeletons().companion), at(s.girlBody));
    EXPECT_EQ(at(s.girlGarments.skirt), static_cast<long>(drawn.size()));
}
