// The real program on a desktop, used with the pointer and the keys as a person uses it, on the
// narrow screens: every window it widens stands whole on the screen, the window opened or clicked
// last stands in front of the program's other windows, and the main window's buttons and the
// detached chat's box can be reached, judged by what the X server shows.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cmath>
#include <QStringList>
#include <filesystem>
#include <string>

#include "program_process.h"
#include "x_desktop.h"

namespace {

using zvtest::Desktop;
using zvtest::ShownWindow;

constexpr int kSettleMs = 2500;         // the program's placing watches a window two seconds after it shows
constexpr int kThreeDStartMs = 240000;  // the 3D views start slowly on a software renderer on a busy machine

// The main menu's items, in its order.
const QStringList kMenuItems{"Main Options", "Go Fullscreen", "PRO", "Awareness", "News", "Zuva 3D", "Heads 3D",
                             "Virirad Eviv", "Choose Personality", "New Personality", "Dream Portal", "Detach Chat Window",
                             "Magic Ball", "I Say You Say", "SpellChecker", "Read Text File", "Chat Log", "Scene Manager", "Help"};

// The head's window (once its head is built) and its menu's items, in their order.
constexpr const char* kHeadTitle = "Zuva 3D Beta";
const QStringList kHeadMenuItems{"Avatar Room", "Main Options", "Awareness", "PRO", "Virirad Eviv", "Choose Personality",
                                 "New Personality", "Chat Log", "Help"};

// A key of the installed skin, 0 where it has none.
int skinKey(const Desktop& desktop, const std::string& name) {
    const std::string skin = zvtest::fileText(std::filesystem::path(desktop.home().toStdString()) / "Documents/Zuva4Std/Skins/Zuva.skn");
    const auto at = skin.find("\n" + name + "=");
    return at == std::string::npos ? 0 : std::stoi(skin.substr(at + name.size() + 2));
}

// A place the skin paints on the main window, from the installed skin's keys (in 800ths of the
// window's width and 630ths of its height).
QRect paintedOnMain(const Desktop& desktop, const ShownWindow& main, const std::string& key) {
    const auto value = [&](const std::string& name) { return skinKey(desktop, key + name); };
    const QRect w = main.clientRect;
    return {w.x() + w.width() * value("X") / 800, w.y() + w.height() * value("Y") / 630,
            w.width() * value("Width") / 800, w.height() * value("Height") / 630};
}

// The detached chat's box the user types into, where the installed skin puts it (in pixels).
QRect chatInputBox(const Desktop& desktop, const ShownWindow& chat) {
    const auto value = [&](const std::string& name) { return skinKey(desktop, "ChatWindowUserText" + name); };
    return {chat.clientRect.topLeft() + QPoint(value("X"), value("Y")), QSize(value("Width"), value("Height"))};
}

// The chat panel in the main window where the installed skin puts it (in pixels of the usual window,
// 700 wide): in a larger window it keeps its distance from the window's foot and middle.
QRect chatPanelInMain(const Desktop& desktop, const ShownWindow& main) {
    const auto value = [&](const std::string& name) { return skinKey(desktop, "ConsoleBorder" + name); };
    const QSize usual(700, static_cast<int>(std::lround(700 / 1.325)));
    const QPoint shift(std::max(0, main.clientRect.width() - usual.width()) / 2, std::max(0, main.clientRect.height() - usual.height()));
    return {main.clientRect.topLeft() + QPoint(value("X"), value("Y")) + shift, QSize(value("Width"), value("Height"))};
}

// A box of the chat (`kind`: "ZuvaText" her replies, "UserText" the user's): in the detached chat
// where it shows, else in the main window's chat panel, where the installed skin puts them (in
// pixels; the typed box one line high where the skin gives it no height).
QRect chatBox(Desktop& desktop, const std::string& kind) {
    const auto value = [&](const std::string& name) { return skinKey(desktop, name); };
    const auto box = [&](const std::string& prefix, QPoint origin) {
        const int height = value(prefix + "Height");
        // Inside its frame, whose edge may be dark.
        return QRect(origin + QPoint(value(prefix + "X"), value(prefix + "Y")), QSize(value(prefix + "Width"), height > 0 ? height : 20))
            .adjusted(5, 5, -5, -5);
    };
    if (const std::optional<ShownWindow> chat = desktop.view().window("Zuva")) return box("ChatWindow" + kind, chat->clientRect.topLeft());
    const std::optional<ShownWindow> main = desktop.view().window(Desktop::kMainTitle);
    if (!main) return {};
    return box("Console" + kind, chatPanelInMain(desktop, *main).topLeft());
}

std::vector<QRect> mainButtons(const Desktop& desktop, const ShownWindow& main) {
    return {paintedOnMain(desktop, main, "MainWindowMenu"), paintedOnMain(desktop, main, "MainWindowMinimizeButton"),
            paintedOnMain(desktop, main, "MainWindowExitButton")};
}

std::string shownTitleAt(Desktop& desktop, QPoint at) {
    const std::optional<ShownWindow> shown = desktop.view().shownAt(at);
    return shown ? shown->title : "nothing";
}

// What her reply box shows where the screen shows it, once it holds text.
std::optional<std::vector<uint8_t>> herReplies(Desktop& desktop) {
    const QRect box = chatBox(desktop, "ZuvaText");
    const std::string owner = desktop.view().window("Zuva") ? "Zuva" : Desktop::kMainTitle;
    if (!box.isValid() || shownTitleAt(desktop, box.center()) != owner || !desktop.view().darkPixelIn(box)) return std::nullopt;
    return desktop.view().pixelsIn(box);
}

// News's "3D" and the 3D views do nothing until she has greeted the user, and a busy program shows
// her greeting's text long before it has done speaking it. The user reads her greeting, says hello
// and reads her answer, which comes only once the greeting has run, before going to the Menu.
void greetedAndAnswered(Desktop& desktop) {
    std::optional<std::vector<uint8_t>> greeting;
    ASSERT_TRUE(Desktop::waitFor(
        [&] {
            // Read once it stands still.
            const std::optional<std::vector<uint8_t>> before = greeting;
            greeting = herReplies(desktop);
            return greeting && greeting == before;
        },
        60000))
        << "her greeting never showed\n" << zvtest::describe(desktop.view().stacking());
    desktop.click(chatBox(desktop, "UserText").center());
    desktop.keys({"type", "--delay", "60", "hello"});
    desktop.keys({"key", "Return"});
    ASSERT_TRUE(Desktop::waitFor(
        [&] {
            const std::optional<std::vector<uint8_t>> now = herReplies(desktop);
            return now && now != greeting;
        },
        kThreeDStartMs))
        << "she never answered the user's hello\n" << zvtest::describe(desktop.view().stacking()) << desktop.programErrors();
}

struct ShownThere {
    QPoint at;
    std::string title;  // the window that must show there
    std::string what;
};

// Each point shows its window once the program has answered what was done last (as soon as all do,
// a busy program answering late) and still a while later (nothing the program raised of itself
// afterwards covers it).
void expectShownAfterAWhile(Desktop& desktop, const std::vector<ShownThere>& points, const std::string& when) {
    const auto allShown = [&] {
        return std::all_of(points.begin(), points.end(), [&](const ShownThere& p) { return shownTitleAt(desktop, p.at) == p.title; });
    };
    Desktop::waitFor(allShown, 20000);
    QThread::msleep(kSettleMs);
    for (const ShownThere& p : points)
        EXPECT_EQ(shownTitleAt(desktop, p.at), p.title) << when << ": " << p.what << " at " << p.at.x() << "," << p.at.y() << "\n"
                                                        << zvtest::describe(desktop.view().stacking());
}

std::vector<ShownThere> mainButtonsShown(const Desktop& desktop, const ShownWindow& main) {
    std::vector<ShownThere> shown;
    const char* names[] = {"the Menu button", "the minimise button", "the close button"};
    const std::vector<QRect> buttons = mainButtons(desktop, main);
    for (std::size_t i = 0; i < buttons.size(); ++i) shown.push_back({buttons[i].center(), Desktop::kMainTitle, names[i]});
    return shown;
}

class WindowsInReach : public testing::TestWithParam<QSize> {
protected:
    // Chooses a main-menu item as a user does with the pointer: the Menu button clicked, then, once
    // the menu shows and stands still, the item clicked where the menu shows it (its items are of
    // one height). Keys typed into the menu instead were lost or went one item too far on a busy
    // desktop, the keyboard or the pointer's first move reaching the menu late.
    void choose(Desktop& desktop, const QString& item) {
        const std::optional<ShownWindow> main = desktop.view().window(Desktop::kMainTitle);
        ASSERT_TRUE(main.has_value());
        chooseFrom(desktop, paintedOnMain(desktop, *main, "MainWindowMenu").center(), kMenuItems, item);
    }
    // Chooses an item of the menu that `menuButton` opens (its items `items`, in order) with the pointer.
    void chooseFrom(Desktop& desktop, QPoint menuButton, const QStringList& items, const QString& item) {
        const int index = static_cast<int>(items.indexOf(item));
        ASSERT_GE(index, 0) << item.toStdString();
        const std::vector<xcb_window_t> before = desktop.view().popUps();
        desktop.click(menuButton);
        QRect menu;
        ASSERT_TRUE(Desktop::waitFor(
            [&] {
                const std::vector<xcb_window_t> now = desktop.view().popUps();
                const auto shown = std::find_if(now.begin(), now.end(), [&](xcb_window_t w) { return std::find(before.begin(), before.end(), w) == before.end(); });
                const QRect place = shown == now.end() ? QRect() : desktop.view().placeOf(*shown);
                const bool still = place.isValid() && place == menu;
                menu = place;
                return still;
            },
            60000))
            << "the menu's button clicked for " << item.toStdString() << ", no menu showed\n" << zvtest::describe(desktop.view().stacking());
        // A busy program may let a click pass while its menu is still being shown: the item is
        // clicked again while the menu still shows.
        const QPoint itemAt(menu.center().x(), menu.top() + menu.height() * (2 * index + 1) / (2 * static_cast<int>(items.size())));
        const auto menuGone = [&] { return desktop.view().popUps().size() <= before.size(); };
        for (int tries = 0; tries < 3 && !menuGone(); ++tries) {
            desktop.click(itemAt);
            Desktop::waitFor(menuGone, 10000);
        }
        ASSERT_TRUE(menuGone()) << item.toStdString() << " clicked three times, the menu still shows\n" << zvtest::describe(desktop.view().stacking());
        // Back off the place where the window just chosen may open: a window opened under the
        // pointer let the first click into it pass on a busy desktop (News's "3D" at 768x1024).
        desktop.pointAt(menuButton);
    }
    // The window titled `title` shows and has stood still for as long as the program's placing
    // watches a window (a busy machine frames and sizes it late).
    std::optional<ShownWindow> shownAndSettled(Desktop& desktop, const std::string& title, int ms = 60000) {
        if (!Desktop::waitFor([&] { return desktop.view().window(title).has_value(); }, ms)) return std::nullopt;
        return settled(desktop, title);
    }
    std::optional<ShownWindow> settled(Desktop& desktop, const std::string& title) {
        std::optional<ShownWindow> last = desktop.view().window(title);
        QElapsedTimer still;
        still.start();
        Desktop::waitFor(
            [&] {
                const std::optional<ShownWindow> now = desktop.view().window(title);
                const bool moved = now.has_value() != last.has_value() ||
                                   (now && (now->frameRect != last->frameRect || now->clientRect != last->clientRect));
                if (moved) still.restart();
                last = now;
                return still.elapsed() >= kSettleMs;
            },
            30000);
        return last;
    }
    // Whole on the screen, in front of the program's other windows, its close button (the frame's
    // top right corner) shown.
    void expectWholeInFrontAndClosable(Desktop& desktop, const ShownWindow& placed, const std::string& when) {
        // On a busy machine the program may place a window again a while after it has stood still.
        ShownWindow w = placed;
        Desktop::waitFor(
            [&] {
                if (const std::optional<ShownWindow> now = desktop.view().window(placed.title)) w = *now;
                return desktop.screen().contains(w.frameRect);
            },
            20000);
        const auto stacking = desktop.view().stacking();
        EXPECT_TRUE(desktop.screen().contains(w.frameRect)) << when << ": " << zvtest::describe(w);
        ASSERT_FALSE(stacking.empty());
        EXPECT_EQ(stacking.back().title, w.title) << when << "\n" << zvtest::describe(stacking);
        const int titleBar = std::max(1, w.clientRect.top() - w.frameRect.top());
        const QPoint closeButton(std::min(w.frameRect.right(), desktop.screen().right()) - 8, w.frameRect.top() + titleBar / 2);
        expectShownAfterAWhile(desktop, {{closeButton, w.title, "its close button"}}, when);
    }
};

}  // namespace

