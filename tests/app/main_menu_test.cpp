// The main popup menu: its nineteen items in order, the popup itself, what each item does, with
// the 3D and full-screen rules, against recorded services and against the real windows, and the
// list of windows the menus can open.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <set>

#include "3d/shared/three_d_state.h"
#include "shell/fullscreen_wiring.h"
#include "shell/room_wiring.h"
#include "shell/three_d_views_wiring.h"
#include "awareness/awareness_window.h"
#include "chat/chat_window.h"
#include "shell/main_window.h"
#include "3d/room/room_program.h"
#include "3d/room/room_window.h"
#include "shell/talking_head_window.h"
#include "shell/main_menu.h"
#include "options/options_window.h"
#include "personality/mind_tuning_window.h"
#include "3d/fullscreen/fullscreen_program.h"
#include "3d/fullscreen/fullscreen_window.h"
#include "scenes/scenes_panel.h"
#include "web/news_window.h"
#include "windows_fixture.h"

namespace {

// The started view as the recorded calls name it.
std::string viewName(StartingView view) {
    // None leaves the switch for the final return, which also catches a value outside the enum.
    switch (view) {
        case StartingView::Room: return "room";
        case StartingView::Head: return "head";
        case StartingView::HeadBesideNews: return "head beside news";
        case StartingView::Dream: return "dream";
        case StartingView::None: break;
    }
    return "none";
}

using zvtest::presenter;

// Takes the place of the windows and 3D views behind the menu. Each action is added to calls as
// text, in order, so a test can compare the whole sequence an item causes; roomBuilt() and
// fullscreenReady() are questions the menu asks, and they are not recorded.
class RecordingMenuServices : public MainMenuServices {
public:
    std::vector<std::string> calls;
    void show(MenuWindow window, std::optional<MenuWindow> owner) override {
        calls.push_back(std::string("show ") + menuWindowName(window) +
                        (owner ? std::string(" owned by ") + menuWindowName(*owner) : ""));
    }
    // Like the real one: starting the talking head or the dream view marks the 3D view started,
    // starting the room builds it.
    void load3DScene() override {
        // The view is read at the moment of the call, so the menu must set viewToStart before it
        // loads the scene; set afterwards, the text would name the view chosen before.
        calls.push_back("load3DScene " + viewName(threeDState().viewToStart));
        if (threeDState().viewToStart != StartingView::Room) threeDState().viewStarted = true;
        else builtRoom = true;
    }
    bool roomBuilt() override { return builtRoom; }
    // Set by load3DScene and kept across run(), so a later choice in the same test finds the room
    // built by an earlier one.
    bool builtRoom = false;
    bool fullscreenReady() override { return fullscreenSetUp; }
    // Tests set this by hand; initFullscreen3d does not turn it on here.
    bool fullscreenSetUp = false;
    void initFullscreen3d() override { calls.push_back("initFullscreen3d"); }
    void loadFullScene() override { calls.push_back("loadFullScene"); }
    void openBrowser(const std::string& target) override { calls.push_back("openBrowser " + target); }
};

// Runs the menu against the recorder. The 3D state is global to the process, so it is reset before
// and after each test; otherwise a view started in one test would count as started in the next.
class MainMenuTest : public zvtest::WindowsTest {
protected:
    RecordingMenuServices services;
    void SetUp() override {
        WindowsTest::SetUp();
        threeDState() = ThreeDState{};
        // MainMenu is given a pointer to a member of this fixture, so TearDown has to take it back
        // before the fixture is destroyed. A test that wants the real windows passes nullptr
        // itself.
        MainMenu::setServices(&services);
    }
    void TearDown() override {
        MainMenu::setServices(nullptr);
        threeDState() = ThreeDState{};
        WindowsTest::TearDown();
    }
    std::vector<std::string> run(const std::string& caption) {
        // Clearing first means the returned list holds the calls of this one item; it is a copy,
        // so the next run does not change it.
        services.calls.clear();
        mainMenu().runItem(caption);
        return services.calls;
    }
};

TEST_F(MainMenuTest, HasTheNineteenItemsInOrder) {
    std::vector<std::string> captions, handlers;
    for (const MainMenu::Item& item : MainMenu::menuItems()) {
        captions.emplace_back(item.caption);
        handlers.emplace_back(item.handlerName);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{
                            "Main Options", "Go Fullscreen", "PRO", "Awareness", "News", "Zuva 3D", "Heads 3D",
                            "Virirad Eviv", "Choose Personality", "New Personality", "Dream Portal",
                            "Detach Chat Window", "Magic Ball", "I Say You Say", "SpellChecker",
                            "Read Text File", "Chat Log", "Scene Manager", "Help"}));
    // The indexes count from 0 in the caption list above: 1 is Go Fullscreen, 6 is Heads 3D and 13
    // is I Say You Say.
    EXPECT_EQ(handlers[1], "onFullscreenChosen");
    EXPECT_EQ(handlers[6], "onTalkingHead3dChosen");
    EXPECT_EQ(handlers[13], "onReplyRulesChosen");
}

