// Render checks of the 3D room with the generated avatars (failed when they were not built): the
// companion moves in her idle and in the talk a reply starts, and her head turns with the camera
// (seen by a second, fixed camera) only in a standing posture.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <algorithm>
#include <QImage>
#include <cstdlib>

#include "3d/avatars/avatar_state.h"
#include "3d/room/plain_ground.h"
#include "3d/room/program_avatars.h"
#include "3d/room/room.h"
#include "3d/shared/text_wrap.h"
#include "program/program_state.h"
#include "render_fixture.h"
#include "room_fixtures.h"

using namespace zv::three_d;
using namespace zv::room;

namespace {

constexpr int kRoomWidth = 256;
constexpr int kRoomHeight = 192;

// Pixels whose colour differs by more than a little.
int changedPixels(const QImage& a, const QImage& b) {
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 24) ++changed;
        }
    return changed;
}

class RoomRender : public ::testing::Test {
protected:
    static inline OgreEngine3D* engine = nullptr;
    static inline ViewportId view = 0;
    static inline ViewportId observer = 0;
    static inline RoomState* state = nullptr;
    static inline PlainGround* ground = nullptr;
    static inline ProgramAvatars* avatars = nullptr;
    static inline zvtest::room::FakeControls* controls = nullptr;
    static inline Room* room = nullptr;
    static inline std::string noEngineWhy;

    static void SetUpTestSuite() {
        engine = zvgl::sharedEngine(&noEngineWhy);
        if (!engine) return;
        const QString media = QStringLiteral(ZV_GENERATED_DATA_DIR "/Zuva4Std/3DMedia/Data");
        if (!QFileInfo::exists(media + "/BeachAnims1.X") || !QFileInfo::exists(media + "/Zuva4.X")) {
            noEngineWhy = "the generated avatars are not built";
            engine = nullptr;
            return;
        }
        engine->setAnimationsFollowClock(false);
        // The skin sets are read from the data folder's 3DMedia\Data by path.
        zv::programState().dataFolder = ZV_GENERATED_DATA_DIR "/Zuva4Std/";
        view = engine->createPictureViewport(kRoomWidth, kRoomHeight, "roomview");
        observer = engine->createPictureViewport(kRoomWidth, kRoomHeight, "roomobserver");
        zv::avatars::resetAvatarStateForTests();
        state = new RoomState;
        ground = new PlainGround(*engine, view);
        avatars = new ProgramAvatars(*engine, threeDState());
        controls = new zvtest::room::FakeControls;
        controls->width = kRoomWidth;
        room = new Room({*engine, view, *state, *ground, *avatars, *controls, [] { return 0.1; }, {},
                         [](const std::string& text, const std::string& font, int16_t width) {
                             return wordWrapText(*engine, text, font, width);
                         },
                         [](int& x, int& y) { x = y = 0; }, {}});
        room->build();
        room->frame();
    }
    static void TearDownTestSuite() {
        delete room;
        delete controls;
        delete avatars;
        delete ground;
        delete state;
        if (engine) {
            engine->destroyViewport(view);
            engine->destroyViewport(observer);
        }
    }
    void SetUp() override {
        if (!engine) GTEST_FAIL() << noEngineWhy;
    }

    QImage roomFrame() {
        room->frame();
        return engine->readPicture(view);
    }
    // The avatars from a fixed camera in front of the companion.
    QImage observed() {
        const Vec3 girl = engine->position(room->skeletons().companion);
        engine->setCameraPosition(observer, {girl.x, girl.y + 150, girl.z - 120});
        engine->setCameraLookAt(observer, {girl.x, girl.y + 150, girl.z});
        engine->setViewFrustum(observer, 30, 10000, 1);
        engine->setActiveViewport(observer);
        engine->clear(0);
        engine->render(room->skeletons().companion);
        avatars->renderAvatars();
        engine->present();
        return engine->readPicture(observer);
    }
    // The room's camera at a bearing round the companion (0 in front of her), 400 away.
    void cameraAtBearing(float degrees) {
        const Vec3 girl = engine->position(room->skeletons().companion);
        const double r = degrees * 3.14159265358979 / 180;
        engine->setCameraPosition(view, {girl.x - 400 * static_cast<float>(std::sin(r)), girl.y + 160,
                                         girl.z - 400 * static_cast<float>(std::cos(r))});
        engine->setCameraLookAt(view, {girl.x, girl.y + 100, girl.z});
    }
};

}  // namespace