// News is read for a while before its "3D" is clicked: widened for its panel, it stands whole on the
// narrow screen, in front, its close button in reach. Then the room: opened from the Menu, it stands
// in front with its own Menu in sight; a click into the main window brings the main window's buttons
// and the detached chat's box back in sight, as does the Menu's "Detach Chat Window".
TEST_P(WindowsInReach, NewsWidenedAfterAWhileStandsWholeAndTheRoomTheMenuAndTheChatStayInReach) {
    Desktop desktop(GetParam());
    ASSERT_TRUE(desktop.ready()) << desktop.why();
    ASSERT_NO_FATAL_FAILURE(greetedAndAnswered(desktop));
    ASSERT_NO_FATAL_FAILURE(choose(desktop, "News"));
    const std::optional<ShownWindow> news = shownAndSettled(desktop, "ZuvaNews");
    ASSERT_TRUE(news.has_value()) << zvtest::describe(desktop.view().stacking());
    QThread::msleep(1500);  // reading the feeds
    // The "3D" button at its design place in the window.
    desktop.click(news->clientRect.topLeft() + QPoint(447, 132));
    ASSERT_TRUE(Desktop::waitFor(
        [&] {
            const auto now = desktop.view().window("ZuvaNews");
            return now && now->clientRect.width() > news->clientRect.width() + 100;
        },
        kThreeDStartMs))
        << "the 3D panel never opened\n" << zvtest::describe(desktop.view().stacking()) << desktop.programErrors();
    const std::optional<ShownWindow> wide = settled(desktop, "ZuvaNews");
    ASSERT_TRUE(wide.has_value());
    expectWholeInFrontAndClosable(desktop, *wide, "News with its 3D panel");
    desktop.keys({"key", "alt+F4"});
    ASSERT_TRUE(Desktop::waitFor([&] { return !desktop.view().window("ZuvaNews").has_value(); }, 10000));

    ASSERT_NO_FATAL_FAILURE(choose(desktop, "Zuva 3D"));
    const std::optional<ShownWindow> room = shownAndSettled(desktop, "Zuva 3D", kThreeDStartMs);
    ASSERT_TRUE(room.has_value()) << zvtest::describe(desktop.view().stacking()) << desktop.programErrors();
    expectWholeInFrontAndClosable(desktop, *room, "the room opened from the Menu");
    expectShownAfterAWhile(desktop, {{room->clientRect.topLeft() + QPoint(20, 8), "Zuva 3D", "its Menu"}}, "the room opened");

    // A click into the main window where nothing stands over it.
    std::optional<ShownWindow> main = desktop.view().window(Desktop::kMainTitle);
    ASSERT_TRUE(main.has_value());
    std::optional<QPoint> intoMain;
    for (int y = main->clientRect.bottom() - 40; y > main->clientRect.top() && !intoMain; y -= 40)
        for (int x = main->clientRect.left() + 40; x < main->clientRect.right() && !intoMain; x += 40)
            if (shownTitleAt(desktop, {x, y}) == Desktop::kMainTitle) intoMain = QPoint(x, y);
    ASSERT_TRUE(intoMain.has_value()) << zvtest::describe(desktop.view().stacking());
    desktop.click(*intoMain);
    main = desktop.view().window(Desktop::kMainTitle);
    std::vector<ShownThere> inReach = mainButtonsShown(desktop, *main);
    // The detached chat (on a screen more than 1000 pixels high) bears her name.
    const std::optional<ShownWindow> chat = desktop.view().window("Zuva");
    if (chat) inReach.push_back({chatInputBox(desktop, *chat).center(), "Zuva", "the chat's box"});
    expectShownAfterAWhile(desktop, inReach, "the main window clicked into over the room");
    if (chat) {
        // The room clicked covers the chat again; the Menu's entry brings it in front.
        desktop.click(room->clientRect.topLeft() + QPoint(room->clientRect.width() / 2, 20));
        Desktop::waitFor([&] { return shownTitleAt(desktop, chatInputBox(desktop, *chat).center()) == "Zuva 3D"; }, 20000);
        ASSERT_NO_FATAL_FAILURE(choose(desktop, "Detach Chat Window"));
        const std::optional<ShownWindow> detached = settled(desktop, "Zuva");
        ASSERT_TRUE(detached.has_value()) << zvtest::describe(desktop.view().stacking());
        expectShownAfterAWhile(desktop, {{chatInputBox(desktop, *detached).center(), "Zuva", "the chat's box"}},
                               "the Menu's Detach Chat Window with the room over the chat");
    }
    EXPECT_TRUE(desktop.programRuns()) << desktop.programErrors();
}

