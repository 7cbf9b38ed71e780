// The real program under an X server with a window manager that frames its windows (as a desktop
// does, the title bar added after the window is first shown and a click raising the window clicked),
// on narrow, portrait, usual and wide screens, used by the unattended --tour-windows as a user uses
// it: the pointer clicks the Menu button and the item, the buttons that open windows and the menus
// of the room and the head, drags the main window, the scenes panel and News by where a user holds
// them, and the keys type. Judged by what the X server shows: every window stands whole on the
// screen and off the main window's Menu row, each window just opened stands in front of the
// program's others, the main window's buttons stay in sight with the panel dragged over them and the
// main window clicked, the detached chat's box comes in sight when the main window is clicked with
// the room open, the room clicked comes in front of its dressing rooms with its Menu in sight, the
// dressing rooms hide neither each other nor the avatar each dresses, the head stands off its
// editor, and a refusal raised as Options is closed by its frame's close button while the user
// types in the chat (in the main window and detached) neither takes a key nor covers the chat's box
// or her replies, wherever the screen has room.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <string>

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
