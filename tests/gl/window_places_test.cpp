// The real program under an X server with a window manager that frames its windows (as a desktop
// does, the title bar added after the window is first shown and a click raising the window clicked),
// on narrow, portrait, usual and wide screens, used by the unattended --tour-windows as a user uses
// it: the pointer clicks the Menu button and the item, the buttons that open windows and the menus
// of the room and the head, drags the main window's chat panel, the main window, the scenes panel
// and News by where a user holds them, and the keys type. Judged by what the X server shows: every
// window stands whole on the screen and off the main window's Menu row, each window just opened
// stands in front of the program's others, the chat panel dragged far each way keeps the box the user
// types into in the main window's shape, the main window's buttons stay in sight with the panel
// dragged over them and the main window clicked, the detached chat's box comes in sight when the
// main window is clicked with the room open, the room clicked comes in front of its dressing rooms
// with its Menu in sight, the dressing rooms hide neither each other nor the avatar each dresses,
// the head stands off its editor, and a refusal raised as Options is closed by its frame's close
// button while the user types in the chat (in the main window and detached) neither takes a key
// nor covers the chat's box or her replies, wherever the screen has room.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "program_process.h"
#include "window_manager.h"
#include "x_server.h"

namespace {

QProcessEnvironment programEnvironment(const QString& home) {
    return zvtest::programEnvironment(home, zvtest::ProgramScreen::XServer);
}

}  // namespace

class WindowPlaces : public testing::TestWithParam<QSize> {};

