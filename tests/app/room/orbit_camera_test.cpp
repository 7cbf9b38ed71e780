// The room's orbit camera and the camera step: the first pose, the angle and distance limits,
// moves along the camera's axes, re-targeting that keeps the camera's place, the middle-button
// orbit, the pitch clamp and the wheel's aim height.
#include <gtest/gtest.h>

#include <cmath>

#include "3d/room/orbit_camera.h"
#include "3d/room/room_input.h"
#include "room_fixtures.h"

using namespace zv::room;
using zv::three_d::MouseState;
using zv::three_d::RecordingEngine3D;

namespace {

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct CameraRig {
    RecordingEngine3D engine;
    zvtest::room::FakeHost host;
    zv::three_d::ViewportId viewport = engine.createViewport(host, "Zuva3DB");
    OrbitCamera camera{engine, viewport};
    RoomState state;
    RoomMousePoll poll{engine, camera};
    std::optional<Vec3> companion = Vec3{0, 0, 0};
    std::map<int, Vec3> placed;
    CameraControl control{{engine, viewport, state, camera, poll, [this] { return companion; },
                           [this](int i) -> std::optional<Vec3> {
                               auto it = placed.find(i);
                               return it == placed.end() ? std::nullopt : std::optional<Vec3>(it->second);
                           },
                           [](int& x, int& y) {
                               x = 640;
                               y = 480;
                           }}};

    // The camera set up and aimed at the placed object `id`, standing at `at`.
    void aimAtPlacedObject(int id, Vec3 at) {
        camera.initialize();
        poll.initialize();
        placed[id] = at;
        state.cameraTarget = "Model";
        state.selectedObject = id;
        control.retargetPollApply();
    }
};

}  // namespace

TEST(OrbitCamera, FirstPoseStandsBehindAndAboveTheTargetAndReachesTheEngineCamera) {
    CameraRig rig;
    rig.camera.initialize();
    EXPECT_TRUE(rig.camera.isInit());
    expectNear(rig.camera.position(), {0, 265.78f, -1272.76f});
    expectNear(rig.camera.forwardAxis(), {0, 0.3256f, -0.9455f}, 1e-3f);
    expectNear(rig.camera.lateralAxis(), {1, 0, 0}, 1e-5f);
    expectNear(rig.camera.verticalAxis(), {0, 0.9455f, 0.3256f}, 1e-3f);
    expectNear(rig.engine.cameraPosition(rig.viewport), rig.camera.position());
    // Looking at (0, 103, -800): 19 degrees down, straight along +z.
    expectNear(rig.engine.cameraRotation(rig.viewport), {19, 0, 0}, 0.01f);
    EXPECT_FLOAT_EQ(rig.engine.viewport(rig.viewport)->camera.fieldOfView, 30);
}

TEST(OrbitCamera, AnglesWrapOnceAndPitchAndDistanceAreClamped) {
    struct Case {
        const char* what;
        float value;
        float readBack;
    } cases[] = {
        {"theta", 190, -170}, {"theta", -190, 170}, {"theta", 600, 240},
        {"phi", 95, 89.9f},   {"phi", -120, -89.9f}, {"distance", 0.5f, 1},
        {"distance", 5000, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.value));
        CameraRig rig;
        rig.camera.initialize();
        const std::string what = c.what;
        float readBack = 0;
        if (what == "theta") rig.camera.setTheta(c.value), readBack = rig.camera.theta();
        if (what == "phi") rig.camera.setPhi(c.value), readBack = rig.camera.phi();
        if (what == "distance") rig.camera.setDistance(c.value), readBack = rig.camera.distance();
        EXPECT_FLOAT_EQ(readBack, c.readBack);
    }
}

TEST(OrbitCamera, BeforeInitializeGettersAnswerZeroButPoseSettersStillRecompute) {
    CameraRig rig;
    rig.camera.setTarget({1, 2, 3});
    rig.camera.setDrawOn(true);
    rig.camera.setLength(50);
    EXPECT_EQ(rig.camera.target(), (Vec3{}));
    EXPECT_EQ(rig.camera.position(), (Vec3{}));
    EXPECT_FALSE(rig.camera.drawOn());
    rig.camera.initialize();
    EXPECT_FLOAT_EQ(rig.camera.length(), 10);  // the assignment before was ignored
    rig.camera.setLength(5000);
    EXPECT_FLOAT_EQ(rig.camera.length(), 1000);
}