TEST_F(MainMenuTest, ThePopupOffersTheItemsAndRunsTheChosenOne) {
    MainMenu::setServices(nullptr);  // the real windows
    std::vector<QString> offered;
    // popUp() returns only after the menu has closed, so the choice has to be made from inside its
    // event loop, by this timer.
    QTimer driver;
    int tries = 0;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Ticks without a menu are counted up to 100, about one second at 10 ms each. Then the
        // timer stops, and the size check after popUp() fails on the empty list.
        if (!menu && ++tries < 100) return;
        driver.stop();
        if (!menu) return;
        for (QAction* a : menu->actions()) {
            offered.push_back(a->text());
            // Return triggers the active action, so the item must be made active before the key is
            // sent.
            if (a->text() == "Main Options") menu->setActiveAction(a);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers at once, so the event can live on the stack. The key both runs the
        // item and closes the menu, which lets popUp() return.
        QApplication::sendEvent(menu, &enter);
    });
    driver.start(10);
    mainMenu().popUp();
    // Must stop the test on failure, since front() and back() of an empty vector are undefined.
    ASSERT_EQ(offered.size(), 19u);
    EXPECT_EQ(offered.front(), "Main Options");
    EXPECT_EQ(offered.back(), "Help");
    // Checked before optionsWindow(), which returns a reference and so could not report that no
    // window had been made.
    ASSERT_NE(zv::formIfLoaded<OptionsWindow>(), nullptr);
    EXPECT_TRUE(optionsWindow().isVisible());
}

TEST_F(MainMenuTest, EachWindowItemShowsItsWindow) {
    struct Case {
        const char* caption;
        const char* call;
    } cases[] = {{"Main Options", "show Options"},
                 {"PRO", "show MindTuning"},
                 {"Awareness", "show AwarenessEditor"},
                 {"News", "show News"},
                 {"Virirad Eviv", "show AddOnData"},
                 {"Choose Personality", "show PersonalityChooser"},
                 {"New Personality", "show NewPersonality"},
                 {"Magic Ball", "show MagicBall"},
                 {"I Say You Say", "show ReplyRules"},
                 {"SpellChecker", "show SpellingCorrections"},
                 {"Read Text File", "show ReadTextFile"},
                 {"Chat Log", "show ChatLog"},
                 {"Scene Manager", "show Scenes"},
                 {"Help", "openBrowser Docs\\Docs.html"}};
    // One call per item, with no owner. This test does not set startupDone, so these items do not
    // wait for the greeting; the four 3D and full-screen items are checked in the tests below.
    for (const Case& c : cases) EXPECT_EQ(run(c.caption), std::vector<std::string>{c.call}) << c.caption;
    EXPECT_TRUE(run("").empty());  // a dismissed menu
}

TEST_F(MainMenuTest, ThreeDItemsWaitForTheGreeting) {
    for (const char* caption : {"Zuva 3D", "Heads 3D", "Dream Portal"}) {
        EXPECT_TRUE(run(caption).empty()) << caption;
        // The refused choice is not remembered either: neither the view to start nor the render
        // loop changes.
        EXPECT_EQ(threeDState().viewToStart, StartingView::None) << caption;
        EXPECT_FALSE(threeDState().renderLoopOn) << caption;
    }
    EXPECT_TRUE(presenter().shown.empty());
}

