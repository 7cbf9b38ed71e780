// Zuva4: the program starts from its splash window; the event loop runs until the exit script
// (or the splash's quit area) ends the program.
#include <QApplication>
#include <QTimer>
#include <cstring>

#include "platform/guard.h"
#include "platform/host_services.h"
#include "startup/main_interface.h"
#include "startup/module1.h"
#include "startup/splash.h"

namespace {

// --close-after-start: presses start, waits for the greeting, then closes the main window as the
// close button does. The exit script then saves and ends the program. Used by the tests that run
// the real program.
void scheduleCloseAfterStart() {
    QTimer::singleShot(0, [] { splash().Image1_Click(); });
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll] {
        if (!Module1::vars().StartupDone) return;
        poll->stop();
        zv::guarded("MainInterface", "Image1_Click", [] { mainInterface().Image1_Click(); });
    });
    poll->start(50);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zuva4");
    // Windows are hidden, never closed, on the way; only the exit script ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    zv::guarded("Module1", "Main", [] { zv::installEngineHostServices(); });
    splash();
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--close-after-start") == 0) scheduleCloseAfterStart();
    return QApplication::exec();
}