TEST_P(WindowPlaces, EveryToolWindowOpensOffTheMenuRowAndTheDressingRoomsAndTheHeadStandApart) {
    const zvtest::XServer screen(GetParam());
    ASSERT_FALSE(screen.display().isEmpty()) << "Xvfb (scripts/deps.sh) did not start";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QProcessEnvironment env = screen.on(programEnvironment(home.path()));
    const zvtest::WindowManager manager(env);
    ASSERT_TRUE(manager.ready()) << manager.why();

    const zvtest::ProgramRunResult run =
        zvtest::runProgram(env, {"--close-after-start", "--quiet-ms", "0", "--tour-windows"}, zvtest::kLongRunBoundMs);
    const std::string& output = run.output;
    const std::string& errors = run.errors;

    ASSERT_TRUE(run.finished) << output << errors;
    EXPECT_EQ(run.exitCode, 0) << errors;  // -1: it crashed
    EXPECT_EQ(errors.find("[place] FAULT"), std::string::npos) << errors << output;
    EXPECT_EQ(errors.find("Location: QUELLISA."), std::string::npos) << errors;
    // The windows that once opened over the Menu button were measured, the two Edit windows, the
    // room and both dressing rooms, and the head beside its editor: the user's clicks reached them.
    for (const char* window : {"[place] Awareness Sequencer at", "[place] I Say You Say at", "[place] Image Editor at",
                               "[place] Magic Ball at", "[place] I Say You Say Edit at", "[place] Spellchecker Edit at",
                               "[place] Dressing Room Zuva at", "[place] Dressing Room User at", "[place] her avatar at",
                               "[place] the user's avatar at", "[place] Avatar Room at"})
        EXPECT_NE(output.find(window), std::string::npos) << window << "\n" << output;
    // The chat panel inside the main window (screens up to 1000 pixels high; on taller ones the chat
    // starts detached) was dragged far each way by the pointer and judged after each drag.
    if (GetParam().height() <= 1000) {
        std::size_t judged = 0;
        for (std::size_t at = output.find("[place] the chat's box at "); at != std::string::npos; at = output.find("[place] the chat's box at ", at + 1))
            ++judged;
        EXPECT_EQ(judged, 6u) << output;
    } else {
        EXPECT_NE(output.find("[place] the chat is detached"), std::string::npos) << output;
    }
    // The drag brought the panel over the Menu button before the main window was clicked.
    EXPECT_NE(output.find("[place] the scenes panel stands over the Menu button"), std::string::npos) << output;
    EXPECT_NE(output.find(" windows placed"), std::string::npos) << output;
    // The refusal was shown and measured, with the chat where the screen puts it and detached.
    std::size_t refusals = 0;
    for (std::size_t at = output.find("[place] the refusal at"); at != std::string::npos; at = output.find("[place] the refusal at", at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 2u) << output;
    // The head opened first, before the others, and again last.
    EXPECT_NE(output.find("[place] open Heads 3D first"), std::string::npos) << output;
}

// The smallest screen the program is used on, a small one and a portrait one, where the windows
// must cover one another, the usual one, and a wide one.
INSTANTIATE_TEST_SUITE_P(Screens, WindowPlaces,
                         testing::Values(QSize(800, 600), QSize(1024, 768), QSize(768, 1024), QSize(1280, 1024), QSize(1920, 1080)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return "Screen" + std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

// Every window of the menu's list (but the full screen and Help) opened by the pointer from the Menu
// in an order drawn from a seed, each left open as the next opens, as a user who opens one window
// after another does: each window just opened stands in front of the others and every window shown
// stands whole on the screen and off the Menu row, and the Menu stays in reach for the next. One
// fixed seed on each screen, so five orders in all.
struct OrderOnScreen {
    QSize screen;
    uint32_t seed;
};

class WindowOrders : public testing::TestWithParam<OrderOnScreen> {};

TEST_P(WindowOrders, EveryWindowOfTheMenusListOpenedInADrawnOrderStandsInFrontAndTheMenuInReach) {
    const zvtest::XServer screen(GetParam().screen);
    ASSERT_FALSE(screen.display().isEmpty()) << "Xvfb (scripts/deps.sh) did not start";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QProcessEnvironment env = screen.on(programEnvironment(home.path()));
    const zvtest::WindowManager manager(env);
    ASSERT_TRUE(manager.ready()) << manager.why();

    const zvtest::ProgramRunResult run = zvtest::runProgram(
        env, {"--close-after-start", "--quiet-ms", "0", "--tour-orders", QString::number(GetParam().seed)}, zvtest::kLongRunBoundMs);
    const std::string& output = run.output;
    const std::string& errors = run.errors;

    ASSERT_TRUE(run.finished) << output << errors;
    EXPECT_EQ(run.exitCode, 0) << errors;
    EXPECT_EQ(errors.find("[place] FAULT"), std::string::npos) << errors << output;
    EXPECT_EQ(errors.find("Location: QUELLISA."), std::string::npos) << errors;
    // The order the program drew from its menu's list, each window of it opened in turn.
    const std::string said = "[place] the menu's windows in the order of seed " + std::to_string(GetParam().seed) + ": ";
    const std::size_t at = output.find(said);
    ASSERT_NE(at, std::string::npos) << output;
    const std::string order = output.substr(at + said.size(), output.find('\n', at) - at - said.size());
    std::vector<std::string> captions;
    for (std::size_t from = 0; from <= order.size();) {
        const std::size_t comma = std::min(order.find(", ", from), order.size());
        captions.push_back(order.substr(from, comma - from));
        from = comma + 2;
    }
    for (const char* window : {"Main Options", "Heads 3D", "Zuva 3D", "News", "Awareness", "Detach Chat Window"})
        EXPECT_NE(std::find(captions.begin(), captions.end(), window), captions.end()) << window << " not in the order: " << order;
    for (const char* left : {"Go Fullscreen", "Help"}) EXPECT_EQ(std::find(captions.begin(), captions.end(), left), captions.end()) << order;
    std::size_t previous = at;
    for (const std::string& caption : captions) {
        const std::size_t opened = output.find("[place] open " + caption + " kept open\n", previous);
        EXPECT_NE(opened, std::string::npos) << caption << " was not opened in its turn\n" << output;
        if (opened != std::string::npos) previous = opened;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowOrders,
                         testing::Values(OrderOnScreen{QSize(800, 600), 1}, OrderOnScreen{QSize(1024, 768), 2},
                                         OrderOnScreen{QSize(768, 1024), 3}, OrderOnScreen{QSize(1280, 1024), 4},
                                         OrderOnScreen{QSize(1920, 1080), 5}),
                         [](const testing::TestParamInfo<OrderOnScreen>& info) {
                             return "Screen" + std::to_string(info.param.screen.width()) + "x" + std::to_string(info.param.screen.height()) +
                                    "Seed" + std::to_string(info.param.seed);
                         });