TEST(OrbitCamera, MovesFollowTheCameraAxesAndRollMovesNothing) {
    CameraRig rig;
    rig.camera.initialize();
    const Vec3 start = rig.camera.target();
    const Vec3 place = rig.camera.position();
    rig.camera.moveCamera({0, 0, 0});
    expectNear(rig.camera.target(), start);
    rig.camera.moveCamera({0, 0, 10});  // lateral: +x at these angles
    expectNear(rig.camera.target(), {start.x + 10, start.y, start.z});
    rig.camera.moveCamera({10, 0, 0});  // forward: towards the camera
    const Vec3 f = rig.camera.forwardAxis();
    expectNear(rig.camera.target(), {start.x + 10 + 10 * f.x, start.y + 10 * f.y, start.z + 10 * f.z});
    CameraRig rolled;
    rolled.camera.initialize();
    rolled.camera.setRho(45);
    expectNear(rolled.camera.position(), place);
    expectNear(rolled.camera.verticalAxis(), {0, 0.9455f, 0.3256f}, 1e-3f);
}

TEST(OrbitCamera, RetargetKeepsTheCameraWhereItIsAndLimitsTheCompanionsDistance) {
    CameraRig rig;
    rig.camera.initialize();
    rig.engine.setCameraPosition(rig.viewport, {0, 100, -500});
    rig.camera.retarget([] { return std::optional<Vec3>(Vec3{0, 100, 0}); }, 100);
    // Distance 500 from the camera's place, angles from its rotation (19 down, yaw 0).
    EXPECT_NEAR(rig.camera.distance(), 500, 0.01f);
    EXPECT_NEAR(rig.camera.theta(), 90, 0.01f);
    EXPECT_NEAR(rig.camera.phi(), -19, 0.01f);
    expectNear(rig.camera.target(), {0, 100, 0});
    rig.camera.setDistance(250);
    EXPECT_FLOAT_EQ(rig.camera.distance(), 100);
    // A camera that already looks at the point stays where it is.
    CameraRig looking;
    looking.camera.initialize();
    const Vec3 before = looking.engine.cameraPosition(looking.viewport);
    looking.camera.retarget([] { return std::optional<Vec3>(Vec3{0, 103, -800}); }, 100);
    expectNear(looking.engine.cameraPosition(looking.viewport), before, 0.05f);
}

// A target beyond the sky (an object set or dragged far away) brings the camera in to the orbit's
// limit along its line of sight, so the target is in view; brought back, the camera comes back with
// it, into the sky.
TEST(OrbitCamera, ATargetBeyondTheSkyBringsTheCameraIn) {
    CameraRig rig;
    rig.aimAtPlacedObject(1, {10, 0, 0});
    const float near = rig.camera.distance();
    EXPECT_LT(near, 3000);
    // Each place in turn, and how far the camera may then be from it: within the sky's reach of a
    // target that moved a little, in to the orbit's limit from beyond it.
    const std::pair<Vec3, float> places[] = {
        {{20000, 0, 0}, 3000.5f}, {{10, 0, 0}, 3000.5f}, {{0, 0, -4000}, kWidestOrbit},
        {{262144, 0, 0}, 3000.5f}, {{1e7f, 0, 0}, 3000.5f}, {{10, 0, 0}, 3000.5f},
    };
    for (const auto& [far, most] : places) {
        rig.placed[1] = far;
        for (int frame = 0; frame < 3; ++frame) rig.control.retargetPollApply();
        const Vec3 camera = rig.engine.cameraPosition(rig.viewport);
        const double dx = camera.x - far.x, dy = camera.y - far.y, dz = camera.z - far.z;
        EXPECT_LE(std::sqrt(dx * dx + dy * dy + dz * dz), most) << far.x << " " << far.z;
        EXPECT_TRUE(std::isfinite(rig.camera.theta()) && std::isfinite(rig.camera.phi())) << far.x;
    }
    EXPECT_LE(rig.camera.distance(), 3000.5f);
}

