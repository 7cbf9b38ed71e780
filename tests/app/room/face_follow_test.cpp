// The companion's face: the head and eyes by the camera's bearing, the smile and eyebrow ramps
// by the frame time, and the bearing measured from her neck to the room's camera.
#include <gtest/gtest.h>

#include "3d/room/face_follow.h"
#include "room_fixtures.h"

using namespace zv::room;
using zvtest::room::RoomRig;

TEST(FaceFollow, BearingsPickTheEyeMorphAndTheNecksTurn) {
    struct Case {
        float bearing;
        const char* eye;  // null: no eye morph is written
        float weight;
        float neck;
    } cases[] = {
        {20, nullptr, 0, 15},           {40, nullptr, 0, 43.5f},       {50, "CharALookRight", 0.5f, 40.375f},
        {60, nullptr, 0, 37.25f},       {120, "CharALookRight", 0.4998f, 18.5f}, {180, nullptr, 0, -0.25f},
        {310, "CharALookLeft", 0.5f, -40.875f}, {320, nullptr, 0, -44}, {350, nullptr, 0, 345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bearing);
        const NeckTurn turn = neckTurnFor(c.bearing, 7);
        if (c.eye) {
            ASSERT_TRUE(turn.eyeMorph);
            EXPECT_STREQ(turn.eyeMorph->first, c.eye);
            EXPECT_NEAR(turn.eyeMorph->second, c.weight, 1e-4f);
        } else {
            EXPECT_FALSE(turn.eyeMorph);
        }
        EXPECT_NEAR(turn.neckDegrees.x, c.neck, 1e-4f);
        EXPECT_FLOAT_EQ(turn.neckDegrees.y, 17);
        EXPECT_FLOAT_EQ(turn.neckDegrees.z, 0);
    }
}

TEST(FaceFollow, TheNeckTurnsTowardsTheCameraOnlyInAStandingOrWalkingPosture) {
    RoomRig r;
    r.room->build();
    const auto girl = r.room->skeletons().companion;
    FaceFollow face(r.engine, r.viewport, r.state);
    const Vec3 neck = r.engine.bonePosition(girl, kNeckBone);
    // The camera in front of her (she faces -z), a little to her left (+x) and level with the
    // point 10 above the neck, 15 degrees up: the pitch is 0 then.
    const double up = std::tan(15 * 3.14159265358979 / 180);
    const Vec3 camera{100 * static_cast<float>(std::sin(0.1)), neck.y + 10 + static_cast<float>(100 * up),
                      -100 * static_cast<float>(std::cos(0.1))};
    r.engine.setCameraPosition(r.viewport, camera);
    face.setRotateNeck(girl, r.avatars.companion);
    const auto& bones = r.engine.object(girl)->manualBones;
    ASSERT_EQ(bones.count(kNeckBone), 1u);
    const float bearing = 360 - static_cast<float>(0.1 * 180 / 3.14159265358979);
    EXPECT_NEAR(bones.at(kNeckBone).y, bearing - 5, 0.01f);  // turned towards +x
    EXPECT_NEAR(bones.at(kNeckBone).x, -10, 0.01f);          // pitch 0, plus 10, as a tilt
    r.state.companionPosture = "Sitting";
    r.engine.releaseBone(girl, kNeckBone);
    face.setRotateNeck(girl, r.avatars.companion);
    EXPECT_EQ(r.engine.object(girl)->manualBones.count(kNeckBone), 0u);
}

TEST(FaceFollow, TheSmileRisesInTwentyFiveFramesOfTwentyMillisecondsAndTheClampWritesNothing) {
    RoomRig r;
    r.room->build();
    FaceFollow face(r.engine, r.viewport, r.state, [] { return 20.0f; });
    r.state.smile.active = true;
    r.engine.clearCalls();
    for (int frame = 0; frame < 26; ++frame) face.setSmile(r.avatars.companion);
    std::vector<float> weights = r.weightsWritten(r.avatars.companion, "CharASmile");
    ASSERT_EQ(weights.size(), 25u);
    EXPECT_NEAR(weights.front(), 0.04f, 1e-6f);
    EXPECT_NEAR(weights.back(), 1.0f, 1e-6f);
    EXPECT_TRUE(r.state.smile.full);
    // Lowered: down again in 25 frames; the frame that passes 0 clears the smile and writes nothing.
    r.state.smile.lowering = true;
    r.engine.clearCalls();
    for (int frame = 0; frame < 26; ++frame) face.setSmile(r.avatars.companion);
    weights = r.weightsWritten(r.avatars.companion, "CharASmile");
    ASSERT_EQ(weights.size(), 25u);  // 960 ... 0 written, then the clamp
    EXPECT_NEAR(weights.back(), 0.0f, 1e-6f);
    EXPECT_FALSE(r.state.smile.active);
    EXPECT_FALSE(r.state.smile.full);
    EXPECT_FALSE(r.state.smile.lowering);
    EXPECT_FLOAT_EQ(r.state.smile.weight, 0);
}

TEST(FaceFollow, TheBrowMovesInWholeUnitsAndItsLoweringEndsTheCycle) {
    RoomRig r;
    r.room->build();
    float frameMs = 0.2f;
    FaceFollow face(r.engine, r.viewport, r.state, [&] { return frameMs; });
    r.state.brow.raising = true;
    for (int frame = 0; frame < 100; ++frame) face.setRightBrow(r.avatars.companion);
    EXPECT_EQ(r.state.brow.weight, 0);  // 0.4 a frame rounds away every time
    frameMs = 100;
    for (int frame = 0; frame < 5; ++frame) face.setRightBrow(r.avatars.companion);
    EXPECT_EQ(r.state.brow.weight, 1000);
    EXPECT_FALSE(r.state.brow.up);
    face.setRightBrow(r.avatars.companion);
    EXPECT_TRUE(r.state.brow.up);
    r.state.brow.lowering = true;
    r.state.brow.heldSeconds = 5;
    r.state.brow.counting = true;
    r.state.brow.waitSeconds = 15;
    for (int frame = 0; frame < 5; ++frame) face.setRightBrow(r.avatars.companion);
    EXPECT_EQ(r.state.brow.weight, 0);
    EXPECT_FALSE(r.state.brow.counting || r.state.brow.raising || r.state.brow.up || r.state.brow.lowering);
    EXPECT_EQ(r.state.brow.heldSeconds, 0);
    EXPECT_EQ(r.state.brow.waitSeconds, 15);
}