TEST_F(MainMenuTest, ThreeDItemsStartTheirViews) {
    auto& d = threeDState();
    // Opens the gate that the test above finds closed.
    zv::programState().startupDone = true;

    // The room builds itself each time while neither the head nor the dream view has started.
    EXPECT_EQ(run("Zuva 3D"), (std::vector<std::string>{"show Room3d", "load3DScene room"}));
    // The recorder already reports the room as built, yet it is built again, because starting the
    // room leaves viewStarted false. Both must be true before the build is left out.
    EXPECT_EQ(run("Zuva 3D"), (std::vector<std::string>{"show Room3d", "load3DScene room"}));
    EXPECT_TRUE(d.renderLoopOn);

    // The dream view says its version every time but starts only once.
    EXPECT_EQ(run("Dream Portal"), (std::vector<std::string>{"show DreamView", "load3DScene dream"}));
    // The first choice set viewStarted, so the second one shows the window without loading.
    EXPECT_EQ(run("Dream Portal"), std::vector<std::string>{"show DreamView"});
    int versions = 0;
    // The comparison adds 0 or 1, so other messages do not disturb the count; two choices give 2.
    for (const auto& m : presenter().shown) versions += m.text == "ZuvaLand v1.01";
    EXPECT_EQ(versions, 2);

    // Once a view has started, the room window shows without a new build.
    EXPECT_EQ(run("Zuva 3D"), std::vector<std::string>{"show Room3d"});
    // The choice is stored even when nothing is loaded; before this run it was still Dream.
    EXPECT_EQ(d.viewToStart, StartingView::Room);

    // The talking head loads every time, its editor and the chat window owned by the head window.
    const std::vector<std::string> head = {"show TalkingHeadOptions owned by TalkingHead", "show TalkingHead",
                                           "show Chat owned by TalkingHead", "load3DScene head"};
    EXPECT_EQ(run("Heads 3D"), head);
    // Unlike the dream view, the head loads again although viewStarted is already true.
    EXPECT_EQ(run("Heads 3D"), head);
}

TEST_F(MainMenuTest, TheRoomIsBuiltWhenChosenAfterTheTalkingHead) {
    zv::programState().startupDone = true;
    run("Heads 3D");
    // The head has set viewStarted while the room is still unbuilt, so that flag alone must not
    // decide whether to build.
    ASSERT_TRUE(threeDState().viewStarted);
    EXPECT_EQ(run("Zuva 3D"), (std::vector<std::string>{"show Room3d", "load3DScene room"}));
    EXPECT_TRUE(threeDState().renderLoopOn);
    // Built once: opening it again only brings the window forward, and its frames come again
    // even when the last view's close had stopped them.
    threeDState().renderLoopOn = false;
    EXPECT_EQ(run("Zuva 3D"), std::vector<std::string>{"show Room3d"});
    EXPECT_TRUE(zv::three_d::renderLoopRunning());
    threeDState().renderLoopOn = false;
    // The head's start counts for the dream view too: nothing is loaded, but the frames start
    // again.
    EXPECT_EQ(run("Dream Portal"), std::vector<std::string>{"show DreamView"});
    EXPECT_TRUE(zv::three_d::renderLoopRunning());
    threeDState().renderLoopOn = false;
}

TEST_F(MainMenuTest, GoFullscreen) {
    // The full-screen set-up runs once, also when another 3D view made the engine before.
    struct Case {
        bool skipInfo, engineReady, fullscreenSetUp;
        const char* call;
    } cases[] = {{true, false, false, "initFullscreen3d"},
                 {true, true, false, "initFullscreen3d"},
                 {true, true, true, "loadFullScene"},
                 {false, false, false, "show FullscreenInfo"},
                 {false, true, true, "show FullscreenInfo"}};
    // With the info window skipped, only fullscreenSetUp decides: rows one and two differ in
    // engineReady and still give the same call. With it not skipped, the info window comes first,
    // whether or not the set-up is done.
    for (const Case& c : cases) {
        zv::programState().hideFullscreenInfo = c.skipInfo;
        // Turned off for each row, so that the check below sees what this run did and not the row
        // before.
        mainWindow().setFullscreenOn(false);
        threeDState().engineReady = c.engineReady;
        services.fullscreenSetUp = c.fullscreenSetUp;
        // Starts on, so the check below proves that going full screen stops the frames of the
        // other 3D views.
        threeDState().renderLoopOn = true;
        EXPECT_EQ(run("Go Fullscreen"), std::vector<std::string>{c.call});
        EXPECT_TRUE(mainWindow().fullscreenOn());
        EXPECT_FALSE(threeDState().renderLoopOn);
    }
}

TEST_F(MainMenuTest, WindowsOfThisVersionOpenAndTheOthersSaySoPlainly) {
    MainMenu::setServices(nullptr);
    mainMenu().runItem("PRO");
    ASSERT_NE(zv::formIfLoaded<MindTuningWindow>(), nullptr);
    EXPECT_TRUE(mindTuningWindow().isVisible());
    mainMenu().runItem("Scene Manager");
    EXPECT_TRUE(scenesPanel().isVisible());
    EXPECT_TRUE(presenter().shown.empty());

    mainMenu().runItem("Awareness");
    ASSERT_NE(zv::formIfLoaded<AwarenessWindow>(), nullptr);
    EXPECT_TRUE(awarenessWindow().isVisible());
    EXPECT_TRUE(presenter().shown.empty());
    mainMenu().runItem("News");
    EXPECT_TRUE(newsWindow().isVisible());
    EXPECT_TRUE(presenter().shown.empty());
    mainMenu().runItem("Go Fullscreen");
    ASSERT_NE(zv::formIfLoaded<FullscreenInfoWindow>(), nullptr);
    EXPECT_TRUE(zv::fullscreen::fullscreenInfoWindow().isVisible());
    // The mode is already on while the info window shows, before any full-screen view is loaded.
    EXPECT_TRUE(mainWindow().fullscreenOn());
    EXPECT_TRUE(presenter().shown.empty());
}

