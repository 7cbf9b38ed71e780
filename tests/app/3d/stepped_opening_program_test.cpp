// The program's 3D views opened from the main menu build in short steps between the program's
// events (offscreen, recording back-end): nothing half-built is drawn or reached, and whatever the
// user does between two steps (closes the view, opens another, types, closes the program) ends
// with sound views, which the next opening shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <string>

#include "3d/engine/engine_start.h"
#include "3d/engine/recording_engine.h"
#include "3d/room/room.h"
#include "3d/room/room_program.h"
#include "3d/room/room_window.h"
#include "3d/room/skeletons.h"
#include "3d/shared/three_d_state.h"
#include "3d/avatars/avatar_state.h"
#include "../room/room_fixtures.h"
#include "../windows_fixture.h"
#include "head_fixtures.h"
#include "program/data_files.h"
#include "shell/main_menu.h"
#include "shell/main_window.h"
#include "shell/room_wiring.h"
#include "shell/talking_head_window.h"
#include "shell/three_d_views_wiring.h"
#include "support/wait_until.h"

using namespace zv::room;
using zv::three_d::programOpeningSteps;

namespace {

class SteppedOpeningProgram : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        resetRoomForTests();
        resetThreeDStateForTests();
        zv::avatars::resetAvatarStateForTests();
        zvtest::room::writeSkeletonModels(dataRoot.string());
        zvtest::writeHeadData(dataRoot.string());
        zv::programState().startupDone = true;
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
    // Runs `steps` more opening steps (fewer when the queue empties), as the queue's timer would,
    // with the program's events after each.
    void runSteps(int steps) {
        for (int i = 0; i < steps && !programOpeningSteps().idle(); ++i) {
            programOpeningSteps().runNext();
            QApplication::sendPostedEvents();
        }
    }
    bool openingsDone() {
        return zvtest::waitUntil([] { return programOpeningSteps().idle(); }, 20000);
    }
    // The frames presented into the room's viewport so far (none while it has no viewport).
    int roomFramesShown() {
        const zv::three_d::ViewportId viewport = threeDState().viewport(ViewRole::Room);
        if (viewport == 0) return 0;
        const auto* state = recording().viewport(viewport);
        return state ? state->presents : 0;
    }
    int companionSkeletons() {
        int companions = 0;
        for (const auto& [id, object] : recording().objects()) companions += object.name == companionSkeletonModel().actorName;
        return companions;
    }
};

}  // namespace

// The click shows the window and returns; the room is built step by step as the events run, and is
// neither drawn nor reached (by speech, its timers, the dressing rooms) before its last step.
TEST_F(SteppedOpeningProgram, TheRoomOpensInStepsAndIsDrawnOnlyOnceBuilt) {
    mainMenu().runItem("Zuva 3D");
    RoomWindow& window = roomWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(programRoom(), nullptr);
    int stepsBeforeBuilt = 0, framesBeforeBuilt = 0;
    while (!programOpeningSteps().idle()) {
        runSteps(1);
        if (programRoom() != nullptr) continue;  // built: what is left of the opening
        ++stepsBeforeBuilt;
        EXPECT_FALSE(roomStarted());
        // The render loop's pass and speech's frame, as they come between steps.
        zv::three_d::renderPass(zv::three_d::programThreeD());
        drawRoomPicture();
        framesBeforeBuilt += roomFramesShown();
        EXPECT_FALSE(window.companionDressingRoomItem->isEnabled());
        EXPECT_FALSE(window.timerOn(RoomControls::Timer::Activity));
    }
    EXPECT_EQ(framesBeforeBuilt, 0);
    // The set-up and the room's build are many steps, not one.
    EXPECT_GE(stepsBeforeBuilt, 15);
    ASSERT_NE(programRoom(), nullptr);
    EXPECT_TRUE(roomStarted());
    EXPECT_FALSE(roomState().loading);
    EXPECT_TRUE(window.timerOn(RoomControls::Timer::Activity));
    EXPECT_TRUE(window.timerOn(RoomControls::Timer::Expression));
    EXPECT_TRUE(window.companionDressingRoomItem->isEnabled());
    zv::three_d::renderPass(zv::three_d::programThreeD());
    EXPECT_GE(roomFramesShown(), 1);
}

