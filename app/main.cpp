// Zuva4: the program starts from its splash window; the event loop runs until the exit script
// (or the splash's quit area) ends the program.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>

#include "shell/chat_wiring.h"

#include "controls/keys_pressed_here.h"
#include "shell/main_window.h"
#include "platform/end_requests.h"
#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/host_services.h"
#include "platform/install_check.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/program_state.h"
#include "speech/speech_state.h"
#include "speech/synthesised_speech.h"
#include "unattended/faults.h"
#include "unattended/held_enter.h"
#include "shell/intro_window.h"
#include "shell/program_events_wiring.h"
#include "shell/program_options.h"
#include "platform/program.h"
#include "platform/program_identity.h"
#include "shell/splash_window.h"
#include "shell/three_d_views_wiring.h"
#include "unattended/every_window.h"
#include "unattended/view_walk.h"
#include "unattended/window_tour.h"
#include "zv/cp1252.h"

namespace {

// Unattended runs answer every message box with its default and write it to standard error, so
// nothing waits for a user.
class UnattendedPresenter final : public zv::MessagePresenter {
public:
    zv::MessageResult present(const zv::MessageRequest& request) override {
        std::fprintf(stderr, "[message] %s: %s\n", zv::cp1252ToUtf8(request.caption).c_str(), zv::cp1252ToUtf8(request.text).c_str());
        switch (request.buttons) {
            case zv::MessageButtons::Ok: return zv::MessageResult::Ok;
            case zv::MessageButtons::AbortRetryIgnore: return zv::MessageResult::Ignore;
            case zv::MessageButtons::YesNo: return zv::MessageResult::No;
            default: return zv::MessageResult::Cancel;
        }
    }
};

using zv::UnattendedMode;

// The steps of an unattended run, one a poll.
class UnattendedRun : public QObject {
public:
    explicit UnattendedRun(UnattendedMode mode) : QObject(qApp), mode_(std::move(mode)) {
        QObject::connect(&poll_, &QTimer::timeout, this, [this] { step(); });
        poll_.start(50);
    }

    // The held Enter, which starts at the intro, is over.
    void heldEnterDone() {
        quietSince_.start();
        stage_ = Stage::QuietBeforeClose;
    }

private:
    // Nothing is being said or answered.
    static bool quiet() {
        return !zv::chat::chatTurn().conversation().answeringTypedLine && !zv::speech::speechState().speakingNow &&
               zv::speech::programSpeech().done();
    }
    void step() {
        switch (stage_) {
            case Stage::Greeting:
                if (mode_.heldEnter) {
                    stage_ = Stage::HeldEnter;
                    return;
                }
                if (!zv::programState().startupDone || !quiet()) return;
                quietSince_.start();
                if (mode_.everyWindow) {
                    mode_.everyWindow = false;
                    stage_ = Stage::EveryWindow;
                    zv::startEveryWindow([this] {
                        quietSince_.start();
                        stage_ = mode_.lines.empty() ? Stage::QuietBeforeClose : Stage::QuietBeforeLine;
                    });
                    return;
                }
                if (mode_.walk || mode_.strayEnter || mode_.tourWindows || mode_.tourOrderSeed) {
                    auto done = [this] {
                        quietSince_.start();
                        stage_ = Stage::QuietBeforeClose;
                    };
                    if (mode_.walk) {
                        stage_ = Stage::Walk;
                        zv::startViewWalk(mode_.walk->seed, mode_.walk->steps, done);
                    } else if (mode_.tourWindows) {
                        stage_ = Stage::Tour;
                        zv::startWindowTour(mode_.tourOrderSeed ? std::function<void()>([this, done] {
                            zv::startWindowOrder(*mode_.tourOrderSeed, done);
                        }) : std::function<void()>(done));
                    } else if (mode_.tourOrderSeed) {
                        stage_ = Stage::Tour;
                        zv::startWindowOrder(*mode_.tourOrderSeed, done);
                    } else {
                        stage_ = Stage::StrayEnter;
                        zv::startStrayEnter(done);
                    }
                    return;
                }
                stage_ = mode_.lines.empty() ? Stage::QuietBeforeClose : Stage::QuietBeforeLine;
                return;
            // Another driver runs the program meanwhile; its end moves the run on to the close.
            case Stage::HeldEnter:
            case Stage::Walk:
            case Stage::Tour:
            case Stage::EveryWindow:
            case Stage::StrayEnter: return;
            case Stage::QuietBeforeLine:
                if (quietSince_.elapsed() < mode_.quietMs) return;
                stage_ = Stage::Answer;
                mainWindow().inputBox->setPlainText(zv::toQt(mode_.lines.front()));
                std::printf("> %s\n", zv::cp1252ToUtf8(mode_.lines.front()).c_str());
                mode_.lines.pop_front();
                zv::guarded("MainWindow", "onReturnPressed", [] { zv::chat::enterTypedLine(zv::chat::InputBox::Main); });
                return;
            case Stage::Answer:
                if (!quiet()) return;
                std::printf("< %s\n", zv::cp1252ToUtf8(zv::chat::chatTurn().conversation().shownReply).c_str());
                std::fflush(stdout);
                quietSince_.start();
                stage_ = mode_.lines.empty() ? Stage::QuietBeforeClose : Stage::QuietBeforeLine;
                return;
            case Stage::QuietBeforeClose:
                if (quietSince_.elapsed() < mode_.quietMs) return;
                poll_.stop();
                zv::guarded("MainWindow", "onCloseClicked", [] { mainWindow().onCloseClicked(); });
                return;
        }
    }

