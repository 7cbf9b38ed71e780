// Render checks of the 3D views as a user meets them, on one engine as the program has one: the
// talking head opened first, then the room, then a skin set changed in the dressing room; the
// room with a typed line and a reply on screen; and the frame speech draws while she talks.
// Skipped when the generated data or a GL renderer is not there. ZV_ORDER_LOOK=<folder> saves
// the frames as PNG pictures.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>

#include "3d/avatars/avatar_state.h"
#include "3d/dressing/companion_dressing.h"
#include "3d/dressing/dressing_actions.h"
#include "3d/engine/ogre_view.h"
#include "3d/head/face_avatar.h"
#include "3d/room/plain_ground.h"
#include "3d/room/program_avatars.h"
#include "3d/room/room.h"
#include "3d/shared/text_wrap.h"
#include "3d/head/texture_sets.h"
#include "3d/world/level_world.h"
#include "avatar_scene.h"
#include "platform/host_services.h"
#include "program/program_state.h"
#include "render_fixture.h"
#include "room_fixtures.h"
#include "speech/speech_redraws.h"
#include "zv/files.h"

using namespace zv::three_d;
using namespace zv::room;
namespace av = zv::avatars;

namespace {

constexpr int kViewsWidth = 320;
constexpr int kViewsHeight = 240;
constexpr int kLookAtBone = 64;  // the companion's head, where the room's look-at dummy starts

int brightness(QRgb p) { return qRed(p) + qGreen(p) + qBlue(p); }

// Pixels of the picture (or of its rectangle) that are not black: what the frame drew.
int drawnPixels(const QImage& picture, QRect area = {}) {
    if (area.isNull()) area = picture.rect();
    int drawn = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) drawn += brightness(picture.pixel(x, y)) > 40;
    return drawn;
}

// Drawn pixels with the warmth of skin (red above green, green above blue); a face without its
// picture is white lit grey or by the warm sun, red and green nearly alike.
int skinPixels(const QImage& picture, QRect area) {
    int skin = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            skin += brightness(p) > 40 && qRed(p) - qGreen(p) > 12 && qGreen(p) > qBlue(p);
        }
    return skin;
}

// Pixels that differ by more than a rounding step.
int differingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            differing += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 9;
        }
    return differing;
}

// Near-white pixels: the room's text is drawn white.
int whitePixels(const QImage& picture, QRect area) {
    int white = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            white += qRed(p) > 225 && qGreen(p) > 225 && qBlue(p) > 225;
        }
    return white;
}

// The engine as the speech-time frames use it, over the check's room: the room's picture is the
// room's own; the face views are not open here.
struct RoomOnlyRedraws final : zv::speech::SpeechRedrawEngine {
    explicit RoomOnlyRedraws(Room& room) : room(room) {}
    void setActiveViewport(zv::speech::View3D) override {}
    void clear(zv::speech::EngineColor) override {}
    zv::speech::PixelSize viewSize(zv::speech::View3D) override { return {}; }
    void drawTexture(zv::speech::SpeechTexture, const zv::speech::PixelRect&, const std::array<zv::speech::EngineColor, 4>&,
                     const zv::speech::TextureRect&) override {}
    void render(zv::speech::SceneModel) override {}
    void present() override {}
    void drawRoomPicture() override { room.draw(); }
    void beginText() override {}
    void endText() override {}
    int32_t fontByName(std::string_view) override { return 0; }
    zv::speech::PixelSize textSize(std::string_view, int32_t) override { return {}; }
    void drawText(std::string_view, float, float, zv::speech::EngineColor, int32_t) override {}
    zv::speech::EngineColor rgba(float, float, float, float) override { return 0; }
    std::string wordWrap(std::string_view text, std::string_view, int16_t) override { return std::string(text); }
    std::string dreamText() override { return {}; }
    zv::speech::RgbColor dreamFontColor() override { return {}; }
    std::string wrappedDreamText() override { return {}; }
    void setWrappedDreamText(const std::string&) override {}
    int32_t dreamFontId() override { return 0; }
    void setDreamFontId(int32_t) override {}
    Room& room;
};