TEST_F(MainMenuTest, TheWindowListGivesEachWindowOnceAndOpensEveryOne) {
    std::set<std::string> names;
    // Sets drop duplicates, so a size equal to the count proves that no two entries share a name
    // or a window.
    std::set<zv::Form*> opened;
    for (int i = 0; i < kMenuWindowCount; ++i) {
        // The cast relies on MenuWindow being numbered from 0 without gaps.
        const auto window = static_cast<MenuWindow>(i);
        names.insert(menuWindowName(window));
        opened.insert(&menuWindow(window));
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(kMenuWindowCount));
    EXPECT_EQ(opened.size(), static_cast<size_t>(kMenuWindowCount));
    // A window added to the list must change this number too. It is not the number of menu items,
    // although both are 19: Help opens no window, and Heads 3D shows three.
    EXPECT_EQ(kMenuWindowCount, 19);
    // The sets above would not notice two windows swapped with each other, so a few are compared
    // directly.
    EXPECT_EQ(&menuWindow(MenuWindow::Room3d), &zv::room::roomWindow());
    EXPECT_EQ(&menuWindow(MenuWindow::Options), &optionsWindow());
    EXPECT_EQ(&menuWindow(MenuWindow::TalkingHead), &talkingHeadWindow());
    EXPECT_EQ(&menuWindow(MenuWindow::Scenes), &scenesPanel());
}

TEST_F(MainMenuTest, HelpOpensOnlyTheDataFoldersDocument) {
    MainMenu::setServices(nullptr);
    // Without the document the user is told which file is missing, and no browser is blamed;
    // nothing is opened elsewhere.
    mainMenu().runItem("Help");
    ASSERT_EQ(presenter().shown.size(), 1u);
    EXPECT_EQ(presenter().shown[0].caption, "File Missing");
    EXPECT_EQ(presenter().shown[0].text, "The file " + (dataRoot / "Docs/Docs.html").string() +
                                             " is missing, so there is nothing to open in your browser.");
    EXPECT_EQ(presenter().shown[0].icon, zv::MessageIcon::Exclamation);

    // With the document there but no program to open it (the offscreen platform opens nothing),
    // the message names the file, not a number.
    write("Docs/Docs.html", "<html></html>");
    // Without this the missing-file message would still be first in the list, and the count would
    // be 2.
    presenter().shown.clear();
    mainMenu().runItem("Help");
    ASSERT_EQ(presenter().shown.size(), 1u);
    EXPECT_EQ(presenter().shown[0].caption, "Browser Unavailable");
    EXPECT_EQ(presenter().shown[0].text, "Zuva4 could not find a file association for " + (dataRoot / "Docs/Docs.html").string() +
                                             " on your system. You should check that your browser is correctly installed "
                                             "and associated with this type of file.");
}

}  // namespace

// An item whose window is open but minimised brings that window back, in front.
TEST_F(MainMenuTest, AnItemBringsBackItsMinimisedWindow) {
    MainMenu::setServices(nullptr);
    struct Case {
        const char* caption;
        // A plain function pointer, so a window is asked for only when its row runs. The lambdas
        // cast their result because they convert to this type only if they return exactly
        // QWidget*.
        QWidget* (*window)();
    };
    const Case cases[] = {
        {"Scene Manager", [] { return static_cast<QWidget*>(&scenesPanel()); }},
        {"Main Options", [] { return static_cast<QWidget*>(&optionsWindow()); }},
        {"Awareness", [] { return static_cast<QWidget*>(&awarenessWindow()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QWidget* window = c.window();
        // Maximised first, because minimising keeps that state underneath. A menu that merely
        // showed the window at normal size would pass the other checks but fail the last one.
        window->showMaximized();
        window->showMinimized();
        // If the platform did not minimise the window, the checks below would pass without the
        // menu restoring anything.
        ASSERT_TRUE(window->isMinimized());
        mainMenu().runItem(c.caption);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isMinimized());
        EXPECT_TRUE(window->isMaximized());  // restored to the state it had
    }
    EXPECT_TRUE(presenter().shown.empty());
}