    enum class Stage { Greeting, QuietBeforeLine, Answer, HeldEnter, Walk, Tour, EveryWindow, StrayEnter, QuietBeforeClose };
    UnattendedMode mode_;
    Stage stage_ = Stage::Greeting;
    QElapsedTimer quietSince_;
    QTimer poll_;
};

// --close-after-start: an unattended run that presses start (and the intro's continue), waits
// for the greeting to be said, then closes the main window as the close button does. The exit
// script then saves and ends the program. --say LINE sends LINE as typed once the greeting is
// said; each further --say LINE is sent once the reply before it is said, and the run closes once
// the last reply is. A second of quiet comes before each line and before the close, so a recording
// of the sound output holds the greeting, the replies and the farewell apart; --quiet-ms MS makes
// that quiet MS milliseconds instead (tests that record no sound pass 0). Each line sent and
// the reply shown for it go to standard output ("> line", "< reply"). --walk SEED STEPS walks
// through the 3D views instead of typing lines (view_walk.h) before the close; --stray-enter sends
// Enter's press and release to two windows, the second the room's typed box (view_walk.h);
// --held-enter holds Enter down from the intro's Continue on, then in three more places
// (held_enter.h), in place of the continue pressed here; --tour-windows opens the tool windows one
// after another and judges where each stands (window_tour.h), --tour-orders SEED every window of
// the menu's list in an order drawn from SEED, each left open (after the tour where both are
// given); --open-every-window opens every window and view one after another (every_window.h)
// before the lines are typed; --no-read-ahead reads nothing ahead for the 3D views, so the files
// the run reads are those it uses (the tests that list them). Used by the tests that run the real
// program.
void scheduleUnattendedRun(UnattendedMode mode) {
    static UnattendedPresenter unattended;
    zv::setMessagePresenter(&unattended);
    // A run that found a fault ends with status 1, whatever the exit script ends with.
    zv::setProgramEndHandler([](int exitCode) {
        zv::setProgramEndHandler({});
        zv::endProgram(zv::unattendedExitStatus(exitCode));
    });
    if (!mode.readAhead) zv::three_d::readNothingAhead();
    const bool heldEnter = mode.heldEnter;
    auto* run = new UnattendedRun(std::move(mode));
    QTimer::singleShot(0, [run, heldEnter] {
        zv::guarded("SplashWindow", "onStartClicked", [] { splashWindow().onStartClicked(); });
        if (heldEnter) {
            zv::startHeldEnter([run] { run->heldEnterDone(); });
            return;
        }
        if (IntroWindow* shown = zv::formIfLoaded<IntroWindow>(); shown && shown->isVisible())
            zv::guarded("IntroWindow", "onContinueClicked", [shown] { shown->onContinueClicked(); });
    });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(zv::kProgramName);
    QCoreApplication::setApplicationVersion(zv::kProgramVersion);
    // --help and --version need no display and must not start the program, which installs its data
    // folder: they are answered before the application is made, and a line that is refused is
    // refused then too, so a shell without a display hears why. Qt's own options (-platform ...)
    // are only taken off the line once it is made, and judged there.
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
        const zv::ProgramOptions asked = zv::readProgramOptions(arguments, true);
        if (asked.action == zv::ProgramOptions::Action::Refuse) {
            std::fputs(asked.text.c_str(), stderr);
            return 2;
        }
        if (asked.action != zv::ProgramOptions::Action::Run) {
            std::fputs(asked.text.c_str(), stdout);
            return 0;
        }
    }
    // The 3D views draw into X windows: with a display, Qt runs on X11 (XWayland on a Wayland
    // desktop) unless a platform is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const zv::ProgramOptions options = zv::readProgramOptions(QApplication::arguments());
    if (options.action == zv::ProgramOptions::Action::Refuse) {
        std::fputs(options.text.c_str(), stderr);
        return 2;
    }
    // Windows are hidden, never closed, on the way; only the exit script ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    zv::KeysPressedHere::watchProgram(app);
    if (options.closeAfterStart) scheduleUnattendedRun(options.unattended);
    // A part of the program that is missing or damaged (its engine, its data) would make every
    // start-up step fail on its own, or leave the user's data folder with stand-ins: it is told
    // once, before anything of the user's is read or written, and the program ends.
    if (const std::string problem = zv::ownPartsProblem(); !problem.empty()) {
        zv::showMessage(problem, zv::MessageButtons::Ok, zv::kProgramName, zv::MessageIcon::Critical);
        return 1;
    }
    zv::guarded("Program", "main", [] { zv::installEngineHostServices(); });
    zv::connectProgramEvents();
    splashWindow();
    // A logout, a shutdown or Ctrl+C keeps what a close keeps, without the farewell.
    zv::endOnRequestsFromOutside([] { zv::guarded("MainWindow", "endAfterTheExitSaves", [] { mainWindow().endAfterTheExitSaves(); }); });
    return QApplication::exec();
}