// Windows opened from the Menu stand in front of the scenes panel and the detached chat, and stay
// there; the scenes panel dragged over the main window's Menu button is not raised over it again
// when the main window is clicked.
TEST_P(WindowsInReach, TheWindowOpenedOrClickedLastStandsInFrontAndTheMainWindowsButtonsStayInReach) {
    Desktop desktop(GetParam());
    ASSERT_TRUE(desktop.ready()) << desktop.why();
    settled(desktop, "Zuva");
    // At the start the detached chat (where the screen is high enough for it) stands clear of the
    // scenes panel, which the screen has room for.
    const std::optional<ShownWindow> startPanel = settled(desktop, "Scenes");
    ASSERT_TRUE(startPanel.has_value()) << zvtest::describe(desktop.view().stacking());
    if (const std::optional<ShownWindow> chat = desktop.view().window("Zuva")) {
        EXPECT_FALSE(chat->frameRect.intersects(startPanel->frameRect)) << zvtest::describe(desktop.view().stacking());
    }
    for (const char* item : {"I Say You Say", "Awareness", "Read Text File", "Chat Log"}) {
        ASSERT_NO_FATAL_FAILURE(choose(desktop, item));
        const std::string title = item == std::string("Read Text File") ? "Read Text" : item;
        const std::optional<ShownWindow> opened = shownAndSettled(desktop, title);
        ASSERT_TRUE(opened.has_value()) << item << "\n" << zvtest::describe(desktop.view().stacking());
        expectWholeInFrontAndClosable(desktop, *opened, std::string("opened from the Menu: ") + item);
        desktop.keys({"key", "alt+F4"});
        ASSERT_TRUE(Desktop::waitFor([&] { return !desktop.view().window(title).has_value(); }, 10000)) << item;
    }

    std::optional<ShownWindow> main = desktop.view().window(Desktop::kMainTitle);
    const std::optional<ShownWindow> panel = desktop.view().window("Scenes");
    ASSERT_TRUE(main && panel);
    const QRect menuButton = paintedOnMain(desktop, *main, "MainWindowMenu");
    // The panel held by its title and dragged so that it stands over the Menu button.
    const QPoint grip = panel->frameRect.topLeft() + QPoint(40, 15);
    desktop.drag(grip, grip + (menuButton.center() - QPoint(panel->frameRect.left() + 60, panel->frameRect.top() + 30)));
    Desktop::waitFor([&] { return shownTitleAt(desktop, menuButton.center()) == "Scenes"; }, 20000);
    ASSERT_EQ(shownTitleAt(desktop, menuButton.center()), "Scenes") << zvtest::describe(desktop.view().stacking());
    // A click into the main window where the panel leaves it uncovered.
    const std::optional<ShownWindow> moved = desktop.view().window("Scenes");
    ASSERT_TRUE(moved.has_value());
    QPoint intoMain = main->clientRect.center();
    for (const QPoint& spot : {main->clientRect.topLeft() + QPoint(60, main->clientRect.height() / 2),
                               main->clientRect.bottomRight() - QPoint(60, 60)})
        if (!moved->frameRect.contains(spot)) intoMain = spot;
    desktop.click(intoMain);
    expectShownAfterAWhile(desktop, mainButtonsShown(desktop, *main), "the main window clicked into beside the panel over its Menu");
    EXPECT_TRUE(desktop.programRuns()) << desktop.programErrors();
}