class ViewsInOrder : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string generated = zvgl::generatedDataFolder();
        if (generated.empty()) GTEST_FAIL() << "the generated avatar data is not built";
        engine = zvgl::stillEngineOrFail();
        if (!engine) return;
        data = zvgl::linkedDataFolder(generated);
        zv::programState().dataFolder = data + "/";
        av::resetAvatarStateForTests();
        view = engine->createPictureViewport(kViewsWidth, kViewsHeight, "Zuva3DB");
        observer = engine->createPictureViewport(kViewsWidth, kViewsHeight, "observer");
    }
    void TearDown() override {
        room.reset();
        controls.reset();
        avatars.reset();
        ground.reset();
        world.reset();
        face.reset();
        zv::programState().dataFolder.clear();
        if (!engine) return;
        engine->destroyViewport(view);
        engine->destroyViewport(observer);
        std::vector<ObjectId> made;
        for (const auto& [id, object] : engine->objects()) made.push_back(id);
        for (ObjectId id : made) engine->destroy(id);
        for (const auto& [id, light] : engine->lights()) engine->enableLight(id, false);
        av::resetAvatarStateForTests();
    }

    // The talking head as its first view builds it: the start texture set, the face, the hair.
    void openTalkingHead() {
        face = std::make_unique<FaceAvatar>(*engine, FaceFolders::under(data + "/"));
        std::string text;
        std::optional<std::string> set = textureSetPath(face->folders(), kStartTextureSet);
        ASSERT_TRUE(set && zv::readWholeFile(*set, text));
        face->loadStartTextures(parseTextureSet(text).pictures);
        face->buildFace();
        face->buildHair();
    }

    // The room as its window builds it, on the plain ground or in the generated level's world;
    // one frame drawn.
    void openRoom(bool inWorld = false, ViewportId into = 0, int width = kViewsWidth) {
        if (into == 0) into = view;
        if (inWorld) {
            const std::filesystem::path levels =
                std::filesystem::path(zvgl::generatedDataFolder()) / "../Zuva4Pro/3DMedia/Data/Levels";
            if (!std::filesystem::exists(levels / "Sanctuary.lvl")) GTEST_FAIL() << "the generated level is not built";
            std::filesystem::copy(levels, levelFolder.path(), std::filesystem::copy_options::recursive);
            world = std::make_unique<zv::world::LevelWorld>(*engine, levelFolder.path() + "/",
                                                            [](const std::string& m) { ADD_FAILURE() << m; });
        }
        ground = std::make_unique<PlainGround>(*engine, into);
        avatars = std::make_unique<ProgramAvatars>(*engine, threeDState());
        controls = std::make_unique<zvtest::room::FakeControls>();
        controls->width = static_cast<float>(width);
        RoomLevel& level = world ? static_cast<RoomLevel&>(*world) : *ground;
        room = std::make_unique<Room>(Room::Parts{*engine, into, state, level, *avatars, *controls, [] { return 0.1; }, {},
                                                  [this](const std::string& text, const std::string& font, int16_t width) {
                                                      return wordWrapText(*engine, text, font, width);
                                                  },
                                                  [](int& x, int& y) { x = y = 0; }, {}});
        room->build();
        room->frame();
    }

    QImage roomFrame(const char* lookName) {
        room->frame();
        return saved(engine->readPicture(view), lookName);
    }

    // The avatars alone over black, seen from `distance` in front of the point `above` units over
    // the companion's skeleton (or her head), in a lens of `fieldOfView` degrees.
    QImage observed(float above, float distance, float fieldOfView, bool head, const char* lookName) {
        const ObjectId girl = room->skeletons().companion;
        const Vec3 at = head ? engine->bonePosition(girl, kLookAtBone) : engine->position(girl);
        engine->setCameraPosition(observer, {at.x, at.y + above, at.z - distance});
        engine->setCameraLookAt(observer, {at.x, at.y + above, at.z});
        engine->setViewFrustum(observer, fieldOfView, 10000, 1);
        engine->setActiveViewport(observer);
        engine->clear(0);
        engine->render(girl);
        engine->render(room->skeletons().user);
        avatars->renderAvatars();
        engine->present();
        return saved(engine->readPicture(observer), lookName);
    }

    QImage saved(const QImage& picture, const char* lookName) {
        if (const char* folder = std::getenv("ZV_ORDER_LOOK")) picture.save(QString(folder) + "/" + lookName + ".png");
        return picture;
    }

    std::string data;
    OgreEngine3D* engine = nullptr;
    ViewportId view = 0;
    ViewportId observer = 0;
    RoomState state;
    std::unique_ptr<FaceAvatar> face;
    zvtest::TempFolder levelFolder;
    std::unique_ptr<zv::world::LevelWorld> world;
    std::unique_ptr<PlainGround> ground;
    std::unique_ptr<ProgramAvatars> avatars;
    std::unique_ptr<zvtest::room::FakeControls> controls;
    std::unique_ptr<Room> room;
};

}  // namespace

