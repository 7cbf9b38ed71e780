// The scenes panel with its skin engine, the personality chooser with the autosave clock, the
// add-on data and word-weight windows, and the magic-ball window, as far as the start and the
// exit of the program use them.
#include <QElapsedTimer>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QTest>
#include <algorithm>
#include <map>
#include <vector>

#include "balls/magic_ball_window.h"
#include "balls/magic_balls.h"
#include "chat/chat_window.h"
#include "shell/chat_wiring.h"
#include "shell/main_window.h"
#include "shell/main_window_size.h"
#include "personality/add_on_data_window.h"
#include "personality/mind_tuning_window.h"
#include "personality/new_personality_window.h"
#include "personality/personality_chooser.h"
#include "personality/personality_files.h"
#include "personality/word_weights_window.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/output_gain.h"
#include "platform/window_placement.h"
#include "platform/qttext.h"
#include "scenes/scene_loader.h"
#include "scenes/scenes_panel.h"
#include "skins/skin_file.h"
#include "support/raise_recorder.h"
#include "support/wait_until.h"
#include "windows_fixture.h"
#include "support/wait_until.h"

namespace {

using zvtest::presenter;

class ScenesPanelTest : public zvtest::WindowsTest {};

TEST_F(ScenesPanelTest, ListsScenesAndSkinsAsTheFoldersHoldThem) {
    write("3DMedia/Scenes/Room.scn", "");
    write("Scenes/Beach.scn", "");
    write("Scenes/Beach.scn.bak", "");
    write("Scenes/Room.scn", "");
    write("Scenes/notes.txt", "");
    write("Skins/Blue.skn", "");
    write("Skins/Red,Dark.skn", "");
    write("Data/Settings.dat", "SceneUI=Beach\r\n");
    write("Scenes/Beach.scn", "BG=beach.jpg;NI=night.jpg;");
    zv::programState().sceneSoundsOn = true;
    ScenesPanel& w = scenesPanel();
    std::vector<std::string> scenes;
    for (int i = 0; i < w.sceneList->count(); ++i) scenes.push_back(zv::fromQt(w.sceneList->item(i)->text()));
    EXPECT_EQ(scenes, (std::vector<std::string>{"Room", "Beach", "Beach.scn", "Room"}));
    EXPECT_EQ(w.skinNames, std::vector<std::string>{"Blue"});
    EXPECT_EQ(w.skinChooser->count(), 1);
    EXPECT_EQ(w.skinChooser->currentText().toStdString(), "Choose Skin");
    EXPECT_EQ(w.skinSlider->maximum(), 2);
    EXPECT_EQ(zv::programState().currentSceneName, "Beach");
    EXPECT_TRUE(w.alternatePictureCheck->isEnabled());
    EXPECT_TRUE(w.sceneSoundsCheck->isChecked());
    EXPECT_EQ(w.windowTitle(), "Scenes");
}

TEST_F(ScenesPanelTest, PickingASceneSetsTheTriggerSwitchOnceTheGreetingHasRun) {
    write("Scenes/Night.scn", "BG=a.jpg;TP=t.jpg;TF=3;");
    write("Scenes/Day.scn", "BG=a.jpg;tp=lower.jpg;");
    auto& v = zv::programState();
    ScenesPanel& w = scenesPanel();
    ASSERT_EQ(w.sceneList->count(), 2);  // Day, Night
    w.sceneList->setCurrentRow(1);
    EXPECT_EQ(v.currentSceneName, "Night");
    EXPECT_EQ(w.selectedSceneRow, 1);
    EXPECT_FALSE(w.triggerWordsCheck->isChecked());  // nothing loads before the greeting

    v.startupDone = true;
    w.sceneList->setCurrentRow(0);
    w.sceneList->setCurrentRow(1);
    EXPECT_TRUE(w.triggerWordsCheck->isEnabled());
    EXPECT_TRUE(w.triggerWordsCheck->isChecked());
    EXPECT_TRUE(v.triggerWordsOn);
    w.sceneList->setCurrentRow(0);  // the keys count in capitals only
    EXPECT_FALSE(w.triggerWordsCheck->isEnabled());
    EXPECT_FALSE(w.triggerWordsCheck->isChecked());
    EXPECT_FALSE(v.triggerWordsOn);
}

// A switch the scene cannot take looks disabled: its box is filled grey, not white as when it can
// be ticked, and a caption of the panel's own greys with it.
TEST_F(ScenesPanelTest, ASwitchTheSceneCannotTakeLooksDisabled) {
    ScenesPanel& w = scenesPanel();
    w.show();
    for (QCheckBox* box : {w.alternatePictureCheck, w.triggerWordsCheck}) {
        auto middle = [box] {
            const QImage shot = box->grab().toImage();
            return QColor(shot.pixel(shot.width() / 2, shot.height() / 2)).lightness();
        };
        QLabel* caption = nullptr;
        for (QLabel* label : w.findChildren<QLabel*>())
            if (label->geometry().top() <= box->geometry().center().y() && label->geometry().bottom() >= box->geometry().center().y() &&
                label->geometry().left() > box->geometry().right())
                caption = label;
        ASSERT_NE(caption, nullptr);
        box->setEnabled(true);
        const int enabled = middle();
        EXPECT_TRUE(caption->isEnabled());
        box->setEnabled(false);
        const int disabled = middle();
        EXPECT_FALSE(caption->isEnabled());
        EXPECT_GE(enabled - disabled, 60) << caption->text().toStdString() << ": " << enabled << " against " << disabled;
    }
}

TEST_F(ScenesPanelTest, VolumeSoundsAndWindowSize) {
    ScenesPanel& w = scenesPanel();
    for (int percent : {50, 0, 100}) {
        w.volumeSlider->setValue(percent);
        EXPECT_EQ(zv::outputGainLeft(), zv::gainForPercent(percent));
        EXPECT_EQ(zv::outputGainRight(), zv::gainForPercent(percent));
    }
    EXPECT_EQ(zv::volumePercentOf(0xFFFF), 100);
    EXPECT_EQ(zv::volumePercentOf(zv::gainForPercent(7)), 7);
    w.sceneSoundsCheck->setChecked(true);
    EXPECT_TRUE(zv::programState().sceneSoundsOn);
    w.sceneSoundsCheck->setChecked(false);
    EXPECT_FALSE(zv::programState().sceneSoundsOn);

    write("Skins/Plain.skn", "Skin=Plain\r\n");  // the height is a skin's; without one the own layout grows the window
    w.applySkin("Plain");
    MainWindow& main = mainWindow();
    const QSize before = main.size();
    w.windowSizeSlider->setValue(640);  // before the greeting: the start-up sized the window itself
    EXPECT_EQ(main.size(), before);
    zv::programState().startupDone = true;
    w.windowSizeSlider->setValue(530);
    EXPECT_EQ(main.width(), 530);
    EXPECT_EQ(main.height(), 400);
}

// The slider's sizes all keep the main window whole on the screen, and each gives the same size each
// time. Where the window has no room for the console the skin puts at its foot, the chat stands as
// its own window with what was in the boxes; once there is room again it goes back in. A chat the
// user detached stays detached, and the skin's console gets the one-line typed box it is drawn for.
TEST_F(ScenesPanelTest, EveryWindowSizeKeepsTheMainWindowOnTheScreenAndTheChatInSight) {
    write("Skins/Foot.skn",
          "Skin=Foot\r\nConsoleBorderX=207\r\nConsoleBorderY=424\r\nConsoleBorderWidth=285\r\nConsoleBorderHeight=91\r\n"
          "ConsoleZuvaTextX=8\r\nConsoleZuvaTextY=6\r\nConsoleZuvaTextWidth=244\r\nConsoleZuvaTextHeight=52\r\n"
          "ConsoleUserTextX=8\r\nConsoleUserTextY=62\r\nConsoleUserTextWidth=244\r\n");
    MainWindow& main = mainWindow();
    ChatWindow& chat = chatWindow();
    ScenesPanel& w = scenesPanel();
    main.show();
    w.applySkin("Foot");
    zv::programState().startupLoaded = true;
    zv::programState().startupDone = true;
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const int widest = zv::widestMainWindowIn(room.width(), room.height(), 1920);
    EXPECT_EQ(w.windowSizeSlider->maximum(), widest);
    EXPECT_LE(main.inputBox->geometry().bottom(), main.chatPanel->height() - 1);

    main.repliesBox->setPlainText("Hello there.");
    main.inputBox->setPlainText("half a li");
    std::map<int, QSize> sizes;
    for (int width : {700, 554, 200, widest, 1920, 554, 700}) {
        w.windowSizeSlider->setValue(width);
        const int given = std::min(width, widest);
        EXPECT_TRUE(room.contains(main.frameGeometry())) << width << " " << main.frameGeometry().x() << "," << main.frameGeometry().y() << " " << main.frameGeometry().width() << "x" << main.frameGeometry().height() << " in " << room.width() << "x" << room.height();
        if (auto [at, first] = sizes.emplace(given, main.size()); !first) {
            EXPECT_EQ(main.size(), at->second) << width;
        }
        const bool fits = main.rect().contains(main.chatPanel->geometry());
        EXPECT_EQ(chat.isVisible(), !fits) << width;
        EXPECT_EQ(main.chatPanel->isHidden(), !fits) << width;
        EXPECT_EQ(zv::fromQt((fits ? main.repliesBox : chat.repliesBox)->toPlainText()), "Hello there.") << width;
        EXPECT_EQ(zv::fromQt((fits ? main.inputBox : chat.inputBox)->toPlainText()), "half a li") << width;
        if (width == 554) {
            ASSERT_FALSE(fits);  // 554 x 418: the console would start below the window's foot
            chat.onCloseClicked();
            EXPECT_TRUE(chat.isVisible());
        }
    }
    EXPECT_FALSE(chat.isVisible());

    chat.detachFrom(main);  // as the menu does
    w.windowSizeSlider->setValue(554);
    w.windowSizeSlider->setValue(700);
    EXPECT_TRUE(chat.isVisible());
}


// The slider that sizes the main window stays in reach at every size: grown from a place over the
// scenes panel or at the screen's edge, the main window moves the least it takes to stand whole on
// the screen and off the panel where the screen has room; where it has none, the panel is raised
// over it, and again whenever a click into the main window makes that the active window, as is the
// detached chat it covers, unless the one raised would cover the main window's Menu, minimise or
// close button: that one is left behind it. A window it does not cover is left where it stands in
// the stacking (on the X server, where the stacking is known, tests/gl/windows_in_reach_test.cpp).
TEST_F(ScenesPanelTest, AtEveryWindowSizeTheScenesPanelsSliderStaysInReach) {
    write("Skins/Plain.skn", "Skin=Plain\r\n");
    MainWindow& main = mainWindow();
    ScenesPanel& w = scenesPanel();
    w.applySkin("Plain");
    zv::programState().startupLoaded = true;
    zv::programState().startupDone = true;
    zvtest::RaiseRecorder recorder;
    w.installEventFilter(&recorder);
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QPoint panelAt, mainAt;
    };
    const Case cases[] = {
        {"panel at the left, main beside it", room.topLeft(), room.topLeft() + QPoint(w.width(), 0)},
        {"panel at the left, main over it", room.topLeft(), room.topLeft() + QPoint(40, 60)},
        {"panel at the right, main at the left", QPoint(room.right() - w.width() + 1, room.top()), room.topLeft()},
        {"panel at the right, main at the right edge", QPoint(room.right() - w.width() + 1, room.top() + 50), QPoint(room.right() - 400, 100)},
    };
    for (const Case& c : cases) {
        w.move(c.panelAt);
        w.show();
        main.move(c.mainAt);
        main.show();
        QApplication::processEvents();
        for (int width : {300, room.width() - w.width(), w.windowSizeSlider->maximum(), 700, 1920}) {
            recorder.raised.clear();
            w.windowSizeSlider->setValue(width);
            const QRect frame = main.frameGeometry(), panel = w.frameGeometry();
            const std::string what = std::string(c.what) + ", " + std::to_string(width) + ": main " + std::to_string(frame.x()) + "," +
                                     std::to_string(frame.y()) + " " + std::to_string(frame.width()) + "x" + std::to_string(frame.height());
            EXPECT_TRUE(room.contains(frame)) << what;
            const std::vector<QRect> buttons = main.buttonsOnScreen();
            const bool overButtons = std::any_of(buttons.begin(), buttons.end(), [&panel](const QRect& b) { return b.intersects(panel); });
            if (zv::screenHasRoomFor(frame.size(), room, {panel})) {
                EXPECT_FALSE(frame.intersects(panel)) << what;
            } else if (overButtons) {
                EXPECT_TRUE(recorder.raised.empty()) << what << ": the panel raised over the main window's buttons";
            } else {
                EXPECT_FALSE(recorder.raised.empty()) << what << ": the panel left under it";
            }
        }
    }
    // Until her greeting has run, each of its ticks hands the keyboard to the box the user types
    // into (the detached chat's, once it shows), whichever window was made active: a tick that comes
    // between the activation below and its check (the test held up on a busy machine) would make the
    // chat the active window. The activations are judged once she has greeted.
    ASSERT_TRUE(zvtest::waitUntil([&main] { return !main.greetingTimer->running(); }, 60000)) << "her greeting never ran";
    // Brought in front over the panel, the main window leaves the panel and the chat over it; not
    // the panel dragged over its buttons.
    ChatWindow& chat = chatWindow();
    w.windowSizeSlider->setValue(w.windowSizeSlider->maximum());
    w.move(main.frameGeometry().topLeft() + QPoint(0, main.height() - w.height()));
    ASSERT_TRUE(main.frameGeometry().intersects(w.frameGeometry()));
    chat.show();
    chat.move(main.frameGeometry().center());
    chat.installEventFilter(&recorder);
    const auto activateMain = [&] {
        w.activateWindow();
        QApplication::processEvents();
        recorder.raised.clear();
        main.activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &main);
    };
    activateMain();
    EXPECT_NE(std::find(recorder.raised.begin(), recorder.raised.end(), &w), recorder.raised.end());
    EXPECT_NE(std::find(recorder.raised.begin(), recorder.raised.end(), &chat), recorder.raised.end());
    // The panel's own placing, which watches it for a while after it was placed, is let finish first:
    // it would place the panel again, off the Menu row, once moved there.
    QElapsedTimer placing;
    placing.start();
    while (zv::stillPlacing(w) && placing.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QRect menuButton = main.buttonsOnScreen().front();
    w.move(menuButton.topLeft() - QPoint(10, 10));
    activateMain();
    EXPECT_EQ(std::find(recorder.raised.begin(), recorder.raised.end(), &w), recorder.raised.end())
        << "over the Menu button at " << menuButton.x() << "," << menuButton.y() << ": the panel at " << w.frameGeometry().x() << ","
        << w.frameGeometry().y() << ", placing " << zv::stillPlacing(w);
    EXPECT_NE(std::find(recorder.raised.begin(), recorder.raised.end(), &chat), recorder.raised.end());
    // Beside the panel, with the chat away from it, the main window covers neither. The chat's own
    // placing, which watches it for a while after it shows, is let finish first: it may still move it.
    w.windowSizeSlider->setValue(300);
    QElapsedTimer waited;
    waited.start();
    while ((zv::stillPlacing(chat) || zv::stillPlacing(main) || zv::stillPlacing(w)) && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    chat.move(main.frameGeometry().bottomRight() + QPoint(1, 1));
    ASSERT_FALSE(main.frameGeometry().intersects(w.frameGeometry()));
    activateMain();
    EXPECT_TRUE(recorder.raised.empty());
    chat.hide();
}

// The skin places the chat panel in pixels for the usual window (700 wide), at its foot: in a larger
// window it keeps its distance from the window's foot and middle, however the window got its size
// (the slider, or the skin applied while the window is large), rather than float mid-picture; in a
// smaller one it stands where the skin puts it.
TEST_F(ScenesPanelTest, TheChatPanelKeepsItsPlaceAtTheFootOfALargeWindow) {
    write("Skins/Foot.skn", "Skin=Foot\r\nConsoleBorderX=207\r\nConsoleBorderY=424\r\nConsoleBorderWidth=285\r\nConsoleBorderHeight=91\r\n");
    MainWindow& main = mainWindow();
    ScenesPanel& w = scenesPanel();
    zv::programState().startupLoaded = true;
    zv::programState().startupDone = true;
    main.resize(zv::mainWindowSizeFor(700));
    w.applySkin("Foot");
    ASSERT_EQ(main.chatPanel->geometry(), QRect(207, 424, 285, 91));
    const QSize usual = main.size();
    const int fromFoot = usual.height() - main.chatPanel->y(), fromMiddle = usual.width() / 2 - main.chatPanel->x();
    const int widest = w.windowSizeSlider->maximum();
    ASSERT_GT(widest, 750) << "the test screen takes a larger window";
    for (const bool skinAppliedLarge : {false, true}) {
        w.windowSizeSlider->setValue(700);
        w.windowSizeSlider->setValue(widest);
        if (skinAppliedLarge) w.applySkin("Foot");
        EXPECT_EQ(main.height() - main.chatPanel->y(), fromFoot) << skinAppliedLarge << " at " << main.width();
        EXPECT_NEAR(main.width() / 2 - main.chatPanel->x(), fromMiddle, 1) << skinAppliedLarge;
    }
    w.windowSizeSlider->setValue(700);
    EXPECT_EQ(main.chatPanel->pos(), QPoint(207, 424));
    w.windowSizeSlider->setValue(600);
    EXPECT_EQ(main.chatPanel->pos(), QPoint(207, 424));
}

// The window manager stacks the main window over the others as it maps it: shown at the start after
// the scenes panel, it would cover the panel's slider where the screen has no room for the two side
// by side (800 x 600). Each time the main window reaches the screen, and when it is moved over the
// panel, the panel it stands over is raised over it.
TEST_F(ScenesPanelTest, TheMainWindowReachingTheScreenOrMovedOverThePanelLeavesThePanelInFront) {
    write("Skins/Plain.skn", "Skin=Plain\r\n");
    MainWindow& main = mainWindow();
    ScenesPanel& w = scenesPanel();
    w.applySkin("Plain");
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    w.move(room.topLeft());
    w.show();
    main.move(room.topLeft() + QPoint(w.width() + 10, 0));
    main.show();
    QApplication::processEvents();
    zvtest::RaiseRecorder recorder;
    w.installEventFilter(&recorder);
    main.move(room.topLeft() + QPoint(100, 36));
    ASSERT_TRUE(main.frameGeometry().intersects(w.frameGeometry()));
    EXPECT_NE(std::find(recorder.raised.begin(), recorder.raised.end(), &w), recorder.raised.end()) << "moved over it";
    recorder.raised.clear();
    QExposeEvent reached{QRegion(QRect(QPoint(0, 0), main.size()))};
    ASSERT_TRUE(main.windowHandle() && main.windowHandle()->isExposed());
    QCoreApplication::sendEvent(main.windowHandle(), &reached);
    EXPECT_NE(std::find(recorder.raised.begin(), recorder.raised.end(), &w), recorder.raised.end()) << "reaching the screen";
    // Beside it, the panel is left where it stands in the stacking.
    main.move(room.topLeft() + QPoint(w.frameGeometry().width() + 10, 0));
    recorder.raised.clear();
    QCoreApplication::sendEvent(main.windowHandle(), &reached);
    EXPECT_TRUE(recorder.raised.empty());
}

TEST_F(ScenesPanelTest, ASkinPlacesTheWindowsControls) {
    write("Skins/Plain.skn",
          "Skin=Plain\r\n"
          "MainWindowMenuX=400\r\nmainwindowmenuy=315\r\nMainWindowExitButtonWidth=80\r\n"
          "MainPicWidth=600\r\n"
          "SceneWindowListBoxWidth=150\r\n"
          "ChatWindowWidth=640\r\nChatWindowZuvaTextX=12.5\r\nChatWindowUserTextHeight=41\r\n"
          "ConsoleBorderX=33\r\nConsoleUserTextWidth=77\r\n"
          "MainWindowMenuWidth=wide\r\nMainWindowMenuHeight=63\r\n");
    MainWindow& main = mainWindow();
    main.resize(1000, 500);
    ScenesPanel& w = scenesPanel();
    presenter().shown.clear();
    w.applySkin("Plain");
    auto& v = zv::programState();
    EXPECT_EQ(v.currentSkinName, "Plain");
    EXPECT_EQ(main.menuPicture->x(), 500);     // 400 of 800 on a 1000-pixel window
    EXPECT_EQ(main.menuPicture->y(), 250);     // 315 of 630 on a 500-pixel window, key in small letters
    EXPECT_EQ(main.menuPicture->height(), 50);  // the key after a bad one still applies
    EXPECT_EQ(main.closePicture->width(), 100);
    // The picture's size keys count for one window size only: the picture fills its place in this one.
    EXPECT_EQ(main.scenePicture->geometry(), zv::scenePicturePlace(1000, 500, main.contentsRect().width()));
    EXPECT_EQ(w.sceneList->width(), 150);
    ChatWindow& chat = chatWindow();
    EXPECT_EQ(chat.width(), 640);
    EXPECT_EQ(chat.repliesBox->x(), 12);  // 12.5 goes to the even neighbour
    EXPECT_EQ(chat.inputBox->height(), 41);
    // In the usual window's pixels: this one is 300 wider, so the panel stands 150 further right.
    EXPECT_EQ(main.chatPanel->x(), 33 + 150);
    EXPECT_EQ(main.inputBox->width(), 77);
    // The bad width value is reported once, and the rest of the skin applied.
    ASSERT_EQ(presenter().shown.size(), 1u);
    EXPECT_NE(presenter().shown[0].text.find("Location: QUELLISA.SkinEngine.apply"), std::string::npos);
    EXPECT_FALSE(chat.isVisible());  // nothing asked to detach
}

TEST_F(ScenesPanelTest, ASkinCanDetachTheChat) {
    write("Skins/Away.skn", "FORCEDETACHWINDOW=TRUE\r\n");
    MainWindow& main = mainWindow();
    main.inputBox->setPlainText("half");
    scenesPanel().applySkin("Away");
    EXPECT_TRUE(chatWindow().isVisible());
    EXPECT_EQ(zv::fromQt(chatWindow().inputBox->toPlainText()), "half");
    EXPECT_TRUE(main.chatPanel->isHidden());
}

// Without any skin that can be used the user hears so once, whatever asks for a skin afterwards,
// and the main window keeps its own layout at every size; the first usable skin is taken as the
// stand-in, said once, and its name is the one kept.
TEST_F(ScenesPanelTest, WithoutAUsableSkinTheUserIsToldOnceAndTheOwnLayoutStays) {
    auto& v = zv::programState();
    ScenesPanel& w = scenesPanel();
    MainWindow& main = mainWindow();
    write("Skins/Broken.skn", "Skin=Broken\r\nMainWindowImage=missing.png\r\nMainWindowExitButtonX=0\r\n");
    w.applySkin("Broken");
    ASSERT_EQ(presenter().shown.size(), 1u);
    // Plainly: the skin asked for, why, and that none stands in; no call to reinstall.
    EXPECT_EQ(presenter().shown[0].text.rfind("No skin can be used: the skin \"Broken\" cannot be used (", 0), 0u) << presenter().shown[0].text;
    EXPECT_NE(presenter().shown[0].text.find("missing.png"), std::string::npos) << presenter().shown[0].text;
    EXPECT_NE(presenter().shown[0].text.find("), nor can any other in the folder " + (dataRoot / "Skins").string() +
                                             ". The windows keep the program's own layout."),
              std::string::npos)
        << presenter().shown[0].text;
    EXPECT_EQ(presenter().shown[0].buttons, zv::MessageButtons::Ok);
    w.applySkin("..\\Data\\Settings");
    w.applySkin("Gone");
    EXPECT_EQ(presenter().shown.size(), 1u);
    EXPECT_EQ(main.closePicture->x(), main.width() - 40);  // the own layout, not the broken skin's

    // Resizing without the chosen skin's file keeps the program's own layout, silently.
    v.chosenSkinName = "Gone";
    main.resize(600, 453);
    w.refitSkinToWindowSize();
    EXPECT_EQ(main.closePicture->x(), 560);
    EXPECT_EQ(presenter().shown.size(), 1u);

    write("Skins/Amber.skn", "Skin=Amber\r\n");
    write("Skins/Zinc.skn", "Skin=Zinc\r\n");
    v.currentSkinName = "Gone";
    main.scenePicture->setGeometry(1, 2, 3, 4);
    w.applySkin("Gone");
    // The stand-in places the scene picture where the window's size puts it.
    EXPECT_EQ(main.scenePicture->geometry(), zv::scenePicturePlace(main.width(), main.height(), main.contentsRect().width()));
    EXPECT_EQ(v.chosenSkinName, "Amber");  // the skin on show, for this run only:
    EXPECT_EQ(v.currentSkinName, "Gone");  // the settings keep the user's choice
    ASSERT_EQ(presenter().shown.size(), 2u);
    EXPECT_EQ(presenter().shown[1].text,
              "The skin \"Gone\" cannot be used: there is no file Gone.skn in the Skins folder. The skin \"Amber\" is "
              "shown in its place.");
}

// Without a skin the chat panel stands below the scene picture, inside the window, at the smallest,
// the default and the largest window size, and the controls on it do not cover each other.
TEST_F(ScenesPanelTest, WithoutASkinTheOwnLayoutKeepsTheChatPanelClearOfThePicture) {
    ScenesPanel& w = scenesPanel();
    MainWindow& main = mainWindow();
    write("Skins/Broken.skn", "Skin=Broken\r\nMainWindowImage=missing.png\r\n");
    zv::programState().chosenSkinName = "Broken";
    w.applySkin("Broken");
    for (int width : {200, 700, 1920}) {
        SCOPED_TRACE(width);
        zv::sizeMainWindow(width);
        w.refitSkinToWindowSize();
        zv::placeScenePicture();  // as releasing the size slider does
        const QRect picture = main.scenePicture->geometry(), panel = main.chatPanel->geometry();
        EXPECT_GT(panel.top(), picture.bottom());
        EXPECT_LE(panel.bottom(), main.height() - 1);
        EXPECT_LE(panel.right(), main.width() - 1);
        const QRect onPanel[] = {main.repliesBox->geometry(), main.replaceReplyPicture->geometry(),
                                 main.thinkingPicture->geometry(), main.idleTalkPausePicture->geometry(),
                                 main.inputBox->geometry()};
        for (std::size_t i = 0; i < std::size(onPanel); ++i) {
            EXPECT_TRUE(QRect(QPoint(0, 0), panel.size()).contains(onPanel[i])) << i;
            for (std::size_t j = i + 1; j < std::size(onPanel); ++j)
                EXPECT_FALSE(onPanel[i].intersects(onPanel[j])) << i << " and " << j;
        }
        EXPECT_GT(main.inputBox->width(), 40);
    }
}

TEST_F(ScenesPanelTest, ClosingOnlyHidesThePanel) {
    ScenesPanel& w = scenesPanel();
    w.show();
    w.onCloseClicked();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(zv::formIfLoaded<ScenesPanel>(), &w);
}

// A scene brings its personality only when that memory file can be read: otherwise the personality
// in use stays, so no save can replace the unread file with an empty memory, nor save the memory in
// use under a name whose file is missing.
TEST_F(ScenesPanelTest, AScenesPersonalityLoadsOnlyFromAReadableMemoryFile) {
    auto& v = zv::programState();
    auto& scene = zv::currentScene();
    auto& texts = zv::personalityTexts();
    v.engineInUse = true;
    v.personalityName = "Ada";
    write("Scenes/Day.scn", "Associated=Bea;BG=a.jpg;");
    write("Personalities/Bea.mem", "Bea speaks.\r\n");
    write("Personalities/Bea.dt2", "{x|y}");
    std::filesystem::create_directories(dataRoot / "Personalities/Cal.mem");  // there, but no readable file
    write("Personalities/Ada.mem", "Ada's own words.\r\n");
    struct Case {
        const char* named;
        const char* message;
    };
    const Case cases[] = {
        {"Cal", "The memory file of Cal could not be read"},
        {"Nobody", "Personality file is missing!"},
        {"..\\Personalities\\Ada", "Personality file is missing!"},  // no file of the folder has that name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        write("Scenes/Night.scn", std::string("Associated=") + c.named + ";BG=a.jpg;");
        presenter().shown.clear();
        v.currentSceneName = "Night";
        zv::loadScene();
        EXPECT_TRUE(scene.hasPersonality);
        EXPECT_EQ(v.personalityName, "Ada");
        EXPECT_FALSE(engine.called("LoadMemory"));
        EXPECT_TRUE(shownText(c.message));
    }

    presenter().shown.clear();
    v.currentSceneName = "Day";
    zv::loadScene();
    EXPECT_EQ(v.personalityName, "Bea");
    EXPECT_EQ(engine.argsOf("LoadMemory"), "\"Bea speaks.\r\n\"");
    EXPECT_EQ(texts.memoryText, "Bea speaks.\r\n\r\n");  // the copy ends in one blank line
    EXPECT_TRUE(presenter().shown.empty());
}

TEST(SkinValues, NumbersMayStandBetweenBlanksAndNothingElse) {
    EXPECT_EQ(zv::skinWhole16("  12 "), 12);
    EXPECT_EQ(zv::skinWhole16(" 12.5"), 12);  // halves go to the even neighbour
    EXPECT_EQ(zv::skinWhole32("70000  "), 70000);
    EXPECT_DOUBLE_EQ(zv::skinNumber("  2.5  "), 2.5);
    struct Case {
        const char* value;
        int error;
    };
    for (const Case& c : {Case{"   ", 13}, Case{" 1 2 ", 13}, Case{"12px", 13}, Case{" 40000 ", 6}}) {
        try {
            zv::skinWhole16(c.value);
            ADD_FAILURE() << "no error for [" << c.value << "]";
        } catch (const zv::AppError& e) {
            EXPECT_EQ(e.number(), c.error) << '[' << c.value << ']';
        }
    }
}

class PersonalityChooserTest : public zvtest::WindowsTest {};

TEST_F(PersonalityChooserTest, ListsPersonalitiesAndShowsTheLoadedOnesNote) {
    write("Personalities/Zed.mem", "");
    write("Personalities/Ada.mem", "");
    write("Personalities/Ada.not", "First line\r\nsecond line");
    write("Personalities/Ada.dt2", "");
    zv::programState().personalityName = "Ada";
    zv::programState().autosaveMinutes = 5;
    PersonalityChooser& w = personalityChooser();
    ASSERT_EQ(w.personalityList->count(), 2);
    EXPECT_EQ(w.personalityList->item(0)->text(), "Ada");
    EXPECT_EQ(w.loadedPersonalityLabel->text(), "Ada");
    // The note keeps its lines (they were once glued into one).
    EXPECT_EQ(w.noteBox->toPlainText(), "First line\nsecond line");
    EXPECT_EQ(zv::personalityTexts().note, "First line\r\nsecond line");
    EXPECT_EQ(w.autosaveMinutesBox->text(), "5");
    EXPECT_TRUE(w.autosaveTimer->enabled());
    EXPECT_TRUE(zv::chat::chatTurn().conversation().userInterrupted);

    // A name without a note leaves the box empty.
    w.personalityList->setCurrentRow(1);
    EXPECT_TRUE(w.noteBox->toPlainText().isEmpty());
    EXPECT_EQ(zv::personalityTexts().note, "");
}

// Loaded hidden at start-up, the chooser offers each time it is shown what the folder holds then,
// keeping the name chosen and the note being edited.
TEST_F(PersonalityChooserTest, ShowingListsThePersonalitiesAddedSinceItLoaded) {
    write("Personalities/Ada.mem", "");
    write("Personalities/Zed.mem", "");
    write("Personalities/Zed.not", "Zed's note");
    PersonalityChooser& w = personalityChooser();
    ASSERT_EQ(w.personalityList->count(), 2);
    w.personalityList->setCurrentRow(1);
    w.noteBox->setPlainText("Zed's note, edited");
    write("Personalities/Bea.mem", "");
    w.show();
    ASSERT_EQ(w.personalityList->count(), 3);
    EXPECT_EQ(w.personalityList->item(1)->text(), "Bea");
    ASSERT_NE(zv::chosenItem(w.personalityList), nullptr);
    EXPECT_EQ(zv::chosenItem(w.personalityList)->text(), "Zed");
    EXPECT_EQ(w.noteBox->toPlainText(), "Zed's note, edited");

    w.hide();
    std::filesystem::remove(dataRoot / "Personalities/Zed.mem");
    w.show();
    ASSERT_EQ(w.personalityList->count(), 2);
    EXPECT_EQ(zv::chosenItem(w.personalityList), nullptr);
    EXPECT_EQ(zv::personalityTexts().note, "Zed's note, edited");
}

TEST_F(PersonalityChooserTest, AutosaveIntervalBox) {
    std::vector<TypedBoxCase> cases = typedBoxCases("autosave minutes");
    // Autosave every -100 minutes is no interval: refused, naming the range taken.
    cases.push_back({"-100", 7, "7", "The autosave minutes \"-100\" is out of range. Nothing was changed: type a whole number from 0 to 32767. It stays 7."});
    cases.push_back({"x", 7, "7", "The autosave minutes \"x\" is not a number."});
    PersonalityChooser* w = nullptr;
    checkTypedNumberBox(
        [&] {
            w = &personalityChooser();
            w->show();
            return w->autosaveMinutesBox;
        },
        [&] { w->unload(); }, [] { return zv::programState().autosaveMinutes; }, cases);
}

TEST_F(PersonalityChooserTest, AutosaveFallsOnEveryIntervalPlusOneTick) {
    auto& v = zv::programState();
    v.engineInUse = true;
    v.personalityName = "Ada";
    PersonalityChooser& w = personalityChooser();
    w.autosaveMinutesBox->setText("2");
    engine.calls.clear();
    std::vector<int> savedAt;
    for (int tick = 1; tick <= 7; ++tick) {
        const int before = count("GetMemoryLength");
        w.onAutosaveTick();
        zv::finishPersonalityAutosave();
        if (count("GetMemoryLength") > before) savedAt.push_back(tick);
    }
    EXPECT_EQ(savedAt, (std::vector<int>{3, 6}));
    EXPECT_TRUE(std::filesystem::exists(dataRoot / "Personalities/Ada.mem"));
}

TEST_F(PersonalityChooserTest, LoadingAsksSavesTheCurrentOneAndNeverLoadsAnUnreadableMemory) {
    auto& v = zv::programState();
    v.engineInUse = true;
    v.personalityName = "Ada";
    write("Personalities/Bea.mem", "Bea speaks.\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n");
    write("Personalities/Bea.dt2", "{x|y}");
    write("Personalities/Bea.not", "Bea's note");
    PersonalityChooser& w = personalityChooser();
    w.minutesSinceAutosave = 4;
    w.onLoadPersonalityClicked();  // nothing selected
    EXPECT_TRUE(presenter().showed("Please choose a personality."));
    EXPECT_TRUE(w.autosaveTimer->enabled());

    w.personalityList->setCurrentRow(0);  // Bea
    presenter().answers = {zv::MessageResult::No};
    w.onLoadPersonalityClicked();
    EXPECT_EQ(v.personalityName, "Ada");
    EXPECT_EQ(w.minutesSinceAutosave, 4);

    presenter().answers = {zv::MessageResult::Yes};
    engine.calls.clear();
    w.onLoadPersonalityClicked();
    EXPECT_TRUE(presenter().showed("Do you want to load Bea?"));
    EXPECT_TRUE(engine.called("GetMemoryLength"));  // the current one saved first
    EXPECT_EQ(v.personalityName, "Bea");
    EXPECT_EQ(engine.argsOf("LoadDT2"), "\"{x|y}\"");
    EXPECT_EQ(w.loadedPersonalityLabel->text(), "Bea");
    EXPECT_EQ(w.noteBox->toPlainText(), "Bea's note");
    EXPECT_EQ(w.minutesSinceAutosave, 0);
    EXPECT_TRUE(w.autosaveTimer->enabled());

    // A listed memory file that cannot be read stops the load.
    std::filesystem::remove(dataRoot / "Personalities/Bea.mem");
    std::filesystem::create_directories(dataRoot / "Personalities/Cal.mem");
    w.personalityList->clear();
    w.personalityList->addItem("Cal");
    w.personalityList->setCurrentRow(0);
    presenter().answers = {zv::MessageResult::Yes};
    engine.calls.clear();
    w.onLoadPersonalityClicked();
    EXPECT_EQ(v.personalityName, "Bea");
    EXPECT_FALSE(engine.called("LoadMemory"));
    EXPECT_TRUE(shownText("could not be read"));
    EXPECT_TRUE(w.autosaveTimer->enabled());
}

// The save before another personality loads: a file that cannot be written is told in plain words
// (it would otherwise pass for saved while the load replaces the memory), and the other files of
// the personality are still written.
TEST_F(PersonalityChooserTest, AFailedSaveBeforeALoadIsToldAndTheOtherFilesStillWritten) {
    auto& v = zv::programState();
    v.engineInUse = true;
    v.personalityName = "Ada";
    engine.outputs["GetMemoryString"] = "Ada learnt this.\r\n\r\n";
    engine.outputs["GetDT2String"] = "%sun{moon|}\r\n";
    std::filesystem::create_directories(dataRoot / "Personalities/Ada.mem");  // cannot be replaced
    write("Personalities/Bea.mem", "Bea speaks.\r\n");
    write("Personalities/Bea.dt2", "{x|y}");
    PersonalityChooser& w = personalityChooser();
    w.personalityList->setCurrentRow(0);  // Ada.mem is no file: only Bea is listed
    ASSERT_EQ(zv::fromQt(w.personalityList->currentItem()->text()), "Bea");
    presenter().answers = {zv::MessageResult::Yes, zv::MessageResult::Ignore};  // then Go On Without It
    w.onLoadPersonalityClicked();
    EXPECT_TRUE(shownText("Personalities/Ada.mem could not be written"));
    EXPECT_FALSE(shownText("Location: QUELLISA."));
    EXPECT_EQ(read("Personalities/Ada.dt2"), "%sun{moon|}\r\n\r\n");
    EXPECT_EQ(v.personalityName, "Bea");  // going on without it loads Bea
}

TEST_F(PersonalityChooserTest, TheNoteIsSavedForTheLoadedPersonality) {
    auto& v = zv::programState();
    v.personalityName = "Ada";
    PersonalityChooser& w = personalityChooser();
    w.noteBox->setPlainText("Kind and calm.");
    presenter().answers = {zv::MessageResult::Yes};
    w.onSaveNoteClicked();
    EXPECT_TRUE(presenter().showed("Do you want to save the note for Ada Personality?"));
    EXPECT_EQ(read("Personalities/Ada.not"), "Kind and calm.\r\n");
}

// Save Note asks about and writes the personality whose note the box shows: another one clicked
// in the list gets its own note and the one in use keeps its own; back on the one in use, the note
// is the one in use's again. One whose files went since it was listed gets none, and is told.
TEST_F(PersonalityChooserTest, TheNoteIsSavedForThePersonalityWhoseNoteIsShown) {
    auto& v = zv::programState();
    write("Personalities/Dan.mem", "Dan speaks.\r\n");
    write("Personalities/Dan.not", "Dan's own note");
    write("Personalities/Bob.mem", "Bob speaks.\r\n");
    write("Personalities/Eve.mem", "Eve speaks.\r\n");
    write("Personalities/Eve.not", "Eve's note");
    v.personalityName = "Dan";
    struct Case {
        const char* clicked;  // nullptr: no click, the one in use's note shows
        const char* typed;
        const char* savedAs;  // whose .not the note goes to; nullptr: none
    } cases[] = {
        {"Bob", "Bob likes trains.", "Bob"},
        {"Eve", "Eve, edited.", "Eve"},
        {nullptr, "Dan, edited.", "Dan"},
        {"Dan", "Dan again.", "Dan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        zv::destroyAllFormsForTests();
        std::map<std::string, std::string> before;
        for (const char* name : {"Dan", "Bob", "Eve"}) before[name] = read(std::string("Personalities/") + name + ".not");
        PersonalityChooser& w = personalityChooser();
        if (c.clicked) w.personalityList->setCurrentItem(w.personalityList->findItems(c.clicked, Qt::MatchExactly).front());
        w.noteBox->setPlainText(c.typed);
        presenter().shown.clear();
        presenter().answers = {zv::MessageResult::Yes};
        w.onSaveNoteClicked();
        EXPECT_TRUE(presenter().showed(std::string("Do you want to save the note for ") + c.savedAs + " Personality?"));
        for (const char* name : {"Dan", "Bob", "Eve"}) {
            const std::string note = read(std::string("Personalities/") + name + ".not");
            EXPECT_EQ(note, std::string(name) == c.savedAs ? std::string(c.typed) + "\r\n" : before[name]) << name;
        }
        EXPECT_EQ(v.personalityName, "Dan");
        EXPECT_EQ(w.loadedPersonalityLabel->text(), "Dan");
    }

    // Bob's memory goes while his note is shown: nothing is written, and the user is told why.
    zv::destroyAllFormsForTests();
    PersonalityChooser& w = personalityChooser();
    w.personalityList->setCurrentItem(w.personalityList->findItems("Bob", Qt::MatchExactly).front());
    std::filesystem::remove(dataRoot / "Personalities/Bob.mem");
    std::filesystem::remove(dataRoot / "Personalities/Bob.not");
    w.noteBox->setPlainText("Nobody's note.");
    presenter().shown.clear();
    presenter().answers = {zv::MessageResult::Yes};
    w.onSaveNoteClicked();
    EXPECT_TRUE(shownText("The personality Bob is no longer in the Personalities folder"));
    EXPECT_FALSE(std::filesystem::exists(dataRoot / "Personalities/Bob.not"));
    EXPECT_EQ(read("Personalities/Dan.not"), "Dan again.\r\n");
    EXPECT_TRUE(w.personalityList->findItems("Bob", Qt::MatchExactly).isEmpty());
}

// Whichever way loads a personality, the chooser shows that personality's note (none: an empty
// box), so Save Note never writes the note of the one before into the new one's file.
TEST_F(PersonalityChooserTest, EveryWayThatLoadsAPersonalityShowsThatOnesNote) {
    auto& v = zv::programState();
    write("Personalities/Ada.mem", "Ada speaks.\r\n");
    write("Personalities/Ada.not", "Ada's note");
    write("Personalities/Bea.mem", "Bea speaks.\r\n");
    write("Personalities/Bea.dt2", "");
    write("Scenes/Day.scn", "Associated=Bea;BG=a.jpg;");
    const auto loadSceneOfBea = [&v] {
        v.currentSceneName = "Day";
        zv::loadScene();
    };
    struct Way {
        const char* name;
        const char* loads;
        std::function<void()> load;
    };
    const Way ways[] = {
        {"the load button", "Bea",
         [] {
             PersonalityChooser& w = personalityChooser();
             w.personalityList->setCurrentItem(w.personalityList->findItems("Bea", Qt::MatchExactly).front());
             presenter().answers = {zv::MessageResult::Yes};
             w.onLoadPersonalityClicked();
         }},
        {"a scene, the chooser open", "Bea", loadSceneOfBea},
        {"a scene, the chooser opened afterwards", "Bea",
         [&] {
             ASSERT_TRUE(personalityChooser().unload());
             loadSceneOfBea();
         }},
        {"a new personality", "Nova",
         [] {
             auto& created = zv::form<NewPersonalityWindow>();
             created.nameBox->setText("Nova");
             created.onCreateClicked();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        zv::destroyAllFormsForTests();
        std::filesystem::remove(dataRoot / "Personalities/Bea.not");
        std::filesystem::remove(dataRoot / "Personalities/Nova.mem");
        v.engineInUse = true;
        v.personalityName = "Ada";
        v.currentSceneName.clear();
        ASSERT_EQ(personalityChooser().noteBox->toPlainText(), "Ada's note");
        way.load();
        ASSERT_EQ(v.personalityName, way.loads);
        PersonalityChooser& w = personalityChooser();
        EXPECT_EQ(zv::fromQt(w.loadedPersonalityLabel->text()), way.loads);
        EXPECT_TRUE(w.noteBox->toPlainText().isEmpty());
        EXPECT_EQ(zv::personalityTexts().note, "");
        presenter().answers = {zv::MessageResult::Yes};
        w.onSaveNoteClicked();
        EXPECT_EQ(read(std::string("Personalities/") + way.loads + ".not"), "\r\n");
        EXPECT_EQ(read("Personalities/Ada.not"), "Ada's note");
        std::filesystem::remove(dataRoot / (std::string("Personalities/") + way.loads + ".not"));
    }
}

TEST_F(PersonalityChooserTest, ClosingStopsTheClockAndClearsTheInterruption) {
    PersonalityChooser& w = personalityChooser();
    EXPECT_TRUE(w.unload());
    EXPECT_FALSE(zv::chat::chatTurn().conversation().userInterrupted);
}

class EngineWindows : public zvtest::WindowsTest {};
class MindTuningList : public zvtest::WindowsTest {};

TEST_F(EngineWindows, AddOnDataSwitch) {
    auto& v = zv::programState();
    AddOnDataWindow& w = addOnDataWindow();
    w.addOnDataCheck->setChecked(true);
    EXPECT_FALSE(w.addOnDataCheck->isChecked());
    EXPECT_FALSE(v.addOnWordDataOn);
    EXPECT_EQ(engine.argsOf("SetFractalRelType"), "0");
    EXPECT_TRUE(presenter().showed(
        "Virirad Eviv is missing. Please download a new version by clicking the 'Check For Update' button below."));

    write("Data/tdat1.dt4", "{a|b}XY");
    engine.calls.clear();
    w.addOnDataCheck->setChecked(true);
    // The data is read and handed over beside the windows.
    QElapsedTimer clock;
    clock.start();
    while (w.importRunning() && clock.elapsed() < 10000) zvtest::nextEvents();
    EXPECT_EQ(callNames(), (std::vector<std::string>{"LoadWW3", "SetFractalRelType"}));
    EXPECT_EQ(engine.argsOf("LoadWW3"), "\"{a|b}\"");
    EXPECT_EQ(engine.argsOf("SetFractalRelType"), "1");
    EXPECT_TRUE(v.addOnWordDataOn);
    w.addOnDataCheck->setChecked(false);
    EXPECT_FALSE(v.addOnWordDataOn);
    EXPECT_EQ(engine.argsOf("SetFractalRelType"), "0");

    // The weight reaches the engine on a click only, not when code sets it.
    engine.calls.clear();
    w.addOnWeightSlider->setValue(3);
    EXPECT_TRUE(engine.calls.empty());
    emit w.addOnWeightSlider->clicked();
    EXPECT_EQ(v.addOnWordDataWeight, 3);
    EXPECT_EQ(engine.argsOf("SetWW3Multiplier"), "3");
}

TEST_F(EngineWindows, WordWeightMultiplier) {
    auto& v = zv::programState();
    v.wordWeightMultiplier = 4;
    WordWeightsWindow& w = wordWeightsWindow();
    EXPECT_EQ(w.weightValueSlider->value(), 4);
    EXPECT_EQ(w.statusLabel->text(), "Ready");
    w.weightValueSlider->setValue(0);  // the minimum is 1
    EXPECT_EQ(v.wordWeightMultiplier, 1);
    EXPECT_EQ(engine.argsOf("SetWW3MultiplierB"), "1");
}

TEST_F(EngineWindows, BallModesExcludeEachOtherAndTheCountIsTakenOnOrOff) {
    auto& balls = zv::magicBalls();
    MagicBallWindow& w = magicBallWindow();
    w.swarmCheck->setChecked(true);
    w.bounceCheck->setChecked(true);
    EXPECT_TRUE(balls.bounce);
    EXPECT_FALSE(balls.swarm);
    EXPECT_FALSE(w.swarmCheck->isChecked());
    w.ballSoundsCheck->setChecked(true);
    EXPECT_TRUE(balls.soundsOn);

    balls.count = 1;
    w.ballCountOptions[4]->setChecked(true);
    EXPECT_EQ(balls.count, 4);  // kept for the switch
    balls.on = true;
    w.ballCountOptions[3]->setChecked(true);
    EXPECT_EQ(balls.count, 3);
}

}  // namespace

namespace {

using zvtest::focusList;

TEST_F(ScenesPanelTest, FocusingTheSceneListLoadsNoScene) {
    write("Scenes/Night.scn", "BG=a.jpg;TP=t.jpg;TF=3;");
    write("Scenes/Day.scn", "BG=a.jpg;");
    auto& v = zv::programState();
    v.startupDone = true;
    v.currentSceneName = "Night";
    ScenesPanel& w = scenesPanel();
    focusList(w, w.sceneList);
    ASSERT_TRUE(w.sceneList->hasFocus());
    EXPECT_EQ(v.currentSceneName, "Night");
    // A key that moves the choice is a click.
    QTest::keyClick(w.sceneList, Qt::Key_Down);
    EXPECT_EQ(v.currentSceneName, zv::fromQt(w.sceneList->currentItem()->text()));
    EXPECT_EQ(w.selectedSceneRow, w.sceneList->currentRow());
}

TEST_F(PersonalityChooserTest, FocusingTheListKeepsTheNoteBeingEdited) {
    write("Personalities/Ada.mem", "x\r\n");
    write("Personalities/Ada.not", "Ada's note");
    write("Personalities/Bea.mem", "y\r\n");
    zv::programState().personalityName = "Bea";
    PersonalityChooser& w = personalityChooser();
    w.noteBox->setPlainText("Bea is half writ");
    focusList(w, w.personalityList);
    ASSERT_TRUE(w.personalityList->hasFocus());
    EXPECT_EQ(w.noteBox->toPlainText(), "Bea is half writ");
    EXPECT_EQ(zv::personalityTexts().note, "Bea is half writ");
}

TEST_F(MindTuningList, FocusingTheProfileListKeepsTheNote) {
    write("Data/A.mtd", "Profile=A:01,\r\nANoteBegin--note A--ANoteEnd\r\n");
    MindTuningWindow& w = mindTuningWindow();
    w.profileNoteBox->setPlainText("mine");
    focusList(w, w.profileList);
    ASSERT_TRUE(w.profileList->hasFocus());
    EXPECT_EQ(w.profileNoteBox->toPlainText(), "mine");
    w.onDeleteProfileClicked();  // nothing chosen: nothing deleted
    EXPECT_TRUE(std::filesystem::exists(dataRoot / "Data/A.mtd"));
}

}  // namespace