namespace {

// The head's title bar (its minimise, maximise and close buttons) and its Menu, on the screen.
std::vector<QRect> headCommands(const Desktop& desktop, const ShownWindow& head) {
    const QRect titleBar(head.frameRect.topLeft(), QSize(head.frameRect.width(), head.clientRect.top() - head.frameRect.top()));
    const QRect menu(head.clientRect.topLeft(), QSize(40, 18));
    return {titleBar.intersected(desktop.screen()), menu};
}

// The main window's row of buttons, its title over it.
QRect menuRowOf(const Desktop& desktop, const ShownWindow& main) {
    const QRect menu = paintedOnMain(desktop, main, "MainWindowMenu");
    return {main.frameRect.topLeft(), QSize(main.frameRect.width(), menu.bottom() - main.frameRect.top() + 1)};
}

// Whether a window of `size` can stand whole on the screen off every one of `kept` (tried every 4
// pixels).
bool roomOff(const QRect& screen, QSize size, const std::vector<QRect>& kept) {
    for (int y = screen.top(); y + size.height() - 1 <= screen.bottom(); y += 4)
        for (int x = screen.left(); x + size.width() - 1 <= screen.right(); x += 4)
            if (std::none_of(kept.begin(), kept.end(), [&](const QRect& r) { return r.intersects(QRect(QPoint(x, y), size)); })) return true;
    return false;
}

// No window of the program stacked over the head covers its title bar or its Menu, and the X server
// shows the head at every point of them (the buttons at the title bar's right end among them).
void expectHeadsCommandsInReach(Desktop& desktop, const std::string& when) {
    const std::optional<ShownWindow> head = desktop.view().window(kHeadTitle);
    ASSERT_TRUE(head.has_value()) << when << "\n" << zvtest::describe(desktop.view().stacking());
    ASSERT_GT(head->clientRect.top(), head->frameRect.top()) << when << ": the head is not framed: " << zvtest::describe(*head);
    const std::vector<QRect> commands = headCommands(desktop, *head);
    const std::vector<ShownWindow> stacking = desktop.view().stacking();
    bool above = false;
    for (const ShownWindow& w : stacking) {
        for (const QRect& command : commands) {
            EXPECT_FALSE(above && w.frameRect.intersects(command))
                << when << ": " << zvtest::describe(w) << " covers the head's title bar or Menu\n" << zvtest::describe(stacking);
        }
        above = above || w.client == head->client;
    }
    std::vector<ShownThere> inSight;
    const QRect& titleBar = commands[0];
    for (int x = titleBar.right() - 4; x > titleBar.left(); x -= 12) inSight.push_back({{x, titleBar.center().y()}, kHeadTitle, "its title bar"});
    inSight.push_back({commands[1].center(), kHeadTitle, "its Menu"});
    expectShownAfterAWhile(desktop, inSight, when);
}

}  // namespace

