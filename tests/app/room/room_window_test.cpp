// The room window on the offscreen platform with the recording back-end: its caption and menu,
// typing into the hidden box, the program's room built and drawn into the window's viewport, and
// no frame (nor a new window) once the window is gone.
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "3d/avatars/avatar_state.h"
#include "3d/engine/engine_start.h"
#include "3d/room/room.h"
#include "3d/room/room_program.h"
#include "3d/room/room_window.h"
#include "3d/three_d_program.h"
#include "3d/three_d_state.h"
#include "3d/world/level_editor_pages.h"
#include "room_fixtures.h"
#include "windows_fixture.h"
#include "world/level_editor_fixture.h"

using namespace zv::room;

namespace {

class RoomWindowTest : public zvtest::WindowsTest {
protected:
    zvtest::TempFolder media;
    void SetUp() override {
        WindowsTest::SetUp();
        resetRoomForTests();
        resetThreeDStateForTests();
        zv::avatars::resetAvatarStateForTests();
        zvtest::room::writeSkeletonModel(media.file("BeachAnims1.X"), 40, 4100);
        zvtest::room::writeSkeletonModel(media.file("KestrumAnim1.X"), 20, 1300);
        zv::three_d::engine3D().setSearchFolder(media.path());
    }
    void TearDown() override {
        resetRoomForTests();
        resetThreeDStateForTests();
        zv::avatars::resetAvatarStateForTests();
        WindowsTest::TearDown();
    }
    zv::three_d::RecordingEngine3D& recording() {
        auto* r = dynamic_cast<zv::three_d::RecordingEngine3D*>(&zv::three_d::engine3D());
        EXPECT_NE(r, nullptr);
        return *r;
    }
};

}  // namespace

TEST_F(RoomWindowTest, CaptionMenuAndTimersAsTheWindowOpens) {
    RoomWindow& window = roomWindow();
    EXPECT_EQ(window.windowTitle(), "Zuva 3D");
    EXPECT_EQ(window.companionDressingRoomItem->text(), "Dressing Room Zuva");
    EXPECT_EQ(window.userDressingRoomItem->text(), "Dressing Room User");
    EXPECT_FALSE(window.companionDressingRoomItem->isEnabled());
    int opened = 0;
    window.setDressingRoomOpeners([&] { ++opened; }, {});
    EXPECT_TRUE(window.companionDressingRoomItem->isEnabled());
    EXPECT_FALSE(window.userDressingRoomItem->isEnabled());
    window.companionDressingRoomItem->trigger();
    EXPECT_EQ(opened, 1);
    for (auto t : {RoomControls::Timer::Activity, RoomControls::Timer::Expression, RoomControls::Timer::Blink,
                   RoomControls::Timer::Send, RoomControls::Timer::Fade, RoomControls::Timer::Caret})
        EXPECT_FALSE(window.timerOn(t));
    EXPECT_EQ(roomState().blinkDirection, 1);
    // The typing box lies outside the window.
    EXPECT_GE(window.typedBox->geometry().left(), window.width());
}

TEST_F(RoomWindowTest, TheBuiltRoomDrawsIntoTheWindowAndTypingShowsWithTheCaret) {
    RoomWindow& window = roomWindow();
    window.show();
    buildRoom();
    ASSERT_NE(programRoom(), nullptr);
    EXPECT_TRUE(roomStarted());
    EXPECT_TRUE(window.timerOn(RoomControls::Timer::Expression));
    const zv::three_d::ViewportId viewport = roomViewport();
    ASSERT_NE(viewport, 0);
    EXPECT_EQ(threeDState().viewport(ViewRole::Room), viewport);
    drawRoomFrame();
    const auto* state = recording().viewport(viewport);
    ASSERT_TRUE(state && state->lastPresented);
    const RoomSkeletons s = programRoom()->skeletons();
    const auto& drawn = state->lastPresented->objects;
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), s.companion), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), s.user), drawn.end());
    EXPECT_GE(drawn.size(), 3u);  // and the ground
    // Opening it again keeps the same room.
    Room* built = programRoom();
    buildRoom();
    EXPECT_EQ(programRoom(), built);

    window.activateWindow();
    window.typedBox->setFocus();
    QTest::keyClicks(window.typedBox, "hi");
    QApplication::processEvents();
    EXPECT_EQ(roomState().typedText, "hi");
    EXPECT_EQ(roomState().typedTextShown, "hi|");
    EXPECT_TRUE(window.timerOn(RoomControls::Timer::Caret));
}