// Each view reads its models and pictures from folders it names itself, so whatever the head
// read last, the avatars stand in the room and her face keeps its skin set's picture.
TEST_F(ViewsInOrder, TheHeadThenTheRoomThenASkinChangeShowTheAvatarsWithTheirFaces) {
    openTalkingHead();
    ASSERT_NO_FATAL_FAILURE(openRoom());
    roomFrame("order-room");
    // Both figures fill a good part of a picture that frames them from head to foot.
    EXPECT_GT(drawnPixels(observed(90, 600, 30, false, "order-avatars")), kViewsWidth * kViewsHeight / 25);

    // The head's own loaders run again (a hair colour), then the dressing room changes her skin.
    face->loadHairColor("red");
    std::unique_ptr<zv::dressing::DressingActions> actions =
        zv::dressing::avatarDressingActions([this]() -> Engine3D& { return *engine; });
    zv::dressing::CompanionDressingRoom dressing(*actions);
    dressing.load();
    dressing.onSkinSetChosen("Pellira");
    const QImage herFace = observed(-14, 60, 30, true, "order-face");
    // Her cheeks, nose and mouth in the middle of the close-up.
    const QRect cheeks(kViewsWidth / 3, kViewsHeight / 3, kViewsWidth / 3, kViewsHeight / 3);
    ASSERT_GT(drawnPixels(herFace, cheeks), cheeks.width() * cheeks.height() * 9 / 10) << "her face is not in the close-up";
    EXPECT_GT(skinPixels(herFace, cheeks), cheeks.width() * cheeks.height() / 2) << "her face has lost its picture";
}

// The typed line with its caret and the reply are drawn over the room, white, at the top left.
TEST_F(ViewsInOrder, TheTypedLineAndTheReplyShowOverTheRoom) {
    ASSERT_NO_FATAL_FAILURE(openRoom(true));
    const QRect textArea(0, 0, kViewsWidth / 2, kViewsHeight / 2);
    const QImage without = roomFrame("text-none");
    state.replyText = "Hi there";
    state.typedTextShown = "Hello|";
    const QImage with = roomFrame("text-shown");
    EXPECT_GT(whitePixels(with, textArea), whitePixels(without, textArea) + 150);
}

// The same in the room's own window, as the program shows it, grabbed from the screen.
TEST_F(ViewsInOrder, TheTypedLineAndTheReplyShowOverTheRoomInItsWindow) {
    QWidget window;
    window.resize(kViewsWidth, kViewsHeight);
    auto* area = new OgreView(*engine, &window);
    area->setGeometry(0, 0, kViewsWidth, kViewsHeight);
    window.show();
    for (int i = 0; i < 20; ++i) zv::waitForEvents(10);
    const ViewportId shown = engine->createViewport(*area, "Zuva3DB");
    ASSERT_NO_FATAL_FAILURE(openRoom(true, shown));
    const auto grabbed = [&](const char* lookName) {
        room->frame();
        return saved(window.screen()->grabWindow(area->winId()).toImage(), lookName);
    };
    const QRect textArea(0, 0, kViewsWidth / 2, kViewsHeight / 2);
    const QImage without = grabbed("window-text-none");
    state.replyText = "Hi there";
    state.typedTextShown = "Hello|";
    const QImage with = grabbed("window-text-shown");
    ASSERT_EQ(with.width(), kViewsWidth);
    EXPECT_GT(whitePixels(with, textArea), whitePixels(without, textArea) + 150);
    room.reset();
    engine->destroyViewport(shown);
}

