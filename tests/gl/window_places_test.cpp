// The real program under the X server with a window manager that frames its windows (as a desktop
// does, the title bar added after the window is first shown and a click raising the window clicked),
// its tool windows opened one after another by the unattended --tour-windows: none stands on the
// main window's Menu row, the dressing rooms hide neither each other nor the avatar each dresses
// and stay in front of the room when it is clicked, and the head stands beside its editor.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <string>

#include "program_process.h"

namespace {

QProcessEnvironment programEnvironment(const QString& home) {
    return zvtest::programEnvironment(home, zvtest::ProgramScreen::XServer);
}

}  // namespace

TEST(WindowPlaces, EveryToolWindowOpensOffTheMenuRowAndTheDressingRoomsAndTheHeadStandApart) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X server";
    const QString windowManager = QStandardPaths::findExecutable("openbox");
    ASSERT_FALSE(windowManager.isEmpty()) << "openbox (scripts/deps.sh) frames the windows as a desktop does";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess manager;
    manager.setProcessEnvironment(programEnvironment(home.path()));
    manager.start(windowManager, {"--sm-disable"});
    ASSERT_TRUE(manager.waitForStarted(10000));
    QThread::msleep(1000);  // managing the screen

    const zvtest::ProgramRunResult run =
        zvtest::runProgram(programEnvironment(home.path()), {"--close-after-start", "--quiet-ms", "0", "--tour-windows"}, 240000);
    const std::string& output = run.output;
    const std::string& errors = run.errors;
    manager.terminate();
    if (!manager.waitForFinished(5000)) manager.kill();

    ASSERT_TRUE(run.finished) << output << errors;
    EXPECT_EQ(run.exitCode, 0) << errors;  // -1: it crashed
    EXPECT_EQ(errors.find("[place] FAULT"), std::string::npos) << errors << output;
    EXPECT_EQ(errors.find("Location: QUELLISA."), std::string::npos) << errors;
    // The windows that once opened over the Menu button were measured, the room and both dressing
    // rooms, and the head beside its editor.
    for (const char* window : {"[place] Awareness Sequencer at", "[place] I Say You Say at", "[place] Image Editor at",
                               "[place] Magic Ball at", "[place] Dressing Room Zuva at", "[place] Dressing Room User at",
                               "[place] her avatar at", "[place] the user's avatar at", "[place] Avatar Room at"})
        EXPECT_NE(output.find(window), std::string::npos) << window << "\n" << output;
    EXPECT_NE(output.find(" windows placed"), std::string::npos) << output;
}