TEST_F(RoomWindowTest, OnceTheWindowIsGoneFramesDrawNothingAndDoNotBringItBack) {
    roomWindow().show();
    buildRoom();
    roomWindow().unload();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(threeDState().viewport(ViewRole::Room), 0);
    drawRoomFrame();
    EXPECT_EQ(zv::formIfLoaded<RoomWindow>(), nullptr);
    EXPECT_TRUE(roomStarted());
}

TEST_F(RoomWindowTest, TheSpeechTimeFrameDrawsTheCompanionAsSheIsDressed) {
    roomWindow().show();
    buildRoom();
    zv::avatars::AvatarState& a = zv::avatars::avatarState();
    a.wearing.girlJeans = true;
    a.wearing.girlSkirt = false;
    a.girlHair.type = zv::avatars::kBobbedHair;
    zv::three_d::programSpeechViews().redraw(zv::speech::View3D::Room);
    const auto* state = recording().viewport(roomViewport());
    ASSERT_TRUE(state && state->lastPresented);
    const auto& drawn = state->lastPresented->objects;
    const auto has = [&](ObjectId id) { return id && std::find(drawn.begin(), drawn.end(), id) != drawn.end(); };
    EXPECT_TRUE(has(programRoom()->skeletons().companion));
    for (ObjectId id : {a.girlBody, a.girlGarments.panties, a.girlGarments.necklace, a.girlGarments.jeans,
                        a.girlHair.actors[1]})
        EXPECT_TRUE(has(id)) << recording().objectName(id);
    for (ObjectId id : {a.girlGarments.skirt, a.girlHair.actors[0], a.girlHair.actors[2], a.boyBody})
        EXPECT_FALSE(has(id)) << recording().objectName(id);
}

// The room built on a level file that does not read stands on the plain ground; "Load Object As
// Mesh" then adds the model to the room but leaves the file as it is, and a message box says why.
TEST_F(RoomWindowTest, AnEditOnALevelThatDidNotLoadLeavesTheFileAndSaysWhy) {
    zvtest::TempFolder documents;
    const std::string levels = documents.path() + "/Zuva4Pro/3DMedia/Data/Levels";
    std::filesystem::create_directories(levels);
    std::string broken = zvtest::world::levelText() + std::string(200000, ' ');
    broken.replace(broken.find("#landscapesize=2"), 16, "#landscapesize=two");
    zvtest::world::writeLevelsFolder(levels, broken);
    zv::programState().documentsFolder = documents.path();
    roomWindow().show();
    buildRoom();
    EXPECT_TRUE(shownText("could not be read at line 6"));
    zvtest::presenter().shown.clear();
    zv::world::LevelEditorPages& pages = *roomWindow().levelEditorPages;
    const QList<QListWidgetItem*> tree = pages.modelList->findItems("tree1.x", Qt::MatchExactly);
    ASSERT_EQ(tree.size(), 1);
    pages.modelList->setCurrentItem(tree.front());
    pages.loadMeshButton->click();
    ASSERT_EQ(zvtest::presenter().shown.size(), 1u);
    EXPECT_TRUE(shownText("not saved"));
    EXPECT_EQ(pages.objectList->count(), 1);
    std::string bytes;
    ASSERT_TRUE(zv::readWholeFile(levels + "/Sanctuary.lvl", bytes));
    EXPECT_EQ(bytes, broken);
}