// The room as the program opens it: the first 3D view of a fresh engine, in a window of the room
// window's size, where the reply and the typed line lie in the top eighth of the picture, far
// from the middle of the camera's narrow lens. Run alone by the check below, in a process of
// its own, so no picture or text drawn by an earlier check is in the engine.
TEST_F(ViewsInOrder, DISABLED_AloneTheTextShowsOverTheRoomAtTheWindowsSize) {
    constexpr int kRoomWidth = 966, kRoomHeight = 712;
    QWidget window;
    window.resize(kRoomWidth, kRoomHeight);
    auto* area = new OgreView(*engine, &window);
    area->setGeometry(0, 0, kRoomWidth, kRoomHeight);
    window.show();
    for (int i = 0; i < 20; ++i) zv::waitForEvents(10);
    const ViewportId shown = engine->createViewport(*area, "Zuva3DB");
    ASSERT_NO_FATAL_FAILURE(openRoom(true, shown, kRoomWidth));
    const auto grabbed = [&](const char* lookName) {
        room->frame();
        return saved(window.screen()->grabWindow(area->winId()).toImage(), lookName);
    };
    const QRect topBand(0, 0, kRoomWidth, kRoomHeight / 6);
    const QImage without = grabbed("alone-text-none");
    state.replyText = "Hi Hello there. I can't wait to talk with you.";
    state.typedTextShown = "hello there|";
    const QImage with = grabbed("alone-text-shown");
    ASSERT_EQ(with.width(), kRoomWidth);
    EXPECT_GT(whitePixels(with, topBand), whitePixels(without, topBand) + 1000);
    room.reset();
    engine->destroyViewport(shown);
}

TEST(RoomAsTheFirstView, TheTypedLineAndTheReplyShowOverTheRoomAtTheWindowsSize) {
    const char* const check = "ViewsInOrder.DISABLED_AloneTheTextShowsOverTheRoomAtTheWindowsSize";
    QProcess alone;
    alone.setProcessChannelMode(QProcess::MergedChannels);
    alone.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", QString("--gtest_filter=") + check});
    ASSERT_TRUE(alone.waitForStarted(10000));
    const bool finished = alone.waitForFinished(120000);
    const std::string output = alone.readAll().toStdString();
    if (!finished) alone.kill();
    ASSERT_TRUE(finished) << output;
    EXPECT_EQ(alone.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// While she speaks, speech draws a frame the moment a mouth weight changes: it is the room's whole
// picture (sky, ground, the user's avatar, the text), never her body alone on black.
TEST_F(ViewsInOrder, TheSpeechTimeFrameIsTheWholeRoom) {
    ASSERT_NO_FATAL_FAILURE(openRoom());
    state.replyText = "Hi there";
    const QImage roomPicture = roomFrame("speech-room");
    RoomOnlyRedraws redraws(*room);
    engine->setMorphWeight(avatars->companionBody(), "CharAAhh", 1);
    zv::speech::redrawSpeechView(zv::speech::View3D::Room, redraws);
    const QImage speaking = saved(engine->readPicture(view), "speech-frame");
    // Black nowhere: the sky above, the ground below.
    EXPECT_GT(drawnPixels(speaking), kViewsWidth * kViewsHeight * 95 / 100);
    // Only her mouth moved.
    EXPECT_LE(differingPixels(roomPicture, speaking), 60);
}
