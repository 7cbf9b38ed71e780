// The room window on the offscreen platform with the recording back-end: its caption and menu,
// typing into the hidden box, the program's room built and drawn into the window's viewport, and
// no frame (nor a new window) once the window is gone.
#include <QElapsedTimer>
#include <chrono>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "3d/avatars/avatar_state.h"
#include "3d/engine/engine_start.h"
#include "3d/engine/ogre_view.h"
#include "3d/room/room.h"
#include "3d/room/room_program.h"
#include "3d/room/room_window.h"
#include "shell/room_wiring.h"
#include "shell/three_d_views_wiring.h"
#include "3d/shared/three_d_state.h"
#include "3d/shared/view_hooks.h"
#include "3d/world/level_editor_pages.h"
#include "3d/world/level_editor_panel.h"
#include "shell/level_editor_wiring.h"
#include "chat/chat_turn.h"
#include "room_fixtures.h"
#include "windows_fixture.h"
#include "world/level_editor_fixture.h"
#include "support/typed_keys.h"
#include "support/wait_until.h"

using namespace zv::room;

namespace {

class RoomWindowTest : public zvtest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        resetRoomForTests();
        resetThreeDStateForTests();
        zv::avatars::resetAvatarStateForTests();
        zvtest::room::writeSkeletonModels(dataRoot.string());
    }
    // The room built and shown with the keyboard in its typed box, answering from the engine as text
    // once her greeting is given.
    RoomWindow& openRoomForTyping() {
        zv::programState().engineInUse = true;
        zv::programState().textOnly = true;
        zv::programState().startupDone = true;
        RoomWindow& window = roomWindow();
        window.show();
        buildRoom();
        window.activateWindow();
        window.typedBox->setFocus();
        return window;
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


using zvtest::KeyWay;
using zvtest::userLines;

void typeIntoRoom(QWidget* box, const QString& text, KeyWay way) { zvtest::typeKeys(box, text, way); }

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

// The room opened smaller than its own size (a screen with no room for it off the Menu row): the
// level editor ends at the room's foot and every control of every page can be scrolled to, whole and
// inside the editor; at its own size the editor shows its pages as they are, without scroll bars.
TEST_F(RoomWindowTest, TheLevelEditorIsWholeAndEveryControlInReachInARoomOpenedSmaller) {
    RoomWindow& window = roomWindow();
    window.show();
    window.showLevelEditor(true);
    const QTabWidget& tabs = *window.levelEditor;
    for (const QSize size : {QSize(966, 731), QSize(808, 612), QSize(483, 366)}) {
        window.resize(size);
        QApplication::processEvents();
        const bool ownSize = size == QSize(966, 731);
        const std::string what = std::to_string(size.width()) + "x" + std::to_string(size.height());
        EXPECT_TRUE(window.rect().contains(tabs.geometry())) << what;
        for (int i = 0; i < tabs.count(); ++i) {
            window.levelEditor->setCurrentIndex(i);
            QApplication::processEvents();
            auto* area = qobject_cast<QScrollArea*>(tabs.widget(i));
            ASSERT_NE(area, nullptr) << what;
            const std::string page = what + " " + tabs.tabText(i).toStdString();
            if (ownSize) {
                EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << page;
                EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << page;
            }
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << page << ": cut at its right";
            std::vector<QWidget*> controls;
            for (QWidget* w : area->widget()->findChildren<QWidget*>())
                if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QListWidget*>(w) ||
                    qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w))
                    controls.push_back(w);
            EXPECT_FALSE(controls.empty()) << page;
            for (QWidget* control : controls) {
                area->ensureWidgetVisible(control, 0, 0);
                const QRect shown(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
                EXPECT_TRUE(area->viewport()->rect().contains(shown)) << page << ": a control out of reach";
                const QRect inWindow(control->mapTo(&window, QPoint(0, 0)), control->size());
                EXPECT_TRUE(window.rect().contains(inWindow)) << page << ": a control below the room's foot";
            }
            area->verticalScrollBar()->setValue(0);
        }
    }
    window.levelEditor->setCurrentIndex(4);
}

