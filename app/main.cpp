// Zuva4: the program starts from its splash window; the event loop runs until the exit script
// (or the splash's quit area) ends the program.
#include <QApplication>
#include <QTimer>
#include <cstring>

#include <cstdio>

#include "main_window/main_window.h"
#include "platform/guard.h"
#include "platform/host_services.h"
#include "platform/messagebox.h"
#include "program/program_state.h"
#include "startup/intro_window.h"
#include "startup/splash_window.h"

namespace {

// Unattended runs answer every message box with its default and write it to standard error, so
// nothing waits for a user.
class UnattendedPresenter final : public zv::MessagePresenter {
public:
    zv::MessageResult present(const zv::MessageRequest& request) override {
        std::fprintf(stderr, "[message] %s: %s\n", request.caption.c_str(), request.text.c_str());
        switch (request.buttons) {
            case zv::MessageButtons::Ok: return zv::MessageResult::Ok;
            case zv::MessageButtons::AbortRetryIgnore: return zv::MessageResult::Ignore;
            case zv::MessageButtons::YesNo: return zv::MessageResult::No;
            default: return zv::MessageResult::Cancel;
        }
    }
};

// --close-after-start: an unattended run that presses start (and the intro's continue), waits
// for the greeting, then closes the main window as the close button does. The exit script then
// saves and ends the program. Used by the tests that run the real program.
void scheduleCloseAfterStart() {
    static UnattendedPresenter unattended;
    zv::setMessagePresenter(&unattended);
    QTimer::singleShot(0, [] {
        zv::guarded("SplashWindow", "onStartClicked", [] { splashWindow().onStartClicked(); });
        if (IntroWindow* shown = zv::formIfLoaded<IntroWindow>(); shown && shown->isVisible())
            zv::guarded("IntroWindow", "onContinueClicked", [shown] { shown->onContinueClicked(); });
    });
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll] {
        if (!zv::programState().startupDone) return;
        poll->stop();
        zv::guarded("MainWindow", "onCloseClicked", [] { mainWindow().onCloseClicked(); });
    });
    poll->start(50);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zuva4");
    // Windows are hidden, never closed, on the way; only the exit script ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    bool closeAfterStart = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--close-after-start") == 0) closeAfterStart = true;
    if (closeAfterStart) scheduleCloseAfterStart();
    zv::guarded("Program", "main", [] { zv::installEngineHostServices(); });
    splashWindow();
    return QApplication::exec();
}