// Closed before its build ended (while the engine is set up, or while the room itself is built),
// the room is built to its end with its avatars resting, nothing drawn and the render loop off;
// opened again, the same room shows, its avatars awake. Opened again before the build ended, the
// build goes on once.
TEST_F(SteppedOpeningProgram, TheRoomClosedOrOpenedAgainWhileItIsBuiltEndsBuiltOnce) {
    struct Case {
        const char* name;
        int stepsFirst;
        bool closedFirst;
    };
    for (const Case& c : {Case{"closed while the engine is set up", 3, true}, Case{"closed while the room is built", 9, true},
                          Case{"opened again while it shows", 9, false}}) {
        SCOPED_TRACE(c.name);
        const bool closedFirst = c.closedFirst;
        resetRoomForTests();
        resetThreeDStateForTests();
        zv::avatars::resetAvatarStateForTests();
        const int companionsBefore = companionSkeletons();
        mainMenu().runItem("Zuva 3D");
        RoomWindow& window = roomWindow();
        runSteps(c.stepsFirst);
        ASSERT_FALSE(programOpeningSteps().idle());
        if (closedFirst) {
            window.close();
            QApplication::processEvents();
            EXPECT_FALSE(window.isVisible());
            ASSERT_TRUE(openingsDone());
            ASSERT_NE(programRoom(), nullptr);
            EXPECT_FALSE(window.timerOn(RoomControls::Timer::Activity));
            EXPECT_FALSE(window.timerOn(RoomControls::Timer::Expression));
            EXPECT_FALSE(threeDState().renderLoopOn);
            EXPECT_FALSE(zv::three_d::renderLoopRunning());
            EXPECT_EQ(roomFramesShown(), 0);
        }
        Room* const first = programRoom();
        const int skeletonsLoaded = [&] {
            int n = 0;
            for (const std::string& call : recording().calls()) n += call.rfind("loadModel(", 0) == 0;
            return n;
        }();
        mainMenu().runItem("Zuva 3D");
        ASSERT_TRUE(openingsDone());
        ASSERT_NE(programRoom(), nullptr);
        if (closedFirst) {
            EXPECT_EQ(programRoom(), first);
            int loads = 0;
            for (const std::string& call : recording().calls()) loads += call.rfind("loadModel(", 0) == 0;
            EXPECT_EQ(loads, skeletonsLoaded);
        }
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.timerOn(RoomControls::Timer::Activity));
        EXPECT_TRUE(window.timerOn(RoomControls::Timer::Expression));
        EXPECT_TRUE(threeDState().renderLoopOn);
        zv::three_d::renderPass(zv::three_d::programThreeD());
        EXPECT_GE(roomFramesShown(), 1);
        // One room: one companion skeleton more in the engine.
        EXPECT_EQ(companionSkeletons() - companionsBefore, 1);
    }
}

// The head asked for while the room is built: both are built, one after the other, each shown
// once done; the head's caption says it is loading until then.
TEST_F(SteppedOpeningProgram, TheHeadOpenedWhileTheRoomIsBuiltEndsWithBothShown) {
    mainMenu().runItem("Zuva 3D");
    runSteps(8);
    ASSERT_FALSE(programOpeningSteps().idle());
    mainMenu().runItem("Heads 3D");
    TalkingHeadWindow& head = talkingHeadWindow();
    EXPECT_TRUE(head.isVisible());
    EXPECT_EQ(head.windowTitle(), "LOADING...");
    EXPECT_FALSE(threeDState().faceLoaded);
    ASSERT_TRUE(openingsDone());
    EXPECT_TRUE(threeDState().faceLoaded);
    EXPECT_EQ(head.windowTitle(), "Zuva 3D Beta");
    ASSERT_NE(programRoom(), nullptr);
    EXPECT_TRUE(roomWindow().isVisible());
    EXPECT_TRUE(threeDState().renderLoopOn);
    zv::three_d::renderPass(zv::three_d::programThreeD());
    EXPECT_GE(roomFramesShown(), 1);
    const auto* face = recording().viewport(threeDState().viewport(ViewRole::Face));
    ASSERT_NE(face, nullptr);
    EXPECT_GE(face->presents, 1);
}

// What is typed into the room while it is built waits in its box, and the built room goes on
// from it; Enter there finishes the build and sends the line.
TEST_F(SteppedOpeningProgram, KeysTypedWhileTheRoomIsBuiltAreKeptAndReturnSendsTheLine) {
    zv::programState().engineInUse = true;
    zv::programState().textOnly = true;
    mainMenu().runItem("Zuva 3D");
    RoomWindow& window = roomWindow();
    runSteps(10);
    ASSERT_FALSE(programOpeningSteps().idle());
    window.activateWindow();
    window.typedBox->setFocus();
    QTest::keyClicks(window.typedBox, "hi");
    EXPECT_EQ(roomState().typedText, "hi");
    EXPECT_FALSE(programOpeningSteps().idle());
    // Return while the room is still built: the build runs to its end and the line goes, as the
    // user meant it (a Return left waiting for the build was lost, the letters kept).
    QTest::keyClick(window.typedBox, Qt::Key_Return);
    ASSERT_TRUE(openingsDone());
    ASSERT_NE(programRoom(), nullptr);
    EXPECT_EQ(roomState().typedText, "");
    EXPECT_EQ(roomState().typedTextShown, "hi");
    QTest::keyClicks(window.typedBox, "!");
    QApplication::processEvents();
    EXPECT_EQ(roomState().typedText, "!");
}

// The program closed while a view is built: the rest of the opening is dropped as the exit script
// starts, so no step makes a window or a viewport again while the script closes them.
TEST_F(SteppedOpeningProgram, ClosingTheProgramDropsWhatIsLeftOfAnOpening) {
    MainWindow& main = mainWindow();
    main.show();
    main.exitScriptTimer->setInterval(1000000);  // the test drives the ticks
    mainMenu().runItem("Heads 3D");
    runSteps(3);
    ASSERT_FALSE(programOpeningSteps().idle());
    const int stepsRun = programOpeningSteps().stepsRun();
    main.onCloseClicked();
    EXPECT_TRUE(zvtest::waitUntil([] { return programOpeningSteps().idle(); }));
    QApplication::processEvents();
    EXPECT_EQ(programOpeningSteps().stepsRun(), stepsRun);
    EXPECT_FALSE(threeDState().faceLoaded);
    // Nothing of the head is kept as its look: it was never built.
    for (int tick = 1; tick <= 9; ++tick) main.onExitScriptTick();
    EXPECT_FALSE(zv::fileExists(zv::dataPath("3DMedia\\Data\\Profiles\\LastRun.3p1")));
    EXPECT_EQ(zvtest::programEnds(), 1);
}