// Enter that chose "Zuva 3D" from the menu, or closed a message box over the room, was pressed in
// that window; its release in the typed box is no line of the user's. Enter pressed and released
// in the box sends the line (the typed line starts to fade).
TEST_F(RoomWindowTest, OnlyAnEnterPressedInTheTypedBoxSends) {
    RoomWindow& window = roomWindow();
    window.show();
    buildRoom();
    window.activateWindow();
    window.typedBox->setFocus();
    QTest::keyClicks(window.typedBox, "hi");
    QTest::keyRelease(window.typedBox, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(window.timerOn(RoomControls::Timer::Fade));
    EXPECT_EQ(roomState().typedTextFade, 50);
    QTest::keyClick(window.typedBox, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(window.timerOn(RoomControls::Timer::Fade));
}

// The room reset and its window destroyed (as between cases), the editor goes with them: a room
// built again in a new window gets an editor over that window's pages, never the old one, whose
// pages are gone (a new world made at the old one's address was handed it).
TEST_F(RoomWindowTest, ARoomResetWithItsWindowGoneIsBuiltAgainWithAnEditorOverTheNewWindow) {
    RoomWindow& first = roomWindow();
    first.show();
    buildRoom();
    ASSERT_NE(zv::world::programLevelEditorIfMade(), nullptr);
    resetRoomForTests();
    zv::destroyAllFormsForTests();
    EXPECT_EQ(zv::world::programLevelEditorIfMade(), nullptr);

    RoomWindow& again = roomWindow();
    again.show();
    buildRoom();
    zv::world::LevelEditor* editor = zv::world::programLevelEditorIfMade();
    ASSERT_NE(editor, nullptr);
    zv::world::LevelEditorPages& pages = *again.levelEditorPages;
    pages.rotationOption->setChecked(true);
    for (QCheckBox* box : pages.axisBoxes) box->setChecked(false);
    editor->populate();
    EXPECT_TRUE(pages.positionOption->isChecked());
    for (QCheckBox* box : pages.axisBoxes) EXPECT_TRUE(box->isChecked());
}

// Clicks in the picture move the camera or select an object; the keyboard stays with the typed
// box, so the next line still reaches the room.
TEST_F(RoomWindowTest, AClickInThePictureLeavesTheKeyboardWithTheTypedBox) {
    RoomWindow& window = roomWindow();
    window.show();
    buildRoom();
    window.activateWindow();
    QApplication::processEvents();
    window.typedBox->setFocus();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(window.view, button, {}, window.view->rect().center());
        QApplication::processEvents();
        EXPECT_TRUE(window.typedBox->hasFocus()) << button;
    }
    QWidget* keyboard = QApplication::focusWidget();
    ASSERT_NE(keyboard, nullptr);
    QTest::keyClicks(keyboard, "hi");
    QApplication::processEvents();
    EXPECT_EQ(roomState().typedText, "hi");
}

// Closed with its X, the window stays loaded and hidden: nothing draws into it and the avatars rest.
// Opened again, the same room draws into the same window and lives on. Its close stops the
// shared frames only when no other 3D view shows.
TEST_F(RoomWindowTest, ClosedTheWindowRestsAndOpenedAgainTheSameRoomDrawsIntoIt) {
    const zv::three_d::ThreeDWindowHooks faceHooks = zv::three_d::threeDWindowHooks(ViewRole::Face);
    for (const bool headShown : {false, true}) {
        SCOPED_TRACE(headShown ? "the head shows" : "nothing else shows");
        zv::three_d::registerThreeDWindow(ViewRole::Face, {{}, [headShown] { return headShown; }, {}});
        RoomWindow& window = roomWindow();
        window.show();
        buildRoom();
        Room* built = programRoom();
        threeDState().renderLoopOn = true;
        const zv::three_d::ViewportId viewport = roomViewport();
        window.close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(zv::formIfLoaded<RoomWindow>(), &window);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(threeDState().renderLoopOn, headShown);
        for (auto timer : {RoomControls::Timer::Activity, RoomControls::Timer::Expression, RoomControls::Timer::Blink})
            EXPECT_FALSE(window.timerOn(timer));
        const auto* state = recording().viewport(viewport);
        ASSERT_NE(state, nullptr);
        // A reply said meanwhile reaches the picture only once the window shows again.
        const std::string said = headShown ? "Said while closed beside the head" : "Said while closed";
        const auto showsReply = [&] {
            return state->lastPresented && !state->lastPresented->texts.empty() &&
                   state->lastPresented->texts[0].text == said;
        };
        roomState().replyText = said;
        drawRoomFrame();
        drawRoomPicture();
        EXPECT_FALSE(showsReply());
        EXPECT_TRUE(roomStarted());

        window.show();
        buildRoom();
        EXPECT_EQ(programRoom(), built);
        EXPECT_TRUE(window.timerOn(RoomControls::Timer::Activity));
        EXPECT_TRUE(window.timerOn(RoomControls::Timer::Expression));
        window.levelEditor->setVisible(true);  // the overlay asks the window what the editor covers
        drawRoomFrame();
        EXPECT_TRUE(showsReply());
        window.close();
        roomState().replyText.clear();
    }
    zv::three_d::registerThreeDWindow(ViewRole::Face, faceHooks);
}

// The speech-time frame is the room's whole picture, so only her mouth changes: the user's
// avatar and the ground stay, and she is drawn as she is dressed.
TEST_F(RoomWindowTest, TheSpeechTimeFrameIsTheWholeRoomWithHerAsSheIsDressed) {
    roomWindow().show();
    buildRoom();
    drawRoomFrame();
    const auto* state = recording().viewport(roomViewport());
    ASSERT_TRUE(state && state->lastPresented);
    const std::vector<ObjectId> roomFrame = state->lastPresented->objects;
    zv::avatars::AvatarState& a = zv::avatars::avatarState();
    // The fixture has no body models: drawn as if they had loaded.
    a.girlShown = a.boyShown = true;
    a.wearing.girlJeans = true;
    a.wearing.girlSkirt = false;
    a.girlHair.type = zv::avatars::kBobbedHair;
    zv::three_d::programSpeechViews().redraw(zv::speech::View3D::Room);
    const auto& drawn = state->lastPresented->objects;
    const auto has = [&](ObjectId id) { return id && std::find(drawn.begin(), drawn.end(), id) != drawn.end(); };
    for (ObjectId id : {programRoom()->skeletons().companion, programRoom()->skeletons().user, a.girlBody, a.boyBody,
                        a.girlGarments.panties, a.girlGarments.necklace, a.girlGarments.jeans, a.girlHair.actors[1]})
        EXPECT_TRUE(has(id)) << recording().objectName(id);
    for (ObjectId id : {a.girlGarments.skirt, a.girlHair.actors[0], a.girlHair.actors[2]})
        EXPECT_FALSE(has(id)) << recording().objectName(id);
    // Everything the room's own frame drew (the ground among it) is drawn again.
    for (ObjectId id : roomFrame) {
        if (id != a.girlGarments.skirt && id != a.girlHair.actors[0]) {
            EXPECT_TRUE(has(id)) << recording().objectName(id);
        }
    }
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

// Lines typed while the last one still fades, at every point of the fade and however the keys
// come: every key reaches the line sent, letter for letter, and no line the user did not type is
// sent.
TEST_F(RoomWindowTest, EveryKeyTypedWhileTheLastLineFadesIsSent) {
    RoomWindow& window = openRoomForTyping();
    // The test moves the clock the fade follows.
    std::chrono::steady_clock::time_point now{};
    programRoom()->chatInput().setClock([&] { return now; });
    const std::string& log = zv::chat::chatTurn().state().chatLog;
    const size_t logBefore = log.size();
    const auto sent = [&](const std::string& line) {
        return zvtest::waitUntil([&] { return log.find("Ann: " + line + "\r\n", logBefore) != std::string::npos; });
    };
    typeIntoRoom(window.typedBox, "Start line here\n", KeyWay::OneByOne);
    ASSERT_TRUE(sent("Start line here."));

    struct Case {
        int fadeGone;  // steps of the fade gone when the user starts typing
        KeyWay way;
    };
    const Case cases[] = {{0, KeyWay::OneByOne}, {0, KeyWay::AllAtOnce}, {1, KeyWay::Rolled},  {10, KeyWay::OneByOne},
                          {25, KeyWay::AllAtOnce}, {40, KeyWay::Rolled},  {49, KeyWay::OneByOne}, {50, KeyWay::AllAtOnce}};
    std::vector<std::string> expected = {"Start line here."};
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        SCOPED_TRACE("line " + std::to_string(n));
        now += RoomChatInput::kFadeStep * c.fadeGone;
        programRoom()->chatInput().onFadeTick();
        EXPECT_EQ(roomState().typedTextFade, c.fadeGone < 50 ? 50 - c.fadeGone : 50);
        const std::string line = "Echo " + std::to_string(n);
        typeIntoRoom(window.typedBox, QString::fromStdString(line) + "\n", c.way);
        expected.push_back(line + ".");
        ASSERT_TRUE(sent(expected.back())) << log;
        EXPECT_TRUE(window.typedBox->toPlainText().isEmpty());
    }
    EXPECT_EQ(userLines(log.substr(logBefore), "Ann"), expected);
}

// Keys as a busy machine hands them over: a line, Return, the next line, Return and more keys,
// all queued before the program runs a step of any. Each Return sends its own line, whole and in
// order; the keys after the last Return wait in the box for the next line.
TEST_F(RoomWindowTest, TwoLinesQueuedBeforeAnyStepArriveWholeAndInOrder) {
    RoomWindow& window = openRoomForTyping();
    const std::string& log = zv::chat::chatTurn().state().chatLog;
    const size_t logBefore = log.size();
    std::vector<std::string> expected;
    int n = 0;
    for (KeyWay way : {KeyWay::AllAtOnce, KeyWay::OneByOne, KeyWay::Rolled, KeyWay::AllAtOnce}) {
        ++n;
        SCOPED_TRACE("pair " + std::to_string(n));
        const std::string base = "Base line " + std::to_string(n), alpha = "Alpha zero " + std::to_string(n);
        typeIntoRoom(window.typedBox, QString::fromStdString(base + "\n" + alpha + "\nCharlie"), way);
        expected.push_back(base + ".");
        expected.push_back(alpha + ".");
        ASSERT_TRUE(zvtest::waitUntil([&] {
            return userLines(log.substr(logBefore), "Ann").size() >= expected.size() && !window.sendTimer->enabled();
        })) << log;
        EXPECT_EQ(userLines(log.substr(logBefore), "Ann"), expected);
        EXPECT_EQ(window.typedBox->toPlainText().toStdString(), "Charlie");
        window.typedBox->clear();
    }
}

// The line is learnt into the memory file: a letter it has no place for is taken back out of the
// box as it is typed, and the room says why where the line is drawn, with no box over the view;
// the words stay through the caret's blinks until the next key. The accented letters the file
// holds are sent. Typed while the last line fades, the refused letter ends the fade as any key does.
TEST_F(RoomWindowTest, ALetterTheFilesCannotHoldIsTakenBackAndTheTypedLineSaysWhy) {
    RoomWindow& window = openRoomForTyping();
    zvtest::presenter().shown.clear();
    const std::string& log = zv::chat::chatTurn().state().chatLog;
    const size_t logBefore = log.size();
    const QString omega(QChar(0x03A9));
    const std::string words = "The line cannot hold the letter U+03A9 (letter 6 of the line): the program's files keep "
                              "only Western European letters. Please write the line without it.";

    typeIntoRoom(window.typedBox, QString::fromUtf8("Caf\xC3\xA9 ") + omega, KeyWay::OneByOne);
    QApplication::processEvents();  // the key releases' steps
    EXPECT_EQ(window.typedBox->toPlainText(), QString::fromUtf8("Caf\xC3\xA9 "));
    EXPECT_EQ(roomState().typedText, "Caf\xE9 ");
    EXPECT_EQ(roomState().typedTextShown, words);
    EXPECT_TRUE(zvtest::presenter().shown.empty());
    programRoom()->chatInput().onCaretTick();
    programRoom()->chatInput().onCaretTick();
    EXPECT_EQ(roomState().typedTextShown, words);

    typeIntoRoom(window.typedBox, "ok", KeyWay::OneByOne);
    QApplication::processEvents();
    EXPECT_EQ(roomState().typedTextShown, "Caf\xE9 ok|");
    typeIntoRoom(window.typedBox, "\n", KeyWay::OneByOne);
    ASSERT_TRUE(zvtest::waitUntil([&] { return log.find("Ann: Caf\xE9 ok.\r\n", logBefore) != std::string::npos; })) << log;
    EXPECT_EQ(log.find('?', logBefore), std::string::npos) << log;

    // The test moves the clock the fade follows a step on.
    std::chrono::steady_clock::time_point now{};
    programRoom()->chatInput().setClock([&] { return now; });
    typeIntoRoom(window.typedBox, "Next\n", KeyWay::OneByOne);
    ASSERT_TRUE(zvtest::waitUntil([&] { return log.find("Ann: Next.\r\n", logBefore) != std::string::npos; })) << log;
    now += RoomChatInput::kFadeStep;
    programRoom()->chatInput().onFadeTick();
    ASSERT_LT(roomState().typedTextFade, 50);
    typeIntoRoom(window.typedBox, omega, KeyWay::OneByOne);
    QApplication::processEvents();
    EXPECT_TRUE(window.typedBox->toPlainText().isEmpty());
    EXPECT_EQ(roomState().typedTextFade, 50);
    EXPECT_FALSE(window.timerOn(RoomControls::Timer::Fade));
    EXPECT_NE(roomState().typedTextShown.find("(letter 1 of the line)"), std::string::npos) << roomState().typedTextShown;
    EXPECT_TRUE(zvtest::presenter().shown.empty());
}

// Keys typed after Enter went down, before the line's send step: the line sent is what the box
// held at Enter, and those keys wait in the box for the next line.
TEST_F(RoomWindowTest, KeysTypedBeforeTheSendStepBelongToTheNextLine) {
    RoomWindow& window = openRoomForTyping();
    const std::string& log = zv::chat::chatTurn().state().chatLog;
    const size_t logBefore = log.size();
    for (KeyWay way : {KeyWay::OneByOne, KeyWay::Rolled}) {
        typeIntoRoom(window.typedBox, "abc\ndef", way);
        ASSERT_TRUE(zvtest::waitUntil([&] { return !window.sendTimer->enabled() && log.size() > logBefore; }));
        EXPECT_EQ(window.typedBox->toPlainText().toStdString(), "def");
        window.fadeTimer->setEnabled(false);
        roomState().typedTextFade = 50;
        typeIntoRoom(window.typedBox, "\n", KeyWay::OneByOne);
        ASSERT_TRUE(zvtest::waitUntil([&] { return userLines(log.substr(logBefore), "Ann").size() == 2; }));
        EXPECT_EQ(userLines(log.substr(logBefore), "Ann"), (std::vector<std::string>{"abc.", "def."}));
        zv::chat::chatTurn().state().chatLog.resize(logBefore);
    }
}

// A box of the level editor clicked before keeps the keyboard no longer once the 3D view is
// clicked: the line typed goes to the room, and the editor's box and the level keep their values.
TEST_F(RoomWindowTest, AClickIntoTheViewTakesTheKeyboardBackFromAnEditorBox) {
    RoomWindow& window = roomWindow();
    window.show();
    buildRoom();
    window.activateWindow();
    QApplication::processEvents();
    QLineEdit* grassAmount = window.levelEditorPages->grassCountBox;
    grassAmount->setText("9000");
    QTest::mouseClick(grassAmount, Qt::LeftButton);
    grassAmount->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(grassAmount->hasFocus());
    QTest::mouseClick(window.view, Qt::LeftButton, {}, window.view->rect().center());
    QApplication::processEvents();
    QWidget* keyboard = QApplication::focusWidget();
    ASSERT_NE(keyboard, nullptr);
    QTest::keyClicks(keyboard, "hello 12");
    QApplication::processEvents();
    EXPECT_EQ(grassAmount->text().toStdString(), "9000");
    EXPECT_EQ(roomState().typedText, "hello 12");
}