// "Heads 3D" chosen from the Menu with the pointer shows the head and the chat with it: the chat,
// whole on the screen with its box in sight, stands off the head's title bar and Menu, and the
// head's Menu opens its menu. The windows that menu opens keep off them too, each in front of the
// others as it opens. The head closed, the chat goes back into the main window where the screen is
// not tall enough for it to stand apart.
TEST_P(WindowsInReach, TheHeadOpenedFromTheMenuKeepsItsTitleBarAndMenuInReachOfTheChatAndWhatItsMenuOpens) {
    Desktop desktop(GetParam());
    ASSERT_TRUE(desktop.ready()) << desktop.why();
    ASSERT_TRUE(settled(desktop, Desktop::kMainTitle).has_value()) << zvtest::describe(desktop.view().stacking());
    ASSERT_NO_FATAL_FAILURE(greetedAndAnswered(desktop));
    ASSERT_NO_FATAL_FAILURE(choose(desktop, "Heads 3D"));
    ASSERT_TRUE(shownAndSettled(desktop, kHeadTitle, kThreeDStartMs).has_value())
        << zvtest::describe(desktop.view().stacking()) << desktop.programErrors();
    const std::optional<ShownWindow> chat = shownAndSettled(desktop, "Zuva");
    ASSERT_TRUE(chat.has_value()) << "the chat did not show with the head\n" << zvtest::describe(desktop.view().stacking());
    ASSERT_TRUE(settled(desktop, kHeadTitle).has_value());
    EXPECT_TRUE(desktop.screen().contains(chat->frameRect)) << zvtest::describe(*chat);
    expectShownAfterAWhile(desktop, {{chatInputBox(desktop, *chat).center(), "Zuva", "the chat's box"}}, "the head opened from the Menu");
    expectHeadsCommandsInReach(desktop, "the head opened from the Menu");
    // What the program places as the head opens leaves the main window's buttons in sight too.
    const std::optional<ShownWindow> main = desktop.view().window(Desktop::kMainTitle);
    ASSERT_TRUE(main.has_value());
    expectShownAfterAWhile(desktop, mainButtonsShown(desktop, *main), "the head opened from the Menu");

    struct Opened {
        const char* item;
        const char* title;
    };
    for (const Opened& opened : {Opened{"Main Options", "Options"}, Opened{"Awareness", "Awareness"}, Opened{"Chat Log", "Chat Log"}}) {
        const std::string when = std::string("the head's Menu's ") + opened.item;
        const std::optional<ShownWindow> head = desktop.view().window(kHeadTitle);
        ASSERT_TRUE(head.has_value()) << when << "\n" << zvtest::describe(desktop.view().stacking());
        ASSERT_NO_FATAL_FAILURE(chooseFrom(desktop, headCommands(desktop, *head)[1].center(), kHeadMenuItems, opened.item));
        const std::optional<ShownWindow> window = shownAndSettled(desktop, opened.title);
        ASSERT_TRUE(window.has_value()) << when << "\n" << zvtest::describe(desktop.view().stacking());
        expectWholeInFrontAndClosable(desktop, *window, when);
        // Where the screen has room for it off them (on the landscape screen Awareness, taller than
        // the room below the head's Menu, has none).
        std::vector<QRect> keptFree = headCommands(desktop, *head);
        keptFree.push_back(menuRowOf(desktop, *main));
        if (roomOff(desktop.screen(), window->frameRect.size(), keptFree)) expectHeadsCommandsInReach(desktop, when);
        desktop.keys({"key", "alt+F4"});
        ASSERT_TRUE(Desktop::waitFor([&] { return !desktop.view().window(opened.title).has_value(); }, 10000)) << when;
    }

    // Closed by its title bar's close button (at its right end).
    const std::optional<ShownWindow> head = desktop.view().window(kHeadTitle);
    ASSERT_TRUE(head.has_value());
    const QRect titleBar = headCommands(desktop, *head)[0];
    desktop.click({titleBar.right() - 8, titleBar.center().y()});
    EXPECT_TRUE(Desktop::waitFor([&] { return !desktop.view().window(kHeadTitle).has_value(); }, 20000))
        << "the head's close button left it shown\n" << zvtest::describe(desktop.view().stacking());
    if (desktop.screen().height() <= 1000) {
        EXPECT_TRUE(Desktop::waitFor([&] { return !desktop.view().window("Zuva").has_value(); }, 20000))
            << "the chat did not go back into the main window\n" << zvtest::describe(desktop.view().stacking());
    }
    EXPECT_TRUE(desktop.programRuns()) << desktop.programErrors();
}

