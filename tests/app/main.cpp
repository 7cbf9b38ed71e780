// The program's test runner: one QApplication for every test, on Qt's offscreen platform unless
// another one is asked for, silent sound output, a documents folder inside a temporary home (no
// test touches the user's data folder), and recorders in place of message boxes and of the
// program's end, so no test waits on a modal box or ends the run. The program's events are
// connected as the program connects them at start.
#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "platform/messagebox.h"
#include "platform/program.h"
#include "shell/program_events_wiring.h"
#include "support/recorders.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    std::string home = QDir::tempPath().toStdString() + "/zuva4-test-home-XXXXXX";
    if (!mkdtemp(home.data())) return 2;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    zv::setMessagePresenter(&zvtest::presenter());
    zv::setProgramEndHandler([](int) { ++zvtest::programEnds(); });
    zv::connectProgramEvents();
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    QDir(QString::fromStdString(home)).removeRecursively();
    return result;
}