// The room keeps what it draws with while it is closed, so that it opens again at once: what its
// frames build for nothing stays for good. Nothing in it casts a shadow, and no mesh holds the
// edges a shadow would be cast from (megabytes for each body).
TEST_F(RoomRender, ItsFramesBuildNoShadowEdges) {
    roomFrame();
    observed();
    EXPECT_EQ(engine->meshesWithShadowEdges(), 0);
}

TEST_F(RoomRender, TheCompanionMovesInHerIdleAndInTheTalkAReplyStarts) {
    // Seen from the fixed camera, so that only her own movement changes the pictures.
    cameraAtBearing(0);
    roomFrame();
    roomFrame();
    const QImage idleStart = observed();
    engine->advanceAnimations(1.0f);
    roomFrame();
    const int idleChange = changedPixels(idleStart, observed());
    state->companionTalkRequest = true;
    roomFrame();  // the talk blends in over half a second
    engine->advanceAnimations(0.5f);
    roomFrame();
    const QImage talkStart = observed();
    engine->advanceAnimations(1.0f);
    roomFrame();
    const int talkChange = changedPixels(talkStart, observed());
    EXPECT_EQ(engine->currentAnimationName(room->skeletons().companion).rfind("TalkAnim1-", 0), 0u);
    // Both move her visibly in a second (a few per cent of the picture); the skeleton never shows.
    EXPECT_GT(idleChange, 200);
    EXPECT_GT(talkChange, 200);
}

// The user's avatar, drawn alone from a camera in front of where his skeleton stands: his figure
// fills the middle of the picture, from his feet to above his head.
TEST_F(RoomRender, TheUsersAvatarStandsWhereHisSkeletonStands) {
    const QImage roomPicture = roomFrame();
    if (const char* folder = std::getenv("ZV_ROOM_LOOK")) roomPicture.save(QString(folder) + "/room.png");
    const zv::avatars::AvatarState& s = zv::avatars::avatarState();
    const Vec3 user = engine->position(room->skeletons().user);
    engine->setCameraPosition(observer, {user.x, user.y + 85, user.z - 450});
    engine->setCameraLookAt(observer, {user.x, user.y + 85, user.z});
    engine->setViewFrustum(observer, 30, 10000, 1);
    engine->setActiveViewport(observer);
    engine->clear(0);
    engine->render(room->skeletons().user);
    engine->render(s.boyBody);
    engine->render(s.boyEyes);
    engine->present();
    const QImage picture = engine->readPicture(observer);
    if (const char* folder = std::getenv("ZV_ROOM_LOOK")) picture.save(QString(folder) + "/user_avatar.png");
    int lit = 0, top = kRoomHeight, bottom = -1;
    long sumX = 0;
    for (int y = 0; y < kRoomHeight; ++y)
        for (int x = 0; x < kRoomWidth; ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qRed(p) + qGreen(p) + qBlue(p) < 40) continue;
            ++lit;
            sumX += x;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    ASSERT_GT(lit, 1500) << "the user's avatar does not show";
    EXPECT_NEAR(static_cast<double>(sumX) / lit, kRoomWidth / 2.0, 20);
    // About 165 units tall in a view about 240 high.
    EXPECT_GT(bottom - top, kRoomHeight / 2);
}

// The neck is turned by hand on the skeleton actor that the bodies follow, and stays turned while
// they are drawn.
TEST_F(RoomRender, TheHeadTurnsWithTheCameraOnlyWhileSheStands) {
    const ObjectId girl = room->skeletons().companion;
    state->companionPosture = "Sitting";
    engine->releaseBone(girl, 37);
    cameraAtBearing(25);
    roomFrame();
    const QImage sittingRight = observed();
    cameraAtBearing(-25);
    roomFrame();
    const QImage sittingLeft = observed();
    EXPECT_LT(changedPixels(sittingRight, sittingLeft), 5);

    state->companionPosture = std::string(zv::room::kStandingIdling);
    cameraAtBearing(25);
    roomFrame();
    const QImage standingRight = observed();
    cameraAtBearing(-25);
    roomFrame();
    const QImage standingLeft = observed();
    EXPECT_GT(changedPixels(standingRight, standingLeft), 40);
}