// The narrow screens, landscape and portrait.
INSTANTIATE_TEST_SUITE_P(NarrowScreens, WindowsInReach, testing::Values(QSize(800, 600), QSize(768, 1024)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return "Screen" + std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

// The chat panel inside the main window held by its frame and dragged up over the main window's
// buttons stops short of their row: the Menu clicked then opens the menu, the minimise button
// minimises the window and the close button closes it.
struct PanelDrag {
    QSize screen;
    bool boxOntoTheMenu;  // the pointer takes the panel's box onto the Menu, else its corner onto the close button
};

class ChatPanelDraggedUp : public testing::TestWithParam<PanelDrag> {};

TEST_P(ChatPanelDraggedUp, StopsShortOfTheMainWindowsButtonsWhichStillWork) {
    Desktop desktop(GetParam().screen);
    ASSERT_TRUE(desktop.ready()) << desktop.why();
    std::optional<ShownWindow> main;
    QElapsedTimer still;
    still.start();
    Desktop::waitFor(
        [&] {
            const std::optional<ShownWindow> now = desktop.view().window(Desktop::kMainTitle);
            if (now.has_value() != main.has_value() || (now && now->clientRect != main->clientRect)) still.restart();
            main = now;
            return main && still.elapsed() >= kSettleMs;
        },
        60000);
    ASSERT_TRUE(main.has_value()) << zvtest::describe(desktop.view().stacking());
    // Held on its frame below the pause button, right of the box the user types into.
    const QRect panel = chatPanelInMain(desktop, *main);
    const QPoint grip = panel.topLeft() + QPoint(skinKey(desktop, "ConsolePauseButtonX") + 2,
                                                 skinKey(desktop, "ConsolePauseButtonY") + skinKey(desktop, "ConsolePauseButtonHeight") + 2);
    ASSERT_TRUE(panel.contains(grip)) << grip.x() << "," << grip.y();
    const std::vector<QRect> buttons = mainButtons(desktop, *main);
    const QPoint box = panel.topLeft() + QPoint(skinKey(desktop, "ConsoleUserTextX") + skinKey(desktop, "ConsoleUserTextWidth") / 2,
                                                skinKey(desktop, "ConsoleUserTextY") + 8);
    const QPoint by = GetParam().boxOntoTheMenu ? buttons[0].center() - box : buttons[2].topRight() - panel.topRight();
    desktop.drag(grip, grip + by);

    // The Menu opens its menu.
    const std::vector<xcb_window_t> before = desktop.view().popUps();
    desktop.click(buttons[0].center());
    EXPECT_TRUE(Desktop::waitFor([&] { return desktop.view().popUps().size() > before.size(); }, 20000))
        << "the Menu clicked after the chat panel was dragged up opened no menu";
    desktop.keys({"key", "Escape"});
    ASSERT_TRUE(Desktop::waitFor([&] { return desktop.view().popUps().size() <= before.size(); }, 20000));
    // The minimise button minimises it; brought back as a taskbar does, it shows again.
    desktop.click(buttons[1].center());
    EXPECT_TRUE(Desktop::waitFor([&] { return !desktop.view().window(Desktop::kMainTitle).has_value(); }, 20000))
        << "the minimise button clicked after the chat panel was dragged up left the window shown";
    desktop.keys({"search", "--name", "^Zuva 4$", "windowactivate"});
    ASSERT_TRUE(Desktop::waitFor([&] { return desktop.view().window(Desktop::kMainTitle).has_value(); }, 20000));
    // The close button closes it.
    Desktop::waitFor([&] { return shownTitleAt(desktop, buttons[2].center()) == Desktop::kMainTitle; }, 20000);
    desktop.click(buttons[2].center());
    EXPECT_TRUE(Desktop::waitFor([&] { return !desktop.view().window(Desktop::kMainTitle).has_value(); }, 60000))
        << "the close button clicked after the chat panel was dragged up left the window shown";
}

// The screens where the chat starts inside the main window.
INSTANTIATE_TEST_SUITE_P(Screens, ChatPanelDraggedUp,
                         testing::Values(PanelDrag{QSize(1024, 768), false}, PanelDrag{QSize(800, 600), true}),
                         [](const testing::TestParamInfo<PanelDrag>& info) {
                             return "Screen" + std::to_string(info.param.screen.width()) + "x" + std::to_string(info.param.screen.height()) +
                                    (info.param.boxOntoTheMenu ? "BoxOntoTheMenu" : "CornerOntoTheCloseButton");
                         });

// The scenes panel standing clear of the main window is raised over it by the click that begins a
// drag of the main window; dragged so that its buttons come under the panel, the main window (the
// window the user chose last) comes in front again with its Menu, minimise and close in reach.
TEST(WindowsInReachWide, TheMainWindowDraggedWithItsButtonsUnderThePanelComesInFrontOfIt) {
    Desktop desktop(QSize(1280, 1024));
    ASSERT_TRUE(desktop.ready()) << desktop.why();
    const auto settledNamed = [&desktop](const std::string& title) {
        std::optional<ShownWindow> last;
        QElapsedTimer still;
        still.start();
        Desktop::waitFor(
            [&] {
                const std::optional<ShownWindow> now = desktop.view().window(title);
                if (now.has_value() != last.has_value() || (now && now->frameRect != last->frameRect)) still.restart();
                last = now;
                return last && still.elapsed() >= kSettleMs;
            },
            60000);
        return last;
    };
    const std::optional<ShownWindow> main = settledNamed(Desktop::kMainTitle);
    const std::optional<ShownWindow> panel = settledNamed("Scenes");
    ASSERT_TRUE(main && panel) << zvtest::describe(desktop.view().stacking());
    // The panel, held by its title, set down right of the main window, clear of it, level with its
    // buttons.
    const std::vector<QRect> buttons = mainButtons(desktop, *main);
    const QRect rightmost = *std::max_element(buttons.begin(), buttons.end(), [](const QRect& a, const QRect& b) { return a.right() < b.right(); });
    const QPoint grip = panel->frameRect.topLeft() + QPoint(40, 15);
    const QPoint panelAt(main->frameRect.right() + 10, std::max(0, rightmost.top() - 30));
    ASSERT_LE(panelAt.x() + panel->frameRect.width(), desktop.screen().right()) << zvtest::describe(desktop.view().stacking());
    desktop.drag(grip, grip + (panelAt - panel->frameRect.topLeft()));
    std::optional<ShownWindow> moved;
    ASSERT_TRUE(Desktop::waitFor(
        [&] {
            moved = desktop.view().window("Scenes");
            return moved && !moved->frameRect.intersects(main->frameRect);
        },
        20000))
        << zvtest::describe(desktop.view().stacking());
    // The main window dragged by its title until its right-most button stands under the panel.
    const int titleBar = std::max(1, main->clientRect.top() - main->frameRect.top());
    const QPoint title(main->frameRect.center().x(), main->frameRect.top() + titleBar / 2);
    const int shift = moved->frameRect.left() + 30 - rightmost.left();
    ASSERT_GT(shift, 0);
    desktop.drag(title, title + QPoint(shift, 0));
    std::optional<ShownWindow> dragged;
    ASSERT_TRUE(Desktop::waitFor(
        [&] {
            dragged = desktop.view().window(Desktop::kMainTitle);
            return dragged && dragged->frameRect.left() > main->frameRect.left() + shift / 2;
        },
        20000))
        << zvtest::describe(desktop.view().stacking());
    dragged = settledNamed(Desktop::kMainTitle);
    ASSERT_TRUE(dragged.has_value());
    ASSERT_TRUE(std::any_of(buttons.begin(), buttons.end(), [&](const QRect& b) {
        return b.translated(dragged->frameRect.topLeft() - main->frameRect.topLeft()).intersects(moved->frameRect);
    })) << "the drag did not bring a button under the panel\n" << zvtest::describe(desktop.view().stacking());
    expectShownAfterAWhile(desktop, mainButtonsShown(desktop, *dragged), "the main window dragged with its buttons under the panel");

    // The detached chat dragged over those buttons, the main window clicked into, minimised by its
    // button and brought back as a taskbar does: the keyboard goes into the chat, and the main window
    // stands over it with its buttons in reach.
    const std::optional<ShownWindow> chat = settledNamed("Zuva");
    ASSERT_TRUE(chat.has_value()) << zvtest::describe(desktop.view().stacking());
    const QRect menu = paintedOnMain(desktop, *dragged, "MainWindowMenu");
    const QPoint chatGrip = chat->frameRect.topLeft() + QPoint(40, 18);  // on its painted title
    desktop.drag(chatGrip, chatGrip + (QPoint(menu.left() - 20, menu.top() - 20) - chat->frameRect.topLeft()));
    ASSERT_TRUE(Desktop::waitFor([&] { return shownTitleAt(desktop, menu.center()) == "Zuva"; }, 20000))
        << zvtest::describe(desktop.view().stacking());
    desktop.click(dragged->clientRect.bottomLeft() + QPoint(40, -40));
    expectShownAfterAWhile(desktop, mainButtonsShown(desktop, *dragged), "the main window clicked into under the chat");
    desktop.click(paintedOnMain(desktop, *dragged, "MainWindowMinimizeButton").center());
    ASSERT_TRUE(Desktop::waitFor([&] { return shownTitleAt(desktop, dragged->clientRect.bottomLeft() + QPoint(40, -40)) != Desktop::kMainTitle; }, 20000));
    desktop.keys({"search", "--name", "^Zuva 4$", "windowactivate"});
    expectShownAfterAWhile(desktop, mainButtonsShown(desktop, *dragged), "the main window brought back with the chat over its buttons");
    EXPECT_TRUE(desktop.programRuns()) << desktop.programErrors();
}
