// Zuva4: the program starts from its splash window; the event loop runs until the exit script
// (or the splash's quit area) ends the program.
#include <QApplication>
#include <QTimer>
#include <cstring>

#include <cstdio>

#include "platform/guard.h"
#include "platform/host_services.h"
#include "platform/messagebox.h"
#include "startup/intro.h"
#include "startup/main_interface.h"
#include "startup/module1.h"
#include "startup/splash.h"

namespace {

// Unattended runs answer every message box with its default and write it to standard error, so
// nothing waits for a user.
class UnattendedPresenter final : public zv::MessagePresenter {
public:
    zv::MsgResult present(const zv::MessageRequest& request) override {
        std::fprintf(stderr, "[message] %s: %s\n", request.caption.c_str(), request.text.c_str());
        switch (request.buttons) {
            case zv::MsgButtons::Ok: return zv::MsgResult::Ok;
            case zv::MsgButtons::AbortRetryIgnore: return zv::MsgResult::Ignore;
            case zv::MsgButtons::YesNo: return zv::MsgResult::No;
            default: return zv::MsgResult::Cancel;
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
        zv::guarded("Splash", "Image1_Click", [] { splash().Image1_Click(); });
        if (Intro* shown = zv::formIfLoaded<Intro>(); shown && shown->isVisible())
            zv::guarded("Intro", "Image1_Click", [shown] { shown->Image1_Click(); });
    });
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

    bool closeAfterStart = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--close-after-start") == 0) closeAfterStart = true;
    if (closeAfterStart) scheduleCloseAfterStart();
    zv::guarded("Module1", "Main", [] { zv::installEngineHostServices(); });
    splash();
    return QApplication::exec();
}
