// The render checks' runner: Qt on X11 (OGRE draws into X windows), one engine for every test,
// shut down before Qt goes. Without a display every test is skipped.
#include <QApplication>
#include <gtest/gtest.h>

#include "render_fixture.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
    else qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    int result = RUN_ALL_TESTS();
    zvgl::shutDownSharedEngine();
    return result;
}