TEST(RoomMouse, AMiddleDragOrbitsOnlyWhileTheMouseIsActiveAndOtherButtonsTurnNothing) {
    struct Case {
        bool active;
        int button;
        float dTheta;
        float dPhi;
    } cases[] = {{true, 2, -5, -2}, {false, 2, 0, 0}, {true, 0, 0, 0}, {true, 1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "button " << c.button << " active " << c.active);
        CameraRig rig;
        rig.camera.initialize();
        rig.poll.initialize();
        rig.poll.setMouseActive(c.active);
        const float theta = rig.camera.theta(), phi = rig.camera.phi();
        const Vec3 target = rig.camera.target();
        MouseState drag;
        drag.dx = 10;
        drag.dy = 4;
        drag.buttons[c.button] = true;
        rig.poll.frameUpdate(drag, 77, 88);
        EXPECT_FLOAT_EQ(rig.camera.theta(), theta + c.dTheta);
        EXPECT_FLOAT_EQ(rig.camera.phi(), phi + c.dPhi);
        expectNear(rig.camera.target(), target);
        EXPECT_EQ(rig.poll.mouseX(), 77);
        EXPECT_EQ(rig.poll.mouseY(), 88);
    }
}

TEST(RoomMouse, WheelMovesTheAimHeightRoundingHalvesToEvenWithinItsLimits) {
    struct Case {
        double wheelDelta;
        int32_t offset;
    } cases[] = {{120, 106}, {10, 100}, {30, 102}, {-2400, 0}, {4000, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wheelDelta);
        EXPECT_EQ(CameraControl::wheelHeightOffset(100, c.wheelDelta / 20), c.offset);
    }
}

TEST(RoomCameraStep, PitchBeyondFortyFiveComesBackToFortyFour) {
    struct Case {
        float pitch;
        float after;
    } cases[] = {{50, 44}, {-46, -44}, {45, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        CameraRig rig;
        rig.camera.initialize();
        rig.poll.initialize();
        rig.engine.setCameraRotation(rig.viewport, {c.pitch, 0, 0});
        rig.engine.clearCalls();
        rig.control.step();
        // The clamp is the first rotation set in the step; the re-target then aims from there.
        const std::vector<std::string>& calls = rig.engine.calls();
        auto set = std::find_if(calls.begin(), calls.end(), [](const std::string& s) { return s.rfind("setCameraRotation", 0) == 0; });
        if (c.pitch == c.after) {
            EXPECT_EQ(set, calls.end());
            EXPECT_NEAR(rig.camera.phi(), -45, 0.01f);
        } else {
            ASSERT_NE(set, calls.end());
            EXPECT_NE(set->find("(" + std::to_string(static_cast<int>(c.after)) + " 0 0)"), std::string::npos) << *set;
            EXPECT_NEAR(rig.camera.phi(), -c.after, 0.01f);
        }
    }
}

TEST(RoomCameraStep, InEditModeAWheelNotchStepsTheCameraFortyTowardsItsTargetAndRaisesTheAimBySix) {
    for (bool editMode : {false, true}) {
        SCOPED_TRACE(editMode);
        CameraRig rig;
        rig.camera.initialize();
        rig.poll.initialize();
        rig.state.editModeOn = editMode;
        rig.engine.setCameraPosition(rig.viewport, {0, 100, -500});
        rig.engine.setCameraLookAt(rig.viewport, {0, 100, 0});
        rig.control.step();  // settles the orbit on the companion
        const float distance = rig.camera.distance();
        rig.engine.input().wheelTurned(1);
        rig.control.step();
        EXPECT_EQ(rig.state.cameraHeightOffset, 106);
        EXPECT_EQ(rig.state.previousWheel, 120);
        EXPECT_NEAR(rig.camera.target().y, 106, 0.01f);
        EXPECT_NEAR(rig.camera.distance(), editMode ? distance - 40 : distance, 0.5f);
    }
}

TEST(RoomCameraStep, ThePlacedObjectTargetAimsAtItsMeshAndAnObjectWithoutOneKeepsTheAim) {
    CameraRig rig;
    rig.aimAtPlacedObject(3, {200, 0, 40});
    expectNear(rig.camera.target(), {200, 0, 40});
    rig.state.selectedObject = 4;  // loaded as an actor: no mesh
    rig.control.retargetPollApply();
    expectNear(rig.camera.target(), {200, 0, 40});
}
